#include "platform/query.h"

#include <memory>

#include "world.h"

namespace platform {

namespace {

struct TypeList {
  const std::type_info* type;
  std::vector<Component*> components;
  std::uint64_t version;
};

// Never destroyed, like the world it caches: queries may run while the process exits.
// Each list keeps its address when others are added, so a list handed out stays valid.
std::vector<std::unique_ptr<TypeList>>& Cache() {
  static auto* cache = new std::vector<std::unique_ptr<TypeList>>();
  return *cache;
}

}  // namespace

const std::vector<Component*>& Query::OfType(const std::type_info& type,
                                             bool (*is)(const Component&)) {
  const std::uint64_t version = World::structureVersion();
  TypeList* list = nullptr;
  for (const auto& l : Cache())
    if (*l->type == type) list = l.get();
  if (!list) {
    Cache().push_back(std::make_unique<TypeList>(TypeList{&type, {}, version + 1}));
    list = Cache().back().get();
  }
  if (list->version != version) {
    list->components.clear();
    for (Component* c : World::components())
      if (is(*c)) list->components.push_back(c);
    list->version = version;
  }
  return list->components;
}

bool Query::Matches(const Component& c, QueryScope scope) {
  if (c.destroyed_ || c.gameObject().destroyed()) return false;
  return scope == QueryScope::Live || c.enabledCalled_;
}

std::uint64_t Query::structureVersion() { return World::structureVersion(); }

}  // namespace platform
