#include "stages/stage3/stage3_handlers.h"

void Stage3FlameVent(short) {}
void Stage3Snake(short) {}
void Stage3FireballSpawner(short) {}
void Stage3SmallFireballSpawner(short) {}
void Stage3SelectType19Variant(short) {}
void Stage3Fireball(short) {}
void Stage3SmallFireball(short) {}
void Stage3FallingFirePillar(short) {}
void Stage3CeilingTentacleSegmentPart(Actor*, short, ActorPart*, short) {}
void Stage3FloorTentacleSegmentPart(Actor*, short, ActorPart*, short) {}
void Stage3SnakeJointPart(Actor*, short, ActorPart*, short) {}
void Stage3SnakeSegmentPart(Actor*, short, ActorPart*, short) {}
void Stage3FlameBullet(short) {}
