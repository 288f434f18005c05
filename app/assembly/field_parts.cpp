/*
 * Holds the builders that turn a node's named field parts into game components. Each adds its
 * component to the object, fills it from the part's JSON values and links it to descendants by
 * path; a missing link or a bad value throws, with the place given by Where. RegisterFieldParts
 * ties the part names to the builders and decides which of them wait until the object's children
 * are done.
 */
#include "app/assembly/field_parts.h"

#include <string>

#include "game/field/box_object.h"
#include "game/field/cat_character.h"
#include "game/field/cat_hand.h"
#include "game/field/coin_force.h"
#include "game/field/coin_item.h"
#include "game/field/coin_zone_markers.h"
#include "game/field/item_rotater.h"
#include "platform/animation.h"
#include "platform/json_reader.h"
#include "platform/navigation.h"
#include "platform/physics.h"

namespace app {

using platform::Fail;
using platform::ReadBool;
using platform::ReadFloat;
using platform::ReadString;
using platform::ReadVec3;
using platform::RequiredArray;
using platform::RequiredString;

namespace {

using nlohmann::json;
using platform::GameObject;

// Names the part and the object's path as they stand during the build. Field boxes are renamed
// only after they are built, so a message from inside one does not show its final "Box01" style
// name.
std::string Where(const GameObject& obj, const char* part) {
  return "field part \"" + std::string(part) + "\" of \"" + obj.Path() + "\"";
}

void BuildBox(GameObject& obj, const json& values) {
  const std::string where = Where(obj, "box");
  auto& box = obj.AddComponent<catbox::BoxObject>();
  box.delay = ReadFloat(values, "delay", box.delay, where);
  box.maxAnimatorSpeed = ReadFloat(values, "maxAnimatorSpeed", box.maxAnimatorSpeed, where);
  // The default is held to the same lower limit as an authored value; exactly 1 passes.
  if (!(box.maxAnimatorSpeed >= 1.0f)) Fail(where, "\"maxAnimatorSpeed\" must be at least 1");
  box.box = &DescendantComponent<platform::Animator>(obj, RequiredString(values, "model", where),
                                                     "Animator", where);
  for (const json& path : RequiredArray(values, "cats", where)) {
    if (!path.is_string()) Fail(where, "\"cats\" must list paths");
    // The CatCharacter must already be on the descendant, which is why "box" is registered to run
    // after the children. The list keeps the authored order.
    box.cats.push_back(&DescendantComponent<catbox::CatCharacter>(obj, path.get<std::string>(),
                                                                  "CatCharacter", where));
  }
  for (const json& path : RequiredArray(values, "fevers", where)) {
    if (!path.is_string()) Fail(where, "\"fevers\" must list paths");
    box.fevers.push_back(
        &DescendantComponent<platform::Animator>(obj, path.get<std::string>(), "Animator", where));
  }
  if (box.fevers.empty()) Fail(where, "a box needs at least one fever animal");
  // The first authored fever animal fills this field and also stays in the list. The check above
  // must come first, since front() on an empty vector is undefined.
  box.fever_Tiger = box.fevers.front();
}

void BuildCat(GameObject& obj, const json& values) {
  const std::string where = Where(obj, "cat");
  auto& cat = obj.AddComponent<catbox::CatCharacter>();
  cat.myAnim = &DescendantComponent<platform::Animator>(obj, ReadString(values, "anim", "", where),
                                                        "Animator", where);
  for (const json& path : RequiredArray(values, "model", where)) {
    if (!path.is_string()) Fail(where, "\"model\" must list paths");
    cat.model_Body.push_back(&Descendant(obj, path.get<std::string>(), where));
  }
  // The emptiness test comes first, so element 0 is read only when it exists. Only the first model
  // part needs a child; the others are taken as they are.
  if (cat.model_Body.empty() || cat.model_Body[0]->transform().childCount() == 0)
    Fail(where, "the first model part needs a child that carries the coloured renderer");
  // A cat gets a nav agent only when "nav" is true, and then a NavMeshAgent must be found or the
  // build fails. Otherwise `myNav` is left untouched.
  if (ReadBool(values, "nav", false, where))
    cat.myNav = &DescendantComponent<platform::NavMeshAgent>(obj, "", "NavMeshAgent", where);
}

void BuildHand(GameObject& obj, const json& values) {
  const std::string where = Where(obj, "catHand");
  // The collider is not added here: it must be on the object before this part runs, and a solid
  // one is refused just like a missing one.
  const platform::Collider* trigger = obj.GetComponent<platform::Collider>();
  if (!trigger || !trigger->isTrigger) Fail(where, "a hand needs a trigger collider");
  auto& hand = obj.AddComponent<catbox::CatHand>();
  const std::string parent = ReadString(values, "parent", "", where);
  // Without "parent" the hand's own transform is used; a given path is searched below the hand.
  hand.parent_Hand =
      parent.empty() ? &obj.transform() : &Descendant(obj, parent, where).transform();
}

void BuildCoin(GameObject& obj, const json& values) {
  const std::string where = Where(obj, "coin");
  auto& coin = obj.AddComponent<catbox::CoinItem>();
  coin.key = ReadString(values, "key", coin.key, where);
  coin.myRig = &DescendantComponent<platform::Rigidbody>(obj, "", "Rigidbody", where);
  // Remembers the layer the object has at this moment, so the authored layer must be set before
  // the part runs. The carried layer is looked up by name, and a negative result means that the
  // name is unknown.
  coin.looseLayer = obj.layer;
  const std::string carried = RequiredString(values, "carriedLayer", where);
  coin.carriedLayer = platform::Physics::NameToLayer(carried);
  if (coin.carriedLayer < 0) Fail(where, "layer \"" + carried + "\" is not a physics layer");
  // Collects the looks from the children, so they must exist by now. The count is then checked and
  // must be exact: fourteen or sixteen looks fail as well.
  coin.SetMyChilds();
  if (coin.coins.size() != 15) Fail(where, "a coin needs fifteen looks as its children");
}

void BuildForce(GameObject& obj, const json& values) {
  const std::string where = Where(obj, "coinForce");
  obj.AddComponent<catbox::CoinForce>().force =
      ReadVec3(values, "force", platform::Vec3(0.0f), where);
}

void BuildRotater(GameObject& obj, const json& values) {
  const std::string where = Where(obj, "rotater");
  auto& rotater = obj.AddComponent<catbox::ItemRotater>();
  rotater.rotateValue = ReadVec3(values, "rotateValue", rotater.rotateValue, where);
  rotater.duration = ReadFloat(values, "duration", rotater.duration, where);
}

}  // namespace

// The four late parts look for components or objects below their own and so wait for the children;
// a box finds its cats only because the "cat" parts beneath it have already run. The others touch
// just their own object and need no such delay. Give a new part `kLate` if it searches its
// descendants.
void RegisterFieldParts() {
  constexpr PartTime kLate = PartTime::AfterChildren;
  RegisterTemplatePart("box", BuildBox, kLate);
  RegisterTemplatePart("cat", BuildCat, kLate);
  RegisterTemplatePart("catHand", BuildHand, kLate);
  RegisterTemplatePart("coin", BuildCoin, kLate);
  RegisterTemplatePart("coinForce", BuildForce);
  RegisterTemplatePart(
      "collector", [](GameObject& obj, const json&) { obj.AddComponent<catbox::CoinReturner>(); });
  RegisterTemplatePart(
      "cleaner", [](GameObject& obj, const json&) { obj.AddComponent<catbox::CoinCleaner>(); });
  RegisterTemplatePart("rotater", BuildRotater);
}

}  // namespace app
