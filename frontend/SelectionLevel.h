#pragma once
// The mission cursor of the mission-selection screen. The screen itself is built with the
// front end; the mission controller only needs the number, to label its analytics events.
namespace frontend {

struct SelectionLevel {
    // The mission chosen or shown last (1 to 9). Outlives scenes; the main menu's Play resets it.
    static inline int imageCount = 1;
};

}  // namespace frontend
