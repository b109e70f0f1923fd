// Three of the fortress's solid blocks: the crusher that slams when the
// player passes under or over it, the cage of two bars with a shootable
// core between them, and the block whose two doors close and open on a
// beat. The blocks stay fixed in the world; only their parts move.
//
// Crusher: aux1 its rest y, aux2 its slam y; counter0 the slam (0 resting,
// 1 slamming, 2 to 31 holding, 32 returning); counter1 the frames since it
// last came back to rest.
// Crusher block: the solid box that rides the crusher.
// Bar: variant 0 the left bar, 1 the right; counter0 the frames since it
// was last thrown out; offsetAlong its x offset (home ±40, thrown to ±120).
// Cage core: its circles follow the bars.
// Door: variants 0 and 1 the plates across the passage, 2 and 3 the posts;
// aux1 the closed offset across, aux2 the open one; counter0 the door (0
// open, 1 closing, 2 to 15 holding closed, 16 opening).
#include <cmath>

#include "core/game_state.h"
#include "core/sound.h"
#include "engine/actors.h"
#include "engine/angles.h"
#include "engine/effects.h"
#include "engine/frame_count.h"
#include "engine/hit_geometry.h"
#include "engine/rank_score.h"
#include "stages/common/holder_steps.h"
#include "stages/common/part_steps.h"
#include "stages/stage6/stage6_handlers.h"
#include "stages/stage6/stage6_types.h"

