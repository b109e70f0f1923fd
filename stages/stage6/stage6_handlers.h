// Stage 6's actor, part and enemy-bullet handlers, reached through the
// per-stage dispatchers of the handler tables.
//
// Which file holds which:
//   boss.cpp                  the boss body: its set-up, phases, scroll
//                             stop, movement and death (boss.h: its part
//                             places and the commands it writes)
//   boss_cores.cpp            the boss's main core, side cores, shell and
//                             hatch, and lamps
//   boss_arms.cpp             the boss's crusher arms, their guns and
//                             turrets, the flame cannon; the braking aimed
//                             shot and the growing flame
//   boss_jointed_arms.cpp     the boss's jointed arms (hard, insane) and
//                             their double shot
//   big_walker.cpp            the big walker, its legs, hull, eye and core,
//                             laser arms and guns, its rear-leg copy (pool
//                             D) with the copy's legs, and the foot shot
//   crusher_cage_door.cpp     the crusher and its block, the bar cage with
//                             its bars and core, the door block and its
//                             doors
//   turret_shutter_blocks.cpp the turret block and its wall turret, the
//                             shutter block and its slabs
//   conveyor_windmill.cpp     the conveyor tower with its plates, spike
//                             pistons and turrets; the windmill and its
//                             blades
//   gun_bar.cpp               the rotating gun bar and its gun pods, the
//                             floor and ceiling missile crawlers and their
//                             levelling missile
//   warp_gate.cpp             the warp gate, its portals and glow layers,
//                             and the particles they draw in and throw out
//   walker_robot.cpp          the walker robot, its legs, head cannon and
//                             gun, grenade hatches, and the flame shell its
//                             grenades burst into
//   armoured_entrance.cpp     the armoured entrance and the fast-scroll
//                             wave gates after the common wave spawners
#pragma once

#include "engine/actors.h"

// Actors.
void Stage6Boss(short slot);
void Stage6WalkerRobot(short slot);
void Stage6BigWalker(short slot);
void Stage6ArmouredEntrance(short slot);
void Stage6RotatingGunBar(short slot);
void Stage6FloorMissileCrawler(short slot);
void Stage6CeilingMissileCrawler(short slot);
void Stage6FastScrollWaveGate(short slot);
void Stage6FastScrollWaveGateB(short slot);
void Stage6Crusher(short slot);
void Stage6BarCage(short slot);
void Stage6DoorBlock(short slot);
void Stage6TurretBlock(short slot);
void Stage6ConveyorTower(short slot);
void Stage6WarpGate(short slot);
void Stage6Windmill(short slot);
void Stage6ShutterBlock(short slot);
void Stage6BigWalkerRearLegs(short slot);

// Parts.
void Stage6CrusherBlockPart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage6BreakableBarPart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage6SlidingDoorPart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage6WallTurretPart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage6CageCorePart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage6ConveyorSegmentPart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage6SpikePistonPart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage6TowerTurretPart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage6WarpPortalPart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage6WindmillBladePart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage6RobotLegPart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage6RobotHeadCannonPart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage6RobotGrenadeHatchPart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage6BigWalkerLegPart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage6BigWalkerCorePart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage6BigWalkerLaserPart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage6BigWalkerGunPart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage6ShutterSlabPart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage6BossShellCorePart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage6BossCorePart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage6BossShellPart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage6BossCrusherArmPart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage6BarGunPodPart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage6BossArmGunPart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage6BossFlameCannonPart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage6WarpSparkPart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage6BossArmTurretPart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage6BossArmLinkPart(Actor* pool, short slot, ActorPart* parts, short index);
// One frame of one arm link, with its joint limits and its first turn step.
void UpdateStage6BossArmLink(Actor* pool, short slot, ActorPart* parts, short index, int upperLimit,
                             int lowerLimit, int16_t turnStep);
void Stage6BigWalkerRearLegPart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage6BossLampPart(Actor* pool, short slot, ActorPart* parts, short index);

// Enemy bullets.
void Stage6FlameShellBullet(short slot);
void Stage6DoubleShotBullet(short slot);
void Stage6FootShotBullet(short slot);
void Stage6BrakingAimBullet(short slot);
void Stage6GrowingFlameBullet(short slot);
void Stage6PortalInwardParticleBullet(short slot);
void Stage6PortalOutwardParticleBullet(short slot);
void Stage6LevellingMissileBullet(short slot);

// The stage's timeline: its row's script in the stage tables.
void RunStage6();
