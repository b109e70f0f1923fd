// The extending arms with a gun on their end that the arm-gun block and
// the boss's second form carry, in an upper and a lower pair. An arm waits
// 160 frames, slides out 1 px a frame and can be shot; its gun aims and
// fires volleys only while the arm is fully out. A shot-down arm takes its
// gun with it and both come back at once, the arm retracted.
//
// Piece fields: variant an ArmGunPiece; linkedPart a gun's arm, and an
// arm's parent part (-1: it rides on the owner); counter1 the frames since
// set-up or the last rebuild; command the gun's volley count.
#pragma once

#include "engine/actors.h"

enum ArmGunPiece : short {
  ArmGunPieceUpperGun = 0,
  ArmGunPieceUpperArm = 1,
  ArmGunPieceLowerGun = 2,
  ArmGunPieceLowerArm = 3,
};

// The upper pair's offsets across; the lower pair mirrors them.
struct ArmGunReach {
  double retracted;        // the arm's offset after a rebuild
  double extended;         // fully out: the gun aims and fires
  double shootableBeyond;  // an extending arm can be shot once past it
  short volleyPeriod;      // the gun's beat: counter1 % S(period) == S(30)
};

bool IsUpperArmGunPiece(const ActorPart& p);
bool IsArmPiece(const ActorPart& p);
// Straight up for the upper gun, straight down for the lower one.
short ArmGunRestAngle(const ActorPart& p);

// A destroyed piece (state 3, shot down or handed on by what it hangs
// from) is rebuilt before and after its active step; after the step it
// then takes its owner's state. False when the piece went with its parent.
bool RunArmGunPiece(Actor* pool, short slot, ActorPart* parts, short index,
                    const ArmGunReach& reach);
