#pragma once
// Every retained UI class, for the scene loader's registry (anything with add<T>()).
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Gui.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectables.h"
#include "platform/ui/UiAnimProperties.h"

namespace platform {

template <class Reg>
void registerUiComponents(Reg& r) {
    r.template add<Canvas>();
    r.template add<RectTransform>();
    r.template add<Image>();
    r.template add<Text>();
    r.template add<Button>();
    r.template add<Slider>();
    r.template add<Toggle>();
    r.template add<UiSkin>();
    registerUiAnimProperties();
}

}  // namespace platform
