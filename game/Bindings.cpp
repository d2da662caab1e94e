/*
 * Maps a fixed table of actions to key names, each with a fallback that a string in the profile
 * can override. The lookup in bindingOf serves the labels, the clash test and the held, down and
 * up polls, so a changed binding takes effect at the next query. Binding a key already used in the
 * same group swaps the two actions' keys, while different groups may share a key. Fire and Scope
 * are also copied into the input's own Fire1 and Fire2 buttons, which follow a change only when
 * applyButtonBindings is called again.
 */
#include "game/Bindings.h"

#include <algorithm>
#include <cctype>

#include "platform/input/Input.h"

namespace game {

namespace {

// Each row is id, label, fallback key and group. The id is part of the profile key, so renaming
// one loses its saved binding.
constexpr Action kActions[] = {
    {"Fire", "FIRE", "mouse 0", 0},
    {"Scope", "SCOPE", "mouse 1", 0},
    {"Reload", "RELOAD", "r", 0},
    {"NextRifle", "NEXT RIFLE", "q", 0},
    {"HealthKit", "HEALTH KIT", "h", 0},
    {"HoldBreath", "HOLD BREATH", "left shift", 0},
    {"Pause", "PAUSE", "escape", 0},
    {"FlightLeft", "FLIGHT: TURN LEFT", "q", 1},
    {"FlightRight", "FLIGHT: TURN RIGHT", "e", 1},
    {"FlightBoost", "FLIGHT: BOOST", "left shift", 1},
    {"FlightFire", "FLIGHT: FIRE", "space", 1},
    {"FlightWeapon", "FLIGHT: NEXT WEAPON", "r", 1},
};

// Accepts exactly "mouse 0" to "mouse 2". For "mouse 7" it returns false with 7 already written to
// button, so use button only after true.
bool isMouse(std::string_view key, int& button) {
    if (key.size() != 7 || key.substr(0, 6) != "mouse ") return false;
    button = key[6] - '0';
    return button >= 0 && button <= 2;
}

// The input's own definitions of the two buttons, restored when a binding is reset.
const platform::ButtonConfig kFire1{"Fire1", {"left ctrl"}, {platform::MouseButton::Left}};
const platform::ButtonConfig kFire2{"Fire2", {"left alt"}, {platform::MouseButton::Right}};

// Replaces the button's own inputs instead of adding to them: with "f", Fire1 answers to f alone
// and no longer to left ctrl or the left mouse button.
platform::ButtonConfig buttonFor(const platform::ButtonConfig& own, std::string_view key) {
    platform::ButtonConfig c{own.name, {}, {}};
    int b = 0;
    if (isMouse(key, b))
        c.mouseButtons.push_back(static_cast<platform::MouseButton>(b));
    else
        c.keys.emplace_back(key);
    return c;
}

bool sameConfig(const platform::ButtonConfig& a, const platform::ButtonConfig& b) {
    return a.keys == b.keys && a.mouseButtons == b.mouseButtons;
}

}  // namespace

std::span<const Action> actions() {
    return kActions;
}

const Action* findAction(std::string_view id) {
    for (const auto& a : kActions)
        if (a.id == id) return &a;
    return nullptr;
}

std::string bindingOf(const Prefs& prefs, std::string_view id) {
    const Action* a = findAction(id);
    if (!a) return {};
    const std::string key = ProfileKeys::binding(id);
    // An entry of another type, or one that normalizes to nothing, counts as unbound and gives the
    // fallback.
    if (prefs.typeOf(key) == Prefs::Type::String) {
        std::string stored = platform::normalizeKeyName(prefs.getString(key));
        if (!stored.empty()) return stored;
    }
    return std::string(a->fallback);
}

// Compares against effective bindings, fallbacks included. The match is exact, so key must already
// be normalized.
const Action* boundElsewhere(const Prefs& prefs, std::string_view id, std::string_view key) {
    const Action* self = findAction(id);
    if (!self) return nullptr;
    for (const auto& a : kActions)
        if (a.id != id && a.group == self->group && bindingOf(prefs, a.id) == key) return &a;
    return nullptr;
}

void bind(Prefs& prefs, std::string_view id, std::string_view key) {
    if (!findAction(id) || key.empty()) return;
    const std::string k = platform::normalizeKeyName(key);
    // The other action must take this one's old key before that is overwritten. With the
    // fallbacks, binding Reload to "q" gives NextRifle "r"; FlightLeft, also on "q", is in another
    // group and stays.
    if (const Action* other = boundElsewhere(prefs, id, k))
        prefs.setString(ProfileKeys::binding(other->id), bindingOf(prefs, id));
    prefs.setString(ProfileKeys::binding(id), k);
}

// Deletes the entries instead of storing the fallbacks, so hasKey turns false and
// applyButtonBindings can restore the input's own buttons.
void resetBindings(Prefs& prefs) {
    for (const auto& a : kActions) prefs.deleteKey(ProfileKeys::binding(a.id));
}

std::string keyLabel(std::string_view key) {
    int b = 0;
    if (isMouse(key, b)) return b == 0 ? "LEFT MOUSE" : b == 1 ? "RIGHT MOUSE" : "MIDDLE MOUSE";
    std::string s(key);
    // toupper is undefined for negative values, hence the unsigned char.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string shortKeyLabel(std::string_view key) {
    int b = 0;
    if (isMouse(key, b)) return b == 0 ? "click" : b == 1 ? "right" : "middle";
    if (key == "escape") return "Esc";
    std::string s(key);
    if (s.size() == 1) return keyLabel(key);
    // Capitalizes the first letter of each word: "left shift" becomes "Left Shift".
    bool start = true;
    for (char& c : s) {
        if (start) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        start = c == ' ';
    }
    return s;
}

std::string bindingsText(const Prefs& prefs, int group) {
    std::string out;
    for (const auto& a : kActions) {
        // A negative group lists the actions of all groups.
        if (group >= 0 && a.group != group) continue;
        out += a.label;
        out += ": ";
        out += keyLabel(bindingOf(prefs, a.id));
        out += '\n';
    }
    return out;
}

// Without prefs the fallback keys apply; an unknown id is never held.
bool actionHeld(const platform::Input& input, const Prefs* prefs, std::string_view id) {
    const Action* a = findAction(id);
    if (!a) return false;
    const std::string key = prefs ? bindingOf(*prefs, id) : std::string(a->fallback);
    int b = 0;
    // An on-screen button stands in for a mouse binding by pressing its name as a key.
    if (isMouse(key, b))
        return input.getMouseButton(static_cast<platform::MouseButton>(b)) || input.getKey(key);
    return input.getKey(key);
}

bool actionDown(const platform::Input& input, const Prefs* prefs, std::string_view id) {
    const Action* a = findAction(id);
    if (!a) return false;
    const std::string key = prefs ? bindingOf(*prefs, id) : std::string(a->fallback);
    int b = 0;
    // An on-screen button stands in for a mouse binding by pressing its name as a key.
    if (isMouse(key, b))
        return input.getMouseButtonDown(static_cast<platform::MouseButton>(b)) ||
               input.getKeyDown(key);
    return input.getKeyDown(key);
}

// Mouse buttons are tested before keys, so a click wins over a key pressed in the same frame. The
// result has the form that bind and isMouse take, and is empty when nothing went down.
std::string keyPressedNow(const platform::Input& input) {
    for (int b = 0; b < 3; ++b)
        if (input.getMouseButtonDown(static_cast<platform::MouseButton>(b)))
            return "mouse " + std::to_string(b);
    const auto keys = input.keysDown();
    return keys.empty() ? std::string() : keys.front();
}

bool actionUp(const platform::Input& input, const Prefs* prefs, std::string_view id) {
    const Action* a = findAction(id);
    if (!a) return false;
    const std::string key = prefs ? bindingOf(*prefs, id) : std::string(a->fallback);
    int b = 0;
    // An on-screen button stands in for a mouse binding by pressing its name as a key.
    if (isMouse(key, b))
        return input.getMouseButtonUp(static_cast<platform::MouseButton>(b)) || input.getKeyUp(key);
    return input.getKeyUp(key);
}

void applyButtonBindings(platform::Input& input, const Prefs& prefs) {
    // Whether a binding redefined the button: only then does losing the binding restore it,
    // so a button defined some other way is never touched.
    static bool redefined[2] = {false, false};
    const std::pair<std::string_view, const platform::ButtonConfig*> buttons[] = {
        {"Fire", &kFire1}, {"Scope", &kFire2}};
    for (int i = 0; i < 2; ++i) {
        const auto& [id, own] = buttons[i];
        const bool bound = prefs.hasKey(ProfileKeys::binding(id));
        if (!bound && !redefined[i]) continue;
        // Once the binding is gone, the wanted state is the button's own definition.
        const platform::ButtonConfig want = bound ? buttonFor(*own, bindingOf(prefs, id)) : *own;
        const auto now = input.buttonConfig(own->name);
        // Defining only on a difference makes repeated calls harmless to a button that is already
        // right.
        if (!now || !sameConfig(*now, want)) input.defineButton(want);
        // After a restore this turns false, so later calls leave the button alone until it is
        // bound again.
        redefined[i] = bound;
    }
}

}  // namespace game
