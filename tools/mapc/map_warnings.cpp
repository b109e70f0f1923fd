// Placements a map compiles with but that break the stage when played.
// Stage 2: actors that the game refuses or sends away at once, a boss a
// restart would skip, a scroll that keeps the boss from fighting, a rock
// wall whose blocks would run through rock or off the map. Stage 3: a rock
// snake that never sets off while it holds the scroll, and parameters its
// map objects cannot read. Stage 4: a battering ram the mid-boss's death
// cannot release, a checkpoint whose restart would lose it. Stage 5: a
// shutter gate whose size the gate refuses. Stage 6: a scroll the boss
// cannot stop, a walker with no floor under part of its walk.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/terrain.h"
#include "tools/mapc/map_compile.h"
#include "tools/mapc/map_names.h"

namespace {

constexpr int kCell = 40;
constexpr int kView = 640;
// Pool-B types 10 and 11 of stage 2, and its boss.
constexpr int kCodeTwinPodFighter = 65 + 10;
constexpr int kCodePanelGunship = 65 + 11;
constexpr int kCodeRockWall = 65 + 19;
// The wall stands 60 px right of and 20 px below its cell's centre; its
// blocks (80 by 120) circulate 300 px above and below that.
constexpr int kWallOffsetX = 60;
constexpr int kWallOffsetY = 20;
constexpr int kWallBlockHalfWidth = 40;
constexpr int kWallReach = 300 + 60;
// The twin-pod fighter and the panel gunship are refused below this stage
// frame, which restarts at 0 at every checkpoint.
constexpr int kRefusedFrames = 200;
// Above this vertical scroll per frame the boss's hops never end.
constexpr double kBossHopSpeed = 3.2;
// Stage 4: the mid-boss (pool-A type 11) holds the scroll with the view's
// right edge at world x 11200; the battering ram (pool-B type 17) waits
// world-fixed, 40 px right of its cell's centre, and is culled 640 px
// outside the view.
constexpr int kCodeMidBoss = 11 + 1;
constexpr int kCodeBatteringRam = 65 + 17;
constexpr int kMidBossStopRight = 11200;
constexpr int kRamCullMargin = 640;
constexpr int kRamOffsetX = 40;

// Stage 3's objects: pool-A type t is code t + 1, pool-B type t code t + 65.
constexpr int kCodeFlameVent = 11 + 1;
constexpr int kCodeSnake = 13 + 1;
constexpr int kCodeFireballSpawner = 14 + 1;
constexpr int kCodeSmallFireballSpawner = 15 + 1;
constexpr int kCodeType19 = 19 + 1;
constexpr int kCodeFirePillar = 65 + 19;
// The snake holds the scroll from the view's right edge at this x and sets
// off once it is at or left of screen x 240: its x may be at most 8800.
constexpr int kSnakeStopRight = 9200;
constexpr int kSnakeStartScreenX = 240;
// A vent reads its param as its activation height in cells; 30 makes it
// the firefall.
constexpr int kFirefallParam = 30;
// A fireball spawner's param from here up is its launch direction.
constexpr int kFirstDirectionParam = 54;

// Stage 5: a shutter gate's param is its size (0-2) in its ones digit; 10
// or more starts it open. The gate refuses any other size.
constexpr int kCodeShutterGate = 65 + 12;
constexpr int kShutterSizes = 3;
constexpr int kShutterStartsOpen = 10;

// Stage 6: the boss stops the scroll once the view's right edge reaches x
// 14800, but only while the scroll target is below 1.5. The big walker
// (pool-A type 12) holds the scroll at right edge 13120 and sets 1.5 when
// it lands.
constexpr int kCodeBigWalker = 12 + 1;
constexpr int kBossStopRight = 14800;
constexpr int kBigWalkerStopRight = 13120;
constexpr double kBigWalkerLandingSpeed = 1.5;
constexpr double kBossStoppableBelow = 1.5;
// The walker robot (pool-A type 11) and the big walker hold the scroll for
// their fights and give it back only when their wrecks land, so a column
// with no floor anywhere they walk stalls the stage. The robot stands 160
// px right of its cell and patrols screen x 380-580 with the view's right
// edge at 2480; the big walker stands 350 px right of its cell and turns
// 160 px beyond either screen edge, 128 px later. Both reach about 128 px
// past their centres.
constexpr int kCodeWalkerRobot = 11 + 1;
constexpr int kRobotShift = 160;
constexpr int kRobotStopRight = 2480;
constexpr int kRobotPatrolLeft = 380;
constexpr int kRobotPatrolRight = 580;
constexpr int kBigWalkerShift = 350;
constexpr int kBigWalkerTurnBeyond = 160 + 128;
constexpr int kWalkerReach = 128;

struct Cell {
  int column, row, code, param;
};

class Warner {
 public:
  Warner(const StageMapSet& maps, int stage, int variant, const std::string& name,
         std::vector<std::string>* out)
      : maps_(maps), stage_(stage), name_(name), out_(out) {
    for (int c = 0; c < maps.width; ++c) {
      for (int r = 0; r < maps.height; ++r) {
        const size_t i = static_cast<size_t>(r) * maps.width + c;
        if (maps.checkpoint[variant][i] >= 0) checkpoints_.push_back({c, r, maps.checkpoint[variant][i], 0});
        const MapObject& o = maps.object[variant][i];
        if (o.code >= 0) objects_.push_back({c, r, o.code, o.p - 1});
      }
    }
  }

