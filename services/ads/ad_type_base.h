#pragma once
// The common face of every ad wrapper the ads manager owns.

namespace Orvane {

class AdTypeBase {
 public:
  virtual ~AdTypeBase() = default;
  /// Whether the ad can be shown now.
  virtual bool IsReady() = 0;
  /// Starts a show; whether one was started.
  virtual bool Show() = 0;
  /// Detaches the wrapper from its SDK; the manager forgets it afterwards.
  virtual void Dispose() = 0;
};

}  // namespace Orvane
