/*
 * Implements game objects and their components: creation, copying, destruction requests, paths and
 * the active state. Enabling, activating, attaching and destroying are passed on to World, and the
 * enabled and active setters tell it only when the state really flips. Copying takes two passes
 * inside a SceneBuildScope: Copier clones the whole subtree and records each original beside its
 * copy, then the sorted records let the cloned components swap their references to the copies.
 */
#include "platform/object.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/log.h"
#include "platform/main_thread.h"
#include "platform/scene.h"
#include "world.h"

namespace platform {

namespace {

// Originals and their copies, sorted by original for lookup.
class CopyMap final : public ReferenceMap {
 public:
  std::vector<std::pair<const GameObject*, GameObject*>> objects;
  std::vector<std::pair<const Component*, Component*>> components;

  // Must run after the last pair is added and before the first Map, since Lookup is a binary
  // search over the originals' addresses.
  void Sort() {
    std::sort(objects.begin(), objects.end());
    std::sort(components.begin(), components.end());
  }
  GameObject* Map(GameObject* original) const override { return Lookup(objects, original); }
  Component* Map(Component* original) const override { return Lookup(components, original); }

 private:
  // An original outside the copied tree has no pair and comes back unchanged, so a clone keeps its
  // references to shared objects while those within the tree move to the copies. Null comes back
  // as null the same way.
  template <class T>
  static T* Lookup(const std::vector<std::pair<const T*, T*>>& pairs, T* original) {
    auto it = std::lower_bound(pairs.begin(), pairs.end(), original,
                               [](const auto& pair, const T* key) { return pair.first < key; });
    return it != pairs.end() && it->first == original ? it->second : original;
  }
};

}  // namespace

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }

void Component::SetEnabled(bool enabled) {
  CATBOX_MAIN_THREAD_ONLY("Component::SetEnabled");
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Without an owner only the flag is stored; the world first hears of the component through
  // Attach.
  if (owner_) World::EnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && owner_ && owner_->activeInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
  return Routines::Start(std::move(routine), this);
}

void Component::StopRoutine(RoutineHandle& handle) {
  // A handle to another component's routine is left alone.
  if (Routines::Owner(handle) == this) Routines::Stop(handle);
}

void Component::StopAllRoutines() { Routines::StopAll(this); }

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

GameObject::~GameObject() = default;

GameObject& GameObject::Create(std::string name, Transform* parent) {
  return World::NewObject(std::move(name), parent);
}

namespace {

struct Copier {
  CopyMap map;

  // Copies without a parent: the copy is hung under its parent only once complete, so copying
  // an object under itself cannot meet the copy while walking the original.
  GameObject& Copy(const GameObject& original) {
    GameObject& copy = GameObject::Create(original.name());
    copy.tag = original.tag;
    copy.layer = original.layer;
    // Set before the components are attached, so the clones join an object whose own flag is
    // already final.
    copy.SetActive(original.activeSelf());
    Transform& t = copy.transform();
    const Transform& o = original.transform();
    t.SetLocalPosition(o.localPosition());
    t.SetLocalRotation(o.localRotation());
    t.SetLocalScale(o.localScale());
    t.ReserveChildren(o.reservedChildren());
    map.objects.emplace_back(&original, &copy);
    for (const auto& component : original.components()) {
      std::unique_ptr<Component> clone = component->Clone();
      // The raw pointer is recorded here because the move on the next line empties `clone`.
      map.components.emplace_back(component.get(), clone.get());
      World::AttachComponent(copy, std::move(clone));
    }
    // Each child comes back with its whole subtree built and only then gets its parent. The
    // recursion shares one `map`, so the pairs of the full tree end up together.
    for (std::size_t i = 0; i < o.childCount(); ++i) {
      GameObject& child = Copy(o.GetChild(i)->gameObject());
      child.transform().SetParent(&t, false);
    }
    return copy;
  }
};

}  // namespace

void GameObject::Attach(std::unique_ptr<Component> component) {
  // Taken before the move empties the pointer. The owner is set and the component stored before
  // World::Attached, so the world is handed one that already belongs to its object.
  Component& c = *component;
  c.owner_ = this;
  components_.push_back(std::move(component));
  World::Attached(c);
}

GameObject& GameObject::Instantiate(const GameObject& original, Transform* parent) {
  GameObject* copy = nullptr;
  {
    SceneBuildScope scope;
    Copier copier;
    copy = &copier.Copy(original);
    copier.map.Sort();
    // Waits for the whole tree: a component may refer to a child that was cloned after it.
    for (const auto& [from, to] : copier.map.components) to->RemapReferences(copier.map);
    if (parent) copy->transform().SetParent(parent, false);
  }
  return *copy;
}

GameObject& GameObject::Instantiate(const GameObject& original, Vec3 position, Quat rotation,
                                    Transform* parent) {
  GameObject* copy = nullptr;
  {
    SceneBuildScope scope;
    copy = &Instantiate(original, parent);
    // The pose is written after parenting, replacing the one copied from the original, and before
    // the outer scope ends.
    copy->transform().SetPosition(position);
    copy->transform().SetRotation(rotation);
  }
  return *copy;
}

void GameObject::Destroy(GameObject& object) { World::RequestDestroy(object); }

void GameObject::DontDestroyOnLoad(GameObject& object) {
  if (object.transform_.parent()) {
    Log::Warning("DontDestroyOnLoad only works for root objects: \"" + object.Path() + "\"");
    return;
  }
  object.persistent_ = true;
}

GameObject* GameObject::Find(std::string_view path) { return World::Find(path); }

// Climbs to the root, then joins the names in reverse: "Gun" under "Arm" under "Player" gives
// "Player/Arm/Gun".
std::string GameObject::Path() const {
  std::vector<const GameObject*> chain;
  for (const GameObject* o = this; o;) {
    chain.push_back(o);
    const Transform* parent = o->transform_.parent_;
    o = parent ? &parent->gameObject() : nullptr;
  }
  std::string path;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (!path.empty()) path += '/';
    path += (*it)->name_;
  }
  return path;
}

bool GameObject::activeInHierarchy() const {
  // A destroyed object counts as inactive even while its own flag and its ancestors' flags are on.
  if (destroyed_) return false;
  for (const GameObject* o = this; o;) {
    if (!o->active_) return false;
    const Transform* parent = o->transform_.parent_;
    o = parent ? &parent->gameObject() : nullptr;
  }
  return true;
}

void GameObject::SetActive(bool active) {
  CATBOX_MAIN_THREAD_ONLY("GameObject::SetActive");
  if (active_ == active) return;
  // The state is compared before and after the flip because ancestors count too: under an inactive
  // parent both are false, so the flag changes but the world is not told.
  const bool was = activeInHierarchy();
  active_ = active;
  if (destroyed_) return;
  const bool now = activeInHierarchy();
  if (was == now) return;
  if (now)
    World::Activated(*this);
  else
    World::Deactivated(*this);
}

}  // namespace platform
