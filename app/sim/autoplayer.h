#pragma once
// Plays the launched game as a player would, through the same doors: taps on the field at a
// steady rate, clicks on the HUD's buttons (upgrades, cats and the next stage by a policy, the
// armed fever button, a rewarded fever on a share of the days, continue at a day's end) and a tap
// on a park cat followed by Get when the park opens.
#include <cstddef>

#include "app/sim/sim_options.h"
#include "platform/backend/front_end.h"

namespace platform {
class Button;
}

namespace app {

/// One purchase the autoplayer saw take effect.
enum class PurchaseKind { Income, Speed, Count, Cat, Stage };

struct Purchase {
  double time;
  PurchaseKind kind;
  int stage;  ///< the newest box (1-based) after the purchase
};

class Autoplayer {
 public:
  explicit Autoplayer(const SimOptions& options) : options_(options) {}

  /// Runs one frame, or the two frames of a tap, acting where it is time; returns the frames run.
  int Step(platform::FrontEnd& frontEnd);
  /// Looks for purchases that took effect since the last look and adds them to `purchases`
  /// (called after each Step); returns how many it added.
  template <class Out>
  int TakePurchases(double time, Out& purchases);
  /// True once the last box has both of its extra cats.
  bool Complete() const;
  /// Full-screen adverts (interstitial and rewarded) that began showing so far.
  int adverts() const { return adverts_; }

 private:
  struct Levels {
    int income = 0, speed = 0, count = 0, cats = 0, unlock = 0;
  };
  static Levels Now();
  bool Decide(platform::FrontEnd& frontEnd, double now);  // true when it ran frames
  bool Buy();
  bool ClickPath(const char* path);

  SimOptions options_;
  long frames_ = 0;
  double nextTap_ = 0.0;
  double nextDecision_ = 0.0;
  double shareOwed_ = 0.0;
  int adverts_ = 0;
  bool advertShown_ = false;
  Levels seen_;
};

template <class Out>
int Autoplayer::TakePurchases(double time, Out& purchases) {
  const Levels now = Now();
  int added = 0;
  const auto add = [&](int before, int after, PurchaseKind kind) {
    for (int i = before; i < after; ++i, ++added) purchases.push_back({time, kind, now.unlock + 1});
  };
  add(seen_.income, now.income, PurchaseKind::Income);
  add(seen_.speed, now.speed, PurchaseKind::Speed);
  add(seen_.count, now.count, PurchaseKind::Count);
  // A new stage starts its box with no extra cat.
  if (now.unlock == seen_.unlock) add(seen_.cats, now.cats, PurchaseKind::Cat);
  add(seen_.unlock, now.unlock, PurchaseKind::Stage);
  seen_ = now;
  return added;
}

}  // namespace app
