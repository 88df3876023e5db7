#!/usr/bin/env python3
"""The benchmark suite: every figure beside a bare baseline doing the least the
same job needs, runs interleaved, medians and ratios printed against budgets.

Usage: bench/suite.py BUILD_DIR [--runs N] [--only NAME[,NAME]]
Needs a display (scripts/bench.sh starts Xvfb when there is none)."""
import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
STATS = re.compile(r"frame-stats: frames=(\d+) cpu_ms=([\d.]+) p50_ms=([\d.]+) p99_ms=([\d.]+)"
                   r"(?: drawn_cpu_ms=([\d.]+))?")


def run(cmd, env=None, quiet=True):
    """Runs a command; answers (wall seconds, peak RSS in KiB, stdout)."""
    full_env = dict(os.environ, **(env or {}))
    start = time.perf_counter()
    proc = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL if quiet else None, env=full_env)
    out = proc.stdout.read().decode("utf-8", "replace")
    _, status, usage = os.wait4(proc.pid, 0)
    wall = time.perf_counter() - start
    proc.returncode = os.waitstatus_to_exitcode(status)
    if proc.returncode != 0:
        raise RuntimeError(f"{' '.join(cmd)} exited with {proc.returncode}")
    return wall, usage.ru_maxrss, out


def stats(out):
    m = STATS.search(out)
    if not m:
        raise RuntimeError("no frame-stats line in:\n" + out)
    frames, cpu, p50, p99 = int(m[1]), float(m[2]), float(m[3]), float(m[4])
    # The CPU of the frames that drew; a loop that draws every frame has no other.
    drawn = float(m[5]) if m[5] is not None else cpu
    return {"frames": frames, "cpu": cpu, "p50": p50, "p99": p99, "drawn": drawn}


