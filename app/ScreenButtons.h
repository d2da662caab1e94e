#pragma once
// What the bots read off the screen to press a button: the buttons a player can see and press
// now, each with the first word of its label.
#include <cctype>
#include <string>
#include <vector>

#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectables.h"

namespace app {

inline std::string upper(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

inline std::string firstWord(const std::string& label) {
    const std::string u = upper(label);
    const auto b = u.find_first_not_of(' ');
    if (b == std::string::npos) return {};
    const auto e = u.find(' ', b);
    return u.substr(b, e == std::string::npos ? std::string::npos : e - b);
}

// Buttons a player can see and press now, with their labels.
struct OnScreen {
    platform::Button* button;
    std::string word;
    platform::Rect rect;
};

inline std::vector<OnScreen> visibleButtons(platform::World& world) {
    std::vector<OnScreen> out;
    const auto* screen = world.service<platform::Screen>();
    if (!screen) return out;
    const platform::Rect whole{0, 0, float(screen->width), float(screen->height)};
    for (auto* b : world.findObjectsOfType<platform::Button>()) {
        if (!b->isActiveAndEnabled() || !b->interactable) continue;
        auto* rt = b->getComponent<platform::RectTransform>();
        auto* label = b->gameObject().getComponentInChildren<platform::Text>();
        if (!rt || !label) continue;
        const platform::Rect r = rt->screenRect();
        if (r.width < 2 || r.height < 2 || !whole.contains(r.center())) continue;
        out.push_back({b, firstWord(label->text), r});
    }
    return out;
}

inline const OnScreen* findWord(const std::vector<OnScreen>& v, const char* word) {
    for (auto& b : v)
        if (b.word == word) return &b;
    return nullptr;
}

}  // namespace app
