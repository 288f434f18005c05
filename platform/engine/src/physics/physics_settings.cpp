// World settings, layers and the collision matrix, and ray casts.
#include <string>

#include "physics/body_state.h"
#include "physics/physics_state.h"
#include "platform/config_error.h"
#include "platform/physics.h"
#include "platform/resources.h"

namespace platform {

namespace {

bool ValidLayer(int layer) { return layer >= 0 && layer < 32; }

float Number(const nlohmann::json& j, const std::string& file, const char* item) {
  if (!j.is_number()) throw ConfigError(file + ": \"" + item + "\" must be a number");
  return j.get<float>();
}

// Looks through the names already stored in s, so the file's own layers must be read before
// anything that refers to them. With a duplicated name the lowest index wins, and a numeric index
// is refused.
int LayerNamed(const PhysicsSettings& s, const nlohmann::json& j, const std::string& file) {
  if (j.is_string()) {
    const std::string name = j.get<std::string>();
    for (int i = 0; i < 32; ++i)
      if (s.layerNames[i] == name) return i;
    throw ConfigError(file + ": unknown layer \"" + name + "\"");
  }
  throw ConfigError(file + ": a layer in \"ignore\" or \"crowdLayers\" must be a layer name");
}

// Ray-cast filter: enabled colliders of the mask's layers, triggers when asked.
struct ClosestHit : btCollisionWorld::ClosestRayResultCallback {
  ClosestHit(const btVector3& from, const btVector3& to, std::uint32_t mask, bool triggers)
      : ClosestRayResultCallback(from, to), layerMask(mask), hitTriggers(triggers) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const auto* s = static_cast<const BodyState*>(object->getUserPointer());
    // A body without state is skipped here, which is why Raycast can use the user pointer of a hit
    // unchecked.
    if (!s || s->parked || (s->trigger && !hitTriggers)) return false;
    return ((layerMask >> s->layer) & 1u) != 0;
  }
  std::uint32_t layerMask;
  bool hitTriggers;
};

}  // namespace

void Physics::Configure(const PhysicsSettings& settings) {
  PhysicsState& s = Physics_();
  // Stored first, since GetLayerCollision and SetLayerCollision work on the stored matrix and not
  // on the argument. If row 3 allows layer 7 but row 7 forbids layer 3, the loops clear both bits.
  s.settings = settings;
  // Kept symmetric: a pair collides only when both rows say so.
  for (int a = 0; a < 32; ++a)
    for (int b = 0; b < 32; ++b)
      if (!GetLayerCollision(a, b)) SetLayerCollision(a, b, false);
  if (s.world) {
    s.world->setGravity(ToBt(settings.gravity));
    s.world->getSolverInfo().m_numIterations = settings.solverIterations;
  }
  ApplyGlobalSettings();
  // World gravity is set before this loop because Bullet's setGravity also writes to active
  // bodies; the loop then restores zero for those with useGravity off and reaches sleeping ones
  // too.
  for (BodyState* b : s.bodies) {
    b->layer = -1;  // the filter is set again at the next step
    const Rigidbody* rb = b->owner->attachedRigidbody();
    b->body->setSleepingThresholds(settings.sleepLinearSpeed, settings.sleepAngularSpeed);
    if (b->rigid && rb && !rb->isKinematic())
      b->body->setGravity(rb->useGravity ? ToBt(settings.gravity) : btVector3(0, 0, 0));
  }
}

std::uint32_t CrowdGroups(const PhysicsSettings& settings) {
  std::uint32_t groups = 0;
  for (int layer = 0; layer < 32; ++layer) {
    const std::uint32_t bit = 1u << layer;
    if ((settings.crowdLayers & bit) == 0) continue;
    const std::uint32_t meets = settings.collisionMatrix[layer];
    // Adding bit to the test rejects a layer that meets itself. If crowd layers 3 and 5 meet each
    // other but not themselves, 3 is taken first and groups becomes 8; row 5 then has bit 3 set,
    // so 5 stays out.
    if ((meets & (groups | bit)) == 0) groups |= bit;
  }
  return groups;
}

