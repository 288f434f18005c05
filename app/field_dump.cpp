/*
 * Reads the live play scene into one JSON value and changes nothing in it. FieldDump gives null
 * without a game manager, else joins the results of three helpers: boxes, coins and park. Box and
 * cat positions go through the main camera to become screen points. A box's bounds are gathered by
 * walking its transform tree, and they alone pass through the caller's placement function.
 */
#include "app/field_dump.h"

#include <cmath>

#include "game/field/box_object.h"
#include "game/field/cat_character.h"
#include "game/field/clicker_main_manager.h"
#include "game/field/coin_item.h"
#include "game/field/park_controller.h"
#include "game/hud/ui_manager.h"
#include "game/runtime/pool_manager.h"
#include "game/state/game_manager.h"
#include "platform/camera.h"
#include "platform/render.h"

namespace app {

namespace {

using nlohmann::ordered_json;

// Rounded so that the dump reads well and stays the same across builds of equal results.
double Rounded(float value, double perUnit) { return std::round(value * perUnit) / perUnit; }

// The screen point of `p` under the main camera in the pixels `tap` takes, or null when there is
// no camera or the point is behind it.
ordered_json ScreenPoint(const platform::Vec3& p) {
  const platform::Camera* camera = platform::Camera::main();
  if (!camera) return nullptr;
  const platform::Vec3 s = camera->WorldToScreenPoint(p);
  // The negated comparison also gives null for a NaN depth, as it does for a depth of exactly
  // zero.
  if (!(s.z > 0.0f)) return nullptr;
  // Two numbers in braces become a JSON array. With perUnit 10, 12.34 is rounded as round(123.4) /
  // 10 = 12.3.
  return {Rounded(s.x, 10.0), Rounded(s.y, 10.0)};
}

// Grows [low, high] by the screen corners of every shown mesh under `t` (each mesh fills the
// unit cube of its object's space); false when a corner lies behind the camera.
bool GrowByMeshes(const platform::Camera& camera, const platform::Transform& t, platform::Vec2& low,
                  platform::Vec2& high) {
  // A hidden subtree adds nothing but still counts as success, so one hidden part does not void
  // the bounds of the shown ones.
  if (!t.gameObject().activeInHierarchy()) return true;
  if (t.gameObject().GetComponent<platform::MeshRenderer>()) {
    const platform::Mat4& m = t.localToWorldMatrix();
    for (int corner = 0; corner < 8; ++corner) {
      // The three bits of `corner` pick the sign on x, y and z: 5 (binary 101) gives (0.5, -0.5,
      // 0.5). All eight are needed, since under rotation and perspective any of them can be the
      // outermost on screen.
      const platform::Vec3 local((corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f,
                                 (corner & 4) ? 0.5f : -0.5f);
      const platform::Vec3 s =
          camera.WorldToScreenPoint(platform::Vec3(m * glm::vec4(local, 1.0f)));
      // One such corner ends the whole walk, because its projection gives no usable extent; the
      // false passes up through every recursion level.
      if (!(s.z > 0.0f)) return false;
      low = glm::min(low, platform::Vec2(s));
      high = glm::max(high, platform::Vec2(s));
    }
  }
  for (std::size_t i = 0; i < t.childCount(); ++i)
    if (!GrowByMeshes(camera, *t.GetChild(i), low, high)) return false;
  return true;
}

ordered_json ScreenBounds(const catbox::BoxObject& box, const ScreenPlacement& place) {
  const platform::Camera* camera = platform::Camera::main();
  if (!camera || !box.gameObject().activeInHierarchy()) return nullptr;
  // The range starts inverted, so the first corner replaces both ends. When no shown mesh is
  // found, low.x stays above high.x and the test below gives null.
  platform::Vec2 low(1e30f), high(-1e30f);
  if (!GrowByMeshes(*camera, box.transform(), low, high) || low.x > high.x) return nullptr;
  return PlacedRect(low, high, place);
}

// Empty slots are skipped, so an entry must be found by its "stage", not by its place in the
// array: with slots 0 and 2 filled, the two entries carry stages 0 and 2. A hidden box is still
// listed, with "active" false.
ordered_json Boxes(const catbox::GameManager& game, const ScreenPlacement& place) {
  ordered_json boxes = ordered_json::array();
  for (std::size_t i = 0; i < game.boxs.size(); ++i) {
    const catbox::BoxObject* box = game.boxs[i];
    if (!box) continue;
    boxes.push_back({{"stage", i},
                     {"active", box->gameObject().activeInHierarchy()},
                     {"cooling", box->delayCheck},
                     {"grabs", box->grabs},
                     {"screen", ScreenPoint(box->transform().position())},
                     {"screenBounds", ScreenBounds(*box, place)}});
  }
  return boxes;
}

// A missing pool, pool entry or clicker manager leaves its figures at 0, so the set of members
// stays the same.
ordered_json Coins() {
  const catbox::ClickerMainManager* clicker = catbox::ClickerMainManager::inst;
  std::size_t pooled = 0;
  if (const catbox::PoolManager* pool = catbox::PoolManager::inst) {
    auto found = pool->items.find("Coin");
    if (found != pool->items.end()) pooled = found->second.Count();
  }
  std::size_t loose = 0;
  std::size_t caught = 0;
  // Each live coin raises exactly one of the two counters, so loose + caught is the number of live
  // coins.
  if (clicker)
    for (const catbox::CoinItem* coin : clicker->liveCoins())
      (coin->caught() ? caught : loose) += 1;
  return {{"pooled", pooled},
          {"loose", loose},
          {"caught", caught},
          {"spawned", clicker ? clicker->spawned : 0},
          {"collected", clicker ? clicker->collected : 0},
          {"lost", clicker ? clicker->lost : 0},
          {"expired", clicker ? clicker->expired : 0},
          {"released", clicker ? clicker->released : 0},
          {"reused", clicker ? clicker->reused : 0}};
}

ordered_json Park(const catbox::GameManager& game) {
  ordered_json cats = ordered_json::array();
  const catbox::ParkController* park = game.parkController;
  if (park) {
    for (const catbox::CatCharacter* cat : park->characters) {
      if (!cat || !cat->gameObject().activeInHierarchy()) continue;
      const platform::Vec3 p = cat->transform().position();
      cats.push_back({{"color", static_cast<int>(cat->catType.color)},
                      {"position", {Rounded(p.x, 1e4), Rounded(p.y, 1e4), Rounded(p.z, 1e4)}},
                      {"screen", ScreenPoint(p)}});
    }
  }
  const catbox::UIManager* ui = catbox::UIManager::inst;
  // The park's colour is reported only while the selector is shown; null therefore differs from a
  // colour whose number is 0.
  const bool selectorShown = ui && ui->ui_Selector && ui->ui_Selector->activeInHierarchy();
  return {{"cats", cats},
          {"selected", park && selectorShown ? ordered_json(static_cast<int>(park->type.color))
                                             : ordered_json(nullptr)},
          {"hint", ui && ui->ui_ParkTutorial && ui->ui_ParkTutorial->activeInHierarchy()}};
}

}  // namespace

// Both corners are placed before the subtraction, so a scale in `place` reaches the size too: (10,
// 20) to (30, 50) gives [10, 20, 20, 30] unplaced and [20, 40, 40, 60] when `place` doubles.
ordered_json PlacedRect(platform::Vec2 low, platform::Vec2 high, const ScreenPlacement& place) {
  const platform::Vec2 a = place ? place(low) : low;
  const platform::Vec2 b = place ? place(high) : high;
  return {Rounded(a.x, 10.0), Rounded(a.y, 10.0), Rounded(b.x - a.x, 10.0),
          Rounded(b.y - a.y, 10.0)};
}

ordered_json FieldDump(const ScreenPlacement& place) {
  const catbox::GameManager* game = catbox::GameManager::inst;
  if (!game) return nullptr;
  return {{"boxes", Boxes(*game, place)}, {"coins", Coins()}, {"park", Park(*game)}};
}

}  // namespace app
