#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/AppInfo.h"
#include "platform/Backend.h"
#include "platform/Clock.h"
#include "platform/DataFolderLock.h"
#include "platform/Display.h"
#include "platform/Element.h"
#include "platform/GameState.h"
#include "platform/Input.h"
#include "platform/PreferenceStore.h"
#include "platform/Types.h"

namespace platform {

class InputField;
class WebClient;

// The framework: the live tree (current screen + survivors), the screen and
// template registries, the frame loop, the clock, random source, preference
// store, application information and the game's state. One at a time; game
// code reaches it through Engine::current().
class Engine {
 public:
  struct Options {
    std::filesystem::path packageDir;  // holds assets/
    std::filesystem::path dataDir;     // private data folder
    std::optional<uint32_t> seed;      // seeds every random source
    Vec2 referenceSize{1080, 1920};
    bool editor = false;               // the development environment
    // The data folder's lock, when the program took it before the engine
    // (before its log); otherwise the engine takes it, waiting this long for
    // a copy that is quitting.
    std::shared_ptr<DataFolderLock> folderLock;
    int folderWaitMs = 2000;
  };
  using Builder = std::function<void(Element& root)>;

  explicit Engine(Options options);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& current();
  static bool exists();

  Clock& clock() { return clock_; }
  Random& random() { return random_; }
  PreferenceStore& prefs() { return prefs_; }
  // This run owns the data folder (no other copy of the game holds it) and
  // may write there.
  bool ownsDataDir() const { return options_.folderLock && options_.folderLock->owned(); }
  // A temporary folder of this run alone (made on first use, removed with
  // the engine), for files a copy that does not own the data folder needs.
  const std::filesystem::path& scratchDir();
  AppInfo& app() { return app_; }
  Display& display() { return display_; }
  // The game's own state: made as the game needs it, gone with the engine.
  GameState& state() { return state_; }
  Backend& backend() { return *backend_; }
  // Web requests, run in the frame's web step (made on first use).
  WebClient& web();
  // The engine does not own the backend; a null one means headless.
  void setBackend(Backend* backend);
  HeadlessBackend* headless() { return dynamic_cast<HeadlessBackend*>(backend_); }
  Vec2 referenceSize() const { return options_.referenceSize; }
  bool isEditor() const { return options_.editor; }

  // Screens and templates.
  void registerScreen(const std::string& name, Builder builder);
  void registerTemplate(const std::string& name, Builder builder);
  bool hasScreen(const std::string& name) const { return screens_.count(name) > 0; }
  std::vector<std::string> screenNames() const;
  // Opens a screen at the end of the current frame (at once when no frame runs).
  void openScreen(const std::string& name);
  const std::string& currentScreen() const { return currentScreen_; }
  const std::string& pendingScreen() const { return pendingScreen_; }
  int screenLoads() const { return screenLoads_; }
  Element* screenRoot() const { return screenRoot_.get(); }
  Element* persistentRoot() const { return persistentRoot_.get(); }
  // Builds a template under a parent (the current screen by default).
  Element* instantiate(const std::string& templateName, Element* parent = nullptr);
  // The element (moved to the persistent root) lives through screen changes.
  void keepAcrossScreens(Element* e);

  // Destruction happens at the end of the frame.
  void destroy(Element* e);
  void destroy(Component* c);

  // Lookup on the live tree. Paths start at the screen's top elements
  // ("Canvas/ButtonMode2"); survivors are searched after the screen.
  Element* find(std::string_view path) const;
  Element* findWithTag(const std::string& tag) const;
  std::vector<Element*> findAllWithTag(const std::string& tag) const;
  template <class T>
  std::vector<T*> findComponents(bool includeInactive = false) const;

  // Input, fed by the backend or the headless driver during the frame, and
  // the layer stack that decides who gets it (see Input and Layer).
  Input& input() { return input_; }
  const Input& input() const { return input_; }
  void keyDown(Key key) { input_.keyDown(key); }
  // A key of this frame, for the screen itself: false while a layer that
  // takes input is open over it. Components read keys with keyPressed().
  bool wasKeyPressed(Key key) const { return input_.wasKeyPressed(key); }
  void pointerDown(Vec2 position, int pointerId = 0) { input_.pointerDown(position, pointerId); }
  void pointerMove(Vec2 position, int pointerId = 0) { input_.pointerMove(position, pointerId); }
  void pointerUp(Vec2 position, int pointerId = 0) { input_.pointerUp(position, pointerId); }
  // Direct forms used by scripts and tests: the element is the target
  // (refused when a layer covers it).
  void pressElement(Element* e) { input_.pressElement(e); }
  void releaseElement(Element* e) { input_.releaseElement(e); }
  void textInput(const std::string& utf8) { input_.textInput(utf8); }
  Element* hitTest(Vec2 position) const { return input_.hitTest(position); }
  Element* hoveredElement() const { return input_.hovered(); }
  Element* pressedElement() const { return input_.pressed(); }
  InputField* focusedField() const { return input_.focused(); }
  void setFocus(InputField* field) { input_.setFocus(field); }

  // Web completions and similar pollers run once a frame after routines.
  int addPoller(std::function<void()> poll);
  void removePoller(int id);
  // Savers of other player files run where the preference store syncs in
  // full: pause, quit and the end of the engine (ids are never reused).
  int addSaver(std::function<void()> save);
  void removeSaver(int id) { savers_.erase(id); }
  bool hasSaver(int id) const { return savers_.count(id) > 0; }
  // The player may not come back: everything saved goes to disk now.
  void syncData();