namespace {

constexpr int kBlockCullMargin = 160;

// Crusher.
constexpr double kCrusherShiftX = 60;
constexpr double kCrusherShiftY = 100;
constexpr double kSlamDistance = 160;
constexpr short kParamSlamsUp = 0;
constexpr int kRestFrames = 24;
constexpr double kPlayerReach = 60;
// Below hard, and on hard and insane.
constexpr double kSlamSpeed[2] = {3, 6};
constexpr double kReturnSpeed[2] = {1, 2};

enum CrusherStep : int {
  kCrusherResting = 0,
  kCrusherSlamming = 1,
  kCrusherHoldFirst = 2,
  kCrusherReturning = 32,
};

// Cage.
constexpr short kLeftBar = 0;
constexpr short kRightBar = 1;
constexpr short kCoreIndex = 2;
constexpr double kBarHome = 40;
constexpr double kBarThrown = 120;
constexpr double kBarReturnStep = 2;
constexpr int kBarRestFrames = 60;
constexpr int kCoreHitPoints = 120;
constexpr short kCoreRadius = 17;
constexpr short kCoreCircleSpacing = 28;
// The core can be hit only while the left bar is nearer than this.
constexpr int kCoreOpenReach = 119;
constexpr int kCoreDrawMargin = 120;

// Doors.
constexpr short kDoorCount = 2;
constexpr double kDoorPlateAcross = 34;
constexpr double kDoorTravel = 80;
constexpr double kDoorStep = 4;
constexpr short kDoorBeatPeriod = 120;
constexpr short kDoorBeatPhase = 30;
constexpr short kFirstPostVariant = 2;
constexpr int kPostFrame = 2;
constexpr int kDoorDrawMargin = 40;

enum DoorStep : short {
  kDoorOpen = 0,
  kDoorClosing = 1,
  kDoorHoldFirst = 2,
  kDoorOpening = 16,
};

struct DoorShape {
  short halfWidth, halfHeight;
  double openDirection;  // from the closed offset across
};

constexpr DoorShape kDoorShapes[] = {{40, 5, 1}, {40, 5, -1}, {8, 40, 1}, {8, 40, -1}};

int BarFrame() { return (gStageFrame / 4) % 4; }

// Sets its position and counters; the part set-ups do the rest.
void SetUpCrusher(short slot) {
  Actor& a = gActorPoolB[slot];
  SetUpHolder(slot, kBlockCullMargin);
  a.posX += kCrusherShiftX;
  const bool slamsUp = a.param == kParamSlamsUp;
  a.posY += slamsUp ? kCrusherShiftY : -kCrusherShiftY;
  a.aux1 = a.posY;
  a.aux2 = slamsUp ? a.posY - kSlamDistance : a.posY + kSlamDistance;
  a.counter1 = kRestFrames;
  InitPart(a.parts2, 0, Stage6PartKindCrusherBlock, 0, 0, 0, 0);
  a.partCount2 = 1;
}

void RunCrusher(Actor& a) {
  ++a.counter1;
  if (a.counter0 == kCrusherResting && a.counter1 >= kRestFrames &&
      AbsoluteValue(gPlayerX - a.posX) < kPlayerReach) {
    a.counter0 = kCrusherSlamming;
  }
  const int tier = GetDifficulty() >= DifficultyHard ? 1 : 0;
  if (a.counter0 == kCrusherSlamming) {
    a.posY = ApproachValue(a.posY, kSlamSpeed[tier], a.aux2);
    if (a.posY == a.aux2) {
      a.counter0 = kCrusherHoldFirst;
      RequestSoundEffect(SoundEffectStageSlot5);
    }
  }
  // The hold counts from the frame of arrival, and the frame it ends
  // already makes the first return step.
  if (a.counter0 >= kCrusherHoldFirst && a.counter0 < kCrusherReturning) ++a.counter0;
  if (a.counter0 == kCrusherReturning) {
    a.posY = ApproachValue(a.posY, kReturnSpeed[tier], a.aux1);
    if (a.posY == a.aux1) {
      a.counter0 = kCrusherResting;
      a.counter1 = 0;
    }
  }
}

void SetUpCage(short slot) {
  Actor& a = gActorPoolB[slot];
  SetUpHolder(slot, kBlockCullMargin, {.frame = 0, .drawMarginX = 80, .drawMarginY = 20});
  a.posX += 60;
  a.posY += 20;
  InitPart(a.parts1, kLeftBar, Stage6PartKindBreakableBar, -kBarHome, 0, 0, 0);
  a.parts1[kLeftBar].variant = kLeftBar;
  InitPart(a.parts1, kRightBar, Stage6PartKindBreakableBar, kBarHome, 0, 0, 0);
  a.parts1[kRightBar].variant = kRightBar;
  InitPart(a.parts1, kCoreIndex, Stage6PartKindCageCore, 0, 0, 0, 0);
  a.partCount1 = 3;
}

double BarSide(const ActorPart& bar) { return bar.variant == kLeftBar ? -1 : 1; }

void RunBar(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  if (SyncPartToOwner(pool, slot, parts, index, 1) == 0) return;
  MarkSolidPartsPresent();
  if (++p.counter0 > kBarRestFrames) {
    p.offsetAlong = ApproachValue(p.offsetAlong, kBarReturnStep, BarSide(p) * kBarHome);
  }
  p.frame = BarFrame();
}

// Broken: thrown out to the sides, in two small blasts where it stood.
void ThrowBar(ActorPart& p) {
  p.counter0 = 0;
  p.state = ActorStateActive;
  p.hitPoints = p.maxHitPoints = -1;
  p.offsetAlong = BarSide(p) * kBarThrown;
  SpawnTinyExplosion(p.posX - 20, p.posY, 1);
  SpawnTinyExplosion(p.posX + 20, p.posY, 1);
}

// The core is hit where the bars are.
void PlaceCoreCircles(ActorPart* parts, short index) {
  const int left = static_cast<int>(parts[kLeftBar].offsetAlong);
  const int right = static_cast<int>(parts[kRightBar].offsetAlong);
  const HitCircle circles[6] = {
      {kCoreRadius, static_cast<short>(left - kCoreCircleSpacing), 0},
      {kCoreRadius, static_cast<short>(left), 0},
      {kCoreRadius, static_cast<short>(left + kCoreCircleSpacing), 0},
      {kCoreRadius, static_cast<short>(right - kCoreCircleSpacing), 0},
      {kCoreRadius, static_cast<short>(right), 0},
      {kCoreRadius, static_cast<short>(right + kCoreCircleSpacing), 0},
  };
  SetPartCircles(parts, index, circles, 6, false);
  if (std::abs(left) < kCoreOpenReach) parts[index].hitKind = HitKindShootableOnly;
}

void SetUpCore(ActorPart* parts, short index) {
  SetUpPart(parts, index,
            {.hitPoints = kCoreHitPoints, .hitKind = HitKindShootableOnly,
             .drawMarginX = kCoreDrawMargin, .drawMarginY = kCoreDrawMargin});
  PlaceCoreCircles(parts, index);
}

// Broken: whole again at once, but the bars fly apart and it cannot be hit
// until the left one is back.
void BreakCore(ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  p.state = ActorStateActive;
  p.hitPoints = p.maxHitPoints = ScaleHitPoints(kCoreHitPoints);
  parts[kLeftBar].state = ActorStateDestroyed;
  parts[kRightBar].state = ActorStateDestroyed;
  p.hitKind = HitKindNone;
}

void SetUpDoorBlock(short slot) {
  Actor& a = gActorPoolB[slot];
  SetUpHolder(slot, kBlockCullMargin);
  a.posX += 20;
  a.posY += 20;
  const bool first = a.param == 0;
  // The plate first, then the post.
  InitPart(a.parts2, 1, Stage6PartKindSlidingDoor, 0, first ? -kDoorPlateAcross : kDoorPlateAcross,
           0, 0);
  a.parts2[1].variant = first ? 0 : 1;
  InitPart(a.parts2, 0, Stage6PartKindSlidingDoor, 0, 0, 0, 0);
  a.parts2[0].variant = first ? kFirstPostVariant : kFirstPostVariant + 1;
  a.partCount2 = kDoorCount;
}

void SetUpDoor(ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  const DoorShape& shape = kDoorShapes[p.variant];
  SetUpPart(parts, index,
            {.drawMarginX = kDoorDrawMargin, .drawMarginY = kDoorDrawMargin,
             .frame = p.variant < kFirstPostVariant ? p.variant : kPostFrame});
  SetPartSolidBox(parts, index, shape.halfWidth, shape.halfHeight);
  p.aux1 = p.offsetAcross;
  p.aux2 = p.offsetAcross + shape.openDirection * kDoorTravel;
  p.offsetAcross = p.aux2;
}

void RunDoor(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  if (SyncPartToOwner(pool, slot, parts, index, 1) == 0) return;
  MarkSolidPartsPresent();
  const short rank = pool[slot].rankAtSpawn;
  // A beat that falls while the door moves starts the closing anew.
  if (p.frameCounter % ScaleIntervalFlat(kDoorBeatPeriod, rank) ==
      ScaleIntervalFlat(kDoorBeatPhase, rank)) {
    p.counter0 = kDoorClosing;
  }
  if (p.counter0 == kDoorClosing) {
    p.offsetAcross = ApproachValue(p.offsetAcross, kDoorStep, p.aux1);
    if (p.offsetAcross == p.aux1) p.counter0 = kDoorHoldFirst;
  }
  // As the crusher's hold: counted from the frame of arrival.
  if (p.counter0 >= kDoorHoldFirst && p.counter0 < kDoorOpening) ++p.counter0;
  if (p.counter0 == kDoorOpening) {
    p.offsetAcross = ApproachValue(p.offsetAcross, kDoorStep, p.aux2);
    if (p.offsetAcross == p.aux2) p.counter0 = kDoorOpen;
  }
}

}  // namespace

