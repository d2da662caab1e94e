#pragma once
// What a player bullet does to an enemy, decided by the tag of the struck collider.
//
// Every enemy carries one Hit_Body on its root object (the topmost object above its
// colliders); all the enemy's state lives there, and the hit components on its parts (more
// Hit_Body, Hit_Head) act on that one. A killed enemy's root is destroyed at once (so the
// "EnemyRoot" count drops in the same frame) and replaced by a copy of `deadBodyPrefab`,
// whose death-animation component plays the fall and counts the kill later.
//
//   tag              what a hit does
//   Enemy, Dog       a counted body hit; the rifle decides how many kill (a dog: the first)
//   EnemyHead        head shot: dies at once, banner, normal speed (ends any slow motion)
//   EnemySingleHit   dies at once, normal speed
//   Civilian         dies (corpse, no voice)
//   HeliRocket       the helicopter is replaced by its wreck
//   Blast            gone, no corpse
//   Lock             the prisoner's lock breaks (and wins the mission with no enemy left)
#include <glm/glm.hpp>

#include <vector>

#include "combat/AS_BulletHiter.h"

namespace combat {

class Hit_Body : public AS_BulletHiter {
    KV_COMPONENT(Hit_Body)
  public:
    platform::TemplateRef deadBodyPrefab;  // the corpse (for a helicopter, the wreck)
    platform::TemplateRef HeadShotCanvas;  // head-shot banner, optional
    // The corpse's parts take the look (mesh, colour, texture) of the enemy's parts of the same
    // path, so one corpse template serves every uniform, cap and shirt.
    bool deadBodyKeepsLook = false;
    std::vector<platform::SoundRef> VPs;  // death voice lines
    bool allowHit = true;                 // false for 0.2 s after a counted body hit

    // Runtime.
    platform::Ref<platform::GameObject> deadBody;  // the corpse last spawned
    glm::vec3 myScale{1};                          // the root's local scale at the first frame
    int hitCounter = 0;                            // counted body hits left
    bool thisOneDead = false;

    static void describe(platform::ClassBuilder<Hit_Body>& c);

    void start() override;
    void OnHit(const platform::RaycastHit& hit, AS_Bullet& bullet) override;

    // The enemy's fates. Called on the root's component; each one is a no-op once the
    // root is on its way out, so two reports of one shot never leave two corpses.
    void ApplyDamage();
    void HeadShot();
    void SingleHitDeath();
    void CivilianHit();
    void Blast();
    void HeliHit();
    void allowHitTrue() { allowHit = true; }

    // The object whose Hit_Body holds the enemy's state: the topmost object above `part`.
    static platform::GameObject& enemyRoot(platform::GameObject& part);
    // That object's Hit_Body; null (with one error line) when the enemy has none.
    static Hit_Body* rootOf(platform::GameObject& part);

    // Body hits the equipped rifle ("GunEquipped") needs; an unknown rifle keeps `current`.
    static int hitsToKill(int gunEquipped, int current);

  private:
    platform::GameObject& root() const { return enemyRoot(gameObject()); }
    bool gone() const;  // the root has been destroyed (or asked to be)
    void deathVoice(int healthAbove);
    void chooseDeathAnimation(int& index) const;
    void spawnCorpse(int deathIndex);  // -1: the corpse keeps its template's fall
    void die(bool banner);
};

}  // namespace combat
