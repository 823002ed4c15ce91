#include "host/web/saved_files.h"

#include <sys/stat.h>

#include <cstdio>
#include <vector>

#include "host/web/page_calls.h"

namespace zentrik {
namespace {

// The hall of fame is 20 short lines; anything kept larger is not a hall of fame.
constexpr int largestKeptFile = 64 * 1024;

}  // namespace

SavedFiles::Version SavedFiles::CurrentVersion() const {
  struct stat info {};
  if (stat(name_.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return {};
  return {true, static_cast<std::uint64_t>(info.st_ino),
          static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec,
          static_cast<std::int64_t>(info.st_size)};
}

void SavedFiles::Restore() {
  std::vector<std::uint8_t> bytes(largestKeptFile);
  const int length = zentrik_storage_load(storageName_.c_str(), bytes.data(), largestKeptFile);
  if (length >= 0 && length <= largestKeptFile) {
    if (std::FILE* file = std::fopen(name_.c_str(), "wb")) {
      std::fwrite(bytes.data(), 1, static_cast<std::size_t>(length), file);
      std::fclose(file);
    }
  }
  saved_ = CurrentVersion();
}

void SavedFiles::KeepChanges() {
  const Version now = CurrentVersion();
  if (now == saved_ || !now.exists || now.size > largestKeptFile) return;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(now.size));
  std::FILE* file = std::fopen(name_.c_str(), "rb");
  if (file == nullptr) return;
  const std::size_t got = std::fread(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
  if (got != bytes.size()) return;
  // A storage that refuses (full, or turned off) is tried again at the next version only;
  // the page reports it on the browser's console.
  zentrik_storage_save(storageName_.c_str(), bytes.data(), static_cast<int>(got));
  saved_ = now;
}

}  // namespace zentrik
