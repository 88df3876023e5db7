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
import collections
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
# How much nearer the top of the fame order a European country stands.
EUROPE_NEARER = 0.55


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


def load_curated_cities(path):
    """id -> (fame 1-3, {lang: name}) of the cities the questions may name."""
    out = {}
    if not os.path.exists(path):
        return out
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            cells = line.split("\t")
            names = dict(cell.split("=", 1) for cell in cells[4:])
            out[int(cells[0])] = (int(cells[1]), names)
    return out


class Facts:
    def __init__(self, folder):
        self.countries = load_json(os.path.join(folder, "countries.json"))
        self.cities = load_json(os.path.join(folder, "cities.json"))
        self.currencies = load_json(os.path.join(folder, "currencies.json"))
        self.languages = load_json(os.path.join(folder, "languages.json"))
        self.calendar = load_json(os.path.join(folder, "calendar.json"))
        self.units = load_json(os.path.join(folder, "units.json"))
        self.overrides = load_json(os.path.join(folder, "overrides.json"))
        # Populations come from one dated source (population.json); the country
        # table's own figures are of mixed age and only help rank fame.
        pop = load_json(os.path.join(folder, "population.json"))
        self.population_year = pop["year"]
        for c in self.countries:
            c["rough_population"] = c["population"]
            n = pop["thousands"].get(c["code"])
            c["population"] = round(n * 1000) if n else 0
        self.elements = load_elements(folder)
        self.curated = load_curated_cities(os.path.join(folder, "cities-curated.tsv"))
        self.city_by_id = {c["id"]: c for c in self.cities}
        self.country_by_code = {c["code"]: c for c in self.countries}
        for code, currencies in self.overrides.get("currencies", {}).items():
            self.country_by_code[code]["currencies"] = list(currencies)
        for code, official in self.overrides.get("officialLanguages", {}).items():
            self.country_by_code[code]["official"] = list(official)
        for code, spoken in self.overrides.get("alsoSpoken", {}).items():
            c = self.country_by_code[code]
            c["spoken"] = sorted(set(c["spoken"]) | set(spoken))
        # Land borders only: the tables list a few sea neighbours on one side
        # (Sri Lanka "borders" India), so a border counts when both sides list it.
        for c in self.countries:
            c["borders"] = [b for b in c["borders"]
                            if c["code"] in self.country_by_code.get(b, {}).get("borders", [])]
        # A name with years in it is a currency that is no longer used.
        self.currencies = {k: v for k, v in self.currencies.items() if not any(ch.isdigit() for ch in v.get("en", ""))}
        self._rank_countries()

    def _rank_countries(self):
        # Fame: how well a player knows a country, from population and economy.
        sov = [c for c in self.countries if c["sovereign"]]
        by_pop = sorted(sov, key=lambda c: -(c["population"] or c.get("rough_population", 0)))
        by_gdp = sorted(sov, key=lambda c: -c["gdp"])
        pop_rank = {c["code"]: i for i, c in enumerate(by_pop)}
        gdp_rank = {c["code"]: i for i, c in enumerate(by_gdp)}
        score = {c["code"]: (pop_rank[c["code"]] + 3 * gdp_rank[c["code"]]) / 4 for c in sov}
        known = [k for k in self.overrides.get("wellKnown", []) if k in score]
        rest = sorted((c for c in sov if c["code"] not in known), key=lambda c: (score[c["code"]], c["code"]))
        ordered = [self.country_by_code[k] for k in known] + rest
        # Every question language is European: its players know Europe's small
        # states better than their size says (Liechtenstein, Malta, Andorra).
        at = {c["code"]: i for i, c in enumerate(ordered)}
        ordered.sort(key=lambda c: (at[c["code"]] * (EUROPE_NEARER if c["continent"] == "europe" else 1), c["code"]))
        self.fame = {c["code"]: i for i, c in enumerate(ordered)}
        # Territories follow every sovereign state.
        for c in self.countries:
            if c["code"] not in self.fame:
                self.fame[c["code"]] = len(ordered) + 50


_MACRON = str.maketrans("āēīōūĀĒĪŌŪ", "aeiouAEIOU")


