/*
 * Draws queued instances of shapes with OpenGL, one instanced call per shape and pass. Init builds
 * the shaders, the shadow map and the primitives, and AddMesh appends further shapes; a shape's
 * number indexes both its buffers and its queue. Each frame Begin empties the queues, the Add
 * calls fill them, and Draw uploads them once, then uses them for the shadow map and again for the
 * lit picture, with the blob shadows blended on top. DrawOverlay comes after Draw, since it clears
 * the depth buffer and reuses the instance buffers. Creating, drawing and destroying all need the
 * GL context current.
 */
#include "platform/desktop/scene_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace desktop {

namespace {

// A mat4 attribute fills four locations, so iModel takes 2 to 5 and the colours follow at 6 and 7;
// Upload must use the same numbers. For the normal, a uniform scale of 2 gives a squared length of
// 4, so the product scales by 2 / 4 = 1/2, the inverse of the scale, as a normal needs.
const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 iModel;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec4 aColor;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
out vec3 vNormal;
out vec4 vColor;
out vec4 vLightSpace;
void main() {
  mat3 m = mat3(iModel);
  // Inverse transpose of a rotation times a scale: divide by the squared scale per axis.
  vec3 s2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
  vNormal = m * (aNormal / max(s2, vec3(1e-8)));
  // A model's own colours are kept where its tint (alpha) is 0 and take the object's at 1.
  vColor = vec4(aColor.rgb * mix(vec3(1.0), iColor.rgb, aColor.a), iColor.a);
  vec4 world = iModel * vec4(aPosition, 1.0);
  vLightSpace = uLightViewProjection * world;
  gl_Position = uViewProjection * world;
}
)";

// Ambient and diffuse weights add up to 1, so a surface facing straight up under a light from
// straight above gets exactly the light's colour. The depth bias runs from 0.6 texel for a face
// square to the light to 2 texels for a grazing one: with a 1024 map, about 0.0006 to 0.002 of the
// depth range.
const char* kLitFragment = R"(#version 330 core
in vec3 vNormal;
in vec4 vColor;
in vec4 vLightSpace;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform float uAmbient;
uniform sampler2DShadow uShadowMap;
uniform float uTexel;
uniform bool uShadows;
out vec4 fragColor;
// The share of the light reaching this point: one bilinear depth comparison, which blends the
// four nearest texels' answers.
float Lit(float facing) {
  vec3 p = vLightSpace.xyz / vLightSpace.w * 0.5 + 0.5;
  if (p.z >= 1.0 || any(lessThan(p.xy, vec2(0.0))) || any(greaterThan(p.xy, vec2(1.0))))
    return 1.0;
  // Faces turned away from the light need more bias before they stop shadowing themselves.
  float bias = mix(2.0, 0.6, facing) * uTexel;
  return texture(uShadowMap, vec3(p.xy, p.z - bias));
}
void main() {
  vec3 n = normalize(vNormal);
  float facing = dot(n, -uLightDirection);
  float diffuse = max(facing, 0.0);
  if (uShadows && diffuse > 0.0) diffuse *= Lit(diffuse);
  // Hemispheric ambient: faces turned up catch more of the sky than those turned down.
  float sky = mix(0.75, 1.0, n.y * 0.5 + 0.5);
  vec3 light = uLightColor * (uAmbient * sky + (1.0 - uAmbient) * diffuse);
  fragColor = vec4(vColor.rgb * light, 1.0);
}
)";

// Depth as the light sees it, for the shadow map.
const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 2) in mat4 iModel;
uniform mat4 uLightViewProjection;
void main() { gl_Position = uLightViewProjection * (iModel * vec4(aPosition, 1.0)); }
)";

// Nothing to compute: the depth is written by the pipeline without any colour output.
const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

// The disc has radius 0.5, so doubling the local position puts its rim at length 1, the range in
// which the fragment shader fades. The strength travels in the alpha of the instance colour.
const char* kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 2) in mat4 iModel;
layout(location = 6) in vec4 iColor;
uniform mat4 uViewProjection;
out vec2 vLocal;
out float vStrength;
void main() {
  vLocal = aPosition.xz * 2.0;
  vStrength = iColor.a;
  gl_Position = uViewProjection * (iModel * vec4(aPosition, 1.0));
}
)";

