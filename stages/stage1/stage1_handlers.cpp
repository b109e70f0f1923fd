/*
 * Defines the seven scenery handlers with empty bodies; each ignores its slot and changes nothing.
 */
#include "stages/stage1/stage1_handlers.h"

void Stage1SceneryTrigger(short) {}
void Stage1SkyFlashTrigger(short) {}
void Stage1SkyStripSpawner(short) {}
void Stage1EmptyScenery(short) {}
void Stage1DistantFlak(short) {}
void Stage1SkyFlash(short) {}
void Stage1SkyStrip(short) {}
