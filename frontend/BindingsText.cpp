/*
 * Keeps two kinds of on-screen text in step with the stored key bindings. Both look the bindings
 * up again in each update rather than being told of a change, and set a Text only when its words
 * differ; onEnable runs the same update so that nothing stale shows first. BindingsText lists a
 * whole group line by line, while KeyHint fits one action's key into a pattern.
 */
#include "frontend/BindingsText.h"

#include "frontend/FrontendCommon.h"
#include "game/Bindings.h"
#include "platform/input/Controls.h"
#include "platform/ui/Graphics.h"

namespace frontend {

void BindingsText::describe(platform::ClassBuilder<BindingsText>& c) {
    c.field("group", &BindingsText::group).field("dropPrefix", &BindingsText::dropPrefix);
}

void BindingsText::onEnable() {
    update();
}

void BindingsText::update() {
    auto* text = getComponent<platform::Text>();
    auto* prefs = prefsOf(world());
    if (!text || !prefs) return;
    std::string lines;
    const std::string all = game::bindingsText(*prefs, group);
    for (size_t at = 0; at < all.size();) {
        size_t end = all.find('\n', at);
        if (end == std::string::npos) end = all.size();
        std::string_view line(all.data() + at, end - at);
        if (!dropPrefix.empty() && line.starts_with(dropPrefix))
            line.remove_prefix(dropPrefix.size());
        if (!lines.empty()) lines += '\n';
        lines += line;
        // Steps over the newline: for two one-letter lines, three characters in all, at goes 0, 2,
        // 4, and 4 is past the end.
        at = end + 1;
    }
    if (text->text != lines) text->setText(lines);
}

void KeyHint::describe(platform::ClassBuilder<KeyHint>& c) {
    c.field("action", &KeyHint::action).field("format", &KeyHint::format);
}

void KeyHint::onEnable() {
    update();
}

void KeyHint::update() {
    auto* prefs = prefsOf(world());
    if (!prefs || !game::findAction(action)) return;
    const std::string key = game::bindingOf(*prefs, action);
    std::string shown = format;
    if (auto at = shown.find("{key}"); at != std::string::npos)
        shown.replace(at, 5, game::shortKeyLabel(key));
    if (auto* button = getComponent<platform::VirtualButton>()) {
        button->label = shown;
        // A button that presses no key keeps its key empty; just the label changes.
        if (!button->key.empty()) button->key = key;
    } else if (auto* text = getComponent<platform::Text>(); text && text->text != shown) {
        text->setText(shown);
    }
}

}  // namespace frontend
