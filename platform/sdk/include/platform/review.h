#pragma once
// The in-app review SDK kind of the app store: a review manager asks for a review-flow ticket and
// then launches the flow with it. Both steps return an operation whose done flag and error code
// are safe to read from any thread; the SDK finishes them on the main thread.
// Its pieces: this interface; the stand-in in platform/sdk/src/review.cpp; the sandbox in
// platform/sandbox/review_sandbox.*; the services wrapper in services/engagement/review.*.
#include <atomic>
#include <memory>
#include <optional>
#include <string>

namespace platform {

/// The review SDK's error codes; 0 is no error.
enum class ReviewErrorCode : int {
  NoError = 0,
  ErrorRequestingFlow = 1,
  ErrorLaunchingFlow = 2,
  PlayStoreNotFound = 3,
  InvalidRequest = 4,
  InternalError = 5,
};

/// The SDK's name for an error code ("ErrorRequestingFlow"), or the decimal number when it has
/// none.
std::string ReviewErrorCodeName(ReviewErrorCode code);

/// The ticket that lets a review flow be launched.
struct ReviewInfo {
  int ticket = 0;
};

/// An operation the SDK finishes later.
class ReviewOperation {
 public:
  bool isDone() const { return done_.load(std::memory_order_acquire); }  ///< finished
  /// The error code; meaningful once done.
  ReviewErrorCode error() const { return static_cast<ReviewErrorCode>(error_.load()); }
  /// The ticket of a finished request without error, or none.
  const std::optional<ReviewInfo>& result() const { return result_; }

  /// Finishes the operation (the SDK only).
  void Finish(ReviewErrorCode code, std::optional<ReviewInfo> result = std::nullopt) {
    result_ = result;
    error_.store(static_cast<int>(code));
    done_.store(true, std::memory_order_release);
  }

 private:
  std::atomic<bool> done_{false};
  std::atomic<int> error_{0};
  std::optional<ReviewInfo> result_;
};

class ReviewManager {
 public:
  virtual ~ReviewManager() = default;
  /// Asks for a review-flow ticket.
  virtual std::shared_ptr<ReviewOperation> RequestReviewFlow() = 0;
  /// Launches the review flow with a ticket.
  virtual std::shared_ptr<ReviewOperation> LaunchReviewFlow(const ReviewInfo& info) = 0;
};

/// A new review manager of the installed review SDK; when none is installed an inert one whose
/// operations finish at once with PlayStoreNotFound.
std::unique_ptr<ReviewManager> CreateReviewManager();

/// What makes review managers; the front end installs one.
class ReviewSdk {
 public:
  virtual ~ReviewSdk() = default;
  virtual std::unique_ptr<ReviewManager> CreateManager() = 0;  ///< a new review manager
};
/// Installs the review SDK (null uninstalls).
void InstallReview(ReviewSdk* sdk);

}  // namespace platform
