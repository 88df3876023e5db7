#!/usr/bin/env python3
"""Turns the fact tables and the sentence templates into question sources.

    generate.py --facts content/facts --templates content/templates
                [--written content/written] --out DIR

Writes one TSV per base language (ES.tsv ... NL.tsv) and one single-answer
bank per language (SOLA_ES.tsv ...): theme, difficulty, question, answer and
up to three wrong answers, separated by tabs. The hand-written themes of
--written (see written.py) follow the generated ones. The output is the same for the
same input: every random choice is seeded from the language and the fact.
"""
import argparse
import json
import os
import random
import re
import sys
import unicodedata

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import questionrules as rules  # noqa: E402
import themes  # noqa: E402
import written  # noqa: E402

LANGS = ["es", "en", "fr", "pt", "it", "de", "hu", "ru", "nl"]
# Countries whose place names are not written in a Latin alphabet at home.
NON_LATIN_COUNTRIES = {"RU", "UA", "BY", "BG", "RS", "MK", "GR", "CY", "ME", "BA", "EG", "LY", "TN", "DZ", "MA",
                       "SD", "ET", "ER", "MR", "SO", "DJ", "EH", "IL", "PS"}


def load_json(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def load_elements(facts):
    symbols = {e["number"]: e for e in load_json(os.path.join(facts, "elements.json"))}
    names = {}
    with open(os.path.join(facts, "element-names.tsv"), encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            cells = line.split("\t")
            number = int(cells[0])
            names[number] = dict(zip(LANGS, cells[1:]))
    return [
        {"number": n, "symbol": symbols[n]["symbol"], "year": symbols[n].get("year", ""), "names": names[n]}
        for n in sorted(names)
    ]


class Facts:
    def __init__(self, folder):
        self.countries = load_json(os.path.join(folder, "countries.json"))
        self.cities = load_json(os.path.join(folder, "cities.json"))
        self.currencies = load_json(os.path.join(folder, "currencies.json"))
        self.languages = load_json(os.path.join(folder, "languages.json"))
        self.calendar = load_json(os.path.join(folder, "calendar.json"))
        self.units = load_json(os.path.join(folder, "units.json"))
        self.overrides = load_json(os.path.join(folder, "overrides.json"))
        self.elements = load_elements(folder)
        self.city_by_id = {c["id"]: c for c in self.cities}
        self.country_by_code = {c["code"]: c for c in self.countries}
        for code, currencies in self.overrides.get("currencies", {}).items():
            self.country_by_code[code]["currencies"] = list(currencies)
        for code, official in self.overrides.get("officialLanguages", {}).items():
            self.country_by_code[code]["official"] = list(official)
        for code, spoken in self.overrides.get("alsoSpoken", {}).items():
            c = self.country_by_code[code]
            c["spoken"] = sorted(set(c["spoken"]) | set(spoken))
        # A name with years in it is a currency that is no longer used.
        self.currencies = {k: v for k, v in self.currencies.items() if not any(ch.isdigit() for ch in v.get("en", ""))}
        self._rank_countries()

    def _rank_countries(self):
        # Fame: how well a player knows a country, from population and economy.
        sov = [c for c in self.countries if c["sovereign"]]
        by_pop = sorted(sov, key=lambda c: -c["population"])
        by_gdp = sorted(sov, key=lambda c: -c["gdp"])
        pop_rank = {c["code"]: i for i, c in enumerate(by_pop)}
        gdp_rank = {c["code"]: i for i, c in enumerate(by_gdp)}
        score = {c["code"]: (pop_rank[c["code"]] + 3 * gdp_rank[c["code"]]) / 4 for c in sov}
        known = [k for k in self.overrides.get("wellKnown", []) if k in score]
        rest = sorted((c for c in sov if c["code"] not in known), key=lambda c: (score[c["code"]], c["code"]))
        ordered = [self.country_by_code[k] for k in known] + rest
        self.fame = {c["code"]: i for i, c in enumerate(ordered)}
        # Territories follow every sovereign state.
        for c in self.countries:
            if c["code"] not in self.fame:
                self.fame[c["code"]] = len(ordered) + 50


def strip_parenthesis(name):
    i = name.find(" (")
    return name[:i] if i > 0 and name.endswith(")") else name


class Language:
    """The facts as one language names them."""

    def __init__(self, lang, facts, templates):
        self.lang = lang
        self.facts = facts
        self.t = templates
        over = facts.overrides
        self.country_names = {}
        for c in facts.countries:
            name = over["countryNames"].get(lang, {}).get(c["code"]) or c["names"].get(lang)
            if name:
                self.country_names[c["code"]] = strip_parenthesis(name).replace("&", "y" if lang == "es" else "and")
        self.home = set(templates.get("home", []))
        self.capital_names = {}
        for c in facts.countries:
            if not c["sovereign"] or c["code"] in over["noCapitalQuestion"]:
                continue
            name = over["capitalNames"].get(lang, {}).get(c["code"])
            if not name and c["capital"] in facts.city_by_id:
                names = facts.city_by_id[c["capital"]]["names"]
                name = names.get(lang)
                if not name and lang != "ru":
                    name = over["capitalNames"].get("en", {}).get(c["code"]) or names.get("en")
            if name:
                self.capital_names[c["code"]] = name
        self.city_names = {}
        for city in facts.cities:
            name = city["names"].get(lang) or self._native_name(city)
            name = over.get("cityNames", {}).get(lang, {}).get(city["names"].get("en"), name)
            name = strip_parenthesis(name) if name else name
            if name and not (lang == "ru" and not rules.has_cyrillic(name)):
                self.city_names[city["id"]] = name

    def _native_name(self, city):
        """Where the language keeps the local spelling of foreign cities, a city
        named in a Latin alphabet at home that English, German and Dutch all
        write alike keeps that name here too."""
        if not self.t.get("native_city_names"):
            return None
        country = self.facts.country_by_code.get(city["country"])
        if not country or country["code"] in NON_LATIN_COUNTRIES:
            return None
        if country["continent"] not in ("europe", "north_america", "south_america", "africa", "oceania"):
            return None
        names = city["names"]
        en = names.get("en")
        if en and names.get("de") == en and names.get("nl") == en:
            return en
        return None

    def country(self, code):
        return self.country_names[code]

    def country_art(self, code):
        """The country as it stands inside a sentence (with its article where the language needs one)."""
        return self.t.get("articles", {}).get(code) or self.country_names[code]

    def fame(self, code):
        return self.facts.fame[code]

    def difficulty(self, code, cuts):
        rank = self.fame(code)
        d = 5
        for i, cut in enumerate(cuts):
            if rank < cut:
                d = i + 1
                break
        if code in self.home and d > 1:
            d -= 1
        return d

    def text(self, kind, rng, **slots):
        variants = self.t["sentences"][kind]
        if isinstance(variants, str):
            variants = [variants]
        s = rng.choice(variants).format(**slots)
        for a, b in self.t.get("contractions", {}).items():
            s = re.sub(r"\b" + re.escape(a) + r"\b", b, s)
        return s


def normalise(s):
    return rules.normalise(s)


def build(lang, facts, templates, written_themes=()):
    L = Language(lang, facts, templates)
    standard, single = [], []
    for q in themes.all_questions(L):
        theme = templates["themes"][q.theme]
        row = (theme, q.difficulty, q.text, q.answer, list(q.wrong))
        if q.standard:
            standard.append(row)
        if q.single:
            single.append((theme, q.difficulty, q.single_text or q.text, q.answer, []))
    # Written questions keep the difficulty their writer gave them.
    more, more_single = written.rows(written_themes, lang)
    return rebalance(dedupe(standard)) + more, dedupe(single + more_single)


def rebalance(rows):
    """A ten-question game never repeats an answer, so every difficulty of a
    theme needs enough different answers. Where one falls short, questions
    with new answers move in from the next difficulty (easiest band up from
    the one above it, the others from the one below)."""
    need = rules.MIN_ANSWERS_PER_DIFFICULTY
    rows = [list(r) for r in rows]
    for theme in sorted({r[0] for r in rows}):
        mine = [r for r in rows if r[0] == theme]

        def answers(d):
            return {normalise(r[3]) for r in mine if r[1] == d}

        # Repeated, so that a thin top band can draw through the one below it.
        moves = ([(1, 2)] + [(d, d - 1) for d in (5, 4, 3, 2)]) * 4
        for target, source in moves:
            have = answers(target)
            for r in (mine if target < source else reversed(mine)):
                if len(have) >= need:
                    break
                # Upward moves may thin the band below: the next pass refills it.
                if r[1] == source and normalise(r[3]) not in have and (target > source or len(answers(source)) > need):
                    r[1] = target
                    have.add(normalise(r[3]))
    return [tuple(r) for r in rows]


def dedupe(rows):
    seen, out = set(), []
    for r in rows:
        key = (normalise(r[2]), normalise(r[3]))
        if key in seen:
            continue  # the same fact reached twice (a city that is also a capital...)
        seen.add(key)
        out.append(r)
    return out


def write_tsv(path, rows):
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write("# tema\tdificultat\tpregunta\tsolucio\tresposta1\tresposta2\tresposta3\n")
        for theme, diff, text, answer, wrong in rows:
            f.write("\t".join([theme, str(diff), text, answer] + wrong) + "\n")


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--facts", required=True)
    ap.add_argument("--templates", required=True)
    ap.add_argument("--written", help="folder of hand-written themes, one JSON file per theme")
    ap.add_argument("--out", required=True)
    ap.add_argument("--lang", action="append", help="only these languages")
    args = ap.parse_args()
    facts = Facts(args.facts)
    os.makedirs(args.out, exist_ok=True)
    templates = {lang: load_json(os.path.join(args.templates, lang + ".json")) for lang in args.lang or LANGS}
    generated_names = {lang: set(t["themes"].values()) for lang, t in templates.items()}
    written_themes, problems = written.load(args.written, generated_names)
    for p in problems:
        print(f"written: {p}", file=sys.stderr)
    failed = bool(problems)
    for lang in args.lang or LANGS:
        standard, single = build(lang, facts, templates[lang], written_themes)
        problems = rules.check_bank(lang, standard, standard=True) + rules.check_bank(lang, single, standard=False)
        for p in problems:
            print(f"{lang}: {p}", file=sys.stderr)
        failed = failed or bool(problems)
        base = lang.upper()
        write_tsv(os.path.join(args.out, base + ".tsv"), standard)
        write_tsv(os.path.join(args.out, "SOLA_" + base + ".tsv"), single)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