// Full strength up to 0.35 of the radius, then a smooth fall to 0 at the rim, so the disc shows no
// edge.
const char* kShadowFragment = R"(#version 330 core
in vec2 vLocal;
in float vStrength;
out vec4 fragColor;
void main() {
  float d = length(vLocal);
  float a = vStrength * (1.0 - smoothstep(0.35, 1.0, d));
  fragColor = vec4(0.0, 0.0, 0.0, a);
}
)";

constexpr GLsizei kInstanceStride = sizeof(Instance);
// Four matrix columns of 16 bytes and a colour of 16 make 80. Upload computes the column offsets
// from this layout, so a new member in Instance has to be matched there.
static_assert(sizeof(Instance) == 80, "the instance layout the shaders read");

// The shadow map's side in texels, and the least width in metres it spans: drawing the map costs
// in proportion to the texels the casters cover, which a map fitted tightly round a heap of coins
// multiplies; at four metres a cat's shadow is still sharp.
constexpr int kShadowMapSize = 1024;
constexpr float kLeastShadowSpan = 4.0f;

}  // namespace

// Fits an orthographic box, seen along the light, around the queued instances. `direction` must
// not be zero. The eye sits at the origin because only the direction matters: the box is placed
// wherever the casters are.
platform::Mat4 LightViewProjectionOf(platform::Vec3 direction,
                                     std::span<const std::vector<Instance>> queues) {
  using platform::Vec3;
  const Vec3 dir = glm::normalize(direction);
  // lookAt breaks down when the view direction is parallel to the up vector, so a nearly vertical
  // light uses Z instead.
  const Vec3 up = std::abs(dir.y) > 0.99f ? Vec3(0.0f, 0.0f, 1.0f) : Vec3(0.0f, 1.0f, 0.0f);
  const platform::Mat4 view = glm::lookAt(Vec3(0.0f), dir, up);
  // The bounds start inside out, so the first instance sets both; if they are still inside out
  // after the loop, nothing was queued and the identity is returned.
  Vec3 low(1e30f), high(-1e30f);
  for (const auto& queue : queues)
    for (const Instance& i : queue) {
      // Each shape fits its unit cube; a large one (the ground) only needs its middle in view,
      // since what lies beyond the map counts as lit.
      const glm::mat3 m(i.model);
      // Half the diagonal of a unit cube is about 0.866, so 0.87 times the largest axis scale
      // covers the shape however it is turned. A scale of 0.5 reaches 0.435 from its centre, while
      // a ground of scale 20 is capped at 1.
      const float reach = std::min(
          1.0f, 0.87f * std::max({glm::length(m[0]), glm::length(m[1]), glm::length(m[2])}));
      const Vec3 p = Vec3(view * i.model[3]);
      low = glm::min(low, p - reach);
      high = glm::max(high, p + reach);
    }
  if (low.x > high.x) return platform::Mat4(1.0f);
  for (int axis = 0; axis < 2; ++axis) {
    // Widens evenly on both sides: casters 1 m across grow by 1.5 m each way to reach 4 m, and a
    // box already wider is left alone.
    const float grow = std::max(0.0f, kLeastShadowSpan - (high[axis] - low[axis])) * 0.5f;
    low[axis] -= grow;
    high[axis] += grow;
  }
  // Eye space looks down -Z: depth grows as z falls. A margin keeps casters just outside the
  // fitted box, and the ground under them, inside the depth range.
  const float margin = 2.0f;
  // Near and far are distances along -Z, so the signs flip and the ends swap: casters with z from
  // -6 to -1 give near = 1 - 2 = -1 and far = 6 + 2 = 8. A negative near plane is valid for an
  // orthographic projection.
  return glm::ortho(low.x, high.x, low.y, high.y, -high.z - margin, -low.z + margin) * view;
}

