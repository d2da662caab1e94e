#pragma once
// Components left from earlier ad integrations. Scenes may still carry them and buttons may
// still name their operations, so they exist, and every operation does nothing.
#include <string>

#include "platform/core/Component.h"

namespace ads {

// Holds no data of its own; its registered names are all it offers.
class MediationADS : public platform::Component {
    KV_COMPONENT(MediationADS)
  public:
    void MediationAD() {}
    void InterstitialAD() {}
    void Mediationbanner() {}
    void HideMediationbanner() {}
    void AdmobInterstital() {}
    void HideAdmobInterstitial() {}
    void Admobbanner() {}
    void HideAdmobbanner() {}
    void ChartboostInterstital() {}
    void LeadboltInterstital() {}
    void HeyzapInterstital() {}
    void vorrelAd() {}

    static void describe(platform::ClassBuilder<MediationADS>& c) {
        // The registered strings keep the members' exact spelling, such as AdmobInterstital.
        // Correcting one would break the match with a button that names it.
        c.op("MediationAD", &MediationADS::MediationAD)
            .op("InterstitialAD", &MediationADS::InterstitialAD)
            .op("Mediationbanner", &MediationADS::Mediationbanner)
            .op("HideMediationbanner", &MediationADS::HideMediationbanner)
            .op("AdmobInterstital", &MediationADS::AdmobInterstital)
            .op("HideAdmobInterstitial", &MediationADS::HideAdmobInterstitial)
            .op("Admobbanner", &MediationADS::Admobbanner)
            .op("HideAdmobbanner", &MediationADS::HideAdmobbanner)
            .op("ChartboostInterstital", &MediationADS::ChartboostInterstital)
            .op("LeadboltInterstital", &MediationADS::LeadboltInterstital)
            .op("HeyzapInterstital", &MediationADS::HeyzapInterstital)
            .op("vorrelAd", &MediationADS::vorrelAd);
    }
};

// Unlike MediationADS this one also registers a field, so both its data and its operation can be
// found by name.
class HezapIncentivizedAD : public platform::Component {
    KV_COMPONENT(HezapIncentivizedAD)
  public:
    // No operation here reads it, so its value has no effect on behaviour.
    std::string temp;
    // The string is accepted and ignored. The parameter has to stay, since it is part of the
    // signature registered below.
    void ShowMediationIncentivisedVideoAd(std::string) {}

    static void describe(platform::ClassBuilder<HezapIncentivizedAD>& c) {
        c.field("temp", &HezapIncentivizedAD::temp)
            .op("ShowMediationIncentivisedVideoAd",
                &HezapIncentivizedAD::ShowMediationIncentivisedVideoAd);
    }
};

// The production AdMob application and interstitial ids, kept where an older integration
// looked for them. Nothing reads them; the adapters take their ids from the SDK settings
// ("id.admob.app", "id.admob.interstitial"), and so does this.
class Ids : public platform::Component {
    KV_COMPONENT(Ids)
  public:
    std::string appId, interstitialId;

    static void describe(platform::ClassBuilder<Ids>& c) {
        c.field("appId", &Ids::appId).field("interstitialId", &Ids::interstitialId);
    }
    void awake() override;
};

}  // namespace ads
