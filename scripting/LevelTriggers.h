#pragma once
// The small components designers put on mission objects to script a map: reserve waves
// when the living count drops, replacements for fallen enemies, scenery woken by the first
// shot or by a zone, and objects switched on and off by timers. Each reads its own fields
// and two shared facts: the objects tagged "EnemyRoot" (one per living enemy) and
// mission::FPSInputController::firstFire. "Waking" an enemy enables its patrol behaviour
// (its EnemypetrolAI, which reserve enemies carry disabled).
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace scripting {

using ObjectRef = platform::Ref<platform::GameObject>;

// Inline so the triggers' tag and the controller's count can never drift apart.
inline constexpr const char* kEnemyRootTag = "EnemyRoot";

// Replacements: for slots 0 and 1, once the enemy there is gone, its replacement comes in
// (its object enabled, or with SetActiveTrue off its patrol woken), every frame from then.
class NewEnemyActivator : public platform::Component {
    KV_COMPONENT(NewEnemyActivator)
  public:
    bool activationAfterDeath = false;
    std::vector<ObjectRef> enemyToBeReplaced;
    std::vector<ObjectRef> replaceWithEnemy;
    bool SetActiveTrue = false;

    static void describe(platform::ClassBuilder<NewEnemyActivator>& c);
    void start() override;
    void update() override;

  private:
    bool reported_ = false;
};

// A reserve wave on the spawners "First 3 Instantiater" (fires at 6 or fewer enemies) and
// "second 3 Instantiater" (4 or fewer): enables its enemies and the next spawner, then
// removes itself. A spawner of any other name never fires.
class SoldierActivation : public platform::Component {
    KV_COMPONENT(SoldierActivation)
  public:
    static constexpr const char* kFirstSpawner = "First 3 Instantiater";
    static constexpr const char* kSecondSpawner = "second 3 Instantiater";
    std::vector<ObjectRef> enemiesFirstActivation;
    ObjectRef nextInstantiator;

    static void describe(platform::ClassBuilder<SoldierActivation>& c);
    void start() override { myTimer_ = 1; }
    void update() override;

  private:
    float myTimer_ = 0;  // set and never read
    bool fired_ = false;
};

// On a reserve enemy: starts its patrol once the awaited enemy's object is gone.
class ActivateMeAfterEnemyDeath : public platform::Component {
    KV_COMPONENT(ActivateMeAfterEnemyDeath)
  public:
    ObjectRef deathAwaitedEnemy;

    static void describe(platform::ClassBuilder<ActivateMeAfterEnemyDeath>& c);
    void update() override;
    void RemoveMe();

  private:
    bool reported_ = false;
    bool leaving_ = false;
};

// Enables its objects at the first shot of the mission.
class ActiveAfterFirstFire : public platform::Component {
    KV_COMPONENT(ActiveAfterFirstFire)
  public:
    std::vector<ObjectRef> activeThese;

    static void describe(platform::ClassBuilder<ActiveAfterFirstFire>& c);
    void update() override;
    void RemoveMe();

  private:
    bool leaving_ = false;
};

// A zone: any body entering its trigger enables enemy1 and enemy2 (again on every entry).
class FirstSet : public platform::Component {
    KV_COMPONENT(FirstSet)
  public:
    ObjectRef enemy1, enemy2, tank;  // tank: unused

    static void describe(platform::ClassBuilder<FirstSet>& c);
    void start() override { isTrigger_ = false; }
    void onTriggerEnter(platform::Collider&) override;

  private:
    bool isTrigger_ = false;
};

// Once per mission scene: a clean time scale and alarm flag, the listener running.
class OnStartInitializations : public platform::Component {
    KV_COMPONENT(OnStartInitializations)
  public:
    void awake() override;
    void start() override;
};

enum class PerformThis {
    ReusableInLevel1,
    ReusableInLevel2,
    ReusableInLevel3,
    ReusableInLevel4,
    ReusableInLevel5,
    ReusableInLevel6,
    ReusableInLevel7,
    ReusableInLevel8
};

// An object kept across scene loads, shown in the scene its action names.
class ReusableAsset : public platform::Component {
    KV_COMPONENT(ReusableAsset)
  public:
    // The scene the second action keeps the object for; only a name here.
    static constexpr const char* kAutumnScene = "MEP_Scene_02_Autumn";
    PerformThis action = PerformThis::ReusableInLevel1;

    static void describe(platform::ClassBuilder<ReusableAsset>& c);
    void awake() override;
};

// Mirrors its object's enabled state onto `target`.
class OnEnableEventExecutor : public platform::Component {
    KV_COMPONENT(OnEnableEventExecutor)
  public:
    ObjectRef target;

    static void describe(platform::ClassBuilder<OnEnableEventExecutor>& c);
    void onEnable() override;
    void onDisable() override;
};

// Switches its own object off `timer` seconds after each enabling.
class SetActiveFalseTimer : public platform::Component {
    KV_COMPONENT(SetActiveFalseTimer)
  public:
    float timer = 0;

    static void describe(platform::ClassBuilder<SetActiveFalseTimer>& c);
    void onEnable() override;
    void SetFalse();
};

// Destroys `toBeDestroyed` when its object comes within 3 units of it, then itself.
class DestroyWhenNear : public platform::Component {
    KV_COMPONENT(DestroyWhenNear)
  public:
    static constexpr float kReach = 3.0f;
    ObjectRef toBeDestroyed;

    static void describe(platform::ClassBuilder<DestroyWhenNear>& c);
    void update() override;
};

// Removes a placeholder body as the real enemy appears.
class deleteFakeEnemy : public platform::Component {
    KV_COMPONENT(deleteFakeEnemy)
  public:
    ObjectRef myFake;

    static void describe(platform::ClassBuilder<deleteFakeEnemy>& c);
    void awake() override;
};

class AwakeTheEnvironment : public platform::Component {
    KV_COMPONENT(AwakeTheEnvironment)
  public:
    ObjectRef env;

    static void describe(platform::ClassBuilder<AwakeTheEnvironment>& c);
    void awake() override;
};

// Makes its object a root object, so it no longer follows or dies with its parent.
class ImpEnemyTasks : public platform::Component {
    KV_COMPONENT(ImpEnemyTasks)
  public:
    void start() override;
};

class HeliDestroy : public platform::Component {
    KV_COMPONENT(HeliDestroy)
};

}  // namespace scripting

template <>
struct platform::EnumNames<scripting::PerformThis> {
    static std::vector<std::string> get() {
        return {"ReusableInLevel1", "ReusableInLevel2", "ReusableInLevel3", "ReusableInLevel4",
                "ReusableInLevel5", "ReusableInLevel6", "ReusableInLevel7", "ReusableInLevel8"};
    }
};
