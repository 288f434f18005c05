/*
 * Builds the play field from authored nodes and hands the results to the managers that the
 * GameManager points to. PrepareField registers the tags and materials and has to run first,
 * because the nodes may name them. AssembleField then builds the ground, the boxes with their drop
 * points, and the park. The park's nav mesh is made from the colliders of the tree just built, and
 * its buttons are looked up in the UI, which must therefore exist already.
 */
#include "app/assembly/field_assembly.h"

#include <string>
#include <vector>

#include "app/assembly/object_tree.h"
#include "game/field/box_object.h"
#include "game/field/cat_character.h"
#include "game/field/clicker_main_manager.h"
#include "game/field/park_controller.h"
#include "platform/json_reader.h"
#include "platform/navigation.h"
#include "platform/physics.h"
#include "platform/ui.h"

namespace app {

using platform::Fail;
using platform::Optional;
using platform::ReadColor;
using platform::ReadFloat;
using platform::ReadVec3;
using platform::Required;
using platform::RequiredArray;
using platform::RequiredInt;
using platform::RequiredNumber;
using platform::RequiredString;

namespace {

using nlohmann::json;
using platform::GameObject;

// "Box01", "Box02", ...
std::string BoxName(std::size_t index) {
  // The index counts from 0 and the names from 1, padded to two digits: 0 gives "Box01", 9 gives
  // "Box10" and 99 gives "Box100".
  std::string number = std::to_string(index + 1);
  if (number.size() < 2) number.insert(0, 1, '0');
  return "Box" + number;
}

std::vector<platform::Vec3> ReadPositions(const json& desc, const std::string& where) {
  std::vector<platform::Vec3> out;
  for (const json& p : RequiredArray(desc, "positions", where)) {
    // ReadVec3 reads a named member, while a position is a bare array element, so each one is
    // wrapped in an object with the single member "p". This way positions get the same checks and
    // messages as other vectors.
    json holder = {{"p", p}};
    out.push_back(ReadVec3(holder, "p", platform::Vec3(0.0f), where + " positions"));
  }
  return out;
}

// Makes one box and one drop point per position, under two separate roots, so box i and point i
// belong together by their order. The clicker and the stage cameras must be set on the manager
// beforehand.
void AssembleBoxes(const json& desc, catbox::GameManager& game, const json& pointers) {
  const std::string where = "field boxs";
  GameObject& body = GameObject::Create(RequiredString(desc, "object", where));
  const std::vector<platform::Vec3> positions = ReadPositions(desc, where);
  const json& box = Required(desc, "box", where);
  const std::string pointersWhere = "field pointers";
  GameObject& points = GameObject::Create(RequiredString(pointers, "object", pointersWhere));
  const platform::Vec3 offset = ReadVec3(pointers, "offset", platform::Vec3(0.0f), pointersWhere);
  for (std::size_t i = 0; i < positions.size(); ++i) {
    GameObject& obj = BuildObject(box, &body.transform(), where);
    obj.SetName(BoxName(i));
    obj.transform().SetLocalPosition(positions[i]);
    // Each box starts switched off. Its drop point hangs under the other root and is not switched
    // off with it.
    obj.SetActive(false);
    // Cutting the first three letters off the box name leaves its number, so "Box01" gets
    // "Point01".
    platform::Transform& point =
        GameObject::Create("Point" + BoxName(i).substr(3), &points.transform()).transform();
    // With a box at [0, 0, 4] and an offset of [0, 2, 0] the point lands at [0, 2, 4].
    point.SetLocalPosition(positions[i] + offset);
    // Loose coins hang on their box's drop point.
    ReadChildCapacity(pointers, point, pointersWhere);
  }
  // There is one stage fewer than there are cameras: six cameras need at least five boxes, and
  // extra boxes are accepted. The size is cast before 1 is taken off, so an empty list gives -1
  // and not a huge unsigned number.
  const int stages = static_cast<int>(game.vCams.size()) - 1;
  if (static_cast<int>(positions.size()) < stages)
    Fail(where, "needs a box for each of the " + std::to_string(stages) + " stages");
  // SetBoxObjects takes no arguments, so the root and its finished boxes must be in place before
  // the call. The same goes for `body_Pointers` and SetPointers below.
  game.body_Boxs = &body.transform();
  game.SetBoxObjects();
  catbox::ClickerMainManager& clicker = *game.clickerMainManager;
  clicker.body_Pointers = &points.transform();
  clicker.SetPointers();
  const json& coins = Required(pointers, "coins", pointersWhere);
  const std::string coinsWhere = pointersWhere + " coins";
  clicker.coinLifeTime = static_cast<float>(RequiredNumber(coins, "lifeTime", coinsWhere));
  clicker.carryLimit = static_cast<float>(RequiredNumber(coins, "carryLimit", coinsWhere));
  clicker.coinLimit = RequiredInt(coins, "limit", coinsWhere);
  if (!(clicker.coinLifeTime > 0.0f) || !(clicker.carryLimit > 0.0f) || clicker.coinLimit < 1)
    Fail(coinsWhere,
         "needs a positive \"lifeTime\" and \"carryLimit\" and a \"limit\" of at least 1");
}

platform::NavMeshSettings ReadNavSettings(const json& desc, const std::string& where) {
  platform::NavMeshSettings s;
  s.cellSize = ReadFloat(desc, "cellSize", s.cellSize, where);
  s.cellHeight = ReadFloat(desc, "cellHeight", s.cellHeight, where);
  s.agentRadius = ReadFloat(desc, "agentRadius", s.agentRadius, where);
  s.agentHeight = ReadFloat(desc, "agentHeight", s.agentHeight, where);
  s.maxClimb = ReadFloat(desc, "maxClimb", s.maxClimb, where);
  s.maxSlope = ReadFloat(desc, "maxSlope", s.maxSlope, where);
  // The agent count is a whole number, so its presence is tested first and then RequiredInt reads
  // it; when absent, the default stays.
  const json* agents = Optional(desc, "maxAgents");
  if (agents) s.maxAgents = RequiredInt(desc, "maxAgents", where);
  return s;
}

// The nav mesh of the park: the tops of the box colliders of the walkable nodes, in the world.
void BuildNavigation(const json& desc, const GameObject& root, const std::string& where) {
  platform::NavGeometry geometry;
  for (const json& path : RequiredArray(desc, "walkable", where)) {
    // Checked before the conversion, so a wrong entry is reported with its place in the data and
    // not as a type error of the JSON library.
    if (!path.is_string()) Fail(where, "\"walkable\" must list paths");
    const GameObject& node = Descendant(root, path.get<std::string>(), where);
    const auto* collider = node.GetComponent<platform::Collider>();
    if (!collider) Fail(where, "walkable \"" + node.Path() + "\" has no collider");
    // Shapes are given in the node's own space. The centre goes through the full matrix, with a
    // fourth component of 1 so that the node's position counts, and the size is multiplied by the
    // world scale: [2, 1, 2] at scale [3, 1, 1] becomes [6, 1, 2].
    const platform::Vec3 scale = node.transform().lossyScale();
    for (const platform::Shape& shape : collider->shapes) {
      if (shape.kind != platform::Shape::Kind::Box)
        Fail(where, "walkable \"" + node.Path() + "\" needs box shapes");
      geometry.AddBox(
          platform::Vec3(node.transform().localToWorldMatrix() * glm::vec4(shape.center, 1.0f)),
          shape.size * scale);
    }
  }
  platform::Navigation::Build(
      geometry, ReadNavSettings(Required(desc, "navigation", where), where + " navigation"),
      "field park navigation");
}

platform::Button& ButtonAt(const json& desc, const char* key, const std::string& where) {
  const std::string path = RequiredString(desc, key, where);
  GameObject* obj = GameObject::Find(path);
  platform::Button* button = obj ? obj->GetComponent<platform::Button>() : nullptr;
  if (!button) Fail(where, "\"" + path + "\" is no button");
  return *button;
}

void AssemblePark(const json& desc, catbox::GameManager& game) {
  const std::string where = "field park";
  GameObject& root = BuildObject(Required(desc, "node", where), nullptr, where);
  catbox::ParkController& park = *game.parkController;
  park.body_Characters =
      &Descendant(root, RequiredString(desc, "characters", where), where).transform();
  // The anchor is the second child of the object that holds "characters". If that path names the
  // park's root there is no parent, and this fails as well.
  if (!park.body_Characters->parent() || park.body_Characters->parent()->childCount() < 2)
    Fail(where, "the object holding the park cats needs the anchor as its second child");
  park.selectCat = &DescendantComponent<catbox::CatCharacter>(
      root, RequiredString(desc, "selectCat", where), "CatCharacter", where);
  // This path and the two button paths lead into the UI, outside the park tree, so they are
  // searched from the scene and not below `root`.
  const std::string inner = RequiredString(desc, "selectorInner", where);
  GameObject* innerObject = GameObject::Find(inner);
  if (!innerObject) Fail(where, "path \"" + inner + "\" does not exist");
  park.body_UIInner = &innerObject->transform();
  BuildNavigation(desc, root, where);
  using Handler = platform::ButtonClickedEvent::Handler;
  ButtonAt(desc, "getButton", where)
      .onClick.AddPersistentListener(
          Handler::Bind<&catbox::ParkController::GetNewCharacter>(&park));
  ButtonAt(desc, "skipButton", where)
      .onClick.AddPersistentListener(Handler::Bind<&catbox::ParkController::SkipCharacter>(&park));
}

}  // namespace

void PrepareField(const json& field) {
  std::vector<std::string> tags;
  for (const json& tag : RequiredArray(field, "tags", "field data")) {
    if (!tag.is_string() || tag.get<std::string>().empty())
      Fail("field tags", "every tag must be a non-empty string");
    tags.push_back(tag.get<std::string>());
  }
  // Handed over only after the whole list has passed, so one bad tag leaves the known tags as they
  // were.
  SetKnownTags(std::move(tags));
  // Drops the materials of an earlier call, so only those of this field can be named afterwards.
  ClearMaterials();
  for (const json& node : RequiredArray(field, "materials", "field data")) {
    const std::string name = RequiredString(node, "name", "field materials");
    AddMaterial(platform::MakeMaterial(
        name, ReadColor(node, "color", platform::Color{}, "field material \"" + name + "\"")));
  }
}

void AssembleField(const json& field, catbox::GameManager& game) {
  BuildObject(Required(field, "ground", "field data"), nullptr, "field ground");
  AssembleBoxes(Required(field, "boxs", "field data"), game,
                Required(field, "pointers", "field data"));
  AssemblePark(Required(field, "park", "field data"), game);
}

}  // namespace app
