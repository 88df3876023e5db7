"""The themes: each turns the facts of one language into questions."""
import bisect
import datetime
import functools
import itertools
import math
import re
import random
from dataclasses import dataclass, field

import questionrules as rules


@dataclass
class Question:
    theme: str
    difficulty: int
    text: str
    answer: str
    wrong: list = field(default_factory=list)
    standard: bool = True
    single: bool = False
    # The sentence for the single-answer bank, where no options are shown.
    single_text: str = None
    # Its difficulty there, where no options make it easier (None: the same).
    single_difficulty: int = None


def seeded(L, *key):
    return random.Random("|".join([L.lang] + [str(k) for k in key]))


def pick_wrong(rng, answer, candidates, n=3, window=6, exclude=()):
    """Up to n wrong answers from the front of a list ordered by plausibility.

    The first answer kept stays the most plausible one (the two-answer mode
    shows only that one); the rest are drawn from a small window so that the
    same fact does not always come with the same company.
    """
    taken = {rules.normalise(answer)} | {rules.normalise(e) for e in exclude}
    pool = []
    for c in candidates:
        k = rules.normalise(c)
        if c and k not in taken:
            taken.add(k)
            pool.append(c)
        if len(pool) >= window + n:
            break
    if len(pool) < n:
        return None
    first, rest = pool[0], pool[1:window + 1]
    rng.shuffle(rest)
    return [first] + rest[: n - 1]


CONTINENT_NEAR = {
    "europe": ["asia", "africa", "north_america", "south_america", "oceania"],
    "asia": ["europe", "oceania", "africa", "north_america", "south_america"],
    "africa": ["asia", "europe", "south_america", "north_america", "oceania"],
    "north_america": ["south_america", "europe", "oceania", "asia", "africa"],
    "south_america": ["north_america", "africa", "europe", "oceania", "asia"],
    "oceania": ["asia", "north_america", "south_america", "europe", "africa"],
}


def nearest(ordered, fame, f, k):
    """The k entries of `ordered` (sorted by fame) nearest to fame f, nearest first."""
    i = bisect.bisect_left(ordered, f, key=fame)
    lo, hi, out = i - 1, i, []
    while len(out) < k and (lo >= 0 or hi < len(ordered)):
        if hi >= len(ordered) or (lo >= 0 and f - fame(ordered[lo]) <= fame(ordered[hi]) - f):
            out.append(ordered[lo])
            lo -= 1
        else:
            out.append(ordered[hi])
            hi += 1
    return out


def similar(L, code, among):
    """Countries of `among` ordered by how easily they pass for `code`: same
    subregion, then same continent, then the rest; nearest fame first.

    The order depends on the facts only, so it is made once for all languages;
    a theme passes the same pool for every country, so each filter is kept too."""
    facts = L.facts
    order = facts.__dict__.setdefault("_similar", {})
    if not order:
        fame = facts.fame
        by_sub, by_cont = {}, {}
        for c in facts.countries:
            by_sub.setdefault(c["subregion"], []).append(c["code"])
            by_cont.setdefault(c["continent"], []).append(c["code"])
        everyone = [c["code"] for c in facts.countries]
        for c in facts.countries:
            me, f = c["code"], fame[c["code"]]
            sub = set(by_sub[c["subregion"]])
            cont = set(by_cont[c["continent"]]) - sub
            rest = [o for o in everyone if o not in sub and o not in cont]
            key = lambda o: (abs(fame[o] - f), o)
            order[me] = (sorted((o for o in sub if o != me), key=key) + sorted(cont, key=key) + sorted(rest, key=key))
    if not isinstance(among, frozenset):
        among = frozenset(among)
    kept = facts.__dict__.setdefault("_similar_in", {})
    k = (code, among)
    if k not in kept:
        kept[k] = [c for c in order[code] if c in among]
    return kept[k]


def named_after(L, code, answer):
    """Whether an answer carries the name of the country `code`, as this
    language or English writes it (the afghani of Afganisztán)."""
    names = {L.country(code), L.facts.country_by_code[code]["names"].get("en", "")}
    return any(n and rules.shares_stem(n, answer) for n in names)


def sovereign(L):
    return [c["code"] for c in L.facts.countries if c["sovereign"] and c["code"] in L.country_names]


def plural(lang, n, forms):
    if lang == "ru":
        if n % 10 == 1 and n % 100 != 11:
            return forms[0]
        if 2 <= n % 10 <= 4 and not 12 <= n % 100 <= 14:
            return forms[1]
        return forms[2]
    return forms[0] if n == 1 else forms[1]


def lower_noun(L, s):
    """A common noun inside a sentence (German keeps its capital)."""
    if L.lang == "de":
        return s
    if s.startswith("IJ"):  # the Dutch digraph lowers as one letter
        return "ij" + s[2:]
    return s[:1].lower() + s[1:]


def cap(s):
    return s[:1].upper() + s[1:]


# --- geography ---------------------------------------------------------------

CAPITAL_CUTS = [52, 90, 125, 160]


def far(L, code, among):
    """Countries of other continents, best known first: wrong options a player
    can rule out by knowing where the answer lies."""
    mine = L.facts.country_by_code[code]["continent"]
    away = sorted((c for c in among if L.facts.country_by_code[c]["continent"] != mine), key=L.fame)[:24]
    # In its own order for each country: not the United States first every time.
    seeded(L, "far", code).shuffle(away)
    # A world too small for that (a test's) falls back on its own continent.
    return away if len(away) >= 8 else away + [c for c in similar(L, code, among) if c not in away]


# A theme eases as many of its best-known subjects as it needs for this many
# questions at difficulty 1 (a few over the minimum: some are dropped later).
EASY_TARGET = rules.PLAYABLE_EASY + 8
HARD_TARGET = rules.PLAYABLE_HARD + 5


def settle(L, level, known=None, target=HARD_TARGET):
    """Moves the boundary between difficulties 3, 4 and 5 so that each of the
    two hardest has enough subjects: the least known of the level below move
    up (difficulty 4 refills from 3 after giving to 5; 3 keeps fifteen), and
    where 5 has more than enough its best known come down to a thin 4.
    `level` (subject -> difficulty) is changed in place and returned."""
    known = known or L.fame
    for d, keep in ((5, 10), (4, 15)):
        below = sorted((k for k, v in level.items() if v == d - 1), key=lambda k: (known(k), str(k)), reverse=True)
        lack = target - sum(1 for v in level.values() if v == d)
        for k in below[:max(0, min(lack, len(below) - keep))]:
            level[k] = d
    # Where the least known crowd at 5 (a theme of small states), its best known come down to 4.
    above = sorted((k for k, v in level.items() if v == 5), key=lambda k: (known(k), str(k)))
    lack = target - sum(1 for v in level.values() if v == 4)
    for k in above[:max(0, min(lack, len(above) - target))]:
        level[k] = 4
    return level


