// The rules of the source layout, read from the source tree: the rooms of src/ stand on
// the floors of one house, and an include runs only down, never up into a room that
// uses it; the machine includes nothing but itself, the game no host, and SDL is named
// only in the SDL host. Inside the machine, the display's headers stand on floors of
// their own, and an include among them runs only down too. The checks are tried on small
// made-up trees first, so that a broken check cannot pass the real tree by finding
// nothing. Reading the pictures and the files is layout_reading.cpp's.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "layout/layout_reading.h"

namespace zentrik {
namespace {

namespace fs = std::filesystem;

// The house, top floor first. A room is a folder of src/ (a host is a folder of
// src/host/), a file directly in src/, or a file drawn here by its path. A room may
// include its own files and the rooms on the floors below its own; rooms on one floor
// do not include each other. A new room is drawn here before its first file lands.
// compat's headers are named as the C++ library's own (<source_location>), for the
// builds whose library lacks them; every room may include them.
constexpr const char* house = R"(
  main.cpp  web_main.cpp               | the entries: the game on the SDL host, on the web host
  editor                               | the level editor
  levelcheck                           | the level check: the game's ball cycle played by machine
  flow                                 | start-up and sprite set, intro and logo, main menu
  play                                 | the turn loop, ball, bat, coins and prizes, play screen
  levels  halloffame                   | the brick field and level file; the high scores
  screens                              | message box, in-game menu, help, wipe and exit
  effects                              | the nine sound effects
  game_types.h                         | the types the game's rooms share
  host/sdl  host/headless  host/web    | the hosts
  host/clock  host/keys  host/png  host/program | what the hosts share
  platform                             | the machine
  compat                               | stand-ins for what a compiler's C++ library lacks
)";

// The display's headers inside src/platform, top floor first, drawn the same way: a
// header drawn here includes only headers drawn on the floors below its own.
constexpr const char* platformHouse = R"(
  display.h  text.h                    | the display and text services the game calls
  display_state.h                      | the display's state, which those services share
  display_types.h                      | the names they share: modes, call sites, cursors
)";

const House& TheHouse() {
  static const House theHouse = ReadHouse(house);
  return theHouse;
}

const House& ThePlatformHouse() {
  static const House thePlatformHouse = ReadHouse(platformHouse);
  return thePlatformHouse;
}

// The floor of a file of src/platform in the platform's picture, or -1 when it is not
// drawn there (or is not in src/platform).
int PlatformFloorOf(const std::string& path) {
  const std::string folder = "platform/";
  if (path.rfind(folder, 0) != 0) return -1;
  return ThePlatformHouse().FloorOf(path.substr(folder.size()));
}

bool IsEntry(const std::string& room) {
  return TheHouse().FloorOf(room) == int(TheHouse().floors.size()) - 1;
}
bool IsHost(const std::string& room) { return room.rfind("host/", 0) == 0; }
bool IsGameRoom(const std::string& room) {
  return room != "platform" && !IsHost(room) && !IsEntry(room);
}

// The room of a path below src/: the file itself when it is drawn as a room or lies
// directly in src/, else "host/<name>" for a host, else its first folder.
std::string RoomOf(const std::string& path) {
  if (TheHouse().FloorOf(path) >= 0) return path;
  const std::size_t slash = path.find('/');
  if (slash == std::string::npos) return path;
  std::string first = path.substr(0, slash);
  if (first != "host") return first;
  return path.substr(0, path.find('/', slash + 1));
}

// One include of a file below src/: where it is written and the rooms it joins.
struct Arrow {
  std::string where;  // "path:line includes "name""
  std::string from;   // the room of the including file
  std::string to;     // the room of the included file
  std::string fromPath;
  std::string toPath;
};

// What the layout checks find in one set of sources: one line per fault.
class Layout {
 public:
  explicit Layout(const std::vector<SourceFile>& files) {
    for (const auto& file : files) paths_.push_back(file.path);
    for (const auto& file : files) {
      code_.push_back({file.path, WithoutComments(file.text)});
      for (const auto& include : IncludesOf(code_.back().text)) {
        const std::string target = TargetOf(file.path, include);
        if (target.empty()) continue;
        arrows_.push_back(
            {file.path + ":" + std::to_string(include.line) + " includes \"" + include.path + "\"",
             RoomOf(file.path), RoomOf(target), file.path, target});
      }
    }
  }

  // Every file and every file it includes is in a room of the house.
  std::vector<std::string> RoomFaults() const {
    std::vector<std::string> faults;
    for (const auto& path : paths_) {
      if (TheHouse().FloorOf(RoomOf(path)) < 0)
        faults.push_back(path + " is in no room of the house");
    }
    for (const auto& arrow : arrows_) {
      if (TheHouse().FloorOf(arrow.to) < 0) faults.push_back(arrow.where + ", which is in no room");
    }
    return faults;
  }

