// Hit circles and boxes, limb kinematics, and solid actors used as terrain.
#include <gtest/gtest.h>

#include "engine/handler_tables.h"
#include "engine/solid_actors.h"
#include "tests/support/engine_stage.h"

using engine_test::ResetEngine;
using engine_test::ScopedHandler;

namespace {

// Resets the slot with 8 and 0, then sets state 2, the value these tests use for a live record,
// and places it at (x, y). It returns a reference into the pool, so changes made through it act on
// the global record.
Actor& ActiveActor(Actor* pool, short slot, double x, double y) {
  ResetActor(pool, slot, 8, 0);
  pool[slot].state = 2;
  pool[slot].posX = x;
  pool[slot].posY = y;
  return pool[slot];
}

// ---- circles ----

TEST(HitCircles, FacingMirrorsAlongForActorsAndAcrossForParts) {
  ResetEngine();
  Actor& a = ActiveActor(gActorPoolA, 0, 100, 100);
  struct ActorCase {
    const char* what;
    short facingSign;
    short angle;
    short drawOffsetY;
    double x, y;
  };
  // Circle 2 lies 20 px along x from the centre (100, 100). facingSign -1 mirrors it to x 80.
  // Angle 256 gives (100, 120), moving the offset onto y. drawOffsetY 7 lifts y to 107.
  const ActorCase actorCases[] = {
      {"normal", 1, 0, 0, 120, 100},
      {"mirrored: left of the centre", -1, 0, 0, 80, 100},
      {"turned a quarter", 1, 256, 0, 100, 120},
      {"bobbing", 1, 0, 7, 120, 107},
  };
  // The same circle serves every case; only facing, angle and draw offset change between them.
  SetActorHitCircle(gActorPoolA, 0, 2, 9, 20, 0);
  for (const ActorCase& c : actorCases) {
    a.facingSign = c.facingSign;
    a.angle = c.angle;
    a.drawOffsetY = c.drawOffsetY;
    double x;
    double y;
    GetActorHitCircleCentre(gActorPoolA, 0, 2, x, y);
    EXPECT_NEAR(x, c.x, 1e-9) << c.what;
    EXPECT_NEAR(y, c.y, 1e-9) << c.what;
  }

  InitPart(a.parts1, 0, 0, 0, 0, 512, 0);
  ActorPart& p = a.parts1[0];
  p.posX = 100;
  p.posY = 100;
  SetPartHitCircle(a.parts1, 0, 0, 5, 0, 10);
  double x;
  double y;
  // For a part, facingSign flips the circle across the part. The same stored offset lands at y 110
  // when mirrored and y 90 when not, while x stays at 100.
  p.facingSign = -1;
  GetPartHitCircleCentre(a.parts1, 0, 0, x, y);
  EXPECT_NEAR(y, 110, 1e-9) << "mirrored part: below its centre";
  p.facingSign = 1;
  GetPartHitCircleCentre(a.parts1, 0, 0, x, y);
  EXPECT_NEAR(y, 90, 1e-9) << "unmirrored: above";
  EXPECT_NEAR(x, 100, 1e-9);

  // Index 6 is past the six circles, so this call must leave the part alone. The clear that
  // follows zeroes circle 0's radius and offset.
  SetPartHitCircle(a.parts1, 0, 6, 5, 1, 1);  // no seventh circle
  ClearPartHitCircles(a.parts1, 0);
  EXPECT_EQ(p.hitRadius[0], 0);
  EXPECT_EQ(p.hitOffsetY[0], 0);
}

// A box stores its edges as offsets in circles 0 and 1. Half-width 30 gives x offsets -30 and 30,
// and half-height 12 gives y offsets -12 and 12. A solid box also restarts gSolidPartTimer at 16,
// while a push box leaves the timer as it was.
TEST(HitBoxes, BoxesKeepTheirEdgesInTheFirstTwoCircles) {
  ResetEngine();
  ActorPart parts[2] = {};
  SetPartSolidBox(parts, 0, 30, 12);
  EXPECT_EQ(parts[0].hitOffsetX[0], -30);
  EXPECT_EQ(parts[0].hitOffsetX[1], 30);
  EXPECT_EQ(parts[0].hitOffsetY[0], -12);
  EXPECT_EQ(parts[0].hitOffsetY[1], 12);
  EXPECT_EQ(parts[0].hitKind, HitKindSolidBox);
  EXPECT_EQ(gSolidPartTimer, 16);
  gSolidPartTimer = 0;
  SetPartPushBox(parts, 1, 4, 5);
  EXPECT_EQ(parts[1].hitKind, HitKindPushBox);
  EXPECT_EQ(gSolidPartTimer, 0) << "push boxes announce nothing";
}

// ---- limb building blocks ----

TEST(LimbKinematics, RotateBySpeedTurnsLikeARollingWheel) {
  struct Case {
    short radius;
    double speed;
    short reverse;
    int16_t start;
    int16_t expected;
  };
  // Angles wrap at 1024: 1020 + 16 gives 12, 10 - 25 gives 1009, and 0 - 8 gives 1016. A reverse
  // flag of 1 turns the other way, so speed 0.1 takes 100 to 98 instead of 102.
  const Case cases[] = {
      {4, 0.1, 0, 100, 102},   // trunc(1.5) + 1
      {4, -0.1, 0, 100, 98},   // the other way
      {4, 0.1, 1, 100, 98},    // reversed
      {4, 0.0, 0, 100, 100},   // standing still
      {4, 1.0, 0, 1020, 12},   // 16 steps, wrapped
      {5, -2.0, 0, 10, 1009},  // 25 steps
      {4, 0.5, 1, 0, 1016},    // trunc(7.5) + 1, reversed
  };
  for (const Case& c : cases) {
    int16_t angle = c.start;
    RotateBySpeed(c.radius, angle, c.speed, c.reverse);
    EXPECT_EQ(angle, c.expected) << c.radius << " " << c.speed << " " << c.reverse;
  }
}

TEST(LimbKinematics, StepFrameByAngleShowsThreeFrames) {
  struct Case {
    int angle;
    int expected;
  };
  // The cases pin the frame borders. 192 to 320 shows frame 1 and 321 to 703 shows frame 2. 704 to
  // 832 shows frame 1 again, and the rest, such as 191, 833 and 0, show frame 0.
  const Case cases[] = {{320, 1}, {321, 2}, {833, 0}, {192, 1}, {191, 0},
                        {703, 2}, {704, 1}, {832, 1}, {0, 0},   {512, 2}};
  for (const Case& c : cases) EXPECT_EQ(StepFrameByAngle(1, c.angle), c.expected) << c.angle;
}

TEST(LimbKinematics, SnapAngleOnHalfTurnCatchesThePass) {
  struct Case {
    int previous;
    int16_t angle;
    bool snapped;
    int16_t result;
  };
  // Each case gives the previous and new angle, whether a snap happened and the angle left
  // afterwards. 500 to 520 passes 512 and snaps to it. 1000 to 10 wraps past 0 and snaps to 0. A
  // new angle of exactly 0 also counts. 300 to 400 and 200 to 900 are left as they are.
  const Case cases[] = {
      {500, 520, true, 512},  {600, 500, true, 512},  {0, 100, false, 100},
      {1000, 10, true, 0},    {100, 900, true, 0},    {100, 0, true, 0},
      {300, 400, false, 400}, {0, 600, true, 512},    {900, 300, true, 512},
      {1000, 300, true, 512}, {120, 700, true, 512},  {200, 900, false, 900},
  };
  for (const Case& c : cases) {
    int16_t angle = c.angle;
    EXPECT_EQ(SnapAngleOnHalfTurn(c.previous, angle), c.snapped) << c.previous << " " << c.angle;
    EXPECT_EQ(angle, c.result) << c.previous << " " << c.angle;
  }
}

// Each test gets a fresh engine and a live pool-A owner at (200, 100) whose parts1 array holds the
// limbs. Tests that loop over cases call SetUp again, so every case starts from a reset engine.
class Limbs : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetEngine();
    owner_ = &ActiveActor(gActorPoolA, 0, 200, 100);
  }
  ActorPart* parts() { return owner_->parts1; }
  Actor* owner_ = nullptr;
};

