// The pilot steers towards a point of the screen. Every few frames it
// forks the process (a whole copy of the game, which is deterministic and
// headless) and flies its current aim on for a while in the copy; when the
// copy dies, it flies a set of other aims the same way, all at once, and
// keeps the one that lives and ends best. It holds the shot, goes for
// items and for the height of the enemy ahead, fires the charge weapon
// when it is full and enemies crowd in, and now and then changes its sub
// weapon, as a player would.
#include "tools/demo_pilot/pilot.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <vector>

#include "core/game_state.h"
#include "core/input.h"
#include "engine/actors.h"
#include "engine/camera.h"
#include "engine/enemy_bullets.h"
#include "engine/items.h"
#include "engine/solid_actors.h"
#include "engine/terrain.h"
#include "platform/headless/headless.h"
#include "shell/frame_loop.h"

namespace {

// How often the aim is looked at again, and how far ahead.
int gDecisionFrames = 6;
constexpr int kLookAheadFrames = 72;
// Copies flown at the same time.
constexpr int kParallelCopies = 6;
// The part of the screen the pilot keeps to (the HUD is below 400).
constexpr double kLeftEdge = 40, kRightEdge = 440, kTopEdge = 36, kBottomEdge = 364;
// Where it waits when there is nothing to go for.
double gHomeX = 150;
constexpr double kHomeY = 200;
// A sub weapon change this often, as a player tries both.
constexpr int kWeaponChangeFrames = 1500;
// Enemies on screen that make the charge weapon worth firing.
constexpr int kChargeCrowd = 4;

struct Aim {
  double x, y;  // screen coordinates
};

struct Outcome {
  int deathFrame;      // frame of the copy's death, or -1
  double scoreGain;
  double powerGain;    // weapon levels gained (items taken)
  double endX, endY;   // where the copy ended, on screen
  double nearestShot;  // closest enemy bullet at the end
};

Aim gAim = {gHomeX, kHomeY};
bool gAimValid = false;
int gFramesToDecision = 0;
int gFramesPlayed = 0;
PilotStats gStats;

double ShipScreenX() { return gPlayerX + gScreenOffsetX; }
double ShipScreenY() { return gPlayerY + gScreenOffsetY; }

int Bit(int action) { return 1 << gPadButtonOfAction[action]; }

Aim Clamped(Aim a) {
  a.x = std::clamp(a.x, kLeftEdge, kRightEdge);
  a.y = std::clamp(a.y, kTopEdge, kBottomEdge);
  return a;
}

bool OnScreen(double sx, double sy) { return sx >= 0 && sx < 640 && sy >= 0 && sy < 400; }

// Directions towards the aim, with the shot held.
int SteerPad(const Aim& aim) {
  const double dx = aim.x - ShipScreenX();
  const double dy = aim.y - ShipScreenY();
  constexpr double kDeadZone = 3;
  int pad = Bit(ActionShot);
  if (dx > kDeadZone) pad |= Bit(ActionRight);
  if (dx < -kDeadZone) pad |= Bit(ActionLeft);
  if (dy > kDeadZone) pad |= Bit(ActionDown);
  if (dy < -kDeadZone) pad |= Bit(ActionUp);
  return pad;
}

int WeaponPowerSum() {
  int sum = 0;
  for (const short p : gMainWeaponPower) sum += p;
  for (const short p : gSubWeaponPower) sum += p;
  for (const short p : gChargeWeaponPower) sum += p;
  return sum;
}


bool IsBlocked(double x, double y) {
  short column = 0, row = 0;
  return IsSolidTerrainCode(GetTerrainCell(x, y, &column, &row)) || IsPointInSolidActor(x, y, 1, -1);
}

// The open heights of the view at a screen x, over a stretch from a little
// behind it to well ahead: the middles of the gaps between terrain and
// solid blocks a ship can fly along.
std::vector<double> OpenHeights(double screenX) {
  constexpr double kStep = 10, kBehind = 30, kAhead = 150, kNarrowest = 40;
  const double worldX = screenX - gScreenOffsetX;
  std::vector<double> middles;
  double gapTop = -1;
  for (double sy = 20; sy <= 380; sy += kStep) {
    bool blocked = false;
    for (double dx = -kBehind; dx <= kAhead && !blocked; dx += 20) blocked = IsBlocked(worldX + dx, sy - gScreenOffsetY);
    if (!blocked && gapTop < 0) gapTop = sy;
    if ((blocked || sy + kStep > 380) && gapTop >= 0) {
      const double gapBottom = blocked ? sy - kStep : sy;
      if (gapBottom - gapTop >= kNarrowest) middles.push_back((gapTop + gapBottom) / 2);
      gapTop = -1;
    }
  }
  return middles;
}

// The wanted height moved into the nearest open gap at the ship's column.
Aim IntoOpenGap(Aim aim) {
  const std::vector<double> middles = OpenHeights(aim.x);
  double best = aim.y, distance = 1e9;
  for (const double m : middles) {
    if (std::fabs(m - aim.y) < distance) {
      distance = std::fabs(m - aim.y);
      best = m;
    }
  }
  // A gap wide enough to hold the wanted height keeps it.
  if (distance > 30) aim.y = best;
  return aim;
}

// What the pilot would go for now: an item in view, else the height of
// the nearest enemy ahead, else its waiting place.
Aim Intent() {
  const double shipX = ShipScreenX(), shipY = ShipScreenY();
  double best = 1e18;
  Aim aim = {gHomeX, kHomeY};
  for (const Item& item : gItems) {
    if (item.state != 2) continue;
    const double sx = item.posX + gScreenOffsetX, sy = item.posY + gScreenOffsetY;
    if (!OnScreen(sx, sy)) continue;
    const double d = std::hypot(sx - shipX, sy - shipY);
    if (d < best) {
      best = d;
      aim = {sx, sy};
    }
  }
  if (best < 1e18) return Clamped(aim);
  aim = Clamped(aim);
  // The nearest target ahead: an enemy's body, or a shootable part of one
  // (the core of a gun wall that bars the way).
  const auto consider = [&](double x, double y) {
    const double sx = x + gScreenOffsetX, sy = y + gScreenOffsetY;
    if (!OnScreen(sx, sy) || sx < shipX + 40 || sx - shipX >= best) return;
    best = sx - shipX;
    aim = {gHomeX, sy};
  };
  const auto shootable = [](int hitKind) { return hitKind == HitKindShootableHarmful || hitKind == HitKindShootableOnly; };
  for (const Actor* pool : {gActorPoolA, gActorPoolB}) {
    const int count = pool == gActorPoolA ? kPoolACount : kPoolBCount;
    for (int slot = 0; slot < count; ++slot) {
      const Actor& a = pool[slot];
      if (a.state != 2) continue;
      if (a.hitPoints >= 0 && a.frame >= 0 && shootable(a.hitKind)) consider(a.posX, a.posY);
      for (int i = 0; i < std::min<int>(a.partCount1, kParts1Count); ++i) {
        const ActorPart& p = a.parts1[i];
        if (p.state == 2 && p.hitPoints >= 0 && p.frame >= 0 && shootable(p.hitKind)) consider(p.posX, p.posY);
      }
      for (int i = 0; i < std::min<int>(a.partCount2, kParts2Count); ++i) {
        const ActorPart& p = a.parts2[i];
        if (p.state == 2 && p.hitPoints >= 0 && p.frame >= 0 && shootable(p.hitKind)) consider(p.posX, p.posY);
      }
    }
  }
  return IntoOpenGap(Clamped(aim));
}

int EnemiesOnScreen() {
  int count = 0;
  for (const Actor* pool : {gActorPoolA, gActorPoolB}) {
    const int size = pool == gActorPoolA ? kPoolACount : kPoolBCount;
    for (int slot = 0; slot < size; ++slot) {
      const Actor& a = pool[slot];
      if (a.state == 2 && a.hitPoints >= 0 && OnScreen(a.posX + gScreenOffsetX, a.posY + gScreenOffsetY)) ++count;
    }
  }
  return count;
}

double NearestEnemyShot() {
  double best = 1e9;
  for (const EnemyBullet& b : gEnemyBullets) {
    if (b.state != 2 || b.harmful == 0) continue;
    best = std::min(best, std::hypot(b.posX - gPlayerX, b.posY - gPlayerY));
  }
  return best;
}


// Nothing can reach the ship before the next decision: no enemy bullet,
// enemy or part of one, terrain or solid block near it. Then there is no
// need to look.
bool IsQuietAround() {
  constexpr double kReach = 220;
  const auto near = [](double x, double y) { return std::hypot(x - gPlayerX, y - gPlayerY) < kReach; };
  for (const EnemyBullet& b : gEnemyBullets) {
    if (b.state != 0 && near(b.posX, b.posY)) return false;
  }
  for (const Actor* pool : {gActorPoolA, gActorPoolB, gActorPoolC}) {
    const int count = pool == gActorPoolA ? kPoolACount : pool == gActorPoolB ? kPoolBCount : kPoolCCount;
    for (int slot = 0; slot < count; ++slot) {
      const Actor& a = pool[slot];
      if (a.state == 0) continue;
      if (near(a.posX, a.posY)) return false;
      // A boss's arms and a wall's blocks reach far from its centre.
      for (int i = 0; i < std::min<int>(a.partCount1, kParts1Count); ++i) {
        if (a.parts1[i].state != 0 && near(a.parts1[i].posX, a.parts1[i].posY)) return false;
      }
      for (int i = 0; i < std::min<int>(a.partCount2, kParts2Count); ++i) {
        if (a.parts2[i].state != 0 && near(a.parts2[i].posX, a.parts2[i].posY)) return false;
      }
    }
  }
  for (double dx = -80; dx <= 160; dx += 20) {
    for (double dy = -100; dy <= 100; dy += 20) {
      if (IsBlocked(gPlayerX + dx, gPlayerY + dy)) return false;
    }
  }
  return true;
}

// One frame's pad: towards the aim with the shot held, the charge weapon
// tapped when it is full and a boss fights or enemies crowd in, the sub weapon changed now
// and then. The copies fly with it too, so they see what the game will.
int FramePad(const Aim& aim) {
  ++gFramesPlayed;
  int pad = SteerPad(aim);
  // A tap is a frame down among frames up, so the press counts once.
  if (gChargeGauge >= gChargeCapacity && gFramesPlayed % 2 == 0 &&
      (gActiveBossType >= 0 || EnemiesOnScreen() >= kChargeCrowd)) {
    pad |= Bit(ActionChargeWeapon);
  }
  if (gFramesPlayed % kWeaponChangeFrames == 0) pad |= Bit(ActionWeaponChange);
  return pad;
}

// Flies one aim on in this copy of the game.
Outcome FlyAim(const Aim& aim) {
  const int startScore = gScore;
  const int startPower = WeaponPowerSum();
  const short startLives = gLives;
  Outcome out = {-1, 0, 0, 0, 0, 0};
  for (int f = 0; f < kLookAheadFrames; ++f) {
    HeadlessSetPad(FramePad(aim));
    if (!RunFrame()) break;
    if (gDeathTimer != 0 || gLives != startLives) {
      out.deathFrame = f;
      break;
    }
    if (gSceneState != ScenePlaying) break;
  }
  out.scoreGain = gScore - startScore;
  out.powerGain = WeaponPowerSum() - startPower;
  out.endX = ShipScreenX();
  out.endY = ShipScreenY();
  out.nearestShot = NearestEnemyShot();
  return out;
}

double Worth(const Outcome& o, const Aim& wanted) {
  if (o.deathFrame >= 0) return -1e9 + o.deathFrame * 1e6;
  const double away = std::hypot(o.endX - wanted.x, o.endY - wanted.y);
  // The left edge leaves no room to give way to what scrolls in.
  const double cornered = o.endX < 80 ? 300 : 0;
  return o.powerGain * 400 + std::min(o.scoreGain, 5000.0) * 0.05 - away - cornered - 3000 / (o.nearestShot + 10);
}

// Flies every aim in its own copy of the game, a few at a time.
std::vector<Outcome> TryAims(const std::vector<Aim>& aims) {
  std::vector<Outcome> outcomes(aims.size(), Outcome{0, 0, 0, 0, 0, 0});
  for (size_t first = 0; first < aims.size(); first += kParallelCopies) {
    const size_t last = std::min(aims.size(), first + kParallelCopies);
    std::vector<int> pipes(aims.size(), -1);
    std::vector<pid_t> children(aims.size(), -1);
    for (size_t i = first; i < last; ++i) {
      int fds[2];
      if (pipe(fds) != 0) continue;
      const pid_t child = fork();
      if (child == 0) {
        close(fds[0]);
        // The copy's own messages would only repeat the game's.
        const int quiet = open("/dev/null", O_WRONLY);
        if (quiet >= 0) {
          dup2(quiet, 1);
          dup2(quiet, 2);
        }
        const Outcome o = FlyAim(aims[i]);
        const ssize_t written = write(fds[1], &o, sizeof o);
        _exit(written == static_cast<ssize_t>(sizeof o) ? 0 : 1);
      }
      close(fds[1]);
      if (child < 0) {
        close(fds[0]);
        continue;
      }
      pipes[i] = fds[0];
      children[i] = child;
    }
    for (size_t i = first; i < last; ++i) {
      Outcome o = {0, 0, 0, 0, 0, 0};  // a copy that failed counts as an early death
      if (pipes[i] >= 0) {
        if (read(pipes[i], &o, sizeof o) != static_cast<ssize_t>(sizeof o)) o = Outcome{0, 0, 0, 0, 0, 0};
        close(pipes[i]);
      }
      if (children[i] > 0) waitpid(children[i], nullptr, 0);
      outcomes[i] = o;
      gStats.framesTried += o.deathFrame >= 0 ? o.deathFrame + 1 : kLookAheadFrames;
    }
  }
  return outcomes;
}

// What it wants first, then aims around the ship and across the screen:
// a way out of a closing pocket of terrain may lie far off.
std::vector<Aim> AimsAround(const Aim& wanted) {
  std::vector<Aim> aims = {wanted};
  const double x = ShipScreenX(), y = ShipScreenY();
  constexpr double kReach = 70;
  for (int dx = -1; dx <= 1; ++dx) {
    for (int dy = -1; dy <= 1; ++dy) aims.push_back(Clamped({x + dx * kReach, y + dy * kReach}));
  }
  for (const double gx : {60.0, 170.0, 290.0, 410.0}) {
    for (const double gy : {50.0, 130.0, 210.0, 290.0, 350.0}) aims.push_back({gx, gy});
  }
  for (const double gx : {100.0, 160.0, 240.0, 340.0}) {
    for (const double gy : OpenHeights(gx)) aims.push_back(Clamped({gx, gy}));
  }
  return aims;
}

void Decide() {
  const Aim wanted = Intent();
  if (IsQuietAround()) {
    gAim = wanted;
    gAimValid = true;
    return;
  }
  ++gStats.decisions;
  // Keep flying what was chosen while it still lives; drift to what is
  // wanted when that lives too.
  std::vector<Aim> first = {wanted};
  if (gAimValid && (gAim.x != wanted.x || gAim.y != wanted.y)) first.push_back(gAim);
  const std::vector<Outcome> quick = TryAims(first);
  if (quick[0].deathFrame < 0) {
    gAim = wanted;
    gAimValid = true;
    return;
  }
  if (first.size() > 1 && quick[1].deathFrame < 0) return;
  ++gStats.searches;
  const std::vector<Aim> aims = AimsAround(wanted);
  const std::vector<Outcome> outcomes = TryAims(aims);
  size_t best = 0;
  for (size_t i = 1; i < aims.size(); ++i) {
    if (Worth(outcomes[i], wanted) > Worth(outcomes[best], wanted)) best = i;
  }
  gAim = aims[best];
  gAimValid = true;
  if (outcomes[best].deathFrame >= 0) {
    std::fprintf(stderr, "demo_pilot: stage %d, stage frame %d: every move dies within %d frames (ship at %.0f,%.0f)\n",
                 gStageNumber, gStageFrame, outcomes[best].deathFrame + 1, ShipScreenX(), ShipScreenY());
  }
}

}  // namespace

void SetPilotStyle(int style) {
  // Looks taken more often, and another place to wait at.
  static constexpr int kDecisionFrames[] = {6, 4, 5, 3};
  static constexpr double kHomeXs[] = {150, 180, 125, 200};
  const int i = ((style % 4) + 4) % 4;
  gDecisionFrames = kDecisionFrames[i];
  gHomeX = kHomeXs[i];
}

void ResetPilot() {
  gAim = {gHomeX, kHomeY};
  gAimValid = false;
  gFramesToDecision = 0;
  gFramesPlayed = 0;
}

int ChoosePilotPad() {
  // Before the ship is flown there is nothing to steer.
  if (gStageFrame < 0 || gPlayerControllable != 1 || gDeathTimer != 0) {
    gFramesToDecision = 0;
    return Bit(ActionShot);
  }
  if (gFramesToDecision <= 0) {
    Decide();
    gFramesToDecision = gDecisionFrames;
  }
  --gFramesToDecision;
  return FramePad(gAim);
}

const PilotStats& GetPilotStats() { return gStats; }
