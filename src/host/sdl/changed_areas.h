#pragma once
// The search for what changed between two pictures of the same size: the tiles whose
// pixels differ, joined into areas, and the changed pixels inside an area. The presenter
// scales and sends only these.
#include <vector>

namespace zentrik {

// A rectangle of pixels, first..last on each axis.
struct PixelArea {
  int firstRow, lastRow, firstColumn, lastColumn;
  bool operator==(const PixelArea&) const = default;
};

// Where two pictures of this size differ, as tiles of `changeTileWidth` x
// `changeTileHeight` pixels: the changed tiles of a band of rows joined into runs
// and runs of neighbouring bands that span the same columns joined into one area.
// Empty when the pictures are equal.
inline constexpr int changeTileWidth = 16;
inline constexpr int changeTileHeight = 8;
template <typename Pixel>
std::vector<PixelArea> ChangedAreas(const Pixel* a, const Pixel* b, int width, int height);
// The smallest area holding every pixel in which the pictures differ inside `area`
// (first rows after last ones when none).
template <typename Pixel>
PixelArea ChangedPixels(const Pixel* a, const Pixel* b, int width, const PixelArea& area);
// Areas of the same rows, in order along them, joined where at most `gapColumns` lie
// between them.
std::vector<PixelArea> JoinedAreas(const std::vector<PixelArea>& areas, int gapColumns);
// Areas, each joined with the one before it into the rectangle around both while that
// rectangle holds at most `pieceCost` pixels more than the two: sending a piece costs
// the display about as much as that many pixels.
std::vector<PixelArea> CheaplyJoinedAreas(const std::vector<PixelArea>& areas, int pieceCost);

}  // namespace zentrik
