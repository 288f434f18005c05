/*
 * Places 3D models inside UI elements and works out which scene renderers must then be left out of
 * the normal draw. Read fills the entry and dim lists; Bind must follow before shape entries are
 * drawn, since it turns their names into numbers. Each frame Begin resolves the paths and rebuilds
 * the list that IsHidden searches, and Collect and DimShown use the objects it found. Begin and
 * Collect share one scratch list of renderers.
 */
#include "platform/desktop/ui_models.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/config_error.h"
#include "platform/desktop/ui_batch.h"
#include "platform/query.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace desktop {

namespace {

float Number(const nlohmann::json& item, const char* key, float fallback,
             const std::string& where) {
  if (!item.contains(key)) return fallback;
  if (!item[key].is_number())
    throw platform::ConfigError("mesh table: " + where + " \"" + key + "\" must be a number");
  return item[key].get<float>();
}

std::string Text(const nlohmann::json& item, const char* key, const std::string& where) {
  if (!item.contains(key)) return {};
  if (!item[key].is_string())
    throw platform::ConfigError("mesh table: " + where + " \"" + key + "\" must be a string");
  return item[key].get<std::string>();
}

bool Shown(const platform::GameObject* o) {
  return o && !o->destroyed() && o->activeInHierarchy() && platform::UI::EffectiveAlpha(*o) > 0.0f;
}

// Walks the subtree depth first and appends to `out` without clearing it. An inactive object cuts
// off everything below it, but parents above the starting transform are not looked at.
void Gather(const platform::Transform& t, std::vector<platform::MeshRenderer*>& out) {
  if (!t.gameObject().activeSelf()) return;
  if (auto* r = t.gameObject().GetComponent<platform::MeshRenderer>(); r && r->enabled())
    out.push_back(r);
  for (std::size_t i = 0; i < t.childCount(); ++i) Gather(*t.GetChild(i), out);
}

}  // namespace

void UiModels::Read(const nlohmann::json& table) {
  entries_.clear();
  dims_.clear();
  if (table.contains("uiModels")) {
    if (!table["uiModels"].is_array())
      throw platform::ConfigError("mesh table: \"uiModels\" must be an array");
    for (const auto& item : table["uiModels"]) {
      // Each accepted item appends one entry, so the count so far is this item's zero-based index.
      const std::string where = "ui model " + std::to_string(entries_.size());
      if (!item.is_object())
        throw platform::ConfigError("mesh table: " + where + " must be an object");
      Entry e;
      e.ui = Text(item, "ui", where);
      e.object = Text(item, "object", where);
      e.group = Text(item, "group", where);
      e.shape = Text(item, "shape", where);
      // The two emptiness tests are equal when both names are given and when neither is, so either
      // case is rejected.
      if (e.ui.empty() || e.object.empty() == e.shape.empty())
        throw platform::ConfigError("mesh table: " + where +
                                    " needs \"ui\" and either \"object\" or \"shape\"");
      if (item.contains("centre")) {
        const auto& c = item["centre"];
        if (!c.is_array() || c.size() != 3 || !c[0].is_number() || !c[1].is_number() ||
            !c[2].is_number())
          throw platform::ConfigError("mesh table: " + where + " \"centre\" must be [x, y, z]");
        e.centre = platform::Vec3(c[0].get<float>(), c[1].get<float>(), c[2].get<float>());
      }
      e.size = Number(item, "size", e.size, where);
      // Collect divides by the size to get its scale, so zero must not get through.
      if (e.size <= 0.0f)
        throw platform::ConfigError("mesh table: " + where + " \"size\" must be above 0");
      e.height = Number(item, "height", e.height, where);
      e.raise = Number(item, "raise", e.raise, where);
      e.face = Number(item, "face", e.face, where);
      e.swing = Number(item, "swing", e.swing, where);
      e.period = Number(item, "period", e.period, where);
      if (e.period <= 0.0f)
        throw platform::ConfigError("mesh table: " + where + " \"period\" must be above 0");
      e.tilt = Number(item, "tilt", e.tilt, where);
      entries_.push_back(std::move(e));
    }
  }
  if (table.contains("dims")) {
    if (!table["dims"].is_array())
      throw platform::ConfigError("mesh table: \"dims\" must be an array of UI paths");
    for (const auto& d : table["dims"]) {
      if (!d.is_string())
        throw platform::ConfigError("mesh table: \"dims\" must be an array of UI paths");
      dims_.push_back(d.get<std::string>());
    }
  }
}

