// The explosion chain of the ending flight: a wall of fire that drifts
// across the middle of the screen setting off explosions around itself
// until the white-out, then places the ship for the ending to come.
// Fields: aux1 its screen x, aux2 its screen step; its screen y is fixed.
#include "core/game_state.h"
#include "engine/actors.h"
#include "engine/angles.h"
#include "engine/camera.h"
#include "engine/effects.h"
#include "engine/stage_script.h"
#include "stages/stage7/stage7_handlers.h"
#include "stages/stage7/stage7_types.h"

namespace {

constexpr double kChainStartScreenX = -160;
constexpr double kChainStep = 0.8;
constexpr double kChainScreenY = 240;
constexpr int kBlastReach = 240;      // explosions within this of the chain
constexpr int kOnScreenMargin = 60;  // and no further than this off the screen
// The white-out is complete once the fade is past this.
constexpr short kWhiteOutFade = 250;

// The ship after the white-out: gliding back in from the left edge in the
// good ending, out of view in the bad one.
constexpr double kGoodEndingShipScreenX = -40;
constexpr double kGoodEndingShipSpeed = 0.1;
constexpr double kBadEndingShipScreenX = -100;

enum class Blast { None, Shockwave, Large, Medium, Small };

// Counts 0 mod 48, 7 mod 16, 3 mod 8 and 5 mod 8 never meet.
Blast BlastOnCount(int count) {
  if (count % 48 == 0) return Blast::Shockwave;
  if (count % 16 == 7) return Blast::Large;
  if (count % 8 == 3) return Blast::Medium;
  if (count % 8 == 5) return Blast::Small;
  return Blast::None;
}

void SetOffBlast(const Actor& a) {
  const Blast blast = BlastOnCount(a.frameCounter);
  if (blast == Blast::None) return;
  // Both draws every time, on the screen or not: replays count them.
  const int dx = RuntimeRandom() % (2 * kBlastReach + 1) - kBlastReach;
  const int dy = RuntimeRandom() % (2 * kBlastReach + 1) - kBlastReach;
  const double x = a.posX + dx;
  const double y = a.posY + dy;
  if (IsOffView(x, y, kOnScreenMargin, 0)) return;
  constexpr short kDefaultSound = -1;
  switch (blast) {
    case Blast::Shockwave:
      SpawnEffect(EffectTypeShockwave, x, y, 0, 0, 0);
      break;
    case Blast::Large:
      SpawnLargeExplosion(x, y, 0, kDefaultSound);
      break;
    case Blast::Medium:
      SpawnMediumExplosion(x, y, 0, kDefaultSound);
      break;
    case Blast::Small:
      SpawnSmallExplosion(x, y, 0, kDefaultSound);
      break;
    case Blast::None:
      break;
  }
}

void SetUpChain(short slot) {
  Actor& a = gActorPoolA[slot];
  SetUpBody(gActorPoolA, slot,
            {.hitKind = HitKindNone, .cullMarginX = 660, .cullMarginY = 4288, .drawMarginX = 240,
             .drawMarginY = 240});
  a.blend = kAdditiveFullBlend;
  a.aux1 = kChainStartScreenX;
  a.aux2 = kChainStep;
  a.posX = ScreenToWorldX(a.aux1);
  a.posY = ScreenToWorldY(kChainScreenY);
  a.phase = 0;
  a.counter0 = a.counter1 = a.counter2 = a.counter3 = 0;
}

void PlaceShipForEnding() {
  gEndingShipSpeed = 0;
  if (NoContinueUsed()) {
    gEndingShipScreenX = kGoodEndingShipScreenX;
    gEndingShipSpeed = kGoodEndingShipSpeed;
  } else {
    gEndingShipScreenX = kBadEndingShipScreenX;
  }
  gPlayerX = ScreenToWorldX(gEndingShipScreenX);
}

}  // namespace

void Stage7ExplosionChain(short slot) {
  Actor& a = gActorPoolA[slot];
  if (a.state == ActorStateSpawned) SetUpChain(slot);
  if (a.state != ActorStateActive) return;

  a.aux1 += a.aux2;
  a.posX = ScreenToWorldX(a.aux1);
  a.posY = ScreenToWorldY(kChainScreenY);
  SetOffBlast(a);

  if (gScreenFade > kWhiteOutFade && gStageWorkA[kStage7WorkWhiteOut] > 0) {
    a.state = ActorStateFree;
    gScreenFade = 255;
    PlaceShipForEnding();
  }
}
