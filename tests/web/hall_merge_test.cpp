// Two pages sharing the browser's hall of fame: each page's entries are entered into the
// table as it is kept now, as the game enters a score, so that the page that writes last
// loses no other page's entry.
#include "host/web/hall_merge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zentrik {
namespace {

// A table of the given entries, then empty ones.
HallLines Table(std::vector<std::string> entries) {
  entries.resize(20, "\"\",0");
  return entries;
}

TEST(HallMerge, ReadsTheFileAsTwentyEntriesAndWritesThemBack) {
  EXPECT_EQ(HallLinesOf(""), Table({}));
  const HallLines read = HallLinesOf("\"Женя\",120\r\n\"a, b\",7\r\n");
  EXPECT_EQ(read, Table({"\"Женя\",120", "\"a, b\",7"}));
  EXPECT_EQ(HallLinesOf(HallFileOf(read)), read);
  EXPECT_EQ(HallFileOf(Table({})).size(), 20u * 6u);
  std::string longer;
  for (int i = 0; i < 25; ++i) longer += "\"x\"," + std::to_string(100 - i) + "\r\n";
  EXPECT_EQ(HallLinesOf(longer).size(), 20u);
  EXPECT_EQ(HallLinesOf(longer).back(), "\"x\",81");
}

TEST(HallMerge, EntriesAddedCountRepeatsAndLeaveOutEmptyEntries) {
  const HallLines before = Table({"\"A\",50", "\"B\",40"});
  EXPECT_EQ(EntriesAdded(before, before), HallLines{});
  EXPECT_EQ(EntriesAdded(before, Table({"\"A\",50", "\"C\",45", "\"B\",40"})),
            HallLines{"\"C\",45"});
  // The same name and score entered again is a new entry.
  EXPECT_EQ(EntriesAdded(before, Table({"\"A\",50", "\"A\",50", "\"B\",40"})),
            HallLines{"\"A\",50"});
}

struct EnterCase {
  const char* what;
  std::vector<std::string> table;
  std::vector<std::string> entries;
  std::vector<std::string> expected;
  bool changed;
};

TEST(HallMerge, EntersWhatTheKeptTableLacksAsTheGameEntersAScore) {
  const std::vector<EnterCase> cases = {
      {"another page's entry is kept beside this page's",
       {"\"B\",40"},
       {"\"A\",50"},
       {"\"A\",50", "\"B\",40"},
       true},
      {"an entry the table holds is not entered twice",
       {"\"A\",50", "\"B\",40"},
       {"\"A\",50"},
       {"\"A\",50", "\"B\",40"},
       false},
      {"an equal score goes below the one kept",
       {"\"B\",40"},
       {"\"A\",40"},
       {"\"B\",40", "\"A\",40"},
       true},
      {"a score of 0 never enters", {}, {"\"A\",0"}, {}, false},
      {"the same entry twice from this page is held twice",
       {"\"A\",50"},
       {"\"A\",50", "\"A\",50"},
       {"\"A\",50", "\"A\",50"},
       true},
  };
  for (const EnterCase& c : cases) {
    HallLines table = Table(c.table);
    EXPECT_EQ(EnterMissing(table, c.entries), c.changed) << c.what;
    EXPECT_EQ(table, Table(c.expected)) << c.what;
  }
}

TEST(HallMerge, AFullTableDropsItsLastEntryAndKeepsOutALowerOne) {
  std::vector<std::string> full;
  full.reserve(20);
  for (int i = 0; i < 20; ++i) full.push_back("\"x\"," + std::to_string(100 - i));
  HallLines table = full;
  EXPECT_FALSE(EnterMissing(table, {"\"low\",81"}));  // not above the last entry, 81
  EXPECT_EQ(table, full);
  EXPECT_TRUE(EnterMissing(table, {"\"high\",90"}));
  EXPECT_EQ(table[11], "\"high\",90");  // below the kept 90
  EXPECT_EQ(table.back(), "\"x\",82");
  // Pushed out by a better score, an entry is not entered again: it no longer qualifies.
  EXPECT_TRUE(EnterMissing(table, {"\"top\",200"}));
  EXPECT_FALSE(EnterMissing(table, {"\"x\",82", "\"top\",200"}));
}

}  // namespace
}  // namespace zentrik
