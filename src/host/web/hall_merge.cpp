/*
 * Parses the text of a score table into a fixed number of lines, writes such lines back, and
 * merges tables by comparing whole lines as text. Lines that EntriesAdded finds can be given to
 * EnterMissing, which places them by score in another table. No state is kept between calls, and
 * only EnterMissing alters an argument.
 */
#include "host/web/hall_merge.h"

#include <algorithm>
#include <cstdlib>

namespace zentrik {
namespace {

constexpr std::string_view emptyEntry = "\"\",0";

// The score of a record line: the number after its last comma (a name may hold commas).
double ScoreOf(const std::string& line) {
  const std::size_t comma = line.rfind(',');
  if (comma == std::string::npos) return 0;
  return std::strtod(line.c_str() + comma + 1, nullptr);
}

}  // namespace

HallLines HallLinesOf(std::string_view file) {
  HallLines lines;
  while (!file.empty() && lines.size() < hallEntries) {
    const std::size_t end = file.find('\n');
    std::string_view line = file.substr(0, end);
    // Without this, a line ended by "\r\n" would not equal the same line ended by "\n", nor
    // `emptyEntry`.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    file = end == std::string_view::npos ? std::string_view() : file.substr(end + 1);
  }
  lines.resize(hallEntries, std::string(emptyEntry));
  return lines;
}

std::string HallFileOf(const HallLines& lines) {
  std::string file;
  for (const std::string& line : lines) file += line + "\r\n";
  return file;
}

HallLines EntriesAdded(const HallLines& before, const HallLines& after) {
  // A copy, used up match by match: with A once in `before` and twice in `after`, the second A is
  // added.
  HallLines remaining = before;
  HallLines added;
  for (const std::string& line : after) {
    const auto known = std::find(remaining.begin(), remaining.end(), line);
    if (known != remaining.end()) remaining.erase(known);
    else if (line != emptyEntry) added.push_back(line);
  }
  return added;
}

bool EnterMissing(HallLines& table, const HallLines& entries) {
  bool changed = false;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const std::string& line = entries[i];
    // Each copy of a line is entered once: at its first place in `entries`.
    if (std::find(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(i), line) !=
        entries.begin() + static_cast<std::ptrdiff_t>(i))
      continue;
    const auto wanted = std::count(entries.begin(), entries.end(), line);
    for (auto held = std::count(table.begin(), table.end(), line); held < wanted; ++held) {
      const double score = ScoreOf(line);
      // The strict comparison puts ties below: 50 entering 70, 50, 30 goes before the 30.
      const auto place =
          std::find_if(table.begin(), table.end(),
                       [score](const std::string& entry) { return score > ScoreOf(entry); });
      // Empty entries score 0, so a line scoring 0 finds no place even among them.
      if (place == table.end()) break;
      table.insert(place, line);
      table.pop_back();
      changed = true;
    }
  }
  return changed;
}

}  // namespace zentrik
