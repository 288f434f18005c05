// Bullet, a shared library in this build, must reach the portable trigonometry and not the C
// library's: the executable's definitions of the C names take its calls. Checked where it shows:
// the rotation a rigid body integrates, at angular speeds where the C library's sine or cosine
// of the half turn differs from ours.
#include <btBulletDynamicsCommon.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/portable_math.h"

namespace platform {
namespace {

using FloatFunction = float (*)(float);

// The C library's own function of that name, looked up inside libm past the executable's.
FloatFunction LibmFunction(const char* name) {
  void* libm = dlopen("libm.so.6", RTLD_NOW | RTLD_NOLOAD);
  return libm ? reinterpret_cast<FloatFunction>(dlsym(libm, name)) : nullptr;
}

TEST(LibmBinding, TheProcessResolvesTheCNamesToThePortableFunctions) {
  struct Name {
    const char* name;
    FloatFunction ours;
  };
  const Name names[] = {{"sinf", Sin},   {"cosf", Cos},   {"tanf", Tan},
                        {"atanf", Atan}, {"asinf", Asin}, {"acosf", Acos}};
  for (const Name& n : names) {
    const auto global = reinterpret_cast<FloatFunction>(dlsym(RTLD_DEFAULT, n.name));
    ASSERT_NE(global, nullptr) << n.name;
    const FloatFunction libm = LibmFunction(n.name);
    ASSERT_NE(libm, nullptr) << n.name;
    EXPECT_NE(global, libm) << n.name << " still resolves to the C library's";
    for (const float x : {0.3f, 0.9f, -0.7f}) EXPECT_EQ(global(x), n.ours(x)) << n.name;
  }
}

std::uint32_t Bits(float x) {
  std::uint32_t u;
  std::memcpy(&u, &x, sizeof u);
  return u;
}

TEST(LibmBinding, BulletsIntegratedRotationUsesThePortableSineAndCosine) {
  const FloatFunction libmSin = LibmFunction("sinf"), libmCos = LibmFunction("cosf");
  ASSERT_NE(libmSin, nullptr);
  ASSERT_NE(libmCos, nullptr);
  const btScalar dt = 0.02f;
  btSphereShape shape(0.5f);
  btDefaultMotionState motion;
  btRigidBody body(btRigidBody::btRigidBodyConstructionInfo(1.0f, &motion, &shape, {1, 1, 1}));

  int telling = 0;
  for (int i = 1; i <= 400; ++i) {
    const btScalar speed = 0.0937f * static_cast<float>(i);  // below the turn Bullet clamps to
    // The half turn as Bullet's integration computes it: where the C library would give another
    // sine or cosine, a body integrated with it would turn differently.
    const btScalar half = btScalar(0.5) * speed * dt, halfToo = speed * dt * btScalar(0.5);
    if (Bits(libmSin(half)) != Bits(Sin(half)) || Bits(libmCos(halfToo)) != Bits(Cos(halfToo)))
      ++telling;

    body.setAngularVelocity({speed, 0.0f, 0.0f});
    btTransform fromBullet, expected;
    body.predictIntegratedTransform(dt, fromBullet);  // compiled into Bullet's library
    // The same integration compiled here, where sinf and cosf are certainly ours.
    btTransformUtil::integrateTransform(body.getWorldTransform(), body.getLinearVelocity(),
                                        {speed, 0.0f, 0.0f}, dt, expected);
    const btQuaternion a = fromBullet.getRotation(), b = expected.getRotation();
    for (int k = 0; k < 4; ++k) ASSERT_EQ(Bits(a[k]), Bits(b[k])) << "speed " << speed;
  }
  // Enough speeds where the two libraries disagree for the comparison to tell them apart.
  EXPECT_GE(telling, 3);
}

}  // namespace
}  // namespace platform
