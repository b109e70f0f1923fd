// The state digest: FNV-1a over named fields (never over raw records: their
// padding and field order are no part of the result), and the pieces of
// game state the tests, the benches and the demonstration pilot mix into
// it. Each consumer combines the pieces in its own order; the stored and
// pinned digests depend on that order, so a piece never changes what it
// mixes. Header-only, for the tools outside the test program.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/game_state.h"
#include "engine/actors.h"
#include "engine/camera.h"
#include "engine/effects.h"
#include "engine/enemy_bullets.h"
#include "engine/weapons.h"

struct StateDigest {
  uint64_t h = 1469598103934665603ull;

  void Mix(const void* data, std::size_t bytes) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < bytes; ++i) h = (h ^ p[i]) * 1099511628211ull;
  }
  template <typename T>
  void Mix(const T& value) {
    Mix(&value, sizeof value);
  }
  // Pictures are large: word by word.
  void MixWords(const uint32_t* words, int count) {
    for (int i = 0; i < count; ++i) h = (h ^ words[i]) * 1099511628211ull;
  }
};

// The score and the ship's place.
inline void MixScoreAndShip(StateDigest& d) {
  d.Mix(gScore);
  d.Mix(gPlayerX);
  d.Mix(gPlayerY);
}

// Type, state and place of every live actor of a pool.
inline void MixLiveActorPlaces(StateDigest& d, const Actor* pool, int count) {
  for (int i = 0; i < count; ++i) {
    const Actor& a = pool[i];
    if (a.state == 0) continue;
    d.Mix(a.type);
    d.Mix(a.state);
    d.Mix(a.posX);
    d.Mix(a.posY);
  }
}

// The place of every live enemy bullet.
inline void MixLiveBulletPlaces(StateDigest& d) {
  for (const EnemyBullet& b : gEnemyBullets) {
    if (b.state == 0) continue;
    d.Mix(b.posX);
    d.Mix(b.posY);
  }
}

inline void MixLivePartPlace(StateDigest& d, const ActorPart& p) {
  if (p.state == 0) return;
  for (double v : {p.posX, p.posY}) d.Mix(v);
  d.Mix(p.hitPoints);
  d.Mix(p.angle);
}

// What the stage logic leaves: the ship, the camera, the score and every
// live record's place and hit points (pointer fields are left out).
inline void MixLiveRecords(StateDigest& d) {
  for (double v : {gPlayerX, gPlayerY, gCameraLeft, gCameraTop}) d.Mix(v);
  d.Mix(gScore);
  d.Mix(gStageFrame);
  for (const Actor* pool : {gActorPoolA, gActorPoolB, gActorPoolC, gActorPoolD}) {
    const int count = pool == gActorPoolB ? kPoolBCount : kPoolACount;
    for (int slot = 0; slot < count; ++slot) {
      const Actor& a = pool[slot];
      if (a.state == 0) continue;
      for (double v : {a.posX, a.posY, a.velX, a.velY}) d.Mix(v);
      d.Mix(a.state);
      d.Mix(a.type);
      d.Mix(a.hitPoints);
      d.Mix(a.angle);
      for (const ActorPart& p : a.parts1) MixLivePartPlace(d, p);
      for (const ActorPart& p : a.parts2) MixLivePartPlace(d, p);
    }
  }
  for (const PlayerShot& s : gPlayerShots) {
    if (s.state == 0) continue;
    for (double v : {s.posX, s.posY, s.targetX, s.targetY}) d.Mix(v);
    d.Mix(s.state);
  }
  for (const EnemyBullet& b : gEnemyBullets) {
    if (b.state == 0) continue;
    for (double v : {b.posX, b.posY}) d.Mix(v);
    d.Mix(b.state);
  }
  for (const Effect& e : gEffects) {
    if (e.state == 0) continue;
    for (double v : {e.posX, e.posY}) d.Mix(v);
  }
}

// Every record of the pools, live or not, the fields the walks write, then
// the score, lives and death timer.
inline uint64_t EveryRecordDigest() {
  StateDigest d;
  for (const Actor* pool : {gActorPoolA, gActorPoolB, gActorPoolC, gActorPoolD}) {
    const int count = pool == gActorPoolB ? kPoolBCount : kPoolACount;
    for (int slot = 0; slot < count; ++slot) {
      const Actor& a = pool[slot];
      for (double v : {a.posX, a.posY, a.velX, a.velY}) d.Mix(v);
      for (int32_t v : {a.state, a.frameCounter, a.hitPoints}) d.Mix(v);
      for (int16_t v : {a.angle, a.heading, a.damageFlash}) d.Mix(v);
      for (const ActorPart* parts : {a.parts1, a.parts2}) {
        const int partCount = parts == a.parts1 ? kParts1Count : kParts2Count;
        for (int i = 0; i < partCount; ++i) {
          const ActorPart& p = parts[i];
          for (double v : {p.posX, p.posY, p.recoil}) d.Mix(v);
          for (int32_t v : {p.state, p.frameCounter, p.frame, p.hitPoints}) d.Mix(v);
          for (int16_t v : {p.angle, p.baseAngle, p.facingSign, p.damageFlash, p.beamCutAge}) d.Mix(v);
        }
      }
    }
  }
  for (const Effect& e : gEffects) {
    for (double v : {e.posX, e.posY}) d.Mix(v);
    for (int32_t v : {e.state, e.age, e.type}) d.Mix(v);
  }
  for (const PlayerShot& s : gPlayerShots) {
    for (double v : {s.posX, s.posY, s.targetX, s.targetY}) d.Mix(v);
    for (int32_t v : {s.state, s.age}) d.Mix(v);
    d.Mix(s.targetSearchMode);
  }
  for (const EnemyBullet& b : gEnemyBullets) {
    for (double v : {b.posX, b.posY, b.pointX[0], b.pointY[0]}) d.Mix(v);
    for (int32_t v : {b.state, b.age}) d.Mix(v);
  }
  d.Mix(gScore);
  d.Mix(gLives);
  d.Mix(gDeathTimer);
  return d.h;
}
