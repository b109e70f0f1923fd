/*
 * Gives these Stage 3 actor, part and bullet handlers empty bodies, so each declared entry links
 * and, when called, returns at once without touching its slot.
 */
#include "stages/stage3/stage3_handlers.h"

void Stage3RockVolcano(short) {}
void Stage3SnakeWaveGate(short) {}
void Stage3SnakeWaveGateB(short) {}
void Stage3FireCurtain(short) {}
void Stage3VolcanoRock(short) {}
void Stage3SmallerVolcanoRock(short) {}
void Stage3HunterDrone(short) {}
void Stage3FloorWalker(short) {}
void Stage3CeilingWalker(short) {}
void Stage3SlidingRockBattery(short) {}
// Part handlers take the owner pool, slot, part array and index like the others, and ignore all
// four.
void Stage3SlabBlockPart(Actor*, short, ActorPart*, short) {}
void Stage3SlabCorePart(Actor*, short, ActorPart*, short) {}
void Stage3SlabGunPart(Actor*, short, ActorPart*, short) {}
void Stage3WalkerTurretPart(Actor*, short, ActorPart*, short) {}
void Stage3FloorWalkerLegPart(Actor*, short, ActorPart*, short) {}
void Stage3CeilingWalkerLegPart(Actor*, short, ActorPart*, short) {}
void Stage3HunterRingGunPart(Actor*, short, ActorPart*, short) {}
void Stage3TwinShotBullet(short) {}
void Stage3RingShotBullet(short) {}
