// Math: the rotation convention and the matrix inverse that cameras and
// "move in own axes" rely on.
#include <gtest/gtest.h>

#include "engine/math/Mat4.h"
#include "engine/math/Quat.h"

using namespace engine;

namespace {
void expectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(Math, EulerAppliesZThenXThenY) {
  // 90 about z turns +x to +y; then 90 about x turns +y to +z.
  expectNear(Quat::euler({90, 0, 90}).rotate({1, 0, 0}), {0, 0, 1});
  expectNear(Quat::euler({0, 90, 0}).rotate({0, 0, -1}), {-1, 0, 0});
}

TEST(Math, EulerRoundTrip) {
  for (Vec3 e : {Vec3{10, 20, 30}, Vec3{-45, 170, 5}, Vec3{0, 0, 0.1f}, Vec3{80, -90, -120}})
    expectNear(Quat::euler(Quat::euler(e).toEuler()).rotate({0.3f, 0.5f, 0.7f}),
               Quat::euler(e).rotate({0.3f, 0.5f, 0.7f}));
}

TEST(Math, LookRotationPointsMinusZAtTarget) {
  Vec3 f = Vec3{1, -2, -3}.normalized();
  expectNear(Quat::lookRotation(f).rotate({0, 0, -1}), f);
}

TEST(Math, InverseUndoesTrs) {
  Mat4 m = Mat4::trs({1, 2, 3}, Quat::euler({30, 40, 50}), {2, 3, 4});
  expectNear((m.inverse() * m).transformPoint({5, -6, 7}), {5, -6, 7}, 1e-3f);
}
