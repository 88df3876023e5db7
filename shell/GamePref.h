#pragma once
#include <string>

// Typed accessors for the game in progress, read and written straight
// through the preference store.
class GamePref {
 public:
  static constexpr int TEMA_SABIO_TEMA = 1;
  static constexpr int TEMA_DIEZ_PREGUNTAS = 2;
  static constexpr int TEMA_DUELO = 3;
  static constexpr int TEMA_ULTIMA_LLAMADA = 4;
  static constexpr int TEMA_CALCULADORA = 5;
  static constexpr int TEMA_RETO = 6;

  static int getGameMode();
  static void saveGameMode(int gamemode);
  static int getPoints();
  static void savePoints(int points);
  static int getNivell();
  static void saveNivell(int nivell);
  static int getBestScore();
  static void saveBestScore(int score);
  // Right answers in the game being played (every mode counts them; the
  // finish screen shows them). Reset when a mode starts.
  static int getCorrectes();
  static void saveCorrectes(int n);

  // Key builders, exposed for the few places that need them.
  static std::string pointsKey();
  static std::string nivellKey();
  static std::string bestScoreKey();
};

// The advertising switch.
class Admob {
 public:
  static void setIsAdmob(bool isAdmob);
  static bool isAdmob();
};
