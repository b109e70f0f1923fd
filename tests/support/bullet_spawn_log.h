// The walks of one stage frame, as RunWalks runs them, noting every enemy
// bullet and missile the actors spawned in the frame, as they were spawned:
// after the actor walk a new bullet is still in state 1, unmoved, with its
// spawn angle, speed and point, and a bound one with its muzzle.
#pragma once

#include <initializer_list>
#include <vector>

#include "core/game_state.h"
#include "engine/actors.h"
#include "engine/camera.h"
#include "engine/effects.h"
#include "engine/enemy_bullets.h"

struct SpawnedBullet {
  int frame;  // the log's frame count, 1 for the first logged frame
  int type;
  int angle;
  double speed;
  double x, y;
  double muzzleAlong, muzzleAcross;  // bound bullets only
  short ownerPart;                   // -1: not bound
};

// A spawn marked on-screen-only needs its point strictly inside the view.
inline bool IsSpawnPointOnScreen(double x, double y) {
  return ScreenToWorldX(0) < x && x < ScreenToWorldX(640) && ScreenToWorldY(0) < y && y < ScreenToWorldY(400);
}

class BulletSpawnLog {
 public:
  // One frame with the view standing still.
  std::vector<SpawnedBullet> Still() {
    gScrollStepX = gScrollStepY = 0;
    return Walks();
  }

  // One frame: actors, bullets, effects; the spawns of the actor walk, and
  // the pool-C actors it added, are kept.
  std::vector<SpawnedBullet> Walks() {
    bool waiting[kEnemyBulletCount];
    for (int i = 0; i < kEnemyBulletCount; ++i) waiting[i] = gEnemyBullets[i].state == 1;
    bool missileBefore[kPoolCCount];
    for (int i = 0; i < kPoolCCount; ++i) missileBefore[i] = gActorPoolC[i].state != 0;
    ++frame;
    UpdateActors();
    std::vector<SpawnedBullet> now;
    for (int i = 0; i < kEnemyBulletCount; ++i) {
      const EnemyBullet& b = gEnemyBullets[i];
      if (waiting[i] || b.state != 1) continue;
      now.push_back({frame, b.type, b.heading, b.speed, b.posX, b.posY, b.muzzleAlong, b.muzzleAcross,
                     b.ownerPart});
    }
    for (int i = 0; i < kPoolCCount; ++i) {
      const Actor& a = gActorPoolC[i];
      if (!missileBefore[i] && a.state != 0) missiles.push_back({frame, a.type, a.angle, 0, a.posX, a.posY, 0, 0, -1});
    }
    UpdateEnemyBullets();
    UpdateEffects();
    ++gStageFrame;
    spawned.insert(spawned.end(), now.begin(), now.end());
    return now;
  }

  std::vector<SpawnedBullet> OfTypes(std::initializer_list<int> types) const {
    std::vector<SpawnedBullet> out;
    for (const SpawnedBullet& s : spawned) {
      for (const int t : types) {
        if (s.type == t) out.push_back(s);
      }
    }
    return out;
  }

  int frame = 0;
  std::vector<SpawnedBullet> spawned;
  std::vector<SpawnedBullet> missiles;  // type and angle of the pool-C actor
};
