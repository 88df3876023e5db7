"""Hand-written themes: content/written/<key>.json, one theme per file.

Each question is one fact with its sentences in the nine question languages:
[question, answer, wrong 1, wrong 2, wrong 3]. It goes into the standard bank of
every language, and into the single-answer bank of a language where its answer
is one word a player can type (unless the question says "sola": false because it
only makes sense with its options).
"""
import collections
import glob
import json
import os
import re

import questionrules as rules

LANGS = ["es", "en", "fr", "pt", "it", "de", "hu", "ru", "nl"]
QUESTION_KEYS = {"id", "d", "note", "sola"} | set(LANGS)
# A written theme must be offered at level 1 of the ten-question game, which
# only offers themes with more than EASY_THEME_SIZE questions of difficulty 1.
MIN_QUESTIONS = 120
_KEY = re.compile(r"^[a-z][a-z0-9_-]*$")
_TYPED = re.compile(r"^[^\W\d_]{3,}$")
_WORD = re.compile(r"\w+")


def typable(answer):
    """An answer a player can type: letters only, at least three of them."""
    return bool(_TYPED.match(answer))


def _words(text):
    return _WORD.findall(rules.normalise(text))


def give_away(question, answer, wrong):
    """The main word of the answer when the question gives it away, else None.
    The main word is the answer's longest word that no wrong answer has: a
    word all options share ("Vitamin D" among "Vitamin C" ...) gives nothing
    away."""
    shared = {w for x in wrong for w in _words(x)}
    own = [w for w in _words(answer) if w not in shared]
    if not own:
        return None
    main = max(own, key=len)
    return main if len(main) >= 3 and main in set(_words(question)) else None


class Theme:
    def __init__(self, path, key, names, questions):
        self.path = path
        self.file = os.path.basename(path)
        self.key = key
        self.names = names          # lang -> theme name
        self.questions = questions  # list of dicts as in the file


def _text_problems(cells):
    if not isinstance(cells, list) or len(cells) != 5 or not all(isinstance(c, str) for c in cells):
        return ["not five strings [question, answer, wrong 1, wrong 2, wrong 3]"]
    out = []
    if any(not c.strip() for c in cells):
        out.append("empty string")
    if any(";" in c for c in cells):
        out.append("';' in a text")
    if any(ch in c for c in cells for ch in "\t\n\r"):
        out.append("tab or line break in a text")
    if any(c != c.strip() for c in cells):
        out.append("space at the start or end of a text")
    if out:
        return out
    question, answer, wrong = cells[0], cells[1], cells[2:]
    keys = [rules.normalise(w) for w in wrong]
    if len(set(keys)) != 3:
        out.append("wrong answers not different from each other")
    if rules.normalise(answer) in keys:
        out.append("a wrong answer equal to the answer")
    word = give_away(question, answer, wrong)
    if word:
        out.append(f"the question gives the answer away ('{word}' in the question)")
    return out


def load_file(path):
    """The theme of one file and the problems found in it."""
    name = os.path.basename(path)
    try:
        with open(path, encoding="utf-8") as f:
            data = json.load(f)
    except (OSError, UnicodeDecodeError, json.JSONDecodeError) as e:
        return None, [f"{name}: not valid JSON: {e}"]
    if not isinstance(data, dict):
        return None, [f"{name}: not a JSON object"]
    problems = []
    key = data.get("key")
    stem = os.path.splitext(name)[0]
    if not isinstance(key, str) or not _KEY.match(key) or key != stem:
        problems.append(f"{name}: \"key\" must be the file name without .json ({stem})")
    names = data.get("theme")
    if not isinstance(names, dict):
        problems.append(f"{name}: \"theme\" must name the theme in every language")
        names = {}
    for lang in LANGS:
        t = names.get(lang)
        if not isinstance(t, str) or not t.strip():
            problems.append(f"{name}: theme name missing in {lang}")
        elif any(ch in t for ch in "';\t\n") or t != t.strip():
            problems.append(f"{name}: theme name in {lang} has a single quote, ';', tab or stray space: {t}")
    questions = data.get("questions")
    if not isinstance(questions, list) or not questions:
        problems.append(f"{name}: no \"questions\" list")
        questions = []
    kept = []
    for i, q in enumerate(questions):
        qid = q.get("id") if isinstance(q, dict) else None
        where = f"{name} {qid}" if isinstance(qid, str) and qid else f"{name} question #{i + 1}"
        if not isinstance(q, dict):
            problems.append(f"{where}: not a JSON object")
            continue
        mine = []
        if not isinstance(qid, str) or not qid:
            mine.append("no id")
        unknown = sorted(set(q) - QUESTION_KEYS)
        if unknown:
            mine.append("unknown field " + ", ".join(unknown))
        d = q.get("d")
        if not isinstance(d, int) or isinstance(d, bool) or not 1 <= d <= 5:
            mine.append("\"d\" must be a difficulty 1 to 5")
        note = q.get("note")
        if not isinstance(note, str) or not note.strip():
            mine.append("no note of what the fact rests on")
        if "sola" in q and not isinstance(q["sola"], bool):
            mine.append("\"sola\" must be true or false")
        for lang in LANGS:
            if lang not in q:
                mine.append(f"no {lang} sentence")
                continue
            mine += [f"{lang}: {p}" for p in _text_problems(q[lang])]
            if lang == "ru" and isinstance(q[lang], list):
                mine += [f"ru: answer not in Cyrillic: {a}" for a in q[lang][1:]
                         if isinstance(a, str) and not rules.russian_ok(a)]
        problems += [f"{where}: {p}" for p in mine]
        if not mine:
            kept.append(q)
    if problems:
        return None, problems
    return Theme(path, key, {l: names[l] for l in LANGS}, kept), []


