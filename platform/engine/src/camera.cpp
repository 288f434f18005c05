/*
 * Tracks cameras and enabled virtual cameras in process-wide lists, converts between screen and
 * world points, and moves a camera towards the active virtual one. In both lists the newest entry
 * is last, so main and ActiveVirtualCamera read from the back. Both conversions use
 * TanHalfVerticalView, which keeps them inverse to each other.
 */
#include "platform/camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/input.h"
#include "platform/portable_math.h"

namespace platform {

namespace {

// Never freed, so that cameras destroyed during process exit can still leave the lists.
std::vector<Camera*>& cameras() {
  static auto* list = new std::vector<Camera*>();
  return *list;
}

// Enabled set-ups, least recently enabled first.
std::vector<VirtualCamera*>& setUps() {
  static auto* list = new std::vector<VirtualCamera*>();
  return *list;
}

// Does nothing if the item is absent, so disabling and destroying may both call it.
template <class T>
void Remove(std::vector<T*>& list, T* item) {
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

// Slow at both ends: 0.25 gives 0.0625 * 2.5 = 0.15625, and 0.5 stays 0.5.
float EaseInOut(float t) { return t * t * (3.0f - 2.0f * t); }

}  // namespace

VirtualCamera::~VirtualCamera() { Remove(setUps(), this); }

void VirtualCamera::OnEnable() {
  // Removing first prevents a duplicate and moves a re-enabled set-up to the back, where it takes
  // precedence.
  Remove(setUps(), this);
  setUps().push_back(this);
}

void VirtualCamera::OnDisable() { Remove(setUps(), this); }

Camera::~Camera() { Remove(cameras(), this); }

void Camera::Awake() {
  Remove(cameras(), this);
  cameras().push_back(this);
}

void Camera::OnDestroy() { Remove(cameras(), this); }

// The camera that awoke last; when it is destroyed, the one before it takes over.
Camera* Camera::main() { return cameras().empty() ? nullptr : cameras().back(); }

VirtualCamera* Camera::ActiveVirtualCamera() {
  const auto& list = setUps();
  for (auto it = list.rbegin(); it != list.rend(); ++it)
    if ((*it)->isActiveAndEnabled()) return *it;
  return nullptr;
}

float Camera::TanHalfVerticalView() const {
  const float tanHalf = Tan(glm::radians(fieldOfView) * 0.5f);
  const float aspect = static_cast<float>(std::max(1, Input::screenWidth())) /
                       static_cast<float>(std::max(1, Input::screenHeight()));
  // On screens narrower than narrowestAspect the vertical view widens so that the horizontal view
  // stops shrinking. With a limit of 0.5 and an aspect of 0.25, the tangent doubles.
  return aspect < narrowestAspect ? tanHalf * narrowestAspect / aspect : tanHalf;
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  const auto width = static_cast<float>(std::max(1, Input::screenWidth()));
  const auto height = static_cast<float>(std::max(1, Input::screenHeight()));
  const float tanHalf = TanHalfVerticalView();
  // Maps pixels to the range -1 to 1 before scaling: x 600 on a width of 800 gives 0.5.
  const float x = (2.0f * screen.x / width - 1.0f) * tanHalf * (width / height);
  const float y = (2.0f * screen.y / height - 1.0f) * tanHalf;
  const Transform& t = transform();
  const Quat q = t.rotation();
  // The point at depth 1 along the view axis; scaling it by the depth keeps it on the same ray.
  const Vec3 offset = q * Vec3(x, y, 1.0f);
  // screen.z is depth along the view axis, not distance along the ray, so 0 gives the camera's own
  // position.
  return t.position() + offset * screen.z;
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  const auto width = static_cast<float>(std::max(1, Input::screenWidth()));
  const auto height = static_cast<float>(std::max(1, Input::screenHeight()));
  const float tanHalf = TanHalfVerticalView();
  const Transform& t = transform();
  const Vec3 local = glm::inverse(t.rotation()) * (world - t.position());
  // A point level with the camera has no projection, and dividing by its depth would fail.
  if (local.z == 0.0f) return Vec3(0.0f);
  const float x = local.x / local.z / (tanHalf * (width / height));
  const float y = local.y / local.z / tanHalf;
  return Vec3((x + 1.0f) * 0.5f * width, (y + 1.0f) * 0.5f * height, local.z);
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
  const Vec3 position = transform().position();
  // Needs a nearClip above 0; at 0 this point is the camera position and leaves no direction to
  // normalise.
  const Vec3 onNearPlane = ScreenToWorldPoint(Vec3(screen, nearClip));
  return Ray{onNearPlane, glm::normalize(onNearPlane - position)};
}

void Camera::FollowActive(float dt) {
  const VirtualCamera* target = ActiveVirtualCamera();
  // following_ is kept, so if the same set-up becomes active again no new blend starts.
  if (!target) return;
  Transform& t = transform();
  if (target != following_) {
    const bool first = following_ == nullptr;
    following_ = target;
    // The first target is taken over at once. Later ones blend from the current pose, even in the
    // middle of another blend, so the view does not jump.
    blendProgress_ = first || blendTime <= 0.0f ? 1.0f : 0.0f;
    blendFromPosition_ = t.position();
    blendFromRotation_ = t.rotation();
    blendFromFieldOfView_ = fieldOfView;
  }
  const Transform& goal = target->transform();
  // Progress is a share of blendTime: a dt of 0.5 with blendTime 2 adds 0.25.
  if (blendProgress_ < 1.0f && blendTime > 0.0f)
    blendProgress_ = std::min(1.0f, blendProgress_ + dt / blendTime);
  else
    blendProgress_ = 1.0f;
  if (blendProgress_ >= 1.0f) {
    t.SetPosition(goal.position());
    t.SetRotation(goal.rotation());
    fieldOfView = target->fieldOfView;
    return;
  }
  const float k = EaseInOut(blendProgress_);
  // The goal is read afresh on each call, so the blend lands on a target that moves meanwhile.
  t.SetPosition(glm::mix(blendFromPosition_, goal.position(), k));
  t.SetRotation(glm::normalize(Slerp(blendFromRotation_, goal.rotation(), k)));
  fieldOfView = blendFromFieldOfView_ + (target->fieldOfView - blendFromFieldOfView_) * k;
}

}  // namespace platform