def plain_place(lang, name):
    """A place name as the language writes it: no macrons of a romanisation
    (Kobe, Kyoto, Osaka; Russian names are Cyrillic anyway)."""
    return name.translate(_MACRON) if name and lang != "ru" else name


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
        self._contractions = [(re.compile(r"\b" + re.escape(a) + r"\b"), b)
                              for a, b in templates.get("contractions", {}).items()]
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
                self.capital_names[c["code"]] = plain_place(lang, name)
        # Only the curated cities are named: their own corrections first, then
        # the table's name, then the English one where the alphabet allows.
        self.city_names = {}
        self.city_fame = {}
        for city in facts.cities:
            if city["id"] not in facts.curated:
                continue
            fame, fixed = facts.curated[city["id"]]
            name = fixed.get(lang) or city["names"].get(lang)
            if not name and lang != "ru":
                name = fixed.get("en") or city["names"].get("en")
            name = over.get("cityNames", {}).get(lang, {}).get(city["names"].get("en"), name)
            name = plain_place(lang, strip_parenthesis(name)) if name else name
            if name and not (lang == "ru" and not rules.has_cyrillic(name)):
                self.city_names[city["id"]] = name
                self.city_fame[city["id"]] = fame

    def twins(self, city):
        """Cities of other countries that any language names as this one is named here."""
        if not hasattr(self, "_by_name"):
            self._by_name = {}
            for c in self.facts.cities:
                for n in set(c["names"].values()) | {self.city_names.get(c["id"], "")}:
                    if n:
                        self._by_name.setdefault(normalise(n), []).append(c)
        name = self.city_names.get(city["id"])
        return [c for c in self._by_name.get(normalise(name), []) if c["country"] != city["country"]] if name else []

    def better_known_twin(self, city):
        """A namesake a player would think of first: a curated city at least as
        famous, or a bigger one where this city is only for keen quiz players."""
        mine = self.city_fame.get(city["id"], 3)
        for c in self.twins(city):
            fame = self.city_fame.get(c["id"])
            if (fame is not None and fame <= mine) or (fame is None and mine >= 3 and c["population"] > city["population"]):
                return c
            if c["capital"]:
                return c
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
        for pattern, b in self._contractions:
            s = pattern.sub(b, s)
        return s


def normalise(s):
    return rules.normalise(s)


def city_problems(L):
    """The curated cities as this language names them: every one named, no
    malformed or database name, none shared with a bigger city of another country."""
    out = []
    for cid in L.facts.curated:
        city = L.facts.city_by_id.get(cid)
        if not city:
            out.append(f"curated city {cid} is not in the table")
            continue
        name = L.city_names.get(cid)
        if not name:
            out.append(f"curated city {cid} ({city['names'].get('en')}) has no name")
            continue
        if rules.MALFORMED_PLACE.search(name):
            out.append(f"curated city {cid} has a malformed name: {name}")
        if plain_place(L.lang, name) != name:
            out.append(f"curated city {cid} keeps the macrons of a romanisation: {name}")
        twin = L.better_known_twin(city)
        if twin:
            out.append(f"curated city {name} shares its name with a better-known city of {twin['country']}")
    return out


def respell(templates):
    """The language's one spelling (British English...) over the sources' own."""
    rules_ = [(re.compile(a), b) for a, b in templates.get("spelling", [])]
    if not rules_:
        return lambda s: s

    def fix(s):
        for pattern, repl in rules_:
            s = pattern.sub(repl, s)
        return s
    return fix


