#pragma once
// Registers the animation components with a scene loader's registry (any type with a
// template add<T>()).
#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"

namespace platform {

template <class Reg>
void registerAnimComponents(Reg& r) {
    r.template add<Animation>();
    r.template add<Animator>();
}

}  // namespace platform
