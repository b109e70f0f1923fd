/*
 * Maps object, camera and terrain codes to and from the names the map source writes, all driven by
 * constant tables. ActorOfCode splits an object code into a pool and a type. Types 0 to 9 carry
 * one name on every stage, while 10 to 19 are looked up per stage through TypeHandlerName.
 * ObjectCodeName and FindObjectCode run that lookup in opposite directions, falling back to or
 * accepting the neutral A/B-plus-type form. Camera and terrain names are two-way searches of small
 * tables, and TerrainDescription builds its text from code ranges.
 */
#include "tools/mapc/map_names.h"

#include <cstdio>
#include <cstring>

namespace {

// Generic names of pool-A types 0 to 9, indexed by type and valid on every stage.
const char* const kPoolANames[10] = {
    "FloorTurret",      "CeilingTurret",     "FloorHatch",     "CeilingHatch",
    "HatchFighterLeft", "HatchFighterRight", "SwooperSpawner", "WaveFlyerSpawner",
    "ItemCarrier",      "FormationLeader",
};

const char* const kPoolBNames[10] = {
    "FloorWalker", "CeilingWalker",   "FloorWalkerFromBehind", "CeilingWalkerFromBehind",
    "Swooper",     "WaveFlyer",       "FormationEscort",       "Interceptor",
    "HomingFlyer", "AmbushDasher",
};

// Pool-A types 10..19 by stage 1..7; where a stage runs a generic spawner
// first, the stage's own handler names the type.
const char* const kStagePoolANames[7][10] = {
    {"Stage1Boss", "Stage1RobotWalker", "Stage1VerticalShooter", "Stage1ShooterHatch",
     "Stage1Mothership", "Stage1OffscreenLaserHigh", "Stage1OffscreenLaserLow",
     "Stage1SceneryTrigger", "Stage1SkyFlashTrigger", "Stage1SkyStripSpawner"},
    {"Stage2Boss", "Stage2SphereSpawner", "Stage2SquareDrone", "Stage2Battleship",
     "Stage2LaserCruiser", "Stage2GunBattery", "Stage2GunBatteryRight", "Stage2LargeRockSpawner",
     "Stage2MediumRockSpawner", "Stage2SmallRockSpawner"},
    {"Stage3Boss", "Stage3FlameVent", "Stage3RockVolcano", "Stage3Snake", "Stage3FireballSpawner",
     "Stage3SmallFireballSpawner", "Stage3SnakeWaveGate", "Stage3SnakeWaveGateB",
     "Stage3FireCurtain", "Stage3SelectType19Variant"},
    {"Stage4Boss", "Stage4MidBoss", "Stage4ShiftingGunPod", "Stage4HatchCarrier",
     "Stage4LaserWheel", "Stage4TurretMount", "Stage4EdgeFireBand", nullptr, nullptr, nullptr},
    {"Stage5BossForm1", "Stage5BossForm2", "Stage5BossForm3", "Stage5BossForm4",
     "Stage5BossForm5", "Stage5CirclingDrone", "Stage5CirclingDroneMirror",
     "Stage5HatchTurretBase", "Stage5FixedCannon", "Stage5ArmGunBlock"},
    {"Stage6Boss", "Stage6WalkerRobot", "Stage6BigWalker", "Stage6ArmouredEntrance",
     "Stage6RotatingGunBar", "Stage6FloorMissileCrawler", "Stage6CeilingMissileCrawler",
     "Stage6FastScrollWaveGate", "Stage6FastScrollWaveGateB", nullptr},
    {"Stage7ExplosionChain", "Stage7LargeCarrier", "Stage7SmallCarrier", nullptr, nullptr,
     nullptr, nullptr, nullptr, nullptr, nullptr},
};

// Indexed [stage - 1][type - 10] like the pool-A table, with null marking no handler on that
// stage. A name may repeat within a row, as Stage2FragmentRock does for types 12 to 16, and
// TypeNameOnStage then withholds it.
const char* const kStagePoolBNames[7][10] = {
    {"Stage1CrossShooter", "Stage1MissileWalker", "Stage1Boulder", "Stage1RockFragment",
     "Stage1QuickRockFragment", "Stage1LooseRock", "Stage1LooseRockLate", "Stage1LooseRockLast",
     "Stage5BomberDeflector", "Stage1GunWall"},
    {"Stage2TwinPodFighter", "Stage2PanelGunship", "Stage2DriftingRock", "Stage2FragmentRock",
     "Stage2FragmentRock", "Stage2FragmentRock", "Stage2FragmentRock", "Stage2FragmentRock",
     "Stage2IonOrb", "Stage2ScrollingRockWall"},
    {"Stage3Fireball", "Stage3SmallFireball", "Stage3VolcanoRock", "Stage3SmallerVolcanoRock",
     "Stage3SmallerVolcanoRock", "Stage3HunterDrone", "Stage3FloorWalker", "Stage3CeilingWalker",
     "Stage3SlidingRockBattery", "Stage3FallingFirePillar"},
    {"Stage2TwinPodFighter", "Stage4DartFighter", "Stage4HatchDrone", "Stage4FortressGate",
     "Stage4RotatingRing", "Stage4PistonCrusher", "Stage4SlidingBlockMount", "Stage4BatteringRam",
     "Stage4SwoopingCraft", nullptr},
    {"Stage1CrossShooter", "Stage4DartFighter", "Stage5ShutterGate", "Stage5Charger",
     "Stage5PodGenerator", "Stage5RisingPod", "Stage5Bomber", "Stage5GunRing",
     "Stage5BomberDeflector", "Stage5SolidBlock"},
    {"Stage6Crusher", "Stage6BarCage", "Stage6DoorBlock", "Stage6TurretBlock",
     "Stage6ConveyorTower", "Stage6WarpGate", "Stage6Windmill", "Stage6ShutterBlock", nullptr,
     nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
};

struct CameraName {
  int n;
  const char* name;
};

// Indexed by n as CameraText computes it, code minus 129 or 193, and searched linearly in both
// directions.
const CameraName kCameraNames[] = {
    {31, "window-top"},       {32, "loop-x-start"},    {33, "window-jump"},
    {34, "window-move"},      {35, "scan-full-height"}, {36, "loop-y-top"},
    {47, "window-bottom"},    {48, "loop-x-end"},      {49, "window-right"},
    {51, "scan-view-height"}, {52, "loop-y-bottom"},
};

// Pool 0 (A) or 1 (B) and type of a code that places an actor, else false.
bool ActorOfCode(int code, int* pool, int* type) {
  // Codes 0, 64 and 128 up place no actor; 14 is pool A type 13 and 75 is pool B type 10.
  if (code >= 1 && code <= 63) {
    *pool = 0;
    *type = code - 1;
    return true;
  }
  if (code >= 65 && code <= 127) {
    *pool = 1;
    *type = code - 65;
    return true;
  }
  return false;
}

// The name of a type on one stage, or null when it has none there, or when
// another type of that stage has the same name.
const char* TypeNameOnStage(int pool, int type, int stage) {
  // A stage type's name is withheld when another type 10..19 of the same pool and stage shares it,
  // so each written name maps back to one code. On stage 2, pool B types 12 to 16 all yield null
  // and are written B12 to B16.
  const char* name = TypeHandlerName(pool, type, stage);
  if (name == nullptr || type < 10) return name;
  for (int other = 10; other < 20; ++other) {
    const char* otherName = TypeHandlerName(pool, other, stage);
    if (other != type && otherName != nullptr && std::strcmp(otherName, name) == 0) {
      return nullptr;
    }
  }
  return name;
}

// Pool 1, type 4 gives "B4", a form FindObjectCode reads back.
std::string NeutralName(int pool, int type) {
  return std::string(pool == 0 ? "A" : "B") + std::to_string(type);
}

}  // namespace

// Null for types outside 0..19, for stage types on stages outside 1..7, and where the stage table
// holds null.
const char* TypeHandlerName(int pool, int type, int stage) {
  if (type < 0 || type >= 20) return nullptr;
  if (type < 10) return pool == 0 ? kPoolANames[type] : kPoolBNames[type];
  if (stage < 1 || stage > 7) return nullptr;
  return (pool == 0 ? kStagePoolANames : kStagePoolBNames)[stage - 1][type - 10];
}

bool IsPlayableObjectCode(int code) {
  return (code >= 1 && code <= 20) || (code >= 65 && code <= 84) || (code >= 128 && code <= 255);
}

std::string ObjectCodeName(int code, const std::vector<int>& stages) {
  int pool = 0;
  int type = 0;
  if (!ActorOfCode(code, &pool, &type)) return "";
  const char* name = nullptr;
  // Every stage must give the same non-null name; the first stage without one, or the first
  // disagreement, gives the neutral form. Code 11 on stages 1 and 2 meets Stage1Boss and
  // Stage2Boss, so it is written "A10".
  for (size_t i = 0; i < stages.size(); ++i) {
    const char* here = TypeNameOnStage(pool, type, stages[i]);
    if (here == nullptr || (name != nullptr && std::strcmp(name, here) != 0)) {
      return NeutralName(pool, type);
    }
    name = here;
  }
  // Only reached with no stages, since each listed stage either sets name or returns above.
  if (name == nullptr) {
    if (type < 10) return pool == 0 ? kPoolANames[type] : kPoolBNames[type];
    return NeutralName(pool, type);
  }
  return name;
}

bool FindObjectCode(const std::string& name, const std::vector<int>& stages, int* code,
                    std::string* error) {
  // The neutral form: A or B and a type number.
  if (name.size() >= 2 && (name[0] == 'A' || name[0] == 'B') &&
      name.find_first_not_of("0123456789", 1) == std::string::npos && name.size() <= 4) {
    // "A" or "B" with one to three digits bypasses the stage tables: "A13" becomes 14, "B4"
    // becomes 69.
    const int type = std::stoi(name.substr(1));
    *code = name[0] == 'A' ? type + 1 : type + 65;
    return true;
  }
  for (int pool = 0; pool < 2; ++pool) {
    for (int type = 0; type < 10; ++type) {
      if (name == (pool == 0 ? kPoolANames[type] : kPoolBNames[type])) {
        *code = pool == 0 ? type + 1 : type + 65;
        return true;
      }
    }
  }
  // found holds the code all stages so far agree on. Stage2TwinPodFighter is pool B type 10 on
  // stages 2 and 4, so stages {2, 4} resolve it to 75.
  int found = -1;
  for (int stage : stages) {
    int here = -1;
    bool ambiguous = false;
    for (int pool = 0; pool < 2; ++pool) {
      for (int type = 10; type < 20; ++type) {
        const char* typeName = TypeHandlerName(pool, type, stage);
        if (typeName != nullptr && name == typeName) {
          // A second match on one stage, in either pool, makes the name ambiguous there.
          if (here >= 0) ambiguous = true;
          here = pool == 0 ? type + 1 : type + 65;
        }
      }
    }
    if (ambiguous) {
      *error = name + " is more than one type on stage " + std::to_string(stage) +
               "; write the type as A10..A19 or B10..B19";
      return false;
    }
    if (here < 0) {
      *error = "no object is called " + name + " on stage " + std::to_string(stage);
      return false;
    }
    if (found >= 0 && here != found) {
      *error = name + " is a different type on stage " + std::to_string(stage);
      return false;
    }
    found = here;
  }
  // Only reached with an empty stage list, since each listed stage either sets found or returns.
  if (found < 0) {
    *error = "no object is called " + name;
    return false;
  }
  *code = found;
  return true;
}

const char* CameraCodeName(int n) {
  for (const CameraName& c : kCameraNames) {
    if (c.n == n) return c.name;
  }
  return "";
}

int FindCameraCode(const std::string& name) {
  for (const CameraName& c : kCameraNames) {
    if (name == c.name) return c.n;
  }
  // -2 rather than -1, because -1 is itself a camera number n, from code 128 or 192.
  return -2;
}

namespace {

struct TerrainChar {
  int code;
  char c;
};

const TerrainChar kTerrainChars[] = {
    {1, '#'},    {2, '/'},    {3, '\\'},   {4, 'a'},    {5, 'b'},    {6, 'c'},    {7, 'd'},
    {8, 'e'},    {9, 'f'},    {10, 'g'},   {11, 'h'},   {12, 'i'},   {13, 'j'},   {14, 'k'},
    {15, 'l'},   {18, 'A'},   {19, 'B'},   {20, 'C'},   {21, 'D'},   {22, 'E'},   {23, 'F'},
    {24, 'G'},   {25, 'H'},   {26, 'I'},   {27, 'J'},   {28, 'K'},   {29, 'L'},   {30, 'M'},
    {31, 'N'},   {44, 'w'},   {45, 'x'},   {46, 'y'},   {47, 'z'},   {48, '<'},   {49, '>'},
    {50, '{'},   {51, '}'},   {52, '('},   {53, ')'},   {60, 'O'},   {61, 'P'},   {62, 'Q'},
    {63, 'R'},   {76, 'S'},   {77, 'T'},   {78, 'U'},   {79, 'V'},   {92, 'W'},   {93, 'X'},
    {94, 'Y'},   {95, 'Z'},   {108, 'm'},  {109, 'n'},  {110, 'o'},  {111, 'p'},  {124, 'q'},
    {125, 'r'},  {126, 's'},  {127, 't'},
};

}  // namespace

char DefaultTerrainChar(int code) {
  // A table by code: the decompiler asks once per cell.
  static const std::vector<char> byCode = [] {
    // Built on the first call; codes without a table entry keep '?'.
    std::vector<char> table(128, '?');
    for (const TerrainChar& t : kTerrainChars) table[t.code] = t.c;
    return table;
  }();
  // Codes outside 0..127 also give '?'.
  return code >= 0 && code < 128 ? byCode[code] : '?';
}

// Reverse of DefaultTerrainChar by linear search, returning the first entry with that character.
int DefaultTerrainCode(char c) {
  for (const TerrainChar& t : kTerrainChars) {
    if (t.c == c) return t.code;
  }
  return -1;
}

namespace {

// The steep pieces by the outline of their solid part, in quarter cells
// from the cell's top-left corner.
struct SteepPiece {
  int code;
  const char* text;
};

const SteepPiece kSteepPieces[] = {
    {44, "steep piece, outline (3,4) (4,0) (4,4)"},
    {45, "steep piece, outline (0,0) (1,4) (0,4)"},
    {46, "steep piece, outline (2,4) (4,0) (4,4)"},
    {47, "steep piece, outline (0,0) (2,4) (0,4)"},
    {60, "steep piece, outline (2,4) (3,0) (4,0) (4,4)"},
    {61, "steep piece, outline (1,0) (2,4) (0,4) (0,0)"},
    {62, "steep piece, outline (0,4) (2,0) (4,0) (4,4)"},
    {63, "steep piece, outline (2,0) (4,4) (0,4) (0,0)"},
    {76, "steep piece, outline (1,4) (2,0) (4,0) (4,4)"},
    {77, "steep piece, outline (2,0) (3,4) (0,4) (0,0)"},
    {78, "steep piece, outline (0,0) (1,4) (4,4) (4,0)"},
    {79, "steep piece, outline (3,4) (4,0) (0,0) (0,4)"},
    {92, "steep piece, outline (0,4) (1,0) (4,0) (4,4)"},
    {93, "steep piece, outline (3,0) (4,4) (0,4) (0,0)"},
    {94, "steep piece, outline (1,0) (2,4) (4,4) (4,0)"},
    {95, "steep piece, outline (2,4) (3,0) (0,0) (0,4)"},
    {108, "steep piece, outline (0,0) (2,4) (4,4) (4,0)"},
    {109, "steep piece, outline (2,4) (4,0) (0,0) (0,4)"},
    {110, "steep piece, outline (2,0) (3,4) (4,4) (4,0)"},
    {111, "steep piece, outline (1,4) (2,0) (0,0) (0,4)"},
    {124, "steep piece, outline (2,0) (4,4) (4,0)"},
    {125, "steep piece, outline (0,4) (2,0) (0,0)"},
    {126, "steep piece, outline (3,0) (4,4) (4,0)"},
    {127, "steep piece, outline (0,4) (1,0) (0,0)"},
};

}  // namespace

// Composes text for slopes and currents, looks steep pieces up in kSteepPieces, and returns "" for
// anything else, including 0.
std::string TerrainDescription(int code) {
  static const char* const kSteps[] = {"1st", "2nd", "3rd", "4th"};
  char text[64];
  if (code == 1) return "full block";
  if (code == 2 || code == 3) return std::string("floor slope 1:1 ") + (code == 2 ? "up" : "down");
  if (code >= 4 && code <= 7) {
    static const char* const kHalves[] = {"up, lower half", "up, upper half", "down, upper half",
                                          "down, lower half"};
    return std::string("floor slope 1:2 ") + kHalves[code - 4];
  }
  // Codes 8 to 11 rise and 12 to 15 fall, with the step counted modulo 4: 10 gives "up, 3rd step
  // from the bottom" and 13 gives "down, 2nd step from the top".
  if (code >= 8 && code <= 15) {
    std::snprintf(text, sizeof(text), "floor slope 1:4 %s, %s step from %s", code < 12 ? "up" : "down",
                  kSteps[(code - 8) % 4], code < 12 ? "the bottom" : "the top");
    return text;
  }
  if (code == 18 || code == 19) {
    return std::string("ceiling slope 1:1 ") + (code == 18 ? "down" : "up");
  }
  if (code >= 20 && code <= 23) {
    static const char* const kHalves[] = {"down, upper half", "down, lower half", "up, lower half",
                                          "up, upper half"};
    return std::string("ceiling slope 1:2 ") + kHalves[code - 20];
  }
  // Mirrors the floor case: 24 to 27 fall counted from the top, 28 to 31 rise counted from the
  // bottom.
  if (code >= 24 && code <= 31) {
    std::snprintf(text, sizeof(text), "ceiling slope 1:4 %s, %s step from %s",
                  code < 28 ? "down" : "up", kSteps[(code - 24) % 4],
                  code < 28 ? "the top" : "the bottom");
    return text;
  }
  // Codes pair up by kind, even flowing left and odd right: 51 gives kind 1 flowing right.
  if (code >= 48 && code <= 53) {
    std::snprintf(text, sizeof(text), "current of kind %d flowing %s", (code - 48) / 2,
                  code % 2 == 0 ? "left" : "right");
    return text;
  }
  for (const SteepPiece& piece : kSteepPieces) {
    if (piece.code == code) return piece.text;
  }
  return "";
}