def eased(L, level, known=None, target=EASY_TARGET, upto=2, crowded_first=False):
    """The subjects (keys of `level`, subject -> difficulty) asked with far
    options and rated 1: the best-known of difficulty 2 (up to `upto`, where
    far options leave nothing to know of the subject itself), by `known`,
    else by country fame (or from the hardest level down, where it is the
    crowded one), as many as the theme lacks at difficulty 1. Options far off
    make a question easier."""
    lack = target - sum(1 for d in level.values() if d == 1)
    order = (lambda k: (-level[k], (known or L.fame)(k), str(k))) if crowded_first else \
        (lambda k: ((known or L.fame)(k), str(k)))
    twos = sorted((k for k, d in level.items() if 2 <= d <= upto), key=order)
    return set(twos[:max(0, lack)])


def capital_trap_bump(L, code, trap_known_bigger):
    """How much harder a capital is than its country's fame says: a famous
    bigger city is the trap many fall into (Sydney, Istanbul), and a capital
    much smaller than its country's biggest city is little known outside
    (Yamoussoukro, Naypyidaw, Dodoma) unless the country is world-famous."""
    capital = L.facts.city_by_id.get(L.facts.country_by_code[code]["capital"])
    bump = 1 if trap_known_bigger else 0
    if capital and L.fame(code) >= 30:
        biggest = max((c["population"] for c in L.facts.cities if c["country"] == code), default=0)
        ratio = capital["population"] / biggest if biggest else 1
        bump = max(bump, 2 if ratio < 0.2 else 1 if ratio < 0.5 else 0)
    return bump


def capitals(L):
    over = L.facts.overrides
    never = set(over["neverOfferedAsCapital"])
    codes = [c for c in sovereign(L) if c in L.capital_names]
    cap_names = {L.capital_names[c] for c in codes}
    # The best-known other city of each country makes the best trap.
    traps, trap_fame = {}, {}
    for city in sorted(L.facts.cities, key=lambda c: (L.city_fame.get(c["id"], 9), -c["population"])):
        if city["id"] in L.city_names and not city["capital"] and city["country"] not in traps:
            name = L.city_names[city["id"]]
            if city["names"].get("en") not in never and name not in cap_names:
                traps[city["country"]] = name
                trap_fame[city["country"]] = (L.city_fame[city["id"]], city["population"])
    among = frozenset(codes)
    # A city-state or a capital named after its country asks nothing.
    codes = [c for c in codes if not named_after(L, c, L.capital_names[c])]
    trap, level_capital, level_country = {}, {}, {}
    for code in codes:
        answer = L.capital_names[code]
        trap[code] = [traps[code]] if code in traps and not rules.part_or_namesake(answer, traps[code]) else []
        capital = L.facts.city_by_id.get(L.facts.country_by_code[code]["capital"])
        known_bigger = bool(trap[code]) and trap_fame[code][0] == 1 and capital and trap_fame[code][1] > capital["population"]
        d = L.difficulty(code, CAPITAL_CUTS)
        bump = capital_trap_bump(L, code, known_bigger)
        level_capital[code] = min(5, d + bump)
        # The other way round the trap city is not offered, but a little-known capital stays little known.
        level_country[code] = min(5, d + (bump if bump >= 2 else 0))
    settle(L, level_capital)
    settle(L, level_country)
    easy_capital, easy_country = eased(L, level_capital), eased(L, level_country)
    for code in codes:
        rng = seeded(L, "capital", code)
        answer = L.capital_names[code]
        country = L.country(code)
        if code in easy_capital:
            others, d = (L.capital_names[c] for c in far(L, code, among)), 1
        else:
            others, d = itertools.chain(trap[code], (L.capital_names[c] for c in similar(L, code, among))), level_capital[code]
        yield Question("capitals", d,
                       L.text("capital_of", rng, country=country, country_art=L.country_art(code)),
                       answer, pick_wrong(rng, answer, others), single=True, single_difficulty=level_capital[code])
        pool, d = (far(L, code, among), 1) if code in easy_country else (similar(L, code, among), level_country[code])
        yield Question("countries", d,
                       L.text("country_of_capital", rng, capital=answer), country,
                       pick_wrong(rng, country, (L.country(c) for c in pool)), single=True,
                       single_difficulty=level_country[code])


def continents(L):
    over = set(L.facts.overrides["transcontinental"])
    codes = [c for c in sovereign(L) if c not in over and L.facts.country_by_code[c]["continent"] in CONTINENT_NEAR]
    cont = {c: L.facts.country_by_code[c]["continent"] for c in codes}
    # Each answer comes with the next two countries of its continent as
    # references, one per sentence form, so that no question text repeats.
    by_continent = {}
    for c in sorted(codes, key=L.fame):
        by_continent.setdefault(cont[c], []).append(c)
    among = frozenset(codes)
    for code in codes:
        rng = seeded(L, "continent", code)
        mine = cont[code]
        same = by_continent[mine]
        i = same.index(code)
        others = []
        for near in CONTINENT_NEAR[mine]:
            others += nearest(by_continent.get(near, []), L.fame, L.fame(code), 8)
        others.sort(key=lambda c: abs(L.fame(c) - L.fame(code)))
        for step, kind in ((1, "in_continent"), (2, "in_continent_2")):
            ref = same[(i + step) % len(same)]
            if ref == code:
                continue
            wrong = pick_wrong(rng, L.country(code), (L.country(c) for c in others), window=8)
            yield Question("continents", L.difficulty(code, [60, 100, 140, 175]),
                           L.text(kind, rng, continent=L.t["continents"][mine], ref=L.country(ref),
                                  ref_art=L.country_art(ref)),
                           L.country(code), wrong)


def extra_borders(L, code):
    out = set()
    for a, b in L.facts.overrides.get("extraBorders", []):
        if code == a:
            out.add(b)
        elif code == b:
            out.add(a)
    return out


def neighbours(L):
    codes = sovereign(L)
    among = frozenset(codes)
    cuts = [30, 70, 110, 150]
    borders = {}
    for code in codes:
        me = L.facts.country_by_code[code]
        mine = [b for b in me["borders"] if b in L.country_names and L.facts.country_by_code[b]["sovereign"]]
        if mine:
            borders[code] = mine
    easy = eased(L, {c: L.difficulty(c, cuts) for c in borders})
    for code in borders:
        me = L.facts.country_by_code[code]
        rng = seeded(L, "borders", code)
        touching = set(me["borders"]) | extra_borders(L, code)
        strangers = [c for c in similar(L, code, among) if c not in touching]
        answer = L.country(rng.choice(sorted(borders[code], key=L.fame)[:3]))
        d = L.difficulty(code, cuts)
        # Countries of other continents are easy to rule out.
        pool = [c for c in far(L, code, among) if c not in touching] if code in easy else strangers
        wrong = pick_wrong(rng, answer, (L.country(c) for c in pool))
        yield Question("neighbours", 1 if code in easy else d,
                       L.text("borders", rng, country=L.country(code), country_art=L.country_art(code)), answer, wrong)
        if len(borders[code]) >= 3 and strangers:
            answer = L.country(strangers[0])
            wrong = pick_wrong(rng, answer, (L.country(c) for c in sorted(borders[code], key=L.fame)),
                               window=len(borders[code]))
            yield Question("neighbours", min(5, d + 1),
                           L.text("not_borders", rng, country=L.country(code), country_art=L.country_art(code)),
                           answer, wrong)


