// The rotating ring: an open arc of segments 100 px from an invisible
// centre, turning 4 units per frame. While the player is inside the circle
// the segments fire inward in a fixed order; the core laid over the middle
// of the arc can be shot, and when it goes every other segment bursts and the
// ring falls silent.
//
// Ring: counter0 the pair of segments whose turn it is (0 to 5), counter2
// which of the pair fires next (0 or 1).
// Segment: variant 0 ordinary, 2 middle, 4 core; command 1 fires once;
// counter1 1 once burst; angle toward the ring's centre.
#include "core/game_state.h"
#include "core/sound.h"
#include "engine/actors.h"
#include "engine/angles.h"
#include "engine/effects.h"
#include "engine/enemy_bullets.h"
#include "engine/frame_count.h"
#include "engine/rank_score.h"
#include "stages/common/holder_steps.h"
#include "stages/common/part_steps.h"
#include "stages/stage4/stage4_handlers.h"
#include "stages/stage4/stage4_types.h"

namespace {

constexpr short kParamTurnsLeft = 1;
constexpr int kTurnStep = 4;

constexpr double kRadius = 100;
constexpr int kSegmentSpacing = 64;

enum SegmentVariant : int16_t {
  kSegmentOrdinary = 0,
  kSegmentMiddle = 2,
  kSegmentCore = 4,
};

// The player inside the ring's 100 px circle.
constexpr double kFiringRangeSquared = 10000;
constexpr int kPairs = 6;
// The second segment of each pair lies this many entries on.
constexpr int kPairDistance = 7;

constexpr double kShotSpeed = 1.6;
constexpr double kShotMuzzle = 24;

struct RingSize {
  short segments;
  short middle;
};

RingSize SizeForDifficulty() {
  if (GetDifficulty() >= DifficultyHard) return {13, 6};
  return {11, 5};
}

void SetUpRing(short slot) {
  Actor& a = gActorPoolB[slot];
  SetUpHolder(slot, 160);
  a.counter2 = 0;
  const RingSize size = SizeForDifficulty();
  for (short i = 0; i < size.segments; ++i) {
    const int at = i * kSegmentSpacing;
    InitPart(a.parts2, i, Stage4PartKindRingSegment, kRadius * gCosineTable[at],
             kRadius * gSineTable[at], 0, 0);
    a.parts2[i].variant = i == size.middle ? kSegmentMiddle : kSegmentOrdinary;
  }
  const ActorPart& middle = a.parts2[size.middle];
  InitPart(a.parts2, size.segments, Stage4PartKindRingSegment, middle.offsetAlong,
           middle.offsetAcross, 0, 0);
  a.parts2[size.segments].variant = kSegmentCore;
  a.partCount2 = static_cast<int16_t>(size.segments + 1);
  a.posX += 140;
  a.posY -= 20;
}

// Entries are commanded 0, 7, 1, 8, ... 5, 12 and again from 0. Where an
// entry is the middle segment, the core or past the last part, the command
// does nothing: those never fire.
void RunRing(Actor& a) {
  a.angle = static_cast<int16_t>(
      WrapAngle(a.angle + (a.param == kParamTurnsLeft ? -kTurnStep : kTurnStep)));
  if (DistanceSquared(gPlayerX, gPlayerY, a.posX, a.posY) < kFiringRangeSquared &&
      IsRankTiming(a, 60, 10)) {
    CommandNextOfPair(a, a.parts2, kPairs, kPairDistance);
  }
}

void SetUpSegment(ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  if (p.variant == kSegmentCore) {
    SetUpPart(parts, index,
              {.hitPoints = 120, .radius = 12, .circleX = 9, .hitKind = HitKindShootableHarmful,
               .drawMarginX = 32, .drawMarginY = 32, .frame = p.variant});
  } else {
    // Stops shots and kills on contact, but takes no damage.
    SetUpPart(parts, index,
              {.radius = 16, .hitKind = HitKindShootableHarmful, .drawMarginX = 32,
               .drawMarginY = 32, .frame = p.variant});
  }
}

void FireSegment(ActorPart& p) {
  p.command = 0;
  // On easy at low rank the command is used up without a shot.
  if (!IsAboveEasyOrHighRank()) return;
  SpawnEnemyBullet(Stage4BulletTypeWorldShot, p.angle, ScaleBulletSpeed(kShotSpeed),
                   RotateOffsetX(p.posX, kShotMuzzle, 0, p.angle),
                   RotateOffsetY(p.posY, kShotMuzzle, 0, p.angle), 1);
}

void Burst(ActorPart& p) {
  const int angle = RuntimeRandom() % 1024;
  SpawnEffect(EffectTypeExplosionSmall, p.posX, p.posY, angle, 0, 0);
  ++p.frame;
  p.counter1 = 1;
  RequestSoundEffect(SoundEffectEnemyDeath1);
}

}  // namespace

void Stage4RotatingRing(short slot) {
  Actor& a = gActorPoolB[slot];
  if (a.state == ActorStateSpawned) {
    SetUpRing(slot);
  } else if (a.state == ActorStateActive) {
    RunRing(a);
  }
}

void Stage4RingSegmentPart(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  const Actor& ring = pool[slot];
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (p.state == ActorStateSpawned) SetUpSegment(parts, index);
  if (p.state == ActorStateActive) {
    if (SyncPartToOwner(pool, slot, parts, index, 1) == 0) return;
    if (p.state == ActorStateActive) {
      p.angle = static_cast<int16_t>(AngleToPoint(p.posX, p.posY, ring.posX, ring.posY));
      if (p.command > 0 && p.frame == 0) FireSegment(p);
      const ActorPart& core = parts[ring.partCount2 - 1];
      if (p.variant != kSegmentCore && core.state >= ActorStateDestroyed && p.counter1 == 0) {
        Burst(p);
      }
    }
  }
  if (p.state == ActorStateDestroyed) {
    p.state = ActorStateDying;
    p.frame = -1;
  }
}
