"""The rules every question bank keeps, shared by the generator and the report."""
import collections
import functools
import multiprocessing
import os
import re
import unicodedata

# Levels 1 to 10 of the ten-question game draw from these difficulty bands.
BANDS = [(1, 1), (1, 2), (2, 2), (2, 3), (3, 3), (3, 4), (3, 5)]
MIN_STANDARD_ROWS = 3000
MIN_THEMES = 10
MIN_EASY_THEMES = 4        # themes with more than 50 questions at difficulty 1
EASY_THEME_SIZE = 50
MIN_SINGLE_WORDS = 400
# A ten-question game never repeats an answer, so each theme needs enough
# different answers at every difficulty to fill ten levels.
MIN_ANSWERS_PER_DIFFICULTY = 10

# Every theme is offered at the first theme choice and its hardest levels do
# not come back within a few games: questions at difficulty 1, at each of 4
# and 5, and per difficulty in the single-answer bank (for the themes it has).
PLAYABLE_EASY = 60
PLAYABLE_HARD = 30
PLAYABLE_SINGLE = 10
# Written themes (file keys) held to that already; every generated theme is.
# The others are reported until they are topped up: then list them here, or
# set PLAYABLE_ALL_WRITTEN.
PLAYABLE_WRITTEN = frozenset({"arts", "body", "earth", "film", "food", "games", "history", "inventions", "music", "myths", "nature", "people", "science", "space", "sport", "words"})
PLAYABLE_ALL_WRITTEN = True
# Generated themes (keys) not yet playable everywhere, reported like the
# written ones until their generator fills them.
PLAYABLE_PENDING = frozenset()

_APOSTROPHES = str.maketrans({"\u2019": "'", "\u2018": "'", "`": "'", "\u02bc": "'", "\u00b4": "'"})
_LATIN_OK_RU = re.compile(r"^([.+]?[A-Za-z]{1,3}|[IVXLCDM]+)$")


_COMBINING = re.compile("[\u0300-\u036f\u1ab0-\u1aff\u1dc0-\u1dff\u20d0-\u20ff\ufe20-\ufe2f]")


@functools.lru_cache(maxsize=None)
def normalise(s):
    """Text as a player compares it: no case, no accents, one apostrophe."""
    if s.isascii():
        return s.replace("`", "'").casefold().strip()
    return _COMBINING.sub("", unicodedata.normalize("NFD", s.translate(_APOSTROPHES).casefold())).strip()


def has_cyrillic(s):
    return any("\u0400" <= ch <= "\u04ff" for ch in s)


def has_latin(s):
    return any(("a" <= ch.lower() <= "z") or ("\u00c0" <= ch <= "\u024f") for ch in s)


def is_number(s):
    s = s.strip()
    if not re.fullmatch(r"[+-]?\d+", s):
        return False
    return -2**31 <= int(s) <= 2**31 - 1


def is_single_word(s):
    """An answer the challenge mode can ask for: one word of more than three letters, not a number."""
    return not any(sp in s for sp in " \u00a0\u202f") and len(s) > 3 and not is_number(s)


# French sets ? ! ; apart from their word with a narrow no-break space, and :
# and the inside of « » with a no-break space: a wrapped line never starts
# with the mark.
_FR_NARROW = re.compile(r"[ \t\u00a0]+([?!;])")
_FR_COLON = re.compile(r"[ \t\u202f]+:")
_FR_OPEN = re.compile(r"«[ \t\u202f]+")
_FR_CLOSE = re.compile(r"[ \t\u202f]+»")
_FR_BREAKABLE = re.compile(r"[ \t][?!:;»]|«[ \t]")


_APOSTROPHE = re.compile(r"(?<=\w)'(?=\w)")


def typeset(lang, s):
    """The text as the player reads it: one apostrophe (’) in every language,
    and the spaces French punctuation needs."""
    s = _APOSTROPHE.sub("\u2019", s)
    if lang != "fr":
        return s
    s = _FR_NARROW.sub("\u202f\\1", s)
    s = _FR_COLON.sub("\u00a0:", s)
    s = _FR_OPEN.sub("«\u00a0", s)
    return _FR_CLOSE.sub("\u00a0»", s)


def russian_ok(answer):
    """Russian answers are Cyrillic, except codes and symbols that have no Cyrillic form."""
    if has_cyrillic(answer) or not has_latin(answer):
        return True
    return bool(_LATIN_OK_RU.match(answer))


