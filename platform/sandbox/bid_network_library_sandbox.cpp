/*
 * Stands in for a Java class by registering handlers with the Android bridge sandbox. A call to
 * either static setter reaches a handler, which unboxes the argument through IntegerArgument and
 * keeps the number for the getters. Register only adds the handlers, so Reset leaves the class
 * absent only if the bridge held none beforehand, while SetPresent(false) also takes it out.
 */
#include "platform/sandbox/bid_network_library_sandbox.h"

#include "platform/android_bridge.h"
#include "platform/bid_network_library.h"
#include "platform/sandbox/android_bridge_sandbox.h"
#include "platform/sandbox/sdk_recorder.h"

namespace sandbox {
namespace {

// The boxed integer a setter takes; anything else is refused as the runtime would.
int IntegerArgument(const platform::AndroidArgs& args, const char* method) {
  // Each failed test, whether a wrong count, a null reference or another class, falls through to
  // the single throw at the end.
  if (args.size() == 1)
    if (const auto* ref = std::get_if<platform::AndroidRef>(&args[0]))
      if (*ref && (*ref)->className() == "java.lang.Integer") {
        const platform::AndroidValue value = (*ref)->Call("intValue", {});
        if (const auto* v = std::get_if<std::int32_t>(&value)) return *v;
      }
  throw platform::AndroidException(std::string("java.lang.IllegalArgumentException: ") + method +
                                   " takes one java.lang.Integer");
}

}  // namespace

BidNetworkLibrarySandbox& BidNetworkLibrarySandbox::Instance() {
  static BidNetworkLibrarySandbox sandbox;
  return sandbox;
}

void BidNetworkLibrarySandbox::Reset() {
  html_.reset();
  video_.reset();
  if (SandboxProfile::Value<bool>("bidnetwork", "present", true)) Register();
}

void BidNetworkLibrarySandbox::SetPresent(bool present) {
  html_.reset();
  video_.reset();
  if (present)
    Register();
  else
    AndroidBridgeSandbox::Instance().UnregisterClass(platform::kBidNetworkClass);
}

void BidNetworkLibrarySandbox::Register() {
  AndroidBridgeSandbox& bridge = AndroidBridgeSandbox::Instance();
  bridge.RegisterStatic(platform::kBidNetworkClass, platform::kBidNetworkHtmlSkipOffset,
                        [this](const platform::AndroidArgs& args) -> platform::AndroidValue {
                          // IntegerArgument throws before the assignment happens, so a refused
                          // call leaves the earlier offset in place. Capturing this is sound
                          // because the instance is a function-local static that outlives the
                          // tests and scenes using it.
                          html_ = IntegerArgument(args, platform::kBidNetworkHtmlSkipOffset);
                          return {};
                        });
  bridge.RegisterStatic(platform::kBidNetworkClass, platform::kBidNetworkVideoSkipOffset,
                        [this](const platform::AndroidArgs& args) -> platform::AndroidValue {
                          video_ = IntegerArgument(args, platform::kBidNetworkVideoSkipOffset);
                          return {};
                        });
}

void InstallBidNetworkLibrarySandbox() { BidNetworkLibrarySandbox::Instance().Reset(); }

void ResetBidNetworkLibrarySandbox() { BidNetworkLibrarySandbox::Instance().Reset(); }

}  // namespace sandbox