TEST_F(Limbs, WheelPartActivatesThenFollowsAndTurns) {
  // The part starts 10 along x from its owner, so following the owner puts it at x 210.
  InitPart(parts(), 0, 0, 10, 0, 0, 0);
  parts()[0].hitRadius[0] = 5;
  parts()[0].command = 3;
  // At radius 4, speed 1.0 turns the wheel 16 steps, so baseAngle goes from 0 to 16.
  owner_->groundSpeed = 1.0;  // radius 4: 16 steps
  UpdateWheelPart(4, gActorPoolA, 0, parts(), 0, 0);
  const ActorPart& p = parts()[0];
  // Activation moves the part to state 2 and clears its first hit radius and its command.
  EXPECT_EQ(p.state, 2);
  EXPECT_EQ(p.hitRadius[0], 0);
  EXPECT_EQ(p.command, 0);
  EXPECT_EQ(p.frameCounter, 2) << "a wheel advances its own counter";
  EXPECT_NEAR(p.posX, 210, 1e-9);
  EXPECT_EQ(p.baseAngle, 16);
  // With the owner at state 0, the wheel drops to state 0 and stops turning, so baseAngle stays
  // 16.
  owner_->state = 0;
  UpdateWheelPart(4, gActorPoolA, 0, parts(), 0, 0);
  EXPECT_EQ(p.state, 0);
  EXPECT_EQ(p.baseAngle, 16) << "stops with its owner";
}