def row_problems(lang, row, standard, generated=True):
    """What is wrong with one row; a generated row is held to the stricter
    give-away rule (no word of the answer only the question shares)."""
    theme, diff, text, answer, wrong = row
    out = []
    fields = [theme, text, answer] + list(wrong)
    joined = "\x00".join(fields)
    if ";" in joined:
        out.append("';' in a field")
    if "\t" in joined or "\n" in joined:
        out.append("tab or line break in a field")
    if "'" in theme or not theme:
        out.append("bad theme name")
    if not (1 <= diff <= 5):
        out.append("difficulty outside 1-5")
    if not text.strip() or not answer.strip():
        out.append("empty question or answer")
    if standard:
        if len(wrong) != 3:
            out.append("not three wrong answers")
        keys = [normalise(w) for w in wrong]
        if normalise(answer) in keys:
            out.append("wrong answer equal to the answer")
        if len(set(keys)) != len(keys) or any(not k for k in keys):
            out.append("wrong answers not distinct")
    elif wrong:
        out.append("wrong answers in a single-answer bank")
    if standard and gives_away(text, answer, wrong):
        out.append("the question gives the answer away")
    elif standard and generated and shared_word(text, answer, wrong):
        out.append(f"the question gives the answer away ('{shared_word(text, answer, wrong)}' only in question and answer)")
    spelling = FOREIGN_SPELLINGS.get(lang)
    if spelling:
        bad = spelling.findall("\x00".join(fields[1:]))
        if bad:
            out.append("spelling the language does not use: " + ", ".join(sorted(set(bad))))
    if lang == "fr" and any(_FR_BREAKABLE.search(f) for f in fields):
        out.append("a breakable space before a French mark or inside « »")
    if lang == "ru":
        for a in [answer] + list(wrong):
            if not russian_ok(a):
                out.append("answer not in Cyrillic: " + a)
    return [f"{p}: {text} -> {answer}" for p in out]


def check_bank(lang, rows, standard, written=()):
    """The problems of one bank; `written` names the hand-written themes."""
    problems = []
    for r in rows:
        problems += row_problems(lang, r, standard, generated=r[0] not in written)
    seen = set()
    for r in rows:
        key = normalise(r[2])
        if key in seen:
            problems.append(f"duplicate question: {r[2]} -> {r[3]}")
        seen.add(key)
    if standard:
        problems += standard_shape(rows)
    else:
        words = {normalise(r[3]) for r in rows if is_single_word(r[3])}
        if len(words) < MIN_SINGLE_WORDS:
            problems.append(f"only {len(words)} single-word answers")
    return problems


def counts(rows):
    """theme -> difficulty -> number of rows."""
    out = collections.defaultdict(collections.Counter)
    for theme, diff, *_ in rows:
        out[theme][diff] += 1
    return out


def playable_shortfalls(standard, single):
    """theme -> what it lacks to be playable everywhere (empty lists left out)."""
    per, sola = counts(standard), counts(single)
    out = {}
    for theme in sorted(per):
        c = per[theme]
        short = []
        if c[1] < PLAYABLE_EASY:
            short.append(f"{c[1]} at difficulty 1 (needs {PLAYABLE_EASY})")
        for d in (4, 5):
            if c[d] < PLAYABLE_HARD:
                short.append(f"{c[d]} at difficulty {d} (needs {PLAYABLE_HARD})")
        if theme in sola:
            thin = [f"{sola[theme][d]} at {d}" for d in range(1, 6) if sola[theme][d] < PLAYABLE_SINGLE]
            if thin:
                short.append(f"single-answer bank {', '.join(thin)} (needs {PLAYABLE_SINGLE} each)")
        if short:
            out[theme] = short
    return out


def standard_shape(rows):
    problems = []
    if len(rows) < MIN_STANDARD_ROWS:
        problems.append(f"only {len(rows)} standard questions")
    per = counts(rows)
    if len(per) < MIN_THEMES:
        problems.append(f"only {len(per)} themes")
    easy = [t for t, c in per.items() if c[1] > EASY_THEME_SIZE]
    if len(easy) < MIN_EASY_THEMES:
        problems.append(f"only {len(easy)} themes with more than {EASY_THEME_SIZE} easy questions")
    answers = collections.defaultdict(set)
    for theme, diff, _text, answer, _w in rows:
        answers[(theme, diff)].add(normalise(answer))
    for theme in per:
        for d in range(1, 6):
            n = len(answers[(theme, d)])
            if n < MIN_ANSWERS_PER_DIFFICULTY:
                problems.append(f"theme {theme}: {n} different answers at difficulty {d}")
    return problems


# --- give-aways and namesakes ------------------------------------------------

