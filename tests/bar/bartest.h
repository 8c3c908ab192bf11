// Shared helpers of the bar tests: hosted bars, byte builders, pixels.
#pragma once

#include "controltest.h"
#include "qxbar.h"
#include "streambytes.h"

#include <cstdint>
#include <string>
#include <vector>

// A bar on a form with the given client size, animation off, and N groups
// "G0".."Gn-1" each holding the given number of items "I0".."Ik-1".
THosted<TQXBar> MakeBar(int ClientWidth, int ClientHeight, int Groups = 0, int ItemsPerGroup = 0);
void Fill(TQXBar* Bar, int Groups, int ItemsPerGroup);

// Pixel of a grabbed bar, as RGB (system colours resolved).
inline TColor RGBOf(TColor C) { return ColorToRGB(C); }
