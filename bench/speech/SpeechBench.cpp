// What reading a question aloud costs the frame it starts in: espeak-ng
// synthesises on the main thread, so the time per question, per voice, is
// a hitch the player may see. Prints milliseconds per question and how many
// times faster than real time the synthesis runs.
#include <chrono>
#include <cstdio>
#include <string>

#include "language/TextToSpeechVorla.h"
#include "platform/Speech.h"

using Clock = std::chrono::steady_clock;

int main() {
  struct Case {
    const char* code;
    const char* text;
  };
  const Case cases[] = {
      {"es", "¿Cuál de estos países es más pequeño que Venezuela? 1: Brasil. 2: Malí. 3: Perú. 4: Paraguay."},
      {"en", "Which of these countries is smaller in area than Venezuela? 1: Brazil. 2: Mali. 3: Peru. 4: Paraguay."},
      {"fr", "Lequel de ces pays est plus petit que le Venezuela ? 1: Brésil. 2: Mali. 3: Pérou. 4: Paraguay."},
      {"pt", "Qual destes países é menor do que a Venezuela? 1: Brasil. 2: Mali. 3: Peru. 4: Paraguai."},
      {"it", "Quale di questi paesi è più piccolo del Venezuela? 1: Brasile. 2: Mali. 3: Perù. 4: Paraguay."},
      {"de", "Welches dieser Länder ist kleiner als Venezuela? 1: Brasilien. 2: Mali. 3: Peru. 4: Paraguay."},
      {"hu", "Melyik ország kisebb Venezuelánál? 1: Brazília. 2: Mali. 3: Peru. 4: Paraguay."},
      {"ru", "Какая из этих стран меньше Венесуэлы? 1: Бразилия. 2: Мали. 3: Перу. 4: Парагвай."},
      {"nl", "Welk van deze landen is kleiner dan Venezuela? 1: Brazilië. 2: Mali. 3: Peru. 4: Paraguay."},
  };
  auto& speech = platform::Speech::instance();
  constexpr int kRuns = 20;
  for (const Case& c : cases) {
    speech.initialise(TextToSpeechVorla::localeOf(c.code), TextToSpeechVorla::preferredEngine);
    size_t samples = speech.synthesise(c.text).size();  // warms the voice's dictionary
    auto t0 = Clock::now();
    for (int i = 0; i < kRuns; ++i) samples = speech.synthesise(c.text).size();
    double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count() / kRuns;
    double seconds = static_cast<double>(samples) / speech.sampleRate();
    std::printf("  speech %s: %.1f ms per question, %.1f s of audio, %.0fx real time\n", c.code, ms, seconds,
                seconds * 1000 / ms);
  }
  speech.shutdown();
  return 0;
}