_WORD = re.compile(r"[^\W\d_]+")
# Words many place names share; a shared one says nothing about the answer.
_COMMON = {"saint", "sankt", "santo", "santa", "city", "port", "porto", "puerto", "south", "north", "east", "west",
           "republic", "republica", "republique", "repubblica", "republik", "republiek", "united", "islands",
           "pays", "paises", "paesi", "land", "lander", "landen", "orszag", "страна", "new", "nouvelle", "nueva",
           "nova", "nuova", "neu", "nieuw", "stadt", "stad", "citta", "ciudad", "cidade", "ville",
           "республика", "новая", "сент", "санкт", "острова", "koztarsasag", "szigetek"}


def _stems(s):
    """Word starts, and the first three consonants (Koweit and Kuwait)."""
    out = set()
    for w in _WORD.findall(normalise(s)):
        if len(w) >= 4 and w not in _COMMON:
            out.add(w[:4])
            skeleton = re.sub(r"[aeiouyаеёиоуыэюяьъй]", "", w)[:3]
            if len(skeleton) == 3:
                out.add("#" + skeleton)
    return out


@functools.lru_cache(maxsize=None)
def shares_stem(a, b):
    """Whether a and b share the start of a word: Japan and Japanese, Kuwait
    and Kuwait City, Tunisia and Tunis."""
    return bool(_stems(a) & _stems(b))


@functools.lru_cache(maxsize=None)
def _words(s):
    return " " + " ".join(re.findall(r"\w+", normalise(s))) + " "


def part_or_namesake(a, b):
    """One name holds the other whole: Santo Domingo and Santo Domingo Este."""
    x, y = _words(a), _words(b)
    return x != y and (x in y or y in x) and x.strip() != "" and y.strip() != ""


@functools.lru_cache(maxsize=None)
def answer_word(answer):
    """The word that carries the answer: its longest (first of equals)."""
    words = [w for w in re.findall(r"\w+", normalise(answer)) if w not in _COMMON]
    return max(words, key=len) if words else ""


def gives_away(text, answer, wrong):
    """The answer's main word stands in the question and in none of the options."""
    word = answer_word(answer)
    if len(word) < 4 or word.isdigit():
        return False
    if word not in _words(text).split():
        return False
    return not any(word in _words(w).split() for w in wrong)


def shared_word(text, answer, wrong):
    """A word of the answer that the question holds and no wrong answer does
    (Guinea for "smaller than Guinea-Bissau?" -> Equatorial Guinea), or None:
    the answer's other words need not be its main one to give it away."""
    in_text = set(_words(text).split())
    in_wrong = {w for x in wrong for w in _words(x).split()}
    for w in _words(answer).split():
        if len(w) >= 4 and not w.isdigit() and w not in _COMMON and w in in_text and w not in in_wrong:
            return w
    return None


# What a gazetteer calls a place but a player would not: boroughs, districts,
# counties, stations, names with codes or odd apostrophes.
MALFORMED_PLACE = re.compile(r"megye|kerület|\bDistri|Kreis\b|Borough|Township|Municipal|Province|Provinz|"
                             r"\bStation\b|Bahnhof|Gemeinde|^City of|’|\d|[(),;]")


# English is British throughout, Portuguese is European: the forms of the
# other variety that the sources bring in, and the forms a language does not
# use (Hungarian Forma–1, Spanish balalaica, one English name per country).
FOREIGN_SPELLINGS = {
    "en": re.compile(r"\b((?:kilo|centi|milli|deci|hecto)?meters?|(?:milli|centi|deci)?liters?|centers?|colors?|"
                     r"favorite|honor|neighbors?|Bangla|Türkiye|Czech Republic)\b"),
    "pt": re.compile(r"\b(Irã|Moscou|Bagdá|Quênia|Polônia|Romênia|Armênia|Eslovênia|Estônia|Letônia|Mônaco|"
                     r"Cingapura|Vietnã|Iêmen|Teerã|Colônia|Jakarta|Vancôver|Camarões do|Zimbábue|Holanda|"
                     r"\w*ômetro\w*|\w*ônia|\w*ênia|Bahrein|Tadjiquistão|Quirguistão do)\b"),
    "es": re.compile(r"\b([Bb]alalaika)\b"),
    "hu": re.compile(r"(Formula[–-]1)"),
}


def fork_map(fn, items):
    """fn over independent items, one process each on the cores there are
    (what the parent holds is shared by fork); in order, like map."""
    cores = len(os.sched_getaffinity(0)) if hasattr(os, "sched_getaffinity") else os.cpu_count() or 1
    workers = min(len(items), cores)
    if workers > 1 and "fork" in multiprocessing.get_all_start_methods():
        with multiprocessing.get_context("fork").Pool(workers) as pool:
            return pool.map(fn, items, chunksize=1)
    return [fn(item) for item in items]
