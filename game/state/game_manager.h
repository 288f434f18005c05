#pragma once
// The central component of the play scene. Its start-up brings every panel up to date with the
// saved record and then either opens the park, where a first-time player picks the first stage's
// cat, or starts the field. It owns the money operations every purchase and collected coin go
// through, the income of one coin, the camera set-ups, and the wrapper that turns a rewarded
// advert into a game reward. It also runs the idle coin routine, which drops coins every three
// seconds outside fever while play goes on. The fever and the auto-clicker are in
// game_manager_fever.cpp, the money effects in game_manager_effects.cpp.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/event.h"
#include "platform/material.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/routine.h"

namespace platform {
class Animator;
class Button;
class Image;
class Text;
class UIRect;
}  // namespace platform

namespace catbox {

class AdComplianceHandler;
class AddMoneyEffecter;
class BoxObject;
class ClickerMainManager;
class ParkController;
class SceneChanger;
class StageJumper;
class StageDataTable;
class TouchRayCastManager;
class UpgradeManager;

class GameManager : public platform::Component {
 public:
  CATBOX_COMPONENT(GameManager)

  static GameManager* inst;  ///< the live instance; the newest one created

  AddMoneyEffecter* addMoneyEffecter = nullptr;  ///< holds the money label
  UpgradeManager* upgradeManager = nullptr;
  BoxObject* box = nullptr;  ///< the focused stage's box (entry `nowStage` of `boxs`)
  StageJumper* stageJumper = nullptr;
  ParkController* parkController = nullptr;
  TouchRayCastManager* touchRayCastManager = nullptr;
  ClickerMainManager* clickerMainManager = nullptr;
  SceneChanger* sceneChanger = nullptr;               ///< the wipe played on every camera switch
  platform::Transform* cameraRigs = nullptr;          ///< parent of the camera set-ups
  platform::Transform* body_Boxs = nullptr;           ///< parent of the boxes
  std::shared_ptr<StageDataTable> currentyDataTable;  ///< the stage asset SetStage last loaded
  /// Camera set-ups: 0 is the park view, 1 to 4 the field views for growing numbers of boxes.
  std::vector<platform::GameObject*> vCams;
  bool onPlay = false;           ///< true while the field is live; authored true
  std::vector<BoxObject*> boxs;  ///< the boxes, index = stage number
  /// Cat materials indexed by CatType.color, shared with the renderers that draw them.
  std::vector<platform::MaterialRef> catMaterials;
  AdComplianceHandler* adComplianceHandler = nullptr;  ///< the day and its collected total
  platform::RoutineHandle _AutoCoinSpawnner;           ///< the idle coin routine while it runs
  bool checkStartStage = false;  ///< true from a first-play start until the first box shows
  bool onFever = false;          ///< true while a fever's countdown runs

  // Fever and auto-clicker.
  platform::GameObject* fever_Effect = nullptr;      ///< shown during fever
  platform::GameObject* fever_Background = nullptr;  ///< shown during fever
  platform::GameObject* fever_UI = nullptr;          ///< shown during fever; holds the countdown
  /// The fever button; its first child's first child carries the clickable button.
  platform::GameObject* fever_Button = nullptr;
  platform::Text* fever_Countdown = nullptr;  ///< the running fever's remaining time
  platform::Image* fever_Gauge = nullptr;     ///< the gauge, filled 0 to 1
  bool nowFeverUsed = false;                  ///< true from a fever's request until it ends
  bool feverType = false;                     ///< true while the running fever is the rewarded kind
  bool nowAuto = false;                       ///< true while the auto-clicker runs
  float feverPoint = 0.0f;                    ///< gauge points, 0 to 100
  bool feverButtonOn = false;    ///< true once the full gauge armed the button, until fever ends
  float autoClickerTime = 0.0f;  ///< the auto-clicker's remaining time while it runs

  // Money effects.
  bool useMoneyFX = true;                    ///< false: money particles add their money at once
  platform::UIRect* boomPoint = nullptr;     ///< origin of the money-particle burst
  platform::UIRect* tartgetPoint = nullptr;  ///< where the money particles fly to
  float boomRange = 0.0f;                    ///< radius of the burst around `boomPoint`
  platform::Vec3 moneyPos{0.0f};             ///< the position of the floating number being placed

  /// Becomes the instance, switches multi-touch off and asks for 60 frames per second.
  void Awake() override;
  /// The play scene's start-up: panels, stage focus, money label, box looks, then park or field.
  void Start() override;
  void OnDestroy() override;
  /// Follows the full-screen adverts, which stop play while they show.
  void OnEnable() override;
  void OnDisable() override;

