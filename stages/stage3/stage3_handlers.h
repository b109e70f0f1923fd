// Stage 3's actor, part and enemy-bullet handlers, reached through the
// per-stage dispatchers of the handler tables.
//
// Which file holds which:
//   boss.cpp, boss_parts.cpp  the boss and its cores, body pieces, chains,
//                       pincers, armour plates and orbit pods
//   flame_bullets.cpp   the pincers' spark, the pods' flame orb and its
//                       flame trail (the spark also serves the fireballs)
//   walkers.cpp         the floor and ceiling walkers, their legs and turret
//   rock_battery.cpp    the sliding rock battery: holder, slab, core, guns
//                       and their twin shot
//   hunter_drone.cpp    the hunter drone, its ring gun and ring shot
//   volcano_curtain_gates.cpp  the rock volcano and its rocks, the fire
//                       curtain and the snake wave gates
//   rock_snake.cpp      the rock snake's head, joints and segments
//   flame_vents.cpp     the flame vents, the firefall, its falling fire
//                       pillars and the vents' flames
//   fireballs.cpp       the fireball spawners and emitter, the type-19
//                       slot's choice of emitter or tentacle, the fireballs
//   tentacles.cpp       the ceiling and floor tentacles and their segments
#pragma once

#include "engine/actors.h"

// Actors.
void Stage3Boss(short slot);
void Stage3FlameVent(short slot);
void Stage3RockVolcano(short slot);
void Stage3Snake(short slot);
void Stage3FireballSpawner(short slot);
void Stage3SmallFireballSpawner(short slot);
void Stage3SnakeWaveGate(short slot);
void Stage3SnakeWaveGateB(short slot);
void Stage3FireCurtain(short slot);
void Stage3SelectType19Variant(short slot);
// The tentacle that the type-19 slot runs for parameters 1 and 2.
void Stage3Tentacle(short slot);
void Stage3Fireball(short slot);
void Stage3SmallFireball(short slot);
void Stage3VolcanoRock(short slot);
void Stage3SmallerVolcanoRock(short slot);
void Stage3HunterDrone(short slot);
void Stage3FloorWalker(short slot);
void Stage3CeilingWalker(short slot);
void Stage3SlidingRockBattery(short slot);
void Stage3FallingFirePillar(short slot);

// Parts.
void Stage3CeilingTentacleSegmentPart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage3FloorTentacleSegmentPart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage3SlabBlockPart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage3SlabCorePart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage3SlabGunPart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage3WalkerTurretPart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage3FloorWalkerLegPart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage3CeilingWalkerLegPart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage3SnakeJointPart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage3SnakeSegmentPart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage3BossCorePart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage3BossBodyPart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage3BossUpperChainPart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage3BossLowerChainPart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage3BossPincerPart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage3BossLowerPincerPart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage3BossArmourPlatePart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage3BossOrbitPodPart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage3HunterRingGunPart(Actor* pool, short slot, ActorPart* parts, short index);

// Enemy bullets.
void Stage3FlameBullet(short slot);
void Stage3SparkBullet(short slot);
void Stage3TwinShotBullet(short slot);
void Stage3FlameOrbBullet(short slot);
void Stage3FlameTrailBullet(short slot);
void Stage3RingShotBullet(short slot);

// The stage's timeline: its row's script in the stage tables.
void RunStage3();
