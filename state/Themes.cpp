/*
 * Builds material paths from the theme table and steps through the themes in preview order. A code
 * or face out of range falls back to 0 before it indexes anything.
 */
#include "state/Themes.h"

#include <algorithm>

namespace themes {

namespace {

// The codes in preview order (a stable sort: rows of one place keep their table order).
std::array<int, kCount> PreviewOrder() {
    std::array<int, kCount> order{};
    for (int i = 0; i < kCount; ++i) order[static_cast<std::size_t>(i)] = i;
    std::stable_sort(order.begin(), order.end(), [](int a, int b) { return Get(a).preview < Get(b).preview; });
    return order;
}

}  // namespace

std::string FacePath(int code, int face) {
    const Theme& t = Get(code);
    if (face < 0 || face >= kFaces) face = 0;
    return std::string(t.folder) + t.faces[static_cast<std::size_t>(face)];
}

std::string IconPath(int code) { return FacePath(code, Get(code).icon); }

int PreviewTheme(int chosen, int step) {
    static const std::array<int, kCount> order = PreviewOrder();
    const auto at = std::find(order.begin(), order.end(), Clamp(chosen)) - order.begin();
    const long n = kCount;
    // Adding n again keeps a negative step in range: with n = 5, at = 1 and step = -3, -2 % 5 is
    // -2, and 3 comes out.
    const long k = ((static_cast<long>(at) + step) % n + n) % n;
    return order[static_cast<std::size_t>(k)];
}

}  // namespace themes
