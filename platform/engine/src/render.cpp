/*
 * Gives a renderer its own material on demand and counts renderers sharing a mesh and material as
 * one batch.
 */
#include "platform/render.h"

#include "platform/query.h"

namespace platform {

Material& MeshRenderer::material() {
  // own_ matches only the copy made here, so a material assigned from outside is copied once, then
  // reused.
  if (!sharedMaterial || own_.lock() != sharedMaterial) {
    sharedMaterial = std::make_shared<Material>(sharedMaterial ? *sharedMaterial : Material{});
    own_ = sharedMaterial;
  }
  return *sharedMaterial;
}

void DrawList::Collect(std::vector<DrawBatch>& out) {
  out.clear();
  static std::vector<MeshRenderer*> renderers;
  Query::Components(renderers);
  for (const MeshRenderer* r : renderers) {
    const Material* material = r->sharedMaterial.get();
    DrawBatch* batch = nullptr;
    for (DrawBatch& b : out)
      if (*b.mesh == r->mesh && b.material == material) batch = &b;
    if (batch)
      ++batch->instances;
    else
      out.push_back(DrawBatch{&r->mesh, material, 1});
  }
}

}  // namespace platform
