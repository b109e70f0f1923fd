// Stage 5's actor, part and enemy-bullet handlers, reached through the
// per-stage dispatchers of the handler tables.
//
// Which file holds which:
//   boss_chain.cpp      the boss forms' chain (entry, death, hand-on) and
//                       the core every form carries
//   boss_form1.cpp      form 1: its arm unit and laser emitter, rear unit,
//                       small guns, missile launchers and long cannons
//   boss_form2.cpp      form 2: its side pods, arm guns, flame guns and
//                       side plates
//   boss_form3.cpp      form 3: its jaws, sweep cannons and rear
//                       launchers; the steering forms 3 to 5 share
//                       (boss_forms.h: their phases and part places)
//   boss_form4.cpp      form 4: its hull halves, torpedo bays and laser
//                       emitters
//   boss_form5.cpp      form 5: its armour plates, pistons, piston heads,
//                       turrets and chain links
//   boss_bullets.cpp    the double shot, curving flame, dash missile,
//                       turning missile and its smoke puff
//   bomber.cpp          the bomber and its jet
//   bomber_deflector.cpp the bomber's route marker
//   shutter_gate.cpp    the shutter gate and its two sliding blocks
//   gun_ring.cpp        the gun ring's hub and its sixteen guns
//   solid_blocks.cpp    the push-down block, its push-box part and its
//                       animation (pool D)
//   charger.cpp         the charger and its burst gun
//   pod_generator.cpp   the pod generator, its hatch animation (pool D),
//                       the rising pods and their two guns
//   circling_drones.cpp the circling drone and its mirror
//   hatch_turrets.cpp   the hatch turret's mount and its turret
//   fixed_cannon.cpp    the fixed cannon
//   arm_gun_block.cpp   the arm-gun block and its arms and guns
//   arm_guns.cpp        the arm-and-gun steps the block and form 2 share
#pragma once

#include "engine/actors.h"

// Actors.
void Stage5BossForm1(short slot);
void Stage5BossForm2(short slot);
void Stage5BossForm3(short slot);
void Stage5BossForm4(short slot);
void Stage5BossForm5(short slot);
void Stage5CirclingDrone(short slot);
void Stage5CirclingDroneMirror(short slot);
void Stage5HatchTurretBase(short slot);
void Stage5FixedCannon(short slot);
void Stage5ArmGunBlock(short slot);
void Stage5ShutterGate(short slot);
void Stage5Charger(short slot);
void Stage5PodGenerator(short slot);
void Stage5RisingPod(short slot);
void Stage5Bomber(short slot);
void Stage5GunRing(short slot);
void Stage5BomberDeflector(short slot);
void Stage5SolidBlock(short slot);
void Stage5BlockAnimation(short slot);
void Stage5GeneratorHatchAnimation(short slot);

// Parts.
void Stage5SolidBlockPart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage5HatchTurretPart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage5ChargerGunPart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage5PodGunPart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage5ArmGunPart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage5BomberJetPart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage5ShutterBlockPart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage5RingGunPart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage5BossArmUnitPart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage5BossRearUnitPart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage5BossSmallGunPart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage5BossMissileLauncherPart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage5BossLongCannonPart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage5BossUpperPodPart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage5BossLowerPodPart(Actor* pool, short slot, ActorPart* parts, short index);
// Both side pods of form 2; upperFlag 1 for the upper one.
void UpdateStage5BossSidePod(Actor* pool, short slot, ActorPart* parts, short index, short upperFlag);
void Stage5BossArmGunPart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage5BossFlameGunPart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage5BossSidePlatePart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage5BossCorePart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage5BossJawPart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage5BossSweepCannonPart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage5BossRearLauncherPart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage5BossHullHalfPart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage5BossTorpedoBayPart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage5BossLaserEmitterPart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage5BossArmourPart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage5BossPistonPart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage5BossPistonHeadPart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage5BossTurretPart(Actor* pool, short slot, ActorPart* parts, short index);
void Stage5BossPistonChainPart(Actor* pool, short slot, ActorPart* parts, short index);

// Enemy bullets.
void Stage5DoubleShotBullet(short slot);
void Stage5CurvingFlameBullet(short slot);
void Stage5DashMissileBullet(short slot);
void Stage5SmokePuffBullet(short slot);
void Stage5TurningMissileBullet(short slot);

// The stage's timeline: its row's script in the stage tables.
void RunStage5();
