#include "platform/query.h"

#include <memory>

#include "world.h"

namespace platform {

namespace {

struct TypeList {
  const std::type_info* type;
  bool (*is)(const Component&);
  std::vector<Component*> components;
  std::uint64_t version;
  // The active ones, as of these counts, unless one of the type was enabled or disabled since.
  std::vector<Component*> active;
  std::uint64_t activeVersion = ~std::uint64_t{0}, activeEnabled = ~std::uint64_t{0};
  bool activeStale = true;
};

// Never destroyed, like the world it caches: queries may run while the process exits.
// Each list keeps its address when others are added, so a list handed out stays valid.
std::vector<std::unique_ptr<TypeList>>& Cache() {
  static auto* cache = new std::vector<std::unique_ptr<TypeList>>();
  return *cache;
}

TypeList& ListOf(const std::type_info& type, bool (*is)(const Component&)) {
  const std::uint64_t version = World::structureVersion();
  TypeList* list = nullptr;
  for (const auto& l : Cache())
    if (*l->type == type) list = l.get();
  if (!list) {
    Cache().push_back(std::make_unique<TypeList>(TypeList{&type, is, {}, version + 1, {}}));
    list = Cache().back().get();
  }
  if (list->version != version) {
    list->components.clear();
    for (Component* c : World::components())
      if (is(*c)) list->components.push_back(c);
    list->version = version;
  }
  return *list;
}

}  // namespace

const std::vector<Component*>& Query::OfType(const std::type_info& type,
                                             bool (*is)(const Component&)) {
  return ListOf(type, is).components;
}

const std::vector<Component*>& Query::ActiveOfType(const std::type_info& type,
                                                   bool (*is)(const Component&)) {
  TypeList& list = ListOf(type, is);
  const std::uint64_t enabled = World::enabledVersion();
  if (list.activeStale || list.activeVersion != list.version || list.activeEnabled != enabled) {
    list.active.clear();
    for (Component* c : list.components)
      if (Matches(*c, QueryScope::Active)) list.active.push_back(c);
    list.activeVersion = list.version;
    list.activeEnabled = enabled;
    list.activeStale = false;
  }
  return list.active;
}

void NoteEnabledChange(const Component& c) {
  for (const auto& l : Cache())
    if (!l->activeStale && l->is(c)) l->activeStale = true;
}

bool Query::Matches(const Component& c, QueryScope scope) {
  // The component's own flags first: a pool's many sleeping objects are then passed over without
  // reading their objects.
  if (c.destroyed_ || (scope == QueryScope::Active && !c.enabledCalled_)) return false;
  return !c.gameObject().destroyed();
}

std::uint64_t Query::structureVersion() { return World::structureVersion(); }

}  // namespace platform
