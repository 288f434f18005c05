#pragma once
// Typed queries over the live scene: every component of a type, in the order the components were
// made. The lists of each type are cached and rebuilt only when components come or go (the
// active ones also when one is enabled or disabled), so a system that asks every frame (a
// renderer, the physics sync) walks a ready list.
#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/object.h"

namespace platform {

/// Which components a query returns.
enum class QueryScope {
  Active,  ///< enabled, on an object active in the hierarchy, and woken (OnEnable has run)
  Live     ///< every component not destroyed, active or not
};

class Query {
 public:
  /// Fills `out` (cleared first, so its capacity is reused) with every component of type T or
  /// derived from T, in creation order.
  template <class T>
  static void Components(std::vector<T*>& out, QueryScope scope = QueryScope::Active) {
    out.clear();
    if (scope == QueryScope::Active) {
      for (Component* c : ActiveOfType(typeid(T), &Is<T>)) out.push_back(static_cast<T*>(c));
      return;
    }
    for (Component* c : OfType(typeid(T), &Is<T>))
      if (Matches(*c, scope)) out.push_back(static_cast<T*>(c));
  }
  /// Every component of type T or derived from T, in creation order.
  template <class T>
  static std::vector<T*> Components(QueryScope scope = QueryScope::Active) {
    std::vector<T*> out;
    Components(out, scope);
    return out;
  }
  /// The first component of type T in creation order, or null.
  template <class T>
  static T* First(QueryScope scope = QueryScope::Active) {
    for (Component* c : OfType(typeid(T), &Is<T>))
      if (Matches(*c, scope)) return static_cast<T*>(c);
    return nullptr;
  }
  /// Counts that change whenever a component is added to or freed from the scene.
  static std::uint64_t structureVersion();

 private:
  template <class T>
  static bool Is(const Component& c) {
    // A final class is matched by its type alone, sparing the hierarchy walk of a cast.
    if constexpr (std::is_same_v<T, Component>)
      return true;  // every component, whatever its class
    else if constexpr (std::is_final_v<T>)
      return typeid(c) == typeid(T);
    else
      return dynamic_cast<const T*>(&c) != nullptr;
  }
  // The cached list of one type (destroyed components included until they are freed).
  static const std::vector<Component*>& OfType(const std::type_info& type,
                                               bool (*is)(const Component&));
  // The active ones of that list, kept until a component comes, goes, is enabled or disabled.
  static const std::vector<Component*>& ActiveOfType(const std::type_info& type,
                                                     bool (*is)(const Component&));
  static bool Matches(const Component& c, QueryScope scope);
};

}  // namespace platform