TEST_F(Limbs, WalkerLegCranksAndLiftsItsFoot) {
  struct Case {
    const char* what;
    uint32_t facing;
    uint8_t frameSet;
    int16_t baseAngle;  // before this frame's 16 steps
    double groundSpeed;
    int frame;
    double lift;
  };
  // baseAngle is set 16 below the crank angle under test, so 584 becomes 600, 684 becomes 700 and
  // 84 becomes 100. The foot's x is owner x plus 8 times the cosine of the new angle. The lift is
  // 4 at 600, 6 at 700 and 0 at 100, and standing still gives none. Frame set 0 shifts frame 2 to
  // 8, and facing 1 hides the leg with frame -1.
  const Case cases[] = {
      {"crank at 600", 0, 1, 584, 1.0, 2, 4},
      {"crank at 700, mirrored", 2, 1, 684, 1.0, 5, 6},
      {"second frame set", 0, 0, 584, 1.0, 8, 4},
      {"standing: no lift", 0, 1, 600, 0.0, 2, 0},
      {"crank at 100", 0, 1, 84, 1.0, 0, 0},
      {"turning: hidden", 1, 1, 584, 1.0, -1, 4},
  };
  for (const Case& c : cases) {
    SetUp();
    owner_->facing = c.facing;
    owner_->groundSpeed = c.groundSpeed;
    InitPart(parts(), 0, 0, 0, 0, 0, 0);
    parts()[0].state = 2;
    parts()[0].baseAngle = c.baseAngle;
    parts()[0].frameSet = c.frameSet;
    UpdateWalkerLegPart(gActorPoolA, 0, parts(), 0, 4, 8, 0);
    const ActorPart& p = parts()[0];
    EXPECT_EQ(p.frame, c.frame) << c.what;
    EXPECT_NEAR(p.posX, 200 + 8 * gCosineTable[p.baseAngle], 1e-9) << c.what;
    EXPECT_NEAR(p.posY, 100 - c.lift, 1e-9) << c.what;
  }
  // The last argument 1 makes a ceiling leg. The lift of 6 at crank 700 is added to y, giving 106.
  SetUp();
  owner_->groundSpeed = 1.0;
  InitPart(parts(), 0, 1, 0, 0, 0, 0);
  parts()[0].state = 2;
  parts()[0].baseAngle = 684;
  UpdateWalkerLegPart(gActorPoolA, 0, parts(), 0, 4, 8, 1);
  EXPECT_NEAR(parts()[0].posY, 106, 1e-9) << "a ceiling leg lifts downward";
}

