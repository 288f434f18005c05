#pragma once
// Objects with components: the scene model the game and the services are written against.
//
// A GameObject has a name, tag, layer, an active flag, a Transform and its components. Objects
// belong to the scene that is loaded when they are made, unless kept across loads. Component
// lifecycle, in order: Awake when added (if the object is active in the hierarchy, else on its
// first activation), OnEnable, Start before its first Update, then FixedUpdate / Update /
// LateUpdate every frame while enabled and active, OnDisable, OnDestroy. Deactivating an object
// disables its components and stops the routines they run. A component gets no FixedUpdate
// before its Start has run.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/math.h"
#include "platform/routine.h"

namespace platform {

class Collider;
class Component;
class GameObject;

/// Turns objects and components of an original hierarchy into their copies; anything outside the
/// copied hierarchy maps to itself.
class ReferenceMap {
 public:
  virtual ~ReferenceMap() = default;
  virtual GameObject* Map(GameObject* original) const = 0;  ///< the copy of an object
  virtual Component* Map(Component* original) const = 0;    ///< the copy of a component
  /// The copy of a typed component reference.
  template <class T>
  T* MapAs(T* original) const {
    return original ? static_cast<T*>(Map(static_cast<Component*>(original))) : nullptr;
  }
};

/// Position, rotation and scale of an object relative to its parent, with ordered children.
///
/// The world pose is cached: a change of the local pose marks this transform and its descendants
/// stale, and the first world read after it recomputes the chain from the nearest fresh ancestor
/// down, once. Reading the world pose of an unchanged transform costs no matrix product. `version`
/// tells systems that keep their own copy of a pose (physics, a renderer) whether it moved.
class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return *owner_; }  ///< the object this transform belongs to
  Transform* parent() const { return parent_; }       ///< the parent, or null at the root
  /// Re-parents; with `worldPositionStays` the world pose is kept, else the local pose.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  std::size_t childCount() const { return children_.size(); }  ///< number of children
  Transform* GetChild(std::size_t index) const { return children_.at(index); }  ///< child by order
  /// Keeps room for `count` children, so attaching up to that many never touches the heap; a
  /// copy of the object keeps the same room.
  void ReserveChildren(std::size_t count);
  std::size_t reservedChildren() const { return reservedChildren_; }  ///< the room kept
  /// Descendant by a "/"-separated path of child names, or null.
  Transform* Find(std::string_view path) const;

  const Vec3& localPosition() const { return localPosition_; }  ///< position relative to the parent
  const Quat& localRotation() const { return localRotation_; }  ///< rotation relative to the parent
  const Vec3& localScale() const { return localScale_; }        ///< scale relative to the parent
  void SetLocalPosition(Vec3 position);                         ///< moves relative to the parent
  void SetLocalRotation(Quat rotation);                         ///< turns relative to the parent
  void SetLocalScale(Vec3 scale);                               ///< scales relative to the parent

  const Mat4& localToWorldMatrix() const;  ///< parent chain applied to the local pose (cached)
  const Mat4& worldToLocalMatrix() const;  ///< the inverse of localToWorldMatrix (cached)
  Vec3 position() const;                   ///< world position
  void SetPosition(Vec3 world);            ///< moves to a world position
  Quat rotation() const;                   ///< world rotation
  void SetRotation(Quat world);            ///< turns to a world rotation
  Vec3 eulerAngles() const;                ///< world rotation as Euler angles in degrees
  void SetEulerAngles(Vec3 degrees);       ///< world rotation from Euler angles in degrees
  Vec3 lossyScale() const;                 ///< world scale (product of the chain's scales)
  /// Grows each time the world pose is recomputed after a change of this transform, an ancestor
  /// or the parent; equal values mean the world pose has not changed in between.
  std::uint64_t version() const;

 private:
  friend class GameObject;
  friend class World;
  void Invalidate();     // this transform and its descendants are stale
  void Refresh() const;  // recomputes a stale world pose from the parent's
  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  std::size_t reservedChildren_ = 0;
  Vec3 localPosition_{0.0f};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1.0f};
  // The cached world pose; a stale transform has only stale descendants.
  mutable Mat4 world_{1.0f};
  mutable Quat worldRotation_{1, 0, 0, 0};
  mutable Vec3 worldScale_{1.0f};
  mutable std::uint64_t version_ = 0;
  mutable bool stale_ = true;
  mutable bool inverseStale_ = true;  // world_'s inverse is to be recomputed
  mutable Mat4 inverse_{1.0f};
  mutable std::uint32_t freshChildren_ = 0;  // children whose cached pose is current
};

