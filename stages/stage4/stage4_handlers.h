// Stage 4's actor, part and enemy-bullet handlers, reached through the
// per-stage dispatchers of the handler tables.
//
// Which file holds which:
//   dart_fighter.cpp    the dart fighter (also stage 5's)
//   swooping_craft.cpp  the swooping craft
//   rotating_ring.cpp   the rotating ring and its segments
//   piston_crusher.cpp  the piston crusher, its shaft and head
//   sliding_blocks.cpp  the sliding block mount and its blocks
//   mid_boss.cpp        the mid-boss, its parts, its burst shell and the
//                       edge fire band its death brings
//   boss.cpp            the boss body and the battering ram that opens it
//   boss_parts.cpp      the boss's parts (not its exhausts) and its
//                       growing orb
//   laser_wheel.cpp     the laser wheel and its emitters
//   fortress_gate.cpp   the fortress gate: laser core, walls, guns and
//                       their bouncing balls with the balls' trail
//   turret_mounts.cpp   the turret mount and the turret pairs (also the
//                       fortress gate's)
//   hatch_carrier.cpp   the hatch carrier, its hatches and their drones
//   gun_pod.cpp         the shifting gun pod
//   exhaust.cpp         the exhaust flame of the hatch carrier and the boss
#pragma once

#include "engine/actors.h"

// Actors.
void Stage4Boss(short slot);
void Stage4MidBoss(short slot);
void Stage4ShiftingGunPod(short slot);
void Stage4HatchCarrier(short slot);
void Stage4LaserWheel(short slot);
void Stage4TurretMount(short slot);
void Stage4EdgeFireBand(short slot);
void Stage4DartFighter(short slot);
void Stage4HatchDrone(short slot);
void Stage4FortressGate(short slot);
void Stage4RotatingRing(short slot);
void Stage4PistonCrusher(short slot);
void Stage4SlidingBlockMount(short slot);
void Stage4BatteringRam(short slot);
void Stage4SwoopingCraft(short slot);

// Parts.
void Stage4CarrierHatchPart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage4GateLaserCorePart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage4GateWallPart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage4GateGunPart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage4UpperTurretPart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage4LowerTurretPart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage4RingSegmentPart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage4PistonShaftPart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage4PistonHeadPart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage4SlidingBlockPart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage4WheelLaserPart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage4BossCorePart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage4BossArmPart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage4BossShellPart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage4BossLaserArmPart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage4BossLaserCannonPart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage4ExhaustPart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage4MidBossCorePart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage4MidBossHullPart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage4MidBossPistonPart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage4MidBossTurretPart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage4MidBossBeaconPart(Actor* pool, short slot, ActorPart* parts, short index);

// Enemy bullets.
void Stage4WorldShotBullet(short slot);
void Stage4BouncingBullet(short slot);
void Stage4BounceTrailBullet(short slot);
void Stage4GrowingOrbBullet(short slot);
void Stage4BurstShellBullet(short slot);
// laser_bullets.cpp
void Stage4LaserBeamBullet(short slot);
void Stage4LaserChargeBullet(short slot);
void Stage4LaserMuzzleRingBullet(short slot);

// The stage's timeline: its row's script in the stage tables.
void RunStage4();
