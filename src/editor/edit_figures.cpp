/*
 * Turns a level report into short coloured lines for a column nine characters wide. FigureLinesOf
 * counts the launch rows that clear, lists the failing ones by kind of fault, then adds the times,
 * prizes and bat travel; CheckingLines stands in while no report exists yet. Widths are counted in
 * bytes, which works because the labels are in code page 866, one byte a character. Nothing is
 * kept between calls.
 */
#include "editor/edit_figures.h"

#include <array>
#include <cstdio>
#include <string>
#include <string_view>

#include "levelcheck/level_figures.h"
#include "platform/cp866.h"

namespace zentrik {
namespace {

FigureLine Line(std::string_view text, int colour) { return {std::string(text), colour}; }

std::string Decimal(double value, int decimals) {
  char text[16];
  // snprintf never writes past the buffer: a longer number is cut to 15 characters and the closing
  // zero.
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// A label on the left and a value on the right of the nine columns.
FigureLine Figure(std::string_view label, const std::string& value, int colour) {
  std::string text(label);
  const std::size_t width = 9;
  // "Ряды" and "9/9" take 4 + 3 characters, so two spaces fill the nine. When label and value
  // leave no room, one space still parts them and the line grows past nine; DrawFigureLines then
  // cuts its end.
  text +=
      std::string(text.size() + value.size() < width ? width - text.size() - value.size() : 1, ' ');
  return {text + value, colour};
}

std::string_view FaultWord(RowFault fault) {
  switch (fault) {
    case RowFault::Trap: return "тупик"_cp;
    case RowFault::Orbit: return "круг"_cp;
    case RowFault::Shuttle: return "челнок"_cp;
    case RowFault::None: break;
  }
  return "";
}

// The failing rows, grouped by how they fail: the word, then the rows, four a line.
void AddFailingRows(const LevelReport& report, std::vector<FigureLine>& lines) {
  for (const RowFault fault : {RowFault::Trap, RowFault::Orbit, RowFault::Shuttle}) {
    std::vector<std::string> rows;
    for (int row = firstLaunchRow; row <= lastLaunchRow; ++row) {
      if (FaultOf(report, row) == fault) rows.push_back(std::to_string(row));
    }
    if (rows.empty()) continue;
    lines.push_back(Line(FaultWord(fault), 12));
    std::string text;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      // The limit is 8 because each line gets a leading space. With one-digit rows, "1 2 3 4"
      // takes 7 and a fifth would make 9, so it starts a new line.
      if (!text.empty() && text.size() + 1 + rows[i].size() > 8) {
        lines.push_back(Line(" " + text, 12));
        text.clear();
      }
      text += (text.empty() ? "" : " ") + rows[i];
    }
    // text is never empty here: rows has at least one entry, and each clearing above is followed
    // by an append.
    lines.push_back(Line(" " + text, 12));
  }
}

}  // namespace

std::vector<FigureLine> FigureLinesOf(const LevelReport& report) {
  std::vector<FigureLine> lines = {Line("ПРОВЕРКА"_cp, 13)};
  // A level without a breakable brick is over at its first ball cycle.
  if (report.strikes == 0) return {lines[0], Line("Нечего"_cp, 12), Line("разбивать"_cp, 12)};
  int clearing = 0;
  for (int row = firstLaunchRow; row <= lastLaunchRow; ++row) {
    clearing += FaultOf(report, row) == RowFault::None ? 1 : 0;
  }
  const int colour = clearing == launchRowCount ? 10 : 12;
  lines.push_back(
      Figure("Ряды"_cp, std::to_string(clearing) + "/" + std::to_string(launchRowCount), colour));
  // Adds nothing when all rows clear. With one-digit row numbers, nine failing rows give at most
  // three words and four lines of numbers; with the nine fixed lines that makes 16, just what the
  // editor keeps above its notice.
  AddFailingRows(report, lines);
  lines.push_back(Line("Время,мин"_cp, 3));
  lines.push_back(Figure("мед."_cp, Decimal(report.medianSeconds / 60, 1), 15));
  lines.push_back(Figure("макс"_cp, Decimal(report.maxSeconds / 60, 1), 15));
  lines.push_back(Figure("Призы"_cp, std::to_string(report.prize), 15));
  lines.push_back(Line("Пауза,с"_cp, 3));
  lines.push_back(Figure("макс"_cp, Decimal(report.maxQuiet, 0), 15));
  lines.push_back(Figure("Бита"_cp, Decimal(RowsPerReturn(report.demand), 2), 15));
  return lines;
}

std::vector<FigureLine> CheckingLines(int rowsPlayed) {
  return {Line("ПРОВЕРКА"_cp, 13), Line("считаю"_cp, 7),
          Line(std::to_string(rowsPlayed) + "/" + std::to_string(launchRowCount), 7)};
}

}  // namespace zentrik
