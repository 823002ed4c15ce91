#include "play/game.h"

namespace zentrik {

void PlayGame(const SpriteBank&, const SpriteBank&, const SpriteBank&, int, const PlayerNames&,
              PlayerNumbers&, int) {}

}  // namespace zentrik
