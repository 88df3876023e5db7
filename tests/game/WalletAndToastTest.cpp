/*
 * Checks the coin wallet, toasts, delayed actions and the screen's sleep setting on small screens
 * made for the purpose. Opening W1 or W2 registers a new coin label with the wallet and gives the
 * tests a component that can own routines. Toasts and delayed actions run on that owner, so its
 * lifetime decides whether they finish, which several tests show by changing the screen.
 */
#include <gtest/gtest.h>

#include "coins/CoinsHelper.h"
#include "platform/Label.h"
#include "platform/Ref.h"
#include "screens/Screens.h"
#include "shell/Util.h"
#include "tests/support/TestEnv.h"

using namespace platform;
using testing_support::EngineFixture;

namespace {
struct Host : Component {};

// A screen with a wallet component and a host for routines.
struct WalletScreen : EngineFixture {
  Host* host = nullptr;
  Label* coins = nullptr;
  WalletScreen() {
    registerScreens(*engine);
    for (const char* name : {"W1", "W2"}) {
      // The builder runs at each opening, so host and coins then point into the new screen. Bare
      // renews only host: after it opens, coins still holds the old label's address and must not
      // be read.
      engine->registerScreen(name, [this](Element& root) {
        Element* c = root.addChild("Canvas");
        host = c->addComponent<Host>();
        coins = c->addChild("TextCoins")->addComponent<Label>("?");
        c->addComponent<CoinsHelper>()->TextCoins = coins;
      });
    }
    engine->registerScreen("Bare", [this](Element& root) { host = root.addChild("Canvas")->addComponent<Host>(); });
    driver->open("W1");
  }
  std::vector<std::string> toasts() {
    std::vector<std::string> out;
    // The tag can be carried by other elements of a toast too, so the name check keeps the list to
    // the toast itself.
    for (Element* e : engine->findAllWithTag("Toast"))
      if (e->name() == "Toast") out.push_back(driver->text(e->path()));
    return out;
  }
};
}  // namespace

TEST(Wallet, BalanceRules) {
  WalletScreen w;
  EXPECT_EQ(CoinsHelper::getCoins(), 0);
  EXPECT_EQ(CoinsHelper::getCoinsString(), "0");
  EXPECT_TRUE(CoinsHelper::haveCoins(0));
  EXPECT_FALSE(CoinsHelper::haveCoins(1));
  EXPECT_EQ(w.coins->text, "0");  // the label shows the stored balance from the start

  CoinsHelper::upCoins(20);
  EXPECT_TRUE(CoinsHelper::haveCoins(20));
  CoinsHelper::downCoins(20);
  EXPECT_EQ(CoinsHelper::getCoins(), 0);
  EXPECT_EQ(w.coins->text, "0");

  // The marker text shows that adding 0 or a negative amount does not even refresh the label.
  w.coins->text = "untouched";
  CoinsHelper::upCoins(0);
  CoinsHelper::upCoins(-5);
  EXPECT_EQ(w.coins->text, "untouched");
  EXPECT_FALSE(w.engine->prefs().hasKey("game_coins") && CoinsHelper::getCoins() != 0);

  // Taking away a negative amount adds it: 0 - (-5) = 5. The upward call ignores negatives, so the
  // two are not mirror images.
  CoinsHelper::downCoins(-5);
  EXPECT_EQ(CoinsHelper::getCoins(), 5);
  CoinsHelper::downCoins(12);  // never refuses (the callers test haveCoins first), never below 0
  EXPECT_EQ(CoinsHelper::getCoinsString(), "0");
  EXPECT_EQ(w.coins->text, "0");
}

TEST(Wallet, LabelRegistrationFollowsScreens) {
  WalletScreen w;
  // The reference turns false once its label is destroyed. It is taken before the change of screen
  // because w.coins is overwritten then.
  Ref<Label> first(w.coins);
  w.engine->openScreen("W2");
  w.driver->frames(1);
  Label* second = w.coins;
  EXPECT_FALSE(first);  // the first screen's label is gone and is never written
  CoinsHelper::upCoins(3);
  EXPECT_EQ(second->text, "3");
  w.engine->openScreen("Bare");
  w.driver->frames(1);
  CoinsHelper::upCoins(1);  // the registered label is gone: only the store changes
  EXPECT_EQ(CoinsHelper::getCoins(), 4);
  EXPECT_EQ(CoinsHelper::textCoinsStatic().get(), nullptr);
}

TEST(Wallet, ToastFormsShowFirstAndChangeTheBalanceAnyway) {
  WalletScreen w;
  CoinsHelper::upCoins(w.host, 10);
  EXPECT_EQ(w.toasts(), std::vector<std::string>{"+ 10"});
  // The balance goes from 10 to 6 although the toast for the 4 coins is dropped.
  CoinsHelper::downCoins(w.host, 4);  // a toast is showing: no second one
  EXPECT_EQ(w.toasts(), std::vector<std::string>{"+ 10"});
  EXPECT_EQ(CoinsHelper::getCoins(), 6);
  EXPECT_EQ(w.coins->text, "6");
}

TEST(Toasts, DroppedWhileOneShowsAndGoneAfterItsTime) {
  WalletScreen w;
  Util::showToast(w.host, "first", 1.5);
  w.driver->seconds(0.5);
  Util::showToast(w.host, "second", 1.5);
  EXPECT_EQ(w.toasts(), std::vector<std::string>{"first"});
  // 0.5 + 1.1 = 1.6 s have passed since the first toast. None is left, so the second was dropped
  // and not kept waiting for its turn.
  w.driver->seconds(1.1);
  EXPECT_TRUE(w.engine->findAllWithTag("Toast").empty());
  Util::showToast(w.host, "third", 1.5);
  EXPECT_EQ(w.toasts(), std::vector<std::string>{"third"});
}

TEST(Toasts, WithoutAnOwnerTheToastStaysUntilTheScreenCloses) {
  WalletScreen w;
  Util::showToast(nullptr, "stays", 1.5);
  w.driver->seconds(3);
  EXPECT_EQ(w.toasts(), std::vector<std::string>{"stays"});
  w.engine->openScreen("W2");
  w.driver->frames(1);
  EXPECT_TRUE(w.engine->findAllWithTag("Toast").empty());
}

TEST(DelayedActions, ZeroWaitRunsLaterAndAReplacedScreenCancels) {
  WalletScreen w;
  int runs = 0;
  Util::delayAction(w.host, 0, [&] { ++runs; });
  EXPECT_EQ(runs, 0);
  w.driver->frames(1);
  EXPECT_EQ(runs, 1);
  Util::delayAction(w.host, 1.0, [&] { ++runs; });
  w.driver->seconds(0.5);
  // The owner goes away with its screen at 0.5 s, halfway through the wait. The 2 s that follow
  // would be more than enough for an action that had survived.
  w.engine->openScreen("W2");
  w.driver->seconds(2);
  EXPECT_EQ(runs, 1);
}

TEST(ScreenWake, OnThenOffLeavesOneSecond) {
  WalletScreen w;
  Util::screenOn();
  EXPECT_EQ(w.engine->sleepTimeout(), -1);
  EXPECT_EQ(w.engine->headless()->sleepTimeout, -1);
  Util::screenOff();
  EXPECT_EQ(w.engine->sleepTimeout(), 1);
}
