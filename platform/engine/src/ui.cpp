#include "platform/ui.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/backend/engine_backend.h"
#include "platform/input.h"
#include "platform/query.h"
#include "platform/time.h"
#include "ui_input.h"

namespace platform {

namespace {

bool touchOn = true;
// The frame in which an overlay holds the pointer; the front end says so before the frame runs.
long overlayFrame = -1;

// Live rectangles in the order they were made; the hit tests walk this reused buffer.
const std::vector<UIRect*>& Rects() {
  static std::vector<UIRect*> rects;
  Query::Components(rects, QueryScope::Live);
  return rects;
}

const UIRect* ParentRect(const Transform& t) {
  for (const Transform* p = t.parent(); p; p = p->parent())
    if (const UIRect* r = p->gameObject().GetComponent<UIRect>()) return r;
  return nullptr;
}

bool DrawsOrClicks(const GameObject& o) {
  const Image* image = o.GetComponent<Image>();
  const Text* text = o.GetComponent<Text>();
  const Button* button = o.GetComponent<Button>();
  return (image && image->enabled()) || (text && text->enabled()) || (button && button->enabled());
}

// True when no canvas group on the element's chain lets the pointer through and the chain's
// alpha (multiplied as UI::EffectiveAlpha does) is above zero: one walk of the chain for both.
bool BlocksRaycastsAndShows(const GameObject& o) {
  float alpha = 1.0f;
  for (const Transform* t = &o.transform(); t; t = t->parent()) {
    const CanvasGroup* g = t->gameObject().GetComponent<CanvasGroup>();
    if (!g || !g->enabled()) continue;
    if (!g->blocksRaycasts) return false;
    alpha *= g->alpha;
  }
  return alpha > 0.0f;
}

// An element the pointer can land on: shown, seen by raycasts, drawn or clickable.
bool Hittable(const UIRect& r) {
  const GameObject& o = r.gameObject();
  return r.raycastTarget && !o.destroyed() && o.activeInHierarchy() && DrawsOrClicks(o) &&
         BlocksRaycastsAndShows(o);
}

std::size_t SiblingIndex(const Transform& t) {
  const Transform* p = t.parent();
  for (std::size_t i = 0; i < p->childCount(); ++i)
    if (p->GetChild(i) == &t) return i;
  return 0;
}

void Chain(const Transform& t, std::vector<const Transform*>& out) {
  out.clear();
  for (const Transform* p = &t; p; p = p->parent()) out.push_back(p);
  std::reverse(out.begin(), out.end());
}

// True when `a` is drawn over `b`: later in a depth-first walk of their shared root (a descendant
// over its ancestor). Rectangles of different roots keep the order in which they were made, which
// the caller's walk in creation order gives by letting the later one win.
bool DrawnOver(const UIRect& a, const UIRect& b) {
  static std::vector<const Transform*> ca, cb;
  Chain(a.transform(), ca);
  Chain(b.transform(), cb);
  if (ca.front() != cb.front()) return true;
  std::size_t d = 0;
  while (d < ca.size() && d < cb.size() && ca[d] == cb[d]) ++d;
  if (d == ca.size()) return false;  // a is b or an ancestor of b
  if (d == cb.size()) return true;   // a is a descendant of b
  return SiblingIndex(*ca[d]) > SiblingIndex(*cb[d]);
}

}  // namespace

void UIRect::ScreenRect(Vec2& center, Vec2& halfExtents) const {
  Vec2 parentCenter, parentHalf;
  if (const UIRect* parent = ParentRect(transform())) {
    parent->ScreenRect(parentCenter, parentHalf);
  } else {
    parentHalf =
        Vec2(static_cast<float>(Input::screenWidth()), static_cast<float>(Input::screenHeight())) *
        0.5f;
    parentCenter = parentHalf;
  }
  const Transform* p = transform().parent();
  const Vec2 parentScale = p ? Vec2(p->lossyScale()) : Vec2(1.0f);
  if (stretch) {
    center = parentCenter + anchoredPosition * parentScale;
    halfExtents = glm::abs(parentHalf * Vec2(transform().localScale()));
    return;
  }
  center = parentCenter + (anchor - 0.5f) * 2.0f * parentHalf + anchoredPosition * parentScale;
  halfExtents = glm::abs(sizeDelta * Vec2(transform().lossyScale())) * 0.5f;
}

bool UIRect::Contains(Vec2 screenPoint) const {
  Vec2 center, half;
  ScreenRect(center, half);
  // A folded rectangle (zero width or height) covers nothing, even on its centre line.
  if (half.x <= 0.0f || half.y <= 0.0f) return false;
  const Vec2 d = glm::abs(screenPoint - center);
  return d.x <= half.x && d.y <= half.y;
}

bool UI::touchEnabled() { return touchOn; }

void UI::SetTouchEnabled(bool on) { touchOn = on; }

bool UI::pointerOverOverlay() { return overlayFrame == Time::frameCount(); }

void EngineBackend::CapturePointerForOverlay() { overlayFrame = Time::frameCount() + 1; }

bool UI::IsPointerOverUI(Vec2 screenPoint) {
  if (pointerOverOverlay()) return true;
  if (!touchOn) return false;
  for (const UIRect* r : Rects())
    if (Hittable(*r) && r->Contains(screenPoint)) return true;
  return false;
}

ClickResult UI::Click(Button& button) {
  const GameObject& o = button.gameObject();
  if (o.destroyed() || !o.activeInHierarchy() || EffectiveAlpha(o) <= 0.0f)
    return ClickResult::Hidden;
  if (!button.interactable || !button.enabled()) return ClickResult::NotInteractable;
  if (!touchOn) return ClickResult::TouchOff;
  button.onClick.Invoke();
  return ClickResult::Clicked;
}

ClickResult UI::ClickAt(Vec2 screenPoint) {
  if (!touchOn) return ClickResult::TouchOff;
  const UIRect* top = nullptr;
  for (const UIRect* r : Rects())
    if (Hittable(*r) && r->Contains(screenPoint) && (!top || DrawnOver(*r, *top))) top = r;
  if (!top) return ClickResult::Missed;
  for (const Transform* t = &top->transform(); t; t = t->parent())
    if (Button* b = t->gameObject().GetComponent<Button>()) return Click(*b);
  return ClickResult::Missed;
}

float UI::EffectiveAlpha(const GameObject& element) {
  float alpha = 1.0f;
  for (const Transform* t = &element.transform(); t; t = t->parent()) {
    const CanvasGroup* g = t->gameObject().GetComponent<CanvasGroup>();
    if (g && g->enabled()) alpha *= g->alpha;
  }
  return alpha;
}

void UI::Reset() {
  touchOn = true;
  overlayFrame = -1;
}

Canvas* Canvas::Of(const GameObject& element) {
  for (const Transform* t = &element.transform(); t; t = t->parent())
    if (Canvas* canvas = t->gameObject().GetComponent<Canvas>()) return canvas;
  return nullptr;
}

void RunUiInput() {
  if (Input::GetMouseButtonUp(0) && !UI::pointerOverOverlay()) UI::ClickAt(Input::mousePosition());
}

}  // namespace platform
