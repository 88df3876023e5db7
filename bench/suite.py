#!/usr/bin/env python3
"""The benchmark suite: every figure beside a bare baseline doing the least the
same job needs, runs interleaved, printed as medians with the ratio, the
spread of the per-run ratios and the budget. Every row is measured on this
machine as it is and again with both sides pinned to two cores and the
software renderer at two threads, as on a phone.

Usage: bench/suite.py BUILD_DIR [--runs N] [--only NAME[,NAME]] [--cores A,B] [--no-pinned]
Needs a display (scripts/bench.sh starts Xvfb when there is none)."""
import argparse
import os
import re
import shutil
import sqlite3
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
STATS = re.compile(r"frame-stats: frames=(\d+) cpu_ms=([\d.]+) p50_ms=([\d.]+) p99_ms=([\d.]+)")
INTERVALS = re.compile(r"frame-intervals:([\d. ]*)")
MIN_INTERVALS = 600  # so that one long frame in a hundred shows in the p99


class Result:
    def __init__(self, wall, cpu, rss, out):
        self.wall, self.cpu, self.rss, self.out = wall, cpu, rss, out


def stats(out):
    m = STATS.search(out)
    if not m:
        raise RuntimeError("no frame-stats line in:\n" + out)
    i = INTERVALS.search(out)
    intervals = [float(x) for x in i[1].split()] if i else []
    return {"frames": int(m[1]), "cpu": float(m[2]), "p99": float(m[4]), "intervals": intervals,
            "window": sum(intervals) or 1e-9}


def p99(values):
    s = sorted(values)
    return s[min(len(s) - 1, int(0.99 * len(s)))] if s else 0.0


