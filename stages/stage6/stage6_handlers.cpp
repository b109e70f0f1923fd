/*
 * Empty bodies for Stage 6's crusher, bar cage, door block, turret block, conveyor tower, windmill
 * and shutter block, and for ten of their part kinds; each ignores its arguments and returns at
 * once.
 */
#include "stages/stage6/stage6_handlers.h"

void Stage6Crusher(short) {}
void Stage6BarCage(short) {}
void Stage6DoorBlock(short) {}
void Stage6TurretBlock(short) {}
void Stage6ConveyorTower(short) {}
void Stage6Windmill(short) {}
void Stage6ShutterBlock(short) {}
// Part handlers take the owning pool, the owner's slot, the part array and the part's index, the
// signature every entry of the tables' parts list shares.
void Stage6CrusherBlockPart(Actor*, short, ActorPart*, short) {}
void Stage6BreakableBarPart(Actor*, short, ActorPart*, short) {}
void Stage6SlidingDoorPart(Actor*, short, ActorPart*, short) {}
void Stage6WallTurretPart(Actor*, short, ActorPart*, short) {}
void Stage6CageCorePart(Actor*, short, ActorPart*, short) {}
void Stage6ConveyorSegmentPart(Actor*, short, ActorPart*, short) {}
void Stage6SpikePistonPart(Actor*, short, ActorPart*, short) {}
void Stage6TowerTurretPart(Actor*, short, ActorPart*, short) {}
void Stage6WindmillBladePart(Actor*, short, ActorPart*, short) {}
void Stage6ShutterSlabPart(Actor*, short, ActorPart*, short) {}
