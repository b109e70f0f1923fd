// Stage 4's heavy laser, fired by the fortress gate's core: a beam four
// times as wide as the common one on its own texture, with charge
// particles and a muzzle ring drawn from the start of their image strips.
// They run the engine's laser bullet steps; only the look differs. The
// warning line is the engine's own (LaserWarningBullet).
//
// Fields: those of the engine's laser bullets; work0 the particles' and the
// ring's size, as the emitter binds them; nothing of their own.
#include "engine/enemy_bullets.h"
#include "stages/stage4/stage4_handlers.h"

namespace {

constexpr BeamLook kHeavyBeam = {.image = 2, .halfWidth = 100, .hitRadius = 25, .drawMargin = 120};

}  // namespace

void Stage4LaserBeamBullet(short slot) { RunBeamSegment(slot, kHeavyBeam); }

void Stage4LaserChargeBullet(short slot) { RunChargeParticle(slot, 0); }

void Stage4LaserMuzzleRingBullet(short slot) { RunMuzzleRing(slot, 0); }
