#pragma once
// The app-store pages the menus open and share. They are web links, so a desktop opens them
// in the browser; a phone's store app answers the same links.
#include <string_view>

namespace frontend::links {

inline constexpr std::string_view kPackageId = "com.pellix.korvane";
// The game's own details page: what Share hands out.
inline constexpr std::string_view kGamePage =
    "https://play.google.com/store/apps/details?id=com.pellix.korvane";
// The send intent's link (the alternative share): the same page.
inline constexpr std::string_view kShareIntentPage = kGamePage;
// The developer pages listing the maker's games; the two menus name different accounts.
inline constexpr std::string_view kDeveloperPage =
    "https://play.google.com/store/apps/developer?id=Pellix+Games";
inline constexpr std::string_view kAltDeveloperPage =
    "https://play.google.com/store/apps/developer?id=Pellix+Studio";
// The sibling games.
inline constexpr std::string_view kFenmoorPage =
    "https://play.google.com/store/apps/details?id=com.pellix.fenmoor";
inline constexpr std::string_view kSkyrellPage =
    "https://play.google.com/store/apps/details?id=com.pellix.skyrell";

// The share text.
inline constexpr std::string_view kShareText = "Korvane";
inline constexpr std::string_view kShareSubject = "Korvane : ";

}  // namespace frontend::links
