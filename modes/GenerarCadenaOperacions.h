#pragma once
#include <string>
#include <vector>

namespace platform {
class Random;
}

// The calculator mode's chain: a starting number and seven steps "code;number"
// whose running results stay whole and small enough to do in one's head.
// Codes: 1 addition, 2 subtraction, 3 multiplication, 4 exact division.
class GenerarCadenaOperacions {
 public:
  static constexpr int NUMERO_MAX = 170;
  static constexpr int INICIAL_MIN = 10;
  static constexpr int INICIAL_MAX = 30;
  static constexpr int MULTIPLICACIO_MIN = 3;
  static constexpr int MULTIPLICACIO_MAX = 9;
  static constexpr int SUMA_RESTA_MIN = 7;
  static constexpr int SUMA_RESTA_MAX = 30;
  static constexpr int MINIM_RESTA_DIVISIO = 40;

  // Draws from the engine's random source, so --seed repeats a chain.
  static std::vector<std::string> getCadenaOperacions();
  static std::vector<std::string> getCadenaOperacions(platform::Random& random);

  static int obtenirOperacio(platform::Random& random, int numero, std::vector<int>& operacionsObligatories,
                             const std::vector<int>& operacionsExtres, int operacioAnterior);
  static int obtenirSegonNumero(platform::Random& random, int numero, int operacio);
  static int obtenirNouNumero(int numero, int operacio, int segonNumero);
  static bool esOperacioPossible(int numero, int operacio);
  static std::vector<int> getDivisors(int numero);
  static bool teDivisors(int numero);
};
