// TEMPORARY: names that other branches are building right now, declared here
// only so that this branch builds and its tests run on their own. Each entry
// goes once the branch that owns the name is merged (the owner's file is
// named above each group).
#pragma once

#include <cstdint>

struct Actor;

// ---- angles (engine/angles.h) ----
int WrapAngle(int n);
int AngleDifference(int a, int b);
int TurnAngleToward(int target, int current, int step);
int AngleToPoint(double x1, double y1, double x2, double y2);
double RotateOffsetX(double x, double forward, double side, int angle);
double RotateOffsetY(double y, double forward, double side, int angle);
double ApproachValue(double value, double step, double target);

// ---- terrain (engine/terrain.h) ----
short FollowTerrainSurface(double& x, double& y, short airborne, double down, double up,
                           double oldX, double oldY, double& speed, double& groundSpeed,
                           short& angle);
short GetCurrentDirection(double x, double y, double height, short currentKind);

// ---- map spawning (engine/map_spawn.h) ----
double AdjustSpawnYForLoop(double y);

// ---- stage scripts (engine/stage_script.h) ----
extern double gBackLayerSpeed;

// ---- collisions ----
void CollideActor(Actor* pool, short slot);

// ---- sound (shell/sound.h) ----
enum SoundEffect : short {
  SoundEffectEnemyDeath0 = 29,
  SoundEffectEnemyDeath1 = 30,
  SoundEffectEnemyDeath2 = 31,
  SoundEffectMech2 = 45,
  SoundEffectMech3 = 46,
  SoundEffectQuake = 47,
};
