/*
 * Runs the game's element trees: it builds screens and templates, delivers component callbacks,
 * resumes routines, defers destruction and has changed data saved. Two roots are live, one
 * replaced at each screen change and one that lasts as long as the engine. A frame takes input,
 * then starts, fixed steps, updates, routines and pollers, and only afterwards frees what was
 * destroyed, changes the screen, saves and draws. Callbacks may thus ask for a destroy or another
 * screen while the tree they run in stays allocated. Walks use copied lists and recheck each
 * component's state before calling it.
 */
#include "platform/Engine.h"

#include <stdlib.h>

#include <algorithm>
#include <stdexcept>

#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/InputField.h"
#include "platform/Layer.h"
#include "platform/Log.h"
#include "platform/Web.h"

namespace platform {

namespace {
Engine* g_current = nullptr;

// Marks a walk so that structural changes can tell they happen under one.
struct WalkGuard {
  int& depth;
  explicit WalkGuard(int& d) : depth(d) { ++depth; }
  ~WalkGuard() { --depth; }
};

// The mark sits only on the element passed to destroy, so its descendants learn of it by climbing.
// The element itself counts too.
bool doomed(const Element* e) {
  for (; e; e = e->parent())
    if (e->isPendingDestroy()) return true;
  return false;
}

bool contains(const Element* root, const Element* e) {
  for (; e; e = e->parent())
    if (e == root) return true;
  return false;
}
}  // namespace

Engine::Engine(Options options) : options_(std::move(options)) {
  if (g_current) throw std::logic_error("only one Engine may exist at a time");
  g_current = this;
  backend_ = &headlessBackend_;
  if (options_.seed) random_.seed(*options_.seed);
  app_.load(options_.packageDir);
  app_.setDataDir(options_.dataDir);
  if (options_.editor) app_.setPlatformId("LinuxEditor");
  // A lock handed in through the options is used as it is; otherwise one is made here. Either way
  // ownership decides below how the preferences open.
  if (!options_.folderLock) {
    options_.folderLock = std::make_shared<DataFolderLock>();
    options_.folderLock->acquire(options_.dataDir, options_.folderWaitMs);
  }
  // A folder another copy owns is read, never written.
  if (options_.folderLock->owned()) prefs_.open(options_.dataDir / "preferences.sqlite");
  else prefs_.openHeldElsewhere(options_.dataDir / "preferences.sqlite");
  screenRoot_ = std::make_unique<Element>("Screen");
  screenRoot_->liveRoot_ = true;
  persistentRoot_ = std::make_unique<Element>("DontDestroyOnLoad");
  persistentRoot_->liveRoot_ = true;
}

Engine::~Engine() {
  // Both trees are torn down before either is freed, so a last callback can still reach elements
  // of the other. Savers follow while the preferences are still open, and g_current is cleared
  // last so that callbacks can use Engine::current().
  tearDown(screenRoot_.get());
  tearDown(persistentRoot_.get());
  screenRoot_.reset();
  persistentRoot_.reset();
  runSavers();
  state_.clear();
  prefs_.close();
  if (!scratchDir_.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(scratchDir_, ec);
  }
  g_current = nullptr;
}

const std::filesystem::path& Engine::scratchDir() {
  if (scratchDir_.empty()) {
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "vorla-trivia-XXXXXX").string();
    // mkdtemp fills in the X's in place, hence the writable string. On failure the member stays
    // empty, so the caller gets an empty path and the next call tries again.
    if (::mkdtemp(pattern.data())) scratchDir_ = pattern;
    else Log::error("Cannot make a temporary folder for this run");
  }
  return scratchDir_;
}

WebClient& Engine::web() {
  if (!web_) web_ = std::make_unique<WebClient>();
  return *web_;
}

Engine& Engine::current() {
  if (!g_current) throw std::logic_error("no Engine exists");
  return *g_current;
}

bool Engine::exists() { return g_current != nullptr; }

void Engine::setBackend(Backend* backend) {
  backend_ = backend ? backend : &headlessBackend_;
  // The new backend has not been told the timeout chosen earlier, so it is sent again.
  backend_->setSleepTimeout(sleepTimeout_);
}

// ---- screens and templates ---------------------------------------------

