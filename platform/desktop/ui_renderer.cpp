/*
 * Draws the UI's triangles from a single atlas texture with one shader. Init, which needs a
 * current GL context, uploads the atlas and records the vertex layout once; Draw then copies the
 * batch's vertices into the buffer and issues one call. Draw leaves blending on and depth testing
 * and culling off, so later passes must set what they need.
 */
#include "platform/desktop/ui_renderer.h"

#include <epoxy/gl.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace desktop {

namespace {

// Maps pixels to clip space with the origin at the bottom left: on a screen 540 wide, x 270
// becomes 270 / 540 * 2 - 1 = 0.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aOutline;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec4 vOutline;
void main() {
  vUv = aUv;
  vColor = aColor;
  vOutline = aOutline;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Red is the coverage, green the glyphs' coverage grown by the outline: the letter over its
// outline, blended as one colour.
const char* kFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in vec4 vOutline;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() {
  vec2 cover = texture(uAtlas, vUv).rg;
  float fill = vColor.a * cover.r;
  float under = vOutline.a * cover.g * (1.0 - fill);
  float alpha = fill + under;
  vec3 rgb = (vColor.rgb * fill + vOutline.rgb * under) / max(alpha, 1e-6);
  fragColor = vec4(rgb, alpha);
}
)";

}  // namespace

// The names stay 0 until Init creates them; after that the context must still be current here.
UiRenderer::~UiRenderer() {
  if (texture_) glDeleteTextures(1, &texture_);
  if (buffer_) glDeleteBuffers(1, &buffer_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool UiRenderer::Init(const UiAtlas& atlas, std::string& error) {
  if (!program_.Build(kVertex, kFragment, error)) return false;
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  // Interleaves the two planes as red and green. The upload reads kSize × kSize pairs, so both
  // planes must hold that many bytes.
  std::vector<std::uint8_t> texels(atlas.pixels().size() * 2);
  for (std::size_t i = 0; i < atlas.pixels().size(); ++i) {
    texels[2 * i] = atlas.pixels()[i];
    texels[2 * i + 1] = atlas.outline()[i];
  }
  // Rows are tightly packed; the default alignment of 4 would misread them whenever a row's byte
  // count is not a multiple of 4.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RG8, UiAtlas::kSize, UiAtlas::kSize, 0, GL_RG, GL_UNSIGNED_BYTE,
               texels.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &buffer_);
  glBindVertexArray(vao_);
  // Must be bound before the attribute pointers, because each pointer call records the current
  // buffer in the vertex array.
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                        reinterpret_cast<void*>(offsetof(UiVertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                        reinterpret_cast<void*>(offsetof(UiVertex, u)));
  // GL_TRUE scales the colour bytes from 0..255 to 0..1 for the shader.
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UiVertex),
                        reinterpret_cast<void*>(offsetof(UiVertex, r)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UiVertex),
                        reinterpret_cast<void*>(offsetof(UiVertex, outlineR)));
  glBindVertexArray(0);
  return true;
}

void UiRenderer::Draw(const UiBatch& batch, float width, float height) {
  drawCalls_ = 0;
  const auto& v = batch.vertices();
  if (v.empty()) return;
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // The shader divides its colour by alpha, so blending multiplies it back in. Alpha uses GL_ONE
  // instead: 0.5 over an opaque target gives 0.5 + 0.5 = 1, where GL_SRC_ALPHA would leave 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  program_.Use();
  glUniform2f(program_.Uniform("uScreen"), width, height);
  glUniform1i(program_.Uniform("uAtlas"), 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  // Counted in vertices. A batch of 600 allocates room for 1200, so one of 900 fits without
  // reallocating.
  if (v.size() > capacity_) {
    capacity_ = v.size() * 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * sizeof(UiVertex)), nullptr,
                 GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(v.size() * sizeof(UiVertex)),
                  v.data());
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(v.size()));
  ++drawCalls_;
  glBindVertexArray(0);
}

}  // namespace desktop
