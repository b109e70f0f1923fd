#include "stages/stage1/stage1_handlers.h"

void Stage1Boss(short) {}
void Stage1SceneryTrigger(short) {}
void Stage1SkyFlashTrigger(short) {}
void Stage1SkyStripSpawner(short) {}
void Stage1EmptyScenery(short) {}
void Stage1DistantFlak(short) {}
void Stage1SkyFlash(short) {}
void Stage1SkyStrip(short) {}
void Stage1BossCorePart(Actor*, short, ActorPart*, short) {}
void Stage1BossLaserArmPart(Actor*, short, ActorPart*, short) {}
void Stage1BossMissilePodPart(Actor*, short, ActorPart*, short) {}
void Stage1BossPlatePart(Actor*, short, ActorPart*, short) {}
void Stage1BossNoseGunPart(Actor*, short, ActorPart*, short) {}
void Stage1BossThrusterPart(Actor*, short, ActorPart*, short) {}
void Stage1BossBladePart(Actor*, short, ActorPart*, short) {}
void Stage1BossWingPart(Actor*, short, ActorPart*, short) {}
void Stage1ReaimingBullet(short) {}
