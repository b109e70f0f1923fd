#include "stages/stage1/stage1_handlers.h"

void Stage1RobotWalker(short) {}
void Stage1VerticalShooter(short) {}
void Stage1ShooterHatch(short) {}
void Stage1SceneryTrigger(short) {}
void Stage1SkyFlashTrigger(short) {}
void Stage1SkyStripSpawner(short) {}
void Stage1CrossShooter(short) {}
void Stage1MissileWalker(short) {}
void Stage1Boulder(short) {}
void Stage1RockFragment(short) {}
void Stage1QuickRockFragment(short) {}
void Stage1LooseRock(short) {}
void Stage1LooseRockLate(short) {}
void Stage1LooseRockLast(short) {}
void Stage1GunWall(short) {}
void Stage1EmptyScenery(short) {}
void Stage1DistantFlak(short) {}
void Stage1SkyFlash(short) {}
void Stage1SkyStrip(short) {}
void Stage1RobotLegPart(Actor*, short, ActorPart*, short) {}
void Stage1WalkerLegPart(Actor*, short, ActorPart*, short) {}
void Stage1WallCorePart(Actor*, short, ActorPart*, short) {}
void Stage1WallSlabPart(Actor*, short, ActorPart*, short) {}
void Stage1WallGunPart(Actor*, short, ActorPart*, short) {}