SceneRenderer::~SceneRenderer() {
  auto free = [](Shape& s) {
    // A name of 0 was never generated, as after an Init that stopped early, and is skipped.
    if (s.vao) glDeleteVertexArrays(1, &s.vao);
    const GLuint buffers[] = {s.vertices, s.indices, s.instances};
    for (GLuint b : buffers)
      if (b) glDeleteBuffers(1, &b);
  };
  for (Shape& s : shapes_) free(s);
  free(shadowShape_);
  if (shadowFramebuffer_) glDeleteFramebuffers(1, &shadowFramebuffer_);
  if (shadowMap_) glDeleteTextures(1, &shadowMap_);
}

// Stops at the first failure with the reason in `error`; the primitives are added only once the
// programs and the framebuffer are ready.
bool SceneRenderer::Init(std::string& error) {
  if (!lit_.Build(kLitVertex, kLitFragment, error)) return false;
  if (!shadow_.Build(kShadowVertex, kShadowFragment, error)) return false;
  if (!depth_.Build(kDepthVertex, kDepthFragment, error)) return false;
  glGenTextures(1, &shadowMap_);
  glBindTexture(GL_TEXTURE_2D, shadowMap_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0,
               GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // The sampler2DShadow in the lit shader needs comparison mode. LEQUAL answers 1, lit, when the
  // point is no farther from the light than the stored depth, and linear filtering blends those
  // answers, not the depths.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindTexture(GL_TEXTURE_2D, 0);
  // The framebuffer bound on entry need not be 0, so it is remembered and bound again before any
  // return below.
  GLint previous = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
  glGenFramebuffers(1, &shadowFramebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap_, 0);
  const GLenum noColour = GL_NONE;  // glDrawBuffers, which GLES 3 has as well
  // The framebuffer has a depth attachment only; a draw or read buffer that still named a colour
  // attachment would make it incomplete on desktop OpenGL.
  glDrawBuffers(1, &noColour);
  glReadBuffer(GL_NONE);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  if (!complete) {
    error = "the shadow map's framebuffer is incomplete";
    return false;
  }
  // The primitives go in first and in enum order, which makes a Primitive's value its shape
  // number. A mesh added before this would shift them all.
  for (std::size_t i = 0; i < kShapes; ++i) AddMesh(BuildPrimitive(static_cast<Primitive>(i)));
  // The blob disc is kept outside the shape list, so the shadow map and lit passes do not draw it.
  Upload(shadowShape_, BuildDisc(0.5f, 24));
  return true;
}

// Shapes and queues grow together and nothing is removed, so a number once returned stays valid.
std::size_t SceneRenderer::AddMesh(const MeshData& mesh) {
  shapes_.emplace_back();
  queues_.emplace_back();
  Upload(shapes_.back(), mesh);
  return shapes_.size() - 1;
}

// Records the whole vertex layout in the vertex array object, so drawing later needs only that one
// bind.
void SceneRenderer::Upload(Shape& shape, const MeshData& mesh) {
  glGenVertexArrays(1, &shape.vao);
  glGenBuffers(1, &shape.vertices);
  glGenBuffers(1, &shape.indices);
  glGenBuffers(1, &shape.instances);
  glBindVertexArray(shape.vao);
  glBindBuffer(GL_ARRAY_BUFFER, shape.vertices);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
               mesh.vertices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(7);
  glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<void*>(offsetof(MeshVertex, color)));
  // The element buffer binding is part of the vertex array's state, so this must happen while the
  // array is bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, shape.indices);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
               mesh.indices.data(), GL_STATIC_DRAW);
  shape.indexCount = static_cast<int>(mesh.indices.size());
  // Each attribute pointer captures the array buffer bound at that moment, so the instance buffer
  // is bound before its attributes are set. It has no storage yet; Stream allocates it, and the
  // pointers stay valid because they refer to the buffer's name.
  glBindBuffer(GL_ARRAY_BUFFER, shape.instances);
  for (GLuint column = 0; column < 4; ++column) {
    glEnableVertexAttribArray(2 + column);
    glVertexAttribPointer(2 + column, 4, GL_FLOAT, GL_FALSE, kInstanceStride,
                          reinterpret_cast<void*>(sizeof(glm::vec4) * column));
    // A divisor of 1 moves to the next matrix once per instance instead of once per vertex.
    glVertexAttribDivisor(2 + column, 1);
  }
  glEnableVertexAttribArray(6);
  glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, kInstanceStride,
                        reinterpret_cast<void*>(offsetof(Instance, color)));
  glVertexAttribDivisor(6, 1);
  glBindVertexArray(0);
}

