#pragma once
// The UI values clips may animate by name (see platform/anim/AnimProperty.h):
//
//   alpha, color.r, color.g, color.b, color.a     the object's image or text colour
//   anchoredPosition.x/.y, sizeDelta.x/.y          its RectTransform's layout
//   localScale.x/.y/.z                             its RectTransform's scale
//
// registerUiComponents registers them, so every program that can build UI can animate it.

namespace platform {

void registerUiAnimProperties();

}  // namespace platform
