// The stage-6 boss's arms without its body: a still stand-in body and main
// core carry the crusher arms, their guns and turrets, the flame cannon
// and (hard, insane) the jointed arms where the body would put them; the
// tests write what the body would write.
#pragma once

#include <gtest/gtest.h>

#include <optional>

#include "engine/camera.h"
#include "engine/effects.h"
#include "engine/stage_script.h"
#include "stages/stage6/boss.h"
#include "stages/stage6/stage6_types.h"
#include "tests/support/boss_fight.h"

namespace stage6_arms_test {

// Never moves, never fires, never freed for distance.
inline void StillBody(short slot) {
  Actor& a = gActorPoolA[slot];
  if (a.state != ActorStateSpawned) return;
  a.state = ActorStateActive;
  a.hitPoints = -1;
  a.hitKind = HitKindNone;
  a.cullMarginX = a.cullMarginY = -1;
  ClearActorHitCircles(gActorPoolA, slot);
}

// Holds whatever state and hit kind the test gives it.
inline void StillCore(Actor*, short, ActorPart* parts, short index) {
  if (parts[index].state == ActorStateSpawned) parts[index].state = ActorStateActive;
}

struct PartPlace {
  short index;
  int kind;
  double along, across;
  short angle;
  short variant;
  short linkedPart;
};

constexpr PartPlace kParts2[] = {
    {kStage6BossUpperCrusherArm, Stage6PartKindBossCrusherArm, -51, -260, 0, 0, -1},
    {kStage6BossLowerCrusherArm, Stage6PartKindBossCrusherArm, -11, 300, 0, 1, -1},
    {6, Stage6PartKindBossArmGun, -225, -70, 0, 0, 0},
    {7, Stage6PartKindBossArmGun, -105, -70, 0, 1, 0},
    {8, Stage6PartKindBossArmTurret, 124, -44, 0, 0, 0},
    {9, Stage6PartKindBossArmTurret, 172, -3, 0, 1, 0},
    {10, Stage6PartKindBossArmGun, -225, 70, 0, 2, 1},
    {11, Stage6PartKindBossArmGun, -105, 70, 0, 3, 1},
    {12, Stage6PartKindBossArmTurret, 124, 44, 0, 2, 1},
    {13, Stage6PartKindBossArmTurret, 172, 3, 0, 3, 1},
    {kStage6BossFlameCannon, Stage6PartKindBossFlameCannon, -69, 0, 512, 0, -1},
};

// The chained links' angles, arm by arm.
constexpr short kLinkAngles[4][5] = {
    {576, 640, 704, 768, 832},
    {480, 448, 416, 384, 352},
    {448, 384, 320, 256, 192},
    {544, 576, 608, 640, 672},
};

class BossArmsTest : public BossFightTest {
 protected:
  void SetUp() override {
    StartFight(6, 200);
    gStageClearTimer = 0;
    body_.emplace(gPoolAHandlers[Stage6PoolATypeBoss], StillBody);
    core_.emplace(gPartHandlers[Stage6PartKindBossCore], StillCore);
  }

  void TearDown() override {
    body_.reset();
    core_.reset();
    BossFightTest::TearDown();
  }

  // The body at screen (560, 200), where it fights, with its open main core,
  // its crusher arms and what hangs on them, its flame cannon and, with
  // links, the four folded jointed arms; all set up by the first frames.
  static Actor& SpawnBoss(bool links = false) {
    const short slot = SpawnActorA(560, 200, Stage6PoolATypeBoss, 0, -1, 0);
    EXPECT_GE(slot, 0);
    Actor& boss = gActorPoolA[slot];
    InitPart(boss.parts1, kStage6BossMainCore, Stage6PartKindBossCore, -47, 0, 0, 5);
    boss.parts1[kStage6BossMainCore].hitKind = HitKindShootableHarmful;
    boss.partCount1 = links ? kStage6BossParts1Hard : kStage6BossParts1Easy;
    if (links) {
      for (short arm = 0; arm < 4; ++arm) {
        const short base = static_cast<short>(kStage6BossFirstArmLink + arm * kStage6BossLinksPerArm);
        InitPart(boss.parts1, base, Stage6PartKindBossArmLink, -9, arm < 2 ? -141 : 141, 512, 0);
        for (short k = 1; k < kStage6BossLinksPerArm; ++k) {
          const short i = static_cast<short>(base + k);
          InitPart(boss.parts1, i, Stage6PartKindBossArmLink, 36, 0, kLinkAngles[arm][k - 1], 0);
          boss.parts1[i].linkedPart = static_cast<short>(i - 1);
        }
      }
    }
    for (const PartPlace& p : kParts2) {
      InitPart(boss.parts2, p.index, p.kind, p.along, p.across, p.angle, 0);
      boss.parts2[p.index].variant = p.variant;
      boss.parts2[p.index].linkedPart = p.linkedPart;
    }
    boss.partCount2 = kStage6BossParts2;
    Frames(links ? kStage6BossLinksPerArm + 1 : 2);
    return boss;
  }

  // Both crusher arms slammed into place (as after their move), their
  // weapons' counts starting now.
  static void PutArmsInPlace(Actor& boss) {
    for (short i : {kStage6BossUpperCrusherArm, kStage6BossLowerCrusherArm}) {
      ActorPart& arm = boss.parts2[i];
      arm.offsetAlong = -211;
      arm.offsetAcross = i == kStage6BossUpperCrusherArm ? -100 : 100;
      arm.counter1 = kStage6CrusherArmInPlace;
    }
  }

  static void ClearEffects() {
    for (Effect& e : gEffects) e.state = 0;
  }

  static bool IsNewBullet(const EnemyBullet& b) { return b.state != 0 && b.age == 1; }

 private:
  std::optional<engine_test::ScopedHandler<ActorHandler>> body_;
  std::optional<engine_test::ScopedHandler<PartHandler>> core_;
};

}  // namespace stage6_arms_test
