#pragma once
// The UI service: owns the Dear ImGui context and runs the GUI stage of every frame.
//
//   gui(world): NewFrame; retained canvases and on-screen controls, lowest sort order first;
//               the immediate-mode pass (every component's onGUI, once); Render.
//
// The immediate-mode pass is seen over the retained UI, except what it draws under a
// GuiUnderUi (Gui.h): that lies under every canvas and control, right over the 3D view.
//
// Everything is drawn into ImGui's background draw list with our own painter; no ImGui
// window or widget is used and ImGui never sees input: hit-testing is ours (see Pointer.h),
// so a headless run, where nothing is shown, behaves exactly like a window run. The render
// module draws ImGui::GetDrawData() at the end of the frame and provides textures by name.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/input/Pointer.h"
#include "platform/ui/Gui.h"
#include "platform/ui/UiPainter.h"

struct ImGuiContext;
struct ImDrawListSplitter;

namespace platform {

class Canvas;
class Input;
class VirtualControl;

class UiSystem : public System, public PointerTarget {
  public:
    // Registers itself as a service of `world` and as the top pointer target of `input`.
    UiSystem(World& world, Input* input);
    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    // The render module answers texture names (crosshair, buttons, hands...).
    void setTextureResolver(TextureResolver r) { textures_ = std::move(r); }
    // Called right before ImGui::NewFrame each frame (the renderer's backend NewFrame).
    std::function<void()> beforeNewFrame;
    // Called in the destructor with this context current, before it is destroyed (the
    // renderer's backend lets go of it).
    std::function<void()> beforeDestroy;
    ImGuiContext* imguiContext() const { return ctx_; }
    const FontSet& fonts() const { return fonts_; }
    GuiSkin& defaultSkin() { return defaultSkin_; }

    // Canvases register while enabled.
    void addCanvas(Canvas* c);
    void removeCanvas(Canvas* c);

    // System
    bool drivesGui() const override { return true; }
    void gui(World& world) override;

    // PointerTarget: the immediate-mode buttons, above everything else.
    int pointerOrder() const override { return 1 << 28; }
    bool pointerDown(const PointerEvent& e) override;
    void pointerUp(const PointerEvent& e) override;

    // Used by Gui during the pass.
    static UiSystem* current() { return current_; }
    UiPainter& painter() { return *painter_; }
    bool immediateButton(const Rect& r, std::string_view content, bool& pressedNow);
    GuiSkin* skin = nullptr;
    Color tint{1, 1, 1, 1};
    // During the pass: draw under the retained UI (GuiUnderUi) or over it (the default).
    void setUnderUi(bool under);
    bool underUi() const { return underUi_; }
    const Screen& screen() const { return screen_; }
    Log& log() { return world_.log(); }
    void warnOnce(const std::string& text);

    // What the last pass drew as buttons (tests and the bot press them by position).
    struct ButtonRecord {
        std::uint64_t id;
        Rect rect;
        std::string content;
    };
    const std::vector<ButtonRecord>& lastButtons() const { return lastButtons_; }

  private:
    void drawControl(VirtualControl& c);

    World& world_;
    Input* input_;
    ImGuiContext* ctx_ = nullptr;
    const FontSet& fonts_;
    TextureResolver textures_;
    std::set<std::string> warnedTextures_, warned_;
    std::unique_ptr<UiPainter> painter_;
    Screen screen_;
    GuiSkin defaultSkin_;

    std::vector<std::pair<Canvas*, std::weak_ptr<Lifeline>>> canvases_;

    // The frame's drawing in three layers, merged bottom first before Render.
    enum Layer { kUnderUi = 0, kRetained = 1, kOverUi = 2, kLayers = 3 };
    std::unique_ptr<ImDrawListSplitter> layers_;
    bool inPass_ = false, underUi_ = false;

    std::vector<ButtonRecord> lastButtons_, thisButtons_;
    std::map<std::uint64_t, int> seen_;                          // this pass: content hash -> count
    std::map<int, std::uint64_t> pressed_;                       // pointer -> button id
    std::vector<std::pair<std::uint64_t, glm::vec2>> releases_;  // since the last pass

    static inline UiSystem* current_ = nullptr;
};

}  // namespace platform