  /// True while no one plays the field: the park is shown, the day is over, or a full-screen
  /// advert shows. The idle coins and the auto-clicker drop nothing then.
  bool PlayStopped() const;
  /// True while a full-screen advert (interstitial or rewarded) shows.
  bool AdvertShown() const { return interstitialShown_ || rewardedShown_; }

  /// Writes the money text of `cnt` into `text`.
  static void MoneySet(platform::Text* text, double cnt);
  /// Credits `count`: the day's total and the money grow (saturating), the label and file follow.
  void AddMoney(int count);
  /// Charges `count` (callers check the money first): the money shrinks (saturating).
  void SubMoney(int count);
  /// The money one coin is worth: the focused stage's income level plus one, capped at the int
  /// limit.
  int ReturnNowIncome() const;
  /// Refreshes the animation speeds of every unlocked box.
  void AnimSpeedSet();
  /// Gives every box whose stage has a chosen cat that cat's look.
  void BoxSetting();
  /// Plays the wipe and makes camera set-up `id` the only active one.
  void SetVCam(int id);
  /// Picks the field view for the number of unlocked boxes.
  void StageCameraSet();
  /// Shows the boxes 0 to `unlockCount`.
  void StartBoxSet();
  /// Starts the field: the day, the idle coin routine (anew), the field view and the boxes.
  void OnGameSet();
  /// Shows a rewarded advert; `method` runs once the player has earned the reward.
  void CallRewardEvent(std::function<void()> method);
  /// Loads the asset of stage `level` (cycling through the stages) and shows "Stage NN".
  void SetStage(int level);
  /// Rebuilds `boxs` from the children of `body_Boxs`, in child order.
  void SetBoxObjects();
  /// Rebuilds `vCams` from the children of `cameraRigs`, in child order.
  void SetCameraRigs();

  /// Entry `index` of `boxs`; a configuration error when the scene has no such box.
  BoxObject* BoxAt(int index) const;

  /// The idle coin routine: every three seconds, coins into every box unless a fever runs.
  platform::Routine AutoCoinSpawnner();

  /// One tap's worth of gauge; a full gauge arms the fever button once (its "On" look and a
  /// press that starts the gauge fever).
  void AddFeverPoint();
  /// Starts a fever of `type` (0: the gauge's 10 s fever, else a rewarded 30 s one) unless one
  /// is already asked for or running.
  void OnFeverTime(int type);
  /// Shows a rewarded advert; the earned reward starts a fever of `type`.
  void OnRewardFeverTime(int type);
  /// Unless the auto-clicker runs, shows a rewarded advert; the earned reward starts it.
  void OnAutoClicker();
  /// Binds the fever button to a rewarded gauge fever.
  void SetRewardButton();
  /// The fever's countdown, from its start to its end.
  platform::Routine FeverTime(int type);
  /// The auto-clicker: about 30 s of a coin drop and a grab every 0.15 s; its countdown holds
  /// under a full-screen advert and it drops nothing while play is stopped.
  platform::Routine AutoClicker();

  /// Shows `count` rising above box `num` and adds it to the money at once.
  void FXMoney(int count, int num);
  /// The row of box `num` in the field's layout of rows of three.
  static int ReturnNumLine(int num);
  /// Shows the pooled effect `key` at world position `pos`, under `parent` when given.
  void FXCall(const std::string& key, platform::Vec3 pos, platform::Transform* parent);

 private:
  void OnInterstitialShown() { interstitialShown_ = true; }
  void OnInterstitialClosed() { interstitialShown_ = false; }
  void OnRewardedShown() { rewardedShown_ = true; }
  void OnRewardedClosed() { rewardedShown_ = false; }

  // The ads manager's events are static and outlive the scene; these leave them with it. A copy
  // of the component subscribes anew when it is enabled.
  struct AdvertWatch {
    AdvertWatch() = default;
    AdvertWatch(const AdvertWatch&) {}
    AdvertWatch& operator=(const AdvertWatch&) { return *this; }
    platform::Subscription beforeInterstitial, afterInterstitial, beforeRewarded, afterRewarded;
  };
  AdvertWatch adverts_;
  bool interstitialShown_ = false;
  bool rewardedShown_ = false;

  platform::Button& FeverButton() const;
  platform::Animator& FeverButtonAnimator() const;
};

}  // namespace catbox
