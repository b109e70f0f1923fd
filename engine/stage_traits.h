// What the engine and the drawing need to know of a stage, one row per
// stage: its timeline and the few rules in which stages differ (which pools
// run, in what order they are drawn). Each stage fills in its row
// (stages/stageN/stageN_tables.h), stages/stage_tables.cpp assembles them;
// the engine asks them instead of testing the stage number.
#pragma once

// The stage's own step, run last in the stage logic of every frame.
using StageScript = void (*)();
// Whether the background pool D is live this frame.
using StageCondition = bool (*)();

// Where the drawing puts pool D when it is live.
enum class PoolDLayer : unsigned char {
  BehindBackground,  // between the two far background layers
  OverBackground,    // over the tiles and the white overlay
  OverBullets,       // over the enemy bullets, under tile layer B
};

// Where the drawing puts pools A and B.
enum class PoolsABLayer : unsigned char {
  NotDrawn,
  OverShots,
  // Under the player's shots in normal play, over them in the boss fight.
  UnderShotsWhileMusicPhaseZero,
};

// Where the white additive overlay lies.
enum class FadeLayer : unsigned char {
  NotDrawn,
  UnderPools,  // over the tiles, under every pool
  OverTiles,   // over everything but the popups and the HUD
};

// What a stage start sets in which the stages differ; the defaults are
// what a stage without a row of its own starts with.
struct StageStart {
  // The stage logic waits while the stage frame is negative.
  int stageFrame = -80;
  // Parallax divisors of the two background layers (1000 or more holds
  // that axis still).
  double backDivisorX0 = 8;
  double backDivisorY0 = 8;
  double backDivisorX1 = 4;
  double backDivisorY1 = 4;
  // The looped columns of both background layers.
  short backLoopStart = 0;
  short backLoopEnd = 24;
  short mapLoopRows = 0;
  int countdown = 0;
  short musicPhase = 0;
  // Starts the random sequence anew; the other stages go on with the
  // sequence of the stages before them, which replays rely on.
  bool reseedRandom = false;
  bool shipControllable = true;
};

struct StageTraits {
  StageScript script = nullptr;
  StageStart start;
  // Null: the stage walks no pool D.
  StageCondition poolDLive = nullptr;
  // A live pool D moves with the loops' jumps (only the stages whose pool D
  // is scenery of its own; stage 6's rear legs are placed by the walker).
  bool poolDShiftedByLoops = false;
  PoolDLayer poolDLayer = PoolDLayer::BehindBackground;
  PoolsABLayer poolsABLayer = PoolsABLayer::NotDrawn;
  FadeLayer fadeLayer = FadeLayer::NotDrawn;
  // The ending flight: the ship and its shots are drawn whether or not the
  // player steers, and there is no HUD, no tile layer B and the ending text.
  bool endingFlight = false;
  // The red alarm overlay over the tiles.
  bool redFlash = false;
  // The far background follows the stage's own origin while in section 0.
  bool scriptedBackOrigin = false;
  // The one main map on every difficulty (no easier variant).
  bool singleMainMap = false;
  // The shockwave throws light rays while small.
  bool shockwaveLightRays = false;
  // The full-height object scan turns the solid objects off for bullets.
  bool fullHeightScanHidesSolids = false;
  // Missiles meet solid actors by the missile's circle against the actor's
  // first circle instead of by the solid boxes.
  bool missilesMeetSolidsByCircle = false;
  // The hatches launch the stage's own fighter type (taken from the hatch).
  bool hatchesLaunchOwnType = false;
  // A formation leader at or beyond this x spawns no escorts.
  double formationNoEscortsFromX = 1e300;
  // Formation flyers cross at this many times their speed.
  double formationSpeedFactor = 1;
  // What a part kill below -2 turns the unlock code into; -1 leaves it.
  short unlockCode = -1;
};

// Stages 1 to 7.
extern const StageTraits gStageTraits[7];

// The row of a stage; a stage outside 1..7 gets the empty row (no script,
// no pool D, pools A and B not drawn).
const StageTraits& StageTraitsOf(short stage);
// The column of gStageNumber in the stage tables; -1 outside 1..7.
int CurrentStageColumn();
// The row of gStageNumber.
const StageTraits& CurrentStageTraits();
// Pool D of the current stage is live this frame.
bool IsPoolDLive();