def build(lang, facts, templates, written_themes=()):
    L = Language(lang, facts, templates)
    spell = respell(templates)
    standard, single = [], []
    for q in themes.all_questions(L):
        q.text, q.answer, q.wrong = spell(q.text), spell(q.answer), [spell(w) for w in q.wrong]
        if q.single_text:
            q.single_text = spell(q.single_text)
        theme = templates["themes"][q.theme]
        row = (theme, q.difficulty, q.text, q.answer, list(q.wrong))
        if q.standard:
            standard.append(row)
        if q.single:
            single.append((theme, q.single_difficulty or q.difficulty, q.single_text or q.text, q.answer, []))
    # Written questions keep the difficulty their writer gave them, and take
    # the language's one spelling too (Forma–1 in Hungarian, balalaica in Spanish).
    more, more_single = written.rows(written_themes, lang)
    more = [(th, d, spell(text), spell(answer), [spell(w) for w in wrong]) for th, d, text, answer, wrong in more]
    more_single = [(th, d, spell(text), spell(answer), wrong) for th, d, text, answer, wrong in more_single]

    def typeset(rows):
        t = lambda s: rules.typeset(lang, s)  # noqa: E731
        return [(th, d, t(text), t(answer), [t(w) for w in wrong]) for th, d, text, answer, wrong in rows]

    return typeset(rebalance(dedupe(standard)) + more), typeset(dedupe(single + more_single))


def rebalance(rows):
    """A ten-question game never repeats an answer, so every difficulty of a
    theme needs enough different answers. Where one falls short, questions
    with new answers move in from the next difficulty (easiest band up from
    the one above it, the others from the one below)."""
    need = rules.MIN_ANSWERS_PER_DIFFICULTY
    rows = [list(r) for r in rows]
    by_theme = {}
    for r in rows:
        by_theme.setdefault(r[0], []).append(r)
    for theme in sorted(by_theme):
        mine = [(r, normalise(r[3])) for r in by_theme[theme]]
        # How many rows of each difficulty have each answer, kept as rows move.
        count = collections.defaultdict(collections.Counter)
        for r, k in mine:
            count[r[1]][k] += 1

        # Repeated, so that a thin top band can draw through the one below it.
        moves = ([(1, 2)] + [(d, d - 1) for d in (5, 4, 3, 2)]) * 4
        for target, source in moves:
            have = set(count[target])
            for r, k in (mine if target < source else reversed(mine)):
                if len(have) >= need:
                    break
                # Upward moves may thin the band below: the next pass refills it.
                if r[1] == source and k not in have and (target > source or len(count[source]) > need):
                    r[1] = target
                    have.add(k)
                    count[source][k] -= 1
                    if not count[source][k]:
                        del count[source][k]
                    count[target][k] += 1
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


_SHARED = None


def _language_job(job):
    """Builds, checks and writes the banks of one language; returns its problems."""
    lang, out = job
    facts, templates, written_themes = _SHARED
    standard, single = build(lang, facts, templates[lang], written_themes)
    names = written.names(written_themes, lang)
    notes = []
    problems = rules.check_bank(lang, standard, True, names) + rules.check_bank(lang, single, False, names)
    problems += city_problems(Language(lang, facts, templates[lang]))
    # Generated themes and the written ones already topped up must be playable
    # everywhere; the other written themes are listed until they are.
    held = written.held_to_playable(written_themes, lang)
    pending = {templates[lang]["themes"][k] for k in rules.PLAYABLE_PENDING}
    for theme, short in rules.playable_shortfalls(standard, single).items():
        line = f"theme {theme} is not playable everywhere: " + "; ".join(short)
        if (theme not in names and theme not in pending) or theme in held:
            problems.append(line)
        else:
            notes.append(line)
    notes += [f"written question gives its answer away ('{word}' only in question and answer): {text} -> {answer}"
              for _theme, text, answer, word in written.pending_give_aways(written_themes, lang)]
    base = lang.upper()
    write_tsv(os.path.join(out, base + ".tsv"), standard)
    write_tsv(os.path.join(out, "SOLA_" + base + ".tsv"), single)
    return [f"{lang}: {p}" for p in problems], [f"{lang}: (not yet held) {n}" for n in notes]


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
    jobs = [(lang, args.out) for lang in args.lang or LANGS]
    global _SHARED
    _SHARED = (facts, templates, written_themes)
    themes.index(facts)
    # The languages are independent: one process each on the cores there are
    # (the facts are shared by fork, and every random choice is seeded per fact).
    results = rules.fork_map(_language_job, jobs)
    for lang_problems, lang_notes in results:
        for p in lang_notes + lang_problems:
            print(p, file=sys.stderr)
        failed = failed or bool(lang_problems)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
