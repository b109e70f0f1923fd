// Score, extends, difficulty and the two rank counters.
#pragma once

extern short gTimeRank;
extern short gPowerRank;

void UpdateRank(int reason);
void AdjustRankAtStageStart();
