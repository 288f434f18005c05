#include "world.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/main_thread.h"
#include "platform/routine.h"
#include "platform/tween.h"

namespace platform {

namespace {

struct WorldState {
  std::vector<std::unique_ptr<GameObject>> objects;    // creation order
  std::vector<std::unique_ptr<GameObject>> graveyard;  // reused buffer for freeing
  std::vector<Component*> components;                  // creation order
  std::vector<Component*> pendingStart;                // creation order
  // The components whose class overrides each per-frame hook, in creation order.
  std::vector<Component*> fixedUpdaters, updaters, lateUpdaters;
  bool startsDue = false;  // a component that has not started was enabled since the last pass
  std::vector<Component*> pendingWake;   // added inside open build scopes
  std::vector<std::size_t> buildBegins;  // where each outermost scope's entries begin
  std::vector<GameObject*> pendingDestroy;
  std::size_t finishedCount = 0;  // finished objects not freed yet
  int buildDepth = 0;
  int hookDepth = 0;
  int frameDepth = 0;
  int scene = 1;
  std::uint64_t structureVersion = 0;  // bumped when components are added or freed
  std::uint64_t enabledVersion = 0;    // bumped when objects are destroyed or revived
};

// Never destroyed: objects still alive at exit must not run hooks during static destruction.
WorldState& S() {
  static WorldState* state = new WorldState;
  return *state;
}

// Marks a span in which lifecycle hooks run: nothing may be freed under it.
struct HookScope {
  HookScope() { ++S().hookDepth; }
  ~HookScope() { --S().hookDepth; }
  HookScope(const HookScope&) = delete;
  HookScope& operator=(const HookScope&) = delete;
};

GameObject& OwnerOf(const Transform* t) { return t->gameObject(); }

template <class Visit>
void ForSubtree(GameObject& o, const Visit& visit) {
  visit(o);
  // By index: hooks may add children while the walk runs.
  for (std::size_t i = 0; i < o.transform().childCount(); ++i)
    ForSubtree(o.transform().GetChild(i)->gameObject(), visit);
}

}  // namespace

void World::Wake(Component& c) {
  if (!c.awoken_) {
    c.awoken_ = true;
    c.Awake();
  }
  if (c.enabled_ && !c.enabledCalled_ && !c.destroyed_ && c.gameObject().activeInHierarchy()) {
    c.enabledCalled_ = true;
    NoteEnabledChange(c);
    if (!c.started_) S().startsDue = true;
    c.OnEnable();
  }
}

void World::Disable(Component& c) {
  c.enabledCalled_ = false;
  NoteEnabledChange(c);
  c.OnDisable();
  Routines::StopAll(&c);
}

void World::Attached(Component& c) {
  CATBOX_MAIN_THREAD_ONLY("adding a component");
  WorldState& s = S();
  s.components.push_back(&c);
  s.pendingStart.push_back(&c);
  const std::uint8_t overridden = c.frameHooks();
  if (overridden & kFixedUpdateHook) s.fixedUpdaters.push_back(&c);
  if (overridden & kUpdateHook) s.updaters.push_back(&c);
  if (overridden & kLateUpdateHook) s.lateUpdaters.push_back(&c);
  ++s.structureVersion;
  GameObject& o = c.gameObject();
  if (o.destroyed_) return;  // ends with its object at the frame's end
  if (s.buildDepth > 0) {
    c.pendingWake_ = true;
    s.pendingWake.push_back(&c);
    return;
  }
  if (o.activeInHierarchy()) {
    HookScope hooks;
    Wake(c);
  }
}

void World::AttachComponent(GameObject& object, std::unique_ptr<Component> component) {
  object.Attach(std::move(component));
}

GameObject& World::NewObject(std::string name, Transform* parent) {
  CATBOX_MAIN_THREAD_ONLY("making an object");
  WorldState& s = S();
  s.objects.push_back(std::unique_ptr<GameObject>(new GameObject(std::move(name))));
  GameObject& o = *s.objects.back();
  o.sceneHandle_ = s.scene;
  if (parent) {
    o.transform_.parent_ = parent;
    parent->children_.push_back(&o.transform_);
    if (OwnerOf(parent).destroyed_) DestroyWithParent(o);
  }
  return o;
}

void World::Activated(GameObject& root) {
  HookScope hooks;
  const auto visit = [](auto& self, GameObject& o) -> void {
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
      if (!o.activeInHierarchy()) return;  // a hook switched it off again
      Component& c = *o.components_[i];
      if (!c.pendingWake_ && !c.destroyed_) Wake(c);
    }
    for (std::size_t i = 0; i < o.transform_.children_.size(); ++i) {
      GameObject& child = OwnerOf(o.transform_.children_[i]);
      if (child.active_ && !child.destroyed_) self(self, child);
    }
  };
  if (root.activeInHierarchy()) visit(visit, root);
}

