#pragma once
// Draws a UiBatch over the frame in one call: the atlas as a two-channel texture (coverage, and
// the glyphs' coverage grown by their outline), vertices streamed into a buffer that only grows,
// alpha blending, no depth.
#include <string>

#include "platform/desktop/gl_program.h"
#include "platform/desktop/ui_atlas.h"
#include "platform/desktop/ui_batch.h"

namespace desktop {

class UiRenderer {
 public:
  UiRenderer() = default;
  ~UiRenderer();  ///< frees the GPU objects
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  /// Uploads the atlas and compiles the shader; false with the reason on failure.
  bool Init(const UiAtlas& atlas, std::string& error);
  /// Draws `batch` with the UI's screen of `width` × `height` pixels stretched over the viewport.
  void Draw(const UiBatch& batch, float width, float height);
  int drawCalls() const { return drawCalls_; }  ///< GL draw calls of the last Draw

 private:
  GlProgram program_;
  unsigned texture_ = 0, vao_ = 0, buffer_ = 0;
  std::size_t capacity_ = 0;
  int drawCalls_ = 0;
};

}  // namespace desktop
