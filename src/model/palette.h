// The standard 16-colour palette of element outlines and magnetization
// arrows, as 0x00BBGGRR colours.
#pragma once

#include <array>
#include <cstdint>

#include "ui/canvas.h"

namespace qv {

constexpr std::array<int32_t, 16> kPalette = {
    Rgb(0, 0, 0),        // 0 black
    Rgb(0, 0, 128),      // 1 blue
    Rgb(0, 128, 0),      // 2 green
    Rgb(0, 128, 128),    // 3 cyan
    Rgb(128, 0, 0),      // 4 red
    Rgb(128, 0, 128),    // 5 magenta
    Rgb(128, 128, 0),    // 6 brown
    Rgb(192, 192, 192),  // 7 light grey
    Rgb(128, 128, 128),  // 8 grey
    Rgb(0, 0, 255),      // 9 light blue
    Rgb(0, 255, 0),      // 10 light green
    Rgb(0, 255, 255),    // 11 light cyan
    Rgb(255, 0, 0),      // 12 light red
    Rgb(255, 0, 255),    // 13 light magenta
    Rgb(255, 255, 0),    // 14 light yellow
    Rgb(255, 255, 255),  // 15 white
};

constexpr int kPaletteLightRed = 12;  // the magnetization arrows of a new element

// Palette colour n; n outside 0..15 is taken modulo 16.
constexpr int32_t PaletteColour(int n) {
  return kPalette[static_cast<std::size_t>(((n % 16) + 16) % 16)];
}

}  // namespace qv