void ApplyGlobalSettings() {
  PhysicsState& s = Physics_();
  const PhysicsSettings& settings = s.settings;
  gDeactivationTime = settings.sleepDelay;
  gDbvtMargin = settings.broadphaseMargin;
  gContactBreakingThreshold = settings.contactBreakingThreshold;
  // Without a broadphase only Bullet's globals are set; World_ calls this again once it has made
  // one, so the crowd settings are not lost.
  if (!s.broadphase) return;
  s.broadphase->SetCrowdGroups(CrowdGroups(settings));
  s.broadphase->SetLookahead(settings.crowdLookahead);
}

// Fills a local copy and returns it, so a ConfigError leaves the running settings as they were;
// nothing takes effect until the result goes through Configure. A key missing from the file keeps
// its PhysicsSettings default.
PhysicsSettings Physics::LoadSettings(std::string_view relativePath) {
  const std::string file(relativePath);
  const nlohmann::json& j = Resources::LoadAssetJson(relativePath);
  if (!j.is_object()) throw ConfigError(file + ": expected a JSON object");
  PhysicsSettings s;
  if (const auto g = j.find("gravity"); g != j.end()) {
    if (!g->is_array() || g->size() != 3)
      throw ConfigError(file + ": \"gravity\" must be [x, y, z]");
    for (int i = 0; i < 3; ++i) s.gravity[i] = Number((*g)[i], file, "gravity");
  }
  if (const auto it = j.find("solverIterations"); it != j.end()) {
    if (!it->is_number_integer() || it->get<int>() < 1)
      throw ConfigError(file + ": \"solverIterations\" must be a whole number of at least 1");
    s.solverIterations = it->get<int>();
  }
  if (const auto it = j.find("sleepDelay"); it != j.end()) {
    s.sleepDelay = Number(*it, file, "sleepDelay");
    if (!(s.sleepDelay > 0.0f)) throw ConfigError(file + ": \"sleepDelay\" must be above 0");
  }
  for (auto [key, out] : {std::pair{"sleepLinearSpeed", &s.sleepLinearSpeed},
                          std::pair{"sleepAngularSpeed", &s.sleepAngularSpeed},
                          std::pair{"broadphaseMargin", &s.broadphaseMargin},
                          std::pair{"crowdLookahead", &s.crowdLookahead}}) {
    if (const auto it = j.find(key); it != j.end()) {
      *out = Number(*it, file, key);
      if (*out < 0.0f) throw ConfigError(file + ": \"" + key + "\" must not be negative");
    }
  }
  if (const auto it = j.find("contactBreakingThreshold"); it != j.end()) {
    s.contactBreakingThreshold = Number(*it, file, "contactBreakingThreshold");
    if (!(s.contactBreakingThreshold > 0.0f))
      throw ConfigError(file + ": \"contactBreakingThreshold\" must be above 0");
  }
  if (const auto layers = j.find("layers"); layers != j.end()) {
    if (!layers->is_array() || layers->size() > 32)
      throw ConfigError(file + ": \"layers\" must be a list of at most 32 names");
    // Drops any default names as a whole, so a shorter list leaves the remaining layers unnamed
    // instead of mixing both sets.
    s.layerNames = {};
    for (std::size_t i = 0; i < layers->size(); ++i) {
      if (!(*layers)[i].is_string()) throw ConfigError(file + ": layer names must be strings");
      s.layerNames[i] = (*layers)[i].get<std::string>();
    }
  }
  if (const auto ignore = j.find("ignore"); ignore != j.end()) {
    if (!ignore->is_array()) throw ConfigError(file + ": \"ignore\" must be a list of layer pairs");
    for (const auto& pair : *ignore) {
      if (!pair.is_array() || pair.size() != 2)
        throw ConfigError(file + ": every \"ignore\" entry must be a pair of layer names");
      const int a = LayerNamed(s, pair[0], file);
      const int b = LayerNamed(s, pair[1], file);
      // Both rows change to keep the matrix symmetric: for layers 2 and 5, row 2 loses bit 5 and
      // row 5 loses bit 2. A layer paired with itself stops colliding with itself.
      s.collisionMatrix[a] &= ~(1u << b);
      s.collisionMatrix[b] &= ~(1u << a);
    }
  }
  if (const auto crowd = j.find("crowdLayers"); crowd != j.end()) {
    if (!crowd->is_array())
      throw ConfigError(file + ": \"crowdLayers\" must be a list of layer names");
    for (const auto& name : *crowd) s.crowdLayers |= 1u << LayerNamed(s, name, file);
    // Has to follow the ignore list, which clears the bits tested here. Starting b at a includes
    // each layer's pair with itself, so a crowd layer must ignore its own kind as well.
    for (int a = 0; a < 32; ++a)
      for (int b = a; b < 32; ++b)
        if ((s.crowdLayers >> a & 1u) && (s.crowdLayers >> b & 1u) &&
            (s.collisionMatrix[a] >> b & 1u))
          throw ConfigError(file + ": crowd layers \"" + s.layerNames[a] + "\" and \"" +
                            s.layerNames[b] + "\" must ignore each other");
  }
  return s;
}