  // One frame of the fixed order: input, start, fixed steps, update,
  // routines, web completions, pollers, deferred destroys, screen change, draw.
  void frame(double unscaledDelta);
  // Frames of a fixed length until `seconds` of unscaled time have passed.
  void runFor(double seconds, double frameDelta = 1.0 / 60.0);
  // Seconds of real time from now in which no frame has work unless input
  // comes (no update, fixed step, routine, screen change or destroy due):
  // 0 when the next frame has some.
  double quietFor() const;

  void quit();
  bool quitRequested() const { return quitRequested_; }
  // Tells every live component the application is quitting.
  void notifyQuit();

  // Display sleep timeout, a platform value (-1: never sleep).
  void setSleepTimeout(int seconds);
  int sleepTimeout() const { return sleepTimeout_; }

  // Exceptions escaping a callback are logged and counted, never fatal.
  int exceptionCount() const { return exceptionCount_; }
  void reportException(Component* c, const char* callback, std::exception_ptr e);
  void report(const std::string& context, std::exception_ptr e);
  // A step of the frame loop: an exception is reported (once for each
  // kind) and the frame goes on to its commit.
  template <class F>
  void frameStep(const char* step, F&& call) {
    try {
      call();
    } catch (...) {
      frameFault(step, std::current_exception());
    }
  }
  // One call of game code: an exception is reported with where it came from,
  // and the frame goes on. False when it threw.
  template <class F>
  bool guarded(Component* c, const char* callback, F&& call) {
    try {
      call();
      return true;
    } catch (...) {
      reportException(c, callback, std::current_exception());
      return false;
    }
  }
  template <class F>
  bool guarded(const std::string& context, F&& call) {
    try {
      call();
      return true;
    } catch (...) {
      report(context, std::current_exception());
      return false;
    }
  }

  // Routine plumbing (used by Component and the awaitables).
  RoutineId nextRoutineId() { return ++routineIds_; }
  void resumeRoutine(Component* owner, RoutineId id);

  // Keeps callbacks in step with the tree after a change of activity.
  void syncActivation(Element* e);
  bool isWalking() const { return walking_ > 0; }

  // Everything that draws walks this list: live elements in draw order.
  void collectDrawOrder(std::vector<Element*>& out) const;
  // The roots drawn one after the other, bottom to top: the screen, the
  // survivors, then each open layer. A walk from one root leaves out the
  // layers under it (Layer::startsLayer), which come in their own turn.
  std::vector<Element*> drawRoots() const;

 private:
  friend class Element;
  friend class Input;
  void applyScreenChange();
  // Applies a pending screen change now when no frame or callback is running.
  void settle();
  struct Busy {
    Engine& e;
    explicit Busy(Engine& engine) : e(engine) { ++e.busy_; }
    ~Busy() {
      if (--e.busy_ == 0) e.settle();
    }
  };
  void applyDestroys();
  void destroyTree(Element* e);
  void tearDown(Element* e);
  void collect(Element* e, std::vector<Component*>& out, bool includeInactive) const;
  std::vector<Component*> liveComponents() const;
  const std::vector<Component*>& liveList() const;
  mutable std::vector<Component*> liveCache_;
  mutable uint64_t liveVersion_ = 0;
  mutable bool liveValid_ = false;
  void syncComponent(Component* c);
  void runStarts();
  void runFixed(double scaledDelta);
  void runUpdates();
  void runRoutines();
  void runSavers();

  Options options_;
  Clock clock_;
  Random random_;
  PreferenceStore prefs_;
  AppInfo app_;
  Display display_;
  GameState state_;
  HeadlessBackend headlessBackend_;
  Backend* backend_ = nullptr;

  std::map<std::string, Builder> screens_;
  std::map<std::string, Builder> templates_;
  std::unique_ptr<Element> screenRoot_;
  std::unique_ptr<Element> persistentRoot_;
  std::string currentScreen_;
  std::string pendingScreen_;
  int screenLoads_ = 0;
  std::vector<Element*> destroyQueue_;
  std::vector<Component*> componentDestroyQueue_;

  Input input_{*this};

  std::filesystem::path scratchDir_;
  std::unique_ptr<WebClient> web_;
  std::map<int, std::function<void()>> pollers_;
  int pollerIds_ = 0;
  std::map<int, std::function<void()>> savers_;
  int saverIds_ = 0;

  double fixedAccumulator_ = 0;
  int walking_ = 0;
  int busy_ = 0;  // inside callbacks run outside a frame: screen changes wait
  bool inFrame_ = false;
  bool quitRequested_ = false;
  int sleepTimeout_ = 0;
  int exceptionCount_ = 0;
  std::map<std::string, int> frameFaults_;  // "step: what" of faults out of a frame step
  void frameFault(const char* step, std::exception_ptr e);
  RoutineId routineIds_ = 0;
};

template <class T>
std::vector<T*> Engine::findComponents(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive) {
    for (auto* c : liveList())
      if (auto* t = componentAs<T>(c)) out.push_back(t);
    return out;
  }
  std::vector<Component*> all;
  collect(screenRoot_.get(), all, true);
  collect(persistentRoot_.get(), all, true);
  for (auto* c : all)
    if (auto* t = componentAs<T>(c)) out.push_back(t);
  return out;
}

}  // namespace platform
