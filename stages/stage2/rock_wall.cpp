// Stage 2's rock wall: an invisible column whose two rock blocks scroll
// endlessly up or down through a 600 px band, each carrying two cores and
// two orb cannons; and the ion orbs those cannons throw.
//
// Wall fields: param picks the blocks' motion (0 up, 1 down, 2 fast up,
// 3 fast down, anything else still); nothing else.
// Block part: command is its wrap marker (8 after a wrap, counting down);
// offsetAcross its place in the band.
// Core and cannon parts: frame 0 is a core, 1 a cannon (variant % 2);
// counter0 is a cannon's burst step; command copies the link's wrap marker
// while the piece is down.
// Orb fields: counter0 is the brightness step (0, 4, 8, 12) added to the
// animation frame.
#include "core/game_state.h"
#include "core/sound.h"
#include "engine/actors.h"
#include "engine/angles.h"
#include "engine/effects.h"
#include "engine/frame_count.h"
#include "engine/hit_geometry.h"
#include "engine/rank_score.h"
#include "stages/common/part_steps.h"
#include "stages/stage2/ship_steps.h"
#include "stages/stage2/stage2_handlers.h"
#include "stages/stage2/stage2_types.h"

namespace {

constexpr int kWallPieceCount = 10;
constexpr short kFrameCore = 0;
constexpr short kFrameCannon = 1;
constexpr int kCoreHitPoints = 160;

// A block that wraps marks it; its pieces come back when the marker reads 6.
constexpr short kWrapMarker = 8;
constexpr short kRearmMarker = 6;
constexpr double kBandHalf = 300;

// The orb's brightness steps; harmless until the last.
constexpr int kOrbBrightStep = 4;
constexpr int kOrbFullBright = 12;

struct WallPiece {
  int kind;
  double along, across;
  short angle;
  short variant;
  short link;  // -1: the wall itself
};

// Blocks 300 px apart; on each a core at either side, and a cannon over
// each core, throwing outward.
constexpr int kBlock = Stage2PartKindRockWallBlock;
constexpr int kPiece = Stage2PartKindWallCannon;
constexpr WallPiece kWallPieces[kWallPieceCount] = {
    {kBlock, 0, -150, kAngleRight, 0, -1}, {kBlock, 0, 150, kAngleRight, 0, -1},
    {kPiece, 40, 0, kAngleRight, 0, 0},    {kPiece, -40, 0, kAngleLeft, 2, 0},
    {kPiece, 40, 0, kAngleRight, 0, 1},    {kPiece, -40, 0, kAngleLeft, 2, 1},
    {kPiece, 0, 0, kAngleRight, 1, 2},     {kPiece, 0, 0, kAngleLeft, 3, 3},
    {kPiece, 0, 0, kAngleRight, 1, 4},     {kPiece, 0, 0, kAngleLeft, 3, 5},
};

void SetUpWall(short slot) {
  Actor& a = gActorPoolB[slot];
  SetUpBody(gActorPoolB, slot,
            {.hitKind = HitKindNone,
             .cullMarginX = 160,
             .cullMarginY = 160,
             .frame = -1,
             .keepsFrameCounter = true});
  a.velX = a.velY = 0;
  a.phase = 0;
  a.counter0 = a.counter1 = 0;
  a.aux1 = a.aux2 = 0;
  a.solid = 1;
  a.posX += 60;
  a.posY += 20;
  for (short i = 0; i < kWallPieceCount; ++i) {
    const WallPiece& w = kWallPieces[i];
    InitPart(a.parts2, i, w.kind, w.along, w.across, w.angle, 0);
    a.parts2[i].variant = w.variant;
    a.parts2[i].linkedPart = w.link;
  }
  a.partCount2 = kWallPieceCount;
}

// Pixels per frame across the band for the wall's parameter.
double BlockStep(short param) {
  const bool fast = GetDifficulty() >= DifficultyHard;
  switch (param) {
    case 0:
      return fast ? -1.2 : -0.8;
    case 1:
      return fast ? 1.2 : 0.8;
    case 2:
      return fast ? -1.8 : -1.6;
    case 3:
      return fast ? 1.8 : 1.6;
    default:
      return 0;
  }
}

void RunBlock(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  if (p.command > 0) --p.command;
  if (SyncPartToOwner(pool, slot, parts, index, 1) == 0) return;
  MarkSolidPartsPresent();
  p.offsetAcross += BlockStep(pool[slot].param);
  if (p.offsetAcross < -kBandHalf) {
    p.offsetAcross += 2 * kBandHalf;
    p.command = kWrapMarker;
  } else if (p.offsetAcross > kBandHalf) {
    p.offsetAcross -= 2 * kBandHalf;
    p.command = kWrapMarker;
  }
}

// A core can be shot; a cannon cannot, and guards it above and below.
void SetUpCannonOrCore(ActorPart* parts, short index) {
  if (parts[index].variant % 2 == kFrameCore) {
    SetUpPart(parts, index,
              {.hitPoints = kCoreHitPoints,
               .radius = 20,
               .hitKind = HitKindShootableHarmful,
               .drawMarginX = 20,
               .drawMarginY = 40,
               .frame = kFrameCore});
    return;
  }
  SetUpPart(parts, index,
            {.radius = 14,
             .circleY = -40,
             .hitKind = HitKindShootableHarmful,
             .drawMarginX = 20,
             .drawMarginY = 60,
             .frame = kFrameCannon});
  SetPartHitCircle(parts, index, 1, 14, 0, 40);
}

// Two orbs, from above and below the barrel, outward within 64 steps.
void ThrowOrbPair(const ActorPart& p) {
  const bool right = p.angle == kAngleRight;
  const double x = right ? p.posX + 20 : p.posX - 20;
  const int level = right ? kAngleRight : kAngleLeft;
  static const double kMuzzleAcross[2] = {-38, 38};
  for (const double dy : kMuzzleAcross) {
    const int draw = RuntimeRandom();
    const int angle = WrapAngle(level - 64 + draw % 129);
    SpawnActorB(x, p.posY + dy, Stage2PoolBTypeIonOrb, static_cast<short>(angle), -1, 1);
  }
}

// A burst of five pairs, ten frames apart, on the owner's rank timing.
void RunCannon(const Actor& owner, ActorPart& p) {
  if (p.frameCounter % ScaleIntervalByRank(220, owner.rankAtSpawn) ==
      ScaleIntervalByRank(80, owner.rankAtSpawn)) {
    p.counter0 = 1;
  }
  if (p.counter0 <= 0) return;
  ++p.counter0;
  if (p.counter0 % 10 == 0) ThrowOrbPair(p);
  if (p.counter0 >= 50) p.counter0 = 0;
}

// Down: hidden, waiting for the wrap marker to come down the links.
void WaitToRearm(ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  const ActorPart& link = parts[p.linkedPart];
  p.command = link.command;
  p.frame = -1;
  if (link.command != kRearmMarker) return;
  SyncPartToPart(parts, p.linkedPart, parts, index);
  p.state = ActorStateActive;
  p.hitPoints = p.maxHitPoints = ScaleHitPoints(kCoreHitPoints);
  p.frame = p.variant % 2;
  if (p.frame == kFrameCannon) p.hitPoints = p.maxHitPoints = p.scoreValue = -1;
}

// ---- Ion orb ----

// Harmless and not shootable while it fades in; its hit points scale
// twice with the power rank.
void SetUpOrb(short slot) {
  Actor& a = gActorPoolB[slot];
  SetUpBody(gActorPoolB, slot,
            {.hitPoints = ScaleHitPoints(5),
             .radius = 12,
             .hitKind = HitKindNone,
             .cullMarginX = 40,
             .cullMarginY = 40,
             .drawMarginX = 16,
             .drawMarginY = 16,
             .keepsFrameCounter = true});
  a.velX = a.velY = 0;
  a.heading = a.angle;
  a.angle = static_cast<int16_t>(RuntimeRandom() % 1024);
  a.speed = 2.5;
  a.phase = 0;
  a.counter0 = a.counter1 = a.counter2 = a.counter3 = 0;
  a.aux1 = a.aux2 = 0;
  a.blend = kAdditiveFullBlend;
}

int OrbFrame(const Actor& a) { return (gStageFrame / 2) % 4 + a.counter0; }

void RunOrb(Actor& a) {
  if (a.frameCounter > 0 && a.frameCounter % 3 == 0 && a.counter0 < kOrbFullBright) {
    a.counter0 += kOrbBrightStep;
  }
  if (a.counter0 >= kOrbFullBright) a.hitKind = HitKindShootableHarmful;
  a.frame = OrbFrame(a);
  const double oldX = a.posX;
  const double oldY = a.posY;
  FlyAlongHeading(a);
  a.angle = 0;
  TestTerrainAndSolids(a, oldX, oldY);
  if (gMusicPhase != 0) a.state = ActorStateDestroyed;
}

// Dims a step every second frame where it stopped, then goes.
void FadeOrb(Actor& a) {
  if (a.frameCounter > 0 && a.frameCounter % 2 == 0) a.counter0 -= kOrbBrightStep;
  if (a.counter0 < 0) {
    a.state = ActorStateFree;
  } else {
    a.frame = OrbFrame(a);
  }
}

}  // namespace

