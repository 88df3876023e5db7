"""The generator on small made-up worlds where a careless bank would put a
second right answer among the options or break a game's draw."""
import json
import os
import re
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "content"))

import generate  # noqa: E402
import questionrules as rules  # noqa: E402
import themes  # noqa: E402
import written  # noqa: E402

LANGS = generate.LANGS


def country(code, continent="europe", subregion="West", population=1_000_000, gdp=1_000, area=1000, **kw):
    row = dict(code=code, sovereign=True, continent=continent, subregion=subregion, population=population, gdp=gdp,
               area=area, landlocked=False, borders=[], tld="." + code.lower(), calling="+" + str(100 + ord(code[0])),
               currencies=["C" + code], official=["l" + code.lower()], spoken=["l" + code.lower()], capital=None,
               capitalEnglish="", names={l: "Land" + code for l in LANGS})
    row.update(kw)
    return row


def city(cid, country_code, name, population=500_000, capital=False, also_in=()):
    return dict(id=cid, country=country_code, population=population, capital=capital, alsoIn=list(also_in),
                names={l: name for l in LANGS})


class World:
    """A Facts stand-in built from lists, with the real calendar, units and elements."""

    def __init__(self, countries, cities=(), currencies=None, languages=None, overrides=None, curated=None):
        real = generate.Facts(os.path.join(ROOT, "content", "facts"))
        self.countries = countries
        self.cities = list(cities)
        # Every made-up city is on the curated list unless the test says otherwise.
        self.curated = curated if curated is not None else {c["id"]: (2, {}) for c in self.cities}
        codes = {cur for c in countries for cur in c["currencies"]}
        self.currencies = currencies or {k: {l: "coin" + k.lower() for l in LANGS} for k in codes}
        langs = {x for c in countries for x in c["official"] + c["spoken"]}
        self.languages = languages or {k: {l: "tongue " + k for l in LANGS} for k in langs}
        self.calendar, self.units, self.elements = real.calendar, real.units, real.elements
        self.population_year = real.population_year
        self.overrides = {"noCapitalQuestion": [], "neverOfferedAsCapital": [], "transcontinental": [],
                          "countryNames": {}, "capitalNames": {}}
        self.overrides.update(overrides or {})
        self.city_by_id = {c["id"]: c for c in self.cities}
        self.country_by_code = {c["code"]: c for c in countries}
        generate.Facts._rank_countries(self)


def english(world):
    with open(os.path.join(ROOT, "content", "templates", "en.json"), encoding="utf-8") as f:
        return generate.Language("en", world, json.load(f))


def eight_countries(**changes):
    out = []
    for i, code in enumerate("ABCDEFGH"):
        c = country(code * 2, population=(i + 1) * 1_000_000, area=(i + 1) * 10_000, gdp=(8 - i) * 1000)
        c.update(changes.get(code * 2, {}))
        out.append(c)
    return out


class WrongAnswers(unittest.TestCase):
    def test_never_the_answer_again_in_another_spelling(self):
        import random
        got = themes.pick_wrong(random.Random(1), "Bogotá", ["BOGOTA", "Bogota", "Quito", "Lima", "Caracas", "lima"])
        self.assertEqual(sorted(got), ["Caracas", "Lima", "Quito"])

    def test_too_few_candidates_give_none(self):
        import random
        self.assertIsNone(themes.pick_wrong(random.Random(1), "x", ["y", "X", "y"]))


