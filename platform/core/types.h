// Basic value types shared by every unit: points, rectangles, sizes and sets.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <type_traits>

// Sizes and coordinates: one rule for the platform and every control.
// - No window or bitmap side exceeds kMaxWindowSide, the most a window system
//   can show; control bounds and bitmap sizes are held to it.
// - A property that becomes geometry (a position, a size, a spacing, a font
//   height) lies within +-kMaxWindowSide: the form reader refuses a value
//   outside its declared range with the read error naming the property and
//   the line, and the setter clamps a value set from code. Any sum or product
//   of two such values fits in 32 bits.
// - Arithmetic that can leave 32 bits (a count of items or groups times a
//   size) runs in 64 bits, and ClampCoord brings the result back within
//   +-kMaxCoord, so that the difference of two coordinates still fits.
inline constexpr int32_t kMaxWindowSide = 32767;
inline constexpr int32_t kMaxCoord = 0x3FFFFFFF;

constexpr int32_t ClampCoord(int64_t V) {
    return V < -kMaxCoord ? -kMaxCoord : V > kMaxCoord ? kMaxCoord : int32_t(V);
}
// A geometry property's value held to the range above.
constexpr int32_t ClampSide(int64_t V) {
    return V < -kMaxWindowSide ? -kMaxWindowSide : V > kMaxWindowSide ? kMaxWindowSide : int32_t(V);
}

// A colour: 0x00BBGGRR for an RGB colour, or 0x80000000 + index for a system
// colour (the names and values live with the graphics).
using TColor = int32_t;

struct TPoint {
    int32_t X = 0;
    int32_t Y = 0;
    constexpr TPoint() = default;
    constexpr TPoint(int32_t x, int32_t y) : X(x), Y(y) {}
    constexpr bool operator==(const TPoint&) const = default;
};

struct TSize {
    int32_t cx = 0;
    int32_t cy = 0;
    constexpr bool operator==(const TSize&) const = default;
};

// Right and Bottom are exclusive: a point is inside when Left <= X < Right and
// Top <= Y < Bottom.
struct TRect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;
    constexpr TRect() = default;
    constexpr TRect(int32_t l, int32_t t, int32_t r, int32_t b) : Left(l), Top(t), Right(r), Bottom(b) {}
    constexpr int32_t Width() const { return Right - Left; }
    constexpr int32_t Height() const { return Bottom - Top; }
    constexpr TPoint TopLeft() const { return {Left, Top}; }
    constexpr TPoint BottomRight() const { return {Right, Bottom}; }
    constexpr bool operator==(const TRect&) const = default;
};

constexpr TPoint Point(int32_t x, int32_t y) { return {x, y}; }
constexpr TRect Rect(int32_t l, int32_t t, int32_t r, int32_t b) { return {l, t, r, b}; }
constexpr TRect Bounds(int32_t l, int32_t t, int32_t w, int32_t h) {
    return {l, t, ClampCoord(int64_t(l) + w), ClampCoord(int64_t(t) + h)};
}

constexpr bool PtInRect(const TRect& r, TPoint p) {
    return p.X >= r.Left && p.X < r.Right && p.Y >= r.Top && p.Y < r.Bottom;
}
constexpr bool IsRectEmpty(const TRect& r) { return r.Right <= r.Left || r.Bottom <= r.Top; }

inline void InflateRect(TRect& r, int32_t dx, int32_t dy) {
    r.Left -= dx; r.Right += dx; r.Top -= dy; r.Bottom += dy;
}
inline void OffsetRect(TRect& r, int32_t dx, int32_t dy) {
    r.Left += dx; r.Right += dx; r.Top += dy; r.Bottom += dy;
}
// Returns false and an all-zero rectangle when the two do not overlap.
bool IntersectRect(TRect& dst, const TRect& a, const TRect& b);
// An empty operand does not contribute.
bool UnionRect(TRect& dst, const TRect& a, const TRect& b);

// A set of enumeration values, the counterpart of the platform's "set of" types.
// B holds the bits; a narrower B gives a set the size the platform gives it
// (a one-byte set of up to eight elements, say).
template <class E, class B = uint64_t>
class TSet {
    static_assert(std::is_enum_v<E>);
    static_assert(std::is_unsigned_v<B>);
    B FBits = 0;
    static constexpr B Bit(E e) { return B(B(1) << static_cast<unsigned>(e)); }
public:
    constexpr TSet() = default;
    constexpr TSet(std::initializer_list<E> items) { for (E e : items) FBits |= Bit(e); }
    static constexpr TSet FromBits(uint64_t b) { TSet s; s.FBits = B(b); return s; }
    constexpr uint64_t Bits() const { return FBits; }
    constexpr bool Contains(E e) const { return (FBits & Bit(e)) != 0; }
    constexpr bool Empty() const { return FBits == 0; }
    constexpr TSet& Include(E e) { FBits |= Bit(e); return *this; }
    constexpr TSet& Exclude(E e) { FBits &= B(~Bit(e)); return *this; }
    constexpr TSet operator+(TSet o) const { return FromBits(FBits | o.FBits); }
    constexpr TSet operator-(TSet o) const { return FromBits(FBits & B(~o.FBits)); }
    constexpr TSet operator*(TSet o) const { return FromBits(FBits & o.FBits); }
    constexpr TSet operator+(E e) const { return FromBits(FBits | Bit(e)); }
    constexpr TSet operator-(E e) const { return FromBits(FBits & B(~Bit(e))); }
    constexpr bool operator==(const TSet&) const = default;
};
