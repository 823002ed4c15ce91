// The program entry: runs the program on the installed machine and turns the ways it
// can end into an exit status.
#include "flow/entry.h"

#include "flow/sprites.h"
#include "game_types.h"
#include "platform/display.h"
#include "platform/system.h"

namespace zentrik {

namespace {

// Until the menu is in place: the eleven pictures side by side on page 0, until a key.
void ShowSpriteSet() {
  SpriteBank fieldSprites{};
  SpriteBank prizeSprites{};
  SpriteBank blankSprites{};
  FillSpriteBanks(fieldSprites, prizeSprites, blankSprites);
  SetScreen(Graphics16, 0, 0);
  const int fieldSlots[] = {ballSprite,      stoneBrickSprite, batSegmentSprite, greenBrickSprite,
                            cyanBrickSprite, shadedStoneSprite, coinSprite};
  const int prizeSlots[] = {prizeArrowsSprite, prizeThreeBallsSprite, prizeFrameSprite,
                            prizeHeartSprite};
  int x = 25;
  for (int slot : fieldSlots) {
    PutImage(x, 92, fieldSprites, slot, Replace);
    x += 25;
  }
  for (int slot : prizeSlots) {
    PutImage(x, 92, prizeSprites, slot, Replace);
    x += 25;
  }
  while (ReadKey().empty()) {
  }
}

}  // namespace

int RunProgram() {
  try {
    ShowSpriteSet();
    return 0;
  } catch (const ServiceError& error) {
    try {
      ReportServiceError(error);
    } catch (const QuitRequest&) {
      // The window closed while the report waited for its key.
    }
    return 1;
  } catch (const QuitRequest&) {
    return 0;
  } catch (const ProgramExit& exit) {
    return exit.status;
  }
}

}  // namespace zentrik
