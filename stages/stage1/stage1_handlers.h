// Stage 1's actor, part and enemy-bullet handlers, reached through the
// per-stage dispatchers of the handler tables.
//
// Which file holds which:
//   stage1_opening.cpp  the carrier and its parts, the off-screen lasers,
//                       the laser emitter part (also the walker's)
//   robot_walker.cpp    the robot walker and its legs
//   pods.cpp            the shooter hatch, its vertical shooters, the cross
//                       shooter (also stage 5's)
//   missile_walker.cpp  the missile walker and its legs
//   rocks.cpp           the boulder, its fragments, the loose rocks
//   gun_wall.cpp        the gun wall, its core, slabs and guns
//   scenery.cpp         the scenery triggers and the pool-D scenery: flak,
//                       sky glows and the sky band
//   boss.cpp, boss_arms.cpp, boss_parts.cpp  the boss, its parts and its
//                       re-aiming bullet
//   ../stage5/bomber_deflector.cpp  the boss's route block
#pragma once

#include "engine/actors.h"

// Actors.
void Stage1Boss(short slot);
void Stage1RobotWalker(short slot);
void Stage1VerticalShooter(short slot);
void Stage1ShooterHatch(short slot);
void Stage1Mothership(short slot);
void Stage1OffscreenLaserHigh(short slot);
void Stage1OffscreenLaserLow(short slot);
void Stage1SceneryTrigger(short slot);
void Stage1SkyFlashTrigger(short slot);
void Stage1SkyStripSpawner(short slot);
void Stage1CrossShooter(short slot);
void Stage1MissileWalker(short slot);
void Stage1Boulder(short slot);
void Stage1RockFragment(short slot);
void Stage1QuickRockFragment(short slot);
void Stage1LooseRock(short slot);
void Stage1LooseRockLate(short slot);
void Stage1LooseRockLast(short slot);
void Stage1GunWall(short slot);
void Stage1EmptyScenery(short slot);
void Stage1DistantFlak(short slot);
void Stage1SkyFlash(short slot);
void Stage1SkyStrip(short slot);

// Parts.
void Stage1RobotLegPart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage1LaserEmitterPart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage1WalkerLegPart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage1WallCorePart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage1WallSlabPart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage1LaunchedShipPart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage1CarrierHatchPart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage1CarrierThrusterPart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage1BombardmentPart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage1WallGunPart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage1BossCorePart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage1BossLaserArmPart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage1BossMissilePodPart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage1BossPlatePart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage1BossNoseGunPart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage1JetFlamePart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage1BossThrusterPart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage1BossBladePart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage1BossWingPart(Actor* pool, short slot, ActorPart* parts, short index);

// Enemy bullets.
void Stage1ReaimingBullet(short slot);

// Scenery: the two steps the drifting pool-D objects share.
void Stage1InitParallaxScenery(short slot);
void Stage1MoveParallaxScenery(short slot);

// The stage's timeline: its row's script in the stage tables.
void RunStage1();
