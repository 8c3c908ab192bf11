// Geometry properties at and beyond the window side, as a hostile form file
// or caller hands them to a control.
#pragma once

#include "controltest.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The edges of the +-32767 rule and the values past them that overflow
// 32-bit arithmetic.
inline constexpr int64_t kHostileSizes[] = {32767, 32768, -32767, -32768, int64_t(1) << 30, INT32_MAX, INT32_MIN};

// A published integer property in pixels and the range the control holds it
// to, which lies within the window side.
struct TGeometryProperty {
    std::string Name;
    int32_t Min = -kMaxWindowSide;
    int32_t Max = kMaxWindowSide;
};

// For every property and every hostile value: a form file giving the value
// is refused beyond +-32767 with the reader's message naming line and
// property, and is read and painted within; the setter, on a control that
// MakeWithData builds on the given form with data in it, holds the value to
// the property's range, and the control lays out, paints and scrolls with it.
void ExpectGeometryHeldToTheWindowSide(const std::string& ClassName, const std::vector<TGeometryProperty>& Props,
                                       const std::function<TWinControl*(TForm*)>& MakeWithData);
