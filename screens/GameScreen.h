#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/Types.h"

namespace platform {
class Animator;
class Button;
class Element;
class Image;
class Label;
}  // namespace platform

class ButtonAnswer;
class GameMode;
class QuestionGame;
class RisingPoints;
class SpeakerButton;
class Timer;

// The parts every game screen is built from, so all game screens share one
// look and one set of element names (tests and scripts rely on them):
//   Canvas/ButtonBack, Canvas/Nivell, Canvas/Score, Canvas/Coins,
//   Canvas/Question/TextQuestion, Canvas/TimeBarBack/TimeBar,
//   Canvas/ButtonAnswer1.., Canvas/TextPointsSumar, Canvas/TextError,
//   Canvas/TimeUp, and the help buttons by their own names.
//
// A screen file builds its frame, its answers and helps, then hands them to
// its mode:
//   auto f = gamescreen::frame(root, "1/4");
//   auto* game = f.canvas->addComponent<CanvasGameDuelo>();
//   auto answers = gamescreen::answerButtons(f.canvas, 3, [game](int i) { game->buttonClick(i); });
//   gamescreen::attach(game, f, answers);
//   gamescreen::helpButton(f.canvas, "ButtonHelp50", "ayuda_50", -330, game, platform::Key::F1,
//                          [game] { game->buttonClickHelp50(); });
namespace gamescreen {

struct Frame {
  platform::Element* canvas = nullptr;
  platform::Label* level = nullptr;  // top left: level, or a count
  platform::Label* score = nullptr;
  platform::Element* card = nullptr;
  platform::Label* question = nullptr;
  platform::Animator* anim = nullptr;  // "showText" on the question
  platform::Element* timeBarBack = nullptr;
  platform::Image* timeBar = nullptr;  // drains with the time left
  platform::Label* rising = nullptr;
  RisingPoints* risingPoints = nullptr;
  platform::Label* error = nullptr;
  platform::Element* timeUp = nullptr;  // "time is up", hidden
  SpeakerButton* speaker = nullptr;     // reads the question and answers (F4)
  platform::Button* report = nullptr;   // "report this question", during a reveal
};

// The canvas with its back button (Escape), the sound of a right answer, the
// level and score panels, the coin counter, the question card with its time
// bar, the rising points, the load-error text and the time-up message.
Frame frame(platform::Element& root, const std::string& levelText);

// `count` answer buttons in a column under the question, named
// ButtonAnswer1.., each with its number key (1..), marks for right and wrong
// and an audience bar; onClick gets the position from 0.
// With more columns the buttons fill rows, left to right.
std::vector<ButtonAnswer*> answerButtons(platform::Element* canvas, int count, std::function<void(int)> onClick,
                                         int columns = 1);

// The looks every answer-like button shares: `normal` at rest, the accent
// while chosen, green when right and red when wrong, text in `ink`.
ButtonAnswer* answerLooks(platform::Element* e, platform::Color normal, platform::Color ink);

// A help button at x along the bottom row, showing its translated name, the
// mode's price and the key that asks for it at a desk; it looks disabled
// while the mode sells no help (a press then says why).
platform::Button* helpButton(platform::Element* canvas, const std::string& name, const std::string& tag, float x,
                             GameMode* game, platform::Key key, std::function<void()> onClick);

// Hands the frame's labels and the answers to the mode.
void attach(QuestionGame* game, const Frame& f, const std::vector<ButtonAnswer*>& answers);

// The same for any mode: the frame's labels only.
void attach(GameMode* game, const Frame& f);

// The hidden per-question clock of `game`: its time drains the frame's bar
// and its end is the question's time-out.
void questionClock(const Frame& f, Timer* timer, QuestionGame* game);

// A whole screen of a mode that lives for one question (ten-question, duel):
// the frame, `answers` answers, the hidden 30-second clock of the question
// and the three helps on F1, F2 and F3. `addMode` puts the mode on the canvas.
QuestionGame* oneQuestionScreen(platform::Element& root, int answers,
                                const std::function<QuestionGame*(platform::Element*)>& addMode);

}  // namespace gamescreen
