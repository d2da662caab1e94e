#pragma once
// The front end's generated pictures: the publisher and game splash art, the menu
// background, the nine mission pictures, the store's item pictures, and the icons, buttons
// and panels of the screens. All are drawn in code (no files), the same on every run.
//
// Names: fe_publisher_logo, fe_splash_art, fe_menu_bg, fe_mission_1..9, fe_mission_ui_1..9 (the
// same pictures for canvases), fe_lock,
// fe_rifle_0..4, fe_armour_0..4, fe_kit_0..2, fe_ammo_0..2 (these drawn for quads in the
// scene: fe_mission_*, the store items, fe_lock_quad, fe_menu_bg_quad), fe_icon_kit,
// fe_icon_ammo, fe_star_on, fe_star_off,
// fe_coin, fe_arrow_next, fe_arrow_prev, fe_btn_play, fe_btn_back, fe_panel, fe_panel_light,
// fe_button_green, fe_button_orange, fe_button_red, fe_button_grey, fe_tab, fe_tab_selected,
// fe_sound_on, fe_sound_off, fe_music_on, fe_music_off, fe_vignette, fe_bar_bg, fe_bar_fill.
namespace platform {
class TextureLibrary;
}

namespace frontend {

void addFrontendTextures(platform::TextureLibrary& lib);
// (MapPictures.h) useMapPictures puts renders of the missions' maps in place of the painted
// mission pictures.

}  // namespace frontend
