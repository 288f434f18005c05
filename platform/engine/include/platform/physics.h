#pragma once
// 3D physics on Bullet: colliders, rigid bodies, layers with a collision matrix, triggers and ray
// casts, stepped in the frame's fixed steps of 0.02 s (physics step, trigger callbacks,
// FixedUpdate).
//
// An object takes part in physics through one Collider (one shape, or several making a compound)
// and, optionally, a Rigidbody on the same object. Without a Rigidbody the collider is static; a
// Rigidbody makes it kinematic or dynamic, switchable at run time. Static and kinematic bodies
// follow their transforms (re-parenting one under a moving node makes it follow that node);
// dynamic bodies drive theirs. A trigger collider reports overlaps instead of colliding: every
// component on the trigger's object and on the other object gets OnTriggerEnter when a pair
// starts to overlap, OnTriggerStay at every later step while it overlaps, and OnTriggerExit when
// it stops. Pairs are kept per step, so a coin bouncing out and back in exits and enters again.
// A collider that is disabled or deactivated leaves its pairs without an exit callback.
//
// Bodies are made once, at their collider's first enabling: deactivating and reactivating a
// pooled object parks and restores its body without reallocating it. Everything runs on the main
// thread in a fixed order (bodies in creation order, callbacks sorted by pair), so equal inputs
// give bit-identical poses.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"

namespace platform {

class Rigidbody;
struct BodyState;

/// One collision shape in its object's local space (before the object's scale).
struct Shape {
  enum class Kind { Box, Sphere, Capsule, Cylinder };
  Kind kind = Kind::Box;
  Vec3 size{1.0f};            ///< box: full extents on x, y and z
  float radius = 0.5f;        ///< sphere, capsule, cylinder
  float height = 1.0f;        ///< capsule (end to end, caps included) and cylinder, along local y
  Vec3 center{0.0f};          ///< offset from the object's origin
  Quat rotation{1, 0, 0, 0};  ///< rotation relative to the object

  static Shape Box(Vec3 size, Vec3 center = Vec3(0.0f));        ///< a box of full extents `size`
  static Shape Sphere(float radius, Vec3 center = Vec3(0.0f));  ///< a sphere
  /// A capsule along local y, `height` from cap end to cap end.
  static Shape Capsule(float radius, float height, Vec3 center = Vec3(0.0f));
  /// A cylinder along local y.
  static Shape Cylinder(float radius, float height, Vec3 center = Vec3(0.0f));
};

/// The collision volume of an object. Shapes and the trigger flag are read when the collider is
/// first enabled; the layer (GameObject::layer) is read at every step.
class Collider final : public Component {
 public:
  CATBOX_COMPONENT(Collider)
  Collider();
  Collider(const Collider& other);  ///< copies the settings, not the body
  ~Collider() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  std::vector<Shape> shapes;  ///< one shape, or several forming a compound
  bool isTrigger = false;     ///< reports overlaps instead of colliding
  float friction = 0.5f;      ///< surface friction
  float restitution = 0.0f;   ///< bounciness, 0..1

  Rigidbody* attachedRigidbody() const;  ///< the Rigidbody on the same object, or null

 private:
  friend class Rigidbody;
  friend class PhysicsWorld;
  std::unique_ptr<BodyState> body_;
};

/// How Rigidbody::AddForce applies its vector.
enum class ForceMode {
  Force,          ///< a force in newtons over the next step (mass matters)
  Acceleration,   ///< an acceleration over the next step (mass ignored)
  Impulse,        ///< an instant change of momentum
  VelocityChange  ///< an instant change of velocity (mass ignored)
};

/// Makes its object's collider a moving body: kinematic (follows the transform) or dynamic
/// (moved by gravity, forces and contacts, writing the transform). A dynamic body turns without
/// gyroscopic forces: a spinning body keeps its axis instead of wobbling about it.
class Rigidbody final : public Component {
 public:
  CATBOX_COMPONENT(Rigidbody)
  Rigidbody() = default;
  Rigidbody(const Rigidbody& other) = default;
  ~Rigidbody() override;
  void OnEnable() override;

  float mass = 1.0f;          ///< kilograms; read when the body is made
  float drag = 0.0f;          ///< linear damping, 0..1 per second
  float angularDrag = 0.05f;  ///< angular damping, 0..1 per second
  bool useGravity = true;     ///< read when the body is made and at every kinematic switch
  /// Sweeps the body between steps whenever it moves farther than its thinnest half extent in
  /// one step, so a fast thin body (a falling coin) cannot sink into or pass through a wall.
  /// Read when the body is made.
  bool continuousCollision = false;

