// The in-stage drawing passes: background and tile layers, the actor pools
// with their parts, shots, the ship, enemy bullets, effects, items and
// popups, the overlays, the HUD and the ending text. Drawing changes no
// game state but the fast-forward counter and the parts' beamDrawn flags.
#pragma once

#include <cstdint>

#include "engine/actors.h"

// One frame of the stage scene, also while paused.
void DrawStageFrame();

// Sprites placed by world position: camera offset plus shake offset,
// truncated once.
void DrawSpriteAtWorld(double x, double y, double scale, double radians, int image, int transparent,
                       int mirror);
// Corner 1 takes the image's top-left, 2 its top-right, 3 its bottom-right,
// 4 its bottom-left.
void DrawQuadAtWorld(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                     double y4, int image, int transparent);
// 0..255 darkens (negative counts as 0), 256 and above leave the colours;
// true when the caller must set the brightness back after its draw.
bool ApplyBrightnessValue(int16_t value);

// letter 1..4 for pools A..D.
void DrawActorPool(Actor* pool, short count, short letter);
void DrawEffects();
void DrawItems();
void DrawPopups();
void DrawPlayerShip();
void DrawPlayerShots();
void DrawEnemyBullets();
// 1 draws background layer 0, anything else layer 1.
void DrawBackgroundLayer(short layer);
void DrawBackgroundLayer0();
void DrawBackgroundLayer1();
void DrawTileLayerA();
void DrawTileLayerB();
void DrawTileLayerACells();
void DrawTileLayerBCells();
void DrawEndingText();
