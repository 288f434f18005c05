/*
 * Describes the running scene and the physics world as JSON. SceneDump goes over the live
 * components, climbs from each to its root object and writes every root once through Node, which
 * recurses into the children. Node names each component through TypeName and lets AddFields append
 * the details of the types it knows. The ordered JSON type keeps keys in the order they are added,
 * so the order of the statements is the order of the output.
 */
#include "app/scene_dump.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "game/field/box_object.h"
#include "game/field/cat_character.h"
#include "game/field/coin_item.h"
#include "platform/backend/engine.h"
#include "platform/physics.h"
#include "platform/query.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace app {

namespace {

using nlohmann::ordered_json;

// The division is done in double, so the printed number stays short: the float 0.1 becomes 100
// after rounding and is written as 0.1, without the float's trailing digits.
double Rounded(float value) { return std::round(value * 1000.0) / 1000.0; }

ordered_json VecJson(const platform::Vec3& v) { return {Rounded(v.x), Rounded(v.y), Rounded(v.z)}; }

// The class name without its namespaces, demangled once per type.
const std::string& TypeName(const platform::Component& c) {
  // Lives for the whole run. References returned from it stay valid as it grows, because an
  // unordered_map does not move its elements when it rehashes.
  static std::unordered_map<std::type_index, std::string> names;
  const std::type_index type(typeid(c));
  auto found = names.find(type);
  if (found != names.end()) return found->second;
  int status = 0;
  // The demangler allocates its result with malloc, hence std::free as the deleter. If it fails,
  // the raw type name is used instead.
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(typeid(c).name(), nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && demangled ? demangled.get() : typeid(c).name();
  // "catbox::BoxObject" has its last colons at 6, so 8 characters go and "BoxObject" remains.
  const std::size_t colons = name.rfind("::");
  if (colons != std::string::npos) name.erase(0, colons + 2);
  return names.emplace(type, std::move(name)).first->second;
}

// The fields worth a look on the components that have them.
void AddFields(const platform::Component& c, ordered_json& out) {
  // The first matching cast wins, so a type that derives from two of these gets the fields of the
  // earlier one. A component that matches none keeps just its type and enabled flag.
  if (const auto* collider = dynamic_cast<const platform::Collider*>(&c)) {
    out["trigger"] = collider->isTrigger;
  } else if (const auto* body = dynamic_cast<const platform::Rigidbody*>(&c)) {
    out["kinematic"] = body->isKinematic();
    out["sleeping"] = body->IsSleeping();
    out["velocity"] = VecJson(body->velocity());
  } else if (const auto* mesh = dynamic_cast<const platform::MeshRenderer*>(&c)) {
    out["mesh"] = mesh->mesh;
    out["material"] = mesh->sharedMaterial ? ordered_json(mesh->sharedMaterial->name) : nullptr;
  } else if (const auto* text = dynamic_cast<const platform::Text*>(&c)) {
    out["text"] = text->text;
  } else if (const auto* image = dynamic_cast<const platform::Image*>(&c)) {
    out["sprite"] = image->sprite;
  } else if (const auto* box = dynamic_cast<const catbox::BoxObject*>(&c)) {
    out["cooling"] = box->delayCheck;
    out["grabs"] = box->grabs;
  } else if (const auto* coin = dynamic_cast<const catbox::CoinItem*>(&c)) {
    out["caught"] = coin->caught();
  } else if (const auto* cat = dynamic_cast<const catbox::CatCharacter*>(&c)) {
    out["color"] = static_cast<int>(cat->catType.color);
  }
}

// The limit holds for each object separately, not for the whole tree, and it does not bound the
// depth.
ordered_json Node(const platform::GameObject& object, std::size_t childrenKept) {
  ordered_json node = {{"name", object.name()}, {"active", object.activeSelf()}};
  if (object.tag != "Untagged") node["tag"] = object.tag;
  node["position"] = VecJson(object.transform().position());
  ordered_json components = ordered_json::array();
  for (const auto& c : object.components()) {
    ordered_json component = {{"type", TypeName(*c)}, {"enabled", c->enabled()}};
    AddFields(*c, component);
    components.push_back(std::move(component));
  }
  node["components"] = std::move(components);
  const platform::Transform& t = object.transform();
  // With 5 children and a limit of 2, two are written and moreChildren is 3. A limit of 0 leaves
  // out the children key altogether.
  const std::size_t kept = std::min(t.childCount(), childrenKept);
  if (kept > 0) {
    ordered_json children = ordered_json::array();
    for (std::size_t i = 0; i < kept; ++i)
      children.push_back(Node(t.GetChild(i)->gameObject(), childrenKept));
    node["children"] = std::move(children);
  }
  if (t.childCount() > kept) node["moreChildren"] = t.childCount() - kept;
  return node;
}

}  // namespace

ordered_json SceneDump(std::size_t childrenKept) {
  ordered_json roots = ordered_json::array();
  if (!platform::Engine::booted()) return roots;
  std::unordered_set<const platform::GameObject*> seen;
  for (const platform::Component* c :
       platform::Query::Components<platform::Component>(platform::QueryScope::Live)) {
    const platform::Transform* t = &c->transform();
    while (t->parent()) t = t->parent();
    // Many components climb to the same root. The insert reports true for the first of them alone,
    // which avoids repeated trees and sets the order of the roots.
    if (seen.insert(&t->gameObject()).second) roots.push_back(Node(t->gameObject(), childrenKept));
  }
  return roots;
}

ordered_json PhysicsDump() {
  return {{"bodies", platform::Physics::bodyCount()},
          {"awake", platform::Physics::awakeBodyCount()},
          {"contacts", platform::Physics::contactCount()}};
}

}  // namespace app