  bool isKinematic() const { return kinematic_; }  ///< true when the body follows its transform
  /// Switches between kinematic and dynamic; a body turned dynamic starts at rest.
  void SetKinematic(bool kinematic);
  /// Linear velocity in m/s; a kinematic body has the velocity of its moves only while it can
  /// push a dynamic body (it is no trigger and its layer meets a dynamic body's), else none.
  Vec3 velocity() const;
  void SetVelocity(Vec3 v);         ///< sets the linear velocity (dynamic bodies)
  Vec3 angularVelocity() const;     ///< angular velocity in rad/s
  void SetAngularVelocity(Vec3 w);  ///< sets the angular velocity (dynamic bodies)
  /// Adds a force to a dynamic body: Force and Acceleration act during the next step and must be
  /// added again for every step they should last; Impulse and VelocityChange act at once.
  void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
  bool IsSleeping() const;  ///< true while a dynamic body rests (no simulation cost)
  void WakeUp();            ///< ends a dynamic body's rest

 private:
  friend class PhysicsWorld;
  friend class Collider;
  BodyState* Body() const;
  bool kinematic_ = false;
};

/// The result of a ray cast.
struct RaycastHit {
  Collider* collider = nullptr;    ///< the collider hit
  Transform* transform = nullptr;  ///< the hit collider's transform
  Vec3 point{0.0f};                ///< world point of the hit
  Vec3 normal{0.0f};               ///< surface normal at the hit
  float distance = 0.0f;           ///< distance from the ray's origin
};

/// World-wide settings: gravity, solver iterations, named layers and which layers collide.
struct PhysicsSettings {
  Vec3 gravity{0.0f, -9.81f, 0.0f};
  int solverIterations = 10;
  /// Seconds a dynamic body must stay slow before it sleeps (and costs nothing until touched).
  float sleepDelay = 2.0f;
  /// A dynamic body counts as slow below these speeds (m/s and rad/s); lower them for a small
  /// world, where 0.8 m/s still crosses a coin many times a second.
  float sleepLinearSpeed = 0.8f;
  float sleepAngularSpeed = 1.0f;
  /// How far (m) a moving body's broadphase bounds reach past its shape, so that small moves do
  /// not remake its pairs. Every pair within it is tested each step: a small world wants less.
  float broadphaseMargin = 0.05f;
  /// Steps of its last move by which a moving crowd body's broadphase bounds also reach ahead, so
  /// a body moving steadily remakes its bounds and pairs every few steps instead of every step.
  float crowdLookahead = 0.0f;
  /// How far apart (m) two shapes may be and still keep their contact points; it also widens
  /// every body's bounds. Scaled to the world's bodies like the margin.
  float contactBreakingThreshold = 0.02f;
  std::array<std::string, 32> layerNames{"Default"};  ///< "" for an unnamed layer
  /// Bit b of entry a: layers a and b collide (kept symmetric). All layers collide by default.
  std::array<std::uint32_t, 32> collisionMatrix = AllCollide();
  /// Bit per layer: the crowd, many bodies of layers that never meet each other (coins), kept in
  /// a broadphase tree of their own so their heaps cost nothing among themselves.
  std::uint32_t crowdLayers = 0;

  static constexpr std::array<std::uint32_t, 32> AllCollide() {
    std::array<std::uint32_t, 32> m{};
    for (auto& row : m) row = 0xffffffffu;
    return m;
  }
};

class Physics {
 public:
  /// Replaces the settings; bodies already made take the new layer matrix at the next step.
  static void Configure(const PhysicsSettings& settings);
  /// Reads settings from a JSON file under the assets folder:
  ///   { "gravity": [0, -9.81, 0], "solverIterations": 10, "sleepDelay": 2,
  ///     "sleepLinearSpeed": 0.8, "sleepAngularSpeed": 1, "broadphaseMargin": 0.05,
  ///     "contactBreakingThreshold": 0.02, "crowdLookahead": 0,
  ///     "layers": ["Default", "Coin", ...], "ignore": [["Coin", "Coin"], ...],
  ///     "crowdLayers": ["Coin"] }
  /// (layer index = position in "layers"). A ConfigError names the file and the bad item.
  static PhysicsSettings LoadSettings(std::string_view relativePath);
  static const PhysicsSettings& settings();  ///< the settings in use
  /// The index of the layer with this name, or -1.
  static int NameToLayer(std::string_view name);
  /// Whether layers a and b collide.
  static bool GetLayerCollision(int a, int b);
  /// Makes layers a and b collide or not (both directions).
  static void SetLayerCollision(int a, int b, bool collide);

  /// Casts `ray` up to `maxDistance` against enabled colliders whose layer bit is in `layerMask`
  /// (triggers too unless `hitTriggers` is false); fills `hit` with the closest and returns true,
  /// or returns false and leaves `hit` cleared.
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance,
                      std::uint32_t layerMask = 0xffffffffu, bool hitTriggers = true);
  static std::size_t bodyCount();  ///< bodies made and not destroyed (parked ones included)
  /// Bodies the last physics step re-posed because their transform (or an ancestor) had moved;
  /// bodies whose transforms held still are skipped without reading their pose.
  static std::size_t syncedLastStep();
  /// Bodies of enabled Rigidbodies that Bullet simulates now (dynamic ones not at rest, and
  /// kinematic ones); counted when asked.
  static std::size_t awakeBodyCount();
  /// Contact points the narrow phase holds between solid bodies now; counted when asked.
  static std::size_t contactCount();
};

}  // namespace platform
