/*
 * Ties the mission scripts to whatever registry the scene loader passes in, with one add call per
 * component class. No name is handed over with a class, so the registry can take it only from the
 * type; renaming a class here therefore also changes what scene files must say, odd spellings
 * included. A new script needs both its header above and its own entry below.
 */
#pragma once
// Every mission-scripting component, for the scene loader's registry (anything with add<T>()),
// under the exact names the scene files use.
#include "scripting/AmbientEffects.h"
#include "scripting/BinocularIntro.h"
#include "scripting/Briefing.h"
#include "scripting/GamePlayHelp.h"
#include "scripting/LevelTriggers.h"

namespace scripting {

// Reg may be any type with a member template add<T>(). Since r depends on that parameter, the word
// "template" is needed in each call; without it the < would be read as less-than.
template <class Reg>
void registerScriptingComponents(Reg& r) {
    // The briefing intro and the tutorial.
    r.template add<BinocularCameraScript>();
    r.template add<BinocAnimSkipBtn>();
    r.template add<FirstTimeChecker>();
    r.template add<IntroSweep>();
    r.template add<KeyShortcut>();
    r.template add<BinocularMask>();
    r.template add<TyperEffect>();
    r.template add<TyperEffectLevel3>();
    r.template add<GamePlayHelp>();
    // Level triggers.
    r.template add<NewEnemyActivator>();
    r.template add<SoldierActivation>();
    r.template add<ActivateMeAfterEnemyDeath>();
    r.template add<ActiveAfterFirstFire>();
    r.template add<FirstSet>();
    r.template add<OnStartInitializations>();
    r.template add<ReusableAsset>();
    r.template add<OnEnableEventExecutor>();
    r.template add<SetActiveFalseTimer>();
    r.template add<DestroyWhenNear>();
    r.template add<deleteFakeEnemy>();
    r.template add<AwakeTheEnvironment>();
    r.template add<ImpEnemyTasks>();
    // HeliDestroy declares no fields or methods of its own; the entry only makes its name known to
    // the registry.
    r.template add<HeliDestroy>();
    // Ambient effects and sound gates.
    r.template add<PlayerHideOutEffects>();
    r.template add<ThunderingEffects>();
    r.template add<SirenSound>();
    r.template add<EffectSoundController>();
    r.template add<DestroyMe>();
    r.template add<DecreaseMySound>();
    r.template add<AudioChecker>();
    r.template add<BGMusicLevel1n2>();
    r.template add<RotateMe>();
    r.template add<RotateTyres>();
    r.template add<TyreRotator>();
    r.template add<rotatebullet>();
    r.template add<RotationController>();
    r.template add<LoadFromResouces>();
}

}  // namespace scripting
