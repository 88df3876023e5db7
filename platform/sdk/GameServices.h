#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace platform {
class Element;
}

namespace platform::sdk {

// The game-services client the game talks to: sign-in, score reports,
// achievement progress and the client's own screens. Callbacks arrive on a
// later frame, as they do from a real client.
class GameServicesClient {
 public:
  virtual ~GameServicesClient() = default;
  virtual void activate(bool debugLog) = 0;
  virtual void authenticate(std::function<void(bool)> done) = 0;
  virtual bool isAuthenticated() const = 0;
  virtual void reportScore(int64_t score, const std::string& leaderboard, std::function<void(bool)> done) = 0;
  virtual void reportProgress(const std::string& achievement, double progress, std::function<void(bool)> done) = 0;
  virtual void showLeaderboards() = 0;
  virtual void showLeaderboard(const std::string& leaderboard) = 0;
  virtual void showAchievements() = 0;
};

// The desktop client: the player signs in as the local player; scores and
// unlocked achievements are kept in a file of the private data folder and
// shown in overlays drawn over the game.
class LocalGameServices : public GameServicesClient {
 public:
  enum class SignInOutcome { Success, Failure, Cancelled };
  struct Score {
    int64_t score;
    std::string date;  // YYYY-MM-DD, local time
  };
  struct Catalogue {
    // Leaderboard and achievement identifiers in display order, with names.
    std::vector<std::pair<std::string, std::string>> leaderboards;
    std::vector<std::pair<std::string, std::string>> achievements;
    std::string leaderboardsTitle = "Leaderboards";
    std::string achievementsTitle = "Achievements";
    std::string lockedText = "Locked";
    std::string emptyText = "-";
    std::string closeText = "OK";
    // How a stored date (YYYY-MM-DD) is shown; as it is by default.
    std::function<std::string(const std::string&)> showDate;
  };

  // The engine's one client (made on first use, on the private data folder).
  static LocalGameServices& instance();

  explicit LocalGameServices(std::filesystem::path file);
  ~LocalGameServices() override;
  LocalGameServices(const LocalGameServices&) = delete;
  LocalGameServices& operator=(const LocalGameServices&) = delete;

  void activate(bool debugLog) override;
  void authenticate(std::function<void(bool)> done) override;
  bool isAuthenticated() const override { return signedIn_; }
  void reportScore(int64_t score, const std::string& leaderboard, std::function<void(bool)> done) override;
  void reportProgress(const std::string& achievement, double progress, std::function<void(bool)> done) override;
  void showLeaderboards() override;
  void showLeaderboard(const std::string& leaderboard) override;
  void showAchievements() override;

  // Tests script what the next sign-ins answer (then it goes back to success).
  void scriptSignIn(SignInOutcome outcome) { scripted_.push_back(outcome); }
  void signOut() { signedIn_ = false; }
  void setCatalogue(Catalogue c) { catalogue_ = std::move(c); }

  bool isActive() const { return active_; }
  int signInAttempts() const { return attempts_; }
  // Scores reported to a leaderboard, best first.
  std::vector<Score> scores(const std::string& leaderboard) const;
  bool isUnlocked(const std::string& achievement) const { return unlocked_.count(achievement) > 0; }
  // The day it was unlocked (YYYY-MM-DD), empty while locked.
  std::string unlockDate(const std::string& achievement) const {
    auto it = unlocked_.find(achievement);
    return it == unlocked_.end() ? "" : it->second;
  }
  const std::vector<std::string>& reportLog() const { return log_; }
  // The overlay on screen, if any.
  Element* overlay() const;
  // Writes what changed since the last save to disk (synced). False when
  // it could not: the changes stay and are written at the next chance.
  bool flush();
  bool hasUnsaved() const { return dirty_; }

 private:
  void deliver(std::function<void(bool)> done, bool ok);
  void load();
  bool save() const;
  void attach();
  void showOverlay(const std::string& title, const std::vector<std::pair<std::string, std::string>>& rows);

  std::filesystem::path file_;
  bool active_ = false;
  bool signedIn_ = false;
  int attempts_ = 0;
  std::vector<SignInOutcome> scripted_;
  std::map<std::string, std::vector<Score>> scores_;
  std::map<std::string, std::string> unlocked_;  // id -> date
  std::vector<std::string> log_;
  Catalogue catalogue_;
  std::string shownDate(const std::string& date) const;
  bool dirty_ = false;
  bool profileElsewhere_ = false;  // this run saves nothing of the player's
  int saver_ = 0;  // the engine's saver that flushes at pause and quit
};

}  // namespace platform::sdk
