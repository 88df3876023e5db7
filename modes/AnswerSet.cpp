/*
 * Works a question's answer buttons as a group, from filling in the texts to the helps and the
 * final reveal. Which answers are still open is not stored here: each button's interactable state
 * is the record, written by reset, lock and removeWrong and read by openCount and removeWrong. The
 * button pointers are used unchecked, so the list must hold no null.
 */
#include "modes/AnswerSet.h"

#include <algorithm>

#include "modes/ButtonAnswer.h"
#include "platform/Engine.h"
#include "questions/StringUtil.h"
#include "shell/Logs.h"

namespace {
platform::Random& rnd() { return platform::Engine::current().random(); }
}  // namespace

ButtonAnswer* AnswerSet::getButton(int pos) const {
  if (buttons.empty()) return nullptr;
  if (pos < 0 || pos >= size()) return buttons.back();
  return buttons[static_cast<size_t>(pos)];
}

void AnswerSet::show(const std::vector<std::string>& texts) {
  for (int i = 0; i < size(); ++i)
    buttons[static_cast<size_t>(i)]->setText(i < static_cast<int>(texts.size()) ? texts[static_cast<size_t>(i)] : "");
}

void AnswerSet::reset() {
  for (ButtonAnswer* b : buttons) b->setReset();
}

void AnswerSet::lock() {
  for (ButtonAnswer* b : buttons) b->setInteractable(false);
}

void AnswerSet::setVisible(bool visible) {
  for (ButtonAnswer* b : buttons) b->element()->setActive(visible);
}

int AnswerSet::openCount() const {
  return static_cast<int>(std::count_if(buttons.begin(), buttons.end(), [](ButtonAnswer* b) { return b->isInteractable(); }));
}

void AnswerSet::removeWrong(int correct, int count) {
  for (int n = 0; n < count; ++n) {
    std::vector<int> candidates;
    for (int i = 0; i < size(); ++i)
      if (i != correct && buttons[static_cast<size_t>(i)]->isInteractable()) candidates.push_back(i);
    if (candidates.empty()) return;
    int picked = candidates[static_cast<size_t>(rnd().range(0, static_cast<int>(candidates.size())))];
    Logs::warn("la resposta correcte " + std::to_string(correct) + " trec la resposta " + std::to_string(picked));
    getButton(picked)->setColorInteractable();
    // Locking the picked button also keeps it out of the candidates on the next pass.
    getButton(picked)->setInteractable(false);
  }
}

std::vector<int> AnswerSet::audienceShares(int nivell, int correct, int answers) {
  // Upper bounds are exclusive: a is at most 49, a + b at most 79 and a + b + c at most 99, so the
  // remainder r is at least 1. Draws of 40, 20 and 15 leave 25.
  int a = rnd().range(30, 50);
  int b = rnd().range(5, 80 - a);
  int c = rnd().range(5, 100 - a - b);
  int d = rnd().range(0, 101);
  int r = 100 - a - b - c;
  bool right = nivell < 5 || (nivell <= 10 ? d <= 70 : d <= 40);
  std::vector<int> list{a, b, c, r};
  if (right) {
    std::sort(list.begin(), list.end());
    int largest = list.back();
    list.pop_back();
    StringUtil::Shuffle(list);
    // With those shares and correct = 2, the 40 is put at index 2 among the shuffled 15, 20 and
    // 25.
    list.insert(list.begin() + std::clamp(correct, 0, 3), largest);
  }
  list.resize(static_cast<size_t>(std::max(answers, 0)), 0);
  return list;
}

void AnswerSet::showAudience(const std::vector<int>& shares) {
  for (int i = 0; i < size() && i < static_cast<int>(shares.size()); ++i)
    buttons[static_cast<size_t>(i)]->setPublic(shares[static_cast<size_t>(i)]);
}

platform::Routine AnswerSet::blink(int pos) {
  ButtonAnswer* button = getButton(pos);
  for (int step = 0; step < kBlinkSteps; ++step) {
    co_await platform::wait(kBlinkStep);
    // Five waits but four changes of look: the last wait only holds the normal look.
    if (step == kBlinkSteps - 1) break;
    // Without a button the waits still run, so the caller's timing stays the same.
    if (!button) continue;
    if (step % 2 == 0) button->setValidate();
    else button->setNormal();
  }
}

void AnswerSet::reveal(int chosen, int correct) {
  if (buttons.empty()) return;
  // Without the sign check, getButton(-1) would return the last button and mark it wrong.
  if (chosen >= 0 && chosen != correct) getButton(chosen)->setINCorrect();
  getButton(correct)->setCorrect();
}
