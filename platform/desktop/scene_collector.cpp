/*
 * Turns the JSON mesh table into lookups and, once a frame, the live mesh renderers into instances
 * queued for drawing. Read checks the table and fills the lookups, and Bind gives each shape name
 * the number the scene renderer knows it by; when the table names model files, LoadModels must run
 * after Read to bind the names those files supply. Collect then takes the light, resolves each
 * renderer through a memo kept by its address, and queues its shape, colour and blob shadow. Memos
 * copy the bound numbers, so binding belongs before the first Collect. Collect only appends to the
 * renderer's queues; clearing them is the caller's part.
 */
#include "platform/desktop/scene_collector.h"

#include <cmath>
#include <cstdint>

#include "platform/config_error.h"
#include "platform/desktop/gltf_models.h"
#include "platform/log.h"
#include "platform/query.h"
#include "platform/time.h"

namespace desktop {

namespace {

// A JSON null is refused here too, which is how a rule that leaves out its shape gets reported.
std::string ShapeName(const nlohmann::json& value, const std::string& where) {
  if (!value.is_string() || value.get<std::string>().empty())
    throw platform::ConfigError("mesh table: " + where + " must name a shape");
  return value.get<std::string>();
}

// A missing key gives an empty string, which ShapeOf reads as "matches anything" for a rule's
// material and object.
std::string Text(const nlohmann::json& item, const char* key, const std::string& where) {
  if (!item.contains(key)) return {};
  if (!item[key].is_string())
    throw platform::ConfigError("mesh table: " + where + " \"" + key + "\" must be a string");
  return item[key].get<std::string>();
}

// A missing section yields a static empty value, so callers loop over nothing instead of testing
// for it. The result is a reference, either to those statics or into `table`, and the latter lasts
// only as long as the table does.
const nlohmann::json& Section(const nlohmann::json& table, const char* key, bool array = false) {
  static const nlohmann::json emptyObject = nlohmann::json::object();
  static const nlohmann::json emptyArray = nlohmann::json::array();
  if (!table.contains(key)) return array ? emptyArray : emptyObject;
  if (array ? !table[key].is_array() : !table[key].is_object())
    throw platform::ConfigError(std::string("mesh table: \"") + key + "\" must be " +
                                (array ? "an array" : "an object"));
  return table[key];
}

}  // namespace

void SceneCollector::Read(const nlohmann::json& table) {
  if (!table.is_object()) throw platform::ConfigError("mesh table: not a JSON object");
  modelFiles_.clear();
  shapes_.clear();
  prefixes_.clear();
  rules_.clear();
  rulesMeshes_.clear();
  shadows_.clear();
  asleepShapes_.clear();
  inherit_.clear();
  group_.clear();
  for (const auto& file : Section(table, "models", true)) {
    if (!file.is_string())
      throw platform::ConfigError("mesh table: \"models\" must list file paths");
    modelFiles_.push_back(file.get<std::string>());
  }
  for (const auto& [name, shape] : Section(table, "shapes").items())
    shapes_[name] = Named{ShapeName(shape, "shape of \"" + name + "\"")};
  for (const auto& [name, shape] : Section(table, "asleep").items())
    asleepShapes_[name] = Named{ShapeName(shape, "asleep shape of \"" + name + "\"")};
  for (const auto& [prefix, shape] : Section(table, "prefixes").items())
    prefixes_.emplace_back(prefix, Named{ShapeName(shape, "shape of prefix \"" + prefix + "\"")});
  for (const auto& item : Section(table, "rules", true)) {
    // Rules are numbered from 0 in error messages: the third entry is "rule 2".
    const std::string where = "rule " + std::to_string(rules_.size());
    if (!item.is_object())
      throw platform::ConfigError("mesh table: " + where + " must be an object");
    // The initialisers follow the member order of Rule: mesh, material, object, shape. The number
    // stays 0 until Bind fills it in.
    Rule rule{Text(item, "mesh", where), Text(item, "material", where), Text(item, "object", where),
              ShapeName(item.value("shape", nlohmann::json()), where + " \"shape\"")};
    if (rule.mesh.empty())
      throw platform::ConfigError("mesh table: " + where + " must name its \"mesh\"");
    rulesMeshes_.insert(rule.mesh);
    rules_.push_back(std::move(rule));
  }
  // Without this key the fallback already held stays in force, at first RoundedBox.
  if (table.contains("fallback")) fallback_ = Named{ShapeName(table["fallback"], "\"fallback\"")};
  const nlohmann::json& from = Section(table, "colorFrom");
  // An absent or empty "colorFrom" leaves the material list empty, so no renderer inherits a
  // colour; once it has any member, both parts are required.
  if (!from.empty()) {
    group_ = Text(from, "group", "\"colorFrom\"");
    if (!from.contains("materials") || !from["materials"].is_array() || group_.empty())
      throw platform::ConfigError(
          "mesh table: \"colorFrom\" needs \"materials\" (names) and \"group\" (a child name)");
    for (const auto& m : from["materials"]) {
      if (!m.is_string())
        throw platform::ConfigError("mesh table: \"colorFrom\" \"materials\" must be names");
      inherit_.push_back(m.get<std::string>());
    }
  }
  for (const auto& [name, factor] : Section(table, "shadows").items()) {
    if (!factor.is_number())
      throw platform::ConfigError("mesh table: shadow of \"" + name + "\" must be a number");
    // A negative factor acts like no entry at all, because Collect adds a shadow only from 0
    // upwards.
    shadows_[name] = factor.get<float>();
  }
  if (table.contains("shadowStrength")) {
    if (!table["shadowStrength"].is_number())
      throw platform::ConfigError("mesh table: \"shadowStrength\" must be a number");
    shadowStrength_ = table["shadowStrength"].get<float>();
  }
  ui_.Read(table);
  // With no model files to wait for, an unknown shape name is an error at once; otherwise the
  // check is put off until LoadModels binds again.
  Bind({}, modelFiles_.empty());
}

// Copies the three things the answer depends on beside the answer itself, so MemoOf can tell later
// whether it still holds. The material is kept both as pointer and as name, since either can
// change without the other.
void SceneCollector::Remember(Memo& memo, const platform::MeshRenderer& r) {
  static const std::string kNone;
  memo.material = r.sharedMaterial.get();
  memo.mesh = r.mesh;
  memo.object = r.gameObject().name();
  memo.materialName = memo.material ? memo.material->name : kNone;
  memo.shape = ShapeOf(r.mesh, memo.materialName, memo.object);
  const auto sleepy = asleepShapes_.find(r.mesh);
  memo.asleep = sleepy != asleepShapes_.end();
  memo.asleepShape = memo.asleep ? sleepy->second.number : 0;
  memo.inherits = Inherits(memo.material);
  const auto shadow = shadows_.find(r.mesh);
  memo.shadow = shadow != shadows_.end() ? shadow->second : -1.0f;
}

// An open-addressed hash table with linear probing, keyed by the renderer's address. The reference
// returned points into a vector that a later call may grow, so use it before asking for another
// renderer's memo.
const SceneCollector::Memo& SceneCollector::MemoOf(const platform::MeshRenderer& r) {
  // At least four slots per renderer of this frame, so probes stay short; growing forgets all.
  if (slots_.size() < 4 * renderers_.size() || slots_.empty()) {
    // Doubling from 64 keeps the size a power of two, which the mask below relies on. With 100
    // renderers the target is 400, so the table gets 512 slots.
    std::size_t want = 64;
    while (want < 4 * renderers_.size()) want *= 2;
    slots_.assign(want, Slot{});
    memoCount_ = 0;
  }
  const std::size_t mask = slots_.size() - 1;
  const auto home = [&] {
    // The lowest four address bits differ little between aligned objects, so they are dropped
    // before the product is masked down to a slot.
    return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(&r) >> 4) *
                                    0x9E3779B97F4A7C15ull) &
           mask;
  };
  std::size_t i = home();
  // The probe ends because at least half the slots are kept free, so an empty one is always
  // reached.
  for (; slots_[i].renderer; i = (i + 1) & mask) {
    if (slots_[i].renderer != &r) continue;
    Memo& m = memos_[slots_[i].memo];
    // The address alone proves little: the renderer may have changed, or another may now live
    // there. The stored material pointer is followed only after it has compared equal to the live
    // one, so a material that is gone is not read.
    if (m.material != r.sharedMaterial.get() || m.mesh != r.mesh ||
        m.object != r.gameObject().name() || (m.material && m.materialName != m.material->name))
      Remember(m, r);
    return m;
  }
  // Renderers that are gone keep their memos until half the slots are taken.
  if (2 * (memoCount_ + 1) > slots_.size()) {
    // With 64 slots, 32 memos fit and the 33rd empties the table (2 * 33 > 64). Freeing single
    // slots instead would cut the probe chains that run through them. The earlier slot index means
    // nothing afterwards, hence the new start from home.
    std::fill(slots_.begin(), slots_.end(), Slot{});
    memoCount_ = 0;
    i = home();
  }
  // Memos past the count are left from before a reset and are overwritten, reusing their strings'
  // storage; the vector grows only when none is left.
  if (memoCount_ == memos_.size()) memos_.emplace_back();
  slots_[i] = Slot{&r, memoCount_};
  Memo& m = memos_[memoCount_++];
  Remember(m, r);
  return m;
}

