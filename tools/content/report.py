#!/usr/bin/env python3
"""Prints what the question banks hold, for a reviewer.

    report.py [SOURCES_DIR] [--written DIR] [--sample N] [--seed S]

Counts per language, theme, source kind (generated or written) and difficulty,
in both banks, the share of each source kind, the single-word answers of the
single-answer banks, any broken rule, the themes short of being playable
everywhere (and whether the build holds them to it yet), and a sample of
random questions per language. SOURCES_DIR defaults to build/question-sources, DIR (the written
themes, which tell their theme names) to content/written.
"""
import argparse
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import questionrules as rules  # noqa: E402
import written  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

BASES = ["ES", "EN", "FR", "PT", "IT", "DE", "HU", "RU", "NL"]


def read(path):
    rows = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            c = line.split("\t")
            rows.append((c[0], int(c[1]), c[2], c[3], c[4:]))
    return rows


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("sources", nargs="?", default="build/question-sources")
    ap.add_argument("--written", default=os.path.join(ROOT, "content", "written"))
    ap.add_argument("--sample", type=int, default=20)
    ap.add_argument("--seed", type=int, default=None, help="same sample again")
    args = ap.parse_args()
    rng = random.Random(args.seed)
    written_themes, problems = written.load(args.written)
    for p in problems:
        print("PROBLEM written: " + p)
    total_problems = len(problems)
    for base in BASES:
        lang = base.lower()
        std = read(os.path.join(args.sources, base + ".tsv"))
        sola = read(os.path.join(args.sources, "SOLA_" + base + ".tsv"))
        words = {rules.normalise(r[3]) for r in sola if rules.is_single_word(r[3])}
        print(f"=== {base}: {len(std)} standard questions, {len(sola)} single-answer questions, "
              f"{len(words)} different single-word answers")
        mine = written.names(written_themes, lang)
        per = rules.counts(std)
        print(f"  {'theme':32} {'kind':9} {'d1':>5} {'d2':>5} {'d3':>5} {'d4':>5} {'d5':>5} {'all':>6}")
        totals = {}
        for theme in sorted(per, key=lambda t: (t in mine, t)):
            c = per[theme]
            kind = "written" if theme in mine else "generated"
            totals.setdefault(kind, [0, 0])
            totals[kind][0] += 1
            totals[kind][1] += sum(c.values())
            print(f"  {theme:32} {kind:9} " + " ".join(f"{c[d]:5}" for d in range(1, 6)) + f" {sum(c.values()):6}")
        print("  " + ", ".join(f"{kind}: {n} themes, {q} questions ({100 * q / max(1, len(std)):.0f} %)"
                               for kind, (n, q) in sorted(totals.items())))
        per = rules.counts(sola)
        print(f"  single-answer bank {'':15} {'kind':9} {'d1':>5} {'d2':>5} {'d3':>5} {'d4':>5} {'d5':>5} {'all':>6}")
        kinds = {}
        for theme in sorted(per, key=lambda t: (t in mine, t)):
            c = per[theme]
            kind = "written" if theme in mine else "generated"
            kinds[kind] = kinds.get(kind, 0) + sum(c.values())
            print(f"  {theme:32} {kind:9} " + " ".join(f"{c[d]:5}" for d in range(1, 6)) + f" {sum(c.values()):6}")
        print("  " + ", ".join(f"{kind}: {q} questions ({100 * q / max(1, len(sola)):.0f} %)"
                               for kind, q in sorted(kinds.items())))
        # Who is short of being playable everywhere, and whether the build holds it yet.
        held = written.held_to_playable(written_themes, lang)
        for theme, short in rules.playable_shortfalls(std, sola).items():
            status = "held" if theme not in mine or theme in held else "not yet held"
            print(f"  SHORT ({status}) {theme}: " + "; ".join(short))
        for theme, text, answer, word in written.pending_give_aways(written_themes, lang):
            print(f"  GIVE-AWAY (written, not yet held) {theme}: {text} -> {answer} ('{word}')")
        problems = rules.check_bank(lang, std, True, mine) + rules.check_bank(lang, sola, False, mine)
        total_problems += len(problems)
        for p in problems[:20]:
            print("  PROBLEM " + p)
        print(f"  sample of {args.sample}:")
        for theme, diff, text, answer, wrong in rng.sample(std, min(args.sample, len(std))):
            print(f"    [{theme}, {diff}] {text}  -> {answer}   (wrong: {' / '.join(wrong)})")
        print()
    return 1 if total_problems else 0


if __name__ == "__main__":
    sys.exit(main())