const PhysicsSettings& Physics::settings() { return Physics_().settings; }

int Physics::NameToLayer(std::string_view name) {
  // Layers without a name are stored as empty strings, so an empty query would otherwise return
  // the first of those.
  if (name.empty()) return -1;
  const auto& names = Physics_().settings.layerNames;
  for (int i = 0; i < 32; ++i)
    if (names[i] == name) return i;
  return -1;
}

bool Physics::GetLayerCollision(int a, int b) {
  if (!ValidLayer(a) || !ValidLayer(b)) return false;
  const auto& m = Physics_().settings.collisionMatrix;
  return ((m[a] >> b) & 1u) != 0 && ((m[b] >> a) & 1u) != 0;
}

// The crowdLayers setting is not altered here, so a layer that left the crowd by meeting another
// can rejoin once the two ignore each other again.
void Physics::SetLayerCollision(int a, int b, bool collide) {
  if (!ValidLayer(a) || !ValidLayer(b)) return;
  PhysicsState& s = Physics_();
  auto& m = s.settings.collisionMatrix;
  if (collide) {
    m[a] |= 1u << b;
    m[b] |= 1u << a;
  } else {
    m[a] &= ~(1u << b);
    m[b] &= ~(1u << a);
  }
  // A crowd layer that now meets another crowd layer leaves the crowd; its bodies change tree at
  // the next step with their filters.
  if (s.broadphase) s.broadphase->SetCrowdGroups(CrowdGroups(s.settings));
  // Since -1 is no real layer, SyncFromTransforms sees a difference at the next step and calls
  // SetFilter for the live bodies among these; bodies on other layers are left alone.
  for (BodyState* body : s.bodies)
    if (body->layer == a || body->layer == b) body->layer = -1;
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, std::uint32_t layerMask,
                      bool hitTriggers) {
  // Cleared before any early return, so a miss never leaves an earlier hit in the caller's struct.
  hit = RaycastHit{};
  PhysicsState& s = Physics_();
  BuildPending();
  const float length = glm::length(ray.direction);
  if (!s.world || s.bodies.empty() || length <= 0.0f || !(maxDistance > 0.0f)) return false;
  const Vec3 dir = ray.direction / length;
  const btVector3 from = ToBt(ray.origin);
  const btVector3 to = ToBt(ray.origin + dir * maxDistance);
  ClosestHit result(from, to, layerMask, hitTriggers);
  s.world->rayTest(from, to, result);
  if (!result.hasHit()) return false;
  const auto* state = static_cast<const BodyState*>(result.m_collisionObject->getUserPointer());
  hit.collider = state->owner;
  hit.transform = &state->owner->transform();
  hit.point = FromBt(result.m_hitPointWorld);
  hit.normal = FromBt(result.m_hitNormalWorld.normalized());
  hit.distance = result.m_closestHitFraction * maxDistance;
  return true;
}

std::size_t Physics::bodyCount() { return Physics_().bodies.size(); }

// Set by SyncFromTransforms while it walks the live bodies; a step that finds no bodies and a
// Reset both put it back to 0.
std::size_t Physics::syncedLastStep() { return Physics_().synced; }

}  // namespace platform
