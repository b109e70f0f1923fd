// Continue prompt, game over, game clear and the stage-clear tally.
#pragma once

extern short gPromptCursor;

void UpdateGameOverScene();
void DrawGameOverScene();
void UpdateStageClearScene();
void DrawStageClearScene();
