// Reading the source tree for the layout's rules: a picture of a house drawn as text,
// and each file's code without its comments, with the includes it writes.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

namespace zentrik {

struct House {
  std::vector<std::vector<std::string>> floors;  // bottom floor first

  // The floor of `room` counted from the bottom, or -1 when it is not in the house.
  int FloorOf(const std::string& room) const {
    for (std::size_t floor = 0; floor < floors.size(); ++floor) {
      const auto& rooms = floors[floor];
      if (std::find(rooms.begin(), rooms.end(), room) != rooms.end()) return int(floor);
    }
    return -1;
  }
};

// Reads the picture: one floor a line, its rooms before the bar (after it, what the
// floor holds).
House ReadHouse(const std::string& picture);

struct SourceFile {
  std::string path;  // below src/
  std::string text;
};

struct Include {
  int line;
  bool quoted;       // "..." rather than <...>
  std::string path;  // as written
};

// The text with its comments blanked out (line breaks kept, so line numbers stay);
// string and character literals are kept as they are.
std::string WithoutComments(const std::string& text);

std::vector<Include> IncludesOf(const std::string& code);

// The C++ sources of the real tree, by their paths below src/.
std::vector<SourceFile> ReadSourceTree();

}  // namespace zentrik
