// "Report this question": shown on the game screens while an answer is
// revealed, it opens a mail to the build's support address that names the
// question, its right answer and the language it was asked in.
#include <gtest/gtest.h>

#include "coins/CoinsHelper.h"
#include "language/Idioma.h"
#include "modes/AnswerSet.h"
#include "modes/CanvasGameLlamada.h"
#include "modes/CanvasGameReto.h"
#include "modes/CanvasSelectTema.h"
#include "modes/CurrentQuestion.h"
#include "modes/QuestionGame.h"
#include "platform/InputField.h"
#include "platform/Text.h"
#include "shell/AppParams.h"
#include "shell/GamePref.h"
#include "shell/Util.h"
#include "tests/modes/ModePlay.h"

namespace {
// The button sits under the question panel and has its caption in a child named Text.
const char* const kReport = "Canvas/Question/ButtonReport";


struct Mail {
  std::string to, subject, body;
};

// Splits a mail link into its decoded parts, and returns them all empty when the link has another
// form, so the checks that follow fail instead of reading garbage. In "mailto:X?subject=S&body=B"
// the question mark is at 8 and the ampersand at 18: the recipient is the 1 character from 7, the
// subject the 18 - 8 - 9 = 1 character from 17, and the body starts at 24. Decoding comes after
// the cut, because an encoded "&" in a question would otherwise look like a separator.
Mail parseMail(const std::string& url) {
  Mail m;
  size_t q = url.find('?'), amp = url.find("&body=");
  if (url.rfind("mailto:", 0) != 0 || q == std::string::npos || amp == std::string::npos) return m;
  m.to = url.substr(7, q - 7);
  m.subject = testing_support::percentDecoded(url.substr(q + 9, amp - q - 9));  // after "?subject="
  m.body = testing_support::percentDecoded(url.substr(amp + 6));
  return m;
}
}  // namespace

TEST(ReportQuestion, ShownDuringTheRevealOfEveryOneQuestionModeAndMailsTheQuestion) {
  struct Case {
    int mode;
    const char* screen;
    int answers;
  };
  // The three screens have four, three and two answers, and the parser below is given the matching
  // count.
  for (Case c : {Case{2, "GameSceneDiez", 4}, Case{3, "GameSceneDuelo", 3}, Case{0, "GameSceneSabio", 2}}) {
    SCOPED_TRACE(c.screen);
    ModePlay g(c.mode, "fr");
    GamePref::saveGameMode(c.mode);
    // The theme is named as in the French bank, since the game is played in that language.
    CanvasSelectTema::tema() = "histoire";
    CoinsHelper::saveCoins(100);
    g.driver->open(c.screen);
    g.driver->frames(2);
    ASSERT_EQ(g.engine->currentScreen(), c.screen);
    EXPECT_FALSE(g.shown(kReport)) << "hidden while the question is asked";

    // Taken before the answer is clicked, since the game moves on to another question after the
    // reveal and the mail must name this one.
    auto q = CurrentQuestion::parse(DataBaseAccess::getPreguntaActual(), c.answers);
    ASSERT_TRUE(q);
    std::string question = g.driver->text("Canvas/Question/TextQuestion");
    std::string right = q->respostes[static_cast<size_t>(q->correct)];
    // Position 0 unless that is the right one, then 1; both exist even on the screen with two
    // answers.
    g.driver->click(ModePlay::answerPath(q->correct == 0 ? 1 : 0));  // a wrong answer: the right one is revealed
    EXPECT_FALSE(g.shown(kReport)) << "hidden while the chosen answer blinks";
    g.driver->seconds(AnswerSet::kRevealDelay + 0.05);
    ASSERT_TRUE(g.shown(kReport));
    EXPECT_EQ(g.driver->text(kReport + std::string("/Text")), Idioma::getText("reportar_pregunta"));

    // Emptied first, so that the link parsed below can only come from this click.
    g.engine->headless()->lastUrl.clear();
    g.driver->click(kReport);
    Mail m = parseMail(g.engine->headless()->lastUrl);
    EXPECT_EQ(m.to, AppParams::config("supportMail"));
    EXPECT_EQ(m.subject, Idioma::getText("reportar_asunto") + " - Vorla Trivia");
    EXPECT_NE(m.body.find(Idioma::getText("reportar_cuerpo")), std::string::npos) << m.body;
    // The line break is part of the match, which proves that the question stands complete and that
    // nothing follows it on its line.
    EXPECT_NE(m.body.find(Idioma::getText("reportar_pregunta_mail") + ": " + question + "\r\n"), std::string::npos)
        << m.body;
    EXPECT_NE(m.body.find(Idioma::getText("reportar_respuesta_mail") + ": " + right + "\r\n"), std::string::npos)
        << m.body;
    EXPECT_NE(m.body.find(Idioma::getText("reportar_idioma_mail") + ": fr\r\n"), std::string::npos) << m.body;
    EXPECT_EQ(g.engine->currentScreen(), c.screen) << "reporting does not leave the game";

    // The next question is asked without it.
    g.driver->seconds(QuestionGame::kNextAfter + 0.1);
    g.driver->frames(2);
    EXPECT_FALSE(g.shown(kReport));
  }
}