class SecondRightAnswers(unittest.TestCase):
    def test_seats_of_government_are_never_offered_for_their_own_capital(self):
        cs = eight_countries(AA={"capital": 1})
        cities = [city(1, "AA", "Capitalia", capital=True), city(2, "AA", "Seatville", population=900_000),
                  city(3, "AA", "Bigtown", population=800_000)]
        for i, c in enumerate(cs[1:]):
            c["capital"] = 10 + i
            cities.append(city(10 + i, c["code"], "Cap" + c["code"], capital=True))
        cities[1]["names"]["en"] = "Seatville"
        w = World(cs, cities, overrides={"neverOfferedAsCapital": ["Seatville"]})
        qs = [q for q in themes.capitals(english(w)) if q.theme == "capitals" and q.answer == "Capitalia"]
        self.assertEqual(len(qs), 1)
        self.assertNotIn("Seatville", qs[0].wrong)
        self.assertEqual(qs[0].wrong[0], "Bigtown")  # the other big city is the trap

    def test_contested_capitals_are_not_asked(self):
        cs = eight_countries(AA={"capital": 1})
        w = World(cs, [city(1, "AA", "Disputed", capital=True)], overrides={"noCapitalQuestion": ["AA"]})
        self.assertFalse([q for q in themes.capitals(english(w)) if "Disputed" in (q.answer, q.text)])

    def test_a_city_name_shared_with_another_country_never_has_that_country_as_wrong_answer(self):
        cs = eight_countries()
        w = World(cs, [city(1, "AA", "Twin", also_in=["BB"]), city(2, "CC", "Other")])
        q = next(q for q in themes.cities(english(w)) if "Twin" in q.text)
        self.assertNotIn("LandBB", q.wrong)
        self.assertEqual(q.answer, "LandAA")

    def test_same_name_in_the_language_counts_as_shared(self):
        cs = eight_countries()
        w = World(cs, [city(1, "AA", "Twin"), city(2, "BB", "Twin")])
        for q in themes.cities(english(w)):
            self.assertFalse({"LandAA", "LandBB"} <= set([q.answer] + q.wrong), q)

    def test_countries_on_two_continents_stay_out_of_continent_questions(self):
        cs = eight_countries(BB={"continent": "asia"}, CC={"continent": "asia"}, DD={"continent": "asia"},
                             EE={"continent": "africa"})
        w = World(cs, overrides={"transcontinental": ["EE"]})
        qs = list(themes.continents(english(w)))
        self.assertTrue(qs)
        for q in qs:
            self.assertNotIn("LandEE", [q.answer] + q.wrong + [q.text])

    def test_neighbour_questions_only_offer_non_neighbours_as_wrong(self):
        cs = eight_countries(AA={"borders": ["BB", "CC", "DD"]}, BB={"borders": ["AA"]}, CC={"borders": ["AA"]},
                             DD={"borders": ["AA"]})
        w = World(cs)
        neighbours = {"LandBB", "LandCC", "LandDD"}
        for q in themes.neighbours(english(w)):
            if "LandAA" not in q.text:
                continue
            if " not " in q.text:
                self.assertNotIn(q.answer, neighbours)
                self.assertTrue(set(q.wrong) <= neighbours)
            else:
                self.assertIn(q.answer, neighbours)
                self.assertFalse(set(q.wrong) & neighbours)

    def test_a_shared_currency_is_asked_only_one_way(self):
        cs = eight_countries(AA={"currencies": ["EUR"]}, BB={"currencies": ["EUR"]}, CC={"currencies": ["EUR", "USD"]})
        w = World(cs)
        qs = list(themes.currencies(english(w)))
        self.assertFalse([q for q in qs if "LandCC" in q.text])  # two currencies: which one?
        self.assertFalse([q for q in qs if "coineur" in q.text])  # "which country uses the euro?"
        self.assertTrue([q for q in qs if "LandAA" in q.text and q.answer == "Coineur"])

    def test_the_two_cfa_francs_are_never_offered_for_each_other(self):
        cs = eight_countries(AA={"currencies": ["XOF"]}, BB={"currencies": ["XAF"]})
        w = World(cs)
        for q in themes.currencies(english(w)):
            if "LandAA" in q.text:
                self.assertNotIn("Coinxaf", q.wrong)

    def test_languages_spoken_in_the_country_are_not_wrong_answers(self):
        cs = eight_countries(AA={"official": ["lx"], "spoken": ["lx", "lbb"]})
        w = World(cs)
        q = next(q for q in themes.languages(english(w)) if "LandAA" in q.text)
        self.assertNotIn("Tongue lbb", q.wrong)

    def test_comparisons_keep_a_clear_margin(self):
        cs = eight_countries()
        cs[2]["population"] = cs[1]["population"] * 1.1  # too close to count either way
        w = World(cs)
        pop = {c["names"]["en"]: c["population"] for c in cs}
        for q in themes.population(english(w)):
            ref = next(n for n in pop if n in q.text)
            more = "more" in q.text
            self.assertTrue(pop[q.answer] >= 1.25 * pop[ref] if more else pop[q.answer] <= 0.8 * pop[ref], q)
            for wrong in q.wrong:
                self.assertTrue(pop[wrong] <= 0.8 * pop[ref] if more else pop[wrong] >= 1.25 * pop[ref], q)


