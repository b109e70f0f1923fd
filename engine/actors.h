// Actor and part records, the four actor pools and their walk.
#pragma once

struct Actor {
  short state;
};

extern Actor gActorPoolA[64];
extern Actor gActorPoolB[128];
extern Actor gActorPoolC[64];
extern Actor gActorPoolD[64];
extern short gActiveBossType;

void UpdateActors();