void World::Deactivated(GameObject& root) {
  HookScope hooks;
  const auto visit = [](auto& self, GameObject& o) -> void {
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
      Component& c = *o.components_[i];
      if (c.enabledCalled_ && !c.isActiveAndEnabled()) Disable(c);
    }
    for (std::size_t i = 0; i < o.transform_.children_.size(); ++i) {
      GameObject& child = OwnerOf(o.transform_.children_[i]);
      if (child.active_ || child.destroyed_) self(self, child);
    }
  };
  visit(visit, root);
}

void World::EnabledChanged(Component& c) {
  if (c.destroyed_ || c.pendingWake_) return;
  HookScope hooks;
  if (c.enabled_) {
    if (c.gameObject().activeInHierarchy()) Wake(c);
  } else if (c.enabledCalled_) {
    Disable(c);
  }
}

void World::BeginBuild() {
  WorldState& s = S();
  if (s.buildDepth++ == 0) s.buildBegins.push_back(s.pendingWake.size());
}

void World::EndBuild(bool wake) {
  WorldState& s = S();
  if (--s.buildDepth > 0) return;
  const std::size_t begin = s.buildBegins.back();
  s.buildBegins.pop_back();
  // Whatever happens below, this scope's entries leave the list; ones not reached stay asleep
  // until their object is next activated.
  struct Truncate {
    std::size_t begin;
    ~Truncate() {
      auto& list = S().pendingWake;
      for (std::size_t i = begin; i < list.size(); ++i) list[i]->pendingWake_ = false;
      list.resize(begin);
    }
  } truncate{begin};
  if (!wake) return;
  HookScope hooks;
  // By index: a hook that opens its own scope appends and removes entries past ours only.
  for (std::size_t i = begin; i < s.pendingWake.size(); ++i) {
    Component& c = *s.pendingWake[i];
    c.pendingWake_ = false;
    if (!c.destroyed_ && c.gameObject().activeInHierarchy()) Wake(c);
  }
}

bool World::building() { return S().buildDepth > 0; }

void World::RequestDestroy(GameObject& object) {
  object.destroyRequested_ = true;
  DestroyWithParent(object);
}

void World::DestroyWithParent(GameObject& object) {
  CATBOX_MAIN_THREAD_ONLY("destroying an object");
  if (object.destroyed_) return;
  ForSubtree(object, [](GameObject& o) { o.destroyed_ = true; });
  ++S().enabledVersion;  // what the queries count as active changed with the objects
  S().pendingDestroy.push_back(&object);
  HookScope hooks;
  ForSubtree(object, [](GameObject& o) {
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
      Component& c = *o.components_[i];
      if (c.enabledCalled_) Disable(c);
    }
  });
}

// Parts of the subtree that Destroy was asked for themselves stay destroyed.
void World::Revive(GameObject& root) {
  if (!root.destroyed_ || root.finished_ || root.destroyRequested_) return;
  ++S().enabledVersion;
  const auto visit = [](auto& self, GameObject& o) -> void {
    o.destroyed_ = false;
    for (Transform* child : o.transform_.children_) {
      GameObject& c = OwnerOf(child);
      if (c.destroyed_ && !c.finished_ && !c.destroyRequested_) self(self, c);
    }
  };
  visit(visit, root);
}

// OnDestroy of a destroyed subtree, then the tweens of its objects go; the root leaves its
// parent so the live hierarchy no longer lists it.
void World::Finish(GameObject& root) {
  if (root.finished_ || !root.destroyed_) return;  // done, or moved out of its parent since
  ++S().enabledVersion;
  ForSubtree(root, [](GameObject& o) {
    o.destroyed_ = true;
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
      Component& c = *o.components_[i];
      if (c.enabledCalled_) Disable(c);
    }
  });
  ForSubtree(root, [](GameObject& o) {
    if (o.finished_ || !o.destroyed_) return;  // an OnDestroy took it out of the subtree
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
      Component& c = *o.components_[i];
      if (c.destroyed_) continue;
      if (c.enabledCalled_) Disable(c);
      c.destroyed_ = true;
      if (c.awoken_) c.OnDestroy();
      Routines::StopAll(&c);
    }
    o.finished_ = true;
    ++S().finishedCount;
    Tweens::KillObject(o);
  });
  Transform* parent = root.transform_.parent_;
  if (parent && !OwnerOf(parent).finished_) {
    root.transform_.Invalidate();
    auto& siblings = parent->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), &root.transform_));
    root.transform_.parent_ = nullptr;
  }
}

void World::FinishPending() {
  WorldState& s = S();
  if (s.pendingDestroy.empty()) return;
  HookScope hooks;
  // By index: OnDestroy may destroy further objects.
  for (std::size_t i = 0; i < s.pendingDestroy.size(); ++i) Finish(*s.pendingDestroy[i]);
  s.pendingDestroy.clear();
}

