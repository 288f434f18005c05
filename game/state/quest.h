#pragma once
// Quest definitions and the quest holder. Quests are authored with the tuning tables but no step
// of play reads them yet.
#include <string>
#include <vector>

#include "platform/object.h"

namespace catbox {

enum class questType { click = 0, getMoney = 1, upgrade = 2 };

struct Quest {
  std::string document;  ///< the quest's text, possibly several lines
  catbox::questType questType = catbox::questType::click;
  int count = 0;
};

class QuestManager : public platform::Component {
 public:
  CATBOX_COMPONENT(QuestManager)

  std::vector<Quest> todaysQuest;

  /// Reports progress on quests of `type`; quests have no effect on play, so nothing happens.
  void QuestSupport(int type) { (void)type; }
};

}  // namespace catbox
