#include "stages/stage6/stage6_handlers.h"

void Stage6WalkerRobot(short) {}
void Stage6ArmouredEntrance(short) {}
void Stage6FastScrollWaveGate(short) {}
void Stage6FastScrollWaveGateB(short) {}
void Stage6RobotLegPart(Actor*, short, ActorPart*, short) {}
void Stage6RobotHeadCannonPart(Actor*, short, ActorPart*, short) {}
void Stage6RobotGrenadeHatchPart(Actor*, short, ActorPart*, short) {}
void Stage6FlameShellBullet(short) {}