void Engine::registerScreen(const std::string& name, Builder builder) { screens_[name] = std::move(builder); }
void Engine::registerTemplate(const std::string& name, Builder builder) { templates_[name] = std::move(builder); }

std::vector<std::string> Engine::screenNames() const {
  std::vector<std::string> out;
  for (auto& [k, v] : screens_) out.push_back(k);
  return out;
}

void Engine::openScreen(const std::string& name) {
  // Only the latest request counts. Outside a frame it is applied at once; inside one it waits for
  // the settle near the frame's end.
  pendingScreen_ = name;
  settle();
}

void Engine::settle() {
  // Code of the current tree may be on the call stack here, and a screen change would free it.
  if (inFrame_ || busy_ > 0) return;
  // A screen's awake may itself ask for another screen; bounded.
  for (int i = 0; i < 8 && !pendingScreen_.empty(); ++i) applyScreenChange();
}

void Engine::applyScreenChange() {
  if (pendingScreen_.empty()) return;
  Busy busy(*this);
  // Taken out before anything runs, so a screen requested while building or waking is kept as a
  // new request for settle's next round. An unknown name is dropped here too, leaving the present
  // screen in place.
  std::string name = std::move(pendingScreen_);
  pendingScreen_.clear();
  auto it = screens_.find(name);
  if (it == screens_.end()) {
    Log::error("No screen named \"" + name + "\"");
    return;
  }
  // Destroys queued on the old tree happen first: the queue holds plain
  // pointers that must not outlive the tree they point into.
  applyDestroys();
  // Old tree: every component is switched off and destroyed; survivors hang
  // under the persistent root and are not touched.
  tearDown(screenRoot_.get());
  screenRoot_ = std::make_unique<Element>("Screen");
  input_.reset();
  // Build detached so awake runs after the screen file has set every field.
  currentScreen_ = name;
  // A copy, so registering the same name again while it builds does not replace the function being
  // run.
  Builder builder = it->second;
  guarded("building screen \"" + name + "\"", [&] { builder(*screenRoot_); });
  // Set only after building: until then isLive is false and added components are not awoken. The
  // sync below then wakes the whole tree.
  screenRoot_->liveRoot_ = true;
  ++screenLoads_;
  syncActivation(screenRoot_.get());
  // A screen change is a moment worth a full sync of what changed before it.
  prefs_.sync();
}

Element* Engine::instantiate(const std::string& templateName, Element* parent) {
  auto it = templates_.find(templateName);
  if (it == templates_.end()) {
    Log::error("No template named \"" + templateName + "\"");
    return nullptr;
  }
  auto root = std::make_unique<Element>(templateName);
  // A default that the builder may override. The root stays detached until adopt, so under a live
  // parent awake sees finished fields, and a failed build frees it without its ever joining the
  // tree.
  root->stretch();
  Builder builder = it->second;
  if (!guarded("building template \"" + templateName + "\"", [&] { builder(*root); })) return nullptr;
  return (parent ? parent : screenRoot_.get())->adopt(std::move(root));
}

void Engine::keepAcrossScreens(Element* e) {
  if (!e || contains(persistentRoot_.get(), e)) return;
  if (!e->parent()) return;
  // Hangs directly under the persistent root, leaving its former ancestors behind, so tearing down
  // the screen no longer reaches it.
  e->setParent(persistentRoot_.get());
}

// ---- destruction -------------------------------------------------------

void Engine::destroy(Element* e) {
  if (!e || e->pendingDestroy_ || e == screenRoot_.get() || e == persistentRoot_.get()) return;
  // The mark takes effect at once: name lookups and callback walks pass the element over, and a
  // second destroy returns early. The memory stays until applyDestroys, so pointers held during
  // the frame remain usable.
  e->pendingDestroy_ = true;
  destroyQueue_.push_back(e);
}

void Engine::destroy(Component* c) {
  if (!c || c->destroyed_) return;
  componentDestroyQueue_.push_back(c);
}

