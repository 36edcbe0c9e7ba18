// Small helpers the menu screens share for reaching into their UI objects. Every helper
// accepts a missing object (a scene without that control) and then does nothing.
#pragma once

#include <string>

namespace engine {
class GameObject;
class Text;
class Button;
class Image;
}  // namespace engine

namespace menu {

// Components of an object, or nullptr.
engine::Text* TextOf(engine::GameObject* o);
engine::Button* ButtonOf(engine::GameObject* o);
engine::Image* ImageOf(engine::GameObject* o);
void SetShown(engine::GameObject* o, bool shown);
void SetText(engine::GameObject* o, const std::string& text);

// Places obj so that its centre lies on target's, on screen and in the world: the UI's
// equivalent of copying a world position.
void MoveOnto(engine::GameObject* obj, const engine::GameObject* target);
// Moves a UI object right by a number of screen pixels.
void ShiftRightPixels(engine::GameObject* obj, float pixels);

// Decimal numbers the way the menus print them: at least `width` digits, zero padded, with
// a leading minus for negative values.
std::string PadNumber(int value, int width);
// a + b with two's-complement wrap: stored values may be anything.
int WrapAdd(int a, int b);
int WrapMul(int a, int b);

}  // namespace menu
