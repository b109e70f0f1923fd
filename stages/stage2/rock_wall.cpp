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
#include "engine/actors.h"
#include "engine/angles.h"
#include "engine/effects.h"
#include "engine/hit_geometry.h"
#include "engine/rank_score.h"
#include "shell/game_state.h"
#include "shell/sound.h"
#include "stages/stage2/stage2_handlers.h"

namespace {

constexpr int kPoolBTypeIonOrb = 18;
constexpr int kPartKindRockWallBlock = 9;
constexpr int kPartKindWallCannon = 10;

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
constexpr WallPiece kWallPieces[kWallPieceCount] = {
    {kPartKindRockWallBlock, 0, -150, 0, 0, -1}, {kPartKindRockWallBlock, 0, 150, 0, 0, -1},
    {kPartKindWallCannon, 40, 0, 0, 0, 0},       {kPartKindWallCannon, -40, 0, 512, 2, 0},
    {kPartKindWallCannon, 40, 0, 0, 0, 1},       {kPartKindWallCannon, -40, 0, 512, 2, 1},
    {kPartKindWallCannon, 0, 0, 0, 1, 2},        {kPartKindWallCannon, 0, 0, 512, 3, 3},
    {kPartKindWallCannon, 0, 0, 0, 1, 4},        {kPartKindWallCannon, 0, 0, 512, 3, 5},
};

void AdvancePartFrame(ActorPart& p) { p.frameCounter = (p.frameCounter + 1) % 65535; }

// What every wall part's set-up starts with.
void StartPartSetUp(ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  p.state = ActorStateActive;
  ClearPartHitCircles(parts, index);
  p.command = 0;
  p.counter0 = p.counter1 = 0;
}

void SetUpWall(short slot) {
  Actor& a = gActorPoolB[slot];
  a.state = ActorStateActive;
  a.hitPoints = a.maxHitPoints = a.scoreValue = -1;
  a.frame = -1;
  a.velX = a.velY = 0;
  ClearActorHitCircles(gActorPoolB, slot);
  a.hitKind = HitKindNone;
  a.phase = 0;
  a.counter0 = a.counter1 = 0;
  a.aux1 = a.aux2 = 0;
  a.cullMarginX = a.cullMarginY = 160;
  a.drawMarginX = a.drawMarginY = 0;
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

void SetUpCannonOrCore(ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  StartPartSetUp(parts, index);
  p.hitPoints = p.maxHitPoints = p.scoreValue = ScaleHitPoints(kCoreHitPoints);
  p.frame = p.variant % 2;
  p.hitKind = HitKindShootableHarmful;
  if (p.frame == kFrameCannon) {
    p.hitPoints = p.maxHitPoints = p.scoreValue = -1;
    SetPartHitCircle(parts, index, 0, 14, 0, -40);
    SetPartHitCircle(parts, index, 1, 14, 0, 40);
    p.drawMarginX = 20;
    p.drawMarginY = 60;
  } else {
    SetPartHitCircle(parts, index, 0, 20, 0, 0);
    p.drawMarginX = 20;
    p.drawMarginY = 40;
  }
}

// Two orbs, from above and below the barrel, outward within 64 steps.
void ThrowOrbPair(const ActorPart& p) {
  const bool right = p.angle == 0;
  const double x = right ? p.posX + 20 : p.posX - 20;
  static const double kMuzzleAcross[2] = {-38, 38};
  for (const double dy : kMuzzleAcross) {
    const int draw = RuntimeRandom();
    const int angle = right ? WrapAngle(draw % 129 - 64) : WrapAngle(448 + draw % 129);
    SpawnActorB(x, p.posY + dy, kPoolBTypeIonOrb, static_cast<short>(angle), -1, 1);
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

void SetUpOrb(short slot) {
  Actor& a = gActorPoolB[slot];
  a.state = ActorStateActive;
  a.hitPoints = a.maxHitPoints = a.scoreValue = ScaleHitPoints(ScaleHitPoints(5));
  a.frame = 0;
  a.velX = a.velY = 0;
  a.heading = a.angle;
  a.angle = static_cast<int16_t>(RuntimeRandom() % 1024);
  a.speed = 2.5;
  ClearActorHitCircles(gActorPoolB, slot);
  SetActorHitCircle(gActorPoolB, slot, 0, 12, 0, 0);
  a.drawMarginX = a.drawMarginY = 16;
  a.hitKind = HitKindNone;
  a.phase = 0;
  a.counter0 = a.counter1 = a.counter2 = a.counter3 = 0;
  a.aux1 = a.aux2 = 0;
  a.cullMarginX = a.cullMarginY = 40;
  a.blend = 511;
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
  AdvancePartFrame(p);
  if (p.state == ActorStateSpawned) {
    StartPartSetUp(parts, index);
    p.hitPoints = p.maxHitPoints = p.scoreValue = -1;
    p.frame = 0;
    p.drawMarginX = 80;
    p.drawMarginY = 100;
    SetPartSolidBox(parts, index, 40, 60);
  }
  if (p.state == ActorStateActive) RunBlock(pool, slot, parts, index);
}

void Stage2WallCannonPart(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  AdvancePartFrame(p);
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