// Thigh at index 0 hanging from the owner, shin at index 1 hanging from it.
void SetUpLeg(ActorPart* parts, int16_t kneeBend) {
  InitPart(parts, 0, 0, 0, 0, 0, 0);
  InitPart(parts, 1, 0, 20, 0, 0, 0);
  parts[0].state = parts[1].state = 2;
  parts[1].variant = 1;
  parts[1].linkedPart = 0;
  parts[1].counter0 = kneeBend;
  parts[0].frameSet = parts[1].frameSet = 1;
}

// Each call lowers the shin's bend by 4, from 8 to 4 and then to 0. The shake starts only on the
// call that reaches 0. With a shake-length argument of 0, the shake still starts, with duration 0.
TEST_F(Limbs, JointedLegLandsWithAShakeEvenWhenItLasts0Frames) {
  SetUpLeg(parts(), 8);
  gScreenShake = {};
  UpdateJointedLegPart(gActorPoolA, 0, parts(), 1, 4, 0, 100, 32, 0, 10);
  EXPECT_EQ(parts()[1].counter0, 4);
  EXPECT_EQ(gScreenShake.active, 0);
  UpdateJointedLegPart(gActorPoolA, 0, parts(), 1, 4, 0, 100, 32, 0, 10);
  EXPECT_EQ(parts()[1].counter0, 0);
  EXPECT_EQ(gScreenShake.active, 1) << "a landing starts the shake";
  EXPECT_EQ(gScreenShake.duration, 0);
  EXPECT_EQ(parts()[1].frame, 1);
  EXPECT_EQ(parts()[1].angle, 36) << "thigh 0 + knee offset 32 + the bend before it fell";

  // The bend is already 0 here. Even with a shake length of 6, no new landing happens, so there is
  // no shake.
  gScreenShake = {};
  UpdateJointedLegPart(gActorPoolA, 0, parts(), 1, 4, 0, 100, 32, 6, 10);
  EXPECT_EQ(gScreenShake.active, 0) << "no second landing at 0";
}

// At speed 0.1, with the thigh's spin at 700 inside the bend window, the bend grows from 0 to 3
// and counter1 takes the knee offset 32. A bend already at 96 stays there, giving angle 32 + 96 =
// 128.
TEST_F(Limbs, JointedLegKneeBendsWhileWalkingInItsWindow) {
  SetUpLeg(parts(), 0);
  owner_->groundSpeed = 0.1;
  parts()[0].baseAngle = 700;  // the shin copies the thigh's spin
  UpdateJointedLegPart(gActorPoolA, 0, parts(), 1, 4, 0, 100, 32, 6, 10);
  EXPECT_EQ(parts()[1].counter0, 3);
  EXPECT_EQ(parts()[1].counter1, 32);
  parts()[1].counter0 = 96;
  UpdateJointedLegPart(gActorPoolA, 0, parts(), 1, 4, 0, 100, 32, 6, 10);
  EXPECT_EQ(parts()[1].counter0, 96) << "bends no further than 96";
  EXPECT_EQ(parts()[1].angle, 128);
}

// Speed 1.0 adds 16 steps, taking the spin from 500 to 516. That passes 512, so the spin snaps
// back to 512 and the step timer in command restarts at the last argument, 10. The next call
// counts it down to 9.
TEST_F(Limbs, ThighRestartsItsStepTimerAtEachHalfTurn) {
  SetUpLeg(parts(), 0);
  owner_->groundSpeed = 1.0;  // 16 steps a frame
  parts()[0].baseAngle = 500;
  parts()[0].command = 3;
  UpdateJointedLegPart(gActorPoolA, 0, parts(), 0, 4, 0, 100, 32, 6, 10);
  EXPECT_EQ(parts()[0].baseAngle, 512) << "snapped on the half turn";
  EXPECT_EQ(parts()[0].command, 10);
  UpdateJointedLegPart(gActorPoolA, 0, parts(), 0, 4, 0, 100, 32, 6, 10);
  EXPECT_EQ(parts()[0].command, 9);
  EXPECT_EQ(parts()[0].angle, 96) << "swing 0..100 at spin 528: trunc(100 / 512 x 496)";
}

