#pragma once
// A stand-in for the bridge to the Android side: Java objects created by class name, static
// fields read from a class, methods called by name. It knows what the game uses of it: the
// send intent ("android.content.Intent" with setAction, setType and putExtra, its constants
// ACTION_SEND, EXTRA_SUBJECT and EXTRA_TEXT) and the current activity of the engine's player
// class (kPlayerClass.currentActivity), whose startActivity hands a send intent to the
// world's share sheet (see ShareSheet.h). Anything else is logged as an unknown call and
// answers an empty value, as a missing Java method would, without stopping the game.
//
// Main thread only.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace platform {

class World;
class AndroidJavaObject;

using AndroidValue =
    std::variant<std::monostate, bool, int, std::string, std::shared_ptr<AndroidJavaObject>>;

// Text literals become strings, never the bool a pointer would also convert to.
inline AndroidValue androidValue(const char* s) {
    return std::string(s);
}
template <class T>
requires(!std::is_convertible_v<T, const char*>) AndroidValue androidValue(T&& v) {
    return AndroidValue(std::forward<T>(v));
}

class AndroidJavaObject {
  public:
    // `world` receives the log lines and hands on what an activity starts.
    AndroidJavaObject(World& world, std::string className);

    const std::string& className() const { return className_; }
    // Calls `method` with `args`; the stand-in's answer, or an empty value.
    AndroidValue callWith(std::string_view method, const std::vector<AndroidValue>& args);
    template <class... A>
    AndroidValue call(std::string_view method, A&&... args) {
        return callWith(method, std::vector<AndroidValue>{androidValue(std::forward<A>(args))...});
    }

    // An intent's state, as the calls above left it.
    const std::string& action() const { return action_; }
    const std::string& type() const { return type_; }
    std::string extra(std::string_view key) const;

  private:
    World& world_;
    std::string className_;
    std::string action_, type_;
    std::map<std::string, std::string, std::less<>> extras_;
};

class AndroidJavaClass {
  public:
    static constexpr std::string_view kPlayerClass = "com.korvane.platform.GamePlayer";
    static constexpr std::string_view kIntentClass = "android.content.Intent";

    AndroidJavaClass(World& world, std::string className)
        : world_(world), className_(std::move(className)) {}
    // A static field: the intent constants as strings, the player's current activity as an
    // object; empty (and logged) for anything else.
    AndroidValue getStatic(std::string_view field) const;
    std::shared_ptr<AndroidJavaObject> getStaticObject(std::string_view field) const;
    std::string getStaticString(std::string_view field) const;

  private:
    World& world_;
    std::string className_;
};

}  // namespace platform