// Clearing keeps the vectors' storage, so later frames can fill them without allocating.
void SceneRenderer::Begin() {
  for (auto& q : queues_) q.clear();
  shadows_.clear();
  overlay_.clear();
}

// The disc is 1 wide, so it is scaled by twice the radius: a radius of 0.6 gives a scale of 1.2 in
// X and Z.
void SceneRenderer::AddShadow(platform::Vec3 ground, float radius, float strength) {
  // Lifted a hair above the ground so the disc never fights it for depth.
  const platform::Mat4 m =
      glm::scale(glm::translate(platform::Mat4(1.0f), ground + platform::Vec3(0.0f, 0.01f, 0.0f)),
                 platform::Vec3(radius * 2.0f, 1.0f, radius * 2.0f));
  shadows_.push_back({m, platform::Color{0.0f, 0.0f, 0.0f, strength}});
}

std::size_t SceneRenderer::instanceCount() const {
  std::size_t n = shadows_.size() + overlay_.size();
  for (const auto& q : queues_) n += q.size();
  return n;
}

// Uploads the queue from the start of the instance buffer, replacing what was there. Storage is
// doubled when outgrown: 10 instances allocate room for 20, and 15 in the next frame fit without a
// new allocation.
void SceneRenderer::Stream(Shape& shape, const std::vector<Instance>& queue) {
  if (queue.empty()) return;
  glBindBuffer(GL_ARRAY_BUFFER, shape.instances);
  const auto bytes = static_cast<GLsizeiptr>(queue.size() * sizeof(Instance));
  if (queue.size() > shape.capacity) {
    shape.capacity = queue.size() * 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(shape.capacity * sizeof(Instance)),
                 nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, queue.data());
}

// Draws what was last streamed to this shape, so the same queue must have gone through Stream
// first. The shadow map pass counts towards the draw calls as well.
void SceneRenderer::DrawShape(Shape& shape, const std::vector<Instance>& queue) {
  if (queue.empty()) return;
  glBindVertexArray(shape.vao);
  glDrawElementsInstanced(GL_TRIANGLES, shape.indexCount, GL_UNSIGNED_INT, nullptr,
                          static_cast<GLsizei>(queue.size()));
  ++drawCalls_;
}

// Renders the queues' depth from the light, relying on Draw for the uploaded instances and the
// depth state. The caller's framebuffer, viewport and scissor test are put back, but the front
// face is left counter-clockwise and Draw sets it again.
void SceneRenderer::DrawShadowMap() {
  GLint target = 0;
  GLint viewport[4] = {0, 0, 1, 1};
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
  glGetIntegerv(GL_VIEWPORT, viewport);
  const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
  // A scissor rectangle would limit both the clear and the drawing, leaving old depths in parts of
  // the map.
  glDisable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
  glViewport(0, 0, kShadowMapSize, kShadowMapSize);
  glClear(GL_DEPTH_BUFFER_BIT);
  glFrontFace(GL_CCW);
  glCullFace(GL_BACK);
  // Pushes the stored depths slightly away from the light, which together with the shader's bias
  // keeps surfaces from shadowing themselves.
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 3.0f);
  depth_.Use();
  glUniformMatrix4fv(depth_.Uniform("uLightViewProjection"), 1, GL_FALSE,
                     glm::value_ptr(lightViewProjection_));
  for (std::size_t i = 0; i < shapes_.size(); ++i) DrawShape(shapes_[i], queues_[i]);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
  glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
  if (scissor) glEnable(GL_SCISSOR_TEST);
}

