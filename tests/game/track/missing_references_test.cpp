// A piece whose reference is unset or whose object was destroyed skips the
// step that needs it, says so in one log line however often it is set off,
// and goes on with the rest.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/track/track_fixture.h"

namespace tracktest {
namespace {

// One row of the table of broken references. The strings are spliced into scene JSON as raw text,
// and the length of `missing` doubles as the total number of warnings the whole run may produce.
struct MissingCase {
  const char* label;
  const char* type;
  // Has to be empty or begin with a comma, because it is placed directly after the closing quote
  // of the type value: for "steps" the piece reads {"type": "steps", "objectToMove": "victim"}.
  const char* fields;                // JSON fields of the piece (references to "victim" are destroyed first)
  std::vector<std::string> missing;  // the references that must be reported, one line each
};

class MissingReferences : public TrackTest, public ::testing::WithParamInterface<MissingCase> {};

// Loads a piece "p" with the row's fields, breaks the references to "victim", then gives the piece
// repeated chances to complain.
TEST_P(MissingReferences, SkipTheStepWithOneLogLine) {
  const MissingCase& c = GetParam();
  loadScene(std::string(R"({"objects": [
    {"name": "p", "components": [{"type": ")") +
            c.type + "\"" + c.fields + R"(}]},
    {"name": "victim"}, {"name": "other", "position": [0, -5, 0]}
  ]})");
  // Done for each row, even those that leave the reference unset, so both kinds of gap run through
  // the same steps. A frame passes before the first touch.
  Destroy(obj("victim"));
  frames(1);
  Component* p = obj("p")->GetComponent(c.type);
  ASSERT_NE(p, nullptr);
  GameObject* wheel = toucher("front wheel");
  // Three touches a second apart would give three lines if the report were made per contact; the
  // expected count stays 1.
  for (int i = 0; i < 3; ++i) {
    touch(p, wheel);
    advance(1);
  }
  advance(3);  // per-frame steps get many chances to repeat themselves
  for (const std::string& field : c.missing)
    EXPECT_EQ(linesWith(std::string(c.type) + " on \"p\": " + field + " is unset or destroyed"), 1) << field;
  // Adds up the warnings of any wording. This catches a complaint the text match above would miss,
  // such as one about a reference that is properly set to "other".
  int errors = 0;
  for (const LogLine& l : Debug::Lines()) errors += l.warning;
  EXPECT_EQ(errors, static_cast<int>(c.missing.size()));
}

// The two carrier rows differ on purpose: without targetObj the front gate goes unreported, while
// with it set both gates are named. Labels become test names, so they must be unique and contain
// only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Pieces, MissingReferences,
    ::testing::Values(
        MissingCase{"collapseUnset", "fallingObjectTrigger", "", {"objtoFall"}},
        MissingCase{"collapseDestroyed", "fallingObjectTrigger", R"(, "objtoFall": "victim")", {"objtoFall"}},
        MissingCase{"angleMover", "AngleRotateTrigger", R"(, "targetObj": "other")", {"objectToMove"}},
        MissingCase{"angleTarget",
                    "AngleRotateTrigger",
                    R"(, "objectToMove": "other", "targetObj": "victim")",
                    {"targetObj"}},
        MissingCase{"circleTarget", "circleComponent1", "", {"targetObj"}},
        MissingCase{"carrierAll", "truckCarrier", "", {"backGate", "targetObj"}},
        MissingCase{"carrierGates",
                    "truckCarrier",
                    R"(, "backGate": "victim", "targetObj": "other")",
                    {"backGate", "frontGate"}},
        MissingCase{
            "liftGates", "truckCarrierVerticle", R"(, "targetObj": "other")", {"backGate", "frontGate"}},
        MissingCase{"bouncer", "springPush", "", {"bikeBody"}},
        MissingCase{"steps", "steps", R"(, "objectToMove": "victim")", {"objectToMove"}},
        MissingCase{
            "fillMover", "TrackFill", R"(, "axisToMove": "y", "refObject": "other")", {"objectToMove"}},
        MissingCase{
            "fillRef", "TrackFill2", R"(, "axisToMove": "y", "objectToMove": "other")", {"refObject"}},
        MissingCase{
            "pendTrigger", "Pend", R"(, "Angles": [0, 0, 1], "pendTrigger": "victim")", {"pendTrigger"}}),
    [](const auto& i) { return std::string(i.param.label); });

// Separates the two ways of having no trigger: unset is a legitimate free pendulum, destroyed is a
// fault worth one line. Both end up in the same motion.
TEST_F(TrackTest, ADestroyedPendTriggerLetsThePendulumSwingAndAnUnsetOneIsNoError) {
  loadScene(R"({"objects": [
    {"name": "free", "components": [{"type": "Pend", "Angles": [0, 0, 1]}]},
    {"name": "orphan", "components": [{"type": "Pend", "Angles": [0, 0, 1], "pendTrigger": "trig"}]},
    {"name": "trig"}
  ]})");
  Destroy(obj("trig"));
  advance(1);
  EXPECT_LT(Quaternion::Angle(obj("free")->transform()->rotation(), obj("orphan")->transform()->rotation()),
            0.01f);
  // Without this check the comparison above would also pass if both pendulums hung still.
  EXPECT_GT(Quaternion::Angle(obj("free")->transform()->rotation(), Quaternion::identity()), 1);
  EXPECT_EQ(linesWith("Pend on \"free\""), 0);
  EXPECT_EQ(linesWith("Pend on \"orphan\""), 1);
}

}  // namespace
}  // namespace tracktest
