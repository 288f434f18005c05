/*
 * Runs the review prompt as a coroutine that polls the request operation, hands its result to the
 * launch operation and polls that in turn. _isWorking covers the whole run and turns away a second
 * request, so an added early exit must clear it too.
 */
#include "services/engagement/review.h"

#include <string>

#include "services/core/zelkit_logger.h"

namespace Orvane {
std::unique_ptr<platform::ReviewManager> Review::_reviewManager;
bool Review::_isWorking = false;
platform::RoutineHandle Review::_flow;

platform::ReviewManager& Review::Manager() {
  if (!_reviewManager) _reviewManager = platform::CreateReviewManager();
  return *_reviewManager;
}

void Review::RequestReview() {
  if (_isWorking) {
    ZelkitLogger::Warn("Review is already working");
    return;
  }
  // The handle is kept so that ResetProcessState can stop a flow that is still polling.
  _flow = platform::Routines::Start(ShowReview());
}

platform::Routine Review::ShowReview() {
  _isWorking = true;
  const std::shared_ptr<platform::ReviewOperation> request = Manager().RequestReviewFlow();
  while (!request->isDone()) {
    ZelkitLogger::Info("Waiting for review flow operation to finish");
    co_await platform::WaitRealtime{POLL_INTERVAL};
  }
  // The result is tested along with the error because the launch below dereferences it.
  if (request->error() != platform::ReviewErrorCode::NoError || !request->result()) {
    ZelkitLogger::Error(platform::ReviewErrorCodeName(request->error()));
    _isWorking = false;
    co_return;
  }
  const std::shared_ptr<platform::ReviewOperation> launch =
      Manager().LaunchReviewFlow(*request->result());
  while (!launch->isDone()) {
    ZelkitLogger::Info("Waiting for launch flow operation to finish");
    co_await platform::WaitRealtime{POLL_INTERVAL};
  }
  if (launch->error() != platform::ReviewErrorCode::NoError)
    ZelkitLogger::Error(platform::ReviewErrorCodeName(launch->error()));
  _isWorking = false;
}

nlohmann::json Review::DebugState() { return {{"isWorking", _isWorking}}; }

void Review::ResetProcessState() {
  // The flow is stopped before the manager it uses is dropped. The flag is cleared by hand because
  // a routine stopped at a wait does not reach its own last line.
  platform::Routines::Stop(_flow);
  _flow.Reset();
  _reviewManager.reset();
  _isWorking = false;
}

}  // namespace Orvane
