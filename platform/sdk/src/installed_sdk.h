#pragma once
// The slot an installed SDK of one kind fills. Until something is installed, calls reach the
// kind's stand-in, which answers as a device without that SDK would. Some SDKs are reached from
// their own worker threads as well, hence the atomic slot.
#include <atomic>

namespace platform {

template <typename Sdk>
class InstalledSdk {
 public:
  /// Puts `sdk` in the slot; nullptr empties it.
  static void Install(Sdk* sdk) { Slot().store(sdk, std::memory_order_release); }
  /// The installed SDK, or nullptr.
  static Sdk* Get() { return Slot().load(std::memory_order_acquire); }
  /// The installed SDK, or else the process's one `StandIn`.
  template <typename StandIn>
  static Sdk& OrStandIn() {
    static StandIn standIn;
    Sdk* installed = Get();
    return installed ? *installed : standIn;
  }

 private:
  static std::atomic<Sdk*>& Slot() {
    static std::atomic<Sdk*> installed{nullptr};
    return installed;
  }
};

}  // namespace platform
