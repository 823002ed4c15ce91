// The hall of fame when things go wrong around it: damaged records, names too long for
// a table that must read back, a table the player may only read, another game holding
// the folder's lock, and a game's scores held over a program that ends on its
// game-over screen.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "fixtures/work_dir.h"
#include "halloffame/hall_file.h"
#include "halloffame/hall_table.h"
#include "host/headless/headless_host.h"
#include "platform/display.h"
#include "platform/file_access.h"
#include "platform/file_lock.h"
#include "platform/files.h"
#include "platform/machine.h"

namespace zentrik {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

std::vector<std::string> toldLines;
void CollectLine(const std::string& line) { toldLines.push_back(line); }

// The lines of `names` (scores 100, 90, ...) as the game writes them, then empty ones.
std::string Table(const std::vector<std::string>& names, int lines = hallSize) {
  std::string file;
  for (int i = 0; i < lines; ++i) {
    const std::size_t k = static_cast<std::size_t>(i);
    file += k < names.size() ? "\"" + names[k] + "\"," + std::to_string(100 - 10 * i) + "\r\n"
                             : std::string("\"\",0\r\n");
  }
  return file;
}

class HallSafetyTest : public ::testing::Test {
 protected:
  HallSafetyTest() {
    host.SetTimeLimit(30);
    SetScreen(Graphics16, 0, 0);
    SetWindow(1, 1, 320, 200);
    toldLines.clear();
    SetFileProblemSink(CollectLine);
  }
  ~HallSafetyTest() override { SetFileProblemSink(nullptr); }
  static void Put(const std::string& bytes) { checks::PutFile("Zentrik.his", bytes); }
  static std::string Get() { return checks::GetFile("Zentrik.his"); }
  void Update(const std::string& name, int score) {
    PlayerNames playerNames;
    PlayerNumbers playerScores{};
    playerNames[1] = name;
    playerScores[1] = score;
    UpdateHallOfFame({1, playerNames, playerScores}, sprites);
  }
  static std::vector<std::string> AsideFiles() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(".")) {
      const std::string name = entry.path().filename();
      if (name.starts_with("Zentrik.his.damaged-")) names.push_back(name);
    }
    return names;
  }
  checks::TempWorkDir folder_;
  HeadlessHost host;
  MachineScope machine{host};
  SpriteBank sprites{};
};

// A damaged table: the records kept from it and the line of its first damage.
struct DamageCase {
  const char* what;
  std::string file;
  std::vector<std::string> kept;
  int line;
};
const std::string threeRecords = Table({"Ann", "Bob", "Cid"}, 3);
const DamageCase damageCases[] = {
    {"a last record torn in its name", threeRecords + "\"Da", {"Ann", "Bob", "Cid"}, 4},
    {"a last record torn after its comma", threeRecords + "\"Dan\",", {"Ann", "Bob", "Cid"}, 4},
    {"a last record torn before its comma", threeRecords + "\"Dan\"", {"Ann", "Bob", "Cid"}, 4},
    {"a garbage line in the middle",
     Table({"Ann"}, 1) + "garbage here\r\n" + Table({"Bob", "Cid"}, 2),
     {"Ann", "Bob", "Cid"},
     2},
    {"a byte 0 in a record",
     Table({"Ann"}, 1) + "\"Bo\0b\",90\r\n"s + "\"Cid\",80\r\n",
     {"Ann", "Cid"},
     2},
    {"a block of zero bytes over a line",
     Table({"Ann"}, 1) + std::string(9, '\0') + "\r\n\"Cid\",80\r\n",
     {"Ann", "Cid"},
     2},
    {"a score that is no number",
     Table({"Ann"}, 1) + "\"Bob\",9x9\r\n\"Cid\",80\r\n",
     {"Ann", "Cid"},
     2},
    {"a record with a field too many", "\"Ann\",100,5\r\n\"Bob\",90\r\n", {"Bob"}, 1},
    {"an empty line", Table({"Ann"}, 1) + "\r\n" + Table({"Bob"}, 1), {"Ann", "Bob"}, 2},
    {"a quote that is never closed", "\"Ann,100\r\n\"Bob\",90\r\n", {"Bob"}, 1},
};

// A torn last record, a garbage line, a byte 0 and their kin: the game that ends next
// keeps every sound record, enters its score and saves a sound table; the damaged file
// is copied aside unchanged, and the damage is told in one line naming the file.
TEST_F(HallSafetyTest, ADamagedTableCostsOnlyItsDamagedRecords) {
  for (const DamageCase& c : damageCases) {
    SCOPED_TRACE(c.what);
    for (const std::string& name : AsideFiles()) fs::remove(name);
    toldLines.clear();
    Put(c.file);
    Update("New", 95);
    HallNames names;
    HallScores scores;
    LoadHallOfFame(names, scores);
    std::vector<std::string> namesBack;
    for (int i = 1; i <= hallSize && !names[i].empty(); ++i) namesBack.push_back(names[i]);
    std::vector<std::string> without = namesBack;
    std::erase(without, "New");
    EXPECT_EQ(without, c.kept);
    EXPECT_EQ(std::count(namesBack.begin(), namesBack.end(), "New"), 1);
    const std::vector<std::string> aside = AsideFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(checks::GetFile(aside[0]), c.file);
    ASSERT_EQ(toldLines.size(), 1u);
    const std::string kept = std::to_string(c.kept.size());
    EXPECT_EQ(toldLines[0], "zentrik: Zentrik.his: damaged record on line " +
                                std::to_string(c.line) + ", kept " + kept +
                                (c.kept.size() == 1 ? " record" : " records") + ", set aside as " +
                                aside[0]);
  }
}