// Run this after the renderer's Init, which claims the first shape numbers for the primitives. If
// two meshes share a name, the one loaded last gets it.
void SceneCollector::LoadModels(SceneRenderer& renderer, const std::string& assetsDir) {
  std::map<std::string, std::size_t, std::less<>> numbers;
  for (const std::string& file : modelFiles_)
    for (const NamedMesh& m : LoadGltfMeshes(assetsDir + "/" + file))
      numbers[m.name] = renderer.AddMesh(m.mesh);
  Bind(numbers);
}

void SceneCollector::Bind(const std::map<std::string, std::size_t, std::less<>>& models) {
  Bind(models, true);
}

void SceneCollector::Bind(const std::map<std::string, std::size_t, std::less<>>& models,
                          bool loaded) {
  // Before the models are loaded an unknown name stands for the fallback primitive, so a table can
  // be read (and its primitives used) without a GL context.
  auto number = [&](const std::string& shape, const std::string& where) -> std::size_t {
    Primitive p{};
    // Primitives are tried first, so a model mesh of the same name is not reached. The enum value
    // serves directly as the shape number.
    if (PrimitiveByName(shape, p)) return static_cast<std::size_t>(p);
    if (const auto it = models.find(shape); it != models.end()) return it->second;
    if (loaded)
      throw platform::ConfigError("mesh table: " + where + " names the shape \"" + shape +
                                  "\", which is neither a primitive nor in a model file");
    return static_cast<std::size_t>(Primitive::RoundedBox);
  };
  fallback_.number = number(fallback_.shape, "\"fallback\"");
  for (auto& [name, named] : shapes_) named.number = number(named.shape, "\"" + name + "\"");
  for (auto& [name, named] : asleepShapes_)
    named.number = number(named.shape, "asleep \"" + name + "\"");
  for (auto& [prefix, named] : prefixes_)
    named.number = number(named.shape, "prefix \"" + prefix + "\"");
  for (Rule& rule : rules_) rule.number = number(rule.shape, "a rule of \"" + rule.mesh + "\"");
  ui_.Bind(number);
}