// Calls the report function directly, with no game screen open; the language comes from the stored
// preference alone, so changing it between calls is enough.
TEST(ReportQuestion, TheMailSpeaksThePlayersLanguage) {
  testing_support::EngineFixture f;
  std::string english;
  for (const char* lang : {"es", "en", "fr", "pt", "it", "de", "ca", "hu", "ru", "nl"}) {
    SCOPED_TRACE(lang);
    f.engine->prefs().setString("IDIOMA", lang);
    Util::ReportQuestion("Q?", "A");
    Mail m = parseMail(f.engine->headless()->lastUrl);
    // An empty text would make the "starts with" check below pass for nearly any body, so it is
    // ruled out first.
    ASSERT_FALSE(Idioma::getText("reportar_cuerpo").empty());
    EXPECT_EQ(m.subject, Idioma::getText("reportar_asunto") + " - Vorla Trivia");
    // Searching backwards from position 0 can match only at the very start, so this means "begins
    // with" the greeting and a blank line.
    EXPECT_EQ(m.body.rfind(Idioma::getText("reportar_cuerpo") + "\r\n\r\n", 0), 0u) << m.body;
    EXPECT_NE(m.body.find(": " + std::string(lang) + "\r\n"), std::string::npos);
    // Spaces have to be percent-encoded for the link to be a valid URL.
    EXPECT_EQ(f.engine->headless()->lastUrl.find(' '), std::string::npos);
    if (std::string(lang) == "en") english = m.body;
  }
  f.engine->prefs().setString("IDIOMA", "de");
  Util::ReportQuestion("Q?", "A");
  EXPECT_NE(parseMail(f.engine->headless()->lastUrl).body, english);
}

// A desktop with no mail program: the report is copied for the player to
// paste, and a toast says so (or that nothing could be done).
TEST(ReportQuestion, WithNoMailProgramTheReportIsCopiedAndTheToastSaysSo) {
  for (bool clipboardWorks : {true, false}) {
    ModePlay g(2, "fr");
    GamePref::saveGameMode(2);
    CanvasSelectTema::tema() = "histoire";
    g.driver->open("GameSceneDiez");
    g.driver->frames(2);
    auto q = CurrentQuestion::parse(DataBaseAccess::getPreguntaActual(), 4);
    ASSERT_TRUE(q);
    std::string question = g.driver->text("Canvas/Question/TextQuestion");
    // The right answer this time: the report is offered after a correct choice as well as after a
    // wrong one.
    g.driver->click(ModePlay::answerPath(q->correct));
    g.driver->seconds(AnswerSet::kRevealDelay + 0.05);
    ASSERT_TRUE(g.shown(kReport));
    // Both failures are switched on only once the button is visible, so they affect nothing but
    // the click that follows.
    g.engine->headless()->noMailProgram = true;
    g.engine->headless()->clipboardFails = !clipboardWorks;
    g.driver->click(kReport);
    const std::string& copied = g.engine->headless()->clipboard;
    if (clipboardWorks) {
      EXPECT_EQ(g.toast(), Idioma::getText("correo_copiado"));
      // With no mail window to fill in, the copied text must carry the recipient itself: first the
      // address, then the subject on the next line.
      EXPECT_EQ(copied.rfind(AppParams::config("supportMail") + "\n" + Idioma::getText("reportar_asunto"), 0), 0u)
          << copied;
      EXPECT_NE(copied.find(Idioma::getText("reportar_pregunta_mail") + ": " + question + "\n"), std::string::npos)
          << copied;
      // The mail body uses "\r\n", but the copied text has plain "\n" line ends.
      EXPECT_EQ(copied.find('\r'), std::string::npos);
    } else {
      EXPECT_EQ(g.toast(), Idioma::getText("correo_no_abierto"));
      EXPECT_EQ(copied, "");
    }
    EXPECT_EQ(g.engine->currentScreen(), "GameSceneDiez");
  }
}

