// Hit circles and boxes, part kinematics and the solid-object timers.
#pragma once

extern short gSolidActorTimer;
extern short gSolidPartTimer;
