#include "halloffame/hall_file.h"

#include <algorithm>
#include <limits>

#include "platform/file_access.h"
#include "platform/file_places.h"
#include "platform/files.h"

namespace zentrik {
namespace {

// A score as the table holds it. A number beyond the range of a single-precision value
// (only a doctored file holds one) is taken as the largest the table can hold, so that
// every score of the table is written and read back exactly.
float ScoreFromField(double number) {
  constexpr double largest = std::numeric_limits<float>::max();
  return static_cast<float>(std::clamp(number, -largest, largest));
}

// A name as the table holds it: at most longestHallName bytes of what the file holds, so
// that a table saved again stays far below what the file channel reads. A name cut where
// it ends in a blank and holds a double quote would not read back (it must go between
// quotes, which the quote inside ends early): the blanks go too.
std::string NameFromField(std::string name) {
  if (name.size() <= longestHallName) return name;
  name.resize(longestHallName);
  if (name.find('"') != std::string::npos) {
    while (!name.empty() && name.back() == ' ') name.pop_back();
  }
  return name;
}

struct Damage {
  int firstLine = 0;  // 0: none
  int keptRecords = 0;
};

// Reads the records of file 1 into the tables: each sound one in the next place, a
// damaged one passed over (the first of them noted).
Damage ReadHallRecords(HallNames& hallNames, HallScores& hallScores) {
  Damage damage;
  int i = 1;
  while (i <= hallSize && !AtEndOfFile()) {
    const int line = InputLineNumber();
    std::string name;
    double score = 0;
    const FieldReader::Record record = ReadRecordFields(name, score);
    if (record == FieldReader::Record::Sound) {
      hallNames[i] = NameFromField(std::move(name));
      hallScores[i] = ScoreFromField(score);
      ++i;
    } else if (record == FieldReader::Record::Damaged && damage.firstLine == 0) {
      damage.firstLine = line;
    }
  }
  damage.keptRecords = i - 1;
  return damage;
}

// One line on standard error for a damaged file; set aside (a copy kept beside it) when
// the save that follows would replace it.
void TellDamage(const Damage& damage, const std::string& path, bool setAside) {
  std::string what = "damaged record on line " + std::to_string(damage.firstLine) + ", kept " +
                     std::to_string(damage.keptRecords) +
                     (damage.keptRecords == 1 ? " record" : " records");
  if (setAside) {
    const std::string aside = CopyFileAside(path);
    what += aside.empty() ? ", and no copy of it could be set aside" : ", set aside as " + aside;
  }
  TellFileProblem(path, what);
}

void ReadHallOfFame(HallNames& hallNames, HallScores& hallScores, bool forUpdate) {
  const std::string hallFileName = HallFileName();
  hallNames.fill("");
  hallScores.fill(0);
  // A missing file is created empty; one that is there is only read, so that a table
  // the player may read but not write is still shown.
  if (!TextFileExists(hallFileName)) {
    OpenTextFile(hallFileName, ForAppend);
    CloseAllFiles();
  }
  OpenTextFile(hallFileName, ForInput);
  const Damage damage = ReadHallRecords(hallNames, hallScores);
  CloseAllFiles();
  if (damage.firstLine != 0) TellDamage(damage, LastInputPath(), forUpdate);
}

}  // namespace

void LoadHallOfFame(HallNames& hallNames, HallScores& hallScores) {
  ReadHallOfFame(hallNames, hallScores, false);
}

void LoadHallOfFameForUpdate(HallNames& hallNames, HallScores& hallScores) {
  ReadHallOfFame(hallNames, hallScores, true);
}

void SaveHallOfFame(const HallNames& hallNames, const HallScores& hallScores) {
  OpenTextFile(HallFileName(), ForOutput);
  for (int i = 1; i <= hallSize; ++i) WriteRecord(hallNames[i], hallScores[i]);
  CloseAllFiles();
}

}  // namespace zentrik
