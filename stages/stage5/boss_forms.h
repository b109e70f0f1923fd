// What the stage-5 boss's forms 3, 4 and 5 share: their phases, the places
// of their parts, their set-up and the steering that holds them at the
// right of the screen. (boss_form3.cpp holds the shared steps.)
#pragma once

#include "engine/actors.h"
#include "stages/common/boss_protocol.h"
#include "stages/common/part_steps.h"

// Form 3: missile bursts with the jaws shut, then the jaws open and the
// cannons sweep four times.
enum Stage5Form3Phase : short {
  Stage5Form3PhaseMissiles = -3,
  Stage5Form3PhaseClosing = -1,
  Stage5Form3PhaseOpening = 1,
  Stage5Form3PhaseSweeping = 3,
};

// parts1 of form 3.
constexpr short kForm3UpperJaw = 0;
constexpr short kForm3LowerJaw = 1;
constexpr short kForm3UpperCannon = 2;
constexpr short kForm3LowerCannon = 3;
constexpr short kForm3UpperLauncher = 4;
constexpr short kForm3LowerLauncher = 5;
constexpr short kForm3Parts1 = 6;

// Form 4: torpedo bays with the hull shut, then the halves open into a
// battery.
enum Stage5Form4Phase : short {
  Stage5Form4PhaseBays = -3,
  Stage5Form4PhaseClosing = -1,
  Stage5Form4PhaseOpening = 1,
  Stage5Form4PhaseBattery = 3,
};

// parts1 of form 4: the two halves, then the bays by variant (0-3 on the
// upper half, 4-7 on the lower).
constexpr short kForm4UpperHalf = 0;
constexpr short kForm4LowerHalf = 1;
constexpr short kForm4FirstBay = 2;
constexpr short kForm4Bays = 8;
constexpr short kForm4Parts1 = 10;
// parts2 of form 4.
constexpr short kForm4UpperEmitter = 1;
constexpr short kForm4LowerEmitter = 2;
constexpr short kForm4Parts2 = 3;

// Form 5: the plates open, then one piston strokes once while the other
// strokes again and again, the roles changing every half cycle.
enum Stage5Form5Phase : short {
  Stage5Form5PhaseOpening = -5,
  Stage5Form5PhaseUpperSteer = 1,
  Stage5Form5PhaseUpperStroke = 2,
  Stage5Form5PhaseLowerSteer = 3,
  Stage5Form5PhaseLowerStroke = 4,
};

// parts1 of form 5.
constexpr short kForm5FirstChainLink = 0;
constexpr short kForm5UpperPlate = 4;
constexpr short kForm5LowerPlate = 5;
constexpr short kForm5UpperHead = 6;
constexpr short kForm5LowerHead = 7;
constexpr short kForm5UpperPiston = 8;
constexpr short kForm5LowerPiston = 9;
constexpr short kForm5FirstTurret = 10;
constexpr short kForm5Turrets = 4;
constexpr short kForm5Parts1 = 14;

// Piston commands, written by the body and turned back by the piston.
enum Stage5PistonCommand : short {
  Stage5PistonRepeatedReturn = -2,
  Stage5PistonSingleReturn = -1,
  Stage5PistonRest = 0,
  Stage5PistonSingleStroke = 1,
  Stage5PistonRepeatedStroke = 2,
};

// The core of each form, parts2[0].
constexpr short kFormCore = 0;

// velX toward +-0.4 by 0.02: to screen x farX while the player is right of
// screen x 240, else to nearX.
void SteerFormAcross(Actor& form, double farX, double nearX);
// velY toward +-limit by 0.04, after the target height kept margin px
// inside the view.
void SteerFormToHeight(Actor& form, double targetY, double margin, double limit);

// How a form of 3 to 5 is built: its body's margins, circles and parts.
struct FormLayout {
  int drawMarginX, drawMarginY;
  const HitCircle* circles;
  short circleCount;
  const BossPartPlace* parts1;
  short count1;
  const BossPartPlace* parts2;
  short count2;
};

// The chain's start of a form, then its circles and parts, with velocity,
// counters and work values at 0.
void StartFormWithParts(short slot, const FormLayout& layout);
