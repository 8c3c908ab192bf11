// Text in a rectangle with format flags.
#pragma once

#include "graphics/graphics.h"

#include <cstdint>
#include <string>

class TCanvas;

inline constexpr uint32_t DT_TOP = 0x0;
inline constexpr uint32_t DT_LEFT = 0x0;
inline constexpr uint32_t DT_CENTER = 0x1;
inline constexpr uint32_t DT_RIGHT = 0x2;
inline constexpr uint32_t DT_VCENTER = 0x4;
inline constexpr uint32_t DT_BOTTOM = 0x8;
inline constexpr uint32_t DT_WORDBREAK = 0x10;
inline constexpr uint32_t DT_SINGLELINE = 0x20;
inline constexpr uint32_t DT_EXPANDTABS = 0x40;
inline constexpr uint32_t DT_TABSTOP = 0x80;
inline constexpr uint32_t DT_NOCLIP = 0x100;
inline constexpr uint32_t DT_EXTERNALLEADING = 0x200;
inline constexpr uint32_t DT_CALCRECT = 0x400;
inline constexpr uint32_t DT_NOPREFIX = 0x800;
inline constexpr uint32_t DT_INTERNAL = 0x1000;
inline constexpr uint32_t DT_EDITCONTROL = 0x2000;
inline constexpr uint32_t DT_PATH_ELLIPSIS = 0x4000;
inline constexpr uint32_t DT_END_ELLIPSIS = 0x8000;
inline constexpr uint32_t DT_MODIFYSTRING = 0x10000;
inline constexpr uint32_t DT_RTLREADING = 0x20000;
inline constexpr uint32_t DT_WORD_ELLIPSIS = 0x40000;
inline constexpr uint32_t DT_HIDEPREFIX = 0x100000;

// Draws Text in R with the canvas's font and background mode and returns the
// height of the text. With DT_CALCRECT nothing is drawn and R is resized to
// the text (the width to the longest line; with DT_WORDBREAK the width stays
// and the bottom moves). With DT_MODIFYSTRING and an ellipsis flag the text
// as shortened is stored in *Modified. Without DT_NOPREFIX "&x" underlines x
// and "&&" shows "&". DT_VCENTER and DT_BOTTOM apply to single lines only.
// DT_EDITCONTROL breaks words longer than a line and never shows a partly
// visible last line.
int DrawText(TCanvas* Canvas, const std::string& Text, TRect& R, uint32_t Format,
             std::string* Modified = nullptr);

// Characters the canvases have shaped to measure or draw text so far: what
// laying out a text cost, whatever the machine's speed.
uint64_t TextCharactersShaped();