  void Run() {
    for (const Cell& o : objects_) {
      if (stage_ == 2) CheckStage2(o);
      if (stage_ == 3) CheckStage3(o);
      if (stage_ == 5) CheckStage5(o);
    }
    if (stage_ == 4) CheckStage4();
    if (stage_ == 6) CheckStage6();
  }

 private:
  void CheckStage4() {
    const Cell* midBoss = First(kCodeMidBoss);
    const Cell* boss = First(kObjectCodeStageBoss);
    if (midBoss != nullptr && boss != nullptr && boss->column > midBoss->column) {
      for (const Cell& c : checkpoints_) {
        if (c.column <= midBoss->column || c.column >= boss->column) continue;
        Warn(c, "checkpoint " + std::to_string(c.code) +
                    " lies between the mid-boss and the boss: a restart there loses the battering ram, "
                    "and only the core's time-out could end the fight");
      }
    }
    if (midBoss == nullptr) return;
    for (const Cell& o : objects_) {
      if (o.code == kCodeBatteringRam) CheckRam(o);
    }
  }

  void CheckStage6() {
    if (const Cell* robot = First(kCodeWalkerRobot)) {
      const int x = CellCentreX(*robot) + kRobotShift;
      const int fightLeft = kRobotStopRight - kView;
      CheckFloor(*robot, "Stage6WalkerRobot", std::min(x, fightLeft + kRobotPatrolLeft) - kWalkerReach,
                 std::max(x, fightLeft + kRobotPatrolRight) + kWalkerReach);
    }
    if (const Cell* walker = First(kCodeBigWalker)) {
      const int x = CellCentreX(*walker) + kBigWalkerShift;
      CheckFloor(*walker, "Stage6BigWalker",
                 std::min(x, kBigWalkerStopRight - kView - kBigWalkerTurnBeyond) - kWalkerReach,
                 std::max(x, kBigWalkerStopRight + kBigWalkerTurnBeyond) + kWalkerReach);
    }
    CheckBossStop();
  }

  static int CellCentreX(const Cell& o) { return o.column * kCell + kCell / 2; }

