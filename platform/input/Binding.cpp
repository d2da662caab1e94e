/*
 * Turns binding strings into calls on components. Each entry of a list is parsed and then invoked,
 * and the target object is looked up again at every firing, so nothing is cached between calls.
 * Text that does not parse, a missing object and a missing operation each end in a log line, and
 * the remaining entries still run.
 */
#include "platform/input/Binding.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>

#include "platform/core/World.h"

namespace platform {

namespace {

// Strips spaces and tabs only. The result is a view into the caller's text and must not outlive
// it.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// The order of the tests sets the type: quotes first, then booleans, integer, float, and plain
// text last. So 5 becomes an integer, 5.5 a float, and both "5" in quotes and 5x become text.
Value parseArgument(std::string_view a) {
    // The length check keeps a lone quote character from serving as both opening and closing
    // quote.
    if (a.size() >= 2 &&
        ((a.front() == '"' && a.back() == '"') || (a.front() == '\'' && a.back() == '\'')))
        return Value(std::string(a.substr(1, a.size() - 2)));
    if (a == "true") return Value(true);
    if (a == "false") return Value(false);
    std::string s(a);
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an old error would
    // otherwise reject a good number. The end pointer check refuses trailing characters.
    errno = 0;
    long i = std::strtol(s.c_str(), &end, 10);
    if (errno == 0 && end == s.c_str() + s.size() && !s.empty()) return Value(static_cast<int>(i));
    errno = 0;
    float f = std::strtof(s.c_str(), &end);
    if (errno == 0 && end == s.c_str() + s.size() && !s.empty()) return Value(f);
    return Value(s);
}

bool isName(std::string_view s) {
    if (s.empty()) return false;
    // The cast matters because isalnum is undefined for negative char values, which non-ASCII
    // bytes can give.
    for (char c : s)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
    return true;
}

}  // namespace

// For example, "Plane/Gun:WeaponLauncher.Shoot(3)" yields path Plane/Gun, class WeaponLauncher,
// operation Shoot and the integer 3. Without a colon the path stays empty, which invoke takes as
// the element's own object.
std::optional<Binding> Binding::parse(std::string_view text, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<Binding> {
        if (error) *error = "binding '" + std::string(text) + "': " + why;
        return std::nullopt;
    };
    Binding b;
    std::string_view t = trim(text);
    // The path may hold any character but ':'; the operation part follows the last ':'.
    size_t colon = t.rfind(':');
    std::string_view call = t;
    if (colon != std::string_view::npos) {
        b.path = std::string(trim(t.substr(0, colon)));
        call = trim(t.substr(colon + 1));
    }
    if (size_t open = call.find('('); open != std::string_view::npos) {
        if (call.back() != ')') return fail("the argument must end with ')'");
        std::string_view arg = trim(call.substr(open + 1, call.size() - open - 2));
        // Empty parentheses count as no argument, so the element's value is passed instead. A
        // quoted empty string does count as an argument.
        if (!arg.empty()) {
            b.argument = parseArgument(arg);
            b.hasArgument = true;
        }
        call = trim(call.substr(0, open));
    }
    // The argument has already been cut off, so the dot in a number such as 0.5 is not taken for
    // the class separator.
    if (size_t dot = call.find('.'); dot != std::string_view::npos) {
        b.className = std::string(call.substr(0, dot));
        call = call.substr(dot + 1);
        if (!isName(b.className)) return fail("'" + b.className + "' is not a class name");
    }
    if (!isName(call)) return fail("expected 'Path/To/Object:Class.Operation(argument)'");
    b.operation = std::string(call);
    return b;
}

// Text is written in quotes so that parse reads it back as text: without them the text 5 would
// return as an integer.
std::string Binding::toString() const {
    std::string s = path + ":" + (className.empty() ? "" : className + ".") + operation;
    if (hasArgument) {
        // Appended piece by piece: GCC 12 warns (-Wrestrict, a false positive) on a literal
        // joined to a temporary string in a Release build.
        if (auto p = std::get_if<std::string>(&argument.v))
            s.append("(\"").append(*p).append("\")");
        else if (auto p = std::get_if<bool>(&argument.v))
            s += *p ? "(true)" : "(false)";
        else if (auto p = std::get_if<int>(&argument.v))
            s.append("(").append(std::to_string(*p)).append(")");
        else
            s.append("(").append(std::to_string(argument.asFloat())).append(")");
    }
    return s;
}

GameObject* findObjectAnyState(World& world, std::string_view path) {
    if (auto* o = world.find(path)) return o;
    size_t slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    for (auto* r : world.roots()) {
        if (r->name() != rootName || r->destroyRequested()) continue;
        if (slash == std::string_view::npos) return r;
        // A root without this child does not end the search, since another root may share its
        // name.
        if (auto* o = r->findChild(path.substr(slash + 1))) return o;
    }
    return nullptr;
}

int Binding::invoke(World& world, GameObject& self, const Value& dynamicValue) const {
    GameObject* target = path.empty() ? &self : findObjectAnyState(world, path);
    if (!target) {
        world.log().error("UI binding " + toString() + " on " + self.path() + ": no object '" +
                          path + "'");
        return 0;
    }
    // An argument written in the binding wins over the element's value.
    const Value& arg = hasArgument ? argument : dynamicValue;
    int n = 0;
    // Index loop: a receiver may add components.
    for (size_t i = 0; i < target->components().size(); ++i) {
        Component* c = target->components()[i].get();
        if (c->destroyRequested_) continue;
        if (!className.empty() && c->className() != className) continue;
        // Only components that accept the operation are counted; if none does, the error below is
        // logged.
        if (world.call(*c, operation, arg)) ++n;
    }
    if (n == 0)
        world.log().error(
            "UI binding " + toString() + " on " + self.path() + ": " + target->path() + " has no " +
            (className.empty() ? "component" : className) + " with operation '" + operation + "'");
    return n;
}

void invokeBindings(World& world, GameObject& self, const std::vector<std::string>& bindings,
                    const Value& dynamicValue, std::string_view who) {
    // Copy: an operation may change the element's own list.
    const std::vector<std::string> list = bindings;
    for (const auto& text : list) {
        if (text.empty()) continue;
        std::string err;
        auto b = Binding::parse(text, &err);
        if (!b) {
            world.log().error(std::string(who) + ": " + err);
            continue;
        }
        b->invoke(world, self, dynamicValue);
    }
}

}  // namespace platform
