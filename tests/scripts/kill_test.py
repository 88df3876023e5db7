#!/usr/bin/env python3
"""Kill test: SIGKILL the game at random moments, then check what survived.

Each trial kills the headless program at a random moment of either a first
start (an empty data folder) or a scripted ten-question game (on a profile
from an earlier run, half of the time with the question bank still to be
installed). The store journals each commit it begins and completes
(VORLA_PREFS_JOURNAL), so after the kill the checker knows exactly which
writes were committed. Then:

  - the preference store passes SQLite's integrity check and no file was
    set aside as damaged;
  - every committed write is there (the store equals the replay of the
    completed commits, or that plus the one commit that was under way);
  - the welcome coins are there whenever the first-start flag is;
  - a restart that plays to the first question installs a half-installed
    bank again, reads the same coins, and leaves no partial file behind.

Usage: tests/scripts/kill_test.py [--trials 200] [--program build/vorla-trivia] [--seed N]
Exit code 0 when every trial passed.
"""
import argparse
import json
import os
import random
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
GAME_SCRIPT = os.path.join(HERE, "ten_question_game.txt")
RESTART_SCRIPT = """expect-screen MainScene
click Canvas/ButtonMode2
expect-screen SelectTemaScene
click Canvas/ButtonTema1
expect-screen GameSceneDiez
wait 0.5
print Canvas/Question/TextQuestion
"""
LEFTOVER_SUFFIXES = (".part", ".tmp", ".zip")


def run(program, data, journal, args, timeout=60):
    env = dict(os.environ, VORLA_PREFS_JOURNAL=journal)
    return subprocess.run([program, "--headless", "--data-dir", data] + args, env=env,
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=timeout, text=True)


