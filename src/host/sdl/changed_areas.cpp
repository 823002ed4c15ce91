/*
 * Compares two pictures and reduces their differences to a short list of rectangles. ChangedAreas
 * works in whole tiles, a band at a time; JoinedAreas and CheaplyJoinedAreas trade fewer
 * rectangles for some unchanged pixels inside them, and ChangedPixels shrinks one area to the
 * pixels that really differ. The functions keep no state, and both pictures must have the same
 * width, with rows stored without gaps.
 */
#include "host/sdl/changed_areas.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace zentrik {

namespace {

// Whether two pictures of `width` differ inside `area` (a run of whole rows compares as
// one block).
template <typename Pixel>
bool Differs(const Pixel* a, const Pixel* b, int width, const PixelArea& area) {
  const int length = area.lastColumn - area.firstColumn + 1;
  // Full-width rows lie one after another in memory, so one comparison covers them all.
  if (area.firstColumn == 0 && length == width) {
    const auto at = static_cast<std::ptrdiff_t>(area.firstRow) * width;
    const auto bytes = static_cast<std::size_t>(area.lastRow - area.firstRow + 1) *
                       static_cast<std::size_t>(width) * sizeof(Pixel);
    return std::memcmp(a + at, b + at, bytes) != 0;
  }
  for (int y = area.firstRow; y <= area.lastRow; ++y) {
    const auto at = static_cast<std::ptrdiff_t>(y) * width + area.firstColumn;
    // A whole tile's row is a comparison of fixed length, which the compiler does inline.
    const bool rowDiffers = length == changeTileWidth
                                ? std::memcmp(a + at, b + at, changeTileWidth * sizeof(Pixel)) != 0
                                : !std::equal(a + at, a + at + length, b + at);
    if (rowDiffers) return true;
  }
  return false;
}

}  // namespace

template <typename Pixel>
std::vector<PixelArea> ChangedAreas(const Pixel* a, const Pixel* b, int width, int height) {
  std::vector<PixelArea> areas;
  // Together with `begin` this tells how many areas the last band with changes left, which decides
  // whether the next band may extend it.
  std::size_t bandBegin = 0;  // the areas of the band before this one start here
  for (int band = 0; band * changeTileHeight < height; ++band) {
    const std::size_t begin = areas.size();
    const int top = band * changeTileHeight;
    // The last band and the last tile are cut at the picture's edge: with height 100, band 12
    // covers rows 96..99.
    const int bottom = std::min(height, top + changeTileHeight) - 1;
    // One comparison dismisses an unchanged band before its tiles are looked at. bandBegin stays
    // as it was; the test on lastRow below then refuses to join across the gap.
    if (!Differs(a, b, width, PixelArea{top, bottom, 0, width - 1})) continue;
    for (int tile = 0; tile * changeTileWidth < width; ++tile) {
      const int left = tile * changeTileWidth;
      const int right = std::min(width, left + changeTileWidth) - 1;
      if (!Differs(a, b, width, PixelArea{top, bottom, left, right})) continue;
      // Only an area of this band may grow: changed tiles 1 and 2 become columns 16..47. Without
      // the size test a tile could be added to an area of the band above.
      if (areas.size() > begin && areas.back().lastColumn == left - 1) {
        areas.back().lastColumn = right;
      } else {
        areas.push_back({top, bottom, tile * changeTileWidth, right});
      }
    }
    // A band changed across the same columns as the band above goes on the same area.
    if (areas.size() == begin + 1 && begin == bandBegin + 1 &&
        areas[bandBegin].lastRow == top - 1 &&
        areas[bandBegin].firstColumn == areas[begin].firstColumn &&
        areas[bandBegin].lastColumn == areas[begin].lastColumn) {
      // Both bands have exactly one area here. Rows 0..7 and 8..15 changed in columns 16..31
      // become rows 0..15, and bandBegin still points at that area, so a third band can extend it
      // too.
      areas[bandBegin].lastRow = bottom;
      areas.pop_back();
      continue;
    }
    bandBegin = begin;
  }
  return areas;
}

std::vector<PixelArea> JoinedAreas(const std::vector<PixelArea>& areas, int gapColumns) {
  std::vector<PixelArea> joined;
  for (const PixelArea& area : areas) {
    if (!joined.empty()) {
      PixelArea& last = joined.back();
      // Areas ending at column 31 and starting at column 48 have 48 - 31 - 1 = 16 columns between
      // them, so they join when gapColumns is at least 16. The areas must come from left to right
      // within their rows, since the new last column is taken without a comparison.
      if (last.firstRow == area.firstRow && last.lastRow == area.lastRow &&
          area.firstColumn - last.lastColumn - 1 <= gapColumns) {
        last.lastColumn = area.lastColumn;
        continue;
      }
    }
    joined.push_back(area);
  }
  return joined;
}

namespace {

long long PixelsIn(const PixelArea& area) {
  // Widened before the multiplication, so that a large area does not overflow int.
  return static_cast<long long>(area.lastRow - area.firstRow + 1) *
         (area.lastColumn - area.firstColumn + 1);
}

}  // namespace

std::vector<PixelArea> CheaplyJoinedAreas(const std::vector<PixelArea>& areas, int pieceCost) {
  std::vector<PixelArea> joined;
  for (const PixelArea& area : areas) {
    if (!joined.empty()) {
      PixelArea& last = joined.back();
      const PixelArea around{
          std::min(last.firstRow, area.firstRow), std::max(last.lastRow, area.lastRow),
          std::min(last.firstColumn, area.firstColumn), std::max(last.lastColumn, area.lastColumn)};
      // Two 16x8 areas with 16 columns between them hold 256 pixels and their surrounding
      // rectangle 384, so they join when pieceCost is at least 128. Only the latest result is
      // compared, so the order of the input matters.
      if (PixelsIn(around) <= PixelsIn(last) + PixelsIn(area) + pieceCost) {
        last = around;
        continue;
      }
    }
    joined.push_back(area);
  }
  return joined;
}

template <typename Pixel>
PixelArea ChangedPixels(const Pixel* a, const Pixel* b, int width, const PixelArea& area) {
  // Starts inside out, with first beyond last on both axes: any changed pixel replaces these
  // bounds, and if there is none they are the empty answer.
  PixelArea changed{area.lastRow + 1, area.firstRow - 1, area.lastColumn + 1, area.firstColumn - 1};
  for (int y = area.firstRow; y <= area.lastRow; ++y) {
    const auto row = static_cast<std::ptrdiff_t>(y) * width;
    int first = area.firstColumn;
    while (first <= area.lastColumn && a[row + first] == b[row + first]) ++first;
    if (first > area.lastColumn) continue;
    // Needs no lower bound: the pixel at `first` differs, so the search stops there at the latest.
    int last = area.lastColumn;
    while (a[row + last] == b[row + last]) --last;
    // Rows are visited downwards, so the current one is always the last changed row so far.
    changed = {std::min(changed.firstRow, y), y, std::min(changed.firstColumn, first),
               std::max(changed.lastColumn, last)};
  }
  return changed;
}

// The templates are defined here and not in the header, so a pixel type used elsewhere must be
// instantiated in this list or it will not link.
template std::vector<PixelArea> ChangedAreas(const std::uint8_t*, const std::uint8_t*, int, int);
template std::vector<PixelArea> ChangedAreas(const std::uint32_t*, const std::uint32_t*, int, int);
template PixelArea ChangedPixels(const std::uint8_t*, const std::uint8_t*, int, const PixelArea&);
template PixelArea ChangedPixels(const std::uint32_t*, const std::uint32_t*, int, const PixelArea&);

}  // namespace zentrik
