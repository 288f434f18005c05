#include "platform/query.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "world.h"

namespace platform {

namespace {

struct TypeList {
  const std::type_info* type;
  bool (*is)(const Component&);
  std::vector<Component*> components;
  std::uint64_t version;
  // The active ones, as of these counts, with their places in `components`. Components of the
  // type enabled or disabled since are noted in `changed` and patched in at the next query; past
  // `kMostChanges` of them the list is walked again instead (`activeStale`).
  std::vector<Component*> active;
  std::vector<std::uint32_t> activeAt;
  std::uint64_t activeVersion = ~std::uint64_t{0}, activeEnabled = ~std::uint64_t{0};
  bool activeStale = true;
  std::vector<const Component*> changed;
  // `components` sorted by address with their places, to find a changed one's place; made when
  // first needed after the list changed.
  std::vector<std::pair<const Component*, std::uint32_t>> places;
  std::uint64_t placesVersion = ~std::uint64_t{0};
};

constexpr std::size_t kMostChanges = 256;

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
    auto made = std::make_unique<TypeList>();
    made->type = &type;
    made->is = is;
    made->version = version + 1;
    list = made.get();
    Cache().push_back(std::move(made));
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

namespace {

using IsActive = bool (*)(const Component&);

void RebuildActive(TypeList& list, std::uint64_t enabled, IsActive isActive) {
  list.active.clear();
  list.activeAt.clear();
  for (std::size_t i = 0; i < list.components.size(); ++i) {
    Component* c = list.components[i];
    if (!isActive(*c)) continue;
    list.active.push_back(c);
    list.activeAt.push_back(static_cast<std::uint32_t>(i));
  }
  list.activeVersion = list.version;
  list.activeEnabled = enabled;
  list.activeStale = false;
  list.changed.clear();
  list.changed.reserve(kMostChanges);
}

// Puts each changed component in or out of the active list at its place; false when one is not
// in the list (the list is then walked again).
bool PatchActive(TypeList& list, IsActive isActive) {
  if (list.placesVersion != list.version) {
    list.places.clear();
    list.places.reserve(list.components.size());
    for (std::size_t i = 0; i < list.components.size(); ++i)
      list.places.emplace_back(list.components[i], static_cast<std::uint32_t>(i));
    std::sort(list.places.begin(), list.places.end());
    list.placesVersion = list.version;
  }
  for (const Component* c : list.changed) {
    const auto found = std::lower_bound(list.places.begin(), list.places.end(),
                                        std::make_pair(c, std::uint32_t{0}));
    if (found == list.places.end() || found->first != c) return false;
    const std::uint32_t place = found->second;
    const auto at = std::lower_bound(list.activeAt.begin(), list.activeAt.end(), place);
    const bool listed = at != list.activeAt.end() && *at == place;
    const bool active = isActive(*c);
    if (active == listed) continue;
    const auto offset = at - list.activeAt.begin();
    if (active) {
      list.active.insert(list.active.begin() + offset, list.components[place]);
      list.activeAt.insert(at, place);
    } else {
      list.active.erase(list.active.begin() + offset);
      list.activeAt.erase(at);
    }
  }
  list.changed.clear();
  return true;
}

}  // namespace

const std::vector<Component*>& Query::ActiveOfType(const std::type_info& type,
                                                   bool (*is)(const Component&)) {
  TypeList& list = ListOf(type, is);
  const std::uint64_t enabled = World::enabledVersion();
  const IsActive isActive = [](const Component& c) { return Matches(c, QueryScope::Active); };
  if (list.activeStale || list.activeVersion != list.version || list.activeEnabled != enabled ||
      (!list.changed.empty() && !PatchActive(list, isActive)))
    RebuildActive(list, enabled, isActive);
  return list.active;
}

void NoteEnabledChange(const Component& c) {
  for (const auto& l : Cache()) {
    if (l->activeStale || !l->is(c)) continue;
    if (l->changed.size() < kMostChanges)
      l->changed.push_back(&c);
    else
      l->activeStale = true;
  }
}

bool Query::Matches(const Component& c, QueryScope scope) {
  // The component's own flags first: a pool's many sleeping objects are then passed over without
  // reading their objects.
  if (c.destroyed_ || (scope == QueryScope::Active && !c.enabledCalled_)) return false;
  return !c.gameObject().destroyed();
}

std::uint64_t Query::structureVersion() { return World::structureVersion(); }

}  // namespace platform