class Banks(unittest.TestCase):
    def test_playable_everywhere_names_what_a_theme_lacks(self):
        rows = [("t", 1, f"e{i}", f"a{i}", []) for i in range(60)] + [("t", d, f"h{d}{i}", "x", [])
                                                                      for d in (4, 5) for i in range(30)]
        single = [("t", d, f"s{d}{i}", "x", []) for d in range(1, 6) for i in range(10)]
        self.assertEqual(rules.playable_shortfalls(rows, single), {})
        short = rules.playable_shortfalls(rows[1:-1], single[:-1])
        self.assertEqual(short["t"], ["59 at difficulty 1 (needs 60)", "29 at difficulty 5 (needs 30)",
                                      "single-answer bank 9 at 5 (needs 10 each)"])
        # A theme the single-answer bank does not have is not held to it there.
        self.assertEqual(rules.playable_shortfalls(rows, []), {})

    def test_thin_difficulties_borrow_questions_with_new_answers(self):
        rows = [("t", 4, f"q{i}", f"a{i}", []) for i in range(30)] + [("t", 5, "q", "a0", [])]
        out = generate.rebalance(rows)
        self.assertGreaterEqual(len({r[3] for r in out if r[1] == 5}), rules.MIN_ANSWERS_PER_DIFFICULTY)
        self.assertGreaterEqual(len({r[3] for r in out if r[1] == 4}), rules.MIN_ANSWERS_PER_DIFFICULTY)

    def test_row_rules(self):
        ok = ("tema", 2, "Q?", "Answer", ["x", "y", "z"])
        self.assertEqual(rules.row_problems("en", ok, True), [])
        cases = [
            (("te'ma", 2, "Q", "A", ["x", "y", "z"]), "theme"),
            (("t", 6, "Q", "A", ["x", "y", "z"]), "difficulty"),
            (("t", 1, "Q;", "A", ["x", "y", "z"]), "';'"),
            (("t", 1, "Q", "Côte d’Ivoire", ["Cote d'Ivoire", "y", "z"]), "equal to the answer"),
            (("t", 1, "Q", "A", ["x", "X", "z"]), "not distinct"),
            (("t", 1, "Q", "A", ["x", "y"]), "three"),
        ]
        for row, why in cases:
            self.assertTrue(any(why in p for p in rules.row_problems("en", row, True)), (row, why))
        self.assertTrue(rules.row_problems("ru", ("t", 1, "Q", "Paris", ["Рим", "Осло", "Мадрид"]), True))
        self.assertEqual(rules.row_problems("ru", ("t", 1, "Q", ".ru", [".by", ".ua", ".kz"]), True), [])

    def test_give_away_and_namesake_rules(self):
        cases = [
            (rules.shares_stem, ("Japan", "Japanese"), True), (rules.shares_stem, ("Kuwait", "Kuwait City"), True),
            (rules.shares_stem, ("Tunisie", "Tunis"), True), (rules.shares_stem, ("Koweit", "Cidade do Kuwait"), True),
            (rules.shares_stem, ("France", "Paris"), False),
            (rules.shares_stem, ("Saint Lucia", "Saint Kitts"), False),
            (rules.part_or_namesake, ("Santo Domingo", "Santo Domingo Este"), True),
            (rules.part_or_namesake, ("Lyon", "Lyon"), False), (rules.part_or_namesake, ("Niger", "Nigeria"), False),
        ]
        for f, args, expected in cases:
            self.assertEqual(f(*args), expected, (f.__name__, args))
        self.assertTrue(rules.gives_away("Which country is in Africa, like Kenya?", "South Africa", ["Peru", "Chad", "Laos"]))
        self.assertFalse(rules.gives_away("Which currency is used in Japan?", "Dollar", ["Dollar x", "Yen", "Won"]))
        # The shared word "países" of the question is not the answer's word.
        self.assertFalse(rules.gives_away("¿Cuál de estos países limita con Bélgica?", "Países Bajos",
                                          ["Suiza", "Italia", "Austria"]))
        # A word of the answer that only the question shares gives it away too, main word or not.
        cases = [("Which of these countries is smaller in area than Guinea-Bissau?", "Equatorial Guinea",
                  ["Togo", "Liberia", "Eritrea"], "guinea"),
                 ("Which boxer was known as ‘Iron Mike’?", "Mike Tyson", ["Evander Holyfield", "George Foreman", "Lennox Lewis"], "mike"),
                 ("Which of these borders South Korea?", "North Korea", ["North Macedonia", "Korea Bay", "Laos"], None),
                 ("In quale città Bob Beamon saltò 8,90 m?", "Città del Messico", ["Tokyo", "Roma", "Monaco di Baviera"], None)]
        for text, answer, wrong, word in cases:
            self.assertEqual(rules.shared_word(text, answer, wrong), word, text)
        row = ("t", 5, cases[0][0], cases[0][1], cases[0][2])
        self.assertTrue(any("'guinea'" in p for p in rules.row_problems("en", row, True)))
        self.assertEqual(rules.row_problems("en", row, True, generated=False), [])  # written themes: the main word only
        spelt = [("en", "How many meters are there in 2 km?"), ("en", "Which language is official in Bangladesh? Bangla"),
                 ("pt", "Em que país fica Moscou?"), ("pt", "Quantos quilômetros há em 2 m?"),
                 ("pt", "Em que país fica Jakarta?"), ("pt", "Em que país fica Vancôver?"),
                 ("en", "Who won Euro 2004, Greece or Türkiye?"), ("en", "Where was the polka born? Czech Republic"),
                 ("hu", "Melyik sorozat futama a Monacói Nagydíj? Formula–1"),
                 ("es", "¿De qué país es instrumento popular la balalaika?")]
        for lang, text in spelt:
            self.assertTrue(any("spelling" in p for p in rules.row_problems(lang, ("t", 1, text, "x", ["a", "b", "c"]), True)),
                            text)
        for lang, fine in (("en", "How many metres are there in Bangladesh?"), ("en", "What does a thermometer measure?"),
                           ("en", "What is half the diameter of a circle called?"), ("pt", "Em que país fica Jacarta?"),
                           ("hu", "Melyik sorozat futama a Monacói Nagydíj? Forma–1")):
            self.assertEqual(rules.row_problems(lang, ("t", 1, fine, "x", ["a", "b", "c"]), True), [], fine)

    def test_french_marks_keep_to_their_word(self):
        cases = [("Qui a peint « La Joconde » ?", "Qui a peint «\u00a0La Joconde\u00a0»\u202f?"),
                 ("Japon : quelle est sa capitale ?", "Japon\u00a0: quelle est sa capitale\u202f?"),
                 ("Bravo  ! 50:50 ! fin", "Bravo\u202f! 50:50\u202f! fin")]
        for plain, set_apart in cases:
            self.assertEqual(rules.typeset("fr", plain), set_apart)
            self.assertEqual(rules.typeset("fr", set_apart), set_apart)
            self.assertEqual(rules.typeset("en", plain), plain)
            row = ("t", 1, plain, "x", ["a", "b", "c"])
            self.assertTrue(any("French mark" in p for p in rules.row_problems("fr", row, True)), plain)
            self.assertEqual(rules.row_problems("fr", ("t", 1, set_apart, "x", ["a", "b", "c"]), True), [])
        # One apostrophe, the typographic one; quotes and ends of words untouched.
        self.assertEqual(rules.typeset("en", "Who wrote 'Côte d'Ivoire's song' in the 1980s?"),
                         "Who wrote 'Côte d\u2019Ivoire\u2019s song' in the 1980s?")
        self.assertEqual(rules.typeset("fr", "Qu'est-ce que l'ADN ?"), "Qu\u2019est-ce que l\u2019ADN\u202f?")

    def test_currency_units_lose_the_country_adjective(self):
        cases = [("en", "Japanese yen", "yen"), ("en", "West African CFA franc", "franc"), ("es", "yen japonés", "yen"),
                 ("fr", "franc CFA (BCEAO)", "franc"), ("de", "Japanischer Yen", "Yen"), ("de", "US-Dollar", "Dollar"),
                 ("de", "Konvertible Mark Bosnien und Herzegowina", "Mark"), ("ru", "доллар США", "доллар"),
                 ("ru", "японская иена", "иена"), ("hu", "CFA frank BCEAO", "frank"), ("hu", "USA-dollár", "dollár"),
                 ("nl", "Britse pond", "pond"), ("it", "sterlina britannica", "sterlina"), ("fr", "nouveau shekel israélien", "shekel"), ("pt", "iene japonês", "iene")]
        for lang, name, unit in cases:
            self.assertEqual(themes.currency_unit(lang, name), unit, (lang, name))