TEST_F(Limbs, StompingLegShakesOnlyFromItsShinsAndSoundsOnlyWithAShake) {
  struct Case {
    const char* what;
    int16_t variant;
    short shakeFrames;
    bool shakes;
  };
  // Variants 2 and 3 start a shake even with 0 shake frames. Variants 4 and 11 never do. In every
  // case the bend of 8 falls to 0 in one call and facingSign ends at 1.
  const Case cases[] = {
      {"front shin", 2, 5, true},
      {"front shin without shake frames", 2, 0, true},
      {"back shin", 3, 5, true},
      {"foot", 4, 5, false},
      {"second leg's back foot", 11, 5, false},
  };
  for (const Case& c : cases) {
    SetUp();
    InitPart(parts(), 0, 0, 0, 0, 0, 0);
    InitPart(parts(), 1, 0, 0, 0, 0, 0);
    parts()[0].state = parts()[1].state = 2;
    parts()[1].variant = c.variant;
    parts()[1].linkedPart = 0;
    parts()[1].counter0 = 8;
    gScreenShake = {};
    UpdateStompingLegPart(gActorPoolA, 0, parts(), 1, 4, 0, 100, 40, 20, 64, c.shakeFrames, 12, 0);
    EXPECT_EQ(parts()[1].counter0, 0) << c.what;
    EXPECT_EQ(gScreenShake.active != 0, c.shakes) << c.what;
    EXPECT_EQ(parts()[1].facingSign, 1) << c.what;
  }
}

TEST_F(Limbs, StompingLegPoseByVariant) {
  InitPart(parts(), 0, 0, 0, 0, 100, 0);
  InitPart(parts(), 1, 0, 0, 0, 0, 0);
  parts()[0].state = parts()[1].state = 2;
  parts()[0].baseAngle = 200;
  parts()[1].linkedPart = 0;
  owner_->groundSpeed = 0.1;
  struct Case {
    int16_t variant;
    int16_t bendAfter;
    int16_t angle;
  };
  // Linked angle 100, swing offset 64, bend 8 before the call; the linked
  // spin 200 lies in the front window only.
  const Case cases[] = {
      {2, 12, 932},   // bend - linked + 1024, rising
      {3, 0, 916},    // 1024 - linked - bend, falling
      {4, 12, 72},    // swing offset + bend
      {5, 0, 440},    // 512 - offset - bend
      {10, 12, 72},   // second leg repeats 4
  };
  // Angle and bend are reset before each case because the call changes both. baseAngle always
  // copies the linked part's spin of 200.
  for (const Case& c : cases) {
    parts()[1].variant = c.variant;
    parts()[1].counter0 = 8;
    parts()[0].angle = 100;
    UpdateStompingLegPart(gActorPoolA, 0, parts(), 1, 4, 0, 100, 40, 20, 64, 0, 12, 0);
    EXPECT_EQ(parts()[1].angle, c.angle) << c.variant;
    EXPECT_EQ(parts()[1].counter0, c.bendAfter) << c.variant;
    EXPECT_EQ(parts()[1].baseAngle, 200) << c.variant;
  }
}