  // The machine includes nothing outside src/platform.
  std::vector<std::string> PlatformFaults() const {
    return ArrowFaults([](const Arrow& a) { return a.from == "platform" && a.to != "platform"; },
                       "the machine includes only itself");
  }

  // No game room includes a host.
  std::vector<std::string> HostFaults() const {
    return ArrowFaults([](const Arrow& a) { return IsGameRoom(a.from) && IsHost(a.to); },
                       "the game includes no host");
  }

  // Every include runs inside its room or down to a lower floor.
  std::vector<std::string> OrderFaults() const {
    return ArrowFaults(
        [](const Arrow& a) {
          const int from = TheHouse().FloorOf(a.from), to = TheHouse().FloorOf(a.to);
          return from >= 0 && to >= 0 && a.from != a.to && to >= from;
        },
        "an include runs only down the house");
  }

  // Among the display's headers drawn in the platform's picture, every include runs
  // down to a lower floor.
  std::vector<std::string> PlatformOrderFaults() const {
    return ArrowFaults(
        [](const Arrow& a) {
          const int from = PlatformFloorOf(a.fromPath), to = PlatformFloorOf(a.toPath);
          return from >= 0 && to >= 0 && to >= from;
        },
        "an include inside the machine runs only down its picture");
  }

  // SDL is named, in code, only in the SDL host.
  std::vector<std::string> SdlFaults() const {
    std::vector<std::string> faults;
    for (const auto& file : code_) {
      if (RoomOf(file.path) == "host/sdl") continue;
      std::istringstream lines(file.text);
      int number = 0;
      for (std::string line; std::getline(lines, line);) {
        ++number;
        if (line.find("SDL") == std::string::npos) continue;
        faults.push_back(file.path + ":" + std::to_string(number) + " names SDL outside host/sdl");
      }
    }
    return faults;
  }

 private:
  // The file below src/ that an include names, or "" for a header from elsewhere (the
  // standard library, SDL, libpng). A quoted name is looked for beside the including
  // file, then from src/; one found in neither place is taken as named from src/.
  std::string TargetOf(const std::string& path, const Include& include) const {
    std::string beside = (fs::path(path).parent_path() / include.path).lexically_normal();
    if (include.quoted && Has(beside)) return beside;
    if (Has(include.path)) return include.path;
    return include.quoted ? include.path : "";
  }

  bool Has(const std::string& path) const {
    return std::find(paths_.begin(), paths_.end(), path) != paths_.end();
  }

  template <typename Breaks>
  std::vector<std::string> ArrowFaults(Breaks breaks, const std::string& rule) const {
    std::vector<std::string> faults;
    for (const auto& arrow : arrows_) {
      if (breaks(arrow)) faults.push_back(arrow.where + ": " + rule);
    }
    return faults;
  }

  std::vector<std::string> paths_;
  std::vector<SourceFile> code_;  // the files without their comments
  std::vector<Arrow> arrows_;
};

std::string Lines(const std::vector<std::string>& faults) {
  std::string text;
  for (const auto& fault : faults) text += "\n  " + fault;
  return text;
}

TEST(LayoutTest, TheHouseHasEveryRoomOnceAndThePlatformAboveOnlyTheStandIns) {
  const House& theHouse = TheHouse();
  ASSERT_GE(theHouse.floors.size(), 2U);
  EXPECT_EQ(theHouse.floors.front(), std::vector<std::string>{"compat"});
  EXPECT_EQ(theHouse.floors[1], std::vector<std::string>{"platform"});
  EXPECT_EQ(theHouse.floors.back().front(), "main.cpp");
  std::map<std::string, int> seen;
  for (const auto& floor : theHouse.floors) {
    for (const auto& room : floor) EXPECT_EQ(++seen[room], 1) << room << " is drawn twice";
  }
  for (const auto& room : {"host/sdl", "host/headless", "flow", "play", "effects"}) {
    EXPECT_GE(theHouse.FloorOf(room), 0) << room;
  }
  EXPECT_LT(theHouse.FloorOf("host/sdl"), theHouse.FloorOf("game_types.h"));
}

TEST(LayoutTest, ThePlatformPictureDrawsEachDisplayHeaderOnce) {
  std::map<std::string, int> seen;
  for (const auto& floor : ThePlatformHouse().floors) {
    for (const auto& file : floor) {
      EXPECT_EQ(++seen[file], 1) << file << " is drawn twice";
      EXPECT_TRUE(fs::exists(fs::path(ZENTRIK_SOURCE_DIR) / "src" / "platform" / file)) << file;
    }
  }
  EXPECT_EQ(PlatformFloorOf("platform/display_types.h"), 0);
  EXPECT_LT(PlatformFloorOf("platform/display_state.h"), PlatformFloorOf("platform/display.h"));
  EXPECT_EQ(PlatformFloorOf("platform/tone.cpp"), -1);
  EXPECT_EQ(PlatformFloorOf("host/web/display.h"), -1);
}

