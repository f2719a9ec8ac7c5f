// The touch rigs on the legacy levels: which touches open the throttle, when the
// flags clear, and that no flag outlives the object or scene it came from.

#include <gtest/gtest.h>

#include "game/legacy/legacy_fixture.h"

namespace legacytest {
namespace {

class Rigs : public LegacyTest {};

TEST_F(Rigs, OnlyATouchThatBeginsOnTheThrottleOpensIt) {
  loadLevel("LEVEL1");
  WheelCollider* rear = wheel("rear wheel collider");
  ASSERT_NE(rear, nullptr);
  const Vector2 onButton = centre("throttle picture");

  // starts beside the button and slides onto it: nothing
  touchDown(0, {onButton.x - 300, onButton.y + 250});
  frames(2);
  touchMove(0, onButton);
  frames(3);
  EXPECT_FALSE(bikemove::accelarate);
  EXPECT_EQ(rear->motorTorque, 0.0f);
  touchUp(0);
  frames(2);

  // begins on it: throttle, and it stays open while a finger is down anywhere
  touchDown(0, onButton);
  frames(2);
  EXPECT_TRUE(bikemove::accelarate);
  EXPECT_GT(rear->motorTorque, 0.0f);
  touchMove(0, {200, 500});
  frames(3);
  EXPECT_TRUE(bikemove::accelarate) << "a set flag holds while any finger touches";

  // every finger lifted: closed from the next frame on
  touchUp(0);
  frames(2);
  EXPECT_FALSE(bikemove::accelarate);
  EXPECT_EQ(rear->motorTorque, 0.0f);
}

TEST_F(Rigs, ASecondFingerOnTheBrakeBrakesOnceThenTheThrottleDrivesAgain) {
  loadLevel("LEVEL1");
  WheelCollider* rear = wheel("rear wheel collider");
  touchDown(0, centre("throttle picture"));
  frames(30);
  touchDown(1, centre("brake picture"));
  frames(1);
  EXPECT_GT(rear->brakeTorque, 0.0f) << "the brake went on";
  frames(2);
  EXPECT_FALSE(bikemove::brake) << "applied once and cleared";
  EXPECT_TRUE(bikemove::accelarate);
  EXPECT_GT(rear->motorTorque, 0.0f) << "the throttle drives again";
  EXPECT_EQ(rear->brakeTorque, 0.0f) << "and the throttle released the brake";
}

TEST_F(Rigs, LeanButtonsHoldTheirFlagsAndLeanTheBike) {
  loadLevel("LEVEL1");
  Rigidbody* rb = bikeBody();
  const float z0 = rb->rotation().eulerAngles().z;
  touchDown(0, centre("lean back picture"));
  frames(1);
  EXPECT_TRUE(tiltleft::leftrot);
  EXPECT_FALSE(tiltrigth::rightrot);
  frames(10);
  EXPECT_GT(std::abs(Mathf::DeltaAngle(z0, rb->rotation().eulerAngles().z)), 3.0f) << "the bike turned";
  touchUp(0);
  frames(1);
  EXPECT_FALSE(tiltleft::leftrot);
}

TEST_F(Rigs, FlagsClearWhenTheirObjectGoesAwayUnderAHeldFinger) {
  // a held lean button whose scene is replaced
  loadLevel("LEVEL1");
  touchDown(0, centre("lean forward picture"));
  frames(1);
  ASSERT_TRUE(tiltrigth::rightrot);
  loadLevel("LEVEL3");
  EXPECT_FALSE(tiltrigth::rightrot);
  touchUp(0);
  frames(1);

  // a held brake whose object is switched off
  loadLevel("LEVEL1");
  touchDown(0, centre("brake picture"));
  frames(1);
  ASSERT_TRUE(bikemove::brake || wheel("rear wheel collider")->brakeTorque > 0);
  GameObject::Find("brake picture")->SetActive(false);
  EXPECT_FALSE(bikemove::brake);
  touchUp(0);
  frames(1);

  // the throttle of the picking rig, switched off while held
  loadLevel("LEVEL5");
  touchDown(0, centre("touch rig"));
  frames(1);
  ASSERT_TRUE(multipletouch::acc);
  GameObject::Find("touch rig")->SetActive(false);
  EXPECT_FALSE(multipletouch::acc);
}

TEST_F(Rigs, PickingRigNeedsBothItsPictureAndTheColliderBehindIt) {
  loadLevel("LEVEL5");
  // the lean colliders answer without a picture of the rig's own
  touchDown(0, centre("lean back picture"));
  frames(1);
  EXPECT_TRUE(multipletouch::left);
  EXPECT_FALSE(multipletouch::acc);
  EXPECT_TRUE(newbike1::accelarate == false);
  touchUp(0);
  frames(2);
  EXPECT_FALSE(multipletouch::left);
  touchDown(0, centre("touch rig"));
  frames(2);
  EXPECT_TRUE(multipletouch::acc);
  EXPECT_TRUE(newbike1::accelarate);
}

TEST_F(Rigs, ButtonPadFlagsHoldOnlyWhatIsTouchedThisFrame) {
  loadLevel("LEVEL2");
  const Vector2 drive = centre("drive button");
  // a mouse click counts in the frame it goes down only
  state().input.mouseDown(0, drive);
  frames(1);
  EXPECT_TRUE(multitouchdemo::accelG);
  frames(1);
  EXPECT_FALSE(multitouchdemo::accelG) << "a held mouse button does not keep the flag";
  state().input.mouseUp(0, drive);
  frames(1);
  // a finger holds it for as long as it stays down, and drives bikemove_3
  touchDown(0, drive);
  frames(3);
  EXPECT_TRUE(multitouchdemo::accelG);
  EXPECT_TRUE(bikemove_3::accelarate);
  touchUp(0);
  frames(2);
  EXPECT_FALSE(multitouchdemo::accelG);
  EXPECT_FALSE(bikemove_3::accelarate);
}

TEST_F(Rigs, DesktopKeysActThroughTheRigsFlags) {
  loadLevel("LEVEL1");
  state().input.keyDown("Up");
  frames(2);
  EXPECT_TRUE(bikemove::accelarate);
  state().input.keyUp("Up");
  frames(2);
  EXPECT_FALSE(bikemove::accelarate);
  state().input.keyDown("Left");
  frames(1);
  EXPECT_TRUE(tiltleft::leftrot);
  state().input.keyUp("Left");
  frames(1);
  EXPECT_FALSE(tiltleft::leftrot);

  loadLevel("LEVEL2");
  state().input.keyDown("Space");  // bikemove_3's own key
  frames(2);
  EXPECT_TRUE(bikemove_3::accelarate);
  state().input.keyUp("Space");
  frames(2);
  EXPECT_FALSE(bikemove_3::accelarate);
}

}  // namespace
}  // namespace legacytest
