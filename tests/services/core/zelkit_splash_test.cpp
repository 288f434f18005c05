// The splash hands over to its target scene only when let go, and refuses a target outside the
// build.
#include "services/core/zelkit_splash.h"

#include <gtest/gtest.h>

#include "platform/backend/engine_backend.h"
#include "platform/object.h"
#include "platform/scene.h"
#include "services/core/async_scene_transfer.h"
#include "services/core/services_fixture.h"

namespace servicestest {
namespace {

using Orvane::AsyncSceneTransfer;
using Orvane::ZelkitSplash;

class ZelkitSplashTest : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    platform::SceneManager::Register("Splash", [this] {
      platform::GameObject& holder = platform::GameObject::Create("SceneTransfer");
      transfer_ = &holder.AddComponent<AsyncSceneTransfer>();
      transfer_->_targetSceneIndex = target_;
      // The splash canvas sits under the transfer, so it lives as long as the transfer does.
      splash_ =
          &platform::GameObject::Create("Splash", &holder.transform()).AddComponent<ZelkitSplash>();
      splash_->_sceneTransfer = transfer_;
    });
    platform::SceneManager::Register("Next", [] { platform::GameObject::Create("NextRoot"); });
  }

  void OpenSplash(int target) {
    target_ = target;
    platform::EngineBackend::LoadSceneNow("Splash");
    RunFor(0.5);
  }

  int target_ = 1;
  AsyncSceneTransfer* transfer_ = nullptr;
  ZelkitSplash* splash_ = nullptr;
};

TEST_F(ZelkitSplashTest, TargetOutsideTheBuildLogsAnExceptionAndStays) {
  for (int target : {-1, 2}) {
    SCOPED_TRACE(target);
    log_.entries.clear();
    OpenSplash(target);
    EXPECT_TRUE(LoggedExactly("Invalid scene is selected!", platform::LogType::Exception));
    EXPECT_EQ(transfer_->_asyncOp, nullptr);
    transfer_->Transfer();
    RunFor(0.2);
    EXPECT_EQ(platform::SceneManager::activeSceneName(), "Splash");
  }
}

TEST_F(ZelkitSplashTest, LoadedSceneWaitsUntilLetGo) {
  using LetGo = void (*)(AsyncSceneTransfer&, ZelkitSplash&);
  const LetGo ways[] = {[](AsyncSceneTransfer& t, ZelkitSplash&) { t.Transfer(); },
                        [](AsyncSceneTransfer&, ZelkitSplash& s) { s.OnFadeComplete(); }};
  for (LetGo letGo : ways) {
    OpenSplash(1);
    ASSERT_NE(transfer_->_asyncOp, nullptr);
    EXPECT_FALSE(transfer_->_asyncOp->isDone);
    EXPECT_EQ(platform::SceneManager::activeSceneName(), "Splash");

    letGo(*transfer_, *splash_);
    RunFor(0.2);
    EXPECT_EQ(platform::SceneManager::activeSceneName(), "Next");
    // The transfer survives the load it started, until the splash's animation destroys it.
    ASSERT_NE(platform::GameObject::Find("SceneTransfer/Splash"), nullptr);
    splash_->DestroyCanvas();
    RunFor(0.1);
    EXPECT_EQ(platform::GameObject::Find("SceneTransfer"), nullptr);
  }
}

}  // namespace
}  // namespace servicestest
