#include "stages/stage5/stage5_handlers.h"

void Stage5CirclingDrone(short) {}
void Stage5CirclingDroneMirror(short) {}
void Stage5HatchTurretBase(short) {}
void Stage5FixedCannon(short) {}
void Stage5ArmGunBlock(short) {}
void Stage5HatchTurretPart(Actor*, short, ActorPart*, short) {}
void Stage5ArmGunPart(Actor*, short, ActorPart*, short) {}
