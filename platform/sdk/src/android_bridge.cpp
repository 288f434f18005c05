/*
 * Gives access to the Android bridge and unpacks object references from the values it returns.
 * Without an installed bridge, calls, field reads and object creation throw an AndroidException,
 * while opening a URL does nothing.
 */
#include "platform/android_bridge.h"

#include "installed_sdk.h"

namespace platform {
namespace {

// Stands in off the Android runtime: there is nothing to call.
class InertBridge final : public AndroidBridge {
 public:
  AndroidValue CallStatic(std::string_view className, std::string_view method,
                          const AndroidArgs&) override {
    throw Unavailable(std::string(className) + "." + std::string(method));
  }
  AndroidValue GetStatic(std::string_view className, std::string_view field) override {
    throw Unavailable(std::string(className) + "." + std::string(field));
  }
  AndroidRef New(std::string_view className, const AndroidArgs&) override {
    throw Unavailable(std::string(className));
  }
  void OpenURL(std::string_view) override {}

 private:
  // The text carries the attempted target: class "a.B" with method "c" ends in "(a.B.c)", and a
  // failed New names the class alone.
  static AndroidException Unavailable(const std::string& what) {
    return AndroidException("the Android runtime is not available (" + what + ")");
  }
};

}  // namespace

AndroidBridge& Android() { return InstalledSdk<AndroidBridge>::OrStandIn<InertBridge>(); }

void InstallAndroidBridge(AndroidBridge* bridge) { InstalledSdk<AndroidBridge>::Install(bridge); }

AndroidRef AsObject(const AndroidValue& value) {
  // The first test fails when the value holds another type, the second when it holds a null
  // reference; both cases end in the exception below, so a returned reference is never null.
  if (const AndroidRef* ref = std::get_if<AndroidRef>(&value); ref && *ref) return *ref;
  throw AndroidException("java.lang.NullPointerException: the value is not an object");
}

}  // namespace platform
