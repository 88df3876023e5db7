// The bare baselines of the benchmark suite: the least a program needs to do
// the same jobs as the game, with the same libraries.
//   bare start [DIR]        open the profile in DIR (created on a first start: a
//                           preference table in WAL mode, its values in one
//                           transaction), open a 540x960 window, draw one label,
//                           present once, sync the profile and quit
//   bare animate SECS SKIP  move one label every frame for SECS seconds, paced like the
//                           game's loop, and print the frame-stats lines the game prints
// Both quit as the game does: the GL driver finishes the last picture and the
// process ends without tearing the window down.
#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {
// Answers the path of the installed font that fontconfig finds closest to the requested family, or
// an empty string when there is no match.
std::string fontFile() {
  FcInit();
  std::string out;
  FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>("DejaVu Sans"));
  // Both substitutions have to be done before FcFontMatch, which expects a pattern already filled
  // in.
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult res;
  if (FcPattern* m = FcFontMatch(nullptr, pat, &res)) {
    FcChar8* file = nullptr;
    // The path belongs to the matched pattern, so it is copied before that pattern is destroyed.
    if (FcPatternGetString(m, FC_FILE, 0, &file) == FcResultMatch) out = reinterpret_cast<char*>(file);
    FcPatternDestroy(m);
  }
  FcPatternDestroy(pat);
  return out;
}

// User plus system time of the whole process, all threads included.
double cpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

double now() { return static_cast<double>(SDL_GetPerformanceCounter()) / SDL_GetPerformanceFrequency(); }

// What a start does with the player's profile: read it, count the launch.
bool openProfile(const std::string& dir) {
  ::mkdir(dir.c_str(), 0700);
  sqlite3* db = nullptr;
  if (sqlite3_open((dir + "/preferences.sqlite").c_str(), &db) != SQLITE_OK) return false;
  const char* sql =
      "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
      "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY, value);"
      "SELECT key, value FROM prefs;"
      "BEGIN; INSERT OR IGNORE INTO prefs VALUES ('coins', 250), ('language', 'es'), ('launches', 0);"
      "UPDATE prefs SET value = value + 1 WHERE key = 'launches'; COMMIT;";
  bool ok = sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(db);
  return ok;
}

[[noreturn]] void quitAsTheGameDoes(SDL_Renderer* r) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(r, &info) == 0 && !(info.flags & SDL_RENDERER_SOFTWARE)) {
    using Finish = void (*)();
    if (auto finish = reinterpret_cast<Finish>(SDL_GL_GetProcAddress("glFinish"))) finish();
  }
  std::fflush(nullptr);
  std::_Exit(0);
}
}  // namespace

int main(int argc, char** argv) {
  bool animate = argc >= 2 && std::strcmp(argv[1], "animate") == 0;
  double seconds = animate && argc >= 3 ? std::atof(argv[2]) : 3;
  double skip = animate && argc >= 4 ? std::atof(argv[3]) : 0.5;
  if (!animate && argc >= 3 && !openProfile(argv[2])) return 1;
  if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) return 3;
  SDL_Window* w = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960, SDL_WINDOW_SHOWN);
  if (!w) return 3;
  SDL_Renderer* r = SDL_CreateRenderer(w, -1, SDL_RENDERER_PRESENTVSYNC);
  if (!r) r = SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE);
  TTF_Font* font = TTF_OpenFont(fontFile().c_str(), 48);
  if (!r || !font) return 3;
  SDL_Surface* s = TTF_RenderUTF8_Blended(font, "Vorla Trivia", SDL_Color{255, 200, 61, 255});
  SDL_Texture* label = SDL_CreateTextureFromSurface(r, s);
  SDL_Rect dst{270 - s->w / 2, 200, s->w, s->h};
  SDL_FreeSurface(s);

  auto frame = [&](int x) {
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
    }
    SDL_SetRenderDrawColor(r, 0x1B, 0x1F, 0x3B, 255);
    SDL_RenderClear(r);
    dst.x = x;
    SDL_RenderCopy(r, label, nullptr, &dst);
    SDL_RenderPresent(r);
  };
  if (!animate) {
    frame(dst.x);
  } else {
    const double frameTime = 1.0 / 60;
    double start = now(), statsFrom = start + skip, cpu0 = 0;
    std::vector<double> intervals;
    double last = 0;
    int frames = 0;
    for (int i = 0;; ++i) {
      double t = now();
      if (t - start >= seconds) break;
      bool counted = t >= statsFrom;
      if (counted && cpu0 == 0) cpu0 = cpuSeconds();  // the whole process, from the first counted frame on
      frame(40 + (i * 4) % 300);
      double after = now();
      if (counted) {
        if (last > 0) intervals.push_back(after - last);
        last = after;
        ++frames;
      }
      double rest = t + frameTime - after;
      if (rest > 0.0005) SDL_Delay(static_cast<Uint32>(rest * 1000));
    }
    double cpu = cpuSeconds() - cpu0;
    std::vector<double> inOrder = intervals;
    std::sort(intervals.begin(), intervals.end());
    auto pct = [&](double p) {
      return intervals.empty() ? 0.0 : intervals[std::min(intervals.size() - 1, static_cast<size_t>(p * intervals.size()))];
    };
    std::printf("frame-stats: frames=%d cpu_ms=%.1f p50_ms=%.2f p99_ms=%.2f\nframe-intervals:", frames, cpu * 1000,
                pct(0.5) * 1000, pct(0.99) * 1000);
    for (double v : inOrder) std::printf(" %.2f", v * 1000);
    std::printf("\n");
  }
  quitAsTheGameDoes(r);
}
