// Stage 2's actor, part and enemy-bullet handlers, reached through the
// per-stage dispatchers of the handler tables.
//
// Which file holds which:
//   sphere_drones.cpp     the sphere, its shell, the square drones and their
//                         jets
//   battleship.cpp        the battleship and the laser cruiser, the hull
//                         sections, turrets and lasers
//   batteries.cpp         the gun batteries, facing left and right
//   twin_pod_fighter.cpp  the twin-pod fighter and its armour pods (also
//                         stage 4's)
//   panel_gunship.cpp     the panel gunship and its hinged panels
//   rocks.cpp             the rock spawners, the drifting rock and its
//                         fragments
//   rock_wall.cpp         the scrolling rock wall, its blocks, cores and orb
//                         cannons, and the ion orbs they throw
//   boss.cpp              the boss body and its homing relaunch bullet
//   boss_parts.cpp        the boss's core, arms, side panels, claws and
//                         nose gun
#pragma once

#include "engine/actors.h"

// Actors.
void Stage2Boss(short slot);
void Stage2SphereSpawner(short slot);
void Stage2SquareDrone(short slot);
void Stage2Battleship(short slot);
void Stage2LaserCruiser(short slot);
void Stage2GunBattery(short slot);
void Stage2GunBatteryRight(short slot);
void Stage2LargeRockSpawner(short slot);
void Stage2MediumRockSpawner(short slot);
void Stage2SmallRockSpawner(short slot);
void Stage2TwinPodFighter(short slot);
void Stage2PanelGunship(short slot);
void Stage2DriftingRock(short slot);
void Stage2FragmentRock(short slot);
void Stage2IonOrb(short slot);
void Stage2ScrollingRockWall(short slot);

// Parts.
void Stage2ArmourPodPart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage2HingedPanelPart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage2SphereShellPart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage2DroneJetPart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage2BattleshipHullPart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage2BattleshipUpperTurretPart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage2BattleshipLowerTurretPart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage2RockWallBlockPart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage2WallCannonPart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage2BossCorePart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage2BossArmPart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage2BossSidePanelPart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage2BossClawPart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage2BossNoseGunPart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage2BattleshipLaserPart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage2CruiserLaserPart(Actor* pool, short slot, ActorPart* parts, short index);

// Enemy bullets.
void Stage2HomingRelaunchBullet(short slot);

// The stage's timeline: its row's script in the stage tables.
void RunStage2();
