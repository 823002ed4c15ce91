#pragma once
// The display: three modes, two pages of attributes in Graphics16, palettes, the
// logical window, the pen, and the drawing primitives with their exact pixel rules.
// Every drawing operation acts on the active page; the visible page is presented by
// the host, through the palette, independently of the game's calls.
#include <array>
#include <cstdint>
#include <span>

#include "platform/display_types.h"

namespace zentrik {

enum PutMode { Replace, Xor };

// Passed where a drawing operation's colour is left out: the foreground colour.
inline constexpr int foregroundColour = -1;

void SetScreen(ScreenMode mode, int activePage, int visiblePage, Here where = Here::current());
// Waits for the next presented frame (1/70 s), which is what gives the game's palette
// loops their pace. Graphics256 colours are red + 256*green + 65536*blue, levels 0..63.
void SetPaletteEntry(int attribute, long colour, Here where = Here::current());
void SetWindow(double x1, double y1, double x2, double y2, Here where = Here::current());
void SetColour(int foreground, Here where = Here::current());
void SetColour(int foreground, int background, Here where = Here::current());  // Text80
void PlotPixel(double x, double y, int colour = foregroundColour, Here where = Here::current());
void DrawLine(double x1, double y1, double x2, double y2, int colour = foregroundColour,
              Here where = Here::current());
// A line from the pen to (x, y), joined to the line drawn before it.
void DrawLineTo(double x, double y, int colour = foregroundColour, Here where = Here::current());
void DrawBox(double x1, double y1, double x2, double y2, int colour = foregroundColour,
             Here where = Here::current());
void FillBox(double x1, double y1, double x2, double y2, int colour = foregroundColour,
             Here where = Here::current());
// Stored image blocks live in arrays of 32-bit words; a block starts at word `slot`.
void CaptureImage(double x1, double y1, double x2, double y2, std::span<std::uint32_t> store,
                  int slot, Here where = Here::current());
void PutImage(double x, double y, std::span<const std::uint32_t> store, int slot, PutMode mode,
              Here where = Here::current());
void ClearPage();

// --- Read-only views, for hosts and tests -------------------------------------------

ScreenMode CurrentMode();
int ActivePage();
int VisiblePage();
int CurrentForeground();
// Attribute of a screen pixel (column 0..319, row 0..199) of a page.
int PageAttribute(int page, int column, int row);
std::span<const std::uint8_t, 64000> PageAttributes(int page);
// Graphics16: the colour number 0..15 an attribute shows; Graphics256: R + 256G + 65536B.
long PaletteEntry(int attribute);
struct PenPosition {
  int column;
  int row;
};
PenPosition Pen();

// What a host presents: the visible picture as palette indices with the palette as
// 8-bit RGB. Graphics modes are 320x200; Text80 is rendered as 640x200 (80x25 cells of 8x8).
struct PresentedFrame {
  int width = 320;
  int height = 200;
  std::array<std::uint8_t, 640 * 200> pixels{};
  std::array<std::uint32_t, 256> paletteRgb{};  // 0x00RRGGBB
};
// Counts every change of the visible picture, palette or page selection, so that a
// presenter redraws only when something changed. Safe to call from any thread.
std::uint64_t DisplayChangeCount();
// Copies the visible picture under the display lock. Safe to call from any thread.
void SnapshotVisible(PresentedFrame& frame);
// Converts a snapshot to width*height 0x00RRGGBB pixels.
void FrameToRgb(const PresentedFrame& frame, std::uint32_t* rgbOut);

}  // namespace zentrik
