#pragma once
// The play scene's holder of HUD references: the bars, screens, selector, labels and buttons that
// other parts of the game reach through `inst`. It wires the start, next and retry buttons and
// plays the wipe that runs between screens.
#include "game/hud/add_cat_button.h"
#include "platform/object.h"
#include "platform/ui.h"

namespace catbox {

class UIManager : public platform::Component {
 public:
  CATBOX_COMPONENT(UIManager)

  static UIManager* inst;

  AddCatButton* addCatButton = nullptr;
  platform::GameObject* ui_Start = nullptr;         ///< the start screen
  platform::GameObject* ui_Ending = nullptr;        ///< the ending screen (carries a canvas group)
  platform::GameObject* ui_Retry = nullptr;         ///< the retry screen (carries a canvas group)
  platform::GameObject* ui_Closer = nullptr;        ///< the wipe panel scaled across by Fade
  platform::GameObject* ui_Selector = nullptr;      ///< the character selector
  platform::GameObject* ui_RVButton = nullptr;      ///< the rewarded-advert button
  platform::GameObject* ui_ParkTutorial = nullptr;  ///< the park hint
  platform::CanvasGroup* ui_Top = nullptr;          ///< the top HUD bar
  platform::CanvasGroup* ui_Bottom = nullptr;       ///< the bottom HUD bar
  platform::Text* text_StageLevel = nullptr;
  platform::Text* text_CharacterCount = nullptr;
  platform::Text* text_AutoClicker = nullptr;
  platform::Button* btn_Start = nullptr;
  platform::Button* btn_Next = nullptr;
  platform::Button* btn_Retry = nullptr;
  platform::Button* btn_Fever = nullptr;
  platform::GameObject* fever_RVSign = nullptr;  ///< the rewarded-advert sign on the fever button

  /// Becomes the instance unless one is already set.
  void Awake() override;
  /// Wires each of the start, next and retry buttons that is set.
  void Start() override;
  void OnDestroy() override;

  /// Plays the wipe: the closer panel spreads across the screen, holds, and folds away again.
  void Fade();

 private:
  void OnStartPressed();
  void OnNextPressed();
  void OnRetryPressed();
  void CloseScreen(platform::GameObject* screen, const char* field);
};

}  // namespace catbox