// These two modes hold a whole list of questions, so the expected texts come from the game object
// and not from the single stored question. Each string in their lists has one answer, which is why
// the parser is asked for 1.
TEST(ReportQuestion, LastCallAndChallengeOfferItForTheAnswerJustJudged) {
  {
    ModePlay g(4, "en");
    g.driver->open("GameSceneLlamada");
    g.driver->frames(1);
    auto* game = g.engine->find("Canvas")->getComponent<CanvasGameLlamada>();
    ASSERT_TRUE(game && game->preguntes.size() == 6u);
    EXPECT_FALSE(g.shown(kReport));
    auto q = CurrentQuestion::parse(game->preguntes.front(), 1);
    ASSERT_TRUE(q);
    int right = -1;
    // The solutions are shuffled over the six buttons, so the matching one is found by its text,
    // ignoring case; -1 remains when none matches and stops the test.
    for (int i = 0; i < 6; ++i)
      if (platform::text::toLower(g.button(i)->getText()) == platform::text::toLower(q->respostes.front())) right = i;
    ASSERT_GE(right, 0);
    g.driver->click(ModePlay::answerPath(right));
    g.driver->seconds(1.55);  // the blink, then the right look
    ASSERT_TRUE(g.shown(kReport));
    g.driver->click(kReport);
    Mail m = parseMail(g.engine->headless()->lastUrl);
    EXPECT_NE(m.body.find(": " + q->pregunta + "\r\n"), std::string::npos) << m.body;
    EXPECT_NE(m.body.find(": " + q->respostes.front() + "\r\n"), std::string::npos) << m.body;
    // Longer than the pause after a reveal, so the next question is on screen by then.
    g.driver->seconds(QuestionGame::kNextAfter + 0.1);
    EXPECT_FALSE(g.shown(kReport)) << "the next question comes without it";
  }
  {
    ModePlay g(6, "en");
    g.driver->open("GameSceneReto");
    g.driver->frames(1);
    auto* game = g.engine->find("Canvas")->getComponent<CanvasGameReto>();
    ASSERT_TRUE(game && game->answers.size() == 7u);
    std::string word = CurrentQuestion::parse(game->answers.front(), 1)->respostes.front();
    EXPECT_FALSE(g.shown(kReport));
    // Typing adds to what the field holds, so it is emptied to make the answer exactly the word.
    game->inputField->clear();
    g.driver->type(word);
    g.driver->key(platform::Key::Enter);
    // This mode judges a typed word after four blink steps, so the wait is built from the step and
    // not from the reveal delay used above.
    g.driver->seconds(4 * AnswerSet::kBlinkStep + 0.05);
    ASSERT_TRUE(g.shown(kReport));
    g.driver->click(kReport);
    EXPECT_NE(parseMail(g.engine->headless()->lastUrl).body.find(": " + word + "\r\n"), std::string::npos);
    // The report goes away sooner here than in the other modes: 0.8 s is enough.
    g.driver->seconds(0.8);
    EXPECT_FALSE(g.shown(kReport));
  }
}
