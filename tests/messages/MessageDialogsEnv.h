/*
 * Gives dialog tests a main screen whose announcement reply and picture come from a local HTTP
 * server and whose wall clock is a value the test sets. A test prepares the reply with serve(), or
 * writes a kept message with store(), then calls load() and looks at the dialog through the path
 * helpers. The server's handlers and the test share the reply and picture under one mutex.
 */
#pragma once
#include <cstdio>  // before jpeglib.h

#include <jpeglib.h>
#include <png.h>

#include <chrono>
#include <cstdlib>
#include <vector>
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

// A PNG (or JPEG) of the given size in one colour.
inline std::string makePicture(int w, int h, bool jpeg) {
  std::vector<uint8_t> rgba;
  for (int i = 0; i < w * h; ++i) rgba.insert(rgba.end(), {0x3D, 0x7B, 0xF2, 0xFF});
  if (!jpeg) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = uint32_t(w);
    image.height = uint32_t(h);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t length = 0;
    // This first pass has no buffer and just asks for the encoded size; the second writes into a
    // string of that size, and length then holds the bytes used.
    png_image_write_to_memory(&image, nullptr, &length, 0, rgba.data(), 0, nullptr);
    std::string png(length, '\0');
    png_image_write_to_memory(&image, png.data(), &length, 0, rgba.data(), 0, nullptr);
    png.resize(length);
    return png;
  }
  jpeg_compress_struct info;
  jpeg_error_mgr error;
  info.err = jpeg_std_error(&error);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = JDIMENSION(w);
  info.image_height = JDIMENSION(h);
  info.input_components = 4;
  // Four-byte pixels need libjpeg-turbo's extended colour space. It is set before
  // jpeg_set_defaults, which derives the output settings from it.
  info.in_color_space = JCS_EXT_RGBA;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 90, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = rgba.data() + size_t(info.next_scanline) * w * 4;
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  // Given a null buffer, jpeg_mem_dest has the library allocate one with malloc, so the bytes are
  // copied out here and the buffer is released with free.
  std::string out(reinterpret_cast<char*>(buffer), size);
  free(buffer);
  return out;
}
inline std::string makePng(int w, int h) { return makePicture(w, h, false); }

// Fields are quoted but not escaped, so they must hold no quotes or backslashes. {"1", "5"} gives
// ["1","5"], and no fields give [].
inline std::string answer(const std::vector<std::string>& fields) {
  std::string out = "[";
  for (size_t i = 0; i < fields.size(); ++i) out += (i ? ",\"" : "\"") + fields[i] + "\"";
  return out + "]";
}

// The main screen with the endpoint and image host on a local server, on a
// calendar the test moves.
struct Announcements : testing_support::EngineFixture {
  testing_support::LocalHttp http;
  // Taken by the handlers on the server's threads and by serve() and servePicture() on the test's
  // thread, to guard reply, replyStatus and picture.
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
    // The lambda reads today when it is called, so moving the date takes effect at once. It
    // captures this, hence the reset in the destructor.
    platform::WallClock::setSource([this] { return today; });
    Util::lastOpenedUrl().clear();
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
    // Frames run until no transfer is active, then one more lets the screen act on the last
    // result.
    testing_support::runFramesUntil(*driver, [this] { return engine->web().activeTransfers() == 0; });
    driver->frames(1);
  }
  std::string record() { return engine->prefs().getString(DialogNotification::KEY_RECORD, ""); }
  // A message kept from an earlier load, with the first load already done.
  void store(const std::vector<std::string>& fields) {
    std::string r;
    // Joined with semicolons and no escaping: {"1", "5"} becomes 1;5, so a field must not contain
    // a semicolon.
    for (size_t i = 0; i < fields.size(); ++i) r += (i ? ";" : "") + fields[i];
    engine->prefs().setString(DialogNotification::KEY_RECORD, r);
    engine->prefs().setInt(DialogNotification::KEY_FIRST_OPEN, 1);
  }

  static inline const std::string kBody = "Canvas/Dialogs/DialogNotification/Body";
  platform::Element* body() { return engine->find(kBody); }
  bool shown() { return body() && body()->activeInHierarchy(); }
  platform::Element* part(const std::string& path) { return engine->find(kBody + "/ImageBackground/" + path); }
  // False for a missing part as well as a hidden one, so a mistyped path also looks hidden.
  bool visible(const std::string& path) {
    auto* e = part(path);
    return e && e->activeInHierarchy();
  }
  std::string text(const std::string& path) { return driver->text(kBody + "/ImageBackground/" + path); }
  void press(const std::string& button) { driver->click(kBody + "/ImageBackground/Buttons2/" + button); }
};

}  // namespace messages_env