void UiModels::Bind(
    const std::function<std::size_t(const std::string&, const std::string&)>& number) {
  for (Entry& e : entries_)
    if (!e.shape.empty()) e.number = number(e.shape, "the ui model of \"" + e.ui + "\"");
}

namespace {

// Whether `o` still answers to `path` (a "/"-separated path from a root).
bool HasPath(const platform::GameObject* o, std::string_view path) {
  if (!o || o->destroyed()) return false;
  if (!path.empty() && path.front() == '/') path.remove_prefix(1);
  // Compares names from the leaf up. For "Canvas/Card" the object must be named Card and have a
  // parent; the path shrinks to "Canvas", and that parent must bear this name and be a root.
  for (;;) {
    const std::size_t slash = path.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    if (o->name() != name) return false;
    const platform::Transform* parent = o->transform().parent();
    if (slash == std::string_view::npos) return parent == nullptr;
    if (!parent) return false;
    o = &parent->gameObject();
    path = path.substr(0, slash);
  }
}

// `found` is kept while it still has its path and the scene's structure is as it was.
void Refind(platform::GameObject*& found, const std::string& path, bool sameScene) {
  // A path that found nothing counts as still absent until the structure version changes, which
  // saves a lookup each frame. A found object has its names checked even at the same version.
  if (sameScene && (found ? HasPath(found, path) : true)) return;
  found = platform::GameObject::Find(path);
}

}  // namespace

void UiModels::Begin() {
  const std::uint64_t version = platform::Query::structureVersion();
  const bool same = version == foundAt_;
  foundAt_ = version;
  parts_.clear();
  for (Entry& e : entries_) {
    Refind(e.uiObject, e.ui, same);
    // Collect reads the UIRect without checking for null, so an element lacking one counts as not
    // shown.
    e.shownUi =
        Shown(e.uiObject) && e.uiObject->GetComponent<platform::UIRect>() ? e.uiObject : nullptr;
    if (!e.object.empty()) Refind(e.shownObject, e.object, same);
    // Runs whether or not the element is shown and ignores `group`, so renderers are marked hidden
    // even when none of them is drawn in the UI.
    if (e.shownObject) Gather(e.shownObject->transform(), parts_);
  }
  dimObjects_.resize(dims_.size());
  for (std::size_t i = 0; i < dims_.size(); ++i) Refind(dimObjects_[i], dims_[i], same);
  hidden_.assign(parts_.begin(), parts_.end());
  parts_.clear();
  std::sort(hidden_.begin(), hidden_.end());
}

bool UiModels::IsHidden(const platform::MeshRenderer& renderer) const {
  return !hidden_.empty() && std::binary_search(hidden_.begin(), hidden_.end(), &renderer);
}

