#include <algorithm>
#include <string>

#include "platform/log.h"
#include "platform/main_thread.h"
#include "platform/object.h"
#include "world.h"

namespace platform {

namespace {

// Translation, rotation and scale in one matrix, built without multiplying the three.
Mat4 LocalMatrix(const Transform& t) {
  Mat4 m = glm::mat4_cast(t.localRotation());
  const Vec3& scale = t.localScale();
  m[0] *= scale.x;
  m[1] *= scale.y;
  m[2] *= scale.z;
  m[3] = glm::vec4(t.localPosition(), 1.0f);
  return m;
}

// The product of two matrices whose last rows are (0, 0, 0, 1), as poses' matrices are.
Mat4 AffineProduct(const Mat4& a, const Mat4& b) {
  Mat4 m;
  for (int c = 0; c < 3; ++c) m[c] = a[0] * b[c][0] + a[1] * b[c][1] + a[2] * b[c][2];
  m[3] = a[0] * b[3][0] + a[1] * b[3][1] + a[2] * b[3][2] + a[3];
  return m;
}

// Dividing by a zero scale would poison the pose with infinities; such an axis keeps the world
// scale as its local scale.
Vec3 DivideScale(Vec3 world, Vec3 parent) {
  Vec3 local = world;
  for (int i = 0; i < 3; ++i)
    if (parent[i] != 0.0f) local[i] = world[i] / parent[i];
  return local;
}

const Transform* FindPath(const Transform& from, std::string_view path) {
  const std::size_t slash = path.find('/');
  const std::string_view name = path.substr(0, slash);
  const std::string_view rest =
      slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  for (std::size_t i = 0; i < from.childCount(); ++i) {
    const Transform* child = from.GetChild(i);
    if (child->gameObject().name() != name) continue;
    if (rest.empty()) return child;
    // Siblings may share a name: try each until the rest of the path matches.
    if (const Transform* found = FindPath(*child, rest)) return found;
  }
  return nullptr;
}

}  // namespace

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  CATBOX_MAIN_THREAD_ONLY("Transform::SetParent");
  if (parent == parent_) return;
  for (const Transform* p = parent; p; p = p->parent_) {
    if (p == this) {
      std::string message = owner_->Path();
      message.insert(0, 1, '"');
      message += "\" cannot be parented under its own descendant";
      Log::Error(message);
      return;
    }
  }
  const bool wasActive = owner_->activeInHierarchy();
  const Vec3 worldPosition = worldPositionStays ? position() : Vec3(0.0f);
  const Quat worldRotation = worldPositionStays ? rotation() : Quat(1, 0, 0, 0);
  const Vec3 worldScale = worldPositionStays ? lossyScale() : Vec3(1.0f);

  Invalidate();  // a stale child counts among no parent's fresh ones
  if (parent_) {
    // A child leaving a kept hierarchy stays kept, as it was while it hung there.
    const Transform* root = parent_;
    while (root->parent_) root = root->parent_;
    if (!parent) owner_->persistent_ = root->owner_->persistent_;
    auto& siblings = parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  }
  parent_ = parent;
  if (parent) parent->children_.push_back(this);

  if (worldPositionStays) {
    SetPosition(worldPosition);
    SetRotation(worldRotation);
    SetLocalScale(parent ? DivideScale(worldScale, parent->lossyScale()) : worldScale);
  }

  if (parent && parent->owner_->destroyed()) {
    World::DestroyWithParent(*owner_);
    return;
  }
  World::Revive(*owner_);  // it may have left a parent being destroyed: it lives on
  const bool nowActive = owner_->activeInHierarchy();
  if (nowActive && !wasActive) World::Activated(*owner_);
  if (!nowActive && wasActive) World::Deactivated(*owner_);
}

void Transform::ReserveChildren(std::size_t count) {
  reservedChildren_ = count;
  children_.reserve(count);
}

Transform* Transform::Find(std::string_view path) const {
  if (path.empty()) return nullptr;
  return const_cast<Transform*>(FindPath(*this, path));
}

void Transform::SetLocalPosition(Vec3 position) {
  CATBOX_MAIN_THREAD_ONLY("Transform::SetLocalPosition");
  if (position == localPosition_) return;
  localPosition_ = position;
  Invalidate();
}

void Transform::SetLocalRotation(Quat rotation) {
  CATBOX_MAIN_THREAD_ONLY("Transform::SetLocalRotation");
  if (rotation == localRotation_) return;
  localRotation_ = rotation;
  Invalidate();
}

void Transform::SetLocalScale(Vec3 scale) {
  CATBOX_MAIN_THREAD_ONLY("Transform::SetLocalScale");
  if (scale == localScale_) return;
  localScale_ = scale;
  Invalidate();
}

// Descendants of a stale transform are stale already, so the walk stops there; it also stops
// once no child is left fresh, so children nobody has read since (a coin's hidden looks) are not
// visited each time their parent moves.
void Transform::Invalidate() {
  if (stale_) return;
  stale_ = true;
  if (parent_) --parent_->freshChildren_;
  for (Transform* child : children_) {
    if (freshChildren_ == 0) break;
    child->Invalidate();
  }
}

void Transform::Refresh() const {
  if (!stale_) return;
  const Mat4 local = LocalMatrix(*this);
  if (parent_) {
    parent_->Refresh();
    world_ = AffineProduct(parent_->world_, local);
    worldRotation_ = parent_->worldRotation_ * localRotation_;
    worldScale_ = parent_->worldScale_ * localScale_;
  } else {
    world_ = local;
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
  }
  stale_ = false;
  inverseStale_ = true;
  if (parent_) ++parent_->freshChildren_;
  ++version_;
}

const Mat4& Transform::localToWorldMatrix() const {
  Refresh();
  return world_;
}

// Children placed at world poses under a parent that holds still (coins under their drop point)
// share one inversion.
const Mat4& Transform::worldToLocalMatrix() const {
  Refresh();
  if (inverseStale_) {
    inverse_ = glm::inverse(world_);
    inverseStale_ = false;
  }
  return inverse_;
}

std::uint64_t Transform::version() const {
  Refresh();
  return version_;
}

Vec3 Transform::position() const {
  if (!parent_) return localPosition_;
  Refresh();
  return Vec3(world_[3]);
}

void Transform::SetPosition(Vec3 world) {
  SetLocalPosition(parent_ ? Vec3(parent_->worldToLocalMatrix() * glm::vec4(world, 1.0f)) : world);
}

Quat Transform::rotation() const {
  Refresh();
  return worldRotation_;
}

void Transform::SetRotation(Quat world) {
  SetLocalRotation(glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * world : world));
}

Vec3 Transform::eulerAngles() const { return ToEulerDegrees(rotation()); }

void Transform::SetEulerAngles(Vec3 degrees) { SetRotation(EulerDegrees(degrees)); }

Vec3 Transform::lossyScale() const {
  Refresh();
  return worldScale_;
}

}  // namespace platform