class ProjectFacts(unittest.TestCase):
    """The rules a player notices, on the project's own facts in every language."""

    @classmethod
    def setUpClass(cls):
        cls.facts = generate.Facts(os.path.join(ROOT, "content", "facts"))
        cls.langs = {}
        for l in LANGS:
            with open(os.path.join(ROOT, "content", "templates", l + ".json"), encoding="utf-8") as f:
                cls.langs[l] = generate.Language(l, cls.facts, json.load(f))

    @staticmethod
    def country_in(L, text):
        return max((L.country(c) for c in L.country_names if L.country(c) in text or L.country_art(c) in text), key=len)

    def each(self, theme):
        for l, L in self.langs.items():
            for q in theme(L):
                yield l, L, q

    def test_only_land_borders(self):
        self.assertNotIn("LK", self.facts.country_by_code["IN"]["borders"])
        self.assertNotIn("IN", self.facts.country_by_code["LK"]["borders"])
        for c in self.facts.countries:
            for b in c["borders"]:
                self.assertIn(c["code"], self.facts.country_by_code[b]["borders"], (c["code"], b))

    def test_cities_come_from_the_curated_list_by_their_current_names(self):
        for l, L in self.langs.items():
            self.assertEqual(generate.city_problems(L), [], l)
            self.assertTrue(set(L.city_names) <= set(self.facts.curated), l)
            names = set(L.city_names.values())
            self.assertIn("Gqeberha", names if l != "ru" else {"Gqeberha"})
            self.assertFalse({"Port Elizabeth", "Puerto Elizabeth", "Porto Elizabeth", "Dnipropetrovs'k",
                              "Dnjepropetrovsk", "Borough of Queens", "Kowloon", "Soweto", "Quezon City"} & names, l)

    def test_no_capital_gives_itself_away_and_no_option_is_part_of_it(self):
        for l, L, q in self.each(themes.capitals):
            if q.theme != "capitals":
                continue
            country = self.country_in(L, q.text)
            self.assertFalse(rules.shares_stem(country, q.answer), (l, q.text, q.answer))
            for w in q.wrong:
                self.assertFalse(rules.part_or_namesake(q.answer, w), (l, q.answer, w))
        english = [q.answer for q in themes.capitals(self.langs["en"]) if q.theme == "capitals"]
        for city_state in ("Singapore", "Kuwait City", "Mexico City", "Luxembourg", "Monaco", "San Marino"):
            self.assertNotIn(city_state, english)

    def test_currencies_and_languages_are_not_named_after_the_country_asked(self):
        for theme in (themes.currencies, themes.languages):
            for l, L, q in self.each(theme):
                country = self.country_in(L, q.text)
                self.assertFalse(rules.shares_stem(country, q.answer), (l, q.text, q.answer))
        answers = {q.answer for q in themes.currencies(self.langs["en"])}
        self.assertIn("Yen", answers)
        self.assertFalse([a for a in answers if " " in a], answers)

    def test_a_domain_that_spells_its_country_comes_among_options_it_spells_too(self):
        def names(L, code):
            return [L.country(code), self.facts.country_by_code[code]["names"]["en"]]

        def spells(L, code, tld):
            return any(themes.domain_spells_country(n, tld) for n in names(L, code))

        code_of = {l: {L.country(c): c for c in L.country_names} for l, L in self.langs.items()}
        asked = 0
        for l, L, q in self.each(themes.domains):
            if q.answer.startswith("."):  # the domain of a country
                code = code_of[l][self.country_in(L, q.text)]
                if spells(L, code, q.answer):
                    asked += 1
                    self.assertFalse(q.single, (l, q.text))
                    self.assertTrue(all(spells(L, code, w) for w in q.wrong), (l, q.text, q.answer, q.wrong))
            else:  # the country of a domain
                tld = re.search(r"\.[a-z]{2}\b", q.text).group(0)
                if spells(L, code_of[l][q.answer], tld):
                    asked += 1
                    self.assertTrue(all(spells(L, code_of[l][w], tld) for w in q.wrong), (l, q.text, q.wrong))
        self.assertGreater(asked, 0)
        cases = [("Mali", ".ml", True), ("Deutschland", ".de", True), ("United Kingdom", ".uk", True),
                 ("Germany", ".de", False), ("Bosnia and Herzegovina", ".ao", False), ("Schweiz", ".ch", False)]
        for name, tld, expected in cases:
            self.assertEqual(themes.domain_spells_country(name, tld), expected, (name, tld))

    def test_codes_come_among_codes_of_their_form(self):
        for theme in (themes.calling_codes, themes.domains):
            for l, L, q in self.each(theme):
                if q.answer[:1] in "+." and len(q.wrong) == 3:
                    self.assertTrue(all(themes.code_form(w) == themes.code_form(q.answer) for w in q.wrong),
                                    (l, q.text, q.answer, q.wrong))

    def test_easy_comparisons_have_wide_margins(self):
        L = self.langs["en"]
        value = {L.country(c): self.facts.country_by_code[c]["population"] for c in L.country_names}
        for q in themes.population(L):
            ref = max((n for n in value if n in q.text), key=len)
            ratio = value[q.answer] / value[ref]
            self.assertTrue(ratio >= 1.25 or ratio <= 0.8, q.text)
            if q.difficulty == 1:
                self.assertTrue(ratio >= 2 or ratio <= 0.5, (q.text, q.answer))
            self.assertIn("2024", q.text)

    def test_populations_come_from_one_dated_source(self):
        with open(os.path.join(ROOT, "content", "facts", "population.json"), encoding="utf-8") as f:
            source = json.load(f)
        self.assertIn("World Population Prospects 2024", source["_source"])
        self.assertEqual(source["year"], "2024")
        known = set(source["thousands"])
        self.assertFalse({"ER", "SS", "SY", "UA"} & known)  # uncertain in the source itself
        for l, L, q in self.each(themes.population):
            named = [c for c in L.country_names if L.country(c) in [q.answer] + q.wrong or L.country_art(c) in q.text]
            self.assertTrue(set(named) <= known, (l, q.text, set(named) - known))
            self.assertIn(source["year"], q.text)
        # Figures the old tables had badly wrong.
        pop = {c: self.facts.country_by_code[c]["population"] for c in ("GE", "OM", "KW", "SO", "IN", "CN")}
        self.assertLess(pop["GE"], 4_200_000)
        self.assertGreater(pop["OM"], 4_800_000)
        self.assertGreater(pop["KW"], 4_500_000)
        self.assertGreater(pop["SO"], 17_000_000)
        self.assertGreater(pop["IN"], pop["CN"])

    def test_day_counts_no_reading_makes_a_wrong_option_right(self):
        for l, L, q in self.each(themes.calendar):
            if q.answer.isdigit() and int(q.answer) > 31:
                n = int(q.answer)
                self.assertFalse({str(n - 1), str(n + 1)} & set(q.wrong), (l, q.text))

    def test_place_names_and_dates_a_player_can_answer(self):
        for l, L in self.langs.items():
            names = list(L.city_names.values()) + list(L.capital_names.values())
            self.assertFalse([n for n in names if set(n) & set("āēīōūĀĒĪŌŪ")], l)  # Kobe, not Kōbe
        self.assertIn("Jacarta", self.langs["pt"].capital_names.values())
        self.assertEqual(self.langs["en"].country("TR"), "Turkey")
        self.assertEqual(self.langs["en"].country("CZ"), "Czechia")
        # No "which weekday was 3 May 1997": without a calendar that is a guess.
        for l, L, q in self.each(themes.calendar):
            self.assertFalse(q.answer in self.facts.calendar[l]["days"] and re.search(r"\d{4}", q.text), (l, q.text))

    def test_difficulty_follows_what_makes_the_question_hard(self):
        # Cases a fact-checker rated by hand: the country's fame alone got them wrong.
        L = self.langs["en"]
        level = {q.answer: q.difficulty for q in themes.capitals(L) if q.theme == "capitals"}
        self.assertLessEqual(level["Vaduz"], 3)  # Europe knows Liechtenstein better than its size says
        for hidden in ("Yamoussoukro", "Naypyidaw", "Dodoma"):  # far smaller than the country's big city
            self.assertGreaterEqual(level[hidden], 3, hidden)
        units = {q.text: q.difficulty for q in themes.units(L)}
        self.assertLessEqual(units["How many watts are there in 10 kW?"], 3)
        trinidad = next(q for q in themes.languages(L) if "Trinidad" in q.text and q.answer == "English")
        self.assertLessEqual(trinidad.difficulty, 3)
        # Far-off options make a question easier, not a typed answer: the
        # single-answer bank keeps the difficulty the subject has.
        for theme in (themes.capitals, themes.currencies, themes.cities):
            for q in theme(L):
                if q.single and q.single_difficulty is not None:
                    self.assertGreaterEqual(q.single_difficulty, q.difficulty, q.text)

    def test_generated_themes_are_playable_everywhere(self):
        mine, _ = written.load(os.path.join(ROOT, "content", "written"))
        for l in LANGS:
            t = self.langs[l].t
            standard, single = generate.build(l, self.facts, t, mine)
            pending = {t["themes"][k] for k in rules.PLAYABLE_PENDING}
            short = {theme: why for theme, why in rules.playable_shortfalls(standard, single).items()
                     if theme in t["themes"].values() and theme not in pending}
            self.assertEqual(short, {}, l)

    def test_the_banks_read_as_their_language(self):
        s = self.langs["fr"].t["sentences"]
        self.assertTrue(all("en quel mois" in v for v in s["month_plus"]))
        mine, problems = written.load(os.path.join(ROOT, "content", "written"))
        self.assertEqual(problems, [])
        for l in LANGS:
            # The written themes take the language's spelling too (Forma–1, balalaica).
            standard, _ = generate.build(l, self.facts, self.langs[l].t, mine)
            names = written.names(mine, l)
            self.assertFalse([p for p in rules.check_bank(l, standard, True, names) if "away" in p or "spelling" in p], l)
            raw = [r for r in standard if "{" in r[2] or "}" in r[2]]
            self.assertFalse(raw, l)


