#include "platform/desktop/scene_collector.h"

#include <cmath>

#include "platform/json_reader.h"
#include "platform/log.h"
#include "platform/query.h"

namespace desktop {

namespace {

constexpr const char* kWhere = "mesh table";

Primitive ShapeNamed(const nlohmann::json& value, const std::string& where) {
  Primitive p{};
  if (!value.is_string() || !PrimitiveByName(value.get<std::string>(), p))
    platform::Fail(kWhere, where +
                               " must name a shape (Box, RoundedBox, Sphere, Cylinder, "
                               "Capsule, Cone, Disc)");
  return p;
}

const nlohmann::json& Section(const nlohmann::json& table, const char* key) {
  static const nlohmann::json empty = nlohmann::json::object();
  const nlohmann::json* section = platform::OptionalObject(table, key, kWhere);
  return section ? *section : empty;
}

}  // namespace

void SceneCollector::Read(const nlohmann::json& table) {
  if (!table.is_object()) platform::Fail(kWhere, "not a JSON object");
  shapes_.clear();
  prefixes_.clear();
  shadows_.clear();
  for (const auto& [name, shape] : Section(table, "shapes").items())
    shapes_[name] = ShapeNamed(shape, "shape of \"" + name + "\"");
  for (const auto& [prefix, shape] : Section(table, "prefixes").items())
    prefixes_.emplace_back(prefix, ShapeNamed(shape, "shape of prefix \"" + prefix + "\""));
  if (const auto* v = platform::Optional(table, "fallback"))
    fallback_ = ShapeNamed(*v, "\"fallback\"");
  for (const auto& [name, factor] : Section(table, "shadows").items())
    shadows_[name] =
        static_cast<float>(platform::NumberOf(factor, kWhere, "shadow of \"" + name + "\""));
  shadowStrength_ = platform::ReadFloat(table, "shadowStrength", shadowStrength_, kWhere);
}

Primitive SceneCollector::ShapeOf(std::string_view mesh) {
  if (const auto it = shapes_.find(mesh); it != shapes_.end()) return it->second;
  for (const auto& [prefix, shape] : prefixes_)
    if (mesh.substr(0, prefix.size()) == prefix) return shape;
  if (reported_.insert(std::string(mesh)).second)
    platform::Log::Warning("desktop: no shape for the mesh \"" + std::string(mesh) +
                           "\"; drawn as " + PrimitiveName(fallback_));
  return fallback_;
}

void SceneCollector::Collect(SceneRenderer& renderer, SceneLighting& lighting) {
  platform::Query::Components(lights_);
  if (!lights_.empty()) {
    const platform::Light& light = *lights_.front();
    lighting.light =
        platform::Color{light.color.r * light.intensity, light.color.g * light.intensity,
                        light.color.b * light.intensity, 1.0f};
    if (glm::length(light.direction) > 1e-6f) lighting.direction = light.direction;
  }
  platform::Query::Components(renderers_);
  for (platform::MeshRenderer* r : renderers_) {
    const platform::Mat4 model = r->transform().localToWorldMatrix();
    const platform::Color color = r->sharedMaterial ? r->sharedMaterial->color : platform::Color{};
    renderer.Add(ShapeOf(r->mesh), model, color);
    if (const auto it = shadows_.find(r->mesh); it != shadows_.end()) {
      const platform::Vec3 at(model[3]);
      const float width = glm::length(platform::Vec3(model[0]));
      const float depth = glm::length(platform::Vec3(model[2]));
      renderer.AddShadow(platform::Vec3(at.x, groundY, at.z),
                         it->second * 0.5f * std::max(width, depth), shadowStrength_);
    }
  }
}

}  // namespace desktop