void Engine::tearDown(Element* root) {
  if (!root) return;
  std::vector<Component*> comps;
  collect(root, comps, true);
  // Children's components were collected after their parents'; switch off
  // and destroy in that order, then drop every routine.
  for (Component* c : comps) {
    // All onDisable calls come before the first onDestroy. The flag is cleared before the call, so
    // a nested sync does not disable the component twice.
    if (c->enabledState_) {
      c->enabledState_ = false;
      guarded(c, "onDisable", [&] { c->onDisable(); });
    }
  }
  for (Component* c : comps) {
    // Only components that were awoken hear onDestroy; the others are just marked destroyed below.
    if (c->awoken_ && !c->destroyed_) {
      c->destroyed_ = true;
      guarded(c, "onDestroy", [&] { c->onDestroy(); });
    }
    c->destroyed_ = true;
    c->destroyRoutines();
  }
  input_.forget(root);
}

void Engine::destroyTree(Element* e) {
  tearDown(e);
  Element* parent = e->parent_;
  if (!parent) return;
  auto& sib = parent->children_;
  auto it = std::find_if(sib.begin(), sib.end(), [e](auto& c) { return c.get() == e; });
  // Erasing the owning pointer frees the whole subtree, so e must not be used afterwards.
  if (it != sib.end()) sib.erase(it);
}

void Engine::applyDestroys() {
  // Callbacks of destroyed components may destroy more; bounded rounds.
  for (int round = 0; round < 16 && (!destroyQueue_.empty() || !componentDestroyQueue_.empty()); ++round) {
    // Moved to a local list so that callbacks can queue more for the next round. What is left
    // after the last round stays queued for the next call.
    auto comps = std::move(componentDestroyQueue_);
    componentDestroyQueue_.clear();
    for (Component* c : comps) {
      if (c->destroyed_) continue;
      Element* e = c->element_;
      if (doomed(e)) continue;  // goes with its element
      if (c->enabledState_) {
        c->enabledState_ = false;
        guarded(c, "onDisable", [&] { c->onDisable(); });
      }
      if (c->awoken_) {
        guarded(c, "onDestroy", [&] { c->onDestroy(); });
      }
      c->destroyed_ = true;
      c->destroyRoutines();
      auto& v = e->components_;
      auto it = std::find_if(v.begin(), v.end(), [c](auto& p) { return p.get() == c; });
      if (it != v.end()) v.erase(it);
    }
    auto elems = std::move(destroyQueue_);
    destroyQueue_.clear();
    // Only the topmost doomed elements are removed; their subtrees go with them.
    std::vector<Element*> tops;
    for (Element* e : elems) {
      bool ancestorDoomed = false;
      for (Element* p = e->parent_; p; p = p->parent_)
        if (p->pendingDestroy_) ancestorDoomed = true;
      // If a panel and a button inside it are both queued, only the panel is kept: freeing it
      // frees the button, whose queued pointer would then dangle.
      if (!ancestorDoomed) tops.push_back(e);
    }
    for (Element* e : tops) destroyTree(e);
  }
}

// ---- lifecycle walk ----------------------------------------------------

void Engine::collect(Element* e, std::vector<Component*>& out, bool includeInactive) const {
  if (!e) return;
  if (!includeInactive && !e->active_) return;
  // Parents come before children and siblings in order, which sets the order of callbacks. Without
  // includeInactive, one inactive element cuts off its whole subtree.
  for (auto& c : e->components_) out.push_back(c.get());
  for (auto& ch : e->children_) collect(ch.get(), out, includeInactive);
}

const std::vector<Component*>& Engine::liveList() const {
  // Walked several times a frame; the tree seldom changes in between.
  if (liveVersion_ != Element::structureVersion() || !liveValid_) {
    liveCache_.clear();
    collect(screenRoot_.get(), liveCache_, false);
    collect(persistentRoot_.get(), liveCache_, false);
    liveVersion_ = Element::structureVersion();
    liveValid_ = true;
  }
  return liveCache_;
}

std::vector<Component*> Engine::liveComponents() const {
  // A copy: the callbacks run over it may change the tree.
  return liveList();
}

void Engine::syncActivation(Element* e) {
  // Holds back a screen change asked for by a callback, so the components listed below are not
  // torn down halfway through the loop.
  Busy busy(*this);
  std::vector<Component*> comps;
  collect(e, comps, true);
  for (Component* c : comps) syncComponent(c);
}