// Shown from the menu, a damaged table is told about but left as it is, with no copy.
TEST_F(HallSafetyTest, ADamagedTableShownFromTheMenuStaysAsItIs) {
  const std::string file = Table({"Ann"}, 1) + "\"Bo";
  Put(file);
  HallNames names;
  HallScores scores;
  ShowHallOfFame(names, scores, sprites);
  EXPECT_EQ(names[1], "Ann");
  EXPECT_EQ(names[2], "");
  EXPECT_EQ(Get(), file);
  EXPECT_TRUE(AsideFiles().empty());
  EXPECT_EQ(toldLines, std::vector<std::string>{
                           "zentrik: Zentrik.his: damaged record on line 2, kept 1 record"});
}

// A table of just under 1 MiB, one name taking nearly all of it: the game that ends next
// saves a table the one after reads, the name cut to longestHallName bytes.
TEST_F(HallSafetyTest, ALongNameIsCutSoThatTheSavedTableReadsBack) {
  const std::string longName(maxTextFileBytes - 200, 'L');
  Put("\"" + longName + "\",50\r\n");
  ASSERT_LE(fs::file_size("Zentrik.his"), maxTextFileBytes);
  Update("First", 40);
  EXPECT_LT(fs::file_size("Zentrik.his"), maxTextFileBytes / 16);
  Update("Second", 30);
  HallNames names;
  HallScores scores;
  LoadHallOfFame(names, scores);
  EXPECT_EQ(names[1], std::string(longestHallName, 'L'));
  EXPECT_EQ(names[2], "First");
  EXPECT_EQ(names[3], "Second");
  EXPECT_TRUE(toldLines.empty());
}

// A table the player may read but not write is shown (as the user nobody when the tests
// run as root, who may write anything); no file is opened for writing.
TEST_F(HallSafetyTest, ATableThePlayerMayOnlyReadIsShown) {
  const std::string file = Table({"Ann", "Bob"});
  Put(file);
  fs::permissions("Zentrik.his", fs::perms(0444));
  fs::permissions(".", fs::perms(0555));
  const pid_t child = ::fork();
  if (child == 0) {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(99);
    try {
      HallNames names;
      HallScores scores;
      ShowHallOfFame(names, scores, sprites);
      ::_exit(names[2] == "Bob" ? 0 : 2);
    } catch (...) {
      ::_exit(1);
    }
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  fs::permissions(".", fs::perms(0755));
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(Get(), file);
}

// Another game holding the folder's lock past the patience (none here, so that the test
// does not wait): the update says so in one line and saves all the same.
TEST_F(HallSafetyTest, ALockHeldTooLongIsToldAndTheScoreStillSaved) {
  const int other = ::open(".", O_RDONLY | O_DIRECTORY);
  ASSERT_EQ(::flock(other, LOCK_EX), 0);
  SetLockPatience(std::chrono::milliseconds(0));
  Update("Ivan", 25);
  ::close(other);
  EXPECT_TRUE(Get().starts_with("\"Ivan\",25\r\n"));
  ASSERT_EQ(toldLines.size(), 1u);
  EXPECT_EQ(toldLines[0],
            "zentrik: ./: locked by another game (waited 0 ms); saving without the lock");
}

// Scores held on the game-over screen and saved on the way out are entered once: the
// update that follows (a page back from the browser's cache) only shows the table.
TEST_F(HallSafetyTest, HeldScoresAreEnteredOnce) {
  PlayerNames playerNames;
  PlayerNumbers playerScores{};
  playerNames[1] = "Ivan";
  playerScores[1] = 25;
  playerNames[2] = "Olga";
  playerScores[2] = 30;
  SaveHeldScores();  // none held: nothing is written
  EXPECT_FALSE(fs::exists("Zentrik.his"));
  HoldScoresForHallOfFame(playerScores, 2, playerNames);
  SaveHeldScores();
  SaveHeldScores();
  const std::string saved = Get();
  EXPECT_TRUE(saved.starts_with("\"Olga\",30\r\n\"Ivan\",25\r\n\"\",0\r\n")) << saved;
  UpdateHallOfFame({2, playerNames, playerScores}, sprites);
  EXPECT_EQ(Get(), saved);
  // The next game's update enters its scores as always.
  UpdateHallOfFame({2, playerNames, playerScores}, sprites);
  EXPECT_TRUE(Get().starts_with("\"Olga\",30\r\n\"Olga\",30\r\n\"Ivan\",25\r\n\"Ivan\",25\r\n"));
}

}  // namespace
}  // namespace zentrik
