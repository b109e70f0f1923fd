// Solid actors as terrain: queries against the solid and push boxes that
// parts of solid pool-B actors carry.
#pragma once

#include "engine/actors.h"

// The box grown by the radius on every side, edges included.
bool IsPointInSolidBox(const ActorPart* parts, short index, double x, double y, short radius);
// The part's hit kind (solid or push box) when the point is in its box, else 0.
short GetPartBoxAtPoint(const ActorPart* parts, short index, double x, double y, short radius);
// Any solid box of any solid pool-B actor but the one in slot skip.
bool IsPointInSolidActor(double x, double y, short radius, short skip);
// Puts a walker on the top (or under the bottom) of a solid box; 1 when it
// did. x is never changed, and oldX and the unused value are not read.
short FollowSolidPartSurface(double& x, double& y, short airborne, double down, double up,
                             double oldX, double oldY, double& speed, double& unused,
                             short& angle);
