#pragma once
// Reusable copies of the objects that come and go all the time (coins, park cats, floating money
// texts, money particles), handed out and taken back by key so that play never creates or
// destroys them in bulk. Idle copies are inactive children of the pool's object; the pool grows
// one copy at a time when a key runs dry and never shrinks.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "game/runtime/object_queue.h"
#include "game/runtime/pool_item.h"
#include "platform/object.h"

namespace catbox {

class PoolManager : public platform::Component {
 public:
  CATBOX_COMPONENT(PoolManager)

  static PoolManager* inst;

  std::vector<PoolItem> objects;                          ///< the pool table; keys are unique
  std::map<std::string, ObjectQueue, std::less<>> items;  ///< idle copies per key, oldest first
  ObjectQueue _buff;                     ///< the queue being filled while the pools are built
  platform::GameObject* _obj = nullptr;  ///< the copy most recently created or handed out

  void Awake() override;
  void OnDestroy() override;

  /// Builds one queue of `poolCnt` copies per table entry; a duplicate key is a ConfigError.
  void ObjectPool();
  /// Hands out the longest-idle copy of pool `key` (a new one when none is idle) and returns its
  /// component T, or null when it has none. The copy stays inactive under the pool; the taker
  /// places, parents and activates it. An unregistered key is a ConfigError.
  template <class T>
  T* GetPoolItem(std::string_view key) {
    platform::GameObject& obj = TakeObject(key);
    if constexpr (std::is_same_v<T, platform::GameObject>) {
      return &obj;
    } else if constexpr (std::is_same_v<T, platform::Transform>) {
      return &obj.transform();
    } else {
      return obj.GetComponent<T>();
    }
  }
  /// Takes `obj` back into pool `key`: inactive, under the pool's object, queued as the newest.
  void ReturnPoolObject(std::string_view key, platform::GameObject* obj);
  /// Makes one inactive copy of the template of table entry `id`, under the pool's object.
  platform::GameObject& CreateObject(int id);
  /// The index of the first table entry with `key`; 0 when none has it.
  int ReturnListCount(std::string_view key) const;

 private:
  ObjectQueue& QueueOf(std::string_view key);
  platform::GameObject& TakeObject(std::string_view key);
};

}  // namespace catbox
