#pragma once
// The title logo: its letters, drawn with strokes and filled, and the logo in red.
namespace zentrik {

// The letters of the title logo in the current window: outlines (and the e's hole) in
// the outline colour, each letter filled with the fill colour. Leaves the outline
// colour as the foreground.
void DrawLogoLetters(int outlineColour, int fillColour);
// The title logo in red on the active page, under the logo window; leaves the main window.
void DrawTitleLogo();

}  // namespace zentrik
