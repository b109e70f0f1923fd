// The handlers of the player shot types: each completes its shot on the
// first call, moves it, keeps its hit circles current and ends it.
#pragma once

enum ShotType : int {
  ShotTypeStraight = 0,
  ShotTypeSpread = 1,
  ShotTypeBlade = 2,
  ShotTypeShell = 3,
  ShotTypeShellBurst = 4,
  ShotTypeWallCrawler = 5,
  ShotTypeFan = 6,
  ShotTypeTurning = 7,
  ShotTypeHoming = 8,
  ShotTypeOrbiter = 9,
  ShotTypeWave = 10,
  ShotTypeWaveFlash = 11,
  ShotTypeChargeMissile = 12,
  ShotTypeChargeMissileBlast = 13,
  ShotTypeChargeBeam = 14,
  ShotTypeChargeBall = 15,
  ShotTypeShieldBurst = 16,
  ShotTypeOrbiterBullet = 17,
};

constexpr int kShotHandlerCount = 18;

using ShotHandler = void (*)(short slot);
extern const ShotHandler gShotHandlers[kShotHandlerCount];

void StraightShot(short slot);
void SpreadShot(short slot);
void BladeShot(short slot);
void ShellShot(short slot);
void ShellBurstShot(short slot);
void WallCrawlerShot(short slot);
void FanShot(short slot);
void TurningShot(short slot);
void HomingShot(short slot);
void OrbiterShot(short slot);
void WaveShot(short slot);
void WaveFlashShot(short slot);
void ChargeMissileShot(short slot);
void ChargeMissileBlastShot(short slot);
void ChargeBeamShot(short slot);
void ChargeBallShot(short slot);
void ShieldBurstShot(short slot);
void OrbiterBulletShot(short slot);
