/*
 * Imitates the few Java calls needed to share text, choosing the behaviour by class name and
 * method or field name. A caller reads the current activity through getStatic, fills an intent
 * object with setAction and putExtra, and passes it to the activity's startActivity, which hands
 * the subject and text to shareLink. The intent must have its action set before that call. Names
 * that are not recognised are logged to the world and answered with an empty value.
 */
#include "platform/sdk/AndroidBridge.h"

#include "platform/core/World.h"
#include "platform/sdk/ShareSheet.h"

namespace platform {

namespace {

constexpr std::string_view kActionSend = "android.intent.action.SEND";
constexpr std::string_view kExtraSubject = "android.intent.extra.SUBJECT";
constexpr std::string_view kExtraText = "android.intent.extra.TEXT";
constexpr std::string_view kActivityClass = "android.app.Activity";

// Does no conversion: an int 5 gives an empty string, not "5".
std::string asString(const AndroidValue& v) {
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    return {};
}

}  // namespace

// Keeps a reference to the world, which must outlive the object.
AndroidJavaObject::AndroidJavaObject(World& world, std::string className)
    : world_(world), className_(std::move(className)) {}

std::string AndroidJavaObject::extra(std::string_view key) const {
    auto it = extras_.find(key);
    return it == extras_.end() ? std::string() : it->second;
}

AndroidValue AndroidJavaObject::callWith(std::string_view method,
                                         const std::vector<AndroidValue>& args) {
    // A missing argument reads as an empty string, so putExtra with just a key stores empty text
    // under it.
    auto arg = [&](size_t i) { return i < args.size() ? asString(args[i]) : std::string(); };
    if (className_ == AndroidJavaClass::kIntentClass) {
        if (method == "setAction") {
            action_ = arg(0);
            return {};
        }
        // The type is stored for type() to return; startActivity does not look at it.
        if (method == "setType") {
            type_ = arg(0);
            return {};
        }
        if (method == "putExtra") {
            extras_[arg(0)] = arg(1);
            return {};
        }
    }
    if (className_ == kActivityClass && method == "startActivity") {
        auto* intentPtr =
            args.empty() ? nullptr : std::get_if<std::shared_ptr<AndroidJavaObject>>(&args[0]);
        // No arguments, a first argument of another kind and a null object all end up as a null
        // intent, which the check below refuses together with a wrong action.
        auto* intent = intentPtr ? intentPtr->get() : nullptr;
        if (!intent || intent->action() != kActionSend) {
            world_.log().error(
                "android bridge: startActivity without a send intent; nothing started");
            return {};
        }
        // What the phone's share sheet would offer: the subject, then the text.
        shareLink(world_, intent->extra(kExtraSubject), intent->extra(kExtraText));
        return {};
    }
    world_.log().error("android bridge: " + className_ + "." + std::string(method) +
                       " is not available here");
    return {};
}

AndroidValue AndroidJavaClass::getStatic(std::string_view field) const {
    if (className_ == kIntentClass) {
        if (field == "ACTION_SEND") return std::string(kActionSend);
        if (field == "EXTRA_SUBJECT") return std::string(kExtraSubject);
        if (field == "EXTRA_TEXT") return std::string(kExtraText);
    }
    // Makes a new activity object on every read, so two reads give different pointers.
    if (className_ == kPlayerClass && field == "currentActivity")
        return std::make_shared<AndroidJavaObject>(world_, std::string(kActivityClass));
    world_.log().error("android bridge: no static field " + className_ + "." + std::string(field));
    return {};
}

// Gives null both for an unknown field, which getStatic has logged, and for a string constant such
// as ACTION_SEND, which is not logged.
std::shared_ptr<AndroidJavaObject> AndroidJavaClass::getStaticObject(std::string_view field) const {
    auto v = getStatic(field);
    if (auto* o = std::get_if<std::shared_ptr<AndroidJavaObject>>(&v)) return *o;
    return nullptr;
}

// The counterpart for text: currentActivity holds an object, so it gives an empty string here.
std::string AndroidJavaClass::getStaticString(std::string_view field) const {
    return asString(getStatic(field));
}

}  // namespace platform
