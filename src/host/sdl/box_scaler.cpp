/*
 * Scales a picture into a box in two stages: Resize works out, for each axis, which source pixels
 * a box pixel mixes and how much, and Scale applies those tables with integer arithmetic only. For
 * a changed source area, Reach searches the tables for the box pixels it touches, and just these
 * are written to pixels_. The rest of pixels_ keeps what earlier calls drew, so Resize comes
 * first, then one Scale of the whole picture, then partial ones.
 */
#include "host/sdl/box_scaler.h"

#include <algorithm>
#include <cmath>

namespace zentrik {

// Each axis has its own multiple: a width of 320 in a box of 1000 gives 3, so 960. The picture's
// sides must not be zero, as they divide.
PixelSize PrescaledSize(PixelSize picture, PixelSize box) {
  const int kx = std::max(1, box.width / picture.width);
  const int ky = std::max(1, box.height / picture.height);
  return {picture.width * kx, picture.height * ky};
}

namespace {

// a + (b - a) * weight / 256, channel by channel.
std::uint32_t Mix(std::uint32_t a, std::uint32_t b, int weight) {
  if (weight == 0 || a == b) return a;
  const auto w = static_cast<std::uint32_t>(weight);
  // Red and blue share one multiplication: the weights add up to 256, so blue reaches at most
  // 0xFF00 and cannot carry into red, and red still fits in 32 bits. Mixing 0 and 255 at weight
  // 128 gives 127.
  const std::uint32_t redBlue =
      (((a & 0xFF00FFu) * (256 - w) + (b & 0xFF00FFu) * w) >> 8) & 0xFF00FFu;
  const std::uint32_t green =
      (((a & 0x00FF00u) * (256 - w) + (b & 0x00FF00u) * w) >> 8) & 0x00FF00u;
  return redBlue | green;
}

}  // namespace

// For 320 pixels enlarged to 640 and stretched to 800, box pixel 2 lies at 2.5 * 640 / 800 - 0.5 =
// 1.5. That is halfway between enlarged pixels 1 and 2, which come from source pixels 0 and 1, so
// its tap is {0, 1, 128}.
std::vector<BoxScaler::Tap> BoxScaler::Taps(int pictureLength, int prescaledLength, int boxLength) {
  const int multiple = prescaledLength / pictureLength;
  std::vector<Tap> taps(static_cast<std::size_t>(boxLength));
  for (int i = 0; i < boxLength; ++i) {
    // The box pixel's centre on the enlarged picture, between two enlarged pixels' centres.
    const double at = (i + 0.5) * prescaledLength / boxLength - 0.5;
    // The outermost box pixels can lie beyond the last centres (box pixel 0 at -0.1 in the
    // example); they take the edge pixel's colour.
    const double clamped = std::clamp(at, 0.0, static_cast<double>(prescaledLength - 1));
    const int below = static_cast<int>(clamped);
    const int above = std::min(below + 1, prescaledLength - 1);
    const int weight = static_cast<int>(std::lround((clamped - below) * 256));
    const Tap tap{below / multiple, above / multiple, weight};
    // Two enlarged pixels of the same block have one colour. Weight 0 lets Scale skip the second
    // row, and equal ends keep Reached from counting a neighbour.
    taps[static_cast<std::size_t>(i)] =
        tap.first == tap.second ? Tap{tap.first, tap.first, 0} : tap;
  }
  return taps;
}

void BoxScaler::Resize(PixelSize picture, PixelSize box) {
  picture_ = picture;
  box_ = box;
  const PixelSize prescaled = PrescaledSize(picture, box);
  columns_ = Taps(picture.width, prescaled.width, box.width);
  rows_ = Taps(picture.height, prescaled.height, box.height);
  pixels_.assign(static_cast<std::size_t>(box.width) * static_cast<std::size_t>(box.height), 0);
  first_.resize(static_cast<std::size_t>(box.width));
  second_.resize(static_cast<std::size_t>(box.width));
}

// In the 320 to 800 example source pixel 1 reaches box pixels 2..5, sharing pixel 2 with source
// pixel 0. When nothing is reached, the second number is one less than the first.
std::pair<int, int> BoxScaler::Reached(const std::vector<Tap>& taps, int from, int to) {
  // Both taps grow along the axis: the reached pixels are one run.
  const auto first =
      std::partition_point(taps.begin(), taps.end(), [&](const Tap& t) { return t.second < from; });
  const auto end =
      std::partition_point(first, taps.end(), [&](const Tap& t) { return t.first <= to; });
  return {static_cast<int>(first - taps.begin()), static_cast<int>(end - taps.begin()) - 1};
}

void BoxScaler::ScaleAcross(const std::uint32_t* sourceRow, std::uint32_t* out, int fromX,
                            int toX) const {
  for (int x = fromX; x <= toX; ++x) {
    const Tap& tap = columns_[static_cast<std::size_t>(x)];
    out[x] = Mix(sourceRow[tap.first], sourceRow[tap.second], tap.weight);
  }
}

BoxScaler::Rows BoxScaler::Scale(std::span<const std::uint32_t> rgb, int fromRow, int toRow) {
  const PixelArea drawn = Scale(rgb, PixelArea{fromRow, toRow, 0, picture_.width - 1});
  return drawn.firstRow > drawn.lastRow ? Rows{box_.height, -1}
                                        : Rows{drawn.firstRow, drawn.lastRow};
}

PixelArea BoxScaler::Reach(const PixelArea& source) const {
  const auto [firstY, lastY] = Reached(rows_, source.firstRow, source.lastRow);
  const auto [firstX, lastX] = Reached(columns_, source.firstColumn, source.lastColumn);
  // Nothing on one axis empties both, so callers need to test the rows alone.
  if (firstY > lastY || firstX > lastX) return PixelArea{0, -1, 0, -1};
  return PixelArea{firstY, lastY, firstX, lastX};
}

// `rgb` has to be the whole picture even for a small source area, because the box pixels at its
// border also mix in neighbours outside it.
PixelArea BoxScaler::Scale(std::span<const std::uint32_t> rgb, const PixelArea& source) {
  const PixelArea reached = Reach(source);
  if (reached.firstRow > reached.lastRow) return reached;
  const auto [firstY, lastY, firstX, lastX] = reached;
  // Neighbouring box rows often use the same source rows, so each is scaled across once and kept
  // while the taps stay on it. The scratch rows hold columns firstX..lastX only, so they cannot be
  // reused by a later call; -1 matches no row and forces the first fill.
  int firstMade = -1;  // the source rows now in first_ and second_
  int secondMade = -1;
  const auto sourceRow = [&](int row) {
    return &rgb[static_cast<std::size_t>(row) * static_cast<std::size_t>(picture_.width)];
  };
  for (int y = firstY; y <= lastY; ++y) {
    const Tap& tap = rows_[static_cast<std::size_t>(y)];
    if (firstMade != tap.first) ScaleAcross(sourceRow(tap.first), first_.data(), firstX, lastX);
    firstMade = tap.first;
    std::uint32_t* out =
        &pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(box_.width)];
    if (tap.weight == 0) {
      std::copy(first_.begin() + firstX, first_.begin() + lastX + 1, out + firstX);
    } else {
      if (secondMade != tap.second)
        ScaleAcross(sourceRow(tap.second), second_.data(), firstX, lastX);
      secondMade = tap.second;
      for (int x = firstX; x <= lastX; ++x) out[x] = Mix(first_[x], second_[x], tap.weight);
    }
  }
  return PixelArea{firstY, lastY, firstX, lastX};
}

}  // namespace zentrik