void Engine::syncComponent(Component* c) {
  if (c->destroyed_) return;
  Element* e = c->element_;
  bool active = e->isLive() && e->activeInHierarchy() && !doomed(e);
  if (active && !c->awoken_) {
    // Set before the call, since awake may change the tree and bring a nested sync back to this
    // component.
    c->awoken_ = true;
    guarded(c, "awake", [&] { c->awake(); });
    // Awake may have deactivated, moved or destroyed the element, so the earlier answer no longer
    // holds.
    active = e->isLive() && e->activeInHierarchy() && !doomed(e) && !c->destroyed_;
  }
  // enabled_ is what was asked for, enabledState_ what the component was last told; comparing them
  // keeps onEnable and onDisable paired. Routines depend on active alone, so a disabled component
  // on an active element keeps its own.
  bool want = active && c->enabled_;
  if (want && !c->enabledState_) {
    c->enabledState_ = true;
    guarded(c, "onEnable", [&] { c->onEnable(); });
  } else if (!want && c->enabledState_) {
    c->enabledState_ = false;
    guarded(c, "onDisable", [&] { c->onDisable(); });
  }
  // An inactive element runs no routines.
  if (!active) c->destroyRoutines();
}

void Engine::runStarts() {
  WalkGuard g(walking_);
  for (Component* c : liveComponents()) {
    if (c->enabledState_ && !c->started_ && !c->destroyed_ && !doomed(c->element_)) {
      // Set first, so a start that throws is not repeated. Components added during this walk are
      // not in the copied list; they start next frame and get no update before that.
      c->started_ = true;
      guarded(c, "start", [&] { c->start(); });
    }
  }
}

void Engine::runFixed(double scaledDelta) {
  fixedAccumulator_ += scaledDelta;
  int steps = 0;
  // Time short of a step is carried over: 2.5 steps' worth runs two and keeps half for the next
  // frame. The tiny margin accepts a sum that rounding left just under a full step.
  while (fixedAccumulator_ + 1e-9 >= Clock::kFixedStep && steps < 12) {
    fixedAccumulator_ -= Clock::kFixedStep;
    ++steps;
    WalkGuard g(walking_);
    for (Component* c : liveComponents()) {
      if (c->enabledState_ && c->started_ && !c->destroyed_ && !doomed(c->element_)) {
        guarded(c, "fixedUpdate", [&] { c->fixedUpdate(); });
      }
    }
  }
  // With 20 steps' worth waiting, 12 run and the rest is lost, so slow frames cannot pile up ever
  // more work.
  if (steps == 12) fixedAccumulator_ = 0;  // drop a backlog rather than spiral
}

void Engine::runUpdates() {
  WalkGuard g(walking_);
  for (Component* c : liveComponents()) {
    if (c->enabledState_ && c->started_ && !c->destroyed_ && !doomed(c->element_)) {
      guarded(c, "update", [&] { c->update(); });
    }
  }
}

void Engine::runRoutines() {
  WalkGuard g(walking_);
  for (Component* c : liveComponents()) {
    if (c->routines_.empty() || c->destroyed_ || doomed(c->element_)) continue;
    std::vector<RoutineId> ids;
    // Ids rather than iterators, because a resumed routine may start or stop others and change the
    // list; each is looked up again before use.
    for (auto& s : c->routines_) ids.push_back(s.id);
    for (RoutineId id : ids) {
      if (c->destroyed_ || doomed(c->element_)) break;
      auto it = std::find_if(c->routines_.begin(), c->routines_.end(), [id](auto& s) { return s.id == id; });
      if (it == c->routines_.end()) continue;
      auto& p = it->handle.promise();
      // A routine that suspended during this frame waits for a later one, even when its condition
      // already holds.
      if (p.suspendFrame >= clock_.frameCount()) continue;
      // A condition takes precedence over a wake time. Wake times are in game time, so they stand
      // still while the time scale is 0.
      bool ready = p.until ? p.until() : clock_.time() + 1e-6 >= p.wakeTime;
      if (ready) resumeRoutine(c, id);
    }
  }
}

