#pragma once
#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <mutex>
#include <string>

#include "messages/DialogNotification.h"
#include "platform/Element.h"
#include "platform/Label.h"
#include "platform/Picture.h"
#include "platform/WallClock.h"
#include "platform/Web.h"
#include "screens/Screens.h"
#include "shell/Util.h"
#include "tests/support/LocalHttp.h"
#include "tests/support/TestEnv.h"

namespace messages_env {

// A PNG (or JPEG) of the given size, drawn with SDL.
inline std::string makePicture(int w, int h, bool jpeg) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0x3D, 0x7B, 0xF2, 0xFF));
  std::string bmp(static_cast<size_t>(w) * h * 4 + 4096, '\0');
  SDL_RWops* rw = SDL_RWFromMem(bmp.data(), static_cast<int>(bmp.size()));
  SDL_SaveBMP_RW(s, rw, 0);
  bmp.resize(static_cast<size_t>(SDL_RWtell(rw)));
  SDL_RWclose(rw);
  std::string out;
  if (jpeg) {
    std::string buf(static_cast<size_t>(w) * h * 4 + 4096, '\0');
    SDL_RWops* j = SDL_RWFromMem(buf.data(), static_cast<int>(buf.size()));
    IMG_SaveJPG_RW(s, j, 0, 90);
    buf.resize(static_cast<size_t>(SDL_RWtell(j)));
    SDL_RWclose(j);
    out = buf;
  }
  SDL_FreeSurface(s);
  if (jpeg) return out;
  // BMP is not taken from the web, so it goes through SDL2_image directly.
  SDL_RWops* in = SDL_RWFromConstMem(bmp.data(), static_cast<int>(bmp.size()));
  SDL_Surface* loaded = SDL_LoadBMP_RW(in, 1);
  std::string png(static_cast<size_t>(w) * h * 4 + 4096, '\0');
  SDL_RWops* o = SDL_RWFromMem(png.data(), static_cast<int>(png.size()));
  IMG_SavePNG_RW(loaded, o, 0);
  png.resize(static_cast<size_t>(SDL_RWtell(o)));
  SDL_RWclose(o);
  SDL_FreeSurface(loaded);
  return png;
}
inline std::string makePng(int w, int h) { return makePicture(w, h, false); }

inline std::string answer(const std::vector<std::string>& fields) {
  std::string out = "[";
  for (size_t i = 0; i < fields.size(); ++i) out += (i ? ",\"" : "\"") + fields[i] + "\"";
  return out + "]";
}

// The main screen with the endpoint and image host on a local server, on a
// calendar the test moves.
struct Announcements : testing_support::EngineFixture {
  testing_support::LocalHttp http;
  std::mutex mutex;
  std::string reply = "[]";
  int replyStatus = 200;
  std::string picture = makePng(64, 48);
  std::chrono::system_clock::time_point today;

  Announcements() {
    platform::Log::setQuiet(true);
    http.server().Get("/messages", [this](const httplib::Request&, httplib::Response& res) {
      std::lock_guard<std::mutex> lock(mutex);
      res.status = replyStatus;
      res.set_content(reply, "application/json");
    });
    http.server().Get("/img/uc", [this](const httplib::Request&, httplib::Response& res) {
      std::lock_guard<std::mutex> lock(mutex);
      res.set_content(picture, "image/png");
    });
    http.start();
    engine->app().setValue("notifications.endpoint", http.base() + "/messages");
    engine->app().setValue("notifications.imageHost", http.base() + "/img/");
    engine->prefs().setString("IDIOMA", "en");
    registerScreens(*engine);
    // Noon, so that a day later is another date in every time zone.
    today = std::chrono::system_clock::from_time_t(1766577600);  // 2025-12-24 12:00 UTC
    platform::WallClock::setSource([this] { return today; });
    Util::lastOpenedUrl.clear();
  }
  ~Announcements() { platform::WallClock::setSource(nullptr); }

  void serve(const std::string& body, int status = 200) {
    std::lock_guard<std::mutex> lock(mutex);
    reply = body;
    replyStatus = status;
  }
  void servePicture(const std::string& bytes) {
    std::lock_guard<std::mutex> lock(mutex);
    picture = bytes;
  }
  void nextDay(int days = 1) { today += std::chrono::hours(24 * days); }

  // Opens the main screen and lets its downloads finish.
  void load() {
    driver->open("MainScene");
    settle();
  }
  void settle() {
    testing_support::runFramesUntil(*driver, [this] { return engine->web().activeTransfers() == 0; });
    driver->frames(1);
  }
  std::string record() { return engine->prefs().getString(DialogNotification::KEY_RECORD, ""); }
  // A message kept from an earlier load, with the first load already done.
  void store(const std::vector<std::string>& fields) {
    std::string r;
    for (size_t i = 0; i < fields.size(); ++i) r += (i ? ";" : "") + fields[i];
    engine->prefs().setString(DialogNotification::KEY_RECORD, r);
    engine->prefs().setInt(DialogNotification::KEY_FIRST_OPEN, 1);
  }

  static inline const std::string kBody = "Canvas/Dialogs/DialogNotification/Body";
  platform::Element* body() { return engine->find(kBody); }
  bool shown() { return body() && body()->activeInHierarchy(); }
  platform::Element* part(const std::string& path) { return engine->find(kBody + "/ImageBackground/" + path); }
  bool visible(const std::string& path) {
    auto* e = part(path);
    return e && e->activeInHierarchy();
  }
  std::string text(const std::string& path) { return driver->text(kBody + "/ImageBackground/" + path); }
  void press(const std::string& button) { driver->click(kBody + "/ImageBackground/Buttons2/" + button); }
};

}  // namespace messages_env
