// Hit circles and boxes, part kinematics (wheels, cranked and jointed legs,
// stomping legs, arcs) and the solid-object timers.
#pragma once

#include "engine/actors.h"

// Frames left in which solid pool-B actors and solid box parts are known to
// exist; a solid object renews its flag at least every 16 frames.
extern short gSolidActorTimer;
extern short gSolidPartTimer;

// One hit circle: radius, offset along, offset across.
struct HitCircle {
  short radius;
  short along;
  short across;
};

void ClearActorHitCircles(Actor* pool, short slot);
void SetActorHitCircle(Actor* pool, short slot, short i, short radius, short dx, short dy);
void ClearPartHitCircles(ActorPart* parts, short index);
void SetPartHitCircle(ActorPart* parts, short index, short i, short radius, short dx, short dy);
void SetPartSolidBox(ActorPart* parts, short index, short halfWidth, short halfHeight);
void SetPartPushBox(ActorPart* parts, short index, short halfWidth, short halfHeight);
// Clears the six circles and sets the listed ones from circle 0 on.
void SetActorCircles(Actor* pool, short slot, const HitCircle* circles, int count);
// The same for a part; mirrored negates every offset across.
void SetPartCircles(ActorPart* parts, short index, const HitCircle* circles, int count,
                    bool mirrored);
void MarkSolidActorsPresent();
void MarkSolidPartsPresent();

// World centre of circle i. The facing sign mirrors an actor's offset along
// its body, but a part's offset across its axis.
void GetActorHitCircleCentre(const Actor* pool, short slot, short i, double& x, double& y);
void GetPartHitCircleCentre(const ActorPart* parts, short index, short i, double& x, double& y);

double RotateFacingOffsetX(int s, double x, double a, double b, int angle);
double RotateFacingOffsetY(int s, double y, double a, double b, int angle);
double RotateFacingSideOffsetX(int s, double x, double a, double b, int angle);
double RotateFacingSideOffsetY(int s, double y, double a, double b, int angle);

// Turns an angle as a wheel of that radius rolling at that speed.
void RotateBySpeed(short radius, int16_t& angle, double speed, short reverse);
int StepFrameByAngle(int frame, int angle);
bool SnapAngleOnHalfTurn(int previous, int16_t& angle);

void UpdateWheelPart(short radius, Actor* pool, short slot, ActorPart* parts, short index,
                     short reverse);
void UpdateSwingLimbPart(short radius, Actor* pool, short slot, ActorPart* parts, short index,
                         int lo, int hi, short copyFacing, short reverse);
void UpdateWalkerLegPart(Actor* pool, short slot, ActorPart* parts, short index, short radius,
                         short crank, short ceilingFlag);
void UpdateJointedLegPart(Actor* pool, short slot, ActorPart* parts, short index, short radius,
                          int lo, int hi, int kneeOffset, short shakeFrames, short stepTimer);
void UpdateStompingLegPart(Actor* pool, short slot, ActorPart* parts, short index, short radius,
                           int lo, int hi, short bendLimit, short bendLimit2, int swingOffset,
                           short shakeFrames, short stepTimer, short reverse);
void SwingPartOnArc(ActorPart* parts, short index, double radius, short rampEvery,
                    int targetAngle);
