#pragma once
// Every live object of the process and the component lifecycle that runs over them.
//
// The world owns the objects and keeps their components in creation order. The frame loops walk
// those lists by index, so hooks may add objects and components while a loop runs; destroyed
// entries stay in place (flagged) and the lists are compacted, and the memory freed, only at a
// safe point: the end of a frame, or a load or shutdown that no hook is running under.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/object.h"

namespace platform {

/// Tells the queries' cached lists of active components that `c` was enabled or disabled.
void NoteEnabledChange(const Component& c);

class World {
 public:
  /// Makes an object in the loaded scene, under `parent` when given.
  static GameObject& NewObject(std::string name, Transform* parent);
  /// Takes a component just attached to its object: registers it and wakes it when due.
  static void Attached(Component& component);
  /// Attaches a component made elsewhere (a copy) to `object`.
  static void AttachComponent(GameObject& object, std::unique_ptr<Component> component);

  /// Runs OnEnable (and Awake where still due) in a subtree that has just become active.
  static void Activated(GameObject& root);
  /// Runs OnDisable in a subtree that has just become inactive and stops its routines.
  static void Deactivated(GameObject& root);
  /// Runs the hooks of a component whose enabled flag has just changed.
  static void EnabledChanged(Component& component);

  static void BeginBuild();         ///< a SceneBuildScope opens
  static void EndBuild(bool wake);  ///< a SceneBuildScope closes; wakes when outermost
  static bool building();           ///< true while a SceneBuildScope is open

  /// Disables an object and its children now and queues them for OnDestroy at the frame's end.
  static void RequestDestroy(GameObject& object);
  /// The same for an object destroyed only because it hangs under a destroyed parent: taken out
  /// of that parent before the frame's end, it lives on.
  static void DestroyWithParent(GameObject& object);
  /// Clears the destroyed mark of an object that has left its destroyed parent (and of its
  /// subtree, except parts that were destroyed themselves); the caller then runs the activation.
  static void Revive(GameObject& root);
  /// Runs OnDestroy of the queued objects and frees what can be freed (frame step 6).
  static void DestroyPending();
  /// Destroys every root object not kept across loads (every object when `includeKept`).
  static void DestroyScene(bool includeKept);
  /// Frees destroyed objects when no hook is running and no frame or build is under way.
  static void Flush();

  static void RunStarts();       ///< Start of components not started yet, in creation order
  static void RunFixedUpdate();  ///< FixedUpdate of every started, active and enabled component
  static void RunUpdate();       ///< Update of every started, active and enabled component
  static void RunLateUpdate();   ///< LateUpdate of every started, active and enabled component
  static void NotifyPause(bool paused);   ///< OnApplicationPause of active, enabled components
  static void NotifyFocus(bool focused);  ///< OnApplicationFocus of active, enabled components

  /// The first live object whose path from the root matches `path`, or null.
  static GameObject* Find(std::string_view path);
  static void NewScene();            ///< later objects belong to a newly loaded scene
  static std::size_t objectCount();  ///< objects not yet freed (destroyed ones included)
  /// Every component not yet freed, in creation order (destroyed ones included).
  static const std::vector<Component*>& components();
  /// Changes whenever a component is added or freed.
  static std::uint64_t structureVersion();
  /// Changes whenever objects are destroyed or revived (what counts as active may change then).
  static std::uint64_t enabledVersion();

  /// Holds off freeing for the span of a frame's steps 1-5.
  class FrameGuard {
   public:
    FrameGuard();
    ~FrameGuard();
    void End();  ///< the frame's hooks are over; freeing may happen again
    FrameGuard(const FrameGuard&) = delete;
    FrameGuard& operator=(const FrameGuard&) = delete;

   private:
    bool ended_ = false;
  };

 private:
  static void Wake(Component& component);     // Awake if due, then OnEnable if active
  static void Disable(Component& component);  // OnDisable, then its routines stop
  static void Finish(GameObject& root);       // OnDestroy of a destroyed subtree
  static void FinishPending();                // Finish of every queued object
  // Calls `call` on each started, enabled component of `list`.
  template <class Call>
  static void ForRunning(const std::vector<Component*>& list, const Call& call);
};

}  // namespace platform
