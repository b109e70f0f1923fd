#include "stages/stage2/stage2_handlers.h"

void Stage2Boss(short) {}
void Stage2LargeRockSpawner(short) {}
void Stage2MediumRockSpawner(short) {}
void Stage2SmallRockSpawner(short) {}
void Stage2DriftingRock(short) {}
void Stage2FragmentRock(short) {}
void Stage2IonOrb(short) {}
void Stage2ScrollingRockWall(short) {}
void Stage2RockWallBlockPart(Actor*, short, ActorPart*, short) {}
void Stage2WallCannonPart(Actor*, short, ActorPart*, short) {}
void Stage2BossCorePart(Actor*, short, ActorPart*, short) {}
void Stage2BossArmPart(Actor*, short, ActorPart*, short) {}
void Stage2BossSidePanelPart(Actor*, short, ActorPart*, short) {}
void Stage2BossClawPart(Actor*, short, ActorPart*, short) {}
void Stage2BossNoseGunPart(Actor*, short, ActorPart*, short) {}
void Stage2HomingRelaunchBullet(short) {}