def load(folder, generated_names=None):
    """Every theme of `folder` and the problems across them.

    `generated_names` (lang -> set of theme names of the generated themes)
    keeps a written theme from merging into a generated one of the same name.
    """
    themes, problems = [], []
    paths = sorted(glob.glob(os.path.join(folder, "*.json"))) if folder and os.path.isdir(folder) else []
    # Checking every text is most of the build's content time: the files are
    # independent, so one process each on the cores there are.
    loaded = rules.fork_map(load_file, paths)
    for theme, p in loaded:
        problems += p
        if theme:
            themes.append(theme)
    problems += _across(themes, generated_names or {})
    return (themes if not problems else []), problems


def _across(themes, generated_names):
    problems = []
    ids = {}
    for t in themes:
        for q in t.questions:
            if q["id"] in ids:
                problems.append(f"{t.file} {q['id']}: id used twice (also in {ids[q['id']]})")
            ids.setdefault(q["id"], t.file)
    for lang in LANGS:
        seen = {}
        for t in themes:
            n = rules.normalise(t.names[lang])
            if n in seen:
                problems.append(f"{t.file}: theme name '{t.names[lang]}' in {lang} also names {seen[n]}")
            elif n in {rules.normalise(g) for g in generated_names.get(lang, ())}:
                problems.append(f"{t.file}: theme name '{t.names[lang]}' in {lang} is a generated theme")
            seen[n] = t.file
        questions = {}
        for t in themes:
            for q in t.questions:
                n = rules.normalise(q[lang][0])
                if n in questions:
                    problems.append(f"{t.file} {q['id']}: {lang} question also asked by {questions[n]}")
                questions.setdefault(n, q["id"])
    for t in themes:
        problems += _shape(t)
    return problems


def _shape(theme):
    """What the ten-question game needs of a theme, in every language."""
    problems = []
    if len(theme.questions) < MIN_QUESTIONS:
        problems.append(f"{theme.file}: {len(theme.questions)} questions, a theme needs at least {MIN_QUESTIONS}")
    per_d = collections.Counter(q["d"] for q in theme.questions)
    if per_d[1] <= rules.EASY_THEME_SIZE:
        problems.append(f"{theme.file}: {per_d[1]} questions at difficulty 1, a theme needs more than "
                        f"{rules.EASY_THEME_SIZE} to be offered at level 1")
    for lang in LANGS:
        for d in range(1, 6):
            answers = {rules.normalise(q[lang][1]) for q in theme.questions if q["d"] == d}
            if len(answers) < rules.MIN_ANSWERS_PER_DIFFICULTY:
                problems.append(f"{theme.file}: {lang} has {len(answers)} different answers at difficulty {d}, "
                                f"a theme needs {rules.MIN_ANSWERS_PER_DIFFICULTY}")
    return problems


def rows(themes, lang):
    """The standard and single-answer rows of `lang` from the written themes."""
    standard, single = [], []
    for t in themes:
        name = t.names[lang]
        for q in t.questions:
            question, answer, *wrong = q[lang]
            standard.append((name, q["d"], question, answer, list(wrong)))
            if q.get("sola", True) and typable(answer):
                single.append((name, q["d"], question, answer, []))
    return standard, single


def names(themes, lang):
    return {t.names[lang] for t in themes}


def held_to_playable(themes, lang):
    """Names in `lang` of the written themes already held to the playable rule."""
    return {t.names[lang] for t in themes if rules.PLAYABLE_ALL_WRITTEN or t.key in rules.PLAYABLE_WRITTEN}


def pending_give_aways(themes, lang):
    """Written questions a word of whose answer only the question shares
    (the rule generated themes keep), as (theme, question, answer, word):
    listed until their writers reword them."""
    out = []
    for t in themes:
        for q in t.questions:
            question, answer, *wrong = q[lang]
            word = rules.shared_word(question, answer, wrong)
            if word:
                out.append((t.names[lang], question, answer, word))
    return out
