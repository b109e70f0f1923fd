// Stage 3's scenery that shapes the stage without being fought: the rock
// volcano and its burning rocks, the fire curtain pinned behind the
// descent, and the wave gates that cancel the wave spawners while the rock
// snake is on its way.
//
// Volcano (invisible): param its reach (it works only left of screen x
// 640 - 320 x param); counter2 the beat within a cycle of 12, rocks on
// beats 1 to 6; counter0 the rocks thrown so far, placed or not.
// Rock: angle its throw angle; frameCounter the frames since its set-up.
// Curtain: aux1 the screen y of its centre, sinking by aux2 per frame to
// -60; blend 511 at first, lowered by one per frame while it fades.
#include "core/sound.h"
#include "engine/actors.h"
#include "engine/angles.h"
#include "engine/camera.h"
#include "engine/effects.h"
#include "engine/rank_score.h"
#include "engine/stage_script.h"
#include "engine/terrain.h"
#include "stages/stage3/stage3_handlers.h"
#include "stages/stage3/stage3_types.h"

namespace {

constexpr int32_t kBurstBeats = 6;
constexpr int32_t kCycleBeats = 12;
// From this throw on no extra draw is made.
constexpr int32_t kLastExtraDrawThrow = 10;
constexpr int kThrowAngleFirst = 640;  // up and to the left
constexpr int kThrowAngleSpread = 257;  // to 896, up and to the right

constexpr double kRockSpeed = 4.8;
// Stored in single precision: exactly 0.03750000149011612.
constexpr double kRockGravity = static_cast<double>(0.0375f);
// A rock passes through terrain in its first frames, out of the crater.
constexpr int kRockThroughTerrainFrames = 20;

constexpr double kCurtainStartY = -240;
constexpr double kCurtainRestY = -60;
constexpr double kCurtainSinkSpeed = 0.2;
constexpr int16_t kCurtainFullBlend = 511;
constexpr int16_t kCurtainGoneBlend = 257;
// The curtain fades once the view's top edge is below this world y.
constexpr double kCurtainFadeDepth = 1400;

void SetUpVolcano(short slot) {
  Actor& a = gActorPoolA[slot];
  SetUpBody(gActorPoolA, slot,
            {.hitPoints = 5, .hitKind = HitKindNone, .cullMarginX = 60, .cullMarginY = 2000, .frame = -1});
  a.velX = a.velY = 0;
  a.airFrames = -1;
  a.heading = a.angle = 0;
  a.counter0 = a.counter2 = 0;
  a.posX += 20;
  a.posY -= 20;
}

void ThrowRock(Actor& a) {
  const int angle = kThrowAngleFirst + RuntimeRandom() % kThrowAngleSpread;
  const int type = Stage3PoolBTypeVolcanoRock + RuntimeRandom() % 3;
  const short rock = SpawnActorB(a.posX, a.posY, type, static_cast<short>(angle), -1, 0);
  ++a.counter0;
  // A draw nobody uses, but the replays count on it.
  if (a.counter0 < kLastExtraDrawThrow && rock >= 0) RuntimeRandom();
}

void Erupt(Actor& a) {
  if (!(ScreenToWorldX(640 - 320 * a.param) > a.posX)) return;
  if (a.frameCounter % ScaleIntervalFlat(4, a.rankAtSpawn) != 0) return;
  if (a.counter2 == 0) RequestSoundEffect(SoundEffectStageSlot0);
  ++a.counter2;
  if (a.counter2 <= kBurstBeats) ThrowRock(a);
  if (a.counter2 >= kCycleBeats) a.counter2 = 0;
}

void SetUpRock(short slot) {
  Actor& a = gActorPoolB[slot];
  SetUpBody(gActorPoolB, slot,
            {.hitPoints = 9, .radius = 10, .cullMarginX = 120, .cullMarginY = 800, .drawMarginX = 16,
             .drawMarginY = 16});
  a.airFrames = -1;
  a.phase = 0;
  a.counter0 = a.counter1 = 0;
  a.aux1 = a.aux2 = 0;
  a.cullWrapAware = 0;
  a.footHeight = 0;
  a.speed = kRockSpeed;
  a.heading = a.angle;
  a.velX = kRockSpeed * gCosineTable[WrapAngle(a.angle)];
  a.velY = kRockSpeed * gSineTable[WrapAngle(a.angle)];
}

void FlyRock(Actor& a) {
  const double oldX = a.posX;
  const double oldY = a.posY;
  a.posX += a.velX;
  a.posY += a.velY;
  a.velY += kRockGravity;
  if (a.frameCounter > kRockThroughTerrainFrames && ProbeTerrainMove(a.posX, a.posY, oldX, oldY, 1) >= 0) {
    a.state = ActorStateDestroyed;
  }
}

void SetUpCurtain(short slot) {
  Actor& a = gActorPoolA[slot];
  SetUpBody(gActorPoolA, slot,
            {.hitKind = HitKindNone, .cullMarginX = 660, .cullMarginY = 4288, .drawMarginX = 240,
             .drawMarginY = 240});
  a.phase = 0;
  a.counter0 = a.counter1 = 0;
  a.aux1 = kCurtainStartY;
  a.aux2 = kCurtainSinkSpeed;
  a.footHeight = 0;
  a.posX = ScreenToWorldX(320);
  a.posY = ScreenToWorldY(kCurtainStartY);
  a.blend = kCurtainFullBlend;
}

void SinkAndFadeCurtain(Actor& a) {
  a.aux1 += a.aux2;
  if (a.aux1 > kCurtainRestY) a.aux1 = kCurtainRestY;
  a.posX = ScreenToWorldX(320);
  a.posY = ScreenToWorldY(a.aux1);
  if (ScreenToWorldY(0) > kCurtainFadeDepth) {
    --a.blend;
    if (a.blend == kCurtainGoneBlend) a.state = ActorStateFree;
  }
}

}  // namespace

void Stage3RockVolcano(short slot) {
  Actor& a = gActorPoolA[slot];
  if (a.state == ActorStateSpawned) {
    SetUpVolcano(slot);
    return;
  }
  if (a.state == ActorStateActive) Erupt(a);
}

void Stage3VolcanoRock(short slot) {
  Actor& a = gActorPoolB[slot];
  if (a.state == ActorStateSpawned) {
    SetUpRock(slot);
    return;
  }
  if (a.state == ActorStateActive) FlyRock(a);
  if (a.state >= ActorStateDestroyed) {
    SpawnEffect(EffectTypeFlashSmall2, a.posX, a.posY, 0, 0, 0);
    RequestSoundEffect(SoundEffectEnemyDeath2);
    a.state = ActorStateFree;
  }
}

void Stage3SmallerVolcanoRock(short slot) { Stage3VolcanoRock(slot); }

void Stage3FireCurtain(short slot) {
  Actor& a = gActorPoolA[slot];
  if (a.state == ActorStateSpawned) {
    SetUpCurtain(slot);
    return;
  }
  if (a.state == ActorStateActive) SinkAndFadeCurtain(a);
}

void Stage3SnakeWaveGate(short slot) {
  // The snake's history is not empty: it is on its way.
  if (gStageWorkA[kStage3WorkSnakeNewest] != 0) gActorPoolA[slot].state = ActorStateFree;
}

void Stage3SnakeWaveGateB(short slot) { Stage3SnakeWaveGate(slot); }
