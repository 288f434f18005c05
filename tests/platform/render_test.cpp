/*
 * Checks how mesh renderers hold materials and how the draw list groups them. A renderer refers to
 * a shared material until material() is called, which gives it a copy of its own; edits to the
 * shared one reach the other holders, edits to the copy do not. DrawList::Collect then turns the
 * live renderers into batches keyed by mesh and material.
 */
#include "platform/render.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/booted_engine.h"

namespace platform {
namespace {

using testing_support::BootedEngine;

class RenderTest : public BootedEngine {};

// Creates a root object with one renderer. A null material is allowed and forms a batch of its
// own.
MeshRenderer& Renderer(const char* name, const char* mesh, const MaterialRef& material) {
  MeshRenderer& r = GameObject::Create(name).AddComponent<MeshRenderer>();
  r.mesh = mesh;
  r.sharedMaterial = material;
  return r;
}

TEST_F(RenderTest, SharedMaterialsChangeForEveryHolderAndOwnMaterialsForOneRenderer) {
  const MaterialRef grey = MakeMaterial("Grey", Color{0.5f, 0.5f, 0.5f, 1});
  MeshRenderer& a = Renderer("a", "Cat", grey);
  MeshRenderer& b = Renderer("b", "Cat", grey);
  grey->color.r = 0.25f;
  EXPECT_EQ(b.sharedMaterial->color.r, 0.25f);

  Material& own = a.material();
  own.color.g = 1.0f;
  EXPECT_EQ(&a.material(), &own);  // made once, then kept
  EXPECT_EQ(own.name, "Grey");
  EXPECT_EQ(grey->color.g, 0.5f);
  EXPECT_EQ(b.sharedMaterial, grey);

  // A new shared reference replaces the own copy; the next own material copies that one.
  a.sharedMaterial = grey;
  a.material().color.b = 0.0f;
  EXPECT_EQ(grey->color.b, 0.5f);

  // The clone must point at the same shared material, not at a duplicate, or the two would fall
  // into separate batches.
  GameObject& copy = GameObject::Instantiate(b.gameObject());
  EXPECT_EQ(copy.GetComponent<MeshRenderer>()->sharedMaterial, grey);
  EXPECT_EQ(copy.GetComponent<MeshRenderer>()->mesh, "Cat");
}

TEST_F(RenderTest, TheDrawListCountsActiveInstancesPerMeshAndMaterial) {
  const MaterialRef white = MakeMaterial("White", Color{});
  const MaterialRef black = MakeMaterial("Black", Color{0, 0, 0, 1});
  Renderer("box", "Box", white);
  Renderer("cat1", "Cat", white);
  Renderer("cat2", "Cat", black);
  Renderer("cat3", "Cat", white);
  // This renderer is dropped because its object is inactive, the next because the component itself
  // is disabled. That leaves five of the seven renderers, in four batches.
  Renderer("hidden", "Cat", white).gameObject().SetActive(false);
  Renderer("off", "Box", white).SetEnabled(false);
  Renderer("bare", "Coin", nullptr);

  std::vector<DrawBatch> batches;
  DrawList::Collect(batches);
  ASSERT_EQ(batches.size(), 4u);
  const struct {
    const char* mesh;
    const Material* material;
    int instances;
  } expected[] = {{"Box", white.get(), 1},
                  {"Cat", white.get(), 2},
                  {"Cat", black.get(), 1},
                  {"Coin", nullptr, 1}};
  // Batches are compared by position, so their order counts too: it follows the first renderer
  // created for each pair, with cat1 and cat3 merged into the second batch.
  for (std::size_t i = 0; i < batches.size(); ++i) {
    EXPECT_EQ(*batches[i].mesh, expected[i].mesh) << i;
    EXPECT_EQ(batches[i].material, expected[i].material) << i;
    EXPECT_EQ(batches[i].instances, expected[i].instances) << i;
  }
}

}  // namespace
}  // namespace platform
