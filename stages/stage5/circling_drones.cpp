// Stage 5's circling drones: small rotor craft that a floor hatch (the
// drone) or a ceiling hatch (its mirror) launches. A drone flies out along
// its spawn angle, brakes after 120 px of vertical travel, then spirals out
// of its stop point onto an ellipse 40 px wide and 20 px high (radii),
// round once every 128 frames, turning to the player and firing. A drone
// flying level (as the map places it) never brakes.
//
// Drone: heading the direction of flight, then its place on the ellipse;
// counter1 a DroneStep; aux1 the vertical distance flown, then the stop
// point's x; aux2 the stop point's y; velX while circling the ellipse's
// horizontal radius; phase the frames in view.
#include "engine/actors.h"
#include "engine/angles.h"
#include "engine/pool_a_actors.h"
#include "stages/stage5/stage5_handlers.h"

namespace {

enum DroneStep : int {
  kFlyingOut = 0,
  kBraking = 1,
  kCircling = 2,
};

constexpr double kBrakeAfter = 120;
constexpr double kBrake = 0.2;
constexpr double kRadius = 40;
constexpr double kRadiusGrowth = 0.4;

struct DroneSide {
  short bodyAngle;
  short rotorVariant;
  int circlingStep;
};

constexpr DroneSide kDrone = {kAngleLeft, 100, 8};
constexpr DroneSide kMirror = {kAngleRight, 101, -8};

void Circle(Actor& a, const DroneSide& side) {
  a.posX = RotateOffsetX(a.aux1, a.velX, 0, a.heading);
  a.posY = RotateOffsetY(a.aux2, a.velX / 2, 0, a.heading);
  a.heading = static_cast<int16_t>(WrapAngle(a.heading + side.circlingStep));
  a.velX = ApproachValue(a.velX, kRadiusGrowth, kRadius);
}

void Fly(Actor& a, const DroneSide& side) {
  const double oldX = a.posX;
  const double oldY = a.posY;
  if (a.counter1 < kCircling) {
    FlyAlongHeading(a);
    a.aux1 += a.velY;
  }
  if (a.counter1 == kFlyingOut && AbsoluteValue(a.aux1) > kBrakeAfter) a.counter1 = kBraking;
  if (a.counter1 == kBraking) {
    a.speed = ApproachValue(a.speed, kBrake, 0);
    if (a.speed == 0) {
      a.heading = 0;
      a.counter1 = kCircling;
      a.aux1 = a.posX;
      a.aux2 = a.posY;
      a.velX = 0;
    }
  } else if (a.counter1 == kCircling) {
    Circle(a, side);
  }
  RunRotorCraftGun(a, oldX, oldY, true);
}

void Drone(short slot, const DroneSide& side) {
  Actor& a = gActorPoolA[slot];
  if (a.state == ActorStateSpawned) {
    SetUpRotorCraft(slot, side.bodyAngle, side.rotorVariant);
  } else if (a.state == ActorStateActive) {
    Fly(a, side);
  }
  DieWithTinyExplosion(a);
}

}  // namespace

void Stage5CirclingDrone(short slot) { Drone(slot, kDrone); }

void Stage5CirclingDroneMirror(short slot) { Drone(slot, kMirror); }