  // Every column from left to right x holds solid terrain at or below the
  // walker's cell.
  void CheckFloor(const Cell& o, const std::string& name, int left, int right) {
    const int first = std::max(0, left / kCell);
    const int last = std::min(maps_.width - 1, right / kCell);
    for (int column = first; column <= last; ++column) {
      bool floor = false;
      for (int row = std::max(0, o.row); row < maps_.height && !floor; ++row) {
        floor = IsSolidTerrainCode(maps_.terrain[static_cast<size_t>(row) * maps_.width + column]);
      }
      if (floor) continue;
      Warn(o, name + " walks over columns " + std::to_string(first) + "-" + std::to_string(last) +
                  ", but column " + std::to_string(column) + " has no floor below row " + std::to_string(o.row) +
                  ": its wreck would never land to give the scroll back, and the stage would stall");
      return;
    }
  }

  // The scroll target when the view's right edge reaches the boss's stop:
  // the last speed code whose cell has entered the view by then, unless the
  // big walker's landing came after it.
  void CheckBossStop() {
    const Cell* boss = First(kObjectCodeStageBoss);
    if (boss == nullptr) return;
    const Cell* last = nullptr;
    for (const Cell& o : objects_) {
      if (o.code < 128 || o.code > 143 || o.column * kCell >= kBossStopRight) continue;
      if (last == nullptr || o.column > last->column) last = &o;
    }
    double speed = last == nullptr ? 0 : (last->code - 129) * 0.5;
    std::string from = last == nullptr ? "no speed code" : "the speed code at column " + std::to_string(last->column);
    const Cell* walker = First(kCodeBigWalker);
    if (walker != nullptr && walker->column < boss->column &&
        (last == nullptr || last->column * kCell <= kBigWalkerStopRight)) {
      speed = kBigWalkerLandingSpeed;
      from = "the big walker's landing";
    }
    if (speed < kBossStoppableBelow) return;
    std::string text = std::to_string(speed);
    text = text.substr(0, text.find('.') + 2);
    Warn(*boss, "Stage6Boss never stops the scroll: it stops it at the view's right edge x 14800 only while the "
                "target is below 1.5, and " + from + " leaves it at " + text +
                "; put a speed below 1.5 but not 0 (speed 1.0) in a column left of 370");
  }

  void CheckStage2(const Cell& o) {
    if (o.code == kCodeTwinPodFighter || o.code == kCodePanelGunship) CheckAfterCheckpoint(o);
    if (o.code == kCodePanelGunship) CheckGunshipLeave(o);
    if (o.code == kObjectCodeStageBoss) CheckBoss(o);
    if (o.code == kCodeRockWall) CheckRockWall(o);
  }

  void CheckStage3(const Cell& o) {
    const std::string param = std::to_string(o.param);
    switch (o.code) {
      case kCodeSnake: {
        const int x = o.column * kCell + kCell / 2;
        const int latest = kSnakeStopRight - kView + kSnakeStartScreenX;
        if (x > latest) {
          Warn(o, "Stage3Snake at x " + std::to_string(x) + " never sets off: it holds the scroll once the view's "
                  "right edge reaches x 9200 and waits for screen x 240 (x " + std::to_string(latest) +
                  "), so the scroll stays stopped");
        }
        break;
      }
      case kCodeFlameVent:
        if (o.param < 0 || o.param > kFirefallParam) {
          Warn(o, "Stage3FlameVent with param " + param + ": a vent's param is its activation height in cells, "
                  "0 to 29 (30 the firefall)" +
                  (o.param < 0 ? "; this one only blows above the screen" : "; this one acts as 0"));
        }
        break;
      case kCodeFireballSpawner:
      case kCodeSmallFireballSpawner:
        if (o.param < kFirstDirectionParam) {
          Warn(o, std::string(o.code == kCodeFireballSpawner ? "Stage3FireballSpawner" : "Stage3SmallFireballSpawner") +
                  " with param " + param + " never throws: its param is the launch direction, 54 (down) to 62 (up)");
        }
        break;
      case kCodeType19:
        if (o.param < 0 || o.param > 2) {
          Warn(o, "Stage3SelectType19Variant with param " + param +
                  " does nothing: 0 is the fireball emitter, 1 and 2 the ceiling and floor tentacles");
        }
        break;
      case kCodeFirePillar:
        Warn(o, "Stage3FallingFirePillar is dropped by the firefall (Stage3FlameVent param 30); placed, it lives "
                "only while a firefall glows");
        break;
      default:
        break;
    }
  }

