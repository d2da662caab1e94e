#pragma once
// Objects and the handles that hold them. A handle (Ref<T>) becomes empty when its
// target is destroyed; testing it is how "if present" is written, and using an empty
// one throws EmptyReference, which the frame's containment catches and logs.
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>

namespace platform {

class Object;

struct Lifeline {
    Object* target = nullptr;  // null once the object is destroyed
};

class EmptyReference : public std::runtime_error {
  public:
    explicit EmptyReference(const std::string& what) : std::runtime_error(what) {}
};

class Object {
  public:
    Object() : life_(std::make_shared<Lifeline>(Lifeline{this})) {}
    virtual ~Object() { life_->target = nullptr; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::shared_ptr<Lifeline>& lifeline() const { return life_; }
    // Cut every handle to this object now (the world does it when the destroy takes effect).
    void severHandles() { life_->target = nullptr; }

  private:
    std::shared_ptr<Lifeline> life_;
};

std::string demangle(const char* name);

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : life_(p ? static_cast<const Object*>(p)->lifeline() : nullptr) {}
    Ref(T& p) : Ref(&p) {}
    template <class U>
    requires std::is_base_of_v<T, U> Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const { return life_ && life_->target ? static_cast<T*>(life_->target) : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return &deref(); }
    T& operator*() const { return deref(); }
    T& deref() const {
        T* p = get();
        if (!p) throw EmptyReference("empty reference to " + demangle(typeid(T).name()));
        return *p;
    }
    void reset() { life_.reset(); }
    // True when the handle was set at some point but its target has since been destroyed.
    bool lapsed() const { return life_ && !life_->target; }
    // Where the handle's lifeline lives (null for none), for cache hints and identity checks:
    // one target's alone while this handle keeps it.
    const Lifeline* lifelineAddress_() const { return life_.get(); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

  private:
    std::shared_ptr<Lifeline> life_;
};

}  // namespace platform