void Engine::resumeRoutine(Component* owner, RoutineId id) {
  auto find = [owner, id] {
    return std::find_if(owner->routines_.begin(), owner->routines_.end(), [id](auto& s) { return s.id == id; });
  };
  auto it = find();
  if (it == owner->routines_.end()) return;
  Busy busy(*this);
  Routine::Handle h = it->handle;
  // Saved and restored because one routine of a component may be resumed from within another.
  RoutineId outer = owner->runningRoutine_;
  bool outerStop = owner->stopRunning_;
  owner->runningRoutine_ = id;
  owner->stopRunning_ = false;
  // Cleared so that an old condition does not govern the routine's next timed wait.
  h.promise().until = nullptr;
  h.resume();
  bool stop = owner->stopRunning_;
  owner->runningRoutine_ = outer;
  owner->stopRunning_ = outerStop;
  // A coroutine cannot be destroyed while it executes, so a stop raised during the run takes
  // effect here, once it has suspended. The list may have changed meanwhile, hence the second
  // lookup.
  if (h.done() || stop) {
    if (h.done() && h.promise().exception) reportException(owner, "routine", h.promise().exception);
    it = find();
    if (it != owner->routines_.end()) owner->routines_.erase(it);
    h.destroy();
  }
}

void Engine::reportException(Component* c, const char* callback, std::exception_ptr e) {
  std::string where = c ? c->typeName() + (c->element_ ? " on " + c->element_->path() : "") : "?";
  report(std::string(callback) + " of " + where, e);
}

void Engine::report(const std::string& context, std::exception_ptr e) {
  ++exceptionCount_;
  std::string what = "unknown exception";
  try {
    // Rethrowing is the way to reach the message; anything not derived from std::exception keeps
    // the default text.
    if (e) std::rethrow_exception(e);
  } catch (const std::exception& ex) {
    what = ex.what();
  } catch (...) {
  }
  Log::error("Exception in " + context + ": " + what);
}

// ---- lookup --------------------------------------------------------------

Element* Engine::find(std::string_view path) const {
  // An empty path resolves to the root itself, which the comparison rejects. The screen is
  // searched first, so it wins when both trees have the path.
  if (Element* e = screenRoot_->find(path); e && e != screenRoot_.get()) return e;
  if (Element* e = persistentRoot_->find(path); e && e != persistentRoot_.get()) return e;
  return nullptr;
}

namespace {
void tagged(Element* e, const std::string& tag, std::vector<Element*>& out) {
  if (!e || e->isPendingDestroy()) return;
  if (e->tag() == tag && e->activeInHierarchy() && e->parent()) out.push_back(e);
  for (auto& c : e->children()) tagged(c.get(), tag, out);
}
}  // namespace

std::vector<Element*> Engine::findAllWithTag(const std::string& tag) const {
  std::vector<Element*> out;
  tagged(screenRoot_.get(), tag, out);
  tagged(persistentRoot_.get(), tag, out);
  return out;
}

Element* Engine::findWithTag(const std::string& tag) const {
  auto all = findAllWithTag(tag);
  return all.empty() ? nullptr : all.front();
}

std::vector<Element*> Engine::drawRoots() const {
  std::vector<Element*> out{screenRoot_.get(), persistentRoot_.get()};
  for (Layer* l : input_.layers())
    if (!doomed(l->element())) out.push_back(l->element());
  return out;
}

void Engine::collectDrawOrder(std::vector<Element*>& out) const {
  std::function<void(Element*, Element*)> walk = [&](Element* e, Element* root) {
    if (!e->active_ || e->pendingDestroy_) return;
    // A nested layer is left to its own walk, or it would be listed twice; the test against root
    // lets that walk begin.
    if (e != root && Layer::startsLayer(e)) return;
    out.push_back(e);
    for (auto& c : e->children_) walk(c.get(), root);
  };
  for (Element* root : drawRoots()) walk(root, root);
}

// ---- pollers, quit, sleep -------------------------------------------------

int Engine::addPoller(std::function<void()> poll) {
  pollers_[++pollerIds_] = std::move(poll);
  return pollerIds_;
}

void Engine::removePoller(int id) { pollers_.erase(id); }

int Engine::addSaver(std::function<void()> save) {
  savers_[++saverIds_] = std::move(save);
  return saverIds_;
}

void Engine::runSavers() {
  // Run from a copy so that a saver may add or remove savers. One removed meanwhile is skipped by
  // the lookup, and one added waits for the next run.
  auto savers = savers_;
  for (auto& [id, save] : savers)
    if (savers_.count(id) && save) guarded("saving", save);
}

