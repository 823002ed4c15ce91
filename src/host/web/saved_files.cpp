#include "host/web/saved_files.h"

#include <sys/stat.h>

#include <cstdio>
#include <vector>

#include "host/web/page_calls.h"

namespace zentrik {
namespace {

// The hall of fame is 20 short lines and a level set some 30 KB; anything kept larger is
// neither.
constexpr int largestKeptFile = 64 * 1024;

}  // namespace

SavedFiles::Version SavedFiles::CurrentVersion() const {
  struct stat info {};
  if (stat(name_.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return {};
  return {true, static_cast<std::uint64_t>(info.st_ino),
          static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec,
          static_cast<std::int64_t>(info.st_size)};
}

bool SavedFiles::ReadFile(std::string& bytes) const {
  const Version now = CurrentVersion();
  if (!now.exists || now.size > largestKeptFile) return false;
  bytes.assign(static_cast<std::size_t>(now.size), '\0');
  std::FILE* file = std::fopen(name_.c_str(), "rb");
  if (file == nullptr) return false;
  const std::size_t got = std::fread(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
  return got == bytes.size();
}

void SavedFiles::WriteFile(const std::string& bytes) const {
  if (std::FILE* file = std::fopen(name_.c_str(), "wb")) {
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
  }
}

bool SavedFiles::LoadKept(std::string& bytes) const {
  std::vector<std::uint8_t> kept(largestKeptFile);
  const int length = zentrik_storage_load(storageName_.c_str(), kept.data(), largestKeptFile);
  if (length < 0 || length > largestKeptFile) return false;
  bytes.assign(kept.begin(), kept.begin() + length);
  return true;
}

// A storage that refuses (full, or turned off) is told on the page, and tried again at
// the next change.
void SavedFiles::Save(const std::string& bytes) const {
  zentrik_storage_save(storageName_.c_str(), reinterpret_cast<const std::uint8_t*>(bytes.data()),
                       static_cast<int>(bytes.size()));
}

void SavedFiles::Restore() {
  if (LoadKept(metBytes_)) WriteFile(metBytes_);
  met_ = CurrentVersion();
  restored_ = true;
}

void SavedFiles::KeepChanges() {
  if (!restored_ || CurrentVersion() == met_) return;
  if (kind_ == Kind::HallOfFame) {
    MeetKeptTable();
    return;
  }
  std::string bytes;
  if (ReadFile(bytes)) Save(bytes);
  met_ = CurrentVersion();
}

void SavedFiles::KeptCopyChanged() {
  if (restored_ && kind_ == Kind::HallOfFame) MeetKeptTable();
}

// The page's own entries, those in the file since the last meeting included, go into
// the kept table wherever it lacks them; the storage and the file then hold the result.
// The game is between two of its steps, so the file is whole.
void SavedFiles::MeetKeptTable() {
  std::string file;
  const bool haveFile = ReadFile(file);
  if (haveFile) {
    for (std::string& entry : EntriesAdded(HallLinesOf(metBytes_), HallLinesOf(file))) {
      ownEntries_.push_back(std::move(entry));
    }
  }
  std::string kept;
  const bool haveKept = LoadKept(kept);
  std::string table = haveKept ? kept : haveFile ? file : metBytes_;
  HallLines lines = HallLinesOf(table);
  if (EnterMissing(lines, ownEntries_)) table = HallFileOf(lines);
  if (!haveKept || table != kept) Save(table);
  if (haveFile ? table != file : !table.empty()) WriteFile(table);
  metBytes_ = table;
  met_ = CurrentVersion();
}

}  // namespace zentrik
