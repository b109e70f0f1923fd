// The swooping craft: it waits fixed to the terrain until the view has
// carried it past screen x 480, then accelerates away along a slanting
// line, spinning once its opening animation is over. It never fires.
//
// param: 1 the diving variant, anything else the climbing one;
// phase: 0 waiting, 1 flying; heading: its fixed line of flight;
// angle: the sprite's spin only.
#include "engine/actors.h"
#include "engine/angles.h"
#include "engine/camera.h"
#include "engine/hit_geometry.h"
#include "stages/stage4/stage4_handlers.h"

namespace {

constexpr short kParamDiving = 1;

enum CraftPhase : int16_t { kWaiting = 0, kFlying = 1 };

// What tells the two variants apart.
struct CraftVariant {
  int heading;
  int firstFrame;
  int lastFrame;
  int spin;
  double entryShiftY;
};
constexpr CraftVariant kDiving{288, 0, 5, 8, 5};
constexpr CraftVariant kClimbing{736, 6, 11, -8, -5};

constexpr double kStartScreenX = 480;
constexpr double kAcceleration = 0.08;
constexpr int kFrameStepInterval = 4;

const CraftVariant& VariantOf(const Actor& a) {
  return a.param == kParamDiving ? kDiving : kClimbing;
}

void SetUpCraft(short slot) {
  Actor& a = gActorPoolB[slot];
  const CraftVariant& v = VariantOf(a);
  SetUpBody(gActorPoolB, slot,
            {.hitPoints = 80, .radius = 16, .cullMarginX = 80, .cullMarginY = 80,
             .drawMarginX = 40, .drawMarginY = 40, .frame = v.firstFrame});
  // The nose and tail circles turn with the sprite.
  SetActorHitCircle(gActorPoolB, slot, 1, 7, -22, 0);
  SetActorHitCircle(gActorPoolB, slot, 2, 7, 22, 0);
  a.velX = a.velY = 0;
  a.speed = 0;
  a.angle = 0;
  a.heading = static_cast<int16_t>(v.heading);
  a.phase = kWaiting;
  a.posX += 20;
  a.posY += v.entryShiftY;
}

void RunCraft(Actor& a) {
  const CraftVariant& v = VariantOf(a);
  if (a.phase == kWaiting && ScreenToWorldX(kStartScreenX) > a.posX) a.phase = kFlying;
  if (a.phase > kWaiting) {
    a.speed += kAcceleration;
    if (a.frameCounter % kFrameStepInterval == 0) ++a.frame;
    if (a.frame >= v.lastFrame) {
      a.frame = static_cast<int16_t>(v.lastFrame);
      a.angle = static_cast<int16_t>(WrapAngle(a.angle + v.spin));
    }
  }
  // World coordinates: no scroll step.
  const int heading = WrapAngle(a.heading);
  a.velX = a.speed * gCosineTable[heading];
  a.velY = a.speed * gSineTable[heading];
  a.posX += a.velX;
  a.posY += a.velY;
}

}  // namespace

void Stage4SwoopingCraft(short slot) {
  Actor& a = gActorPoolB[slot];
  if (a.state == ActorStateSpawned) {
    SetUpCraft(slot);
  } else if (a.state == ActorStateActive) {
    RunCraft(a);
  }
  DieWithSmallExplosion(a);
}