void Stage6Crusher(short slot) {
  Actor& a = gActorPoolB[slot];
  if (a.state == ActorStateSpawned) {
    SetUpCrusher(slot);
  } else if (a.state == ActorStateActive) {
    RunCrusher(a);
  } else {
    FreeHolderIfDestroyed(slot);
  }
}

void Stage6CrusherBlockPart(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (p.state == ActorStateSpawned) {
    SetUpPart(parts, index, {.drawMarginX = 80, .drawMarginY = 120});
    SetPartSolidBox(parts, index, 80, 120);
  }
  if (p.state == ActorStateActive && SyncPartToOwner(pool, slot, parts, index, 1) != 0) {
    MarkSolidPartsPresent();
  }
}

void Stage6BarCage(short slot) {
  if (gActorPoolB[slot].state == ActorStateSpawned) {
    SetUpCage(slot);
    return;
  }
  FreeHolderIfDestroyed(slot);
}

void Stage6BreakableBarPart(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (p.state == ActorStateSpawned) {
    SetUpPart(parts, index, {.drawMarginX = 40, .drawMarginY = 10, .frame = BarFrame()});
    SetPartSolidBox(parts, index, 40, 9);
  }
  if (p.state == ActorStateActive) RunBar(pool, slot, parts, index);
  if (p.state == ActorStateDestroyed) ThrowBar(p);
}

void Stage6CageCorePart(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (p.state == ActorStateSpawned) SetUpCore(parts, index);
  if (p.state == ActorStateActive && SyncPartToOwner(pool, slot, parts, index, 1) != 0 &&
      p.state == ActorStateActive) {
    PlaceCoreCircles(parts, index);
  }
  if (p.state == ActorStateDestroyed) BreakCore(parts, index);
}

void Stage6DoorBlock(short slot) {
  if (gActorPoolB[slot].state == ActorStateSpawned) {
    SetUpDoorBlock(slot);
    return;
  }
  FreeHolderIfDestroyed(slot);
}

void Stage6SlidingDoorPart(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (p.state == ActorStateSpawned) SetUpDoor(parts, index);
  if (p.state == ActorStateActive) RunDoor(pool, slot, parts, index);
  ExplodeIfDestroyed(p);
}
