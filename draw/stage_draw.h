// The in-stage drawing passes.
#pragma once

void DrawStageFrame();
