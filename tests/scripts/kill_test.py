#!/usr/bin/env python3
"""Kill test: SIGKILL the game at random moments, then check what survived.

Each trial kills the headless program at a random moment of either a first
start (an empty data folder, through the daily award's coin rain) or a
scripted ten-question game (on a profile from an earlier run, half of the
time with the question bank still to be installed, through the finish
screen's coin rain). The store journals each commit it begins and completes
(VORLA_PREFS_JOURNAL), so after the kill the checker knows exactly which
writes were committed. Then:

  - the preference store passes SQLite's integrity check and no file was
    set aside as damaged;
  - every committed write is there (the store equals the replay of the
    completed commits, or that plus the one commit that was under way);
  - the welcome coins are there whenever the first-start flag is;
  - no coin is lost or paid twice: the stored balance is exactly what the
    awards marked as given add up to (250 with the first-start flag, 10 with
    the daily stamp, 20 with the finished game's best score), whenever the
    kill came, also while their coins were still falling;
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
# A first start runs this long: the daily award's rain ends about 3 s in.
FIRST_SECONDS = 4
WELCOME, DAILY, FINISH = 250, 10, 20


def run(program, data, journal, args, timeout=60):
    env = dict(os.environ, VORLA_PREFS_JOURNAL=journal)
    return subprocess.run([program, "--headless", "--data-dir", data] + args, env=env,
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=timeout, text=True)


def written(journal, offset, key):
    """Whether a commit after `offset` of the journal writes `key`."""
    try:
        with open(journal, "rb") as f:
            f.seek(offset)
            return b'"' + key.encode() + b'":' in f.read()
    except FileNotFoundError:
        return False


def start(program, data, journal, args):
    env = dict(os.environ, VORLA_PREFS_JOURNAL=journal)
    offset = os.path.getsize(journal) if os.path.exists(journal) else 0
    p = subprocess.Popen([program, "--headless", "--data-dir", data] + args, env=env,
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return p, offset


def wait_for(p, journal, offset, key):
    while p.poll() is None and not written(journal, offset, key):
        time.sleep(0.0001)


def killed_run(program, data, journal, args, delay, aim=None):
    """Kills the run `delay` s after it starts, or, with `aim` (a key), that
    long after the commit that writes the key: inside the rain that follows
    an award, which lasts only a few milliseconds of a headless run."""
    p, offset = start(program, data, journal, args)
    if aim:
        wait_for(p, journal, offset, aim)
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
                run(program, probe, j, ["--seconds", str(FIRST_SECONDS)])
            t0 = time.monotonic()
            r = run(program, probe, j, args)
            times.append(time.monotonic() - t0)
            shutil.rmtree(probe, ignore_errors=True)
            if r.returncode != 0:
                sys.exit("a run of the kill test does not reach its end:\n" + r.stderr[-2000:])
        return sorted(times)[1]

    # How long each run goes on after its award is made (median of three
    # runs that made it: a game scoring under 2 points earns none).
    def after_award(args, key, prep=False):
        times = []
        for seed in range(1, 40):
            if len(times) == 3:
                break
            probe = tempfile.mkdtemp(prefix="vorla-kill-")
            j = os.path.join(probe, "..j")
            if prep:
                run(program, probe, j, first_args)
            p, offset = start(program, probe, j, ["--seed", str(seed)] + args)
            wait_for(p, j, offset, key)
            t0 = time.monotonic()
            seen = p.poll() is None
            p.wait()
            if seen:
                times.append(time.monotonic() - t0)
            shutil.rmtree(probe, ignore_errors=True)
        if not times:
            sys.exit(f"no run of the kill test writes {key}")
        return sorted(times)[len(times) // 2]

    first_args = ["--seconds", str(FIRST_SECONDS)]
    first_t = timed(first_args)
    game_t = timed(["--seed", "1", "--script", GAME_SCRIPT], prep=True)
    daily_t = after_award(first_args, "dailyCoins")
    finish_t = after_award(["--script", GAME_SCRIPT], "4es", prep=True)

    counts = dict(trials=0, first=0, game=0, killed=0, corrupt=0, lost=0, lost_welcome=0,
                  reinstalled=0, not_reinstalled=0, left_behind=0, restart_failed=0,
                  coins_lost=0, coins_doubled=0, daily_rain=0, finish_rain=0)
    failures = []
    for i in range(a.trials):
        kind = "first" if i % 2 == 0 else "game"
        base = tempfile.mkdtemp(prefix="vorla-kill-")
        data = os.path.join(base, "data")
        journal = os.path.join(base, "journal.jsonl")
        os.makedirs(data)
        problems = []
        seed = str(rnd.randrange(1 << 31))
        # Every other trial of each kind is aimed at its coin rain.
        aim = None
        if i % 4 >= 2:
            aim = "dailyCoins" if kind == "first" else "4es"
        start_coins = 0
        if kind == "first":
            delay = rnd.uniform(0, daily_t if aim else first_t)
            args = ["--seed", seed] + first_args
        else:
            # A profile from an earlier run; half the time without its bank.
            prep = run(program, data, journal, ["--seed", seed] + first_args)
            if prep.returncode != 0:
                problems.append("the preparing run failed")
            start_coins = stored(os.path.join(data, "preferences.sqlite"))[1].get("game_coins", 0)
            if i % 4 == 1:
                for name in os.listdir(data):
                    if name.endswith(".rar"):
                        os.remove(os.path.join(data, name))
            delay = rnd.uniform(0, finish_t if aim else game_t)
            args = ["--seed", seed, "--script", GAME_SCRIPT]
        counts[kind] += 1
        counts["trials"] += 1
        killed = killed_run(program, data, journal, args, delay, aim)
        if killed:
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
        # What the awards marked as given add up to.
        if kind == "first":
            daily = before.get("dailyCoins", "0") != "0"
            owed = WELCOME * (before.get("firts_time_coins_1") == 1) + DAILY * daily
            if daily and killed:
                counts["daily_rain"] += 1
        else:
            finished = before.get("4es", 0) >= 2
            owed = start_coins + FINISH * finished
            if finished and killed:
                counts["finish_rain"] += 1
        have = before.get("game_coins", 0)
        if have < owed:
            counts["coins_lost"] += 1
            problems.append(f"coins lost: {have} stored, {owed} given")
        elif have > owed:
            counts["coins_doubled"] += 1
            problems.append(f"coins paid twice: {have} stored, {owed} given")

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
        # The restart pays only what no mark says was given: the first start's
        # gifts when they were not stored yet, nothing after a game.
        again = WELCOME + DAILY if kind == "first" else before.get("game_coins")
        if after.get("game_coins") != again:
            counts["coins_lost" if (after.get("game_coins") or 0) < again else "coins_doubled"] += 1
            problems.append(f"coins over the restart: {before.get('game_coins')} -> {after.get('game_coins')}, not {again}")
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
          f"{counts['killed']} killed before their end (the others had finished); first start {first_t * 1000:.0f} ms, game {game_t * 1000:.0f} ms; "
          f"after the daily award {daily_t * 1000:.1f} ms, after the finish award {finish_t * 1000:.1f} ms)")
    print(f"  corrupt files: {counts['corrupt']}")
    print(f"  lost committed writes: {counts['lost']}")
    print(f"  lost welcome coins: {counts['lost_welcome']}")
    print(f"  coins lost: {counts['coins_lost']}, paid twice: {counts['coins_doubled']} "
          f"(killed after the daily award was made: {counts['daily_rain']}; "
          f"killed after the finish award was made: {counts['finish_rain']})")
    print(f"  half-installed or missing banks installed again: {counts['reinstalled']} (failed: {counts['not_reinstalled']})")
    print(f"  trials leaving files behind: {counts['left_behind']}")
    print(f"  failed restarts: {counts['restart_failed']}")
    for i, kind, ms, problems, base in failures[:10]:
        print(f"  trial {i} ({kind}, kill at {ms} ms): " + "; ".join(problems) + (f" [{base}]" if a.keep else ""))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