CFA = {"XOF", "XAF"}
# Where the unit stands in a currency's name: "yen japonés", "Japanese yen",
# "Japanischer Yen", "японская иена", "доллар США".
UNIT_FIRST = {"es", "fr", "pt", "it"}
_NEW = {"nouveau", "nouvelle", "nuevo", "nueva", "novo", "nova", "nuovo", "nuova"}
_LEADING_ADJECTIVE = {"de": ("er", "e", "es", "en"), "ru": ("ий", "ый", "ой", "ая", "яя", "ое", "ее")}


def currency_unit(lang, name):
    """The currency's unit without the adjective of its country: every option
    "<adjective> <unit>" would give the answer away by the country's adjective."""
    name = re.sub(r"\s*\(.*\)", "", name)
    words = [w for w in name.split() if not (w.isupper() and len(w) > 1)] or name.split()
    if lang in _LEADING_ADJECTIVE:
        while len(words) > 1 and words[0].endswith(_LEADING_ADJECTIVE[lang]):
            words = words[1:]
        word = words[0]
    elif lang in UNIT_FIRST:
        # "nouveau shekel", "nuevo sol": the unit follows the word for "new".
        while len(words) > 1 and rules.normalise(words[0]) in _NEW:
            words = words[1:]
        word = words[0]
    else:
        word = words[-1]
    return word.split("-")[-1]


def currencies(L):
    full = {k: v[L.lang] for k, v in L.facts.currencies.items() if L.lang in v}
    names = {k: currency_unit(L.lang, v) for k, v in full.items()}
    names.update(L.facts.overrides.get("currencyUnits", {}).get(L.lang, {}))
    codes = [c for c in sovereign(L) if len(L.facts.country_by_code[c]["currencies"]) == 1
             and L.facts.country_by_code[c]["currencies"][0] in names]
    cur_of = {c: L.facts.country_by_code[c]["currencies"][0] for c in codes}
    among = frozenset(codes)
    # The afghani of Afghanistan, the boliviano of Bolivia ask nothing.
    codes = [c for c in codes if not named_after(L, c, names[cur_of[c]])]
    # Units repeat (dollar, franc): the banks move some for ten different answers per level.
    level = settle(L, {c: L.difficulty(c, [52, 85, 120, 155]) for c in codes}, target=HARD_TARGET + 5)
    easy = eased(L, level)
    for code in codes:
        rng = seeded(L, "currency", code)
        mine = cur_of[code]
        pool = []
        # Currencies of other continents are easy to rule out.
        for c in far(L, code, among) if code in easy else similar(L, code, among):
            if cur_of[c] != mine and cur_of[c] not in CFA and names[cur_of[c]] != names[mine]:
                pool.append(names[cur_of[c]])
        wrong = pick_wrong(rng, names[mine], pool)
        d = level[code]
        yield Question("currencies", 1 if code in easy else d,
                       L.text("currency_of", rng, country=L.country(code), country_art=L.country_art(code)),
                       cap(names[mine]), [cap(w) for w in wrong] if wrong else None, single=True, single_difficulty=d)


# Regional and sign languages that read oddly as "the" language of a country.
LANGUAGE_SKIP = {"gsw", "sgn", "zxx", "und", "mul", "nn", "tzm", "zgh", "shi", "rif", "kab"}
# Norwegian is asked as one language.
LANGUAGE_ALIAS = {"nb": "no"}


WORLD_LANGUAGES = {"en", "fr", "es", "pt", "ar"}
MAJOR_LANGUAGES = ["en", "fr", "es", "pt", "ar", "ru", "de", "it", "zh", "hi", "ja", "tr", "sw", "nl", "fa", "pl"]


def languages(L):
    names = {k: v[L.lang] for k, v in L.facts.languages.items() if L.lang in v and k not in LANGUAGE_SKIP}
    codes = sovereign(L)
    skip = set(L.facts.overrides.get("noLanguageQuestion", []))

    def alias(xs):
        return sorted({LANGUAGE_ALIAS.get(x, x) for x in xs})

    official = {c: [x for x in alias(L.facts.country_by_code[c]["official"]) if x in names] for c in codes}
    spoken = {c: set(alias(L.facts.country_by_code[c]["spoken"] + L.facts.country_by_code[c]["official"]))
              | set(L.facts.country_by_code[c]["spoken"]) for c in codes}
    among = frozenset(codes)
    # Japanese in Japan reads off the question: another official language or none.
    fair = {c: [x for x in official[c] if not named_after(L, c, names[x])] for c in codes
            if official[c] and c not in skip}
    fair = {c: xs for c, xs in fair.items() if xs}
    cuts = [52, 90, 125, 160]
    # A world language is the first guess for a country of its old empires
    # (English in Trinidad, French in Gabon): one level easier than the country.
    world = {c for c, xs in fair.items() if len(xs) == 1 and xs[0] in WORLD_LANGUAGES}
    level = {c: max(1, L.difficulty(c, cuts) - (1 if c in world else 0)) for c in fair}
    known = lambda c: L.fame(c) - (1000 if c in world else 0)  # noqa: E731
    settle(L, level, known)
    # The other way round ("as in Spain, where is Spanish official?") first:
    # its easy questions count toward the theme's.
    others = list(countries_of_language(L, fair, official, spoken, names, level, among))
    easy = eased(L, level, known, target=EASY_TARGET - sum(1 for q in others if q.difficulty == 1))
    for code in codes:
        if code not in fair:
            continue
        rng = seeded(L, "language", code)
        answer_code = fair[code][0] if len(fair[code]) == 1 else rng.choice(fair[code])
        # Languages of the neighbourhood first, then the world's great languages;
        # for an easy question those of other continents, easy to rule out.
        pool = []
        sim = far(L, code, among) if code in easy else similar(L, code, among)
        for c in sim[:12]:
            pool += [names[x] for x in official[c] if x not in spoken[code]]
        pool += [names[x] for x in MAJOR_LANGUAGES if x in names and x not in spoken[code]]
        for c in sim[12:]:
            pool += [names[x] for x in official[c] if x not in spoken[code]]
        # Ones that are named alike but differ in a country are never offered.
        wrong = pick_wrong(rng, names[answer_code], pool, window=8,
                           exclude=[names[x] for x in spoken[code] if x in names])
        only = len(official[code]) == 1
        slots = dict(country=L.country(code), country_art=L.country_art(code))
        d = level[code]
        yield Question("languages", 1 if code in easy else d, L.text("language_of", rng, **slots),
                       cap(names[answer_code]), [cap(w) for w in wrong] if wrong else None, single=only,
                       single_text=L.text("language_single", rng, **slots) if only else None, single_difficulty=d)
    yield from others
    # The second of two official languages, the first named.
    for code in codes:
        pair = official.get(code, [])
        if code in skip or len(pair) != 2 or any(x not in names for x in pair):
            continue
        for given, answer in (pair, pair[::-1]):
            if named_after(L, code, names[answer]) or named_after(L, code, names[given]):
                continue
            rng = seeded(L, "language-besides", code, answer)
            slots = dict(country=L.country(code), country_art=L.country_art(code), **language_slots(L, names[given]))
            pool = [names[x] for c in similar(L, code, among)[:12] for x in official[c] if x not in spoken[code]]
            pool += [names[x] for x in MAJOR_LANGUAGES if x in names and x not in spoken[code]]
            wrong = pick_wrong(rng, names[answer], pool, window=8, exclude=[names[x] for x in spoken[code] if x in names])
            # Spanish beside Guarani in Paraguay is the first guess: a world language is two levels easier.
            d = level.get(code, L.difficulty(code, cuts)) + (1 if code in world else 0)
            yield Question("languages", max(1, d - 2) if answer in WORLD_LANGUAGES else d,
                           L.text("language_besides", rng, **slots), cap(names[answer]),
                           [cap(w) for w in wrong] if wrong else None, single=True)


