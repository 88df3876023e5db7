#pragma once
#include <iosfwd>
#include <string>
#include <vector>

class Runner;

// A script drives the program from outside, one command a line:
//   wait SECONDS        run that long
//   click PATH          press and release the element at PATH
//   type TEXT           type into the focused text field (or the first one)
//   key NAME            escape, enter, backspace, 0-9, ...
//   expect-screen NAME  fail unless that screen is showing
//   print PATH          write the text of the label at PATH (or under it)
//   screenshot FILE     write the picture as PNG
// Blank lines and lines starting with # are skipped.
class Script {
 public:
  struct Command {
    int line = 0;
    std::string name;
    std::string arg;
  };

  // Reads and checks every line; false with a message naming the line.
  bool load(const std::string& file, std::string& error);
  bool parse(const std::string& text, std::string& error);
  bool takesScreenshots() const;
  const std::vector<Command>& commands() const { return commands_; }

  // Runs the commands in order; stops at the first failure, writes it to err
  // and answers false.
  bool run(Runner& runner, std::ostream& out, std::ostream& err) const;
  // Runs one command (a wait runs the runner that long).
  bool runCommand(const Command& c, Runner& runner, std::ostream& out, std::ostream& err) const;

 private:
  std::string file_ = "script";
  std::vector<Command> commands_;
};
