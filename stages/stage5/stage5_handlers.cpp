#include "stages/stage5/stage5_handlers.h"

void Stage5CirclingDrone(short) {}
void Stage5CirclingDroneMirror(short) {}
void Stage5HatchTurretBase(short) {}
void Stage5FixedCannon(short) {}
void Stage5ArmGunBlock(short) {}
void Stage5Charger(short) {}
void Stage5PodGenerator(short) {}
void Stage5RisingPod(short) {}
void Stage5GeneratorHatchAnimation(short) {}
void Stage5HatchTurretPart(Actor*, short, ActorPart*, short) {}
void Stage5ChargerGunPart(Actor*, short, ActorPart*, short) {}
void Stage5PodGunPart(Actor*, short, ActorPart*, short) {}
void Stage5ArmGunPart(Actor*, short, ActorPart*, short) {}
