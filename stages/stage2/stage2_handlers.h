// Stage 2's actor, part and enemy-bullet handlers, reached through the
// per-stage dispatchers of the handler tables.
//
// Where they live: sphere_drones.cpp pool A 11-12 and parts 4-5;
// battleship.cpp pool A 13-14 and parts 6-8, 25-26; batteries.cpp pool A
// 15-16; twin_pod_fighter.cpp pool B 10 and part 2; panel_gunship.cpp
// pool B 11 and part 3.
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
