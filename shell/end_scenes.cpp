#include "shell/end_scenes.h"

short gPromptCursor;

void UpdateGameOverScene() {}
void DrawGameOverScene() {}
void UpdateStageClearScene() {}
void DrawStageClearScene() {}
