#pragma once
// The store of scene "Store", on the object "StoreController": four categories of goods
// (rifles, armour, health kits, bullet packs), one item at a time on a picture plane with
// arrows, its name, price and details, a star rating for rifles, and the balance and stock
// counters always in view. Rifles and armour are bought once and equipped; health kits and
// bullets add to the stock every time they are bought.
//
// Every purchase is all-or-nothing: the coins are taken and the item granted by writes made
// together in one call, and the profile commits at the end of the frame, so the file holds
// either both or neither. The affordability test comes before anything is written: a balance
// equal to the price is enough, one coin less changes nothing and opens the short-of-coins
// dialogue.
//
// Item counts are the lengths of the texture arrays; the price, name and detail arrays are
// read by the same counter, and an entry the scene left out reads as empty text, or, for a
// price, makes the item unavailable (with one error line) rather than free.
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace platform {
class Prefs;
class MeshRenderer;
class Text;
}  // namespace platform

namespace frontend {

class StoreController : public platform::Component {
    KV_COMPONENT(StoreController)
  public:
    enum class Category { None, Weapons, Armour, HealthKits, Bullets };
    static constexpr const char* kSlideClip = "StoreGunSelectionAnimation";

    using ObjectRef = platform::Ref<platform::GameObject>;
    using Objects = std::vector<ObjectRef>;
    using TextRef = platform::Ref<platform::Text>;

    ObjectRef weaponsTabGO, armourTabGO, healthKitTabGO, bulletTabGO;
    ObjectRef weaponsTabGOSelected, armourTabGOSelected, healthKitTabGOSelected,
        bulletTabGOSelected;
    std::vector<platform::TextureRef> gunsTexture;
    ObjectRef gunPlaneGO;
    std::vector<platform::TextureRef> armourTexture;
    ObjectRef armourPlaneGO;
    std::vector<platform::TextureRef> healthKitTexture;
    ObjectRef healthKitPlaneGO;
    std::vector<platform::TextureRef> bulletsTexture;
    ObjectRef bulletsPlaneGO;
    ObjectRef priceImage;
    ObjectRef buyBtn;
    ObjectRef purchasedTag;  // owned, not equipped (tap to equip)
    ObjectRef EquippedTag;
    ObjectRef lockGO;
    Objects GunSpecsTotal;  // one per rating row shown
    Objects starsOfDamage, starsOfRange, starsOfAccuracy, starsOfMaxZoom, starsOfReload;
    std::vector<int> Gun0SpecStars, Gun1SpecStars, Gun2SpecStars, Gun3SpecStars, Gun4SpecStars,
        Gun5SpecStars, Gun6SpecStars, Gun7SpecStars, Gun8SpecStars, Gun9SpecStars;
    TextRef totalCashText;
    std::vector<int> priceOfGunItems, priceOfArmourItems, priceOfHealthKitItems,
        priceOfBulletsItems;
    TextRef priceTag;
    ObjectRef leftMoveBtn, rightMoveBtn;
    TextRef detailText;
    std::vector<std::string> armourDetailText, healthKitDetailText, bulletsDetailText;
    TextRef nameText;
    std::vector<std::string> gunsNames, armourNames, healthKitNames, bulletsNames;
    ObjectRef newPurchasedTag;  // just bought (consumables)
    ObjectRef buyDialogue;      // short of coins
    ObjectRef cashTex;          // a second currency icon, kept hidden
    ObjectRef coinsTex;
    platform::SoundRef buttonClick;
    std::vector<int> giveBullets, giveHealthKits;
    ObjectRef BGmusic;
    TextRef accountBullets, accountHealthKits;
    ObjectRef fadeIngameobject, fadeOutgameobject;

    static void describe(platform::ClassBuilder<StoreController>& c);
    void awake() override;
    void start() override;
    void update() override;

    // Tabs, arrows and leaving.
    void WeaponsClicked();
    void ArmourClicked();
    void HealthKitClicked();
    void BulletsClicked();
    void NextGun();
    void PreviousGun();
    void BackToMainMenu();
    void LevelSelectionLoad();
    void LoadSelection();
    void OffFader();
    void playMoveAnimation();
    void ChangeGun();
    void ChangeArmour();
    void ChangeHealthKit();
    void ChangeBullets();
    // Display.
    void GunPurchasedOrNot();
    void ArmourPurchasedOrNot();
    void HealthKitPurchasedOrNot();
    void BulletsPurchasedOrNot();
    void CheckGunEquippedorNot();
    void CheckArmourEquippedorNot();
    // Buying and equipping.
    void buyButtonPressed();
    void SelectBtnClicked();
    void cancelClicked();
    void clickSound();

    Category category() const;
    int counter(Category c) const;
    int itemCount(Category c) const;

  private:
    int* counterOf(Category c);  // the tab's item counter; null for None
    void stepItem(int by);
    void BuyGun();
    void BuyArmour();
    void BuyHealthKit();
    void BuyBullets();
    void notEnoughCash();
    // Item i of c for its price, if the coins are there (else the short-of-coins dialogue).
    bool payFor(platform::Prefs& prefs, Category c, int i, int price);
    // Rifles and armour: one shared buy, one shared ownership display.
    void buyOwned(Category c);
    void ownedDisplay(Category c);
    void buyConsumable(Category c);
    void consumableDisplay(Category c);
    void checkEquipped(Category c);
    void selectTab(Category c);
    void openPackTab(Category c, int pack, void (StoreController::*change)(),
                     void (StoreController::*purchasedOrNot)());
    void setArrows(Category c);
    void showPrice(Category c);
    void setPlaneTexture(Category c);
    void clearStars();
    void showBalance();
    void showStock();
    const std::vector<int>* gunStars(int rifle) const;
    std::optional<int> priceOf(Category c);
    const ObjectRef& plane(Category c) const;
    bool planeSliding(Category c) const;

    bool isWeaponSelected = false, isArmourSelected = false, isHealthKitSelected = false,
         isBulletsSelected = false;
    bool fake = true;  // declared by the store's design; never read
    int gunCounter = 0, armourCounter = 0, healthKitCounter = 0, bulletsCounter = 0;
    platform::Ref<platform::MeshRenderer> gunPlaneRenderer, armourPlaneRenderer,
        healthKitPlaneRenderer,
        bulletsPlaneRenderer;  // declared; the planes' renderers are fetched when needed
};

// "StoreController.cancelClicked" for the 3D buttons of the short-of-coins dialogue: a
// release on an object named "CancelBtn" finds the store on "StoreController" and closes
// the dialogue. A UI button on the same object reaches it through its click.
class GObuttons : public platform::Component {
    KV_COMPONENT(GObuttons)
  public:
    static void describe(platform::ClassBuilder<GObuttons>& c);
    void awake() override;
    void OnMouseUp();
};

}  // namespace frontend
