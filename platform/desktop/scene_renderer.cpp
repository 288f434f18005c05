#include "platform/desktop/scene_renderer.h"

#include <epoxy/gl.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace desktop {

namespace {

const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 iModel;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec4 aColor;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec4 vColor;
void main() {
  mat3 m = mat3(iModel);
  // Inverse transpose of a rotation times a scale: divide by the squared scale per axis.
  vec3 s2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
  vNormal = m * (aNormal / max(s2, vec3(1e-8)));
  // A model's own colours are kept where its tint (alpha) is 0 and take the object's at 1.
  vColor = vec4(aColor.rgb * mix(vec3(1.0), iColor.rgb, aColor.a), iColor.a);
  gl_Position = uViewProjection * (iModel * vec4(aPosition, 1.0));
}
)";

const char* kLitFragment = R"(#version 330 core
in vec3 vNormal;
in vec4 vColor;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform float uAmbient;
out vec4 fragColor;
void main() {
  vec3 n = normalize(vNormal);
  float diffuse = max(dot(n, -uLightDirection), 0.0);
  // Hemispheric ambient: faces turned up catch more of the sky than those turned down.
  float sky = mix(0.75, 1.0, n.y * 0.5 + 0.5);
  vec3 light = uLightColor * (uAmbient * sky + (1.0 - uAmbient) * diffuse);
  fragColor = vec4(vColor.rgb * light, 1.0);
}
)";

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
static_assert(sizeof(Instance) == 80, "the instance layout the shaders read");

}  // namespace

SceneRenderer::~SceneRenderer() {
  auto free = [](Shape& s) {
    if (s.vao) glDeleteVertexArrays(1, &s.vao);
    const GLuint buffers[] = {s.vertices, s.indices, s.instances};
    for (GLuint b : buffers)
      if (b) glDeleteBuffers(1, &b);
  };
  for (Shape& s : shapes_) free(s);
  free(shadowShape_);
}

bool SceneRenderer::Init(std::string& error) {
  if (!lit_.Build(kLitVertex, kLitFragment, error)) return false;
  if (!shadow_.Build(kShadowVertex, kShadowFragment, error)) return false;
  for (std::size_t i = 0; i < kShapes; ++i) AddMesh(BuildPrimitive(static_cast<Primitive>(i)));
  Upload(shadowShape_, BuildDisc(0.5f, 24));
  return true;
}

std::size_t SceneRenderer::AddMesh(const MeshData& mesh) {
  shapes_.emplace_back();
  queues_.emplace_back();
  Upload(shapes_.back(), mesh);
  return shapes_.size() - 1;
}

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
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, shape.indices);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
               mesh.indices.data(), GL_STATIC_DRAW);
  shape.indexCount = static_cast<int>(mesh.indices.size());
  glBindBuffer(GL_ARRAY_BUFFER, shape.instances);
  for (GLuint column = 0; column < 4; ++column) {
    glEnableVertexAttribArray(2 + column);
    glVertexAttribPointer(2 + column, 4, GL_FLOAT, GL_FALSE, kInstanceStride,
                          reinterpret_cast<void*>(sizeof(glm::vec4) * column));
    glVertexAttribDivisor(2 + column, 1);
  }
  glEnableVertexAttribArray(6);
  glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, kInstanceStride,
                        reinterpret_cast<void*>(offsetof(Instance, color)));
  glVertexAttribDivisor(6, 1);
  glBindVertexArray(0);
}

void SceneRenderer::Begin() {
  for (auto& q : queues_) q.clear();
  shadows_.clear();
  overlay_.clear();
}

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

void SceneRenderer::DrawShape(Shape& shape, const std::vector<Instance>& queue) {
  if (queue.empty()) return;
  glBindVertexArray(shape.vao);
  glBindBuffer(GL_ARRAY_BUFFER, shape.instances);
  const auto bytes = static_cast<GLsizeiptr>(queue.size() * sizeof(Instance));
  if (queue.size() > shape.capacity) {
    shape.capacity = queue.size() * 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(shape.capacity * sizeof(Instance)),
                 nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, queue.data());
  glDrawElementsInstanced(GL_TRIANGLES, shape.indexCount, GL_UNSIGNED_INT, nullptr,
                          static_cast<GLsizei>(queue.size()));
  ++drawCalls_;
}

void SceneRenderer::Draw(const platform::Mat4& viewProjection, const SceneLighting& lighting) {
  drawCalls_ = 0;
  glClearColor(lighting.clear.r, lighting.clear.g, lighting.clear.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  // The view mirrors Z (see view_projection.h), so outward faces wind clockwise on screen.
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);

  lit_.Use();
  glUniformMatrix4fv(lit_.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
  const platform::Vec3 dir = glm::normalize(lighting.direction);
  glUniform3f(lit_.Uniform("uLightDirection"), dir.x, dir.y, dir.z);
  glUniform3f(lit_.Uniform("uLightColor"), lighting.light.r, lighting.light.g, lighting.light.b);
  glUniform1f(lit_.Uniform("uAmbient"), lighting.ambient);
  for (std::size_t i = 0; i < shapes_.size(); ++i) DrawShape(shapes_[i], queues_[i]);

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
  glDisable(GL_CULL_FACE);
}

void SceneRenderer::DrawOverlay(const platform::Mat4& viewProjection,
                                const SceneLighting& lighting) {
  if (overlay_.empty()) return;
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CCW);  // the overlay's projection does not mirror
  glCullFace(GL_BACK);
  lit_.Use();
  glUniformMatrix4fv(lit_.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
  const platform::Vec3 dir = glm::normalize(lighting.direction);
  glUniform3f(lit_.Uniform("uLightDirection"), dir.x, dir.y, dir.z);
  glUniform3f(lit_.Uniform("uLightColor"), lighting.light.r, lighting.light.g, lighting.light.b);
  glUniform1f(lit_.Uniform("uAmbient"), lighting.ambient);
  for (const auto& [shape, instance] : overlay_) {
    one_.clear();
    one_.push_back(instance);
    DrawShape(shapes_[shape], one_);
  }
  glBindVertexArray(0);
  glDisable(GL_CULL_FACE);
}

}  // namespace desktop