def killed_run(program, data, journal, args, delay):
    env = dict(os.environ, VORLA_PREFS_JOURNAL=journal)
    p = subprocess.Popen([program, "--headless", "--data-dir", data] + args, env=env,
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(delay)
    try:
        p.send_signal(signal.SIGKILL)
    except ProcessLookupError:
        pass
    p.wait()
    return p.returncode == -signal.SIGKILL


def replay(journal):
    """The state the completed commits leave, and the commit under way."""
    state, begun, inflight = {}, {}, None
    if not os.path.exists(journal):
        return state, None
    with open(journal, encoding="utf-8") as f:
        lines = f.read().split("\n")
    for line in lines:
        if not line:
            continue
        try:
            e = json.loads(line)
        except ValueError:
            continue  # a line cut by the kill: its commit has no "done"
        if "begin" in e:
            begun[e["begin"]] = e
            inflight = e
        elif "done" in e:
            c = begun.pop(e["done"], None)
            if c:
                apply(state, c)
            inflight = None
        elif "undo" in e:
            begun.pop(e["undo"], None)
            inflight = None
    return state, inflight


def apply(state, commit):
    for k, v in commit.get("set", {}).items():
        state[k] = v
    for k in commit.get("delete", []):
        state.pop(k, None)


def stored(db):
    con = sqlite3.connect(db)
    try:
        ok = con.execute("PRAGMA integrity_check").fetchone()[0] == "ok"
        has = con.execute("SELECT 1 FROM sqlite_master WHERE name='prefs'").fetchone()
        rows = dict(con.execute("SELECT key, value FROM prefs").fetchall()) if has else {}
    finally:
        con.close()
    return ok, rows


def same(a, b):
    if set(a) != set(b):
        return False
    for k in a:
        x, y = a[k], b[k]
        if isinstance(x, float) or isinstance(y, float):
            if abs(float(x) - float(y)) > 1e-3 * max(1.0, abs(float(x))):
                return False
        elif x != y:
            return False
    return True


def bank_ok(path):
    try:
        con = sqlite3.connect("file:" + path + "?mode=ro", uri=True)
        ok = con.execute("PRAGMA integrity_check").fetchone()[0] == "ok"
        n = con.execute("SELECT count(*) FROM preguntes").fetchone()[0]
        con.close()
        return ok and n > 0
    except sqlite3.Error:
        return False


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--trials", type=int, default=200)
    ap.add_argument("--program", default=os.path.join(ROOT, "build", "vorla-trivia"))
    ap.add_argument("--seed", type=int, default=None)
    ap.add_argument("--keep", action="store_true", help="keep the folders of failed trials")
    a = ap.parse_args()
    rnd = random.Random(a.seed)
    program = os.path.abspath(a.program)
    if not os.access(program, os.X_OK):
        sys.exit(f"no program at {program}; build it first (scripts/test.sh)")

    # How long each kind of run takes here (median of three), so kills spread over all of it.
    def timed(args, prep=False):
        times = []
        for _ in range(3):
            probe = tempfile.mkdtemp(prefix="vorla-kill-")
            j = os.path.join(probe, "..j")
            if prep:
                run(program, probe, j, ["--seconds", "1"])
            t0 = time.monotonic()
            r = run(program, probe, j, args)
            times.append(time.monotonic() - t0)
            shutil.rmtree(probe, ignore_errors=True)
            if r.returncode != 0:
                sys.exit("a run of the kill test does not reach its end:\n" + r.stderr[-2000:])
        return sorted(times)[1]

    first_t = timed(["--seconds", "1"])
    game_t = timed(["--seed", "1", "--script", GAME_SCRIPT], prep=True)

    counts = dict(trials=0, first=0, game=0, killed=0, corrupt=0, lost=0, lost_welcome=0,
                  reinstalled=0, not_reinstalled=0, left_behind=0, restart_failed=0)
    failures = []
    for i in range(a.trials):
        kind = "first" if i % 2 == 0 else "game"
        base = tempfile.mkdtemp(prefix="vorla-kill-")
        data = os.path.join(base, "data")
        journal = os.path.join(base, "journal.jsonl")
        os.makedirs(data)
        problems = []
        seed = str(rnd.randrange(1 << 31))
        if kind == "first":
            delay = rnd.uniform(0, first_t)
            args = ["--seed", seed, "--seconds", "1"]
        else:
            # A profile from an earlier run; half the time without its bank.
            prep = run(program, data, journal, ["--seed", seed, "--seconds", "1"])
            if prep.returncode != 0:
                problems.append("the preparing run failed")
            if i % 4 == 1:
                for name in os.listdir(data):
                    if name.endswith(".rar"):
                        os.remove(os.path.join(data, name))
            delay = rnd.uniform(0, game_t)
            args = ["--seed", seed, "--script", GAME_SCRIPT]
        counts[kind] += 1
        counts["trials"] += 1
        if killed_run(program, data, journal, args, delay):
            counts["killed"] += 1

        db = os.path.join(data, "preferences.sqlite")
        expected, inflight = replay(journal)
        before = {}
        if os.path.exists(db):
            ok, before = stored(db)
            if not ok:
                counts["corrupt"] += 1
                problems.append("integrity check failed")
        if not same(before, expected):
            alt = dict(expected)
            if inflight:
                apply(alt, inflight)
            if not (inflight and same(before, alt)):
                counts["lost"] += 1
                missing = {k: v for k, v in expected.items() if before.get(k) != v}
                problems.append(f"committed writes differ: {missing}")
        if before.get("firts_time_coins_1") == 1 and "game_coins" not in before:
            counts["lost_welcome"] += 1
            problems.append("first-start flag without the welcome coins")

        # The restart: plays to the first question.
        bank = os.path.join(data, "ES.rar")
        half = os.path.exists(bank) and not bank_ok(bank)
        missing_bank = not os.path.exists(bank)
        with open(os.path.join(base, "restart.txt"), "w") as f:
            f.write(RESTART_SCRIPT)
        r = run(program, data, journal, ["--seed", seed, "--script", os.path.join(base, "restart.txt")])
        if r.returncode != 0 or not r.stdout.strip():
            counts["restart_failed"] += 1
            problems.append("restart failed: " + r.stderr.strip()[-300:])
        if bank_ok(bank):
            if half or missing_bank:
                counts["reinstalled"] += 1
        else:
            counts["not_reinstalled"] += 1
            problems.append("the bank is not installed after the restart")
        ok, after = stored(db)
        if not ok:
            counts["corrupt"] += 1
            problems.append("integrity check failed after the restart")
        if "game_coins" in before and after.get("game_coins") != before.get("game_coins"):
            counts["lost"] += 1
            problems.append(f"coins changed over the restart: {before.get('game_coins')} -> {after.get('game_coins')}")
        names = os.listdir(data)
        junk = [n for n in names if n.endswith(LEFTOVER_SUFFIXES) or ".corrupt" in n]
        if junk:
            counts["left_behind"] += 1
            problems.append(f"left behind: {junk}")

        if problems:
            failures.append((i, kind, round(delay * 1000, 1), problems, base))
        if not problems or not a.keep:
            shutil.rmtree(base, ignore_errors=True)

    print(f"kill test: {counts['trials']} trials ({counts['first']} first starts, {counts['game']} games; "
          f"{counts['killed']} killed before their end (the others had finished); first start {first_t * 1000:.0f} ms, game {game_t * 1000:.0f} ms)")
    print(f"  corrupt files: {counts['corrupt']}")
    print(f"  lost committed writes: {counts['lost']}")
    print(f"  lost welcome coins: {counts['lost_welcome']}")
    print(f"  half-installed or missing banks installed again: {counts['reinstalled']} (failed: {counts['not_reinstalled']})")
    print(f"  trials leaving files behind: {counts['left_behind']}")
    print(f"  failed restarts: {counts['restart_failed']}")
    for i, kind, ms, problems, base in failures[:10]:
        print(f"  trial {i} ({kind}, kill at {ms} ms): " + "; ".join(problems) + (f" [{base}]" if a.keep else ""))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