// Looks from the most specific to the least: rules in table order, the exact mesh name, prefixes,
// then the fallback. Prefixes are tried in stored order, which is sorted because nlohmann::json
// sorts object keys, so "ab" is tried before "abc" and wins for both.
std::size_t SceneCollector::ShapeOf(std::string_view mesh, std::string_view material,
                                    std::string_view object) {
  if (rulesMeshes_.find(mesh) != rulesMeshes_.end()) {
    for (const Rule& rule : rules_) {
      if (rule.mesh != mesh) continue;
      if (!rule.material.empty() && rule.material != material) continue;
      if (!rule.object.empty() && rule.object != object) continue;
      return rule.number;
    }
  }
  if (const auto it = shapes_.find(mesh); it != shapes_.end()) return it->second.number;
  for (const auto& [prefix, named] : prefixes_)
    if (mesh.substr(0, prefix.size()) == prefix) return named.number;
  // The insert succeeds only the first time a name is seen, which limits the warning to one per
  // mesh.
  if (reported_.insert(std::string(mesh)).second)
    platform::Log::Warning("desktop: no shape for the mesh \"" + std::string(mesh) +
                           "\"; drawn as " + fallback_.shape);
  return fallback_.number;
}

// Climbs from the object itself to the root, so a listed object puts its whole subtree to sleep.
bool SceneCollector::Asleep(const platform::Transform& object) const {
  for (const platform::Transform* t = &object; t; t = t->parent())
    for (const platform::GameObject* o : asleep_)
      if (&o->transform() == t) return true;
  return false;
}

