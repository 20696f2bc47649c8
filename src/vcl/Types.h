// Points, sizes and rectangles of the class library layer, in pixels.
#pragma once

#include <algorithm>
#include <limits>

struct TPoint {
    int x = 0;
    int y = 0;
    constexpr TPoint() = default;
    constexpr TPoint(int X, int Y) : x(X), y(Y) {}
    bool operator==(const TPoint&) const = default;
};

struct TSize {
    int cx = 0;
    int cy = 0;
    constexpr TSize() = default;
    constexpr TSize(int CX, int CY) : cx(CX), cy(CY) {}
    bool operator==(const TSize&) const = default;
};

// A rectangle includes its left column and top row and excludes its right column and bottom
// row: it covers the pixels Left .. Right - 1 and Top .. Bottom - 1, so Width = Right - Left.
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    constexpr TRect() = default;
    constexpr TRect(int L, int T, int R, int B) : Left(L), Top(T), Right(R), Bottom(B) {}
    constexpr TRect(TPoint TopLeft, TPoint BottomRight)
        : Left(TopLeft.x), Top(TopLeft.y), Right(BottomRight.x), Bottom(BottomRight.y) {}
    constexpr int Width() const { return Right - Left; }
    constexpr int Height() const { return Bottom - Top; }
    constexpr bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    constexpr bool Contains(TPoint P) const
    {
        return P.x >= Left && P.x < Right && P.y >= Top && P.y < Bottom;
    }
    constexpr TPoint TopLeft() const { return {Left, Top}; }
    constexpr TPoint BottomRight() const { return {Right, Bottom}; }
    bool operator==(const TRect&) const = default;
};

constexpr TPoint Point(int X, int Y) { return {X, Y}; }
constexpr TRect Rect(int Left, int Top, int Right, int Bottom) { return {Left, Top, Right, Bottom}; }
// The far edges saturate at the ends of int instead of overflowing.
constexpr TRect Bounds(int Left, int Top, int Width, int Height)
{
    auto edge = [](long long V) {
        return static_cast<int>(std::clamp<long long>(V, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    };
    return {Left, Top, edge(static_cast<long long>(Left) + Width), edge(static_cast<long long>(Top) + Height)};
}
constexpr bool PtInRect(const TRect& R, TPoint P) { return R.Contains(P); }

// The common part of A and B in Dest; false, with Dest emptied, when they do not overlap.
inline bool IntersectRect(TRect& Dest, const TRect& A, const TRect& B)
{
    Dest = {std::max(A.Left, B.Left), std::max(A.Top, B.Top), std::min(A.Right, B.Right),
            std::min(A.Bottom, B.Bottom)};
    if (Dest.IsEmpty()) {
        Dest = {};
        return false;
    }
    return true;
}

inline void OffsetRect(TRect& R, int DX, int DY)
{
    R.Left += DX;
    R.Right += DX;
    R.Top += DY;
    R.Bottom += DY;
}
