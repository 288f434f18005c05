/*
 * Checks which components a type query returns, and in what order, while objects are made, hidden,
 * disabled, copied and destroyed. Each test builds a small scene of numbered markers, changes it,
 * then compares the numbers the query lists with the expected ones, so a wrong member and a wrong
 * order both fail. The later tests query repeatedly between changes, because a list kept from an
 * earlier query has to follow what happened since.
 */
#include "platform/query.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/render.h"
#include "support/booted_engine.h"

namespace platform {
namespace {

using testing_support::BootedEngine;

class Marker : public Component {
 public:
  CATBOX_COMPONENT(Marker)
  explicit Marker(int n = 0) : id(n) {}
  int id;
};

// Queries for the base type must find this one too, while queries for this type must leave plain
// markers out.
class SubMarker : public Marker {
 public:
  CATBOX_COMPONENT(SubMarker)
  explicit SubMarker(int n = 0) : Marker(n) {}
};

// Keeps the order of the query's result, so comparing with a literal list checks order as well as
// membership.
std::vector<int> Ids(QueryScope scope = QueryScope::Active) {
  std::vector<int> ids;
  for (const Marker* m : Query::Components<Marker>(scope)) ids.push_back(m->id);
  return ids;
}

class QueryTest : public BootedEngine {};

TEST_F(QueryTest, ListsComponentsOfATypeAndItsSubtypesInCreationOrder) {
  GameObject& a = GameObject::Create("a");
  a.AddComponent<Marker>(1);
  GameObject& child = GameObject::Create("child", &a.transform());
  child.AddComponent<SubMarker>(2);
  GameObject::Create("b").AddComponent<Marker>(3);
  a.AddComponent<Marker>(4);  // made last, listed last though its object came first

  EXPECT_EQ(Ids(), (std::vector<int>{1, 2, 3, 4}));
  ASSERT_EQ(Query::Components<SubMarker>().size(), 1u);
  EXPECT_EQ(Query::Components<SubMarker>()[0]->id, 2);
  EXPECT_EQ(Query::First<Marker>()->id, 1);
  EXPECT_EQ(Query::First<MeshRenderer>(), nullptr);
}

TEST_F(QueryTest, ActiveScopeLeavesOutDisabledInactiveAndDestroyedComponents) {
  GameObject& parent = GameObject::Create("parent");
  GameObject& child = GameObject::Create("child", &parent.transform());
  child.AddComponent<Marker>(1);
  Marker& disabled = GameObject::Create("d").AddComponent<Marker>(2);
  GameObject& doomed = GameObject::Create("doomed");
  doomed.AddComponent<Marker>(3);
  GameObject::Create("kept").AddComponent<Marker>(4);

  // Only the parent is switched off, yet marker 1 on its child must leave the active list.
  parent.SetActive(false);
  disabled.SetEnabled(false);
  // No frame runs after this, so marker 3 has to vanish from both scopes at once, even from Live,
  // which still lists the inactive 1 and the disabled 2.
  GameObject::Destroy(doomed);
  EXPECT_EQ(Ids(), (std::vector<int>{4}));
  EXPECT_EQ(Ids(QueryScope::Live), (std::vector<int>{1, 2, 4}));

  parent.SetActive(true);
  disabled.SetEnabled(true);
  EXPECT_EQ(Ids(), (std::vector<int>{1, 2, 4}));
}

TEST_F(QueryTest, TheCachedListFollowsComponentsThatComeAndGo) {
  std::vector<Marker*> buffer;
  GameObject& first = GameObject::Create("first");
  first.AddComponent<Marker>(1);
  Query::Components(buffer);
  ASSERT_EQ(buffer.size(), 1u);

  const auto version = Query::structureVersion();
  GameObject::Create("second").AddComponent<Marker>(2);
  EXPECT_NE(Query::structureVersion(), version);
  EXPECT_EQ(Ids(), (std::vector<int>{1, 2}));

  GameObject::Destroy(first);
  RunFrames(1);  // freed at the frame's end
  EXPECT_EQ(Ids(QueryScope::Live), (std::vector<int>{2}));
  // The copy carries the same id as its source, so the list reads 2, 2; the pointer check below
  // shows that the copy is the later one.
  GameObject& copy = GameObject::Instantiate(*GameObject::Find("second"));
  EXPECT_EQ(Ids(), (std::vector<int>{2, 2}));
  EXPECT_EQ(Query::Components<Marker>().back(), copy.GetComponent<Marker>());
}

TEST_F(QueryTest, TheActiveListFollowsEveryChangeBetweenTwoQueries) {
  GameObject& parent = GameObject::Create("parent");
  GameObject::Create("child", &parent.transform()).AddComponent<SubMarker>(1);
  Marker& second = GameObject::Create("second").AddComponent<Marker>(2);
  GameObject& third = GameObject::Create("third");
  third.AddComponent<Marker>(3);
  GameObject::Create("other").AddComponent<MeshRenderer>();
  struct Step {
    const char* what;
    std::function<void()> change;
    std::vector<int> active;
  };
  // The changes add up: after the third step both 1 and 2 are out, so showing the parent brings
  // back 1 alone and gives 1, 3.
  const Step steps[] = {
      {"as made", [] {}, {1, 2, 3}},
      {"a parent hidden", [&] { parent.SetActive(false); }, {2, 3}},
      {"a component disabled", [&] { second.SetEnabled(false); }, {3}},
      {"the parent shown", [&] { parent.SetActive(true); }, {1, 3}},
      {"the component enabled", [&] { second.SetEnabled(true); }, {1, 2, 3}},
      {"an object destroyed", [&] { GameObject::Destroy(third); }, {1, 2}},
  };
  for (const Step& step : steps) {
    step.change();
    // Asking for another type in between must not leave this one's list behind.
    EXPECT_EQ(Query::Components<MeshRenderer>().size(), 1u) << step.what;
    EXPECT_EQ(Ids(), step.active) << step.what;
    // The only SubMarker has id 1 and comes first when active, so the front of the expected list
    // tells whether it should be found. No step may expect an empty list, as front() would then be
    // invalid.
    EXPECT_EQ(Query::Components<SubMarker>().size(), step.active.front() == 1 ? 1u : 0u)
        << step.what;
  }
}

TEST_F(QueryTest, APoolToggledInBatchesIsListedInCreationOrder) {
  // Batches from one change to more than the list patches in place, some toggling an object
  // twice between two queries; the list must always be the active ones in creation order.
  std::vector<Marker*> pool;
  for (int i = 0; i < 600; ++i) pool.push_back(&GameObject::Create("p").AddComponent<Marker>(i));
  struct Batch {
    int first, count, stride;
  };
  // Indices wrap at 600. The third batch alternates between objects 10 and 310, fifty times each,
  // and the fifth goes round the whole pool twice. States carry over from batch to batch.
  const Batch batches[] = {{5, 1, 1},   {0, 40, 3},   {10, 100, 300},
                           {7, 300, 2}, {1, 1200, 1}, {3, 20, 7}};
  std::uint32_t seed = 12345;
  for (const Batch& b : batches) {
    for (int k = 0; k < b.count; ++k) {
      GameObject& o = pool[static_cast<std::size_t>((b.first + k * b.stride) % 600)]->gameObject();
      // Unsigned arithmetic wraps, so the fixed seed repeats the same choices on every run; the
      // top bit picks between toggling the object and toggling its component.
      seed = seed * 1664525u + 1013904223u;
      if (seed >> 31)
        o.SetActive(!o.activeSelf());
      else
        o.GetComponent<Marker>()->SetEnabled(!o.GetComponent<Marker>()->enabled());
    }
    std::vector<int> expected;
    // The expected list comes from asking each marker directly in the order the pool was filled,
    // independently of the query under test.
    for (const Marker* m : pool)
      if (m->isActiveAndEnabled()) expected.push_back(m->id);
    EXPECT_EQ(Ids(), expected) << "batch from " << b.first << " of " << b.count;
  }
}

}  // namespace
}  // namespace platform