void Engine::syncData() {
  runSavers();
  prefs_.sync();
}

void Engine::quit() { quitRequested_ = true; }

void Engine::notifyQuit() {
  for (Component* c : liveComponents()) {
    if (!c->enabledState_) continue;
    guarded(c, "onApplicationQuit", [&] { c->onApplicationQuit(); });
  }
  // Comes after the callbacks, so what they change on quitting is saved too.
  syncData();
}

void Engine::setSleepTimeout(int seconds) {
  sleepTimeout_ = seconds;
  backend_->setSleepTimeout(seconds);
}

// ---- the frame -------------------------------------------------------------

void Engine::frame(double unscaledDelta) {
  inFrame_ = true;
  double scaled = clock_.advance(unscaledDelta);
  // Whatever one step throws, the others run and what the frame changed is
  // committed: a fault of the game never ends it with the player's progress
  // unsaved.
  frameStep("input", [&] {
    backend_->pollEvents(*this);
    input_.beginFrame();
  });
  frameStep("start", [&] { runStarts(); });
  frameStep("fixed steps", [&] { runFixed(scaled); });
  frameStep("update", [&] { runUpdates(); });
  frameStep("routines", [&] { runRoutines(); });
  if (web_) frameStep("web", [&] { web_->poll(); });
  {
    auto polls = pollers_;
    for (auto& [id, fn] : polls)
      if (pollers_.count(id) && fn) frameStep("poll", fn);
  }
  // Runs after the frame's callbacks and pollers, which may still hold pointers to destroyed
  // elements.
  frameStep("destroying", [&] { applyDestroys(); });
  // Must be cleared before the next step, as settle does nothing while it is set.
  inFrame_ = false;
  frameStep("screen change", [&] { settle(); });
  // One commit for everything the frame changed, before it is shown.
  frameStep("saving", [&] { prefs_.onFrame(clock_.unscaledTime()); });
  frameStep("drawing", [&] { backend_->draw(*this); });
}

void Engine::frameFault(const char* step, std::exception_ptr e) {
  // A fault that comes back every frame is told once (with the count at quit).
  std::string what = "unknown exception";
  try {
    std::rethrow_exception(e);
  } catch (const std::exception& ex) {
    what = ex.what();
  } catch (...) {
  }
  std::string key = std::string(step) + ": " + what;
  // The key joins step and message, so the same step failing with another message is logged anew.
  // Repeats only raise the count, which report does itself for the first.
  if (++frameFaults_[key] == 1) report(std::string("the frame's ") + step, e);
  else ++exceptionCount_;
}

double Engine::quietFor() const {
  // Queued work needs a frame right away, so there is no quiet time.
  if (!pendingScreen_.empty() || !destroyQueue_.empty() || !componentDestroyQueue_.empty() || quitRequested_)
    return 0;
  // Transfers and pollers are looked at every frame; a focused field's caret blinks.
  if (!pollers_.empty() || (web_ && web_->activeTransfers() > 0) || input_.focused()) return 0;
  double quiet = Component::kForever;  // game time
  for (Component* c : liveList()) {
    if (c->destroyed_ || doomed(c->element_)) continue;
    if (c->enabledState_) {
      if (!c->started_) return 0;
      quiet = std::min(quiet, c->quietFor());
    }
    for (const auto& s : c->routines_) {
      const auto& p = s.handle.promise();
      // A condition can turn true at any moment and is only noticed by testing it each frame.
      if (p.until) return 0;
      quiet = std::min(quiet, p.wakeTime - clock_.time());
    }
    if (quiet <= 0) return 0;
  }
  // Converts game time to real time: a routine due in 3 game seconds at scale 2 leaves 1.5. At
  // scale 0 game time stands still, so no wait ever falls due.
  return clock_.timeScale() > 0 ? quiet / clock_.timeScale() : Component::kForever;
}

void Engine::runFor(double seconds, double frameDelta) {
  // Ten additions of 0.1 come to just under 1 in doubles; the margin keeps such a sum from costing
  // an eleventh frame. frameDelta must move the clock forward, or only quit ends the loop.
  double until = clock_.unscaledTime() + seconds - 1e-9;
  while (clock_.unscaledTime() < until && !quitRequested_) frame(frameDelta);
}

}  // namespace platform
