// Shared helpers of the bar tests: hosted bars, byte builders, pixels.
#pragma once

#include "controltest.h"
#include "qxbar.h"

#include <cstdint>
#include <string>
#include <vector>

// Little-endian bytes built field by field, to compare streams with.
struct TBytes {
    std::vector<uint8_t> V;
    TBytes& I32(int32_t X) {
        for (int i = 0; i < 4; ++i) V.push_back(uint8_t(uint32_t(X) >> (8 * i)));
        return *this;
    }
    TBytes& U8(uint8_t X) {
        V.push_back(X);
        return *this;
    }
    TBytes& Str(const std::string& S) {
        I32(int32_t(S.size()));
        V.insert(V.end(), S.begin(), S.end());
        return *this;
    }
    TBytes& Raw(const std::vector<uint8_t>& R) {
        V.insert(V.end(), R.begin(), R.end());
        return *this;
    }
};

std::vector<uint8_t> StreamBytes(TMemoryStream& S);
std::vector<uint8_t> SaveBytes(TQXBar* Bar);
void LoadBytes(TQXBar* Bar, const std::vector<uint8_t>& Bytes);

// A bar on a form with the given client size, animation off, and N groups
// "G0".."Gn-1" each holding the given number of items "I0".."Ik-1".
THosted<TQXBar> MakeBar(int ClientWidth, int ClientHeight, int Groups = 0, int ItemsPerGroup = 0);
void Fill(TQXBar* Bar, int Groups, int ItemsPerGroup);

// Pixel of a grabbed bar, as RGB (system colours resolved).
inline TColor RGBOf(TColor C) { return ColorToRGB(C); }
