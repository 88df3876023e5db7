/*
 * Builds a random chain of calculations as strings: a start number, then seven entries of the form
 * "operation;second number". Each turn picks an operation the running number allows, picks a
 * second number to suit it, and computes the new running number, which decides what the next turn
 * may do. The four operations start out owed; one that is still owed and possible is preferred,
 * and it leaves the list once picked.
 */
#include "modes/GenerarCadenaOperacions.h"

#include <algorithm>

#include "platform/Clock.h"
#include "platform/Engine.h"
#include "shell/Logs.h"

std::vector<std::string> GenerarCadenaOperacions::getCadenaOperacions() {
  return getCadenaOperacions(platform::Engine::current().random());
}

std::vector<std::string> GenerarCadenaOperacions::getCadenaOperacions(platform::Random& random) {
  std::vector<int> obligatories{1, 2, 3, 4};
  const std::vector<int> extres{1, 2, 3};  // division only while it is still owed
  std::vector<std::string> chain;
  int n = random.range(INICIAL_MIN, INICIAL_MAX);
  chain.push_back(std::to_string(n));
  Logs::info(chain.back());
  int previous = -1;
  for (int step = 0; step < 7; ++step) {
    // The first step is always an addition and does not pay off the owed one.
    int op = step == 0 ? 1 : obtenirOperacio(random, n, obligatories, extres, previous);
    previous = op;
    // Drawn from the number before the operation; n is replaced only after the entry has been
    // stored.
    int s = obtenirSegonNumero(random, n, op);
    chain.push_back(std::to_string(op) + ";" + std::to_string(s));
    Logs::info(chain.back());
    n = obtenirNouNumero(n, op, s);
    Logs::info(std::to_string(n));
  }
  return chain;
}

int GenerarCadenaOperacions::obtenirOperacio(platform::Random& random, int numero,
                                             std::vector<int>& operacionsObligatories,
                                             const std::vector<int>& operacionsExtres, int operacioAnterior) {
  std::vector<int> candidates;
  if (operacioAnterior != -1)
    for (int op : operacionsObligatories)
      if (esOperacioPossible(numero, op)) candidates.push_back(op);
  // The extras step in only when nothing owed is possible. With just division owed and a prime
  // number, for example, one of them is taken and division stays owed.
  if (candidates.empty())
    for (int op : operacionsExtres)
      if (esOperacioPossible(numero, op)) candidates.push_back(op);
  if (candidates.empty()) return 1;  // unreachable: below 170 adds, above 40 subtracts
  int pick = candidates[random.range(0, static_cast<int>(candidates.size()))];
  // An operation follows itself only when it is the sole candidate. With 1 before and candidates
  // 1, 2, 3, drawing 1 removes it and draws again from 2 and 3.
  if (pick == operacioAnterior && candidates.size() >= 2) {
    candidates.erase(std::find(candidates.begin(), candidates.end(), pick));
    pick = candidates[random.range(0, static_cast<int>(candidates.size()))];
  }
  auto owed = std::find(operacionsObligatories.begin(), operacionsObligatories.end(), pick);
  // A pick from the extras may not be owed, hence the test before erasing.
  if (owed != operacionsObligatories.end()) operacionsObligatories.erase(owed);
  return pick;
}

int GenerarCadenaOperacions::obtenirSegonNumero(platform::Random& random, int numero, int operacio) {
  switch (operacio) {
    case 1:
      return random.range(SUMA_RESTA_MIN, SUMA_RESTA_MAX);
    case 2:
      // The upper end of range is exclusive, as its use for indexes shows, so at most numero - 1
      // is taken away and the result stays at least 1.
      if (numero > SUMA_RESTA_MIN) return random.range(SUMA_RESTA_MIN, std::min(numero, SUMA_RESTA_MAX));
      return random.range(1, numero);
    case 3: {
      int m = MULTIPLICACIO_MIN;
      int p = MULTIPLICACIO_MIN * numero;
      // p is kept equal to m * numero. As m itself is excluded from the draw, the product stays
      // below NUMERO_MAX: if 4 * 50 is the first to reach it, 50 is multiplied by 3 at most.
      while (p < NUMERO_MAX && m < MULTIPLICACIO_MAX) {
        ++m;
        p += numero;
      }
      return random.range(MULTIPLICACIO_MIN, m);
    }
    case 4: {
      std::vector<int> d = getDivisors(numero);
      if (d.empty()) return 1;  // never asked for: division needs a divisor
      return d[random.range(0, static_cast<int>(d.size()))];
    }
    default:
      return 0;
  }
}

int GenerarCadenaOperacions::obtenirNouNumero(int numero, int operacio, int segonNumero) {
  switch (operacio) {
    case 1: return numero + segonNumero;
    case 2: return numero - segonNumero;
    case 3: return numero * segonNumero;
    case 4: return segonNumero == 0 ? 0 : numero / segonNumero;
    default: return 0;
  }
}

bool GenerarCadenaOperacions::esOperacioPossible(int numero, int operacio) {
  switch (operacio) {
    case 1: return numero < NUMERO_MAX;
    case 2: return numero > MINIM_RESTA_DIVISIO;
    // Below a third, even a factor of 3 cannot reach NUMERO_MAX.
    case 3: return numero < NUMERO_MAX / 3;
    case 4: return numero > MINIM_RESTA_DIVISIO && teDivisors(numero);
    default: return true;
  }
}

std::vector<int> GenerarCadenaOperacions::getDivisors(int numero) {
  std::vector<int> out;
  // 1 and the number itself are left out, so no division is trivial: 12 gives 2, 3, 4 and 6, and a
  // prime gives an empty list.
  for (int d = 2; d <= numero - 1; ++d)
    if (numero % d == 0) out.push_back(d);
  return out;
}

bool GenerarCadenaOperacions::teDivisors(int numero) {
  if (numero < 3) return false;
  // Must cover the same range as getDivisors, because a yes here promises obtenirSegonNumero a
  // list that is not empty. It stops at the first hit.
  for (int d = 2; d <= numero - 1; ++d)
    if (numero % d == 0) return true;
  return false;
}