void World::DestroyPending() {
  FinishPending();
  Flush();
}

void World::DestroyScene(bool includeKept) {
  WorldState& s = S();
  bool any = true;
  while (any) {
    any = false;
    {
      HookScope hooks;
      const std::size_t count = s.objects.size();
      for (std::size_t i = 0; i < count && i < s.objects.size(); ++i) {
        GameObject& o = *s.objects[i];
        if (o.finished_ || o.transform_.parent_) continue;
        if (o.persistent_ && !includeKept) continue;
        RequestDestroy(o);
        Finish(o);
        any = true;
      }
      FinishPending();
    }
    // Loading keeps objects made by OnDestroy hooks; shutting down sweeps until none is left.
    if (!includeKept) break;
  }
  Flush();
}

void World::Flush() {
  WorldState& s = S();
  if (s.hookDepth > 0 || s.frameDepth > 0 || s.buildDepth > 0) return;
  FinishPending();
  if (s.finishedCount == 0) return;
  const auto gone = [](const Component* c) { return c->destroyed_; };
  std::erase_if(s.components, gone);
  ++s.structureVersion;
  std::erase_if(s.pendingStart, gone);
  std::erase_if(s.fixedUpdaters, gone);
  std::erase_if(s.updaters, gone);
  std::erase_if(s.lateUpdaters, gone);
  std::size_t keep = 0;
  for (std::size_t i = 0; i < s.objects.size(); ++i) {
    if (s.objects[i]->finished_)
      s.graveyard.push_back(std::move(s.objects[i]));
    else
      s.objects[keep++] = std::move(s.objects[i]);
  }
  s.objects.resize(keep);
  s.finishedCount = 0;
  s.graveyard.clear();
}

void World::RunStarts() {
  // Pooled copies that were never enabled wait in the list; without a newly enabled component
  // there is nothing to start. One enabled during the pass is seen by the next.
  if (!S().startsDue) return;
  S().startsDue = false;
  HookScope hooks;
  auto& list = S().pendingStart;
  std::size_t keep = 0;
  // By index with the bound re-read: components made by a Start start in this pass too.
  for (std::size_t i = 0; i < list.size(); ++i) {
    Component* c = list[i];
    if (c->destroyed_ || c->started_) continue;
    if (c->enabledCalled_) {
      c->started_ = true;
      c->Start();
      continue;
    }
    list[keep++] = c;
  }
  list.resize(keep);
}

template <class Call>
void World::ForRunning(const std::vector<Component*>& list, const Call& call) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    Component* c = list[i];
    if (c->started_ && c->enabledCalled_) call(*c);
  }
}

void World::RunFixedUpdate() {
  HookScope hooks;
  ForRunning(S().fixedUpdaters, [](Component& c) { c.FixedUpdate(); });
}

void World::RunUpdate() {
  HookScope hooks;
  ForRunning(S().updaters, [](Component& c) { c.Update(); });
}

void World::RunLateUpdate() {
  HookScope hooks;
  ForRunning(S().lateUpdaters, [](Component& c) { c.LateUpdate(); });
}

void World::NotifyPause(bool paused) {
  HookScope hooks;
  auto& list = S().components;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i]->enabledCalled_) list[i]->OnApplicationPause(paused);
}

void World::NotifyFocus(bool focused) {
  HookScope hooks;
  auto& list = S().components;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i]->enabledCalled_) list[i]->OnApplicationFocus(focused);
}

namespace {

// Matches from the leaf up, so no path string is built per object.
bool PathMatches(const GameObject& o, std::string_view path) {
  const GameObject* current = &o;
  for (;;) {
    const std::size_t slash = path.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    if (current->name() != name) return false;
    const Transform* parent = current->transform().parent();
    if (slash == std::string_view::npos) return parent == nullptr;
    if (!parent) return false;
    current = &parent->gameObject();
    path = path.substr(0, slash);
  }
}

}  // namespace

GameObject* World::Find(std::string_view path) {
  if (!path.empty() && path.front() == '/') path.remove_prefix(1);
  if (path.empty()) return nullptr;
  for (const auto& o : S().objects)
    if (!o->destroyed_ && PathMatches(*o, path)) return o.get();
  return nullptr;
}

void World::NewScene() { ++S().scene; }

std::size_t World::objectCount() { return S().objects.size(); }

const std::vector<Component*>& World::components() { return S().components; }

std::uint64_t World::structureVersion() { return S().structureVersion; }

std::uint64_t World::enabledVersion() { return S().enabledVersion; }

World::FrameGuard::FrameGuard() { ++S().frameDepth; }
World::FrameGuard::~FrameGuard() { End(); }
void World::FrameGuard::End() {
  if (ended_) return;
  ended_ = true;
  --S().frameDepth;
}

}  // namespace platform
