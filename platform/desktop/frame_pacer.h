#pragma once
// Holds a window's presents to a rate: each frame may be shown no sooner than one period after
// the one before it on a running schedule, so a display whose vsync does not wait (or a driver
// without one) is not drawn faster than the rate, and a late frame does not shift the ones after.
namespace desktop {

class FramePacer {
 public:
  /// A pacer of `period` seconds between presents (0: never waits).
  explicit FramePacer(double period = 0.0) : period_(period) {}

  void SetPeriod(double period) { period_ = period; }  ///< changes the period from the next frame
  double period() const { return period_; }
  /// The seconds to wait at clock time `now` before the next present (0 when it is due).
  double Delay(double now) const;
  /// Records a present at clock time `now`: the next is due one period after its own due time,
  /// or one period after `now` when this one came later than that.
  void Presented(double now);

 private:
  double period_;
  double due_ = 0.0;
  bool started_ = false;
};

/// The period between presents of a window: the display's own refresh with vsync that is kept to
/// (`vsync` true and a known `refreshHz`, capped at 240 Hz), else 1/60 s.
double PresentPeriod(bool vsync, int refreshHz);

}  // namespace desktop
