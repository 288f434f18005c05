#include "platform/review.h"

#include <string>

#include "installed_sdk.h"

namespace platform {
namespace {

// Stands in while no SDK is installed: there is no store to ask, so every step fails at once.
class InertReviewManager final : public ReviewManager {
 public:
  std::shared_ptr<ReviewOperation> RequestReviewFlow() override { return Failed(); }
  std::shared_ptr<ReviewOperation> LaunchReviewFlow(const ReviewInfo&) override { return Failed(); }

 private:
  static std::shared_ptr<ReviewOperation> Failed() {
    auto op = std::make_shared<ReviewOperation>();
    // Finished before it is returned, so a caller polling isDone() sees true on its first look and
    // result() stays empty.
    op->Finish(ReviewErrorCode::PlayStoreNotFound);
    return op;
  }
};

}  // namespace

std::string ReviewErrorCodeName(ReviewErrorCode code) {
  switch (code) {
    case ReviewErrorCode::NoError:
      return "NoError";
    case ReviewErrorCode::ErrorRequestingFlow:
      return "ErrorRequestingFlow";
    case ReviewErrorCode::ErrorLaunchingFlow:
      return "ErrorLaunchingFlow";
    case ReviewErrorCode::PlayStoreNotFound:
      return "PlayStoreNotFound";
    case ReviewErrorCode::InvalidRequest:
      return "InvalidRequest";
    case ReviewErrorCode::InternalError:
      return "InternalError";
  }
  // Covers values cast from a number outside the enumerators: 6 gives "6".
  return std::to_string(static_cast<int>(code));
}

std::unique_ptr<ReviewManager> CreateReviewManager() {
  if (ReviewSdk* sdk = InstalledSdk<ReviewSdk>::Get()) return sdk->CreateManager();
  return std::make_unique<InertReviewManager>();
}

void InstallReview(ReviewSdk* sdk) { InstalledSdk<ReviewSdk>::Install(sdk); }

}  // namespace platform