TEST(LayoutTest, RoomsOfPaths) {
  EXPECT_EQ(RoomOf("platform/tone.cpp"), "platform");
  EXPECT_EQ(RoomOf("host/sdl/audio.cpp"), "host/sdl");
  EXPECT_EQ(RoomOf("host/keys/pc_keyboard.h"), "host/keys");
  EXPECT_EQ(RoomOf("main.cpp"), "main.cpp");
  EXPECT_EQ(RoomOf("web_main.cpp"), "web_main.cpp");
  EXPECT_EQ(RoomOf("host/web/web_host.cpp"), "host/web");
  EXPECT_EQ(RoomOf("game_types.h"), "game_types.h");
  EXPECT_EQ(RoomOf("play/ball.h"), "play");
}

TEST(LayoutTest, CommentsAreBlankedAndCodeIsKept) {
  const std::string text =
      "int a; // SDL here\n"
      "/* #include \"flow/entry.h\"\n SDL */ int b;\n"
      "const char* s = \"// kept\"; char c = '\\''; // gone\n"
      "int n = 1'000'000;  // SDL ticks\n"
      "auto r = R\"x(a \" // kept too)x\"; /* gone */ int d;\n";
  const std::string code = WithoutComments(text);
  EXPECT_EQ(code.find("SDL"), std::string::npos) << code;
  EXPECT_EQ(code.find("gone"), std::string::npos) << code;
  EXPECT_NE(code.find("\"// kept\""), std::string::npos) << code;
  EXPECT_NE(code.find("int b;"), std::string::npos) << code;
  EXPECT_NE(code.find("\" // kept too)x\""), std::string::npos) << code;
  EXPECT_NE(code.find("int d;"), std::string::npos) << code;
  EXPECT_EQ(std::count(code.begin(), code.end(), '\n'), 6);
  EXPECT_TRUE(IncludesOf(code).empty());
}

// A small tree that keeps every rule, with one wrong file added per case.
std::vector<SourceFile> SoundTree() {
  return {
      {"platform/display_types.h", "#pragma once\n#include <source_location>\n"},
      {"platform/display.h", "#pragma once\n#include <cstdint>\n#include \"display_types.h\"\n"},
      {"platform/text.h", "#pragma once\n#include \"platform/display_types.h\"\n"},
      {"platform/display.cpp", "#include \"platform/display.h\"\n#include \"display_state.h\"\n"},
      {"platform/text.cpp",
       "#include \"platform/text.h\"\n#include \"platform/display.h\"\n#include "
       "\"display_state.h\"\n"},
      {"platform/display_state.h", "#pragma once\n#include \"platform/display_types.h\"\n"},
      {"host/png/png_writer.h", "#include \"platform/display.h\"\n#include <png.h>\n"},
      {"host/sdl/presenter.cpp",
       "#include <SDL.h>\n#include \"host/png/png_writer.h\"\n#include \"presenter.h\"\n"},
      {"host/sdl/presenter.h", "#pragma once\n// SDL_Texture wrapped\n"},
      {"screens/message_box.cpp", "#include \"platform/display.h\"\n"},
      {"play/ball.cpp", "#include \"screens/message_box.h\"\n#include \"game_types.h\"\n"},
      {"screens/message_box.h", "#pragma once\n"},
      {"game_types.h", "#pragma once\n"},
      {"main.cpp", "#include \"play/ball.h\"\n#include \"host/sdl/presenter.h\"\n"},
      {"play/ball.h", "#pragma once\n"},
      {"flow/entry.h", "#include \"play/ball.h\"\n"},
      {"host/web/web_host.h", "#include \"platform/display.h\"\n#include <emscripten.h>\n"},
      {"web_main.cpp", "#include \"flow/entry.h\"\n#include \"host/web/web_host.h\"\n"},
  };
}

// The tree with `file` added, or put in place of the file of its name.
std::vector<SourceFile> With(std::vector<SourceFile> tree, const SourceFile& file) {
  const auto same = [&](const SourceFile& f) { return f.path == file.path; };
  tree.erase(std::remove_if(tree.begin(), tree.end(), same), tree.end());
  tree.push_back(file);
  return tree;
}

TEST(LayoutTest, ASoundTreeHasNoFaults) {
  const Layout layout(SoundTree());
  EXPECT_EQ(Lines(layout.RoomFaults()), "");
  EXPECT_EQ(Lines(layout.PlatformFaults()), "");
  EXPECT_EQ(Lines(layout.HostFaults()), "");
  EXPECT_EQ(Lines(layout.OrderFaults()), "");
  EXPECT_EQ(Lines(layout.PlatformOrderFaults()), "");
  EXPECT_EQ(Lines(layout.SdlFaults()), "");
}

