#pragma once
// The player's progress record, persisted in the save file, and the cat look stored per stage.
#include <vector>

namespace catbox {

enum class CatType_Body { Type1 = 0, Type2 = 1, Type3 = 2 };

/// Selects the cat material by index.
enum class CatType_Color {
  Type1 = 0,
  Type2 = 1,
  Type3 = 2,
  Type4 = 3,
  Type5 = 4,
  Type6 = 5,
  Type7 = 6,
  Type8 = 7
};

enum class CatType_Effect { Type1 = 0, Type2 = 1, Type3 = 2 };

/// The cat type chosen for one stage's box. Each stored entry is a value of its own, so changing
/// a walking park cat later never changes a stage's choice.
struct CatType {
  CatType_Body body = CatType_Body::Type1;
  CatType_Color color = CatType_Color::Type1;
  CatType_Effect effect = CatType_Effect::Type1;
  bool operator==(const CatType&) const = default;
};

/// The persisted progress record. The four per-stage level lists are indexed by stage number and
/// hold at least one entry per stage after every load; `stageCat` grows only when a stage's cat
/// is chosen.
struct PlayerData {
  int level = 1;        ///< carried through saves; nothing reads or changes it
  int nowStage = 0;     ///< the focused stage, whose levels drive coins, speed and prices
  int unlockCount = 0;  ///< the highest unlocked stage; boxes 0 to unlockCount are on the field
  int money = 0;
  std::vector<CatType> stageCat;  ///< one entry per unlocked stage; empty on the first play
  std::vector<int> upgrade_Income;
  std::vector<int> upgrade_Speed;
  std::vector<int> upgrade_Count;
  std::vector<int> catCount;  ///< extra cats bought per stage (0 to 2)
  bool unable_Vibelate = false;
  bool unable_Sound = false;
  bool operator==(const PlayerData&) const = default;
};

}  // namespace catbox
