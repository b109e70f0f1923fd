#include "stages/stage6/stage6_handlers.h"

void Stage6Boss(short) {}
void Stage6WalkerRobot(short) {}
void Stage6BigWalker(short) {}
void Stage6ArmouredEntrance(short) {}
void Stage6FastScrollWaveGate(short) {}
void Stage6FastScrollWaveGateB(short) {}
void Stage6BigWalkerRearLegs(short) {}
void Stage6RobotLegPart(Actor*, short, ActorPart*, short) {}
void Stage6RobotHeadCannonPart(Actor*, short, ActorPart*, short) {}
void Stage6RobotGrenadeHatchPart(Actor*, short, ActorPart*, short) {}
void Stage6BigWalkerLegPart(Actor*, short, ActorPart*, short) {}
void Stage6BigWalkerCorePart(Actor*, short, ActorPart*, short) {}
void Stage6BigWalkerLaserPart(Actor*, short, ActorPart*, short) {}
void Stage6BigWalkerGunPart(Actor*, short, ActorPart*, short) {}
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
void Stage6FlameShellBullet(short) {}
void Stage6DoubleShotBullet(short) {}
void Stage6FootShotBullet(short) {}
void Stage6BrakingAimBullet(short) {}
void Stage6GrowingFlameBullet(short) {}
