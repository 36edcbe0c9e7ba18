// What a face looks like beyond its picture, for players who need more than the picture:
// an index mark in its top-left corner that names it without colour ("3B" three of bamboo,
// "E" east wind, "R" red dragon; a shape and a number on the picture themes), and a stronger
// look for high contrast (darker ink, whiter ground, and darker tile edges).
//
// Both are drawn into copies of the face pictures when those are read (engine::Picture's
// stamp), so nothing more travels to the browser and the plain faces stay as they are: a
// variant is a material of its own, made the first time the board asks for it.
#pragma once

#include "engine/Resources.h"

#include <string>

namespace facelook {

// The mark of a face: theme 0 (Mahjong) names it, the picture themes give one of five
// shapes ('o' circle, '^' triangle, '#' square, 'v' diamond, '+' cross) and a digit 1-7.
// faceIndex is the position in the face list (0-33); outside it, "".
std::string MarkText(int theme, int faceIndex);

// Pixel work on a loaded picture (rows top first): the mark's badge in the top-left corner,
// and the stronger face. Both keep the picture's size.
void StampMark(engine::Picture& p, const std::string& text);
void Strengthen(engine::Picture& p);
// Where the badge lies, as a share of the picture's smaller side (x, y, width, height).
struct Box {
    float x, y, w, h;
};
Box MarkBox(const std::string& text);

// The material of face faceIndex of theme, with the mark and the stronger look as asked;
// with neither, the plain face's own material. Made once per variant; nullptr when the plain
// face has no material.
engine::Material* Face(engine::Resources& res, const std::string& plainPath, int theme, int faceIndex, bool marks,
                       bool strong);
// The tile body and edges: darker under high contrast.
engine::Material* Edge(engine::Resources& res, bool strong);

}  // namespace facelook