def written_question(i, d=1, answer=None, **changes):
    """A question that keeps every rule: answer and wrong answers differ in every language."""
    a = answer or f"Answer{chr(97 + i % 26)}{chr(97 + i // 26)}"
    q = {"id": f"t-{i:03}", "d": d, "note": "made up"}
    for l in LANGS:
        q[l] = [f"Question {i} in {l}?", a if l != "ru" else "Ответ" + a, "Wrong one", "Wrong two", "Wrong three"]
    q["ru"][2:] = ["Один", "Два", "Три"]
    q.update(changes)
    return q


def written_theme(key="quiz", questions=None):
    if questions is None:
        questions = [written_question(i, d=1 if i < 60 else 2 + i % 4) for i in range(120)]
    return {"key": key, "theme": {l: key + " " + l for l in LANGS}, "questions": questions}


class WrittenThemes(unittest.TestCase):
    def load(self, *files, raw=None):
        import tempfile
        with tempfile.TemporaryDirectory() as folder:
            for data in files:
                with open(os.path.join(folder, data["key"] + ".json"), "w", encoding="utf-8") as f:
                    json.dump(data, f)
            if raw is not None:
                with open(os.path.join(folder, "broken.json"), "w", encoding="utf-8") as f:
                    f.write(raw)
            return written.load(folder, {"en": {"capital cities"}})

    def test_a_good_theme_loads(self):
        themes_, problems = self.load(written_theme())
        self.assertEqual(problems, [])
        self.assertEqual(len(themes_[0].questions), 120)

    def test_every_broken_rule_names_file_and_question(self):
        def with_q(**changes):
            t = written_theme()
            t["questions"][3].update(changes)
            return t

        def en(question, answer, *wrong):
            return with_q(en=[question, answer] + list(wrong))

        no_fr = written_theme()
        del no_fr["questions"][3]["fr"]
        twice = written_theme()
        twice["questions"][4]["id"] = "t-003"
        cases = [
            (no_fr, "t-003: no fr sentence"),
            (with_q(d=6), "t-003: \"d\" must be"),
            (with_q(d="1"), "t-003: \"d\" must be"),
            (with_q(note=""), "t-003: no note"),
            (with_q(sola="no"), "t-003: \"sola\""),
            (with_q(nota="x"), "t-003: unknown field nota"),
            (en("Q?", "A", "x", "y"), "t-003: en: not five strings"),
            (en("Q?", "", "x", "y", "z"), "t-003: en: empty string"),
            (en("Q; really?", "A", "x", "y", "z"), "t-003: en: ';'"),
            (en("Q?", "A\tB", "x", "y", "z"), "t-003: en: tab or line break"),
            (en("Q?", "Côte d’Ivoire", "Cote d'Ivoire", "y", "z"), "equal to the answer"),
            (en("Q?", "A", "Mali", "MALI", "z"), "not different from each other"),
            (en("Which ocean is the Pacific Ocean?", "Pacific Ocean", "x", "y", "z"), "gives the answer away"),
            (en("Which is the Pacific?", "Pacific Ocean", "Indian Ocean", "y", "z"), "gives the answer away"),
            (en("Which city is on the Nil?", "Nil", "Rome", "Oslo", "Bern"), "gives the answer away"),
            (with_q(ru=["Вопрос?", "Paris", "Рим", "Осло", "Мадрид"]), "t-003: ru: answer not in Cyrillic"),
            (twice, "t-003: id used twice"),
            (written_theme(questions=[written_question(i) for i in range(50)] +
                           [written_question(50 + i, d=2 + i % 4) for i in range(70)]), "50 questions at difficulty 1"),
            (written_theme(questions=[written_question(i) for i in range(51)] +
                           [written_question(51 + i, d=2 + i % 4) for i in range(60)]), "at least 120"),
            (written_theme(questions=[written_question(i) for i in range(60)] +
                           [written_question(60 + i, d=2 + i % 4, answer=f"Same{i % 4}") for i in range(60)]),
             "different answers at difficulty 2"),
        ]
        for data, why in cases:
            _, problems = self.load(data)
            self.assertTrue(any(p.startswith("quiz.json") and why in p for p in problems), (why, problems))
        theme = written_theme()
        theme["theme"]["fr"] = "l'histoire"
        self.assertTrue(any("in fr has a single quote" in p for p in self.load(theme)[1]))
        clash = written_theme("clash")
        clash["theme"]["en"] = "Capital Cities"
        self.assertTrue(any("is a generated theme" in p for p in self.load(clash)[1]))
        self.assertTrue(any(p.startswith("broken.json: not valid JSON") for p in self.load(raw="{")[1]))
        other = written_theme("other")
        for q in other["questions"]:
            q["id"] = "o" + q["id"]
        self.assertTrue(any("question also asked by ot-000" in p for p in self.load(written_theme(), other)[1]))

    def test_a_word_every_option_shares_gives_nothing_away(self):
        for question, answer, wrong in [("Which vitamin does the skin make?", "Vitamin D", ["Vitamin C", "Vitamin A", "Vitamin K"]),
                                        ("Which ocean is largest?", "Pacific Ocean", ["Indian Ocean", "Arctic Ocean", "Atlantic Ocean"]),
                                        ("Who led the Bolsheviks?", "Vladimir Lenin", ["Leon Trotsky", "Stalin", "Kerensky"])]:
            self.assertIsNone(written.give_away(question, answer, wrong), question)

    def test_typed_answers_go_to_the_single_answer_bank(self):
        qs = [written_question(i, d=1 if i < 60 else 2 + i % 4) for i in range(120)]
        answers = ["Paris", "New York", "X-ray", "Ox", "1969", "Nile", "Ёжик"]
        for q, a in zip(qs, answers):
            q["en"][1] = a
        qs[5]["sola"] = False  # needs its options to make sense
        themes_, problems = self.load(written_theme(questions=qs))
        self.assertEqual(problems, [])
        standard, single = written.rows(themes_, "en")
        self.assertEqual(len(standard), 120)
        self.assertEqual(standard[0], ("quiz en", 1, "Question 0 in en?", "Paris", ["Wrong one", "Wrong two", "Wrong three"]))
        typed = {r[3] for r in single}
        self.assertTrue({"Paris", "Ёжик"} <= typed)
        self.assertFalse({"New York", "X-ray", "Ox", "1969", "Nile"} & typed)
        self.assertTrue(all(r[4] == [] for r in single))

    def test_written_questions_keep_their_difficulty_in_the_banks(self):
        themes_, _ = self.load(written_theme())
        with open(os.path.join(ROOT, "content", "templates", "en.json"), encoding="utf-8") as f:
            templates = json.load(f)
        standard, single = generate.build("en", generate.Facts(os.path.join(ROOT, "content", "facts")),
                                          templates, themes_)
        mine = [r for r in standard if r[0] == "quiz en"]
        self.assertEqual(sum(1 for r in mine if r[1] == 1), 60)
        self.assertEqual(len(mine), 120)
        self.assertEqual(sum(1 for r in single if r[0] == "quiz en"), 120)

    def test_the_report_shows_each_language_its_themes_levels_and_kinds(self):
        import subprocess
        import tempfile
        with tempfile.TemporaryDirectory() as folder:
            os.mkdir(os.path.join(folder, "written"))
            with open(os.path.join(folder, "written", "quiz.json"), "w", encoding="utf-8") as f:
                json.dump(written_theme(), f)
            for base in [l.upper() for l in LANGS]:
                rows = [("quiz " + base.lower(), 1, f"W{i}?", f"Answer{i}", ["x", "y", "z"]) for i in range(3)]
                rows += [("made", d, f"G{d}?", f"Made{d}", ["x", "y", "z"]) for d in (1, 2, 4)]
                generate.write_tsv(os.path.join(folder, base + ".tsv"), rows)
                generate.write_tsv(os.path.join(folder, "SOLA_" + base + ".tsv"), [r[:4] + ([],) for r in rows[:1]])
            out = subprocess.run([sys.executable, "-B", os.path.join(ROOT, "tools", "content", "report.py"), folder,
                                  "--written", os.path.join(folder, "written"), "--sample", "1", "--seed", "1"],
                                 capture_output=True, text=True).stdout
        en = out[out.index("=== EN"):out.index("=== FR")]
        self.assertRegex(en, r"made +generated +1 +1 +0 +1 +0 +3")
        self.assertIn("generated: 1 themes, 3 questions (50 %), written: 1 themes, 3 questions (50 %)", en)
        self.assertIn("SHORT (held) made: 1 at difficulty 1 (needs 60)", en)
        # The fixture theme is short: listed as held once every written theme is.
        held = rules.PLAYABLE_ALL_WRITTEN or "quiz" in rules.PLAYABLE_WRITTEN
        self.assertIn("SHORT (held) quiz en:" if held else "SHORT (not yet held) quiz en:", en)

    def test_the_themes_of_the_project_keep_every_rule(self):
        names = {}
        for l in LANGS:
            with open(os.path.join(ROOT, "content", "templates", l + ".json"), encoding="utf-8") as f:
                names[l] = set(json.load(f)["themes"].values())
        _, problems = written.load(os.path.join(ROOT, "content", "written"), names)
        self.assertEqual(problems, [])


if __name__ == "__main__":
    unittest.main()
