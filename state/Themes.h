// The tile themes in one table (state/ThemeTable.inc): each theme's name, the menu button
// that chooses it, its face materials, the button's colour and face, and its place in the
// timed preview. The board shows the faces, the menu builds its buttons and clamps the
// stored choice, and the art scripts draw the pictures, all from these rows.
//
// A theme's code is its row: the stored `SelStyle` and the menu's `OnButtonStyle(code)`.
// Any code outside the table shows the first row, Mahjong.
#pragma once

#include "state/Catalogue.h"

#include <array>
#include <cstddef>
#include <string>

namespace themes {

constexpr int kFaces = 34;  // faces of a theme, in face-index order

struct Theme {
    const char* name;    // the button's label, a catalogue text (Tr(name) to show it)
    const char* button;  // the button's object under "MenuGroup/Canvas/MainPanel/StylePanel/"
    const char* folder;  // where its face materials lie: folder + face name
    std::array<float, 3> colour;  // the button's colour, red, green, blue
    int icon;            // the face index drawn on the button
    int preview;         // place in the preview round: lower comes first
    std::array<const char*, kFaces> faces;
};

inline constexpr Theme kTable[] = {
#include "state/ThemeTable.inc"
};
constexpr int kCount = static_cast<int>(std::size(kTable));

// A stored or sent code, kept to the table: anything else is the first theme.
constexpr int Clamp(int code) { return code >= 0 && code < kCount ? code : 0; }
inline const Theme& Get(int code) { return kTable[static_cast<std::size_t>(Clamp(code))]; }

// The material of a face (face index 0-33; any other index is face 0) in a theme.
std::string FacePath(int code, int face);
// The button's face picture: its icon face's material path.
std::string IconPath(int code);

// The timed preview shows every theme once from the chosen one and ends back on it: the
// theme shown at step 1 … kCount of the round, in preview order.
int PreviewTheme(int chosen, int step);

}  // namespace themes
