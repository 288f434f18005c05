/*
 * Builds one queue of inactive copies per table entry in Awake, then lends copies out and takes
 * them back through those queues. A take pops the oldest copy or, when the queue is empty, creates
 * one that joins the queue only when it is returned.
 */
#include "game/runtime/pool_manager.h"

#include "platform/config_error.h"

namespace catbox {

PoolManager* PoolManager::inst = nullptr;

void PoolManager::Awake() {
  inst = this;
  ObjectPool();
  platform::GameObject::DontDestroyOnLoad(gameObject());
}

void PoolManager::OnDestroy() {
  if (inst == this) inst = nullptr;
}

void PoolManager::ObjectPool() {
  for (std::size_t i = 0; i < objects.size(); ++i) {
    const PoolItem& entry = objects[i];
    if (items.find(entry.key) != items.end())
      throw platform::ConfigError("pool key \"" + entry.key + "\" is registered twice");
    if (!entry.item)
      throw platform::ConfigError("pool key \"" + entry.key + "\" has no template object");
    // `_buff` is a member, so it is emptied for each entry; otherwise copies of the previous
    // template would be filed under this key too.
    _buff = ObjectQueue();
    for (int n = 0; n < entry.poolCnt; ++n) _buff.Enqueue(&CreateObject(static_cast<int>(i)));
    items.emplace(entry.key, _buff);
  }
}

platform::GameObject& PoolManager::CreateObject(int id) {
  platform::GameObject& copy = platform::GameObject::Instantiate(
      *objects.at(static_cast<std::size_t>(id)).item, platform::Vec3(0.0f),
      platform::Quat(1.0f, 0.0f, 0.0f, 0.0f), &transform());
  copy.SetActive(false);
  _obj = &copy;
  return copy;
}

int PoolManager::ReturnListCount(std::string_view key) const {
  for (std::size_t i = 0; i < objects.size(); ++i)
    if (objects[i].key == key) return static_cast<int>(i);
  return 0;
}

void PoolManager::ReturnPoolObject(std::string_view key, platform::GameObject* obj) {
  ObjectQueue& queue = QueueOf(key);
  if (!obj)
    throw platform::ConfigError("pool key \"" + std::string(key) + "\" was handed back no object");
  obj->SetActive(false);
  // The taker may have parented the copy elsewhere. Back under the pool, which is kept across
  // scene loads, it doesn't go down with a former parent.
  obj->transform().SetParent(&transform());
  queue.Enqueue(obj);
}

ObjectQueue& PoolManager::QueueOf(std::string_view key) {
  auto it = items.find(key);
  if (it == items.end())
    throw platform::ConfigError("pool key \"" + std::string(key) + "\" is not registered");
  return it->second;
}

platform::GameObject& PoolManager::TakeObject(std::string_view key) {
  ObjectQueue& queue = QueueOf(key);
  // QueueOf has already rejected an unregistered key, so ReturnListCount's fallback of 0 doesn't
  // select a wrong template here.
  _obj = queue.Empty() ? &CreateObject(ReturnListCount(key)) : queue.Dequeue();
  return *_obj;
}

}  // namespace catbox
