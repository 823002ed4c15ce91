/*
 * Plays each level record to the end and turns its report into a line of text. PrintLevelChecks
 * drives one ClearingCheck per record, row by row, and hands the finished report to ClearingLine.
 * FailingRows supplies the list of bad rows both for that line and for the closing summary, so the
 * two agree.
 */
#include "levelcheck/check_levels.h"

#include <algorithm>

#include "flow/sprites.h"
#include "levelcheck/level_figures.h"

namespace zentrik {
namespace {

std::string Format(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// "3 (shuttle), 4 (orbit)": the launch rows that fail and how.
std::string FailingRows(const LevelReport& report) {
  // Stays empty when every row clears, which ClearingLine takes as success. A row not yet played
  // would be listed as an orbit, so the report must be finished.
  std::string rows;
  for (int row = firstLaunchRow; row <= lastLaunchRow; ++row) {
    const RowFault fault = FaultOf(report, row);
    if (fault == RowFault::None) continue;
    if (!rows.empty()) rows += ", ";
    rows += std::to_string(row) + " (" + RowFaultName(fault) + ")";
  }
  return rows;
}

}  // namespace

std::string ClearingLine(const LevelReport& report) {
  const std::string failing = FailingRows(report);
  std::string line = Format("level %2.0f: ", report.level);
  line += failing.empty() ? "clears from all 9 launch rows"
                          : "does not clear from launch rows " + failing;
  line += Format("; %.1f min median", report.medianSeconds / 60);
  line += Format(", %.1f min slowest", report.maxSeconds / 60);
  line += Format("; %.0f prize bricks", report.prize);
  line += Format("; %.0f s at most without a strike", report.maxQuiet);
  line += Format("; %.2f rows of bat travel per return", RowsPerReturn(report.demand));
  return line;
}

int PrintLevelChecks(const std::vector<std::string>& records, std::FILE* out) {
  SpriteSet sprites;
  FillSpriteBanks(sprites);
  std::string failing;
  for (std::size_t i = 0; i < records.size(); ++i) {
    // Levels are numbered from 1 by their place in the list. The last PlayNextRow also computes
    // the medians and maxima printed below.
    ClearingCheck check(sprites, static_cast<int>(i) + 1, records[i]);
    while (!check.Done()) check.PlayNextRow();
    const LevelReport& report = check.Report();
    std::fprintf(out, "%s\n", ClearingLine(report).c_str());
    if (report.clearable) continue;
    if (!failing.empty()) failing += "; ";
    failing += "level " + std::to_string(report.level) + " (rows " + FailingRows(report) + ")";
  }
  // An empty list of records ends here too, with 0 and nothing printed.
  if (failing.empty()) return 0;
  std::fprintf(out, "not every level clears from every launch row: %s\n", failing.c_str());
  return 1;
}

}  // namespace zentrik
