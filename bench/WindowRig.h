#pragma once
// What the window benchmarks share: a fixed-size window without vsync, the world with its
// screen and log, the mesh and texture libraries and the renderer; on request the SDL input
// and the UI drawn through the renderer. Members go in reverse order, the UI first.
#include <SDL2/SDL.h>

#include <cstdio>
#include <memory>
#include <string>

#include "art/Art.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextureLibrary.h"
#include "platform/render/UiOnRenderer.h"
#include "platform/render/Window.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace bench {

// "1280x720" into width and height; false unless both are positive.
inline bool parseSize(const std::string& s, int& w, int& h) {
    return std::sscanf(s.c_str(), "%dx%d", &w, &h) == 2 && w > 0 && h > 0;
}

struct WindowRig {
    std::unique_ptr<platform::Window> window;
    platform::Log log;
    platform::World world{log};
    platform::Screen screen;
    platform::MeshLibrary meshes;
    platform::TextureLibrary textures;
    std::unique_ptr<platform::Renderer> renderer;
    std::unique_ptr<platform::Input> input;
    std::unique_ptr<platform::UiSystem> ui;

    // Opens the window (titled `command`) and the renderer; false, with the reason on stderr,
    // when there is no GL 3.3 window to be had.
    bool open(const std::string& command, platform::WindowOptions wo) {
        wo.title = command;
        wo.vsync = false;
        wo.resizable = false;
        std::string error;
        window = platform::Window::create(wo, error);
        if (!window) {
            std::fprintf(stderr, "%s: %s\n", command.c_str(), error.c_str());
            return false;
        }
        log.addSink(std::make_shared<platform::StreamSink>(stderr));
        world.setService(&screen);
        window->bindScreen(&screen);
        art::addArtMeshes(meshes);
        art::addArtTextures(textures);
        renderer = std::make_unique<platform::Renderer>(meshes, textures, window.get());
        renderer->attach(world);
        return true;
    }
    // SDL input, with the window's own events passed on to it.
    platform::Input& addInput() {
        input = std::make_unique<platform::Input>(log, platform::Input::Backend::Sdl);
        input->windowEventHandler = [this](const SDL_Event& e) { window->handleEvent(e); };
        input->attach(world);
        return *input;
    }
    platform::UiSystem& addUi() {
        ui = std::make_unique<platform::UiSystem>(world, input.get());
        platform::drawUiWith(*ui, *renderer, textures);
        world.addSystem(ui.get());
        return *ui;
    }
    ~WindowRig() {
        if (ui) world.removeSystem(ui.get());
    }
};

// The benchmarks' UI: a rectangle anchored and sized, and a text filling its parent.
inline platform::RectTransform& place(platform::GameObject& o, glm::vec2 anchor, glm::vec2 position,
                                      glm::vec2 size) {
    auto& r = o.addComponent<platform::RectTransform>();
    r.anchorMin = r.anchorMax = r.pivot = anchor;
    r.anchoredPosition = position;
    r.sizeDelta = size;
    return r;
}

inline platform::Text& fillText(platform::World& w, platform::GameObject& parent,
                                const std::string& s, int size, platform::TextAnchor align,
                                bool wrap = true) {
    auto& o = w.createObject("Text", &parent);
    auto& r = o.addComponent<platform::RectTransform>();
    r.anchorMin = {0, 0};
    r.anchorMax = {1, 1};
    r.sizeDelta = {0, 0};
    auto& t = o.addComponent<platform::Text>();
    t.text = s;
    t.fontSize = size;
    t.alignment = align;
    t.shadow = true;
    t.wrap = wrap;
    return t;
}

}  // namespace bench
