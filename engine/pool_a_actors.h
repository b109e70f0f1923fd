// The generic pool-A actors of every stage: turrets, hatches and their
// fighters, wave spawners, item carriers and formation leaders.
#pragma once

enum PoolAType : int {
  PoolATypeFloorTurret = 0,
  PoolATypeCeilingTurret = 1,
  PoolATypeFloorHatch = 2,
  PoolATypeCeilingHatch = 3,
  PoolATypeHatchFighterLeft = 4,
  PoolATypeHatchFighterRight = 5,
  PoolATypeSwooperSpawner = 6,
  PoolATypeWaveFlyerSpawner = 7,
  PoolATypeItemCarrier = 8,
  PoolATypeFormationLeader = 9,
};

void FloorTurret(short slot);
void CeilingTurret(short slot);
void FloorHatch(short slot);
void CeilingHatch(short slot);
void HatchFighterLeft(short slot);
void HatchFighterRight(short slot);
void SwooperSpawner(short slot);
void WaveFlyerSpawner(short slot);
void ItemCarrier(short slot);
void FormationLeader(short slot);

// The set-up of an invisible spawner placed by the map: it cannot be hit
// or drawn and stands at the right edge of its cell.
void SetUpSpawner(short slot);

struct Actor;

// The small rotor craft that hatches launch (the hatch fighters here, and
// stage 5's circling drones): 8 scaled hit points, one circle of radius 9,
// 3.2 px a frame along the spawn angle, the body turned to angle, and a
// rotor part whose variant picks its spin (100 one way, 101 the other).
void SetUpRotorCraft(short slot, short angle, short rotorVariant);
// A rotor craft's frame after its move from (oldX, oldY): the body turns
// toward the player, counts its frames in view, fires on its beat once 32
// frames in view (while mayFire), and terrain or a solid box ends it.
void RunRotorCraftGun(Actor& a, double oldX, double oldY, bool mayFire);