  void CheckStage5(const Cell& o) {
    if (o.code != kCodeShutterGate) return;
    const int size = o.param % kShutterStartsOpen;
    if (o.param < 0 || size >= kShutterSizes) {
      Warn(o, "Stage5ShutterGate with param " + std::to_string(o.param) +
                  " is refused: its ones digit is its size, 0 to 2 (10 or more starts it open)");
    }
  }

  void Warn(const Cell& at, const std::string& text) {
    out_->push_back(name_ + ": column " + std::to_string(at.column) + ", row " + std::to_string(at.row) +
                    ": warning: " + text);
  }

  // The last checkpoint at or left of a column; null when none.
  const Cell* CheckpointBefore(int column) const {
    const Cell* best = nullptr;
    for (const Cell& c : checkpoints_) {
      if (c.column <= column && (best == nullptr || c.column > best->column)) best = &c;
    }
    return best;
  }

  // The fastest leading scroll-speed code from one column to another.
  double FastestSpeed(int from, int to) const {
    double fastest = 0;
    for (const Cell& o : objects_) {
      if (o.column < from || o.column > to || o.code < 128 || o.code > 143) continue;
      fastest = std::max(fastest, (o.code - 129) * 0.5);
    }
    return fastest;
  }

  // Spawned within 200 frames of a restart at the checkpoint, it is refused.
  void CheckAfterCheckpoint(const Cell& o) {
    const Cell* cp = CheckpointBefore(o.column);
    if (cp == nullptr) return;
    const double speed = FastestSpeed(cp->column, o.column);
    const double needed = kView + kRefusedFrames * speed;
    const double distance = (o.column - cp->column) * kCell;
    if (distance >= needed) return;
    Warn(o, std::string(o.code == kCodeTwinPodFighter ? "Stage2TwinPodFighter" : "Stage2PanelGunship") +
                " is refused while the stage frame is below 200: " + std::to_string(static_cast<int>(distance)) +
                " px after checkpoint " + std::to_string(cp->code) + ", it needs " +
                std::to_string(static_cast<int>(std::ceil(needed))) + " (a view and 200 frames of scroll)");
  }

  // It leaves once the view's right edge passes its x; placed there, it
  // leaves as soon as it comes.
  void CheckGunshipLeave(const Cell& o) {
    const int leaveX = o.param < 10 ? 5180 : o.param < 20 ? 5220 : 5260;
    if (o.column * kCell < leaveX) return;
    Warn(o, "Stage2PanelGunship with param " + std::to_string(o.param) + " leaves once the view's right edge passes x " +
                std::to_string(leaveX) + "; placed at x " + std::to_string(o.column * kCell) + " it leaves at once");
  }

  void CheckBoss(const Cell& o) {
    const Cell* cp = CheckpointBefore(o.column);
    if (cp != nullptr && (o.column - cp->column) * kCell < kView) {
      Warn(o, "the boss lies less than a view (640 px) after checkpoint " + std::to_string(cp->code) +
                  "; a restart there would not bring it");
    }
    // Its hops wait for its vertical speed to reach 0.
    const int from = cp == nullptr ? 0 : cp->column;
    const double speed = FastestSpeed(from, maps_.width - 1);
    for (const Cell& a : objects_) {
      const bool leading = a.code >= 144 && a.code <= 159;
      const bool trailing = a.code >= 208 && a.code <= 223;
      if ((!leading && !trailing) || a.column < from) continue;
      const int angle = (a.code - (leading ? 144 : 208)) * 64;
      const double vertical = std::abs(std::sin(angle * 3.14159265358979323846 / 512)) * speed;
      if (vertical > kBossHopSpeed) {
        Warn(a, "angle " + std::to_string(angle) + " at speed " + std::to_string(speed).substr(0, 3) +
                    " scrolls more than 3.2 px a frame vertically near the boss; its hops would never end");
      }
    }
  }

