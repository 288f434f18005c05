#pragma once
// The day on the field: for 40 s a light dims from white to the night colour and a dial turns;
// then the day-over screen shows the money collected during the day, offers an interstitial
// advert and finally a continue button that starts the next day. An interstitial that never
// closes does not hold the screen: the continue button grows after `continueTimeout` seconds.
#include "platform/math.h"
#include "platform/object.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace catbox {

class AdComplianceHandler : public platform::Component {
 public:
  CATBOX_COMPONENT(AdComplianceHandler)

  platform::Light* _light = nullptr;                     ///< the light that shows the time of day
  platform::Color _nightColor{0.2f, 0.25f, 0.5f, 1.0f};  ///< the light's colour at the day's end
  platform::UIRect* _dayOverLabelRt = nullptr;           ///< the day-over title
  platform::UIRect* _collectedLabelRt = nullptr;  ///< the collected-money label (carries a Text)
  platform::UIRect* _buttonRt = nullptr;          ///< the continue button
  platform::UIRect* _dayAndNightRt = nullptr;     ///< the day/night dial
  platform::CanvasGroup* _canvasGroup = nullptr;  ///< the screen's own canvas group
  int amountCollected = 0;                        ///< money collected since the day started
  /// Seconds an interstitial may stay open before the continue button grows regardless.
  float continueTimeout = 0.0f;

  /// Takes the screen's canvas group from its own object.
  void Awake() override;
  /// Hides the screen and listens for the end of every interstitial.
  void Start() override;
  void OnDestroy() override;

  /// Starts a 40 s day: the total restarts, the light dims to the night colour, the dial turns.
  void StartDay();
  /// Counts `count` into the day's collected total, which stops at the int limits.
  void AddCollected(int count);
  /// Returns to a neutral day (white light, dial at 45 degrees) with no day-over screen pending.
  void StopDay();
  /// The day is over: shows the screen with the collected money, then offers an interstitial.
  void ShowCanvas();
  /// Fades the screen out and deactivates it.
  void HideCanvas();
  /// Grows the continue button to full size.
  void ShowContinueButton();
  /// The continue button: starts the next day and hides the screen.
  void OnContinueButton();

  /// True while the day-over screen is up, from the day's end until it has faded out.
  bool dayOverShown() const { return gameObject().activeSelf(); }
  /// True from the day-over screen's interstitial offer until the continue button grows.
  bool waitingForContinue() const { return waiting_; }
  /// Game seconds left of the running day; -1 when no day runs.
  double dayTimeLeft() const;

 private:
  void RequireScreen() const;
  void OfferInterstitial();
  void OnInterstitialClosed();

  bool subscribed_ = false;
  bool waiting_ = false;
  double dayEnds_ = -1.0;  // game time the running day ends; -1 when none runs
};

}  // namespace catbox
