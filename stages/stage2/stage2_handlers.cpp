/*
 * The handlers for the stage-2 boss, its five parts and its homing relaunch bullet each ignore
 * their arguments and return at once, leaving every field untouched.
 */
#include "stages/stage2/stage2_handlers.h"

void Stage2Boss(short) {}
void Stage2BossCorePart(Actor*, short, ActorPart*, short) {}
void Stage2BossArmPart(Actor*, short, ActorPart*, short) {}
void Stage2BossSidePanelPart(Actor*, short, ActorPart*, short) {}
void Stage2BossClawPart(Actor*, short, ActorPart*, short) {}
void Stage2BossNoseGunPart(Actor*, short, ActorPart*, short) {}
void Stage2HomingRelaunchBullet(short) {}
