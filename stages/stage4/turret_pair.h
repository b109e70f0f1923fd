// The turret pairs of stage 4 (a shootable base and the gun hanging from
// it), set up by the turret mount and by the fortress gate on its walls.
#pragma once

#include "engine/actors.h"

// The gun at gunIndex hanging from the base at baseIndex; the base sits at
// (baseAlong, baseAcross) on the owner (baseLink -1) or on the part
// baseLink of the same array. kind: Stage4PartKindUpperTurret or
// Stage4PartKindLowerTurret.
void InitTurretPair(ActorPart* parts, short gunIndex, short baseIndex, int kind, double baseAlong,
                    double baseAcross, short baseLink);
