#include "stages/stage6/stage6_handlers.h"

void Stage6Boss(short) {}
void Stage6BigWalker(short) {}
void Stage6Crusher(short) {}
void Stage6BarCage(short) {}
void Stage6DoorBlock(short) {}
void Stage6TurretBlock(short) {}
void Stage6ConveyorTower(short) {}
void Stage6Windmill(short) {}
void Stage6ShutterBlock(short) {}
void Stage6BigWalkerRearLegs(short) {}
void Stage6CrusherBlockPart(Actor*, short, ActorPart*, short) {}
void Stage6BreakableBarPart(Actor*, short, ActorPart*, short) {}
void Stage6SlidingDoorPart(Actor*, short, ActorPart*, short) {}
void Stage6WallTurretPart(Actor*, short, ActorPart*, short) {}
void Stage6CageCorePart(Actor*, short, ActorPart*, short) {}
void Stage6ConveyorSegmentPart(Actor*, short, ActorPart*, short) {}
void Stage6SpikePistonPart(Actor*, short, ActorPart*, short) {}
void Stage6TowerTurretPart(Actor*, short, ActorPart*, short) {}
void Stage6WindmillBladePart(Actor*, short, ActorPart*, short) {}
void Stage6BigWalkerLegPart(Actor*, short, ActorPart*, short) {}
void Stage6BigWalkerCorePart(Actor*, short, ActorPart*, short) {}
void Stage6BigWalkerLaserPart(Actor*, short, ActorPart*, short) {}
void Stage6BigWalkerGunPart(Actor*, short, ActorPart*, short) {}
void Stage6ShutterSlabPart(Actor*, short, ActorPart*, short) {}
void Stage6BossShellCorePart(Actor*, short, ActorPart*, short) {}
void Stage6BossCorePart(Actor*, short, ActorPart*, short) {}
void Stage6BossShellPart(Actor*, short, ActorPart*, short) {}
void Stage6BossCrusherArmPart(Actor*, short, ActorPart*, short) {}
void Stage6BossArmGunPart(Actor*, short, ActorPart*, short) {}
void Stage6BossFlameCannonPart(Actor*, short, ActorPart*, short) {}
void Stage6BossArmTurretPart(Actor*, short, ActorPart*, short) {}
void Stage6BossArmLinkPart(Actor*, short, ActorPart*, short) {}
void Stage6BigWalkerRearLegPart(Actor*, short, ActorPart*, short) {}
void Stage6BossLampPart(Actor*, short, ActorPart*, short) {}
void Stage6DoubleShotBullet(short) {}
void Stage6FootShotBullet(short) {}
void Stage6BrakingAimBullet(short) {}
void Stage6GrowingFlameBullet(short) {}
