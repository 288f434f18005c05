/*
 * Creates the data manager, the camera and the game manager from JSON, in that order, and returns
 * the game manager for later assembly steps. Prices, quests and starting player data are checked
 * as they are read, so a bad value stops the build with a message that names its place. The game
 * manager's helpers are made on child objects of its own, but its text, button and scene changer
 * are found by path in the existing scene, so the HUD has to be built first. The stage count in
 * the data manager's JSON also sets how many camera set-ups are needed.
 */
#include "app/assembly/state_assembly.h"

#include <optional>
#include <string>
#include <vector>

#include "game/field/clicker_main_manager.h"
#include "game/field/park_controller.h"
#include "game/field/touch_ray_cast_manager.h"
#include "game/hud/money_label_and_burst.h"
#include "game/hud/stage_jumper.h"
#include "game/hud/upgrade_manager.h"
#include "game/runtime/scene_changer.h"
#include "game/state/data_manager.h"
#include "game/state/game_manager.h"
#include "game/state/quest.h"
#include "game/state/save_file.h"
#include "platform/camera.h"
#include "platform/json_reader.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/ui.h"

namespace app {

using platform::Fail;
using platform::ReadColor;
using platform::ReadVec3;
using platform::Required;
using platform::RequiredArray;
using platform::RequiredBool;
using platform::RequiredInt;
using platform::RequiredInts;
using platform::RequiredNumber;
using platform::RequiredNumbers;
using platform::RequiredString;

namespace {

using nlohmann::json;
using platform::GameObject;

// Position and rotation (Euler degrees) of an authored object.
void ReadPose(const json& node, platform::Transform& transform, const std::string& where) {
  transform.SetLocalPosition(ReadVec3(node, "position", platform::Vec3(0.0f), where));
  transform.SetLocalRotation(
      platform::EulerDegrees(ReadVec3(node, "rotation", platform::Vec3(0.0f), where)));
}

// Searches the scene by path instead of below a given root, so the object must already have been
// created by an earlier step.
GameObject& FindObject(const std::string& path, const std::string& where) {
  GameObject* found = GameObject::Find(path);
  if (!found) Fail(where, "path \"" + path + "\" does not exist");
  return *found;
}

// `key` names the JSON entry that holds the path, and `type` is only text for the error message;
// the lookup itself goes by T.
template <class T>
T& ComponentAt(const json& obj, const char* key, const char* type, const std::string& where) {
  const std::string path = RequiredString(obj, key, where);
  T* component = FindObject(path, where).GetComponent<T>();
  if (!component) Fail(where, "\"" + path + "\" has no " + type);
  return *component;
}

catbox::questType ReadQuestType(const json& quest, const std::string& where) {
  const std::string type = RequiredString(quest, "questType", where);
  if (type == "click") return catbox::questType::click;
  if (type == "getMoney") return catbox::questType::getMoney;
  if (type == "upgrade") return catbox::questType::upgrade;
  // Matching is exact and case-sensitive, so "Click" ends up here. A new quest type needs its own
  // line above.
  Fail(where, "\"questType\" must be \"click\", \"getMoney\" or \"upgrade\", not \"" + type + "\"");
}

void AssembleDataManager(const json& desc) {
  const std::string where = "state dataManager";
  auto& data =
      GameObject::Create(RequiredString(desc, "object", where)).AddComponent<catbox::DataManager>();
  data.base_Income = RequiredNumber(desc, "base_Income", where);
  data.base_Speed = RequiredNumber(desc, "base_Speed", where);
  data.base_Count = RequiredNumbers(desc, "base_Count", where);
  data.price_MoreCat = RequiredInts(desc, "price_MoreCat", where);
  data.price_Stage = RequiredInts(desc, "price_Stage", where);
  data.maximizeStageSize = RequiredInt(desc, "maximizeStageSize", where);
  const int stages = data.maximizeStageSize;
  // Must come before the size checks: with 0 stages, the cast of stages - 1 below would turn -1
  // into a huge number and give a misleading message.
  if (stages < 1) Fail(where, "\"maximizeStageSize\" must be at least 1");
  // Two extra cats per stage, and a price for leaving every stage but the last.
  if (data.price_MoreCat.size() < 2 * static_cast<std::size_t>(stages))
    Fail(where, "\"price_MoreCat\" needs " + std::to_string(2 * static_cast<long long>(stages)) +
                    " prices");
  // With 5 stages this asks for at least 4 prices and the check above for at least 10 cat prices.
  // Longer lists are accepted.
  if (data.price_Stage.size() < static_cast<std::size_t>(stages - 1))
    Fail(where, "\"price_Stage\" needs " + std::to_string(stages - 1) + " prices");
  // A negative price would pay the player for a purchase.
  if (data.base_Income < 0) Fail(where, "\"base_Income\" must not be negative");
  if (data.base_Speed < 0) Fail(where, "\"base_Speed\" must not be negative");
  // Generic because base_Count is read as numbers and the other two lists as integers. Zero
  // passes, so a free purchase is allowed.
  const auto negative = [](const auto& prices) {
    for (const auto price : prices)
      if (price < 0) return true;
    return false;
  };
  if (negative(data.base_Count)) Fail(where, "\"base_Count\" must hold no negative price");
  if (negative(data.price_MoreCat)) Fail(where, "\"price_MoreCat\" must hold no negative price");
  if (negative(data.price_Stage)) Fail(where, "\"price_Stage\" must hold no negative price");
  for (const json& entry : RequiredArray(desc, "quest", where)) {
    const std::string at = where + " quest";
    catbox::Quest quest;
    quest.document = RequiredString(entry, "document", at);
    quest.questType = ReadQuestType(entry, at);
    quest.count = RequiredInt(entry, "count", at);
    // Quests keep the order of the file, so reordering the JSON array changes their indexes.
    data.quest.push_back(std::move(quest));
  }
  std::string error;
  // The starting player data goes through the same parser as a save file, so it must follow the
  // save format. The parser reports failure with an empty optional and a text in `error`, which is
  // turned into this module's usual failure below.
  std::optional<catbox::PlayerData> player =
      catbox::SaveFile::FromJson(Required(desc, "player", where), error);
  if (!player) Fail(where + " player", error);
  data.player = std::move(*player);
}

void AssembleCamera(const json& desc) {
  const std::string where = "state camera";
  GameObject& obj = GameObject::Create(RequiredString(desc, "object", where));
  ReadPose(desc, obj.transform(), where);
  auto& camera = obj.AddComponent<platform::Camera>();
  camera.fieldOfView = static_cast<float>(RequiredNumber(desc, "fieldOfView", where));
  camera.blendTime = static_cast<float>(RequiredNumber(desc, "blendTime", where));
}

// A named child object with its pose, under `parent`.
GameObject& PlacedChild(const json& node, platform::Transform& parent, const std::string& where) {
  GameObject& obj = GameObject::Create(RequiredString(node, "name", where), &parent);
  ReadPose(node, obj.transform(), where + " \"" + obj.name() + "\"");
  return obj;
}

void AssembleCameraRigs(const json& desc, catbox::GameManager& game, int stages) {
  const std::string where = "state cameraRigs";
  GameObject& rigs = GameObject::Create(RequiredString(desc, "object", where));
  for (const json& node : RequiredArray(desc, "cameras", where)) {
    GameObject& obj = PlacedChild(node, rigs.transform(), where);
    obj.AddComponent<platform::VirtualCamera>().fieldOfView =
        static_cast<float>(RequiredNumber(node, "fieldOfView", where + " \"" + obj.name() + "\""));
    // Each rig starts switched off, and this loop turns none of them on. They keep the file's
    // order as children, which is what ties a rig to the park or to a stage.
    obj.SetActive(false);
  }
  // The park view, then one view per stage: the first four double as the field views for
  // growing numbers of boxes.
  if (rigs.transform().childCount() < static_cast<std::size_t>(stages) + 1)
    Fail(where,
         "needs " + std::to_string(stages + 1) + " camera set-ups (the park and one per stage)");
  // Set only once the rigs exist and their number has been checked, and before SetCameraRigs is
  // called. With 5 stages at least 6 rigs are needed.
  game.cameraRigs = &rigs.transform();
  game.SetCameraRigs();
}

// The materials go into the returned list only; nothing here adds them to the table that mesh
// nodes search by name. List order follows the file, and an entry without a colour becomes opaque
// white.
std::vector<platform::MaterialRef> ReadMaterials(const json& desc) {
  std::vector<platform::MaterialRef> out;
  for (const json& node : RequiredArray(desc, "catMaterials", "state gameManager")) {
    const std::string name = RequiredString(node, "name", "state gameManager catMaterials");
    out.push_back(
        platform::MakeMaterial(name, ReadColor(node, "color", platform::Color{1, 1, 1, 1},
                                               "state gameManager material \"" + name + "\"")));
  }
  // One material per cat colour.
  if (out.size() < 8) Fail("state gameManager", "\"catMaterials\" needs 8 materials");
  return out;
}

// Makes a child object of the game manager holding one component of type T.
template <class T>
T& ChildWith(GameObject& parent, const char* name) {
  // The name is fixed in code, so other code that finds such an object by path depends on the
  // strings passed in AssembleGameManager.
  return GameObject::Create(name, &parent.transform()).AddComponent<T>();
}

catbox::GameManager& AssembleGameManager(const json& desc, int stages) {
  const std::string where = "state gameManager";
  GameObject& obj = GameObject::Create(RequiredString(desc, "object", where));
  auto& game = obj.AddComponent<catbox::GameManager>();
  game.onPlay = RequiredBool(desc, "onPlay", where);
  game.catMaterials = ReadMaterials(desc);

  game.addMoneyEffecter = &ChildWith<catbox::AddMoneyEffecter>(obj, "MoneyEffects");
  // The text belongs to the HUD, not to this child object; the effecter only points to it. A wrong
  // path fails here, during assembly, rather than when money is first shown.
  game.addMoneyEffecter->text_MoneyText =
      &ComponentAt<platform::Text>(desc, "moneyText", "Text", where);
  game.upgradeManager = &ChildWith<catbox::UpgradeManager>(obj, "Upgrades");
  game.stageJumper = &ChildWith<catbox::StageJumper>(obj, "StageJumper");
  game.stageJumper->btn_NextStage =
      &ComponentAt<platform::Button>(desc, "nextStageButton", "Button", where);
  game.parkController = &ChildWith<catbox::ParkController>(obj, "Park");
  game.touchRayCastManager = &ChildWith<catbox::TouchRayCastManager>(obj, "TouchRayCast");
  game.clickerMainManager = &ChildWith<catbox::ClickerMainManager>(obj, "ClickerMain");
  // Unlike the helpers above, this one is not created here: it is the component that the HUD step
  // placed on its own object.
  game.sceneChanger =
      &ComponentAt<catbox::SceneChanger>(desc, "sceneChanger", "SceneChanger", where);
  // Only created, with no pointer kept in `game`, unlike the helpers above.
  ChildWith<catbox::QuestManager>(obj, "Quests");

  // The rigs come from the game manager's part of the JSON, while the count they must satisfy
  // comes from the data manager's part.
  AssembleCameraRigs(Required(desc, "cameraRigs", where), game, stages);
  return game;
}

}  // namespace

catbox::GameManager& AssembleState(const nlohmann::json& state) {
  const json& data = Required(state, "dataManager", "state data");
  AssembleDataManager(data);
  AssembleCamera(Required(state, "camera", "state data"));
  // The stage count is read from the JSON a second time, but AssembleDataManager has already
  // refused values below 1.
  return AssembleGameManager(Required(state, "gameManager", "state data"),
                             RequiredInt(data, "maximizeStageSize", "state dataManager"));
}

// Builds the data manager alone, with the same checks as the full build. It looks up no objects by
// path, so it works without a HUD in the scene.
void BuildDataManager(const nlohmann::json& state) {
  AssembleDataManager(Required(state, "dataManager", "state data"));
}

}  // namespace app
