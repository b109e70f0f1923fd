// Stage 6's armoured entrance and the gates that keep the common wave
// spawners to the stretches where the scroll is fast.
#include <gtest/gtest.h>

#include "core/game_state.h"
#include "engine/effects.h"
#include "engine/pool_a_actors.h"
#include "stages/stage6/stage6_types.h"
#include "tests/support/engine_stage.h"

namespace {

// Each test starts from a fresh stage-6 field with the ship kept out of reach and the score at
// zero. saved_ is built with the fixture, before SetUp runs, and TearDown restores through it
// after clearing the stage-clear timer that a test may have set.
class Stage6Entrance : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_test::ResetStageField(6, 64, 10);
    gDeathTimer = 1;  // the ship touches nothing
    gScore = 0;
  }
  void TearDown() override {
    gStageClearTimer = 0;
    saved_.Restore();
  }

 private:
  engine_test::SavedStageGlobals saved_;
};

// Counts the effects in any non-zero state, so every kind of blast counts.
int LiveEffects() {
  int n = 0;
  for (const Effect& e : gEffects) n += e.state != 0;
  return n;
}

TEST_F(Stage6Entrance, AColumnOfFiveCirclesThatBlowsUpInThreePlaces) {
  gPowerRank = 44;
  const short slot = SpawnActorA(300, 200, Stage6PoolATypeArmouredEntrance, 0, -1, 1);
  UpdateActors();
  const Actor& a = gActorPoolA[slot];
  ASSERT_EQ(a.state, ActorStateActive);
  EXPECT_EQ(a.posX, 322);
  EXPECT_EQ(a.posY, 220);
  EXPECT_EQ(a.hitPoints, 1100);
  EXPECT_EQ(a.scoreValue, 1100);
  EXPECT_EQ(a.hitKind, HitKindShootableHarmful);
  // The sixth circle is empty. The five live ones stand in one column along y, widest at the
  // middle.
  const short radius[6] = {20, 33, 40, 33, 20, 0};
  const short across[6] = {-100, -56, 0, 56, 100, 0};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(a.hitRadius[i], radius[i]) << i;
    EXPECT_EQ(a.hitOffsetY[i], across[i]) << i;
  }
  for (int f = 0; f < 50; ++f) UpdateActors();
  EXPECT_EQ(a.posX, 322) << "it never moves";

  // Marking the actor destroyed stands in for shooting it down; the next update frees the slot and
  // spawns its blasts.
  gActorPoolA[slot].state = ActorStateDestroyed;
  UpdateActors();
  EXPECT_EQ(a.state, ActorStateFree);
  EXPECT_GT(LiveEffects(), 0);
  bool above = false, below = false;
  for (const Effect& e : gEffects) {
    if (e.state == 0) continue;
    // 180 and 260 lie beyond the middle circle's radius of 40 around y 220. Blasts past them must
    // come from the outer circles.
    above |= e.posY < 220 - 40;
    below |= e.posY > 220 + 40;
  }
  EXPECT_TRUE(above && below) << "small blasts 70 px above and below";
}

TEST_F(Stage6Entrance, AtAStageClearItBlowsUpForNoScore) {
  const short slot = SpawnActorA(300, 200, Stage6PoolATypeArmouredEntrance, 0, -1, 1);
  UpdateActors();
  // A non-zero clear timer destroys it on the next update. gScore staying 0 shows no score was
  // paid.
  gStageClearTimer = 1;
  UpdateActors();
  EXPECT_EQ(gActorPoolA[slot].state, ActorStateFree);
  EXPECT_GT(LiveEffects(), 0);
  EXPECT_EQ(gScore, 0);
}

TEST_F(Stage6Entrance, WaveSpawnersLiveOnlyWhileTheScrollTargetIsAtLeastOneAndAHalf) {
  struct Case {
    int type;
    double target;
    bool lives;
  };
  const Case cases[] = {
      {Stage6PoolATypeFastScrollWaveGate, 1.0, false},
      {Stage6PoolATypeFastScrollWaveGate, 1.4999, false},
      {Stage6PoolATypeFastScrollWaveGate, 1.5, true},
      {Stage6PoolATypeFastScrollWaveGate, 3, true},
      {Stage6PoolATypeFastScrollWaveGateB, 0, false},
      {Stage6PoolATypeFastScrollWaveGateB, 1.5, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " at " << c.target);
    // Calling SetUp again resets the field, so each case starts with empty pools. The 1.4999 and
    // 1.5 pair pins the threshold as inclusive.
    SetUp();
    gScrollSpeedTarget = c.target;
    const short slot = SpawnActorA(300, 200, c.type, 0, -1, 1);
    UpdateActors();
    EXPECT_EQ(gActorPoolA[slot].state != ActorStateFree, c.lives);
    // A slow stretch frees it in its set-up call, before anything flies.
    int flyers = 0;
    for (const Actor& b : gActorPoolB) flyers += b.state != ActorStateFree;
    EXPECT_EQ(flyers, 0);
  }
}

TEST_F(Stage6Entrance, ADropOfTheScrollEndsARunningWaveButNotItsFlyers) {
  gScrollSpeedTarget = 1.5;
  const short slot = SpawnActorA(300, 200, Stage6PoolATypeFastScrollWaveGate, 0, -1, 1);
  int flyers = 0;
  for (int f = 0; f < 12; ++f) UpdateActors();
  for (const Actor& b : gActorPoolB) flyers += b.state != ActorStateFree;
  ASSERT_EQ(flyers, 2) << "the first pair is out";
  // Dropping below 1.5 frees the running gate on its next update. The pair already in pool B is
  // left flying.
  gScrollSpeedTarget = 1.4;
  UpdateActors();
  EXPECT_EQ(gActorPoolA[slot].state, ActorStateFree);
  flyers = 0;
  for (const Actor& b : gActorPoolB) flyers += b.state != ActorStateFree;
  EXPECT_EQ(flyers, 2);
}

}  // namespace
