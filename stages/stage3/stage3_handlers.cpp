#include "stages/stage3/stage3_handlers.h"

void Stage3FlameVent(short) {}
void Stage3RockVolcano(short) {}
void Stage3Snake(short) {}
void Stage3FireballSpawner(short) {}
void Stage3SmallFireballSpawner(short) {}
void Stage3SnakeWaveGate(short) {}
void Stage3SnakeWaveGateB(short) {}
void Stage3FireCurtain(short) {}
void Stage3SelectType19Variant(short) {}
void Stage3Fireball(short) {}
void Stage3SmallFireball(short) {}
void Stage3VolcanoRock(short) {}
void Stage3SmallerVolcanoRock(short) {}
void Stage3HunterDrone(short) {}
void Stage3FloorWalker(short) {}
void Stage3CeilingWalker(short) {}
void Stage3SlidingRockBattery(short) {}
void Stage3FallingFirePillar(short) {}
void Stage3CeilingTentacleSegmentPart(Actor*, short, ActorPart*, short) {}
void Stage3FloorTentacleSegmentPart(Actor*, short, ActorPart*, short) {}
void Stage3SlabBlockPart(Actor*, short, ActorPart*, short) {}
void Stage3SlabCorePart(Actor*, short, ActorPart*, short) {}
void Stage3SlabGunPart(Actor*, short, ActorPart*, short) {}
void Stage3WalkerTurretPart(Actor*, short, ActorPart*, short) {}
void Stage3FloorWalkerLegPart(Actor*, short, ActorPart*, short) {}
void Stage3CeilingWalkerLegPart(Actor*, short, ActorPart*, short) {}
void Stage3SnakeJointPart(Actor*, short, ActorPart*, short) {}
void Stage3SnakeSegmentPart(Actor*, short, ActorPart*, short) {}
void Stage3HunterRingGunPart(Actor*, short, ActorPart*, short) {}
void Stage3FlameBullet(short) {}
void Stage3TwinShotBullet(short) {}
void Stage3RingShotBullet(short) {}
