#include "engine/actors.h"

Actor gActorPoolA[64];
Actor gActorPoolB[128];
Actor gActorPoolC[64];
Actor gActorPoolD[64];
short gActiveBossType = -1;

void UpdateActors() {}
