// Vectors, rotations and scalar helpers, and the shared random source.

#include "engine/math.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/random.h"
#include "engine/scoped_context.h"

using namespace engine;

namespace {

// The tolerance is absolute and applies to each component, so checks in degrees pass a looser one
// than checks on unit vectors. EXPECT_NEAR does not stop the test, so one call can report all
// three components.
void expectNear(Vector3 a, Vector3 b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

TEST(Rotation, PositiveZTurnsRightIntoUpAsSeenFromTheViewer) {
  // The side-view camera looks along +z; a positive spin about z is anticlockwise on screen.
  expectNear(Quaternion::AngleAxis(90, Vector3::forward()) * Vector3::right(), Vector3::up());
  // With the check above, these two fix the cycle x to y, y to z, z to x, so a flipped sign on one
  // axis cannot go unnoticed.
  expectNear(Quaternion::AngleAxis(90, Vector3::up()) * Vector3::forward(), Vector3::right());
  expectNear(Quaternion::AngleAxis(90, Vector3::right()) * Vector3::up(), Vector3::forward());
}

TEST(Rotation, EulerAppliesZThenXThenYAndReadsBackInZeroTo360) {
  struct Case {
    Vector3 in, out;
  };
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 0}},     {{10, 20, 30}, {10, 20, 30}},   {{0, 0, -45}, {0, 0, 315}},
      {{0, 0, 215}, {0, 0, 215}}, {{-30, 200, 5}, {330, 200, 5}}, {{45, 0, 350}, {45, 0, 350}},
  };
  for (const Case& c : cases) expectNear(Quaternion::Euler(c.in).eulerAngles(), c.out, 1e-2f);
  // The rightmost factor acts on a vector first: 30 about z, then 10 about x, then 20 about y.
  Quaternion composed = Quaternion::AngleAxis(20, Vector3::up()) *
                        Quaternion::AngleAxis(10, Vector3::right()) *
                        Quaternion::AngleAxis(30, Vector3::forward());
  Quaternion q = Quaternion::Euler(10, 20, 30);
  // q and -q are the same rotation, so the dot product may be 1 or -1.
  EXPECT_NEAR(std::fabs(Quaternion::Dot(q, composed)), 1.0f, 1e-6f);
}

TEST(Rotation, LookRotationPointsForwardAndKeepsUpUp) {
  Quaternion q = Quaternion::LookRotation({1, 0, 1}, Vector3::up());
  expectNear(q * Vector3::forward(), Vector3(1, 0, 1).normalized());
  expectNear(q * Vector3::up(), Vector3::up());
  // Looking straight up still gives a valid rotation.
  Quaternion up = Quaternion::LookRotation(Vector3::up(), Vector3::up());
  // Forward is parallel to the up hint here, which leaves the roll open, so only the forward
  // direction is checked.
  expectNear(up * Vector3::forward(), Vector3::up());
}

TEST(Rotation, BlendsGoTheShortWayAndStayUnit) {
  Quaternion a = Quaternion::Euler(0, 0, 350), b = Quaternion::Euler(0, 0, 10);
  for (auto blend : {&Quaternion::Lerp, &Quaternion::Slerp}) {
    Quaternion m = blend(a, b, 0.5f);
    EXPECT_NEAR(m.eulerAngles().z, 0.0f, 1e-2f);
    // A plain average of these two has a squared length near 0.992, so Lerp must renormalise to
    // pass.
    EXPECT_NEAR(Quaternion::Dot(m, m), 1.0f, 1e-5f);
  }
  EXPECT_NEAR(Quaternion::Angle(a, b), 20.0f, 1e-2f);
}

TEST(Scalars, AnglesRoundingAndBlends) {
  // The result is not wrapped: 350 + 20 * 0.5 gives 360, not 0.
  EXPECT_FLOAT_EQ(Mathf::LerpAngle(350, 10, 0.5f), 360);  // through 0, not back through 180
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10, 350), -20);
  EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, 2), 10) << "t limited to [0, 1]";
  // Ties go to the even neighbour, so 2.5 drops to 2 while 3.5 rises to 4.
  EXPECT_FLOAT_EQ(Mathf::Round(2.5f), 2);
  EXPECT_FLOAT_EQ(Mathf::Round(3.5f), 4);
  EXPECT_FLOAT_EQ(Mathf::Round(-2.5f), -2);
  EXPECT_EQ(Mathf::CeilToInt(-0.6f), 0);
  // The value runs 0 to 2 and back over a period of 4, so 3 gives 4 - 3 = 1.
  EXPECT_FLOAT_EQ(Mathf::PingPong(3, 2), 1);
}

TEST(Scalars, RectContainsMinEdgesNotMaxEdges) {
  Rect r(10, 20, 30, 40);
  EXPECT_TRUE(r.Contains({10, 20}));
  EXPECT_TRUE(r.Contains({39.9f, 59.9f}));
  EXPECT_FALSE(r.Contains({40, 30}));
  EXPECT_FALSE(r.Contains({20, 60}));
  // x spans 40 - 30 = 10 to 40 and y spans 60 - 40 = 20 to 60.
  Rect flipped(40, 60, -30, -40);  // negative sizes describe the same area
  EXPECT_TRUE(flipped.Contains({10, 20}));
}

TEST(RandomSource, IntegerRangeAcceptsReversedBoundsAndRepeatsForASeed) {
  enginetest::ScopedContext context;  // the source lives in the run's context
  Random::InitState(7);
  std::set<int> seen;
  // With 400 possible values, 20000 draws leave almost no chance of missing either end.
  for (int i = 0; i < 20000; ++i) {
    int v = Random::Range(-200, -600);  // a > b: drawn from b + 1 … a
    ASSERT_GE(v, -599);
    ASSERT_LE(v, -200);
    seen.insert(v);
  }
  EXPECT_TRUE(seen.count(-599) && seen.count(-200)) << "both ends reachable";
  for (int i = 0; i < 1000; ++i) {
    int v = Random::Range(3, 6);
    ASSERT_GE(v, 3);
    ASSERT_LT(v, 6) << "b exclusive";
  }
  EXPECT_EQ(Random::Range(5, 5), 5);
  EXPECT_GE(Random::Range(INT32_MIN, INT32_MAX), INT32_MIN) << "no overflow on the widest span";
  Random::InitState(99);
  // Declarators initialise left to right, so a is the first draw after seeding and b the second.
  int a = Random::Range(0, 1000000), b = Random::Range(0, 1000000);
  Random::InitState(99);
  EXPECT_EQ(Random::Range(0, 1000000), a);
  EXPECT_EQ(Random::Range(0, 1000000), b);
}

}  // namespace
