/*
 * Throws ConfigError for a reference that was not set, naming either the component's type and
 * object path or an owner given as text.
 */
#include "platform/require.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/config_error.h"

namespace platform {

namespace {

// "catbox::GameManager" → "GameManager": messages name the component as its scene file does.
std::string UnqualifiedName(const std::type_info& type) {
  int status = 0;
  // __cxa_demangle allocates with malloc, so the result is released with free.
  const std::unique_ptr<char, decltype(&std::free)> demangled(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
  // If demangling fails, the raw type name is used, so the message still names something.
  const std::string name = status == 0 && demangled ? demangled.get() : type.name();
  const std::size_t scope = name.rfind("::");
  return scope == std::string::npos ? name : name.substr(scope + 2);
}

}  // namespace

void ThrowMissingReference(const std::type_info& type, const Component& owner,
                           std::string_view what) {
  throw ConfigError(UnqualifiedName(type) + " on \"" + owner.gameObject().Path() + "\" has no " +
                    std::string(what));
}

void ThrowMissingReference(std::string_view owner, std::string_view what) {
  throw ConfigError(std::string(owner) + " needs " + std::string(what));
}

}  // namespace platform