bool SceneCollector::Inherits(const platform::Material* material) const {
  if (!material) return false;
  for (const std::string& name : inherit_)
    if (material->name == name) return true;
  return false;
}

platform::Color SceneCollector::ColorOf(const platform::MeshRenderer& renderer,
                                        bool inherits) const {
  const platform::Material* own = renderer.sharedMaterial.get();
  const platform::Color color = own ? own->color : platform::Color{};
  if (!inherits) return color;
  const platform::Transform* at = &renderer.transform();
  // Level 0 is the renderer's own object and levels 1 to 3 are its ancestors, so the nearest group
  // wins.
  for (int level = 0; level < 4 && at; ++level, at = at->parent()) {
    for (std::size_t i = 0; i < at->childCount(); ++i) {
      const platform::Transform* group = at->GetChild(i);
      if (group->gameObject().name() != group_) continue;
      for (std::size_t k = 0; k < group->childCount(); ++k) {
        const auto* part = group->GetChild(k)->gameObject().GetComponent<platform::MeshRenderer>();
        // Parts that inherit their own colour are passed over, as they have none to give. If a
        // group offers nothing, the search goes on through the remaining children and upwards, and
        // ends with the renderer's own colour.
        if (part && part->sharedMaterial && !Inherits(part->sharedMaterial.get()))
          return part->sharedMaterial->color;
      }
    }
  }
  return color;
}

// `lighting` is both input and output: without an active light its values stay as the caller set
// them.
void SceneCollector::Collect(SceneRenderer& renderer, SceneLighting& lighting) {
  platform::Query::Components(lights_);
  if (!lights_.empty()) {
    const platform::Light& light = *lights_.front();
    lighting.light =
        platform::Color{light.color.r * light.intensity, light.color.g * light.intensity,
                        light.color.b * light.intensity, 1.0f};
    // A direction of almost no length is ignored, because the renderer normalises it and would
    // divide by zero.
    if (glm::length(light.direction) > 1e-6f) lighting.direction = light.direction;
  }
  platform::Query::Components(renderers_);
  asleep_.clear();
  if (asleepFill_) asleepFill_(asleep_);
  ui_.Begin();
  for (platform::MeshRenderer* r : renderers_) {
    if (ui_.IsHidden(*r)) continue;
    const platform::Mat4& model = r->transform().localToWorldMatrix();
    const Memo& memo = MemoOf(*r);
    std::size_t shape = memo.shape;
    // The cheap tests come first, so the walk up the parents happens only for meshes with an
    // asleep shape while something sleeps.
    if (memo.asleep && !asleep_.empty() && Asleep(r->transform())) shape = memo.asleepShape;
    const float shadow = memo.shadow;
    renderer.Add(shape, model, ColorOf(*r, memo.inherits));
    if (shadow >= 0.0f) {
      // Column 3 of the matrix is the world position; the lengths of columns 0 and 2 are the
      // scaled width and depth. A factor of 1.2 on an object 2 wide and 1 deep gives a radius of
      // 1.2 * 0.5 * 2 = 1.2.
      const platform::Vec3 at(model[3]);
      const float width = glm::length(platform::Vec3(model[0]));
      const float depth = glm::length(platform::Vec3(model[2]));
      renderer.AddShadow(platform::Vec3(at.x, groundY, at.z),
                         shadow * 0.5f * std::max(width, depth), shadowStrength_);
    }
  }
  // The UI models get shape and colour through the same memos, but ShapeFor returns the ordinary
  // shape, not the asleep one.
  ui_.Collect(
      renderer, platform::Time::realtimeSinceStartup(),
      [this](const platform::MeshRenderer& r) { return ShapeFor(r); },
      [this](const platform::MeshRenderer& r) { return ColorOf(r, MemoOf(r).inherits); });
}

std::size_t SceneCollector::ShapeFor(const platform::MeshRenderer& r) { return MemoOf(r).shape; }

}  // namespace desktop