// A link past the 25 entries of parts1 names no part; it once read the
// front array's part behind the end as the thigh, and took its state,
// place and facing.
TEST_F(Limbs, ALinkPastItsOwnArrayIsNotFollowed) {
  for (int16_t variant : {1, 2}) {
    for (bool stomping : {false, true}) {
      SCOPED_TRACE(std::to_string(variant) + (stomping ? " stomping" : " jointed"));
      SetUp();
      InitPart(parts(), 1, 0, 0, 0, 0, 0);
      parts()[1].state = 2;
      parts()[1].posX = 50;
      parts()[1].posY = 60;
      // Stomping shins use variants one higher than jointed ones, so each loop pass tests the
      // matching shin.
      parts()[1].variant = static_cast<int16_t>(stomping ? variant + 1 : variant);
      parts()[1].linkedPart = kParts1Count + 3;
      // The record at parts2[3] is the one a link of kParts1Count + 3 would land on if read past
      // parts1. Its distinct state, place, facing and spin would show up in the shin if it were
      // followed.
      ActorPart& behind = owner_->parts2[3];
      behind.state = 3;
      behind.posX = 999;
      behind.posY = 888;
      behind.facing = 2;
      behind.baseAngle = 300;
      behind.angle = 300;
      if (stomping) {
        UpdateStompingLegPart(gActorPoolA, 0, parts(), 1, 4, 0, 100, 40, 20, 64, 0, 12, 0);
      } else {
        UpdateJointedLegPart(gActorPoolA, 0, parts(), 1, 4, 0, 100, 32, 0, 10);
      }
      const ActorPart& p = parts()[1];
      EXPECT_EQ(p.state, 2);
      EXPECT_EQ(p.posX, 50);
      EXPECT_EQ(p.posY, 60);
      EXPECT_EQ(p.facing, 0u);
      EXPECT_EQ(p.baseAngle, 0);
    }
  }
  // The front array's own links reach all of its 46 entries, and a linked
  // part takes the state, place and spin of the part it hangs from.
  SetUp();
  ActorPart* front = owner_->parts2;
  InitPart(front, 1, 0, 0, 0, 0, 0);
  front[1].state = 2;
  front[1].variant = 2;
  // The link names the last entry of parts2. Since front is parts2 itself, the link is followed,
  // and the shin copies state 3, position (70, 80) and spin 300.
  front[1].linkedPart = kParts2Count - 1;
  ActorPart& last = front[kParts2Count - 1];
  last.state = 3;
  last.posX = 70;
  last.posY = 80;
  last.baseAngle = 300;
  UpdateJointedLegPart(gActorPoolA, 0, front, 1, 4, 0, 100, 32, 0, 10);
  EXPECT_EQ(front[1].state, 3);
  EXPECT_EQ(front[1].posX, 70);
  EXPECT_EQ(front[1].posY, 80);
  EXPECT_EQ(front[1].baseAngle, 300);
}

TEST(LimbKinematics, SwingOnArcStartsSlowAndAccelerates) {
  ResetEngine();
  ActorPart parts[1] = {};
  InitPart(parts, 0, 0, 0, 0, 0, 0);
  parts[0].posX = 100;
  parts[0].posY = 50;
  // Eight calls with radius 40. The expected position is the starting point (100, 50) carried
  // along a 40 px arc to angle 3.
  for (int i = 0; i < 8; ++i) SwingPartOnArc(parts, 0, 40, 8, 256);
  // Turns at counts 4 and 8 (step -4), ramps to -3 at 8, turns again at 9.
  const ActorPart& p = parts[0];
  EXPECT_EQ(p.frameCounter, 9);
  EXPECT_EQ(p.command, -3);
  EXPECT_EQ(p.angle, 3);
  EXPECT_DOUBLE_EQ(p.posX, 100 - (gCosineTable[3] - 1.0) * 40);
  EXPECT_DOUBLE_EQ(p.posY, 50 + gSineTable[3] * 40);

  parts[0].command = -1;
  // The next step after -1 would be 0. The ramp skips it and goes straight to 1.
  parts[0].frameCounter = 15;  // the next count, 16, ramps
  SwingPartOnArc(parts, 0, 40, 8, 256);
  EXPECT_EQ(parts[0].command, 1) << "a step of 0 is skipped";
}

// ---- solid actors ----

