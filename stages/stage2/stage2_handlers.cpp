#include "stages/stage2/stage2_handlers.h"

void Stage2SphereSpawner(short) {}
void Stage2SquareDrone(short) {}
void Stage2Battleship(short) {}
void Stage2LaserCruiser(short) {}
void Stage2GunBattery(short) {}
void Stage2GunBatteryRight(short) {}
void Stage2LargeRockSpawner(short) {}
void Stage2MediumRockSpawner(short) {}
void Stage2SmallRockSpawner(short) {}
void Stage2TwinPodFighter(short) {}
void Stage2PanelGunship(short) {}
void Stage2DriftingRock(short) {}
void Stage2FragmentRock(short) {}
void Stage2IonOrb(short) {}
void Stage2ScrollingRockWall(short) {}
void Stage2ArmourPodPart(Actor*, short, ActorPart*, short) {}
void Stage2HingedPanelPart(Actor*, short, ActorPart*, short) {}
void Stage2SphereShellPart(Actor*, short, ActorPart*, short) {}
void Stage2DroneJetPart(Actor*, short, ActorPart*, short) {}
void Stage2BattleshipHullPart(Actor*, short, ActorPart*, short) {}
void Stage2BattleshipUpperTurretPart(Actor*, short, ActorPart*, short) {}
void Stage2BattleshipLowerTurretPart(Actor*, short, ActorPart*, short) {}
void Stage2RockWallBlockPart(Actor*, short, ActorPart*, short) {}
void Stage2WallCannonPart(Actor*, short, ActorPart*, short) {}
void Stage2BattleshipLaserPart(Actor*, short, ActorPart*, short) {}
void Stage2CruiserLaserPart(Actor*, short, ActorPart*, short) {}