void SceneRenderer::Draw(const platform::Mat4& viewProjection, const SceneLighting& lighting) {
  drawCalls_ = 0;
  const platform::Vec3 dir = glm::normalize(lighting.direction);
  // One upload serves both passes, as the shadow map and the lit pass draw the same queues.
  for (std::size_t i = 0; i < shapes_.size(); ++i) Stream(shapes_[i], queues_[i]);
  Stream(shadowShape_, shadows_);
  // The view mirrors Z (see view_projection.h), so outward faces wind clockwise on screen.
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CW);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  // glClear obeys the depth mask, so writing must be on before either depth buffer is cleared.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);

  // The shadow map: depth from the light, in a box fitted around what is drawn. The light's own
  // view is not mirrored, so its outward faces wind counter-clockwise.
  lightViewProjection_ =
      lighting.shadows ? LightViewProjectionOf(dir, queues_) : platform::Mat4(1.0f);
  if (lighting.shadows) DrawShadowMap();

  // Cleared only now, because the shadow map pass had its own framebuffer bound and has just given
  // the target back.
  glClearColor(lighting.clear.r, lighting.clear.g, lighting.clear.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  lit_.Use();
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, shadowMap_);
  glUniform1i(lit_.Uniform("uShadowMap"), 0);
  glUniform1f(lit_.Uniform("uTexel"), 1.0f / static_cast<float>(kShadowMapSize));
  glUniform1i(lit_.Uniform("uShadows"), lighting.shadows ? 1 : 0);
  glUniformMatrix4fv(lit_.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
  glUniformMatrix4fv(lit_.Uniform("uLightViewProjection"), 1, GL_FALSE,
                     glm::value_ptr(lightViewProjection_));
  glUniform3f(lit_.Uniform("uLightDirection"), dir.x, dir.y, dir.z);
  glUniform3f(lit_.Uniform("uLightColor"), lighting.light.r, lighting.light.g, lighting.light.b);
  glUniform1f(lit_.Uniform("uAmbient"), lighting.ambient);
  for (std::size_t i = 0; i < shapes_.size(); ++i) DrawShape(shapes_[i], queues_[i]);

  // The discs come after the solid shapes so that they darken what is already drawn. They are
  // tested against depth but do not write it; otherwise one of two overlapping discs at the same
  // height would fail the test and leave a gap.
  if (!shadows_.empty()) {
    shadow_.Use();
    glUniformMatrix4fv(shadow_.Uniform("uViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(viewProjection));
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    DrawShape(shadowShape_, shadows_);
    glDepthMask(GL_TRUE);
  }
  glBindVertexArray(0);
  glBindTexture(GL_TEXTURE_2D, 0);
  glDisable(GL_CULL_FACE);
}

void SceneRenderer::DrawOverlay(const platform::Mat4& viewProjection,
                                const SceneLighting& lighting) {
  if (overlay_.empty()) return;
  // Forgets the scene's depths but keeps its colours, so the overlay models appear in front of
  // everything drawn before while still hiding their own far sides.
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CCW);  // the overlay's projection does not mirror
  glCullFace(GL_BACK);
  lit_.Use();
  glUniform1i(lit_.Uniform("uShadows"), 0);  // the models over the UI stand in no shadow map
  glUniformMatrix4fv(lit_.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
  const platform::Vec3 dir = glm::normalize(lighting.direction);
  glUniform3f(lit_.Uniform("uLightDirection"), dir.x, dir.y, dir.z);
  glUniform3f(lit_.Uniform("uLightColor"), lighting.light.r, lighting.light.g, lighting.light.b);
  glUniform1f(lit_.Uniform("uAmbient"), lighting.ambient);
  // Instances are drawn one at a time to keep the order of the list, even when shapes alternate.
  // Each upload overwrites the start of that shape's instance buffer, so the scene's instances are
  // no longer there afterwards.
  for (const auto& [shape, instance] : overlay_) {
    one_.clear();
    one_.push_back(instance);
    Stream(shapes_[shape], one_);
    DrawShape(shapes_[shape], one_);
  }
  glBindVertexArray(0);
  glDisable(GL_CULL_FACE);
}

}  // namespace desktop
