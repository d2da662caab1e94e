#pragma once
// The UI drawn through the renderer: the renderer readies and releases the GUI backend, and
// the UI's textures come from the renderer's texture library (the handle, the size and, for a
// big picture with clear parts, which cells of it show anything).
#include <string_view>

#include "platform/render/Renderer.h"
#include "platform/render/TextureLibrary.h"
#include "platform/ui/UiPainter.h"
#include "platform/ui/UiSystem.h"

namespace platform {

inline TextureResolver uiTextures(TextureLibrary& textures) {
    return [&textures](std::string_view name, UiTexture& out) {
        const Bitmap* img = textures.find(name);
        if (!img) return false;
        out = {textures.imTexture(name), img->width, img->height};
        if (const AlphaCells* cells = textures.alphaCells(name); cells && cells->anyEmpty) {
            out.cells = cells->cells.data();
            out.cellCols = cells->cols;
            out.cellRows = cells->rows;
        }
        return true;
    };
}

inline void drawUiWith(UiSystem& ui, Renderer& renderer, TextureLibrary& textures) {
    ui.beforeNewFrame = [&renderer] { renderer.prepareGui(); };
    ui.beforeDestroy = [&renderer] { renderer.releaseGui(); };
    ui.setTextureResolver(uiTextures(textures));
}

}  // namespace platform
