// Continue prompt, game over, game clear and the stage-clear tally.
#pragma once

extern short gPromptCursor;

void UpdateGameOverScene();
void DrawGameOverScene();
void UpdateStageClearScene();
void DrawStageClearScene();

// The tally's bonuses for a difficulty: per star (doubled at ten stars),
// and per life left after stage 6.
int StarBonus(short difficulty, short stars);
int LivesBonus(short difficulty, short lives);