def language_slots(L, name):
    """A language's name inside a sentence, bare and with the article it takes."""
    word = name if L.lang in ("en", "nl") else lower_noun(L, name)  # English and Dutch write English, Engels
    art = word
    if L.lang == "fr":
        art = ("l’" if word[:1] in "aeiouhéèâî" else "le ") + word
    elif L.lang == "it":
        art = ("l’" if word[:1] in "aeiou" else "lo " if re.match(r"s[^aeiou]|z|gn|ps|x", word) else "il ") + word
    elif L.lang in ("es", "pt", "nl"):
        art = {"es": "el ", "pt": "o ", "nl": "het "}[L.lang] + word
    elif L.lang == "hu":
        art = with_article_hu(L, word)
    # "du français", "do francês", "al francese": the article after "de" or "a".
    of = {"fr": art.replace("le ", "du ", 1).replace("l’", "de l’", 1) if art.startswith(("le ", "l’")) else art,
          "pt": "do " + word,
          "it": art.replace("il ", "al ", 1).replace("lo ", "allo ", 1).replace("l’", "all’", 1)}.get(L.lang, art)
    return {"language": word, "language_art": art, "language_of": of}


def countries_of_language(L, fair, official, spoken, names, level, among):
    """"As in Spain, in which of these countries is Spanish official?": the
    answer is each country with the language, the one before it in fame order
    stands in the question (so no question repeats), and the wrong answers are
    countries of its region where the language has no standing at all."""
    by_language = {}
    for code in sorted(fair, key=L.fame):
        for x in fair[code]:
            by_language.setdefault(x, []).append(code)
    for x, codes in by_language.items():
        if len(codes) < 2:
            continue
        # A dozen at most per language: fifty "as in …, English?" would tire.
        codes = codes[:12]
        used = set()
        for i, code in enumerate(codes):
            # The one before it that shares no word with it (not the United States for the United Kingdom).
            refs = [codes[i - k] for k in range(1, len(codes))
                    if codes[i - k] not in used and not rules.shares_stem(L.country(codes[i - k]), L.country(code))]
            if not refs:
                continue
            ref = refs[0]
            used.add(ref)
            rng = seeded(L, "language-of", x, code)
            pool = [L.country(c) for c in similar(L, code, among) if x not in spoken[c] and x not in official[c]]
            wrong = pick_wrong(rng, L.country(code), pool)
            if not wrong:
                continue
            slots = dict(ref=L.country(ref), ref_art=L.country_art(ref), **language_slots(L, names[x]))
            yield Question("languages", level[code], L.text("country_of_language", rng, **slots), L.country(code), wrong)


