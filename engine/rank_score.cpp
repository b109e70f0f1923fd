#include "engine/rank_score.h"

short gTimeRank;
short gPowerRank;

void UpdateRank(int) {}
void AdjustRankAtStageStart() {}