void Stage2ScrollingRockWall(short slot) {
  Actor& a = gActorPoolB[slot];
  if (a.state == ActorStateSpawned) {
    SetUpWall(slot);
  } else if (a.state == ActorStateActive) {
    // Never marks itself solid: its hit kind stays 0. Its blocks are what blocks.
    if (a.hitKind > 0) MarkSolidActorsPresent();
  } else if (a.state >= ActorStateDestroyed) {
    a.state = ActorStateFree;
  }
}

void Stage2RockWallBlockPart(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (p.state == ActorStateSpawned) {
    SetUpPart(parts, index, {.drawMarginX = 80, .drawMarginY = 100});
    SetPartSolidBox(parts, index, 40, 60);
  }
  if (p.state == ActorStateActive) RunBlock(pool, slot, parts, index);
}

void Stage2WallCannonPart(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (p.state == ActorStateSpawned) SetUpCannonOrCore(parts, index);
  if (p.state == ActorStateActive) {
    if (SyncPartToPart(parts, p.linkedPart, parts, index) == 0) return;
    if (p.state == ActorStateActive && p.frame == kFrameCannon) RunCannon(pool[slot], p);
  }
  if (p.state == ActorStateDestroyed) {
    SpawnSmallExplosion(p.posX, p.posY - 40, 1, -1);
    SpawnSmallExplosion(p.posX, p.posY, 1, -1);
    SpawnSmallExplosion(p.posX, p.posY + 40, 1, -1);
    p.state = ActorStateDying;
  }
  if (p.state == ActorStateDying) WaitToRearm(parts, index);
}

void Stage2IonOrb(short slot) {
  Actor& a = gActorPoolB[slot];
  if (a.state == ActorStateSpawned) {
    // No orbs during a boss warning or fight.
    if (gMusicPhase != 0) {
      a.state = ActorStateFree;
      return;
    }
    SetUpOrb(slot);
  } else if (a.state == ActorStateActive) {
    RunOrb(a);
  } else if (a.state == ActorStateDying) {
    FadeOrb(a);
  }
  if (a.state == ActorStateDestroyed) {
    a.frameCounter = 0;
    a.state = ActorStateDying;
  }
}