class SolidActors : public ::testing::Test {
 protected:
  // The timer starts at 16, so solid queries answer before any box has been announced in the test.
  void SetUp() override {
    ResetEngine();
    gSolidPartTimer = 16;
  }
  // A solid pool-B actor whose first part is a box with its top at `top`.
  ActorPart& Block(short slot, double x, double top, short halfWidth, short halfHeight) {
    // The centre sits halfHeight below top, so the box's upper edge lies exactly at top.
    Actor& a = ActiveActor(gActorPoolB, slot, x, top + halfHeight);
    a.solid = 1;
    InitPart(a.parts1, 0, 0, 0, 0, 0, 0);
    ActorPart& p = a.parts1[0];
    p.state = 2;
    p.posX = x;
    p.posY = top + halfHeight;
    SetPartSolidBox(a.parts1, 0, halfWidth, halfHeight);
    a.partCount1 = 1;
    return p;
  }
};

TEST_F(SolidActors, PointInBoxIncludesEdgesGrownByTheRadius) {
  ActorPart& p = Block(0, 100, 95, 10, 5);  // x 90..110, y 95..105
  struct Case {
    double x, y;
    short r;
    bool inside;
  };
  // The box spans x 90 to 110 and y 95 to 105, grown by the radius. With r 3, x 87 and y 108 are
  // inside, while 86.9 and 108.5 are outside. Edges count as inside, so (110, 105) with r 0 is
  // inside.
  const Case cases[] = {{87, 100, 3, true},   {86.9, 100, 3, false}, {113, 100, 3, true},
                        {100, 92, 3, true},   {100, 108, 3, true},   {100, 108.5, 3, false},
                        {100, 100, 0, true},  {110, 105, 0, true}};
  for (const Case& c : cases) {
    EXPECT_EQ(IsPointInSolidBox(&p, 0, c.x, c.y, c.r), c.inside) << c.x << "," << c.y;
  }
  // Only state 2 counts as solid. GetPartBoxAtPoint gives 0 for other states, and otherwise gives
  // the box's hit kind.
  for (int state : {1, 3}) {
    p.state = state;
    EXPECT_FALSE(IsPointInSolidBox(&p, 0, 100, 100, 0)) << "state " << state;
    EXPECT_EQ(GetPartBoxAtPoint(&p, 0, 100, 100, 0), 0);
  }
  p.state = 2;
  EXPECT_EQ(GetPartBoxAtPoint(&p, 0, 100, 100, 0), HitKindSolidBox);
  p.hitKind = HitKindPushBox;
  EXPECT_FALSE(IsPointInSolidBox(&p, 0, 100, 100, 0)) << "a push box is not solid";
  EXPECT_EQ(GetPartBoxAtPoint(&p, 0, 100, 100, 0), HitKindPushBox);
  EXPECT_EQ(GetPartBoxAtPoint(&p, 0, 200, 100, 0), 0);
}

TEST_F(SolidActors, ActorWideQueryNeedsTheTimerAndALiveSolidActor) {
  Block(3, 100, 95, 10, 5);
  // The last argument names a pool-B slot to skip; -1 skips none. A hit needs a running timer, a
  // live actor that is not in state 3, and the solid flag set.
  EXPECT_TRUE(IsPointInSolidActor(100, 100, 1, -1));
  EXPECT_FALSE(IsPointInSolidActor(100, 100, 1, 3)) << "the asking actor is skipped";
  gSolidPartTimer = 0;
  EXPECT_FALSE(IsPointInSolidActor(100, 100, 1, -1)) << "timer run out";
  gSolidPartTimer = 16;
  gActorPoolB[3].state = 3;
  EXPECT_FALSE(IsPointInSolidActor(100, 100, 1, -1)) << "destroyed actors are not searched";
  gActorPoolB[3].state = 2;
  gActorPoolB[3].solid = 0;
  EXPECT_FALSE(IsPointInSolidActor(100, 100, 1, -1));
}