/// The per-frame hooks a component class overrides: the frame loop calls only those.
enum FrameHook : std::uint8_t {
  kFixedUpdateHook = 1,
  kUpdateHook = 2,
  kLateUpdateHook = 4,
  kAllFrameHooks = 7,
};

/// Base of every component. Subclasses override the lifecycle hooks they need and declare
/// CATBOX_COMPONENT(Type) so that copying an object copies them.
class Component {
 public:
  virtual ~Component();
  Component() = default;
  Component(const Component& other) : enabled_(other.enabled_) {}
  Component& operator=(const Component&) = delete;

  GameObject& gameObject() const { return *owner_; }  ///< the object this component is on
  Transform& transform() const;                       ///< the object's transform
  bool enabled() const { return enabled_; }           ///< the component's own enabled flag
  void SetEnabled(bool enabled);                      ///< enables or disables the component
  bool isActiveAndEnabled() const;  ///< enabled and its object active in hierarchy

  /// Starts a routine owned by this component; it stops when the component is disabled. A
  /// component that is not active and enabled cannot start one (an error entry is written).
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle& handle);  ///< stops one routine of this component, if it runs
  void StopAllRoutines();                   ///< stops every routine of this component

  /// A copy of this component for a copied object (made by CATBOX_COMPONENT).
  virtual std::unique_ptr<Component> Clone() const = 0;
  /// Called on the copy after the whole hierarchy was copied, so references into the copied
  /// hierarchy can be pointed at the copies.
  virtual void RemapReferences(const ReferenceMap& map) { (void)map; }
  /// The FrameHook bits of the per-frame hooks this class overrides (CATBOX_COMPONENT works them
  /// out; without it every hook is called).
  virtual std::uint8_t frameHooks() const { return kAllFrameHooks; }

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool paused) { (void)paused; }
  virtual void OnApplicationFocus(bool focused) { (void)focused; }
  /// Trigger callbacks, run in the fixed step after the physics step (see physics.h): a pair of
  /// colliders, one a trigger, starts to overlap, still overlaps, stops overlapping.
  virtual void OnTriggerEnter(Collider& other) { (void)other; }
  virtual void OnTriggerStay(Collider& other) { (void)other; }
  virtual void OnTriggerExit(Collider& other) { (void)other; }

 private:
  friend class GameObject;
  friend class World;
  friend class Routines;
  friend class Query;
  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;
  bool destroyed_ = false;
  bool pendingWake_ = false;        // added inside a SceneBuildScope that has not ended yet
  std::uint32_t routineCount_ = 0;  // running routines owned by this component
};

/// `bit` when `Member`, the type of `&Type::Hook`, shows that Type overrides the hook: a hook it
/// does not override is still Component's member.
template <class Member>
constexpr std::uint8_t HookBit(std::uint8_t bit) {
  return std::is_same_v<Member, void (Component::*)()> ? 0 : bit;
}