void UiModels::Collect(
    SceneRenderer& renderer, double seconds,
    const std::function<std::size_t(const platform::MeshRenderer&)>& shapeOf,
    const std::function<platform::Color(const platform::MeshRenderer&)>& colorOf) {
  for (const Entry& e : entries_) {
    if (!e.shownUi) continue;
    const UiFrame frame = FrameOf(*e.shownUi->GetComponent<platform::UIRect>());
    // Pixels per model unit. With an element 200 pixels high, height 0.5 and size 2 this is 100 *
    // 2 * 0.5 / 2 = 50, so the model stands 100 pixels tall.
    const float scale = frame.half.y * 2.0f * e.height / e.size;
    if (scale <= 0.0f) continue;
    const platform::Vec2 at = frame.centre + frame.axisY * (frame.half.y * e.raise);
    // The remainder is taken in double to keep the swing smooth after a long run. At 5 seconds
    // with period 4 the phase is 0.25, the sine is 1 and the turn is face + swing.
    const double phase = std::fmod(seconds, static_cast<double>(e.period)) / e.period;
    const float turn =
        e.face + e.swing * static_cast<float>(std::sin(phase * 2.0 * 3.14159265358979));
    // Each glm call multiplies on the right, so a vertex meets these steps in reverse: centre to
    // the origin, turn, tilt, scale, move. Tilting after the turn keeps the lean towards the
    // viewer at every angle.
    platform::Mat4 place = glm::translate(platform::Mat4(1.0f), platform::Vec3(at, 0.0f));
    place = glm::scale(place, platform::Vec3(scale));
    place = glm::rotate(place, glm::radians(e.tilt), platform::Vec3(1.0f, 0.0f, 0.0f));
    place = glm::rotate(place, glm::radians(turn), platform::Vec3(0.0f, 1.0f, 0.0f));
    place = glm::translate(place, -e.centre);
    if (e.object.empty()) {
      renderer.AddOverlay(e.number, place, platform::Color{1.0f, 1.0f, 1.0f, 1.0f});
      continue;
    }
    if (!e.shownObject) continue;
    parts_.clear();
    const platform::Transform* drawn =
        e.group.empty() ? &e.shownObject->transform() : e.shownObject->transform().Find(e.group);
    if (drawn) Gather(*drawn, parts_);
    // Going through the object's local space cancels its own pose and scale in the world, leaving
    // only the parts' poses relative to it.
    const platform::Mat4& toLocal = e.shownObject->transform().worldToLocalMatrix();
    for (const platform::MeshRenderer* r : parts_)
      renderer.AddOverlay(shapeOf(*r), place * toLocal * r->transform().localToWorldMatrix(),
                          colorOf(*r));
  }
}

bool UiModels::DimShown(platform::Color& color) const {
  for (const platform::GameObject* o : dimObjects_) {
    if (!Shown(o)) continue;
    if (const auto* image = o->GetComponent<platform::Image>(); image && image->enabled()) {
      color = image->color;
      color.a *= platform::UI::EffectiveAlpha(*o);
      return true;
    }
  }
  return false;
}

platform::Mat4 UiModels::ViewProjection(float width, float height) {
  // Larger Z is nearer; whatever lies more than 4000 pixels before or behind the UI plane is
  // clipped.
  return glm::ortho(0.0f, width, 0.0f, height, -4000.0f, 4000.0f);
}

SceneLighting UiModels::Lighting() {
  SceneLighting l;
  l.direction = platform::Vec3(0.45f, -0.6f, -0.65f);
  l.light = platform::Color{1.0f, 1.0f, 1.0f, 1.0f};
  l.ambient = 0.55f;
  return l;
}

void AddDimOutside(UiBatch& batch, const GameArea& area, platform::Vec2 window,
                   platform::Color color) {
  const float x0 = static_cast<float>(area.x), y0 = static_cast<float>(area.y);
  const float x1 = x0 + static_cast<float>(area.width), y1 = y0 + static_cast<float>(area.height);
  // Left and right bars over the whole height, then below and above the area between them.
  const platform::Vec2 boxes[4][2] = {{{0.0f, 0.0f}, {x0, window.y}},
                                      {{x1, 0.0f}, {window.x, window.y}},
                                      {{x0, 0.0f}, {x1, y0}},
                                      {{x0, y1}, {x1, window.y}}};
  for (const auto& b : boxes) {
    // Skips bars with no area. In a 1000 × 600 window with a full-height area 600 wide at x 200,
    // only x 0 to 200 and 800 to 1000 are covered. The boxes do not overlap, so a translucent
    // colour is not blended twice.
    if (b[1].x <= b[0].x || b[1].y <= b[0].y) continue;
    UiFrame f;
    f.centre = (b[0] + b[1]) * 0.5f;
    f.half = (b[1] - b[0]) * 0.5f;
    batch.Rect(f, color);
  }
}

}  // namespace desktop