// The last announcement keeps a box solid for 16 walked frames.
TEST_F(SolidActors, BoxStopsBlocking16FramesAfterItsLastAnnouncement) {
  // The pool-B type-8 handler and the part-kind-0 handler are silenced, so nothing announces the
  // box again during the walk. ScopedHandler puts both back when the test ends.
  ScopedHandler<ActorHandler> quiet(gPoolBHandlers[8], EmptyTypeHandler);
  ScopedHandler<PartHandler> quietPart(gPartHandlers[0], EmptyTypeHandler);
  Block(0, 100, 95, 10, 5);
  // Each walked frame lowers the timer from 16. After 15 frames it is still 1 and the box blocks.
  // The 16th frame brings it to 0.
  for (int frame = 1; frame <= 15; ++frame) UpdateActors();
  EXPECT_TRUE(IsPointInSolidActor(100, 100, 1, -1));
  UpdateActors();
  EXPECT_FALSE(IsPointInSolidActor(100, 100, 1, -1));
}

TEST_F(SolidActors, WalkerStandsOnTheBoxOfTheLowestSlot) {
  // Two boxes overlap: slot 5's top is at 190 and slot 2's top is at 200. The probe sits 10 px
  // below y.
  Block(5, 100, 190, 50, 20);
  Block(2, 100, 200, 50, 20);
  double x = 100;
  double y = 185;
  double speed = -1.5;
  double unused = 0;
  short angle = 99;
  // On the ground, 10 px above the feet: the probe at 195 lies in slot 5's box only.
  EXPECT_EQ(FollowSolidPartSurface(x, y, 0, 10, 0, 100, 185, speed, unused, angle), 1);
  EXPECT_EQ(y, 180);
  EXPECT_EQ(angle, 0);
  EXPECT_EQ(speed, -1.5);
  // The probe at 205 lies in both: slot 2 decides.
  y = 195;
  // The probe at 205 lies in both boxes. Slot 2 is searched first, so y becomes its top 200 minus
  // 10, which is 190.
  EXPECT_EQ(FollowSolidPartSurface(x, y, 0, 10, 0, 100, 195, speed, unused, angle), 1);
  EXPECT_EQ(y, 190);
  EXPECT_EQ(x, 100) << "x never changes";
}

TEST_F(SolidActors, SurfaceFollowingCases) {
  // With the fourth and fifth arguments both 10, the foot probe sits at y + 10 and the head probe
  // at y - 10. Falling from 186 to 193 carries the foot from 196 past the top at 200, so y becomes
  // 190. Rising from 252 to 245 carries the head from 242 above the bottom at 240, so y becomes
  // 250. A foot already at 206 before the fall, or sunk to 225, is not lifted.
  Block(0, 100, 200, 50, 20);  // x 50..150, y 200..240
  struct Case {
    const char* what;
    double x, y, oldY;
    short airborne;
    short result;
    double yAfter;
  };
  const Case cases[] = {
      {"on the ground, 2 px into the box", 100, 192, 192, 0, 1, 190},
      {"on the ground, sunk 25 px", 100, 215, 215, 0, 0, 215},
      {"probe beside the box", 152, 195, 195, 0, 0, 195},
      {"probe in the grown box but x past its edge", 150.5, 195, 195, 0, 0, 195},
      {"falling through the top", 100, 193, 186, 4, 1, 190},
      {"falling, started too far below the top", 100, 200, 196, 4, 0, 200},
      {"falling, not yet there", 100, 188, 180, 4, 0, 188},
      {"rising into the bottom", 100, 245, 252, 4, 1, 250},
      {"rising, still below", 100, 252, 258, 4, 0, 252},
  };
  for (const Case& c : cases) {
    double x = c.x;
    double y = c.y;
    double speed = 1;
    double unused = 0;
    short angle = 7;
    EXPECT_EQ(FollowSolidPartSurface(x, y, c.airborne, 10, 10, x, c.oldY, speed, unused, angle),
              c.result)
        << c.what;
    EXPECT_EQ(y, c.yAfter) << c.what;
  }
  // With the timer at 0, no box counts, so the walker finds no surface even where the box lies
  // under its probe.
  gSolidPartTimer = 0;
  double x = 100;
  double y = 185;
  double speed = 1;
  double unused = 0;
  short angle = 7;
  EXPECT_EQ(FollowSolidPartSurface(x, y, 0, 10, 0, 100, 185, speed, unused, angle), 0)
      << "nothing while the timer is out";
}

}  // namespace