def country_codes(L, seed, field, cuts, of_kind, country_kind, slot, guessable=None):
    """A code every country has (internet domain, dialling code) both ways;
    codes shared by several countries or territories are left out. A code that
    spells the country's name (.ml for Mali, .de for Deutschland) is asked only
    among codes and countries it spells as well, or not at all."""
    count = {}
    for c in L.facts.countries:
        if c[field]:
            count[c[field]] = count.get(c[field], 0) + 1
    codes = [c for c in sovereign(L) if L.facts.country_by_code[c][field]
             and count[L.facts.country_by_code[c][field]] == 1]
    value = {c: L.facts.country_by_code[c][field] for c in codes}
    among = frozenset(codes)

    @functools.lru_cache(maxsize=None)
    def names(c):
        # Its own name and the English one: a Latin-letter code is read in both.
        return [n for n in {L.country(c), L.facts.country_by_code[c]["names"].get("en", "")} if n]

    @functools.lru_cache(maxsize=None)
    def spells(c, v):
        return bool(guessable) and any(guessable(n, v) for n in names(c))

    # A domain that does not spell its country is easy among domains of
    # countries far off whose letters they plainly are (.de among .br, .jp...);
    # dialling codes tell nothing by their digits, so they are never eased.
    level = {c: L.difficulty(c, cuts) for c in codes}
    ease = eased(L, {c: 2 for c in codes if level[c] <= 4 and not spells(c, value[c])}, target=EASY_TARGET // 2) \
        if guessable else set()
    # A typed domain is read off the country's letters too often to ask
    # without options: domains stay out of the single-answer bank.
    typed = not guessable
    theme = "codes"  # internet domains and dialling codes are one theme
    for code in codes:
        rng = seeded(L, seed, code)
        sim = far(L, code, among) if code in ease else similar(L, code, among)
        d = level[code]
        mine = value[code]
        # Codes of the same form first (+53 among +1 876s stands out).
        form = code_form(mine)
        options = [value[c] for c in sim if code_form(value[c]) == form] + [value[c] for c in sim]
        countries = [L.country(c) for c in sim]
        if spells(code, mine):
            options = [v for v in options if any(guessable(n, v) for n in names(code))]
            countries = [L.country(c) for c in sim if spells(c, mine)]
        wrong = pick_wrong(rng, mine, options)
        if wrong or not spells(code, mine):
            yield Question(theme, 1 if code in ease else d,
                           L.text(of_kind, rng, country=L.country(code), country_art=L.country_art(code)),
                           mine, wrong, single=typed, single_difficulty=d)
        wrong = pick_wrong(rng, L.country(code), countries)
        if wrong or not spells(code, mine):
            yield Question(theme, 1 if code in ease else min(5, d + 1), L.text(country_kind, rng, **{slot: mine}),
                           L.country(code), wrong, single=typed, single_difficulty=min(5, d + 1))


def code_form(value):
    """The look of a code: its length and whether it has a space."""
    return (" " in value, len(value))


@functools.lru_cache(maxsize=None)
def _name_words(country):
    words = re.sub(r"[^a-z ]", "", re.sub(r"[-‐]", " ", rules.normalise(country))).split()
    return words, " ".join(words)


@functools.lru_cache(maxsize=None)
def domain_spells_country(country, tld):
    """.fr for France, .ml for Mali, .de for Deutschland, .uk for the United
    Kingdom: the domain's first letter starts a word of the name and its
    second follows later in the name."""
    letters = tld.lstrip(".")
    if len(letters) != 2:
        return False
    words, name = _name_words(country)
    at = 0
    for w in words:
        if w[0] == letters[0] and w not in _LINK_WORDS and letters[1] in name[at + 1:]:
            return True
        at += len(w) + 1
    return False


# Words that join the parts of a name: "and" in Bosnia and Herzegovina spells nothing.
_LINK_WORDS = {"and", "et", "e", "y", "und", "es", "en", "of", "the", "de", "del", "da", "do", "di", "du", "des",
               "la", "le", "van", "het", "i"}


def domains(L):
    yield from country_codes(L, "domains", "tld", [52, 90, 125, 160], "domain_of", "country_of_domain", "tld",
                             guessable=domain_spells_country)


def calling_codes(L):
    yield from country_codes(L, "calling", "calling", [15, 45, 85, 130], "calling_of", "country_of_calling", "code")


def comparison_index(facts, measure, code, wide):
    """The countries clearly bigger and clearly smaller than `code` by `measure`,
    nearest in size first (same continent before the rest): the closer the
    figures, the better the question. The same for every language: made once."""
    cache = facts.__dict__.setdefault("_compare", {})
    k = (measure, code, wide)
    if k not in cache:
        # Per continent, its countries and the others, each sorted by size.
        split = facts.__dict__.setdefault("_split", {})
        me = facts.country_by_code[code]
        if (measure, me["continent"]) not in split:
            rows = [(c[measure], c["code"], c["continent"]) for c in facts.countries if c["sovereign"] and c[measure]]
            for cont in {r[2] for r in rows}:
                split[(measure, cont)] = (sorted(r[:2] for r in rows if r[2] == cont),
                                          sorted(r[:2] for r in rows if r[2] != cont))
        v = me[measure]
        up, down = (2.0, 0.5) if wide else (1.25, 0.8)
        # Ascending size above is nearest first, descending below; same continent first.
        above, below = [], []
        for ordered in split[(measure, me["continent"])]:
            above += [c for _, c in ordered[bisect.bisect_left(ordered, (up * v, "")):]]
            below += [c for _, c in reversed(ordered[:bisect.bisect_right(ordered, (down * v, "\uffff"))])]
        cache[k] = (above, below)
    return cache[k]


def index(facts):
    """Makes the language-independent orders once, before the languages run apart."""
    probe = type("Probe", (), {"facts": facts})()
    for c in facts.countries:
        similar(probe, c["code"], ())
        if c["sovereign"]:
            for measure in ("population", "area"):
                if c[measure]:
                    for wide in (False, True):
                        comparison_index(facts, measure, c["code"], wide)


def comparisons(L, theme, measure, more_kind, less_kind):
    """"Which of these has more X than Y?": the answer beats Y by a quarter at
    least and every wrong answer falls short of Y by a fifth at least, so old
    or rounded figures cannot turn a wrong answer right. At difficulty 1 the
    margins are wide (twice and half); close figures make a question harder,
    and so does an answer or option less known than the country asked about."""
    codes = [c for c in sovereign(L) if L.facts.country_by_code[c][measure]]
    value = {c: L.facts.country_by_code[c][measure] for c in codes}
    cont_of = {c: L.facts.country_by_code[c]["continent"] for c in codes}
    cuts = [55, 95, 135, 170]
    among = frozenset(codes)
    for code in codes:
        v = value[code]
        rng = seeded(L, theme, code)
        d = L.difficulty(code, cuts)
        wide = d == 1
        bigger, smaller = comparison_index(L.facts, measure, code, wide)
        bigger = [c for c in bigger if c in among]
        smaller = [c for c in smaller if c in among]
        if wide:
            # Well-known options only at the easiest level.
            bigger = [c for c in bigger if L.difficulty(c, cuts) <= 2]
            smaller = [c for c in smaller if L.difficulty(c, cuts) <= 2]
        for kind, right, wrongs in ((more_kind, bigger, smaller), (less_kind, smaller, bigger)):
            if not right or len(wrongs) < 3:
                continue
            answer = L.country(right[0])
            wrong = pick_wrong(rng, answer, (L.country(c) for c in wrongs))
            if not wrong:
                continue
            # How close the figures are, and how known the answer is.
            q_d = max(d, min(5, L.difficulty(right[0], cuts)))
            if not wide and abs(math.log(value[right[0]] / v)) < math.log(1.5):
                q_d = min(5, q_d + 1)
            yield Question(theme, q_d, L.text(kind, rng, country=L.country(code), country_art=L.country_art(code),
                                             year=L.facts.population_year),
                           answer, wrong)


def population(L):
    yield from comparisons(L, "population", "population", "more_people", "fewer_people")


def area(L):
    yield from comparisons(L, "area", "area", "larger_area", "smaller_area")


def cities(L):
    """"In which country is X?" for the curated cities (L.city_names holds only
    those); a name that another country's city shares is asked only for the
    better known of them."""
    codes = frozenset(sovereign(L))
    named = [c for c in L.facts.cities if not c["capital"] and c["id"] in L.city_names and c["country"] in codes]
    named.sort(key=lambda c: (L.city_fame[c["id"]], -c["population"]))
    seen, asked = set(), []
    for city in named:
        name = L.city_names[city["id"]]
        key = rules.normalise(name)
        if key in seen or named_after(L, city["country"], name) or L.better_known_twin(city):
            continue
        seen.add(key)
        asked.append(city)
    # How well known the city is, and its country; a language's own countries'
    # cities a level easier (Las Palmas in Spanish, Porto Alegre in Portuguese).
    level = {c["id"]: max(1, min(5, L.city_fame[c["id"]] + (1 if L.fame(c["country"]) >= 40 else 0)
                                 + (1 if L.fame(c["country"]) >= 100 else 0))
                          - (1 if c["country"] in L.home else 0)) for c in asked}
    by_id = {c["id"]: c for c in asked}
    known = lambda i: (L.city_fame[i], L.fame(by_id[i]["country"]), -by_id[i]["population"])  # noqa: E731
    easy = eased(L, settle(L, level, known), known)
    for city in asked:
        name = L.city_names[city["id"]]
        twins = L.twins(city)
        rng = seeded(L, "city", city["id"])
        avoid = set(city["alsoIn"]) | {c["country"] for c in twins}
        around = far(L, city["country"], codes) if city["id"] in easy else similar(L, city["country"], codes)
        pool = (L.country(c) for c in around if c not in avoid)
        yield Question("cities", 1 if city["id"] in easy else level[city["id"]], L.text("country_of_city", rng, city=name),
                       L.country(city["country"]), pick_wrong(rng, L.country(city["country"]), pool), single=True,
                       single_difficulty=level[city["id"]])


# --- science -----------------------------------------------------------------

FAMOUS_ELEMENTS = {1, 2, 6, 7, 8, 11, 13, 14, 17, 20, 26, 29, 47, 79, 80, 82, 30, 16, 19, 10, 92, 78, 50, 12, 15, 28, 53, 3,
                   9, 18}
LATIN_SYMBOLS = {11, 19, 26, 29, 47, 50, 51, 74, 79, 80, 82}


def element_slots(L, name):
    word = lower_noun(L, name)
    return {"element": word, "Element": cap(name), "element_art": with_article_hu(L, word)}


def with_article_hu(L, word):
    """Hungarian puts "a" or "az" before a common noun; other languages need nothing here."""
    if L.lang != "hu":
        return word
    return ("az " if word[:1].lower() in "aáeéiíoóöőuúüű" else "a ") + word


def element_difficulty(n):
    if n in FAMOUS_ELEMENTS:
        return 1
    return 2 if n <= 30 else 3 if n <= 56 else 4 if n <= 86 else 5


def elements(L):
    els = L.facts.elements
    name = {e["number"]: e["names"][L.lang] for e in els}
    sym = {e["number"]: e["symbol"] for e in els}
    for e in els:
        n = e["number"]
        rng = seeded(L, "element", n)
        near = sorted((m for m in name if m != n), key=lambda m: (abs(m - n), m))
        d = element_difficulty(n)
        # Names of elements whose symbol starts alike, then neighbours in the table.
        alike = [m for m in near if sym[m][0] == sym[n][0]] + near
        yield Question("elements", min(5, d + (1 if n in LATIN_SYMBOLS else 0)),
                       L.text("element_of_symbol", rng, symbol=sym[n]), name[n],
                       pick_wrong(rng, name[n], [name[m] for m in alike]), single=True)
        yield Question("elements", d, L.text("symbol_of_element", rng, **element_slots(L, name[n])), sym[n],
                       pick_wrong(rng, sym[n], [sym[m] for m in alike]), single=True)
        yield Question("elements", min(5, d + (0 if n <= 8 else 1)),
                       L.text("element_of_number", rng, number=n), name[n],
                       pick_wrong(rng, name[n], [name[m] for m in near]), single=True)
        nums = [str(m) for m in (n + 1, n - 1, n + 2, n - 2, n + 10, n - 10, n + 3) if m > 0]
        yield Question("elements", min(5, d + 1 if n > 8 else d),
                       L.text("number_of_element", rng, **element_slots(L, name[n])), str(n),
                       pick_wrong(rng, str(n), nums, window=4), single=True)


# --- numbers -----------------------------------------------------------------

ROMAN = [(1000, "M"), (900, "CM"), (500, "D"), (400, "CD"), (100, "C"), (90, "XC"),
         (50, "L"), (40, "XL"), (10, "X"), (9, "IX"), (5, "V"), (4, "IV"), (1, "I")]


def to_roman(n):
    out = []
    for v, s in ROMAN:
        while n >= v:
            out.append(s)
            n -= v
    return "".join(out)


def roman_difficulty(n):
    if n <= 30 or n in (50, 100, 500, 1000):
        return 1
    return 2 if n <= 40 else 3 if n <= 100 else 4 if n <= 1000 else 5


def roman(L):
    rng = seeded(L, "roman-set")
    numbers = list(range(1, 41)) + [50, 60, 90, 99, 100, 400, 500, 900, 1000]
    numbers += rng.sample(range(41, 100), 20) + rng.sample(range(101, 1000), 30) + rng.sample(range(1001, 2100), 40)
    for n in sorted(set(numbers)):
        rng = seeded(L, "roman", n)
        near = [m for m in (n + 1, n - 1, n + 10, n - 10, n + 5, n - 5, n + 2, n - 2, n + 50, n - 50, n + 100, n - 100)
                if 0 < m < 4000]
        d = roman_difficulty(n)
        yield Question("roman", d, L.text("to_roman", rng, n=n), to_roman(n),
                       pick_wrong(rng, to_roman(n), [to_roman(m) for m in near], window=4), single=True)
        yield Question("roman", d, L.text("from_roman", rng, roman=to_roman(n)), str(n),
                       pick_wrong(rng, str(n), [str(m) for m in near], window=4), single=True)


def numbers_near(rng, answer, spread):
    out = [answer + spread, answer - spread, answer + 1, answer - 1, answer + 10, answer - 10, answer + 2 * spread]
    rng.shuffle(out)
    return [str(x) for x in out if x >= 0]


def arithmetic(L):
    rng = seeded(L, "arith-set")
    made = set()

    def ask(kind, a, b, result, d):
        if (kind, a, b) in made:
            return None
        made.add((kind, a, b))
        r = seeded(L, "arith", kind, a, b)
        spread = 1 if result < 20 else rng.choice([2, 10]) if result < 200 else rng.choice([10, 100])
        wrong = pick_wrong(r, str(result), numbers_near(r, result, spread), window=5)
        return Question("arithmetic", d, L.text(kind, r, a=a, b=b), str(result), wrong, single=True)

    plan = [
        (1, 70, lambda: ("add", rng.randint(1, 10), rng.randint(1, 10))),
        (1, 40, lambda: ("mul", rng.randint(2, 5), rng.randint(2, 10))),
        (2, 60, lambda: ("add", rng.randint(10, 60), rng.randint(5, 40))),
        (2, 40, lambda: ("sub", rng.randint(20, 99), rng.randint(2, 19))),
        (2, 40, lambda: ("mul", rng.randint(6, 10), rng.randint(6, 10))),
        (3, 50, lambda: ("mul", rng.randint(11, 25), rng.randint(3, 9))),
        (3, 50, lambda: ("div", rng.randint(2, 9), rng.randint(3, 12))),
        (3, 30, lambda: ("sub", rng.randint(100, 300), rng.randint(20, 99))),
        (4, 60, lambda: ("add", rng.randint(120, 900), rng.randint(100, 900))),
        (4, 50, lambda: ("div", rng.randint(6, 15), rng.randint(12, 25))),
        (5, 60, lambda: ("mul", rng.randint(12, 49), rng.randint(12, 49))),
        (5, 40, lambda: ("sub", rng.randint(1000, 5000), rng.randint(150, 999))),
    ]
    for d, count, draw in plan:
        made_here = 0
        tries = 0
        while made_here < count and tries < count * 20:
            tries += 1
            kind, a, b = draw()
            if kind == "add":
                q = ask(kind, a, b, a + b, d)
            elif kind == "sub":
                q = ask(kind, a, b, a - b, d) if a > b else None
            elif kind == "mul":
                q = ask(kind, a, b, a * b, d)
            else:  # a divisor and a quotient: the dividend is their product
                q = ask(kind, a * b, a, b, d)
            if q:
                made_here += 1
                yield q


# --- calendar ----------------------------------------------------------------

DAYS_IN_MONTH = [31, None, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31]  # February depends on the year


def calendar(L):
    cal = L.facts.calendar[L.lang]
    months, days = cal["months"], cal["days"]
    t = L.t
    in_text_month = t.get("months_in_text", months)
    in_text_day = t.get("days_in_text", days)
    fmt_month = cal.get("formatMonths", months)

    def date(d):
        pattern = t.get("date_first") if d.day == 1 and t.get("date_first") else t["date"]
        return pattern.format(day=d.day, month=fmt_month[d.month - 1], year=d.year)

    def q(kind, d, answer, candidates, single=True, **slots):
        rng = seeded(L, "cal", kind, *sorted(slots.items()))
        if "month_i" in slots:
            i = slots.pop("month_i")
            slots.update(month=in_text_month[i], month_nom=months[i], month_art=with_article_hu(L, months[i]))
        if "day_i" in slots:
            i = slots.pop("day_i")
            slots.update(day=in_text_day[i], day_nom=days[i])
        return Question("calendar", d, L.text(kind, rng, **slots), answer,
                        pick_wrong(rng, answer, candidates, window=4), single=single)

    for i in range(12):
        near = [months[(i + k) % 12] for k in (2, -1, 3, -2, 4)]
        yield q("month_after", 1, months[(i + 1) % 12], near, month_i=i)
        near = [months[(i + k) % 12] for k in (-2, 1, -3, 2, -4)]
        yield q("month_before", 1, months[(i - 1) % 12], near, month_i=i)
        yield q("month_number", 1, months[i],
                [months[(i + k) % 12] for k in (1, -1, 2, -2, 3)], n=i + 1)
        for k in range(2, 12):
            target = months[(i + k) % 12]
            near = [months[(i + k + s) % 12] for s in (1, -1, 2, -2)]
            yield q("month_plus", 1 if k == 2 else 2 if k <= 3 else 3 if k <= 6 else 4, target, near,
                    month_i=i, k=plural(L.lang, k, t["counts"]["month"]).format(n=k))
        if DAYS_IN_MONTH[i]:
            dm = DAYS_IN_MONTH[i]
            yield q("days_in_month", 3, str(dm), [str(x) for x in (30 if dm == 31 else 31, 28, 29, 32)],
                    month_i=i)
    for i in range(7):
        near = [days[(i + k) % 7] for k in (2, -1, 3, -2)]
        yield q("weekday_after", 1, days[(i + 1) % 7], near, day_i=i)
        near = [days[(i + k) % 7] for k in (-2, 1, -3, 2)]
        yield q("weekday_before", 1, days[(i - 1) % 7], near, day_i=i)
        for k in range(2, 7):
            near = [days[(i + k + s) % 7] for s in (1, -1, 2, -2)]
            yield q("weekday_plus", 2 if k <= 3 else 3, days[(i + k) % 7], near,
                    day_i=i, k=plural(L.lang, k, t["counts"]["day"]).format(n=k))
    # No "which weekday was some date": without a calendar that is a guess, not knowledge.
    rng = seeded(L, "cal-dates")
    # Days from one date to another within one year, counted as a calendar does.
    for year in (2025, 2026, 2027):
        for _ in range(12):
            a = datetime.date(year, rng.randint(1, 6), rng.randint(1, 28))
            b = datetime.date(year, rng.randint(a.month + 1, 12), rng.randint(1, 28))
            n = (b - a).days
            # Not one day off: some people count both ends.
            near = [str(n + s) for s in (2, -2, 7, -7, 30, -30)]
            yield q("days_between", 5, str(n), near, start=date(a), end=date(b))


# --- units -------------------------------------------------------------------

UNIT_GROUPS = {
    "length": ["length-kilometer", "length-meter", "length-centimeter", "length-millimeter"],
    "mass": ["mass-kilogram", "mass-gram", "mass-milligram"],
    "volume": ["volume-liter", "volume-milliliter", "volume-centiliter"],
    "area": ["area-hectare", "area-square-meter", "area-square-kilometer"],
    "energy": ["energy-kilowatt-hour", "energy-joule", "energy-calorie", "power-watt", "power-kilowatt"],
    "electric": ["electric-volt", "electric-ampere", "electric-ohm", "frequency-hertz", "force-newton",
                 "pressure-hectopascal"],
    "digital": ["digital-kilobyte", "digital-megabyte", "digital-gigabyte", "digital-terabyte"],
}
# Difficulty by how hard the step is: everyday units and factors first; a
# kilo- prefix is one step however technical the unit (10 kW in watts).
CONVERSIONS = [
    ("length-kilometer", "length-meter", 1000, 1), ("length-meter", "length-centimeter", 100, 1),
    ("mass-kilogram", "mass-gram", 1000, 1), ("duration-hour", "duration-minute", 60, 1),
    ("volume-liter", "volume-milliliter", 1000, 1),
    ("length-centimeter", "length-millimeter", 10, 2), ("length-meter", "length-millimeter", 1000, 2),
    ("power-kilowatt", "power-watt", 1000, 2), ("duration-minute", "duration-second", 60, 2),
    ("volume-liter", "volume-centiliter", 100, 3),
    ("mass-gram", "mass-milligram", 1000, 3), ("area-square-kilometer", "area-hectare", 100, 4),
    ("duration-hour", "duration-second", 3600, 4), ("area-hectare", "area-square-meter", 10000, 5),
    ("area-square-kilometer", "area-square-meter", 1000000, 5), ("mass-kilogram", "mass-milligram", 1000000, 4),
    ("length-kilometer", "length-centimeter", 100000, 4),
]
# Symbols by how often a player meets them: on a bill or a box (W, kWh,
# cal), at school (J, V, A, Hz), or in a physics class (Ω, N, hPa).
SYMBOL_DIFFICULTY = {"energy-kilowatt-hour": 2, "power-watt": 2, "power-kilowatt": 2, "energy-calorie": 2,
                     "energy-joule": 3, "electric-volt": 3, "electric-ampere": 3, "frequency-hertz": 3}


def units(L):
    u = L.facts.units
    lang = L.lang
    sym = lambda k: L.t.get("unit_symbols", {}).get(k) or u[k]["symbols"][lang]
    for group, keys in UNIT_GROUPS.items():
        for k in keys:
            if k not in u:
                continue
            rng = seeded(L, "unit", k)
            others = [u[x]["names"][lang] for x in keys if x != k and x in u]
            others += [u[x]["names"][lang] for g, ks in UNIT_GROUPS.items() if g != group for x in ks if x in u]
            d = 1 if group in ("length", "mass", "volume", "digital") else 3 if group == "area" else SYMBOL_DIFFICULTY.get(k, 4)
            yield Question("units", d, L.text("unit_of_symbol", rng, symbol=sym(k)), cap(u[k]["names"][lang]),
                           [cap(w) for w in pick_wrong(rng, u[k]["names"][lang], others, window=4)], single=True)
    for big, small, factor, d in CONVERSIONS:
        for n in range(2, 13):
            rng = seeded(L, "convert", big, small, n)
            answer = n * factor
            near = [answer * 10, answer // 10, (n + 1) * factor, (n - 1) * factor, n * factor * 100, answer + factor // 2]
            if factor == 60:
                near = [n * 100, n * 6, n * 600, (n + 1) * 60, (n - 1) * 60]
            if factor == 3600:
                near = [n * 360, n * 36000, n * 6000, (n + 1) * 3600, (n - 1) * 3600]
            near = [str(x) for x in near if x > 0 and x != answer]
            gender = u[small]["genders"].get(lang, "masculine")
            small_name = u[small]["plurals"][lang]
            kind = "convert_feminine" if gender == "feminine" and "convert_feminine" in L.t["sentences"] else "convert"
            if small_name[:1].lower() in "aeiouhéè" and "convert_vowel" in L.t["sentences"]:
                kind = "convert_vowel"
            # 11 km in metres is as easy as 2 km; 11 hours in minutes is a sum more.
            ten = str(factor).strip("0") == "1"
            yield Question("units", d if n < 10 or (d == 1 and ten) else min(5, d + 1),
                           L.text(kind, rng, n=n, big=sym(big), small=u[small]["plurals"][lang],
                                  small_one=u[small]["names"][lang]),
                           str(answer), pick_wrong(rng, str(answer), near, window=4), single=True)


def coasts(L):
    """Countries with no coastline, and countries with no land border (the
    island states), each way round: "like Switzerland, which of these has no
    coastline?" and "unlike Switzerland, which of these has one?". Borders a
    player may count (enclaves, bridges) and the Caspian shores leave a
    country out."""
    codes = sovereign(L)
    among = frozenset(codes)
    unsure = {c for pair in L.facts.overrides.get("extraBorders", []) for c in pair} | CASPIAN
    by = L.facts.country_by_code
    landlocked = [c for c in codes if by[c]["landlocked"] and c not in unsure]
    coastal = {c for c in codes if not by[c]["landlocked"] and c not in CASPIAN}
    islands = [c for c in codes if not by[c]["borders"] and c not in unsure and c in coastal]
    bordered = {c for c in codes if by[c]["borders"]}
    cuts = [40, 70, 100, 130]
    parts = []
    for subjects, others, alike, unlike in ((landlocked, coastal - set(landlocked), "no_coast", "has_coast"),
                                            (islands, bordered & coastal, "no_land_border", "has_land_border")):
        subjects = sorted(subjects, key=L.fame)
        # Each half of the theme fills half of its hardest levels.
        level = settle(L, {c: L.difficulty(c, cuts) for c in subjects}, target=HARD_TARGET // 2 + 6)
        parts.append((subjects, others, alike, unlike, level))
    # The other way round first: its easy questions count toward the theme's.
    turned = []
    for subjects, others, alike, unlike, level in parts:
        mine = frozenset(subjects)
        for code in subjects:
            rng = seeded(L, "coasts", unlike, code)
            near = [c for c in similar(L, code, among) if c in others]
            if not near:
                continue
            wrong = pick_wrong(rng, L.country(near[0]), (L.country(c) for c in similar(L, code, mine)))
            # A world-famous coast (Italy's) is easy to pick whatever the country beside it.
            turned.append((code, Question("coasts", max(1, min(level[code], L.difficulty(near[0], cuts) + 1)),
                                          L.text(unlike, rng, ref=L.country(code), ref_art=L.country_art(code)),
                                          L.country(near[0]), wrong)))
    # A small theme: a couple over the minimum at 1 leaves room for 2 and 3.
    lack = rules.PLAYABLE_EASY + 3 - sum(1 for _, q in turned if q.difficulty == 1)
    made = []
    for subjects, others, alike, unlike, level in parts:
        # "Like Mali, which has no coastline: Niger, Brazil, Japan or Canada?"
        # asks nothing of Mali: far options ease any subject.
        easy = eased(L, level, target=lack // 2, upto=5, crowded_first=True)
        for i, code in enumerate(subjects):
            rng = seeded(L, "coasts", alike, code)
            refs = [subjects[i - k] for k in range(1, len(subjects))
                    if not rules.shares_stem(L.country(subjects[i - k]), L.country(code))]
            pool = far(L, code, among) if code in easy else similar(L, code, among)
            wrong = pick_wrong(rng, L.country(code), (L.country(c) for c in pool if c in others))
            made.append((code, Question("coasts", 1 if code in easy else level[code],
                                        L.text(alike, rng, ref=L.country(refs[0]), ref_art=L.country_art(refs[0])),
                                        L.country(code), wrong)))
    # The two halves share the hardest levels: the best known of a crowded 5
    # come down to a thin 4, then the least known of 2 and 3 go up a level.
    made += turned
    for source, target in ((5, 4), (2, 3), (3, 4)):
        at = sorted((m for m in made if m[1].difficulty == source and m[1].wrong), key=lambda m: L.fame(m[0]),
                    reverse=source < target)
        lack = HARD_TARGET - sum(1 for _, q in made if q.difficulty == target and q.wrong)
        for _, q in at[:max(0, min(lack, len(at) - (rules.PLAYABLE_HARD + 2 if source == 5 else 11)))]:
            q.difficulty = target
    for _, q in made:
        yield q


# The Caspian is a lake or a sea depending on whom one asks.
CASPIAN = {"KZ", "TM", "AZ"}


THEMES = [capitals, continents, neighbours, currencies, languages, domains, calling_codes, coasts,
          population, area, cities, elements, roman, arithmetic, calendar, units]


def all_questions(L):
    for theme in THEMES:
        for q in theme(L):
            if q.wrong is None:
                # Not enough distinct wrong answers: keep it only where none are needed.
                q.wrong, q.standard = [], False
            if q.standard and rules.shared_word(q.text, q.answer, q.wrong):
                continue  # South Africa for "which is in Africa?", Equatorial Guinea for Guinea-Bissau
            if q.standard or q.single:
                yield q
