/*
 * Drives a shop with four kinds of goods: guns and armour, which are owned and equipped, and
 * health kits and bullets, bought in packs that add to a stock. Four flags hold the open tab, and
 * each kind has its own counter for the item on show, so changing tabs keeps the place. Paging
 * moves the counter at once, starts a slide and queues the Change method that redraws the item.
 * Buying writes the bought flag and the new balance to the saved preferences, and the tags, price
 * and buttons are then redrawn from what is saved there.
 */
#include "frontend/StoreController.h"

#include "frontend/FrontendCommon.h"
#include "game/ProfileKeys.h"
#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/core/World.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/RenderComponents.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Selectables.h"

namespace frontend {

namespace keys = game::ProfileKeys;
using Category = StoreController::Category;

namespace {

// Leaves out None, so a loop over it can dereference counterOf() without a null test.
constexpr Category kCategories[] = {Category::Weapons, Category::Armour, Category::HealthKits,
                                    Category::Bullets};

// A reference that resolves to null is skipped, so a scene may leave a label out.
void setText(const StoreController::TextRef& t, const std::string& s) {
    if (auto* text = t.get()) text->setText(s);
}

// Reads by value with a bounds check: in a list of 3, index 2 gives the last entry, while 3 or -1
// gives T{}. A scene list that is too short therefore shows a default value instead of reading
// past its end.
template <class T>
T entry(const std::vector<T>& v, int i) {
    return i >= 0 && static_cast<size_t>(i) < v.size() ? v[static_cast<size_t>(i)] : T{};
}

// The profile's keys of one category of goods.
std::string boughtKey(Category c, int i) {
    switch (c) {
        case Category::Weapons:
            return keys::gunBought(i);
        case Category::Armour:
            return keys::armourBought(i);
        case Category::HealthKits:
            return keys::healthKitBought(i);
        case Category::Bullets:
            return keys::bulletsBought(i);
        // None has no goods and so no key; the callers pass one of the four real categories.
        case Category::None:
            break;
    }
    return {};
}

// Only guns and armour can be equipped, and whatever is not Weapons is taken as armour, so call
// this with those two alone.
std::string equippedFlagKey(Category c, int i) {
    return c == Category::Weapons ? keys::gunEquippedFlag(i) : keys::armourEquippedFlag(i);
}

// The number saved under this key decides which item is equipped; checkEquipped brings the
// per-item flags into line with it. As above, it is meant for Weapons and Armour only.
const game::IntKey& equippedKey(Category c) {
    return c == Category::Weapons ? keys::GunEquipped : keys::ArmourEquipped;
}

}  // namespace

void StoreController::describe(platform::ClassBuilder<StoreController>& c) {
    using S = StoreController;
    // The lists of one category run in parallel: entry i of its textures, prices, names, details
    // and pack amounts describes the same item. Insert or move entries in all of them together.
    // The saved bought and equipped flags use the same number, so reordering a list also changes
    // which item an existing profile owns.
    c.field("weaponsTabGO", &S::weaponsTabGO)
        .field("armourTabGO", &S::armourTabGO)
        .field("healthKitTabGO", &S::healthKitTabGO)
        .field("bulletTabGO", &S::bulletTabGO)
        .field("weaponsTabGOSelected", &S::weaponsTabGOSelected)
        .field("armourTabGOSelected", &S::armourTabGOSelected)
        .field("healthKitTabGOSelected", &S::healthKitTabGOSelected)
        .field("bulletTabGOSelected", &S::bulletTabGOSelected)
        .field("gunsTexture", &S::gunsTexture)
        .field("gunPlaneGO", &S::gunPlaneGO)
        .field("armourTexture", &S::armourTexture)
        .field("armourPlaneGO", &S::armourPlaneGO)
        .field("healthKitTexture", &S::healthKitTexture)
        .field("healthKitPlaneGO", &S::healthKitPlaneGO)
        .field("bulletsTexture", &S::bulletsTexture)
        .field("bulletsPlaneGO", &S::bulletsPlaneGO)
        .field("priceImage", &S::priceImage)
        .field("buyBtn", &S::buyBtn)
        .field("purchasedTag", &S::purchasedTag)
        .field("EquippedTag", &S::EquippedTag)
        .field("lockGO", &S::lockGO)
        .field("GunSpecsTotal", &S::GunSpecsTotal)
        .field("starsOfDamage", &S::starsOfDamage)
        .field("starsOfRange", &S::starsOfRange)
        .field("starsOfAccuracy", &S::starsOfAccuracy)
        .field("starsOfMaxZoom", &S::starsOfMaxZoom)
        .field("starsOfReload", &S::starsOfReload)
        .field("Gun0SpecStars", &S::Gun0SpecStars)
        .field("Gun1SpecStars", &S::Gun1SpecStars)
        .field("Gun2SpecStars", &S::Gun2SpecStars)
        .field("Gun3SpecStars", &S::Gun3SpecStars)
        .field("Gun4SpecStars", &S::Gun4SpecStars)
        .field("Gun5SpecStars", &S::Gun5SpecStars)
        .field("Gun6SpecStars", &S::Gun6SpecStars)
        .field("Gun7SpecStars", &S::Gun7SpecStars)
        .field("Gun8SpecStars", &S::Gun8SpecStars)
        .field("Gun9SpecStars", &S::Gun9SpecStars)
        .field("totalCashText", &S::totalCashText)
        .field("priceOfGunItems", &S::priceOfGunItems)
        .field("priceOfArmourItems", &S::priceOfArmourItems)
        .field("priceOfHealthKitItems", &S::priceOfHealthKitItems)
        .field("priceOfBulletsItems", &S::priceOfBulletsItems)
        .field("priceTag", &S::priceTag)
        .field("leftMoveBtn", &S::leftMoveBtn)
        .field("rightMoveBtn", &S::rightMoveBtn)
        .field("detailText", &S::detailText)
        .field("armourDetailText", &S::armourDetailText)
        .field("healthKitDetailText", &S::healthKitDetailText)
        .field("bulletsDetailText", &S::bulletsDetailText)
        .field("nameText", &S::nameText)
        .field("gunsNames", &S::gunsNames)
        .field("armourNames", &S::armourNames)
        .field("healthKitNames", &S::healthKitNames)
        .field("bulletsNames", &S::bulletsNames)
        .field("newPurchasedTag", &S::newPurchasedTag)
        .field("buyDialogue", &S::buyDialogue)
        .field("cashTex", &S::cashTex)
        .field("coinsTex", &S::coinsTex)
        .field("buttonClick", &S::buttonClick)
        .field("giveBullets", &S::giveBullets)
        .field("giveHealthKits", &S::giveHealthKits)
        .field("BGmusic", &S::BGmusic)
        .field("accountBullets", &S::accountBullets)
        .field("accountHealthKits", &S::accountHealthKits)
        .field("fadeIngameobject", &S::fadeIngameobject)
        .field("fadeOutgameobject", &S::fadeOutgameobject);
    // OffFader, LoadSelection and the four Change methods are also called by name through invoke,
    // so a rename here must be made in those strings too.
    c.op("WeaponsClicked", &S::WeaponsClicked)
        .op("ArmourClicked", &S::ArmourClicked)
        .op("HealthKitClicked", &S::HealthKitClicked)
        .op("BulletsClicked", &S::BulletsClicked)
        .op("NextGun", &S::NextGun)
        .op("PreviousGun", &S::PreviousGun)
        .op("BackToMainMenu", &S::BackToMainMenu)
        .op("LevelSelectionLoad", &S::LevelSelectionLoad)
        .op("LoadSelection", &S::LoadSelection)
        .op("OffFader", &S::OffFader)
        .op("playMoveAnimation", &S::playMoveAnimation)
        .op("ChangeGun", &S::ChangeGun)
        .op("ChangeArmour", &S::ChangeArmour)
        .op("ChangeHealthKit", &S::ChangeHealthKit)
        .op("ChangeBullets", &S::ChangeBullets)
        .op("buyButtonPressed", &S::buyButtonPressed)
        .op("SelectBtnClicked", &S::SelectBtnClicked)
        .op("cancelClicked", &S::cancelClicked)
        .op("clickSound", &S::clickSound);
}

// --- Category plumbing -----------------------------------------------------------------------

Category StoreController::category() const {
    // selectTab raises one of these flags and lowers the other three, so the order of the tests
    // matters only if other code leaves two set.
    if (isWeaponSelected) return Category::Weapons;
    if (isArmourSelected) return Category::Armour;
    if (isHealthKitSelected) return Category::HealthKits;
    if (isBulletsSelected) return Category::Bullets;
    return Category::None;
}

int StoreController::counter(Category c) const {
    // The cast lets the const reader share the switch in counterOf; the pointer is only read
    // through, so the object stays unchanged. None reads as 0.
    const int* i = const_cast<StoreController*>(this)->counterOf(c);
    return i ? *i : 0;
}

// Points at the live counter so that stepItem can move it in place. The result is null for None,
// so rule that out before dereferencing.
int* StoreController::counterOf(Category c) {
    switch (c) {
        case Category::Weapons:
            return &gunCounter;
        case Category::Armour:
            return &armourCounter;
        case Category::HealthKits:
            return &healthKitCounter;
        case Category::Bullets:
            return &bulletsCounter;
        case Category::None:
            break;
    }
    return nullptr;
}

// The length of the picture list counts as the number of items. Paging stops there, so prices or
// names beyond it are not reached; None counts as 0.
int StoreController::itemCount(Category c) const {
    switch (c) {
        case Category::Weapons:
            return static_cast<int>(gunsTexture.size());
        case Category::Armour:
            return static_cast<int>(armourTexture.size());
        case Category::HealthKits:
            return static_cast<int>(healthKitTexture.size());
        case Category::Bullets:
            return static_cast<int>(bulletsTexture.size());
        case Category::None:
            break;
    }
    return 0;
}

const StoreController::ObjectRef& StoreController::plane(Category c) const {
    // A reference is returned, so the None case needs an object that outlives the call.
    static const ObjectRef none;
    switch (c) {
        case Category::Weapons:
            return gunPlaneGO;
        case Category::Armour:
            return armourPlaneGO;
        case Category::HealthKits:
            return healthKitPlaneGO;
        case Category::Bullets:
            return bulletsPlaneGO;
        case Category::None:
            break;
    }
    return none;
}

// A missing plane or Animation counts as not sliding, so paging is not held up by it.
bool StoreController::planeSliding(Category c) const {
    auto* p = plane(c).get();
    auto* anim = p ? p->getComponent<platform::Animation>() : nullptr;
    return anim && anim->isPlaying(kSlideClip);
}

// Gives nullopt, with an error in the log, when the scene has no price for the item, and the
// buying methods then stop before any cash is touched. None falls to the last arm of the choice
// and so points at the bullet prices; the test below turns it away before they are read.
std::optional<int> StoreController::priceOf(Category c) {
    const std::vector<int>* prices = c == Category::Weapons      ? &priceOfGunItems
                                     : c == Category::Armour     ? &priceOfArmourItems
                                     : c == Category::HealthKits ? &priceOfHealthKitItems
                                                                 : &priceOfBulletsItems;
    const int i = counter(c);
    if (c == Category::None || i < 0 || static_cast<size_t>(i) >= prices->size()) {
        world().log().error("store: item " + std::to_string(i) +
                            " has no price in the scene; it cannot be bought");
        return std::nullopt;
    }
    return (*prices)[static_cast<size_t>(i)];
}

const std::vector<int>* StoreController::gunStars(int rifle) const {
    const std::vector<int>* all[] = {&Gun0SpecStars, &Gun1SpecStars, &Gun2SpecStars, &Gun3SpecStars,
                                     &Gun4SpecStars, &Gun5SpecStars, &Gun6SpecStars, &Gun7SpecStars,
                                     &Gun8SpecStars, &Gun9SpecStars};
    // The literal 10 must match the length of the table above. For other numbers the result is
    // null, which ChangeGun takes as no stars to light.
    return rifle >= 0 && rifle < 10 ? all[rifle] : nullptr;
}

// Hides the arrow that would lead past an end. With 4 items, counter 0 hides the left arrow,
// counter 3 hides the right one because 3 + 1 = 4, and 1 or 2 shows both.
void StoreController::setArrows(Category c) {
    const int i = counter(c), n = itemCount(c);
    setActive(leftMoveBtn, i != 0);
    setActive(rightMoveBtn, i + 1 != n);
}

void StoreController::showPrice(Category c) {
    const std::vector<int>& prices = c == Category::Weapons      ? priceOfGunItems
                                     : c == Category::Armour     ? priceOfArmourItems
                                     : c == Category::HealthKits ? priceOfHealthKitItems
                                                                 : priceOfBulletsItems;
    const int i = counter(c);
    // Unlike priceOf, a missing price only blanks the label and logs nothing, as showing an item
    // is not an attempt to buy it.
    setText(priceTag, i >= 0 && static_cast<size_t>(i) < prices.size()
                          ? std::to_string(prices[static_cast<size_t>(i)])
                          : "");
}

void StoreController::setPlaneTexture(Category c) {
    const std::vector<platform::TextureRef>& textures = c == Category::Weapons  ? gunsTexture
                                                        : c == Category::Armour ? armourTexture
                                                        : c == Category::HealthKits
                                                            ? healthKitTexture
                                                            : bulletsTexture;
    // All items of a category share one plane, and only the texture on its renderer is swapped. A
    // counter beyond the list gives the default texture through entry.
    if (auto* p = plane(c).get())
        if (auto* r = p->getComponent<platform::MeshRenderer>())
            r->texture = entry(textures, counter(c));
}

// ChangeGun only switches stars on, so this has to run before it lights any; otherwise a gun with
// 2 stars shown after one with 4 would still show 4.
void StoreController::clearStars() {
    for (auto* row :
         {&starsOfDamage, &starsOfRange, &starsOfAccuracy, &starsOfMaxZoom, &starsOfReload})
        for (size_t s = 0; s < 5 && s < row->size(); ++s) setActive((*row)[s], false);
}

// Reads the saved balance afresh and runs from update, so a change of cash made elsewhere shows
// without a call from there.
void StoreController::showBalance() {
    if (auto* prefs = prefsOf(world()))
        setText(totalCashText, std::to_string(game::read(*prefs, keys::TotalCash)));
}

// Called at opening and after a pack is bought, not every frame like the balance, so new code that
// changes the stock must call it as well.
void StoreController::showStock() {
    auto* prefs = prefsOf(world());
    if (!prefs) return;
    setText(accountBullets, std::to_string(game::read(*prefs, keys::TotalBullets)));
    setText(accountHealthKits, std::to_string(game::read(*prefs, keys::TotalHealthKits)));
}

void StoreController::clickSound() {
    // The qualified name selects the free function; a plain clickSound would find this method and
    // recurse.
    frontend::clickSound(*this, buttonClick);
}

// --- Opening and every frame -------------------------------------------------------------------

void StoreController::awake() {
    // Written before start, where ChangeGun reads the flag to choose between the price and the
    // owned look for the first gun.
    if (auto* prefs = prefsOf(world()))
        game::setFlag(*prefs, keys::gunBought(0), true);  // always owned
}

void StoreController::start() {
    auto* prefs = prefsOf(world());
    const std::string music = prefs ? prefs->getString(keys::MusicOn) : std::string();
    world().log().info("pref: " + music);
    if (game::CapitalFlag::isSet(music)) setActive(BGmusic, true);

    ChangeGun();
    GunPurchasedOrNot();
    // From here category() answers Weapons, which paging and the buy button depend on. The redraws
    // above name their category outright, so they work before the flag is set.
    isWeaponSelected = true;
    GunPurchasedOrNot();
    setArrows(Category::Weapons);

    // Doubling the speed shortens the slide, but the half-second wait for the picture in
    // playMoveAnimation is fixed. Change one and the swap no longer falls in the middle of the
    // slide.
    for (Category c : kCategories)
        if (auto* p = plane(c).get())
            if (auto* anim = p->getComponent<platform::Animation>())
                if (auto* state = anim->state(kSlideClip)) state->setSpeed(2);

    showBalance();
    if (prefs) {
        // Each default is written only when its key is absent, so reopening the shop does not
        // refill a stock that was used up: a profile with 0 bullets saved keeps 0, and one without
        // the key gets 25.
        if (!prefs->hasKey(keys::GunEquipped)) prefs->setInt(keys::GunEquipped, 0);
        if (!prefs->hasKey(keys::ArmourEquipped))
            prefs->setInt(keys::ArmourEquipped, game::kNoArmour);
        if (!prefs->hasKey(keys::TotalBullets)) prefs->setInt(keys::TotalBullets, 25);
        if (!prefs->hasKey(keys::TotalHealthKits)) prefs->setInt(keys::TotalHealthKits, 10);
    }
    // Comes after the defaults so that a new profile's labels show the 25 and 10 just stored.
    showStock();
    invoke("OffFader", 1.0);
}

void StoreController::update() {
    if (backKeyReleased(world())) world().loadScene("MainMenu_New");
    showBalance();
}

void StoreController::OffFader() {
    setActive(fadeIngameobject, false);
}

// --- Paging ------------------------------------------------------------------------------------

void StoreController::NextGun() {
    // The dialogue refers to the item that could not be paid for, so it must not stay up over the
    // next one.
    setActive(buyDialogue, false);
    world().log().info(std::string("animation : ") +
                       (planeSliding(Category::Weapons) ? "True" : "False"));
    // payFor switches this animator on for a fresh purchase; switching it off keeps the effect
    // from carrying over to the item being paged to.
    setAnimatorEnabled(purchasedTag, false);
    stepItem(+1);
}

void StoreController::PreviousGun() {
    setActive(buyDialogue, false);
    setAnimatorEnabled(purchasedTag, false);
    stepItem(-1);
}

// The open tab's item moves one along (`by` is +1 or -1) and slides in, unless its plane is
// still sliding or the item is the tab's last (or first).
void StoreController::stepItem(int by) {
    for (Category c : kCategories) {
        // A press during the slide is dropped, since the picture follows the counter only half a
        // second later and quick presses would let the counter run ahead of it.
        if (planeSliding(c) || category() != c) continue;
        int& i = *counterOf(c);
        // There is no wrap-around: with 4 items, +1 is accepted at counters 0 to 2 and -1 at 1 to
        // 3, so the counter stays within 0 to 3. At an end nothing moves, and no click is heard
        // because playMoveAnimation makes it.
        if (by > 0 ? i < itemCount(c) - 1 : i > 0) {
            i += by;
            playMoveAnimation();
        }
    }
}

void StoreController::playMoveAnimation() {
    clickSound();
    world().log().info("inside play animation");
    for (Category c : kCategories)
        if (auto* p = plane(c).get())
            if (auto* anim = p->getComponent<platform::Animation>()) {
                anim->setEnabled(false);
                anim->setEnabled(true);
            }
    const Category c = category();
    // With no tab open there is no plane to play and no redraw to queue; the click has sounded
    // already.
    if (c == Category::None) return;
    if (auto* p = plane(c).get())
        if (auto* anim = p->getComponent<platform::Animation>()) anim->play(kSlideClip);
    // The picture changes in the middle of the slide.
    const char* change = c == Category::Weapons      ? "ChangeGun"
                         : c == Category::Armour     ? "ChangeArmour"
                         : c == Category::HealthKits ? "ChangeHealthKit"
                                                     : "ChangeBullets";
    // stepItem has moved the counter by now, so the method called later reads the new item. It
    // takes no arguments and finds the item through that counter.
    invoke(change, 0.5);
}

// --- Showing an item ---------------------------------------------------------------------------

void StoreController::ChangeGun() {
    setAnimatorEnabled(EquippedTag, false);
    clearStars();
    // The full look of a gun takes two calls: this one settles the equipped tag and the flags
    // behind it, and GunPurchasedOrNot at the end settles the price, the buy button and the lock.
    CheckGunEquippedorNot();
    setArrows(Category::Weapons);
    setPlaneTexture(Category::Weapons);
    const Objects* rows[] = {&starsOfDamage, &starsOfRange, &starsOfAccuracy, &starsOfMaxZoom,
                             &starsOfReload};
    // Lights the first stars of each row. A gun listed as 3, 5, 2, 4, 1 gets 3 for damage, 5 for
    // range, 2 for accuracy, 4 for zoom and 1 for reload. Here only the length of GunSpecsTotal
    // counts: it limits how many rows are filled, up to five.
    if (const auto* stars = gunStars(gunCounter))
        for (size_t r = 0; r < GunSpecsTotal.size() && r < 5; ++r) {
            // A list too short for this row gives 0 and lights nothing; a number larger than the
            // row stops at the row's last star.
            const int lit = entry(*stars, static_cast<int>(r));
            for (int s = 0; s < lit && static_cast<size_t>(s) < rows[r]->size(); ++s)
                setActive((*rows[r])[static_cast<size_t>(s)], true);
        }
    showPrice(Category::Weapons);
    setText(nameText, entry(gunsNames, gunCounter));
    GunPurchasedOrNot();
}

// The same redraw as ChangeGun, with a written description in place of the star rows.
void StoreController::ChangeArmour() {
    setAnimatorEnabled(EquippedTag, false);
    setPlaneTexture(Category::Armour);
    showPrice(Category::Armour);
    setText(nameText, entry(armourNames, armourCounter));
    setText(detailText, entry(armourDetailText, armourCounter));
    setArrows(Category::Armour);
    CheckArmourEquippedorNot();
    ArmourPurchasedOrNot();
}

void StoreController::ChangeHealthKit() {
    // Showing a pack again forgets that it was just bought, so it can be bought again.
    if (auto* prefs = prefsOf(world()))
        game::setFlag(*prefs, keys::healthKitBought(healthKitCounter), false);
    setAnimatorEnabled(EquippedTag, false);
    setPlaneTexture(Category::HealthKits);
    showPrice(Category::HealthKits);
    setText(nameText, entry(healthKitNames, healthKitCounter));
    setText(detailText, entry(healthKitDetailText, healthKitCounter));
    setArrows(Category::HealthKits);
    // Reads the flag cleared above, so a pack paged to comes up with its price and buy button
    // rather than the tag for a new purchase.
    HealthKitPurchasedOrNot();
}

void StoreController::ChangeBullets() {
    setAnimatorEnabled(EquippedTag, false);
    setPlaneTexture(Category::Bullets);
    if (auto* prefs = prefsOf(world()))
        game::setFlag(*prefs, keys::bulletsBought(bulletsCounter), false);
    showPrice(Category::Bullets);
    setText(nameText, entry(bulletsNames, bulletsCounter));
    setText(detailText, entry(bulletsDetailText, bulletsCounter));
    setArrows(Category::Bullets);
    // As with health kits, the bought flag has to be cleared before this call reads it.
    BulletsPurchasedOrNot();
}

// Chooses between two looks by the saved bought flag. An owned item loses its price, buy button
// and lock, and gets the purchased tag unless it is the equipped one: with guns 1 and 2 owned and
// 2 equipped, gun 1 shows the tag and gun 2 does not. Without preferences the item counts as not
// owned. EquippedTag is not touched here; checkEquipped and SelectBtnClicked set it.
void StoreController::ownedDisplay(Category c) {
    auto* prefs = prefsOf(world());
    setActive(purchasedTag, false);
    const int i = counter(c);
    if (prefs && game::isFlagSet(*prefs, boughtKey(c, i))) {
        for (auto* o : {&priceImage, &cashTex, &coinsTex, &buyBtn, &lockGO}) setActive(*o, false);
        setActive(purchasedTag, game::read(*prefs, equippedKey(c)) != i);
    } else {
        for (auto* o : {&priceImage, &coinsTex, &buyBtn, &lockGO}) setActive(*o, true);
        setActive(cashTex, false);
        setActive(purchasedTag, false);
    }
}

// For a pack the bought flag means just bought, not owned. While it is set, the new-purchase tag
// replaces the price and the buy button; showing the pack again clears it.
void StoreController::consumableDisplay(Category c) {
    auto* prefs = prefsOf(world());
    const bool bought = prefs && game::isFlagSet(*prefs, boughtKey(c, counter(c)));
    for (auto* o : {&priceImage, &coinsTex, &buyBtn}) setActive(*o, !bought);
    setActive(newPurchasedTag, bought);
    setActive(cashTex, false);
}

void StoreController::GunPurchasedOrNot() {
    ownedDisplay(Category::Weapons);
}
void StoreController::ArmourPurchasedOrNot() {
    ownedDisplay(Category::Armour);
}
// openPackTab calls this and its bullet twin through a member pointer, so both must keep the same
// signature.
void StoreController::HealthKitPurchasedOrNot() {
    consumableDisplay(Category::HealthKits);
}
void StoreController::BulletsPurchasedOrNot() {
    consumableDisplay(Category::Bullets);
}

// Writes as well as shows. The saved equipped number leads: flags of the other items are cleared,
// and the shown item's flag is set if it is the equipped one. With 4 guns and number 2 saved,
// flags 0, 1 and 3 are cleared; showing gun 2 sets its flag and turns on EquippedTag, while
// showing gun 1 turns on purchasedTag only if it is bought.
void StoreController::checkEquipped(Category c) {
    auto* prefs = prefsOf(world());
    if (!prefs) return;
    for (auto* o : {&EquippedTag, &purchasedTag, &newPurchasedTag}) setActive(*o, false);
    const int equipped = game::read(*prefs, equippedKey(c)), i = counter(c);
    for (int a = 0; a < itemCount(c); ++a)
        if (a != equipped) game::setFlag(*prefs, equippedFlagKey(c, a), false);
    if (c == Category::Armour) world().log().info(std::to_string(equipped) + " purchased");
    if (i == equipped) {
        game::setFlag(*prefs, equippedFlagKey(c, i), true);
        setActive(purchasedTag, false);
        setActive(EquippedTag, true);
    } else {
        setActive(EquippedTag, false);
        if (game::isFlagSet(*prefs, boughtKey(c, i))) setActive(purchasedTag, true);
    }
}

void StoreController::CheckGunEquippedorNot() {
    checkEquipped(Category::Weapons);
}

void StoreController::CheckArmourEquippedorNot() {
    // Switched off first, so that the equipped tag comes up without the animation that
    // SelectBtnClicked turns on.
    setAnimatorEnabled(EquippedTag, false);
    setAnimatorEnabled(newPurchasedTag, false);
    checkEquipped(Category::Armour);
}

// --- Tabs --------------------------------------------------------------------------------------

void StoreController::selectTab(Category c) {
    clickSound();
    setActive(buyDialogue, false);
    setAnimatorEnabled(EquippedTag, false);
    // Puts the picture back to full size, whatever scale the plane was left at.
    if (auto* p = plane(c).get()) p->transform().setLocalScale({1, 1, 1});
    // These flags must change before a caller goes on to anything that asks category(). The tab
    // objects below are set from them, so flags and tabs cannot disagree.
    isWeaponSelected = c == Category::Weapons;
    isArmourSelected = c == Category::Armour;
    isHealthKitSelected = c == Category::HealthKits;
    isBulletsSelected = c == Category::Bullets;
    setActive(weaponsTabGO, isWeaponSelected);
    setActive(weaponsTabGOSelected, isWeaponSelected);
    setActive(armourTabGO, isArmourSelected);
    setActive(armourTabGOSelected, isArmourSelected);
    setActive(healthKitTabGO, isHealthKitSelected);
    setActive(healthKitTabGOSelected, isHealthKitSelected);
    setActive(bulletTabGO, isBulletsSelected);
    setActive(bulletTabGOSelected, isBulletsSelected);
}

// Does without ChangeGun, so the stars and the picture stay as last drawn. They still fit, because
// stepItem moves gunCounter only while this tab is open.
void StoreController::WeaponsClicked() {
    selectTab(Category::Weapons);
    setText(nameText, entry(gunsNames, gunCounter));
    // Guns are described by their star rows, so the description text used by the other tabs is
    // switched off.
    if (auto* t = detailText.get()) t->setEnabled(false);
    // Only a starting state: GunPurchasedOrNot hides the lock again right away if the gun is
    // owned.
    setActive(lockGO, true);
    GunPurchasedOrNot();
    CheckGunEquippedorNot();
    showPrice(Category::Weapons);
    setArrows(Category::Weapons);
}

void StoreController::ArmourClicked() {
    selectTab(Category::Armour);
    setActive(lockGO, true);
    ChangeArmour();
    // WeaponsClicked disables this text, so the other tabs have to enable it again.
    if (auto* t = detailText.get()) t->setEnabled(true);
    ArmourPurchasedOrNot();
    showPrice(Category::Armour);
    setArrows(Category::Armour);
}

// The two pack tabs open alike: no owned or equipped tags, and the pack shown forgets that
// it was just bought.
void StoreController::openPackTab(Category c, int pack, void (StoreController::*change)(),
                                  void (StoreController::*purchasedOrNot)()) {
    selectTab(c);
    // The tabs share these tags, so whatever a gun or an armour left showing is cleared before the
    // pack is drawn.
    for (auto* o : {&EquippedTag, &purchasedTag, &newPurchasedTag}) setActive(*o, false);
    setAnimatorEnabled(EquippedTag, false);
    setAnimatorEnabled(newPurchasedTag, false);
    if (auto* prefs = prefsOf(world())) game::setFlag(*prefs, boughtKey(c, pack), false);
    // consumableDisplay leaves the lock alone, so without this line the lock of an unowned gun
    // would stay over the pack.
    setActive(lockGO, false);
    (this->*change)();
    if (auto* t = detailText.get()) t->setEnabled(true);
    (this->*purchasedOrNot)();
    showPrice(c);
    setArrows(c);
}

void StoreController::HealthKitClicked() {
    // The number passed must be the current counter, since the flag cleared for it is the one the
    // redraw reads.
    openPackTab(Category::HealthKits, healthKitCounter, &StoreController::ChangeHealthKit,
                &StoreController::HealthKitPurchasedOrNot);
}

void StoreController::BulletsClicked() {
    openPackTab(Category::Bullets, bulletsCounter, &StoreController::ChangeBullets,
                &StoreController::BulletsPurchasedOrNot);
}

// --- Leaving -----------------------------------------------------------------------------------

void StoreController::BackToMainMenu() {
    clickSound();
    world().loadScene("MainMenu_New");
}

void StoreController::LevelSelectionLoad() {
    clickSound();
    // The fade gets one second before LoadSelection, called by name, changes the scene;
    // BackToMainMenu has no fade and loads at once.
    setActive(fadeOutgameobject, true);
    invoke("LoadSelection", 1.0);
}

void StoreController::LoadSelection() {
    world().loadScene("MissionSelection");
}

// --- Buying and equipping ------------------------------------------------------------------------

void StoreController::buyButtonPressed() {
    clickSound();
    // Guns and armour go to buyOwned, which also equips them; packs go to buyConsumable, which
    // adds to the stock. With no tab open only the click happens.
    switch (category()) {
        case Category::Weapons:
            BuyGun();
            break;
        case Category::Armour:
            BuyArmour();
            break;
        case Category::HealthKits:
            BuyHealthKit();
            break;
        case Category::Bullets:
            BuyBullets();
            break;
        case Category::None:
            break;
    }
}

void StoreController::BuyGun() {
    buyOwned(Category::Weapons);
}
void StoreController::BuyArmour() {
    buyOwned(Category::Armour);
}
void StoreController::BuyHealthKit() {
    buyConsumable(Category::HealthKits);
}
void StoreController::BuyBullets() {
    buyConsumable(Category::Bullets);
}

// payFor calls this before it writes anything, so cash and flags are unchanged. The dialogue stays
// up until cancelClicked, paging or a change of tab hides it.
void StoreController::notEnoughCash() {
    clickSound();
    setActive(buyDialogue, true);
}

void StoreController::cancelClicked() {
    clickSound();
    setActive(buyDialogue, false);
}

// Buys the gun or armour on show and equips it in the same press. Missing preferences, a missing
// price or too little cash ends the purchase with nothing written.
void StoreController::buyOwned(Category c) {
    auto* prefs = prefsOf(world());
    if (!prefs) return;
    const int i = counter(c);
    // An item already owned is never paid for twice; the button is hidden for it anyway.
    if (game::isFlagSet(*prefs, boughtKey(c, i))) {
        SelectBtnClicked();
        return;
    }
    const auto price = priceOf(c);
    if (!price) return;
    if (!payFor(*prefs, c, i, *price)) return;
    // Redraws from the flag payFor has just set. The item is not equipped yet, so this may turn on
    // the purchased tag; SelectBtnClicked comes last and replaces it with the equipped tag.
    ownedDisplay(c);
    showBalance();
    SelectBtnClicked();
}

// Returns false only for too little cash, and then nothing has been written. The caller looks up
// the price first and does the redrawing afterwards.
bool StoreController::payFor(platform::Prefs& prefs, Category c, int i, int price) {
    const int cash = game::read(prefs, keys::TotalCash);
    // Cash equal to the price is enough: 500 against 500 leaves 0, while 499 is refused. The
    // subtraction below therefore cannot take the balance under zero.
    if (cash < price) {
        notEnoughCash();
        return false;
    }
    // The grant and the payment are written together, in this frame's commit.
    game::setFlag(prefs, boughtKey(c, i), true);
    prefs.setInt(keys::TotalCash, cash - price);
    setAnimatorEnabled(purchasedTag, true);
    return true;
}

void StoreController::buyConsumable(Category c) {
    auto* prefs = prefsOf(world());
    if (!prefs) return;
    setAnimatorEnabled(newPurchasedTag, true);
    const int i = counter(c);
    const auto price = priceOf(c);
    if (!price) return;
    const std::vector<int>& give = c == Category::HealthKits ? giveHealthKits : giveBullets;
    // Tested before payment, so a pack with no amount listed is refused instead of being charged
    // for and adding nothing.
    if (i < 0 || static_cast<size_t>(i) >= give.size()) {
        world().log().error("store: pack " + std::to_string(i) +
                            " has no amount in the scene; it cannot be bought");
        return;
    }
    if (!payFor(*prefs, c, i, *price)) return;
    // The flag is set now, so the buy button goes away. Paging back to the pack or reopening the
    // tab clears the flag and offers it again.
    consumableDisplay(c);
    showBalance();
    const game::IntKey& stock =
        c == Category::HealthKits ? keys::TotalHealthKits : keys::TotalBullets;
    // The amount is added to the stock as saved at this moment: 25 bullets and a pack of 50 give
    // 75. A plain sum of two ints would be undefined on overflow, hence the helper.
    prefs->setInt(stock,
                  game::addSaturated(game::read(*prefs, stock), give[static_cast<size_t>(i)]));
    showStock();
}

void StoreController::SelectBtnClicked() {
    clickSound();
    setAnimatorEnabled(EquippedTag, true);
    setAnimatorEnabled(newPurchasedTag, true);
    auto* prefs = prefsOf(world());
    if (!prefs) return;
    for (int a = 0; a < itemCount(Category::Weapons); ++a)
        game::setFlag(*prefs, keys::gunEquippedFlag(a), false);
    if (isWeaponSelected) {
        // Flag and number are written together. checkEquipped goes by the number and would clear a
        // flag that disagreed with it the next time a gun is shown.
        game::setFlag(*prefs, keys::gunEquippedFlag(gunCounter), true);
        prefs->setInt(keys::GunEquipped, gunCounter);
        // The tags are swapped by hand because no redraw follows an equip.
        setActive(EquippedTag, true);
        setActive(purchasedTag, false);
    }
    for (int a = 0; a < itemCount(Category::Armour); ++a)
        game::setFlag(*prefs, keys::armourEquippedFlag(a), false);
    // Armour has its own number, so equipping it leaves the saved number of the equipped gun as it
    // was.
    if (isArmourSelected) {
        game::setFlag(*prefs, keys::armourEquippedFlag(armourCounter), true);
        prefs->setInt(keys::ArmourEquipped, armourCounter);
        setActive(EquippedTag, true);
        setActive(purchasedTag, false);
    }
}

// --- GObuttons ---------------------------------------------------------------------------------

void GObuttons::describe(platform::ClassBuilder<GObuttons>& c) {
    c.op("OnMouseUp", &GObuttons::OnMouseUp);
}

void GObuttons::awake() {
    if (auto* button = getComponent<platform::Button>()) {
        // The listener holds a Ref instead of the raw pointer and resolves it at each click, so a
        // click that comes after this component is gone finds null and does nothing.
        platform::Ref<GObuttons> self(this);
        button->addListener([self] {
            if (auto* s = self.get()) s->OnMouseUp();
        });
    }
}

void GObuttons::OnMouseUp() {
    // The object's name selects the behaviour: on an object with another name the click is
    // ignored, so renaming the button in the scene disconnects it.
    if (gameObject().name() != "CancelBtn") return;
    // The store is looked up by object name at each click; if the object or its component is
    // absent, nothing happens.
    if (auto* o = world().find("StoreController"))
        if (auto* store = o->getComponent<StoreController>()) store->cancelClicked();
}

}  // namespace frontend
