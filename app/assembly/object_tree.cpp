/*
 * Builds trees of game objects from JSON by recursion: a node becomes an object with its transform
 * and engine components, its children are built under it, and registered parts add game components
 * before or after those children. Three tables shared by the whole process feed the build: parts,
 * known tags and materials. They must be filled before a node that names one of their entries is
 * built, since an unknown name fails at once. Descendant then lets later steps reach into a
 * finished tree by path.
 */
#include "app/assembly/object_tree.h"

#include <algorithm>
#include <map>
#include <utility>

#include "platform/animation.h"
#include "platform/json_reader.h"
#include "platform/navigation.h"
#include "platform/physics.h"
#include "platform/render.h"

namespace app {

using platform::Fail;
using platform::Optional;
using platform::OptionalArray;
using platform::OptionalObject;
using platform::ReadBool;
using platform::ReadFloat;
using platform::ReadString;
using platform::ReadVec2;
using platform::ReadVec3;
using platform::RequiredArray;
using platform::RequiredInt;
using platform::RequiredString;

namespace {

using nlohmann::json;
using platform::GameObject;

// Room kept for children is memory held by every copy: a few thousand is far beyond any node.
constexpr int kMaxChildCapacity = 4096;

// A registered builder and the one pass it belongs to. RunParts goes over the same JSON in both
// passes and compares `time`, so a part is built once per node.
struct Part {
  TemplatePart build;
  PartTime time;
};

// A function-local static is created on first use, so a part can be registered even while other
// files' static objects are still being initialized.
std::map<std::string, Part, std::less<>>& Parts() {
  static std::map<std::string, Part, std::less<>> parts;
  return parts;
}

void RunParts(GameObject& obj, const json* parts, PartTime time, const std::string& where) {
  if (!parts) return;
  // A nlohmann::json object iterates its keys in sorted order, so "box" runs before "cat" even
  // when the file lists them the other way round.
  for (const auto& [part, values] : parts->items()) {
    auto found = Parts().find(part);
    // Checked ahead of the time filter, so an unknown part is reported in the first pass, before
    // the node's children are built.
    if (found == Parts().end()) Fail(where, "part \"" + part + "\" is not known");
    if (found->second.time == time) found->second.build(obj, values);
  }
}

// Starts with one entry so that nodes tagged "Untagged" can be built even if SetKnownTags has not
// run.
std::vector<std::string>& Tags() {
  static std::vector<std::string> tags{"Untagged"};
  return tags;
}

std::map<std::string, platform::MaterialRef, std::less<>>& Materials() {
  static std::map<std::string, platform::MaterialRef, std::less<>> materials;
  return materials;
}

int ReadLayer(const json& layer, const std::string& where) {
  if (layer.is_string()) {
    const int index = platform::Physics::NameToLayer(layer.get<std::string>());
    if (index < 0) Fail(where, "layer \"" + layer.get<std::string>() + "\" is not a physics layer");
    return index;
  }
  // The integer test comes first, so 3.5 is refused rather than cut to 3 by get<int>().
  if (!layer.is_number_integer() || layer.get<int>() < 0 || layer.get<int>() > 31)
    Fail(where, "\"layer\" must be a layer name or an integer 0..31");
  return layer.get<int>();
}

// The keys are tried in the order box, sphere, capsule, cylinder, and the first one present wins;
// a shape that names two of them gets no error.
platform::Shape ReadShape(const json& node, const std::string& where) {
  platform::Shape shape;
  if (const json* box = Optional(node, "box")) {
    shape = platform::Shape::Box(ReadVec3(node, "box", platform::Vec3(1.0f), where));
    (void)box;
  } else if (const json* sphere = Optional(node, "sphere")) {
    shape = platform::Shape::Sphere(static_cast<float>(
        platform::NumberOf(*sphere, where, "\"sphere\"",
                           {.low = 0, .says = "a radius above 0", .lowExcluded = true})));
  } else if (Optional(node, "capsule") || Optional(node, "cylinder")) {
    const bool capsule = Optional(node, "capsule") != nullptr;
    const platform::Vec2 rh =
        ReadVec2(node, capsule ? "capsule" : "cylinder", platform::Vec2(0.0f), where);
    // x is the radius and y the height, so [0.5, 2] passes and [0.5, 0] fails. The zero defaults
    // given to ReadVec2 could not pass this test either.
    if (rh.x <= 0.0f || rh.y <= 0.0f) Fail(where, "a shape's radius and height must be above 0");
    shape = capsule ? platform::Shape::Capsule(rh.x, rh.y) : platform::Shape::Cylinder(rh.x, rh.y);
  } else {
    Fail(where, "a shape needs \"box\", \"sphere\", \"capsule\" or \"cylinder\"");
  }
  // Read for whichever kind was chosen, so one collider can combine several shapes with their own
  // offsets and turns.
  shape.center = ReadVec3(node, "center", platform::Vec3(0.0f), where);
  shape.rotation = platform::EulerDegrees(ReadVec3(node, "rotation", platform::Vec3(0.0f), where));
  return shape;
}

void AddCollider(GameObject& obj, const json& desc, const std::string& where) {
  auto& collider = obj.AddComponent<platform::Collider>();
  for (const json& shape : RequiredArray(desc, "shapes", where))
    collider.shapes.push_back(ReadShape(shape, where + " shape"));
  if (collider.shapes.empty()) Fail(where, "a collider needs at least one shape");
  collider.isTrigger = ReadBool(desc, "trigger", false, where);
  // The field serves as its own default: a key left out of the JSON keeps the value the component
  // was created with. The rigidbody and nav agent readers below follow the same rule.
  collider.friction = ReadFloat(desc, "friction", collider.friction, where);
  collider.restitution = ReadFloat(desc, "restitution", collider.restitution, where);
}

void AddRigidbody(GameObject& obj, const json& desc, const std::string& where) {
  auto& body = obj.AddComponent<platform::Rigidbody>();
  body.mass = ReadFloat(desc, "mass", body.mass, where);
  body.drag = ReadFloat(desc, "drag", body.drag, where);
  body.angularDrag = ReadFloat(desc, "angularDrag", body.angularDrag, where);
  body.useGravity = ReadBool(desc, "useGravity", body.useGravity, where);
  // Unlike the fields above, a missing key here means false, whatever state the new body starts
  // in.
  body.SetKinematic(ReadBool(desc, "kinematic", false, where));
}

// After the node's children exist, since the controller's clips bind to nodes below it.
void AddAnimator(GameObject& obj, const json& desc, const std::string& where) {
  obj.AddComponent<platform::Animator>().SetController(RequiredString(desc, "controller", where));
}

void AddNavAgent(GameObject& obj, const json& desc, const std::string& where) {
  auto& agent = obj.AddComponent<platform::NavMeshAgent>();
  agent.speed = ReadFloat(desc, "speed", agent.speed, where);
  agent.acceleration = ReadFloat(desc, "acceleration", agent.acceleration, where);
  agent.stoppingDistance = ReadFloat(desc, "stoppingDistance", agent.stoppingDistance, where);
  agent.radius = ReadFloat(desc, "radius", agent.radius, where);
  agent.height = ReadFloat(desc, "height", agent.height, where);
}

void AddMesh(GameObject& obj, const json& desc, const std::string& where) {
  auto& renderer = obj.AddComponent<platform::MeshRenderer>();
  renderer.mesh = RequiredString(desc, "mesh", where);
  // The material is resolved now, so it must have been added before the node is built; the mesh is
  // only stored by name and is not looked up here.
  renderer.sharedMaterial = FindMaterial(RequiredString(desc, "material", where), where);
}

}  // namespace

void RegisterTemplatePart(const std::string& name, TemplatePart build, PartTime time) {
  // operator[] overwrites an earlier entry, so assembling a scene again can register the same
  // parts without an error.
  Parts()[name] = Part{std::move(build), time};
}

void SetKnownTags(std::vector<std::string> tags) {
  if (std::find(tags.begin(), tags.end(), "Untagged") == tags.end()) tags.emplace_back("Untagged");
  // Replaces the previous list instead of extending it, so a caller must pass the full set of
  // tags.
  Tags() = std::move(tags);
}

void AddMaterial(platform::MaterialRef material) {
  // Copied out first because the material is moved into the table below, while the error message
  // still needs its name.
  const std::string name = material->name;
  if (!Materials().emplace(name, std::move(material)).second)
    Fail("material \"" + name + "\"", "is defined twice");
}

platform::MaterialRef FindMaterial(const std::string& name, const std::string& where) {
  auto found = Materials().find(name);
  if (found == Materials().end()) Fail(where, "material \"" + name + "\" does not exist");
  return found->second;
}

// The table outlives a scene build. Without this call, a second build that brings the same
// material names would be stopped by AddMaterial as defining them twice.
void ClearMaterials() { Materials().clear(); }

void ReadChildCapacity(const json& node, platform::Transform& transform, const std::string& where) {
  if (!Optional(node, "childCapacity")) return;
  const int capacity = RequiredInt(node, "childCapacity", where);
  // Both ends are allowed: 0 and 4096 pass, -1 and 4097 fail. Refusing negatives also protects the
  // cast below, which would turn -1 into a huge size.
  if (capacity < 0 || capacity > kMaxChildCapacity)
    Fail(where, "childCapacity " + std::to_string(capacity) + " is outside 0 to " +
                    std::to_string(kMaxChildCapacity));
  transform.ReserveChildren(static_cast<std::size_t>(capacity));
}

GameObject& BuildObject(const json& node, platform::Transform* parent, const std::string& where) {
  const std::string name = RequiredString(node, "name", where);
  // Passed down as `where` for the children, so messages spell out the nesting: a node "Lid"
  // inside "Box" under the prefix field reports as field "Box" "Lid".
  const std::string at = where + " \"" + name + "\"";
  GameObject& obj = GameObject::Create(name, parent);
  obj.tag = ReadString(node, "tag", obj.tag, at);
  // Also covers the tag a new object starts with when the node names none, so that default has to
  // be in the known list too.
  if (std::find(Tags().begin(), Tags().end(), obj.tag) == Tags().end())
    Fail(at, "tag \"" + obj.tag + "\" is not a known tag");
  if (const json* layer = Optional(node, "layer")) obj.layer = ReadLayer(*layer, at);
  obj.transform().SetLocalPosition(ReadVec3(node, "position", platform::Vec3(0.0f), at));
  obj.transform().SetLocalRotation(
      platform::EulerDegrees(ReadVec3(node, "rotation", platform::Vec3(0.0f), at)));
  obj.transform().SetLocalScale(ReadVec3(node, "scale", platform::Vec3(1.0f), at));
  ReadChildCapacity(node, obj.transform(), at);
  if (const json* mesh = OptionalObject(node, "mesh", at)) AddMesh(obj, *mesh, at + " mesh");
  if (const json* collider = OptionalObject(node, "collider", at))
    AddCollider(obj, *collider, at + " collider");
  if (const json* body = OptionalObject(node, "rigidbody", at))
    AddRigidbody(obj, *body, at + " rigidbody");
  if (const json* agent = OptionalObject(node, "navAgent", at))
    AddNavAgent(obj, *agent, at + " navAgent");
  const json* parts = OptionalObject(node, "parts", at);
  // Parts in this pass can find the mesh, collider, rigidbody and nav agent on the object, but not
  // the animator, which is added after the children. A part that needs the animator must register
  // as AfterChildren.
  RunParts(obj, parts, PartTime::BeforeChildren, at);
  if (const json* children = OptionalArray(node, "children", at))
    for (const json& child : *children) BuildObject(child, &obj.transform(), at);
  if (const json* animator = OptionalObject(node, "animator", at))
    AddAnimator(obj, *animator, at + " animator");
  RunParts(obj, parts, PartTime::AfterChildren, at);
  // Applied last, so the children and both passes of parts are built before the node's own data
  // switches it off.
  if (!ReadBool(node, "active", true, at)) obj.SetActive(false);
  return obj;
}

// The path starts below `root` and leaves out its name, unlike the HUD's paths, which begin with
// the canvas. It returns a reference, so callers need no null check.
GameObject& Descendant(const GameObject& root, const std::string& path, const std::string& where) {
  platform::Transform* found = root.transform().Find(path);
  if (!found) Fail(where, "\"" + root.Path() + "\" has no descendant \"" + path + "\"");
  return found->gameObject();
}

}  // namespace app