// One wrong file added to the sound tree: the rule it breaks and the fault found.
struct WrongFile {
  SourceFile wrong;
  std::vector<std::string> (Layout::*rule)() const;
  std::string fault;  // the start of the one line expected
};
const WrongFile wrongFiles[] = {
    {{"platform/tone.cpp", "#include \"flow/entry.h\"\n"},
     &Layout::PlatformFaults,
     "platform/tone.cpp:1 includes \"flow/entry.h\""},
    {{"platform/keys.cpp", "\n#include \"host/png/png_writer.h\"\n"},
     &Layout::PlatformFaults,
     "platform/keys.cpp:2 includes \"host/png/png_writer.h\""},
    {{"screens/help.cpp", "#include \"host/sdl/presenter.h\"\n"},
     &Layout::HostFaults,
     "screens/help.cpp:1 includes \"host/sdl/presenter.h\""},
    {{"game_types.h", "#include \"host/png/png_writer.h\"\n"},
     &Layout::HostFaults,
     "game_types.h:1 includes \"host/png/png_writer.h\""},
    {{"screens/help.cpp", "#include \"play/ball.h\"\n"},
     &Layout::OrderFaults,
     "screens/help.cpp:1 includes \"play/ball.h\""},
    {{"halloffame/table.cpp", "#include \"levels/field.h\"\n"},
     &Layout::OrderFaults,
     "halloffame/table.cpp:1 includes \"levels/field.h\""},
    {{"host/headless/host.cpp", "#include \"screens/message_box.h\"\n"},
     &Layout::OrderFaults,
     "host/headless/host.cpp:1 includes \"screens/message_box.h\""},
    {{"host/web/web_host.cpp", "#include \"flow/entry.h\"\n"},
     &Layout::OrderFaults,
     "host/web/web_host.cpp:1 includes \"flow/entry.h\""},
    {{"platform/tone.cpp", "#include \"main.cpp\"\n"},
     &Layout::OrderFaults,
     "platform/tone.cpp:1 includes \"main.cpp\""},
    {{"platform/display_state.h", "#pragma once\n#include \"platform/display.h\"\n"},
     &Layout::PlatformOrderFaults,
     "platform/display_state.h:2 includes \"platform/display.h\""},
    {{"platform/text.h", "#pragma once\n#include \"display.h\"\n"},
     &Layout::PlatformOrderFaults,
     "platform/text.h:2 includes \"display.h\""},
    {{"platform/display_types.h", "#include \"display_state.h\"\n"},
     &Layout::PlatformOrderFaults,
     "platform/display_types.h:1 includes \"display_state.h\""},
    {{"platform/audio.cpp", "#include <SDL2/SDL.h>\n"},
     &Layout::SdlFaults,
     "platform/audio.cpp:1 names SDL"},
    {{"host/headless/host.cpp", "int x = SDL_GetTicks();\n"},
     &Layout::SdlFaults,
     "host/headless/host.cpp:1 names SDL"},
    {{"gadgets/thing.cpp", "\n"}, &Layout::RoomFaults, "gadgets/thing.cpp is in no room"},
    {{"play/bat.cpp", "#include \"gadgets/thing.h\"\n"},
     &Layout::RoomFaults,
     "play/bat.cpp:1 includes \"gadgets/thing.h\", which is in no room"},
};

TEST(LayoutTest, EachWrongFileBreaksItsRule) {
  for (const WrongFile& c : wrongFiles) {
    SCOPED_TRACE(c.wrong.path + ": " + c.wrong.text);
    const std::vector<std::string> faults = (Layout(With(SoundTree(), c.wrong)).*c.rule)();
    ASSERT_EQ(faults.size(), 1u) << Lines(faults);
    EXPECT_EQ(faults[0].rfind(c.fault, 0), 0u) << faults[0];
  }
}

TEST(LayoutTest, TheSourceTreeKeepsTheRules) {
  const std::vector<SourceFile> files = ReadSourceTree();
  ASSERT_GT(files.size(), 20u) << "the source tree was not found";
  const Layout layout(files);
  for (const auto& fault : layout.RoomFaults()) {
    ADD_FAILURE() << "src/" << fault << " (draw the room in the picture of the house, " << __FILE__
                  << ")";
  }
  for (const auto& faults : {layout.PlatformFaults(), layout.HostFaults(), layout.OrderFaults(),
                             layout.PlatformOrderFaults(), layout.SdlFaults()}) {
    for (const auto& fault : faults) ADD_FAILURE() << "src/" << fault;
  }
}

}  // namespace
}  // namespace zentrik
