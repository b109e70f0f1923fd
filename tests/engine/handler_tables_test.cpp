// The handler tables: every generic entry, and for every per-stage slot the
// handler (or handlers, in order) that each stage reaches.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "engine/handler_tables.h"
#include "tests/support/engine_stage.h"
#include "tests/support/named_handlers.h"

namespace {

using handler_names::FindNamedHandler;
using handler_names::NamedHandler;

// Turns a handler name into its actor function through FindNamedHandler. "-" marks an empty slot
// and gives nullptr. An unknown name, or a name with no actor function, fails the test right here.
// It still returns nullptr, so the caller's comparison runs and reports its own context.
ActorHandler ActorNamed(const std::string& name) {
  if (name == "-") return nullptr;
  const NamedHandler* h = FindNamedHandler(name);
  EXPECT_TRUE(h != nullptr && h->actor != nullptr) << name;
  return h != nullptr ? h->actor : nullptr;
}

// The part-handler twin of ActorNamed. "-" gives nullptr, and a name without a part function fails
// here but still returns nullptr.
PartHandler PartNamed(const std::string& name) {
  if (name == "-") return nullptr;
  const NamedHandler* h = FindNamedHandler(name);
  EXPECT_TRUE(h != nullptr && h->part != nullptr) << name;
  return h != nullptr ? h->part : nullptr;
}

// Splits on one separator and drops empty pieces, so doubled or trailing separators add no words.
// Empty text gives an empty vector. Splitting "-" on '+' gives {"-"}, which the lookup helpers map
// to nullptr.
std::vector<std::string> Words(const std::string& text, char separator = ' ') {
  std::vector<std::string> words;
  std::stringstream in(text);
  std::string word;
  while (std::getline(in, word, separator)) {
    if (!word.empty()) words.push_back(word);
  }
  return words;
}

// For each generic table, the word at position i of its name list must be the handler stored for
// type i. A repeated name, such as EmptyTypeHandler in pool D, fills several types with the same
// function.
TEST(HandlerTables, GenericEntriesAreTheSameOnEveryStage) {
  // Adjacent literals are joined, so each piece ends with a space. Without it, two names would
  // fuse into one word, and the count check below would fail.
  const char* poolA =
      "FloorTurret CeilingTurret FloorHatch CeilingHatch HatchFighterLeft HatchFighterRight "
      "SwooperSpawner WaveFlyerSpawner ItemCarrier FormationLeader DispatchPoolAType10 "
      "DispatchPoolAType11 DispatchPoolAType12 DispatchPoolAType13 DispatchPoolAType14 "
      "DispatchPoolAType15 DispatchPoolAType16 DispatchPoolAType17 DispatchPoolAType18 "
      "DispatchPoolAType19";
  const char* poolB =
      "FloorWalker CeilingWalker FloorWalkerFromBehind CeilingWalkerFromBehind Swooper WaveFlyer "
      "FormationEscort Interceptor HomingFlyer AmbushDasher DispatchPoolBType10 "
      "DispatchPoolBType11 DispatchPoolBType12 DispatchPoolBType13 DispatchPoolBType14 "
      "DispatchPoolBType15 DispatchPoolBType16 DispatchPoolBType17 DispatchPoolBType18 "
      "DispatchPoolBType19";
  const char* poolC =
      "HomingMissile EmptyTypeHandler LevellingMissile ArtilleryShell TargetMissile TimedBomb "
      "Torpedo Grenade";
  const char* poolD =
      "DispatchPoolDType0 DispatchPoolDType1 DispatchPoolDType2 DispatchPoolDType3 "
      "EmptyTypeHandler EmptyTypeHandler EmptyTypeHandler EmptyTypeHandler EmptyTypeHandler "
      "EmptyTypeHandler EmptyTypeHandler EmptyTypeHandler EmptyTypeHandler EmptyTypeHandler "
      "EmptyTypeHandler EmptyTypeHandler";
  const char* bullets =
      "PlainBullet PointedBullet RoundBullet TwinBullet LargeBullet TrailSparkBullet "
      "HomingBullet TrailSpark2Bullet LaserWarningBullet WideLaserBeamBullet LaserWarningBullet "
      "LaserBeamBullet LaserChargeBullet LaserMuzzleRingBullet PartFollowerBullet ShardBullet "
      "WorldFixedBullet DispatchBulletType17 DispatchBulletType18 DispatchBulletType19 "
      "DispatchBulletType20 DispatchBulletType21 DispatchBulletType22 DispatchBulletType23 "
      "DispatchBulletType24 DispatchBulletType25 DispatchBulletType26";
  // Ties a label for failure messages to a name list, the table under test and the count the table
  // declares.
  struct Slice {
    const char* what;
    const char* names;
    const ActorHandler* table;
    int count;
  };
  const Slice slices[] = {
      {"pool A", poolA, gPoolAHandlers, kPoolAHandlerCount},
      {"pool B", poolB, gPoolBHandlers, kPoolBHandlerCount},
      {"pool C", poolC, gPoolCHandlers, kPoolCHandlerCount},
      {"pool D", poolD, gPoolDHandlers, kPoolDHandlerCount},
      {"bullets", bullets, gBulletHandlers, kBulletHandlerCount},
  };
  for (const Slice& s : slices) {
    const std::vector<std::string> names = Words(s.names);
    // ASSERT ends the whole test on a count mismatch, so names[i] is never read past the end of a
    // short list.
    ASSERT_EQ(static_cast<int>(names.size()), s.count) << s.what;
    for (int i = 0; i < s.count; ++i) {
      EXPECT_EQ(s.table[i], ActorNamed(names[i])) << s.what << " type " << i << " " << names[i];
    }
  }
  // Part kinds 0 and 1 have their own handlers. Every later kind, up to kPartHandlerCount - 1, is
  // expected to hold DispatchPartKind followed by its number.
  EXPECT_EQ(gPartHandlers[0], PartNamed("FloorLegOrRotorPart"));
  EXPECT_EQ(gPartHandlers[1], PartNamed("CeilingLegPart"));
  for (int kind = 2; kind < kPartHandlerCount; ++kind) {
    EXPECT_EQ(gPartHandlers[kind], PartNamed("DispatchPartKind" + std::to_string(kind)));
  }
}

// One line per per-stage slot: the table (A, B, D pools, P part kinds, U
// enemy bullets), the type, its dispatcher, then what stages 1 to 7 reach:
// "-" nothing, "a+b" two handlers called in this order.
const char* const kStageTable[] = {
    "A 10 DispatchPoolAType10 Stage1Boss Stage2Boss Stage3Boss Stage4Boss Stage5BossForm1 "
    "Stage6Boss Stage7ExplosionChain",
    "A 11 DispatchPoolAType11 Stage1RobotWalker Stage2SphereSpawner Stage3FlameVent "
    "Stage4MidBoss Stage5BossForm2 Stage6WalkerRobot Stage7LargeCarrier",
    "A 12 DispatchPoolAType12 Stage1VerticalShooter Stage2SquareDrone Stage3RockVolcano "
    "Stage4ShiftingGunPod Stage5BossForm3 Stage6BigWalker Stage7SmallCarrier",
    "A 13 DispatchPoolAType13 Stage1ShooterHatch Stage2Battleship Stage3Snake "
    "Stage4HatchCarrier Stage5BossForm4 Stage6ArmouredEntrance -",
    "A 14 DispatchPoolAType14 Stage1Mothership Stage2LaserCruiser Stage3FireballSpawner "
    "Stage4LaserWheel Stage5BossForm5 Stage6RotatingGunBar -",
    "A 15 DispatchPoolAType15 Stage1OffscreenLaserHigh Stage2GunBattery "
    "Stage3SmallFireballSpawner Stage4TurretMount Stage5CirclingDrone Stage6FloorMissileCrawler "
    "-",
    "A 16 DispatchPoolAType16 Stage1OffscreenLaserLow Stage2GunBatteryRight "
    "WaveFlyerSpawner+Stage3SnakeWaveGate Stage4EdgeFireBand Stage5CirclingDroneMirror "
    "Stage6CeilingMissileCrawler -",
    "A 17 DispatchPoolAType17 Stage1SceneryTrigger Stage2LargeRockSpawner "
    "SwooperSpawner+Stage3SnakeWaveGateB - Stage5HatchTurretBase "
    "WaveFlyerSpawner+Stage6FastScrollWaveGate -",
    "A 18 DispatchPoolAType18 Stage1SkyFlashTrigger Stage2MediumRockSpawner Stage3FireCurtain - "
    "Stage5FixedCannon SwooperSpawner+Stage6FastScrollWaveGateB -",
    "A 19 DispatchPoolAType19 Stage1SkyStripSpawner Stage2SmallRockSpawner "
    "Stage3SelectType19Variant - Stage5ArmGunBlock - -",
    "B 10 DispatchPoolBType10 Stage1CrossShooter Stage2TwinPodFighter Stage3Fireball "
    "Stage2TwinPodFighter Stage1CrossShooter Stage6Crusher -",
    "B 11 DispatchPoolBType11 Stage1MissileWalker Stage2PanelGunship Stage3SmallFireball "
    "Stage4DartFighter Stage4DartFighter Stage6BarCage -",
    "B 12 DispatchPoolBType12 Stage1Boulder Stage2DriftingRock Stage3VolcanoRock "
    "Stage4HatchDrone Stage5ShutterGate Stage6DoorBlock -",
    "B 13 DispatchPoolBType13 Stage1RockFragment Stage2FragmentRock Stage3SmallerVolcanoRock "
    "Stage4FortressGate Stage5Charger Stage6TurretBlock -",
    "B 14 DispatchPoolBType14 Stage1QuickRockFragment Stage2FragmentRock "
    "Stage3SmallerVolcanoRock Stage4RotatingRing Stage5PodGenerator Stage6ConveyorTower -",
    "B 15 DispatchPoolBType15 Stage1LooseRock Stage2FragmentRock Stage3HunterDrone "
    "Stage4PistonCrusher Stage5RisingPod Stage6WarpGate -",
    "B 16 DispatchPoolBType16 Stage1LooseRockLate Stage2FragmentRock Stage3FloorWalker "
    "Stage4SlidingBlockMount Stage5Bomber Stage6Windmill -",
    "B 17 DispatchPoolBType17 Stage1LooseRockLast Stage2FragmentRock Stage3CeilingWalker "
    "Stage4BatteringRam Stage5GunRing Stage6ShutterBlock -",
    "B 18 DispatchPoolBType18 Stage5BomberDeflector Stage2IonOrb Stage3SlidingRockBattery "
    "Stage4SwoopingCraft Stage5BomberDeflector - -",
    "B 19 DispatchPoolBType19 Stage1GunWall Stage2ScrollingRockWall Stage3FallingFirePillar - "
    "Stage5SolidBlock - -",
    "D 0 DispatchPoolDType0 Stage1EmptyScenery EmptyTypeHandler EmptyTypeHandler "
    "EmptyTypeHandler Stage5BlockAnimation Stage6BigWalkerRearLegs -",
    "D 1 DispatchPoolDType1 Stage1DistantFlak - EmptyTypeHandler EmptyTypeHandler "
    "Stage5GeneratorHatchAnimation EmptyTypeHandler -",
    "D 2 DispatchPoolDType2 Stage1SkyFlash - EmptyTypeHandler EmptyTypeHandler - - -",
    "D 3 DispatchPoolDType3 Stage1SkyStrip - - - - - -",
    "P 2 DispatchPartKind2 Stage1RobotLegPart Stage2ArmourPodPart - Stage2ArmourPodPart "
    "Stage5SolidBlockPart Stage6CrusherBlockPart Stage7CarrierThrusterPart",
    "P 3 DispatchPartKind3 Stage1LaserEmitterPart Stage2HingedPanelPart - "
    "Stage4CarrierHatchPart Stage5HatchTurretPart Stage6BreakableBarPart -",
    "P 4 DispatchPartKind4 EmptyTypeHandler Stage2SphereShellPart - Stage4GateLaserCorePart "
    "Stage5ChargerGunPart Stage6SlidingDoorPart -",
    "P 5 DispatchPartKind5 Stage1WalkerLegPart Stage2DroneJetPart - Stage4GateWallPart "
    "Stage5PodGunPart Stage6WallTurretPart -",
    "P 6 DispatchPartKind6 Stage1WallCorePart Stage2BattleshipHullPart - Stage4GateGunPart "
    "Stage5ArmGunPart Stage6CageCorePart -",
    "P 7 DispatchPartKind7 Stage1WallSlabPart Stage2BattleshipUpperTurretPart - "
    "Stage4UpperTurretPart Stage5BomberJetPart Stage6ConveyorSegmentPart -",
    "P 8 DispatchPartKind8 Stage1LaunchedShipPart Stage2BattleshipLowerTurretPart - "
    "Stage4LowerTurretPart Stage5ShutterBlockPart Stage6SpikePistonPart -",
    "P 9 DispatchPartKind9 Stage1CarrierHatchPart Stage2RockWallBlockPart - "
    "Stage4RingSegmentPart Stage5RingGunPart Stage6TowerTurretPart -",
    "P 10 DispatchPartKind10 Stage1CarrierThrusterPart Stage2WallCannonPart "
    "Stage3CeilingTentacleSegmentPart Stage4PistonShaftPart Stage5BossArmUnitPart "
    "Stage6WarpPortalPart -",
    "P 11 DispatchPartKind11 Stage1BombardmentPart - Stage3FloorTentacleSegmentPart "
    "Stage4PistonHeadPart Stage5BossRearUnitPart Stage6WindmillBladePart -",
    "P 12 DispatchPartKind12 Stage1WallGunPart - Stage3SlabBlockPart Stage4SlidingBlockPart "
    "Stage5BossSmallGunPart Stage6RobotLegPart -",
    "P 13 DispatchPartKind13 - - Stage3SlabCorePart Stage4WheelLaserPart "
    "Stage5BossMissileLauncherPart Stage6RobotHeadCannonPart -",
    "P 14 DispatchPartKind14 - - Stage3SlabGunPart - Stage5BossLongCannonPart "
    "Stage6RobotGrenadeHatchPart -",
    "P 15 DispatchPartKind15 - - Stage3WalkerTurretPart - Stage5BossUpperPodPart "
    "Stage6BigWalkerLegPart -",
    "P 16 DispatchPartKind16 - - Stage3FloorWalkerLegPart - Stage5BossLowerPodPart "
    "Stage6BigWalkerCorePart -",
    "P 17 DispatchPartKind17 - - Stage3CeilingWalkerLegPart - Stage5BossArmGunPart "
    "Stage6BigWalkerLaserPart -",
    "P 18 DispatchPartKind18 - - Stage3SnakeJointPart - Stage5BossFlameGunPart "
    "Stage6BigWalkerGunPart -",
    "P 19 DispatchPartKind19 - - Stage3SnakeSegmentPart - Stage5BossSidePlatePart "
    "Stage6ShutterSlabPart -",
    "P 20 DispatchPartKind20 Stage1BossCorePart Stage2BossCorePart Stage3BossCorePart "
    "Stage4BossCorePart Stage5BossCorePart Stage6BossShellCorePart -",
    "P 21 DispatchPartKind21 Stage1BossLaserArmPart Stage2BossArmPart Stage3BossBodyPart "
    "Stage4BossArmPart Stage5BossJawPart Stage6BossCorePart -",
    "P 22 DispatchPartKind22 Stage1BossMissilePodPart Stage2BossSidePanelPart "
    "Stage3BossUpperChainPart Stage4BossShellPart Stage5BossSweepCannonPart Stage6BossShellPart "
    "-",
    "P 23 DispatchPartKind23 Stage1BossPlatePart Stage2BossClawPart Stage3BossLowerChainPart "
    "Stage4BossLaserArmPart Stage5BossRearLauncherPart Stage6BossCrusherArmPart -",
    "P 24 DispatchPartKind24 Stage1BossNoseGunPart Stage2BossNoseGunPart Stage3BossPincerPart "
    "Stage4BossLaserCannonPart Stage5BossHullHalfPart Stage6BarGunPodPart -",
    "P 25 DispatchPartKind25 Stage1JetFlamePart Stage2BattleshipLaserPart "
    "Stage3BossLowerPincerPart Stage4ExhaustPart Stage5BossTorpedoBayPart Stage6BossArmGunPart -",
    "P 26 DispatchPartKind26 Stage1BossThrusterPart Stage2CruiserLaserPart "
    "Stage3BossArmourPlatePart Stage4MidBossCorePart Stage5BossLaserEmitterPart "
    "Stage6BossFlameCannonPart -",
    "P 27 DispatchPartKind27 Stage1BossBladePart - Stage3BossOrbitPodPart Stage4MidBossHullPart "
    "Stage5BossArmourPart Stage6WarpSparkPart -",
    "P 28 DispatchPartKind28 Stage1BossWingPart - Stage3HunterRingGunPart "
    "Stage4MidBossPistonPart Stage5BossPistonPart Stage6BossArmTurretPart -",
    "P 29 DispatchPartKind29 - - - Stage4MidBossTurretPart Stage5BossPistonHeadPart "
    "Stage6BossArmLinkPart -",
    "P 30 DispatchPartKind30 - - - Stage4MidBossBeaconPart Stage5BossTurretPart "
    "Stage6BigWalkerRearLegPart -",
    "P 31 DispatchPartKind31 - - - - Stage5BossPistonChainPart Stage6BossLampPart -",
    "U 17 DispatchBulletType17 Stage1ReaimingBullet Stage2HomingRelaunchBullet "
    "Stage3FlameBullet Stage4WorldShotBullet Stage5DoubleShotBullet Stage6FlameShellBullet -",
    "U 18 DispatchBulletType18 - - Stage3SparkBullet Stage4BouncingBullet "
    "Stage5CurvingFlameBullet Stage6DoubleShotBullet -",
    "U 19 DispatchBulletType19 - - Stage3TwinShotBullet Stage4BounceTrailBullet "
    "Stage5DashMissileBullet Stage6FootShotBullet -",
    "U 20 DispatchBulletType20 - - Stage3FlameOrbBullet Stage4GrowingOrbBullet "
    "Stage5SmokePuffBullet Stage5SmokePuffBullet -",
    "U 21 DispatchBulletType21 - - Stage3FlameTrailBullet Stage4BurstShellBullet "
    "Stage5TurningMissileBullet Stage6BrakingAimBullet -",
    "U 22 DispatchBulletType22 - - Stage3RingShotBullet PlainBullet Stage5SmokePuffBullet "
    "Stage6GrowingFlameBullet -",
    "U 23 DispatchBulletType23 - - - LaserWarningBullet - Stage6PortalInwardParticleBullet -",
    "U 24 DispatchBulletType24 - - - Stage4LaserBeamBullet - Stage6PortalOutwardParticleBullet -",
    "U 25 DispatchBulletType25 - - - Stage4LaserChargeBullet - Stage5SmokePuffBullet -",
    "U 26 DispatchBulletType26 - - - Stage4LaserMuzzleRingBullet - Stage6LevellingMissileBullet "
    "-",
};

// Each kStageTable line gives a table letter, a type, its dispatcher and seven stage entries. For
// every stage the test checks two things: the generic entry is that dispatcher, and the per-stage
// row holds the named handlers.
TEST(HandlerTables, EveryStageReachesItsOwnHandlersThroughTheDispatchers) {
  for (const char* line : kStageTable) {
    const std::vector<std::string> w = Words(line);
    // 3 header words plus 7 stage words. A line with a missing "-" stops the test here instead of
    // shifting every later stage.
    ASSERT_EQ(w.size(), 10u) << line;
    const char table = w[0][0];
    const int type = std::stoi(w[1]);
    for (int stage = 1; stage <= 7; ++stage) {
      // Word 2 + stage is that stage's entry. "WaveFlyerSpawner+Stage3SnakeWaveGate" splits into
      // two names, to be called in that order. A plain name or "-" gives one word.
      const std::vector<std::string> expected = Words(w[2 + stage], '+');
      const std::string where = std::string(1, table) + " " + w[1] + " stage " +
                                std::to_string(stage);
      // Part rows start at kind 2, so kind 2 is row 0. A part slot holds one handler, so only
      // expected[0] is compared.
      if (table == 'P') {
        EXPECT_EQ(GetPartHandler(type), PartNamed(w[2])) << where;
        EXPECT_EQ(gPartStageHandlers[type - 2][stage - 1], PartNamed(expected[0])) << where;
        continue;
      }
      // Bullet rows start at type 17, so U 17 is row 0. The dispatcher is read straight from
      // gBulletHandlers instead of through a getter.
      if (table == 'U') {
        EXPECT_EQ(gBulletHandlers[type], ActorNamed(w[2])) << where;
        EXPECT_EQ(gBulletStageHandlers[type - 17][stage - 1], ActorNamed(expected[0])) << where;
        continue;
      }
      // Pool index A is 0, B is 1 and D is 3. Pool C, index 2, has no lines in kStageTable.
      const short poolIndex = table == 'A' ? 0 : (table == 'B' ? 1 : 3);
      // rows points at arrays of seven StageActorHandlers, one per stage. Each holds a first and
      // an optional second handler.
      const StageActorHandlers(*rows)[7] =
          table == 'A' ? gPoolAStageHandlers
                       : (table == 'B' ? gPoolBStageHandlers : gPoolDStageHandlers);
      // Pool D rows begin at type 0, while A and B rows begin at type 10. For example, A 13 reads
      // row 3 and D 2 reads row 2.
      const int row = table == 'D' ? type : type - 10;
      EXPECT_EQ(GetActorHandler(poolIndex, type), ActorNamed(w[2])) << where;
      const StageActorHandlers& entry = rows[row][stage - 1];
      EXPECT_EQ(entry.first, ActorNamed(expected[0])) << where;
      // A single-name entry needs an empty second handler. A "-" entry therefore needs both first
      // and second to be nullptr.
      EXPECT_EQ(entry.second, expected.size() > 1 ? ActorNamed(expected[1]) : nullptr) << where;
    }
  }
}

// The getters must give nullptr outside their tables. The cases are type 20, just past the 20
// entries of pools A and B. Type 8 is just past pool C's 8. Type 16 is just past pool D's 16. The
// rest are a negative type and pool indexes 4 and -1.
TEST(HandlerTables, TypesOutsideTheirTablesReachNothing) {
  struct Case {
    short poolIndex;
    int type;
  };
  const Case cases[] = {{0, 20}, {1, 20}, {2, 8}, {3, 16}, {0, -1}, {4, 0}, {-1, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(GetActorHandler(c.poolIndex, c.type), nullptr) << c.poolIndex << " " << c.type;
  }
  // Part kinds run 0 to 31, so kinds 32 and -1 find nothing.
  EXPECT_EQ(GetPartHandler(32), nullptr);
  EXPECT_EQ(GetPartHandler(-1), nullptr);

  // The walk leaves such records alone (and survives them).
  engine_test::ResetEngine();
  // Slot 0 of pool A gets 20 and slot 0 of pool C gets 9, one past each table, matching the
  // out-of-range cases above.
  ResetActor(gActorPoolA, 0, 20, 0);
  ResetActor(gActorPoolC, 0, 9, 0);
  Actor& withPart = gActorPoolB[0];
  ResetActor(gActorPoolB, 0, 9, 0);
  // Kind 40 is past the part table. The pool-B actor carries this part in parts1 so the walk
  // reaches it.
  InitPart(withPart.parts1, 0, 40, 0, 0, 0, 0);
  withPart.partCount1 = 1;
  // Pool B type 9 is a real entry. Swapping in EmptyTypeHandler lets the walk reach the
  // out-of-range part without the stage handler acting on the record. The entry is put back before
  // the checks, so later tests see the real table.
  const ActorHandler saved = gPoolBHandlers[9];
  gPoolBHandlers[9] = EmptyTypeHandler;
  UpdateActors();
  gPoolBHandlers[9] = saved;
  // State stays 1 on all three records after the walk, so no handler changed them.
  EXPECT_EQ(gActorPoolA[0].state, 1);
  EXPECT_EQ(gActorPoolC[0].state, 1);
  EXPECT_EQ(withPart.parts1[0].state, 1);
}

// Calls every dispatcher with stage numbers outside 1 to 7. The test passes as long as every call
// returns.
TEST(HandlerTables, DispatchersDoNothingOutsideStagesOneToSeven) {
  // No row is read for a stage number outside 1 to 7 (a sanitizer build
  // would report a read past a row).
  engine_test::ResetEngine();
  // -1 and 0 lie below the first stage, 8 lies just past the last, and 100 lies far past it.
  for (short stage : {-1, 0, 8, 100}) {
    gStageNumber = stage;
    // These ranges are exactly the slots with lines in kStageTable: types 10 to 19 of pools A and
    // B, 0 to 3 of pool D, part kinds 2 to 31 and bullet types 17 to 26.
    for (int type = 10; type < 20; ++type) {
      GetActorHandler(0, type)(0);
      GetActorHandler(1, type)(0);
    }
    for (int type = 0; type < 4; ++type) GetActorHandler(3, type)(0);
    for (int kind = 2; kind < 32; ++kind) {
      // Each part dispatcher gets pool A slot 0 as its owner and parts1 entry 0 as its part.
      GetPartHandler(kind)(gActorPoolA, 0, gActorPoolA[0].parts1, 0);
    }
    for (int type = 17; type < 27; ++type) gBulletHandlers[type](0);
  }
  SUCCEED();
}

}  // namespace
