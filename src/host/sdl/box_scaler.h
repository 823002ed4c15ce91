#pragma once
// The picture scaled on the processor into a 4:3 box: each pixel enlarged by whole
// multiples into a sharp block, and the blocks stretched linearly to the box, in one
// pass; areas can be scaled again alone.
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "host/sdl/changed_areas.h"

namespace zentrik {

struct PixelSize {
  int width;
  int height;
  bool operator==(const PixelSize&) const = default;
};

// The picture enlarged by whole multiples, each axis the largest that fits in the box
// (at least 1): what nearest-neighbour sampling makes before the linear stretch.
PixelSize PrescaledSize(PixelSize picture, PixelSize box);

// The picture scaled into a box, as 0x00RRGGBB rows: enlarged by whole multiples with
// nearest-neighbour sampling (PrescaledSize), then stretched to the box by linear
// interpolation between the centres of the enlarged pixels. Rows can be scaled again a
// band at a time, for the source rows that changed.
class BoxScaler {
 public:
  struct Rows {
    int first;  // the box rows drawn, first..last; first > last when none
    int last;
  };

  // Sets the sizes; the box's pixels are undefined until every row has been scaled.
  void Resize(PixelSize picture, PixelSize box);
  PixelSize Box() const { return box_; }
  // Scales the box rows that source rows fromRow..toRow reach, from `rgb` (the whole
  // picture, row after row).
  Rows Scale(std::span<const std::uint32_t> rgb, int fromRow, int toRow);
  // Scales the box pixels that a source area reaches; returns them as a box area (first
  // rows after last ones when none).
  PixelArea Scale(std::span<const std::uint32_t> rgb, const PixelArea& source);
  // The box pixels that a source area reaches, without scaling them.
  PixelArea Reach(const PixelArea& source) const;
  const std::uint32_t* Pixels() const { return pixels_.data(); }

 private:
  // A box pixel's two nearest source pixels and the second one's weight, 0..256.
  struct Tap {
    int first;
    int second;
    int weight;
  };
  static std::vector<Tap> Taps(int pictureLength, int prescaledLength, int boxLength);
  // The box pixels of one axis whose taps reach source pixels from..to.
  static std::pair<int, int> Reached(const std::vector<Tap>& taps, int from, int to);
  void ScaleAcross(const std::uint32_t* sourceRow, std::uint32_t* out, int fromX, int toX) const;

  PixelSize picture_{0, 0};
  PixelSize box_{0, 0};
  std::vector<Tap> columns_;
  std::vector<Tap> rows_;
  std::vector<std::uint32_t> pixels_;
  std::vector<std::uint32_t> first_;  // scratch: the two source rows scaled across
  std::vector<std::uint32_t> second_;
};

}  // namespace zentrik
