#pragma once
// The scene references a component relies on: the referenced object, or one configuration error
// that names the owner and the missing reference.
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "platform/object.h"

namespace platform {

/// Throws the ConfigError "<type> on "<owner's path>" has no <what>", the type unqualified.
[[noreturn]] void ThrowMissingReference(const std::type_info& type, const Component& owner,
                                        std::string_view what);
/// Throws the ConfigError "<owner> needs <what>".
[[noreturn]] void ThrowMissingReference(std::string_view owner, std::string_view what);

/// `*pointer`; a ConfigError "<Owner> on "<path>" has no <what>" when it is null.
template <class T, class Owner, class = std::enable_if_t<std::is_base_of_v<Component, Owner>>>
T& Require(T* pointer, const Owner& owner, std::string_view what) {
  if (!pointer) ThrowMissingReference(typeid(Owner), owner, what);
  return *pointer;
}

/// `*pointer`; a ConfigError "<owner> needs <what>" when it is null, for an owner named in words.
template <class T>
T& Require(T* pointer, std::string_view owner, std::string_view what) {
  if (!pointer) ThrowMissingReference(owner, what);
  return *pointer;
}

}  // namespace platform
