#pragma once
// The drawable area in pixels. The window updates it on resize; headless runs keep the
// size given on the command line. UI scaling and pointer coordinates read it.
namespace platform {

struct Screen {
    int width = 1280;
    int height = 720;
    float dpiScale = 1.0f;
    bool fullscreen = false;
    bool hasFocus = true;
    bool visible = true;  // false while the window is minimised or hidden
};

}  // namespace platform
