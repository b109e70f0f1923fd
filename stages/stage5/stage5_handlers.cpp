#include "stages/stage5/stage5_handlers.h"

void Stage5Charger(short) {}
void Stage5PodGenerator(short) {}
void Stage5RisingPod(short) {}
void Stage5GeneratorHatchAnimation(short) {}
void Stage5ChargerGunPart(Actor*, short, ActorPart*, short) {}
void Stage5PodGunPart(Actor*, short, ActorPart*, short) {}