class Suite:
    def __init__(self, build, runs):
        self.build = os.path.abspath(build)
        self.game = os.path.join(self.build, "vorla-trivia")
        self.bare = os.path.join(self.build, "bench", "bench_bare")
        self.runs = runs
        self.tmp = tempfile.mkdtemp(prefix="vorla-bench-")
        self.rows = []

    def data(self, name):
        d = os.path.join(self.tmp, name)
        os.makedirs(d, exist_ok=True)
        return d

    def row(self, name, ours, base, budget, unit="", note=""):
        ratio = ours / base if base else float("inf")
        ok = ratio <= budget
        self.rows.append((name, ours, base, ratio, budget, ok, unit, note))
        print(f"  {name:<44} {ours:10.2f} {base:10.2f} {unit:<4} {ratio:6.2f}x  budget {budget:.2f}x  "
              f"{'ok' if ok else 'OVER'}  {note}", flush=True)

    def interleaved(self, a, b):
        """Medians of a() and b(), run alternately."""
        xs, ys = [], []
        for _ in range(self.runs):
            xs.append(a())
            ys.append(b())
        return statistics.median(xs), statistics.median(ys)

    # --- rows -----------------------------------------------------------------
    def start(self, driver):
        env = {"SDL_VIDEODRIVER": driver} if driver else {}
        data = self.data("start")
        run([self.game, "--frames", "1", "--data-dir", data], env)  # first run: welcome coins
        g, b = self.interleaved(lambda: run([self.game, "--frames", "1", "--data-dir", data], env)[0],
                                lambda: run([self.bare, "start"], env)[0])
        self.row("cold start to the first main screen" + (f" ({driver})" if driver else " (window)"),
                 g * 1000, b * 1000, 1.10 if not driver else 1.15, "ms")

    def get_question(self):
        path = os.path.join(self.build, "bench", "bench_questions")
        if not os.path.exists(path):
            print("  GetQuestion: bench_questions not built, skipped")
            return
        ratios = []
        for _ in range(max(1, self.runs // 2)):
            _, _, out = run([path])
            for line in out.splitlines():
                f = line.split()
                if len(f) == 4 and f[0].isdigit():
                    ratios.append((float(f[1]), float(f[2])))
        ours = statistics.median(r[0] for r in ratios)
        base = statistics.median(r[1] for r in ratios)
        self.row("GetQuestion / the same SQL through sqlite3", ours, base, 1.3, "us")

    def syncs(self):
        if not shutil.which("strace"):
            print("  durable syncs: strace not installed, skipped")
            return
        data = self.data("syncs")
        script = os.path.join(ROOT, "tests", "scripts", "ten_question_game.txt")
        log = os.path.join(self.tmp, "strace.txt")
        run(["strace", "-f", "-c", "-o", log, "-e", "trace=fsync,fdatasync", self.game, "--headless",
             "--script", script, "--data-dir", data, "--seed", "1"])
        calls = 0
        with open(log) as f:
            for line in f:
                p = line.split()
                if p and p[-1] in ("fsync", "fdatasync"):
                    calls += int(p[3]) if len(p) >= 5 else 0
        # An absolute budget: twenty syncs a game.
        self.row("durable syncs in one ten-question game", calls, 20, 1.0, "n")

    def finished_game(self, name):
        """A data folder whose last game ended with points, so the finish screen rains coins."""
        data = self.data(name)
        script = os.path.join(ROOT, "tests", "scripts", "ten_question_game.txt")
        run([self.game, "--headless", "--script", script, "--data-dir", data, "--seed", "1"])
        # The script presses fixed buttons: whether they are right depends on
        # the question banks. The finish screen rains coins for any score
        # above 1, so the stored score is made one.
        import sqlite3
        db = sqlite3.connect(os.path.join(data, "preferences.sqlite"))
        with db:
            db.execute("UPDATE prefs SET value = max(value, 1000) WHERE key LIKE 'POINTS_TEMA_GAME%'")
        db.close()
        return data

    def coin_rain(self):
        data = self.finished_game("rain")
        g = []
        b = []
        for _ in range(self.runs):
            shutil.copy(os.path.join(data, "preferences.sqlite"), os.path.join(self.tmp, "prefs.bak"))
            g.append(stats(run([self.game, "--screen", "FinishScene", "--seconds", "3", "--frame-stats", "0.3",
                                "--data-dir", data])[2]))
            shutil.copy(os.path.join(self.tmp, "prefs.bak"), os.path.join(data, "preferences.sqlite"))
            b.append(stats(run([self.bare, "animate", "3", "0.3"])[2]))
        gc = statistics.median(x["cpu"] for x in g)
        bc = statistics.median(x["cpu"] for x in b)
        gp = statistics.median(x["p99"] for x in g)
        bp = statistics.median(x["p99"] for x in b)
        self.row("CPU during the coin rain / bare animated loop", gc, bc, 1.5, "ms")
        self.row("p99 frame interval during the coin rain", gp, 17.5, 1.0, "ms", f"(bare loop {bp:.1f} ms)")

    def question_frames(self):
        script = os.path.join(self.tmp, "question.txt")
        with open(script, "w") as f:
            f.write("click Canvas/ButtonMode2\nclick Canvas/ButtonTema1\nexpect-screen GameSceneDiez\nwait 3.5\n")
        data = self.data("question")

        # The question screen draws only when its picture changes; between
        # changes the loop waits. Per drawn frame counts the CPU of the frames
        # that drew (the bare loop draws every frame).
        per_second = []

        def game():
            s = stats(run([self.game, "--script", script, "--frame-stats", "1.0", "--data-dir", data])[2])
            per_second.append(s["cpu"] / 2.5)
            return s["drawn"] / max(1, s["frames"])

        def bare():
            s = stats(run([self.bare, "animate", "3", "0.5"])[2])
            return s["drawn"] / max(1, s["frames"])

        g, b = self.interleaved(game, bare)
        self.row("CPU per drawn frame, question on screen / bare", g, b, 2.0, "ms",
                 f"(game {statistics.median(per_second) / 10:.1f} % of a core in all)")

    def memory(self):
        script = os.path.join(ROOT, "tests", "scripts", "ten_question_game.txt")
        data = self.data("memory")
        g = run([self.game, "--script", script, "--data-dir", data, "--seed", "1"])[1]
        b = run([self.bare, "animate", "2", "0.5"])[1]
        self.row("peak memory, a whole game in the window / bare", g / 1024, b / 1024, 1.15, "MiB")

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
        self.row("question sources and archives from clean", statistics.median(times), 1.0, 1.0, "s")

    def summary(self):
        over = [r for r in self.rows if not r[5]]
        print(f"\n{len(self.rows)} figures, {len(over)} over budget" + (": " + ", ".join(r[0] for r in over) if over else ""))
        shutil.rmtree(self.tmp, ignore_errors=True)
        return 0


ROWS = ["start", "offscreen", "getquestion", "syncs", "rain", "frames", "memory", "content"]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build")
    ap.add_argument("--runs", type=int, default=7)
    ap.add_argument("--only", default=",".join(ROWS))
    a = ap.parse_args()
    s = Suite(a.build, a.runs)
    for exe in (s.game, s.bare):
        if not os.path.exists(exe):
            sys.exit(f"{exe} not built: configure with -DVORLA_BENCH=ON (scripts/bench.sh does)")
    print(f"{'figure':<46} {'game':>10} {'baseline':>10}      ratio   ({a.runs} interleaved runs, medians)")
    wanted = a.only.split(",")
    steps = {"start": lambda: s.start(None), "offscreen": lambda: s.start("offscreen"),
             "getquestion": s.get_question, "syncs": s.syncs, "rain": s.coin_rain, "frames": s.question_frames,
             "memory": s.memory, "content": s.content}
    for name in ROWS:
        if name in wanted:
            try:
                steps[name]()
            except Exception as e:  # one broken row does not hide the others
                print(f"  {name}: failed: {e}")
    return s.summary()


if __name__ == "__main__":
    sys.exit(main())
