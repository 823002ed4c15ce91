// The title logo "Zentrik": seven letters standing on the baseline y = 85 between
// x = 40 and x = 280, tall letters 35 units high, short ones 20. Every letter is a
// closed outline in the outline colour, started from a pen point on the baseline (or a
// rectangle for the plain stem of the k), then flood-filled from one unit up and one
// unit to the right of that point. The hole of the e is a closed path of its own and
// stays unfilled. Stroke moves are screen pixels, so the letters keep their size under
// any window; only pen points and fill points move with it.
#include "flow/logo.h"

#include <array>
#include <string_view>

#include "platform/display.h"
#include "platform/strokes.h"

namespace zentrik {

namespace {

struct StrokePath {
  double x;
  double y;
  std::string_view moves;
};

struct Letter {
  StrokePath outline;  // started on the baseline; empty moves for a bar
  double barRight;     // the bar's right edge when the outline is a rectangle
  StrokePath hole;     // empty moves when the letter has none
  StrokePath arms;     // the k's arms, a second outline beside its stem
};

constexpr double baseline = 85;
constexpr double tallTop = baseline + 35;

// The i's dot hangs on a one-pixel neck, so that the single fill of the letter
// reaches it while two notches show it apart from the stem.
constexpr std::array<Letter, 7> logoLetters = {{
    // Z: two bars joined by a 45-degree band.
    {{46, baseline, "R34U7L21E21U7L34D7R21G21D7"}, 0, {0, 0, ""}, {0, 0, ""}},
    // e: chamfered box, open to the right below the crossbar; the eye is its hole.
    {{94, baseline, "R28U4L25U4R25U8H4L24G4D12F4"}, 0, {97, 97, "R18U4L18D4"}, {0, 0, ""}},
    // n: an arch with a chamfered shoulder.
    {{132, baseline, "U20R23F7D13L7U14L16D14L7"}, 0, {0, 0, ""}, {0, 0, ""}},
    // t: stem with crossbar at the short height and a foot to the right.
    {{181, baseline, "R13U5L10U10R10U5L10U15L7D15L5D5R5D11F4"}, 0, {0, 0, ""}, {0, 0, ""}},
    // r: stem and a shoulder ending in a short drop.
    {{204, baseline, "U20R18F6D4L7U4L10D14L7"}, 0, {0, 0, ""}, {0, 0, ""}},
    // i: stem, neck and dot.
    {{238, baseline, "U20R2U7L2U8R6D8L2D7R2D20L6"}, 0, {0, 0, ""}, {0, 0, ""}},
    // k: a plain upright bar and, leaning on it, the arms.
    {{254, baseline, ""}, 259, {0, 0, ""}, {266, baseline, "R7H10E10L7G7D6F7"}},
}};

void DrawStrokePath(const StrokePath& path) {
  PlotPixel(path.x, path.y);
  DrawStrokes(path.moves);
}

void FillFrom(const StrokePath& start, int outlineColour, int fillColour) {
  FloodFill(start.x + 1, start.y + 1, fillColour, outlineColour);
}

void DrawLetter(const Letter& letter, int outlineColour, int fillColour) {
  if (letter.outline.moves.empty()) {
    DrawBox(letter.outline.x, letter.outline.y, letter.barRight, tallTop);
  } else {
    DrawStrokePath(letter.outline);
  }
  if (!letter.hole.moves.empty()) DrawStrokePath(letter.hole);
  FillFrom(letter.outline, outlineColour, fillColour);
  if (!letter.arms.moves.empty()) {
    DrawStrokePath(letter.arms);
    FillFrom(letter.arms, outlineColour, fillColour);
  }
}

}  // namespace

void DrawLogoLetters(int outlineColour, int fillColour) {
  SetColour(outlineColour);
  for (const Letter& letter : logoLetters) DrawLetter(letter, outlineColour, fillColour);
}

void DrawTitleLogo() {
  SetWindow(1, -50, 320, 150);
  SetColour(4);
  DrawLogoLetters(4, 12);
  SetWindow(1, 1, 320, 200);
}

}  // namespace zentrik