  // The blocks pass through terrain and would close the gaps the ship flies
  // through; above or below the map they leave the wall with one block.
  void CheckRockWall(const Cell& o) {
    const int x = o.column * kCell + kCell / 2 + kWallOffsetX;
    const int y = o.row * kCell + kCell / 2 + kWallOffsetY;
    const int top = y - kWallReach, bottom = y + kWallReach - 1;
    const int firstRow = top >= 0 ? top / kCell : -1 - (-top - 1) / kCell;
    const int lastRow = bottom / kCell;
    const std::string band = "Stage2ScrollingRockWall's blocks run through rows " + std::to_string(firstRow) + "-" +
                             std::to_string(lastRow);
    if (firstRow < 0 || lastRow >= maps_.height) {
      Warn(o, band + ", past the map's rows 0-" + std::to_string(maps_.height - 1));
      return;
    }
    for (int column = (x - kWallBlockHalfWidth) / kCell; column <= (x + kWallBlockHalfWidth - 1) / kCell; ++column) {
      for (int row = firstRow; row <= lastRow && column < maps_.width; ++row) {
        if (maps_.terrain[static_cast<size_t>(row) * maps_.width + column] == 0) continue;
        Warn(o, band + " and columns around " + std::to_string(x / kCell) + ", through the terrain at column " +
                    std::to_string(column) + ", row " + std::to_string(row) + "; they would close the way through");
        return;
      }
    }
  }

  const Cell* First(int code) const {
    for (const Cell& o : objects_) {
      if (o.code == code) return &o;
    }
    return nullptr;
  }

  // The ram must be waiting when the mid-boss dies: its cell entered the
  // view before the scroll stopped, and it is not culled behind the view.
  void CheckRam(const Cell& o) {
    const int x = o.column * kCell + kCell / 2 + kRamOffsetX;
    if (o.column * kCell >= kMidBossStopRight) {
      Warn(o, "Stage4BatteringRam at x " + std::to_string(x) +
                  " is not decoded before the mid-boss dies: the view stops with its right edge at x " +
                  std::to_string(kMidBossStopRight));
    } else if (x < kMidBossStopRight - kView - kRamCullMargin) {
      Warn(o, "Stage4BatteringRam at x " + std::to_string(x) + " is more than " + std::to_string(kRamCullMargin) +
                  " px behind the view where the mid-boss stops it (left edge x " +
                  std::to_string(kMidBossStopRight - kView) + "): it is gone before the mid-boss dies");
    }
  }

  const StageMapSet& maps_;
  int stage_;
  std::string name_;
  std::vector<std::string>* out_;
  std::vector<Cell> checkpoints_;
  std::vector<Cell> objects_;
};

}  // namespace

std::vector<std::string> StagePlacementWarnings(const StageMapSet& maps, const std::string& sourceName) {
  std::vector<std::string> warnings;
  std::vector<std::string> byVariant[kVariantCount];
  for (int stage : {2, 3, 4, 5, 6}) {
    if (std::find(maps.stages.begin(), maps.stages.end(), stage) == maps.stages.end()) continue;
    for (int variant = 0; variant < kVariantCount; ++variant) {
      Warner(maps, stage, variant, sourceName, &byVariant[variant]).Run();
    }
  }
  // Said once when both maps have it, else for the map that has it.
  const std::vector<std::string>& hard = byVariant[kVariantHard];
  const std::vector<std::string>& easy = byVariant[kVariantEasy];
  auto has = [](const std::vector<std::string>& list, const std::string& w) {
    return std::find(list.begin(), list.end(), w) != list.end();
  };
  for (const std::string& w : hard) warnings.push_back(has(easy, w) ? w : w + " (hard map)");
  for (const std::string& w : easy) {
    if (!has(hard, w)) warnings.push_back(w + " (easy map)");
  }
  return warnings;
}
