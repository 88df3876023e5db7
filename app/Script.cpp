/*
 * Reads a script into a list of checked commands and replays them against a Runner. load reads the
 * file and hands its text to parse, which the web page calls directly; parse refuses unknown
 * commands, bad wait times and unknown keys before anything runs. run then passes the commands in
 * order to runCommand, which acts through the runner's engine and driver and reports a failure
 * with its file and line.
 */
#include "app/Script.h"

#include <cstdlib>
#include <fstream>
#include <ostream>
#include <sstream>
#include <stdexcept>

#include "app/Options.h"
#include "app/Runner.h"
#include "platform/InputField.h"
#include "platform/Text.h"

using namespace platform;

namespace {
bool needsArgument(const std::string& name) { return name != "type"; }

// Keep in step with the branches of runCommand: a name listed here without a branch there would
// pass as a success and do nothing.
const char* const kCommands[] = {"wait", "click", "type", "key", "expect-screen", "print", "screenshot"};

bool known(const std::string& name) {
  for (const char* c : kCommands)
    if (name == c) return true;
  return false;
}
}  // namespace

bool Script::load(const std::string& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot read the script \"" + file + "\"";
    return false;
  }
  file_ = file;
  std::stringstream ss;
  ss << in.rdbuf();
  return parse(ss.str(), error);
}

bool Script::parse(const std::string& text, std::string& error) {
  commands_.clear();
  int number = 0;
  for (std::string raw : text::split(text, '\n')) {
    ++number;
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    std::string line = text::trim(raw);
    if (line.empty() || line[0] == '#') continue;
    size_t space = line.find_first_of(" \t");
    Command c;
    c.line = number;
    c.name = text::toLower(line.substr(0, space));
    // The argument is the rest of the line, spaces and all (paths and texts may have them).
    c.arg = space == std::string::npos ? "" : text::trim(line.substr(space + 1));
    auto fail = [&](const std::string& why) {
      error = file_ + ":" + std::to_string(number) + ": " + why;
      return false;
    };
    if (!known(c.name)) return fail("unknown command \"" + c.name + "\"");
    if (needsArgument(c.name) && c.arg.empty()) return fail(c.name + " needs an argument");
    // Checked here so that runCommand can convert the text with a bare strtod.
    if (c.name == "wait") {
      double s;
      if (!Options::parseSeconds(c.arg, s))
        return fail("wait needs a number of seconds from 0 to 1000000 (like 2 or 0.5), not \"" + c.arg + "\"");
    }
    if (c.name == "key" && keyFromName(c.arg) == Key::None) return fail("unknown key \"" + c.arg + "\"");
    commands_.push_back(std::move(c));
  }
  return true;
}

// main asks this before it creates the engine, since a headless run needs the SDL backend just
// when pictures are wanted.
bool Script::takesScreenshots() const {
  for (auto& c : commands_)
    if (c.name == "screenshot") return true;
  return false;
}

bool Script::run(Runner& runner, std::ostream& out, std::ostream& err) const {
  for (const Command& c : commands_) {
    if (!runCommand(c, runner, out, err)) return false;
    runner.resync();
  }
  return true;
}

bool Script::runCommand(const Command& c, Runner& runner, std::ostream& out, std::ostream& err) const {
  Engine& engine = runner.engine();
  Driver& driver = runner.driver();
  auto fail = [&](const std::string& why) {
    err << "vorla-trivia: " << file_ << ":" << c.line << ": " << c.name << ": " << why << "\n";
    return false;
  };
  // A quit caused by the last command is no failure; one with commands still to come is.
  if (engine.quitRequested()) return fail("the program quit before this command");
  try {
    if (c.name == "wait") {
      runner.run(std::strtod(c.arg.c_str(), nullptr));
    } else if (c.name == "click") {
      driver.click(c.arg);
    } else if (c.name == "type") {
      // Without a focused field, the first active and interactable one found gets the focus. The
      // second check below catches a screen where that gave none.
      if (!engine.focusedField()) {
        for (InputField* f : engine.findComponents<InputField>())
          if (f->isActiveAndEnabled() && f->interactable) {
            f->focus();
            break;
          }
      }
      if (!engine.focusedField()) return fail("no text field to type into on screen \"" + engine.currentScreen() + "\"");
      driver.type(c.arg);
    } else if (c.name == "key") {
      driver.key(keyFromName(c.arg));
    } else if (c.name == "expect-screen") {
      // Compares at once, without waiting for a change of screen, and exactly: parse lowers the
      // case of command names but not of arguments, so "mainscene" does not match "MainScene".
      if (engine.currentScreen() != c.arg)
        return fail("expected screen \"" + c.arg + "\", but \"" + engine.currentScreen() + "\" is showing");
    } else if (c.name == "print") {
      out << driver.text(c.arg) << "\n";
      // Flushed so that a tool reading the output through a pipe gets the text before the next
      // command runs.
      out.flush();
    } else if (c.name == "screenshot") {
      std::string error;
      if (!runner.screenshot(c.arg, error)) return fail(error);
    }
  } catch (const std::exception& e) {
    return fail(e.what());
  }
  return true;
}
