#include "stages/stage5/stage5_handlers.h"

void Stage5BossForm1(short) {}
void Stage5BossForm2(short) {}
void Stage5CirclingDrone(short) {}
void Stage5CirclingDroneMirror(short) {}
void Stage5HatchTurretBase(short) {}
void Stage5FixedCannon(short) {}
void Stage5ArmGunBlock(short) {}
void Stage5ShutterGate(short) {}
void Stage5Charger(short) {}
void Stage5PodGenerator(short) {}
void Stage5RisingPod(short) {}
void Stage5Bomber(short) {}
void Stage5GunRing(short) {}
void Stage5SolidBlock(short) {}
void Stage5BlockAnimation(short) {}
void Stage5GeneratorHatchAnimation(short) {}
void Stage5SolidBlockPart(Actor*, short, ActorPart*, short) {}
void Stage5HatchTurretPart(Actor*, short, ActorPart*, short) {}
void Stage5ChargerGunPart(Actor*, short, ActorPart*, short) {}
void Stage5PodGunPart(Actor*, short, ActorPart*, short) {}
void Stage5ArmGunPart(Actor*, short, ActorPart*, short) {}
void Stage5BomberJetPart(Actor*, short, ActorPart*, short) {}
void Stage5ShutterBlockPart(Actor*, short, ActorPart*, short) {}
void Stage5RingGunPart(Actor*, short, ActorPart*, short) {}
void Stage5BossArmUnitPart(Actor*, short, ActorPart*, short) {}
void Stage5BossRearUnitPart(Actor*, short, ActorPart*, short) {}
void Stage5BossSmallGunPart(Actor*, short, ActorPart*, short) {}
void Stage5BossMissileLauncherPart(Actor*, short, ActorPart*, short) {}
void Stage5BossLongCannonPart(Actor*, short, ActorPart*, short) {}
void Stage5BossUpperPodPart(Actor*, short, ActorPart*, short) {}
void Stage5BossLowerPodPart(Actor*, short, ActorPart*, short) {}
void Stage5BossArmGunPart(Actor*, short, ActorPart*, short) {}
void Stage5BossFlameGunPart(Actor*, short, ActorPart*, short) {}
void Stage5BossSidePlatePart(Actor*, short, ActorPart*, short) {}
void Stage5BossCorePart(Actor*, short, ActorPart*, short) {}
void Stage5DoubleShotBullet(short) {}
void Stage5CurvingFlameBullet(short) {}
void Stage5DashMissileBullet(short) {}
void Stage5SmokePuffBullet(short) {}
void Stage5TurningMissileBullet(short) {}