class Suite:
    def __init__(self, build, runs, cores):
        self.build = os.path.abspath(build)
        self.game = os.path.join(self.build, "vorla-trivia")
        self.bare = os.path.join(self.build, "bench", "bench_bare")
        self.runs = runs
        self.cores = cores
        self.pinned = False
        self.tmp = tempfile.mkdtemp(prefix="vorla-bench-")
        self.rows = []
        self.serial = 0

    # --- running ----------------------------------------------------------------
    def run(self, cmd, env=None):
        """Runs a command (pinned when the section is); wall and CPU seconds, peak RSS in KiB, stdout."""
        full_env = dict(os.environ, **(env or {}))
        if self.pinned:
            full_env["LP_NUM_THREADS"] = "2"
            cmd = ["taskset", "-c", self.cores] + cmd
        start = time.perf_counter()
        proc = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=full_env)
        out = proc.stdout.read().decode("utf-8", "replace")
        _, status, usage = os.wait4(proc.pid, 0)
        wall = time.perf_counter() - start
        code = os.waitstatus_to_exitcode(status)
        if code != 0:
            raise RuntimeError(f"{' '.join(cmd)} exited with {code}")
        return Result(wall, usage.ru_utime + usage.ru_stime, usage.ru_maxrss, out)

    def data(self, name, fresh=False):
        if fresh:
            self.serial += 1
            name = f"{name}-{self.serial}"
        d = os.path.join(self.tmp, name + ("-pinned" if self.pinned else ""))
        os.makedirs(d, exist_ok=True)
        return d

    # --- printing ---------------------------------------------------------------
    def row(self, name, pairs, budget, unit="", note=""):
        """One figure from per-run (game, baseline) pairs: the medians, the
        median of the per-run ratios and their spread."""
        ratios = [g / b if b else float("inf") for g, b in pairs]
        ours = statistics.median(g for g, _ in pairs)
        base = statistics.median(b for _, b in pairs)
        ratio = statistics.median(ratios)
        ok = ratio <= budget
        self.rows.append((self.section(), name, ok))
        print(f"  {name:<60} {ours:10.2f} {base:10.2f} {unit:<5} {ratio:5.2f}x [{min(ratios):.2f}-{max(ratios):.2f}]"
              f"  budget <= {budget:.2f}x  {'ok' if ok else 'OVER'}  {note}", flush=True)

    def limit(self, name, values, budget, unit, note=""):
        """A figure with an absolute budget; the spread is of the values."""
        value = statistics.median(values)
        ok = value <= budget
        self.rows.append((self.section(), name, ok))
        print(f"  {name:<60} {value:10.2f} {'':>10} {unit:<5} {'':6} [{min(values):.1f}-{max(values):.1f}]"
              f"  budget <= {budget:g} {unit}  {'ok' if ok else 'OVER'}  {note}", flush=True)

    def section(self):
        return "two cores" if self.pinned else "this machine"

    # --- rows -------------------------------------------------------------------
    def start(self, driver):
        env = {"SDL_VIDEODRIVER": driver} if driver else {}
        where = f"({driver})" if driver else "(window)"
        data, bare_data = self.data("start"), self.data("start-bare")
        self.run([self.game, "--frames", "1", "--data-dir", data], env)  # the first start is not this row's
        self.run([self.bare, "start", bare_data], env)
        wall, cpu = [], []
        for _ in range(self.runs):
            g = self.run([self.game, "--frames", "1", "--data-dir", data], env)
            b = self.run([self.bare, "start", bare_data], env)
            wall.append((g.wall * 1000, b.wall * 1000))
            cpu.append((g.cpu * 1000, b.cpu * 1000))
        self.row(f"cold start to the first main screen {where}, wall", wall, 1.10, "ms")
        self.row(f"cold start to the first main screen {where}, CPU", cpu, 1.10, "ms")

    def first_start(self):
        wall, cpu = [], []
        for _ in range(self.runs):
            g = self.run([self.game, "--frames", "1", "--data-dir", self.data("first", fresh=True)])
            b = self.run([self.bare, "start", self.data("first-bare", fresh=True)])
            wall.append((g.wall * 1000, b.wall * 1000))
            cpu.append((g.cpu * 1000, b.cpu * 1000))
        self.row("first start on a fresh data folder (window), wall", wall, 1.15, "ms")
        self.row("first start on a fresh data folder (window), CPU", cpu, 1.15, "ms")

    def get_question(self):
        path = os.path.join(self.build, "bench", "bench_questions")
        if not os.path.exists(path):
            print("  GetQuestion: bench_questions not built, skipped")
            return
        out = self.run([path, str(self.runs), "300"]).out
        draws = {}  # (size, kind) -> [(game, raw) per round]
        for line in out.splitlines():
            f = line.split()
            if len(f) == 5 and f[0] == "draw":
                draws.setdefault((int(f[1]), f[2]), []).append((float(f[3]), float(f[4])))
        names = {"level1": "themed, level 1", "level5": "themed, level 5", "level10": "themed, level 10",
                 "nontheme": "without a theme (wise, duel)"}
        for kind, label in names.items():
            self.row(f"GetQuestion {label} / the same SQL", draws[(1, kind)], 1.20, "us")
        for kind in ("level1", "nontheme"):
            for size in (10, 100):
                pairs = [(g[0], one[0]) for g, one in zip(draws[(size, kind)], draws[(1, kind)])]
                self.row(f"draw {names[kind]} at {size}x the bank / at 1x", pairs, 1.5, "us")

    def syncs(self):
        if not shutil.which("strace"):
            print("  durable syncs: strace not installed, skipped")
            return
        counts = []
        script = os.path.join(ROOT, "tests", "scripts", "ten_question_game.txt")
        for i in range(max(1, self.runs // 2)):
            data = self.data("syncs", fresh=True)
            self.run([self.game, "--headless", "--script", script, "--data-dir", data, "--seed", str(i + 1)])
            log = os.path.join(self.tmp, "strace.txt")
            self.run(["strace", "-f", "-c", "-o", log, "-e", "trace=fsync,fdatasync", self.game, "--headless",
                      "--script", script, "--data-dir", data, "--seed", str(i + 101)])
            calls = 0
            with open(log) as f:
                for line in f:
                    p = line.split()
                    if p and p[-1] in ("fsync", "fdatasync"):
                        calls += int(p[3]) if len(p) >= 5 else 0
            counts.append(calls)
        self.limit("durable syncs in one ten-question game", counts, 20, "syncs", "(a profile that played before)")

    def finished_game(self, name):
        """A data folder whose last game ended with points, so the finish screen rains coins."""
        data = self.data(name)
        script = os.path.join(ROOT, "tests", "scripts", "ten_question_game.txt")
        self.run([self.game, "--headless", "--script", script, "--data-dir", data, "--seed", "1"])
        # The script presses fixed buttons: whether they are right depends on
        # the question banks. The finish screen rains coins for any score
        # above 1, so the stored score is made one.
        db = sqlite3.connect(os.path.join(data, "preferences.sqlite"))
        with db:
            db.execute("UPDATE prefs SET value = max(value, 1000) WHERE key LIKE 'POINTS_TEMA_GAME%'")
        db.close()
        return data

    def coin_rain(self):
        data = self.finished_game("rain")
        prefs, backup = os.path.join(data, "preferences.sqlite"), os.path.join(self.tmp, "prefs.bak")

        def rain():
            shutil.copy(prefs, backup)
            s = stats(self.run([self.game, "--screen", "FinishScene", "--seconds", "3.6", "--frame-stats", "rain",
                                "--data-dir", data]).out)
            shutil.copy(backup, prefs)
            return s

        games, bares = [], []
        for _ in range(self.runs):
            games.append(rain())
            # As long as the rain (about 2.1 s), after a second of start-up.
            bares.append(stats(self.run([self.bare, "animate", "3.1", "1.0"]).out))
        pairs = [(g["cpu"] / g["window"] * 1000, b["cpu"] / b["window"] * 1000) for g, b in zip(games, bares)]
        self.row("CPU during the coin rain (rain only) / bare loop", pairs, 1.20, "ms/s",
                 f"(game {statistics.median(g['frames'] for g in games):.0f} frames a rain)")
        intervals = [v for g in games for v in g["intervals"]]
        while len(intervals) < MIN_INTERVALS:
            intervals += rain()["intervals"]
        bare_intervals = [v for b in bares for v in b["intervals"]]
        self.limit("p99 frame interval during the coin rain", [p99(intervals)], 17.5, "ms",
                   f"({len(intervals)} intervals; bare loop {p99(bare_intervals):.1f} ms over {len(bare_intervals)})")

    def question_frames(self):
        script = os.path.join(self.tmp, "question.txt")
        with open(script, "w") as f:
            f.write("click Canvas/ButtonMode2\nclick Canvas/ButtonTema1\nexpect-screen GameSceneDiez\nwait 3.5\n")
        data = self.data("question")

        # The whole process's CPU over the measured window, per frame drawn,
        # on both sides.
        pairs, load, rates = [], [], []
        for _ in range(self.runs):
            g = stats(self.run([self.game, "--script", script, "--frame-stats", "1.0", "--data-dir", data]).out)
            b = stats(self.run([self.bare, "animate", "3", "0.5"]).out)
            pairs.append((g["cpu"] / max(1, g["frames"]), b["cpu"] / max(1, b["frames"])))
            load.append((g["cpu"] / g["window"] * 100, b["cpu"] / b["window"] * 100))
            rates.append(g["frames"] / g["window"] * 1000)
        # The question screen shows only the frames whose pixels change (its
        # clock's bar moves a pixel every few frames), so per second is told too.
        self.row("CPU per frame drawn, question on screen / bare loop", pairs, 1.50, "ms",
                 f"(game {statistics.median(rates):.0f} frames/s; CPU per second "
                 f"{statistics.median(g for g, _ in load):.1f} % / {statistics.median(b for _, b in load):.1f} % of a core)")

    def memory(self):
        script = os.path.join(ROOT, "tests", "scripts", "ten_question_game.txt")
        pairs = []
        for _ in range(max(1, self.runs // 2)):
            g = self.run([self.game, "--script", script, "--data-dir", self.data("memory", fresh=True), "--seed", "1"])
            b = self.run([self.bare, "animate", "2", "0.5"])
            pairs.append((g.rss / 1024, b.rss / 1024))
        self.row("peak memory, a whole game in the window / bare loop", pairs, 1.15, "MiB")

    def content(self):
        sources = os.path.join(self.build, "question-sources")
        if not os.path.isdir(sources):
            print("  question sources: no content in this build, skipped")
            return
        times = []
        for _ in range(max(1, self.runs // 2)):
            for f in os.listdir(sources):
                os.remove(os.path.join(sources, f))
            t0 = time.perf_counter()
            subprocess.run(["cmake", "--build", self.build, "--target", "question_archives"], check=True,
                           stdout=subprocess.DEVNULL)
            times.append(time.perf_counter() - t0)
        self.limit("question sources and archives from clean", times, 1.0, "s")

    def web(self):
        """The page in headless chromium as a phone, beside a bare SDL2 page of
        ours built the same way and served by the same server."""
        page_build = os.environ.get("VORLA_WEB_PAGE_BUILD", os.path.join(ROOT, "build-web", "page"))
        if not os.path.exists(os.path.join(page_build, "site", "vorla-trivia.wasm")):
            print(f"  web: no page in {page_build} (scripts/web.sh --build-only builds it), skipped")
            return
        out = subprocess.run(["node", os.path.join(ROOT, "bench", "web", "page_bench.mjs"), page_build,
                              str(self.runs)], check=True, stdout=subprocess.PIPE).stdout
        import json
        r = json.loads(out.decode().strip().splitlines()[-1])
        self.row("first visit to the first drawn main screen (chromium) / bare page", list(zip(r["game"], r["bare"])),
                 1.50, "ms")
        self.limit("bytes of a first visit, gzip (page and one language's banks)", [r["bytes"] / 1e6], 6.0, "MB",
                   f"({len(r['files'])} files)")
        # The next start of the same player: the service worker answers it.
        self.row("repeat visit to the first drawn main screen / first visit", list(zip(r["repeat"], r["game"])),
                 0.80, "ms")
        asked = sorted({p for visit in r["repeatAsked"] for p in visit})
        self.limit("bytes a repeat visit transfers besides the update check, gzip", [b / 1e3 for b in r["repeatBytes"]],
                   0, "kB", f"(asked the host for: {', '.join(asked) or 'nothing'})")
        self.limit("p99 frame interval during the coin rain (chromium)", [p99(r["intervals"])], 17.5, "ms",
                   f"({len(r['intervals'])} intervals)")

    def summary(self):
        over = [r for r in self.rows if not r[2]]
        print(f"\n{len(self.rows)} figures, {len(over)} over budget" +
              (": " + "; ".join(f"{r[1]} ({r[0]})" for r in over) if over else ""))
        shutil.rmtree(self.tmp, ignore_errors=True)
        return 0


ROWS = ["start", "offscreen", "first", "getquestion", "syncs", "rain", "frames", "memory", "content", "web"]
# Rows that do not depend on cores or threads are measured once (the browser
# runs its own threads: pinning it says nothing of a phone).
ONCE = {"syncs", "content", "web"}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build")
    ap.add_argument("--runs", type=int, default=7)
    ap.add_argument("--only", default=",".join(ROWS))
    n = os.cpu_count() or 2
    ap.add_argument("--cores", default=f"{max(0, n - 2)},{n - 1}", help="the two cores of the pinned rows")
    ap.add_argument("--no-pinned", action="store_true", help="skip the two-core rows")
    a = ap.parse_args()
    s = Suite(a.build, a.runs, a.cores)
    for exe in (s.game, s.bare):
        if not os.path.exists(exe):
            sys.exit(f"{exe} not built: configure with -DVORLA_BENCH=ON (scripts/bench.sh does)")
    if not a.no_pinned and not shutil.which("taskset"):
        sys.exit("taskset (util-linux) is needed for the two-core rows; or pass --no-pinned")
    wanted = a.only.split(",")
    steps = {"start": lambda: s.start(None), "offscreen": lambda: s.start("offscreen"), "first": s.first_start,
             "getquestion": s.get_question, "syncs": s.syncs, "rain": s.coin_rain, "frames": s.question_frames,
             "memory": s.memory, "content": s.content, "web": s.web}
    sections = [False] if a.no_pinned else [False, True]
    for pinned in sections:
        s.pinned = pinned
        title = (f"pinned to cores {a.cores}, LP_NUM_THREADS=2" if pinned else f"this machine, {n} threads")
        print(f"\n{title}\n{'figure':<62} {'game':>10} {'baseline':>10}       ratio [spread]  "
              f"({a.runs} interleaved runs, medians)")
        for name in ROWS:
            if name in wanted and not (pinned and name in ONCE):
                try:
                    steps[name]()
                except Exception as e:  # one broken row does not hide the others
                    print(f"  {name}: failed: {e}", flush=True)
    return s.summary()


if __name__ == "__main__":
    sys.exit(main())