#define CATBOX_COMPONENT(Type)                                                               \
  std::unique_ptr<::platform::Component> Clone() const override {                            \
    return std::make_unique<Type>(*this);                                                    \
  }                                                                                          \
  std::uint8_t frameHooks() const override {                                                 \
    return ::platform::HookBit<decltype(&Type::FixedUpdate)>(::platform::kFixedUpdateHook) | \
           ::platform::HookBit<decltype(&Type::Update)>(::platform::kUpdateHook) |           \
           ::platform::HookBit<decltype(&Type::LateUpdate)>(::platform::kLateUpdateHook);    \
  }

/// An object of the scene: name, tag, layer, active flag, transform and components.
class GameObject {
 public:
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  /// Makes a new active object in the loaded scene, under `parent` when given.
  static GameObject& Create(std::string name, Transform* parent = nullptr);
  /// Copies `original` with its children and components; the copy keeps the original's active
  /// flags and is placed under `parent` (at the root when null) with the original's local pose.
  static GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
  /// Copies `original` at a world position and rotation, under `parent` when given.
  static GameObject& Instantiate(const GameObject& original, Vec3 position, Quat rotation,
                                 Transform* parent = nullptr);
  /// Destroys the object and its children at the end of the frame (disabled at once). A child
  /// taken out of it before then (by SetParent, even from an OnDestroy) is enabled again and
  /// lives on, unless Destroy was asked for that child itself.
  static void Destroy(GameObject& object);
  /// Keeps a root object (and its children) alive when another scene is loaded; for an object
  /// that has a parent it writes a warning and does nothing.
  static void DontDestroyOnLoad(GameObject& object);
  /// The first live object, active or not, whose path from the root ("Canvas/Top/Money")
  /// matches, or null.
  static GameObject* Find(std::string_view path);

  const std::string& name() const { return name_; }            ///< the object's name
  void SetName(std::string name) { name_ = std::move(name); }  ///< renames the object
  std::string tag = "Untagged";  ///< tag compared by trigger and picking code
  int layer = 0;                 ///< layer index (0..31) for ray-cast masks
  std::string Path() const;      ///< names from the root, joined by "/"

  Transform& transform() { return transform_; }              ///< the transform
  const Transform& transform() const { return transform_; }  ///< the transform
  bool activeSelf() const { return active_; }                ///< the object's own active flag
  bool activeInHierarchy() const;  ///< active itself and every ancestor active
  void SetActive(bool active);     ///< activates or deactivates, running enable/disable hooks
  /// True once Destroy was asked for it or for the parent it still hangs under.
  bool destroyed() const { return destroyed_; }

  /// Adds a component made from `args`; runs Awake (and OnEnable) at once when active.
  template <class T, class... A>
  T& AddComponent(A&&... args) {
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T& ref = *c;
    Attach(std::move(c));
    return ref;
  }
  /// The first component of type T (or derived from it), or null.
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      Component& component = *c;
      // A final class is matched by its type alone, sparing the hierarchy walk of a cast.
      if constexpr (std::is_final_v<T>) {
        if (typeid(component) == typeid(T)) return static_cast<T*>(&component);
      } else if (auto* t = dynamic_cast<T*>(&component)) {
        return t;
      }
    }
    return nullptr;
  }
  /// The first component of type T on this object or a descendant, depth first, or null.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = true) const {
    if (auto* t = GetComponent<T>()) return t;
    for (Transform* child : transform_.children_) {
      if (!includeInactive && !child->gameObject().activeInHierarchy()) continue;
      if (auto* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  /// Every component of this object, in the order they were added.
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class World;
  friend class Transform;
  explicit GameObject(std::string name);
  void Attach(std::unique_ptr<Component> component);

  std::string name_;
  Transform transform_{*this};
  std::vector<std::unique_ptr<Component>> components_;
  bool active_ = true;
  bool destroyed_ = false;
  bool destroyRequested_ = false;  // Destroy was asked for this object, not only for an ancestor
  bool finished_ = false;          // OnDestroy hooks ran; the memory goes at the next safe point
  bool persistent_ = false;
  int sceneHandle_ = 0;
};

}  // namespace platform
