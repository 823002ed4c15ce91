#include "layout/layout_reading.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace zentrik {
namespace {

namespace fs = std::filesystem;

bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Whether the quote at `at` separates digits (1'000'000) rather than opening a character
// literal: it does inside a word that begins with a digit.
bool IsDigitSeparator(const std::string& text, std::size_t at) {
  std::size_t start = at;
  while (start > 0 && IsWordChar(text[start - 1])) --start;
  return start < at && std::isdigit(static_cast<unsigned char>(text[start]));
}

// Where the literal opened by the quote at `at` ends: just past its closing quote (for a
// raw string R"x(...)x", past its closing delimiter), or at the end of the line.
std::size_t LiteralEnd(const std::string& text, std::size_t at) {
  if (text[at] == '"' && at > 0 && text[at - 1] == 'R' && (at < 2 || !IsWordChar(text[at - 2]))) {
    const std::size_t open = text.find('(', at);
    const std::string close = ")" + text.substr(at + 1, open - at - 1) + "\"";
    const std::size_t end = text.find(close, open);
    return end == std::string::npos ? text.size() : end + close.size();
  }
  for (std::size_t i = at + 1; i < text.size(); ++i) {
    if (text[i] == '\\') ++i;
    else if (text[i] == text[at] || text[i] == '\n') return i + 1;
  }
  return text.size();
}

}  // namespace

// Reads the picture: one floor a line, its rooms before the bar (after it, what the
// floor holds).
House ReadHouse(const std::string& picture) {
  House result;
  std::istringstream lines(picture);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream names(line.substr(0, line.find('|')));
    std::vector<std::string> floor;
    for (std::string name; names >> name;) floor.push_back(name);
    if (!floor.empty()) result.floors.insert(result.floors.begin(), floor);
  }
  return result;
}

// The text with its comments blanked out (line breaks kept, so line numbers stay);
// string and character literals are kept as they are.
std::string WithoutComments(const std::string& text) {
  std::string out = text;
  for (std::size_t i = 0; i < out.size();) {
    const char next = i + 1 < out.size() ? out[i + 1] : '\0';
    if (out[i] == '"' || (out[i] == '\'' && !IsDigitSeparator(out, i))) {
      i = LiteralEnd(out, i);
    } else if (out[i] == '/' && (next == '/' || next == '*')) {
      const std::size_t found = next == '/' ? out.find('\n', i) : out.find("*/", i + 2);
      const std::size_t end = found == std::string::npos ? out.size()
                              : next == '/'              ? found
                                                         : found + 2;
      for (; i < end; ++i) {
        if (out[i] != '\n') out[i] = ' ';
      }
    } else {
      ++i;
    }
  }
  return out;
}

std::vector<Include> IncludesOf(const std::string& code) {
  static const std::regex directive(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  std::vector<Include> result;
  std::istringstream lines(code);
  int number = 0;
  for (std::string line; std::getline(lines, line);) {
    ++number;
    std::smatch match;
    if (std::regex_search(line, match, directive)) {
      result.push_back({number, match[1] == "\"", match[2]});
    }
  }
  return result;
}

// The C++ sources of the real tree.
std::vector<SourceFile> ReadSourceTree() {
  const fs::path src = fs::path(ZENTRIK_SOURCE_DIR) / "src";
  std::vector<SourceFile> files;
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    const std::string extension = entry.path().extension().string();
    if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    files.push_back({fs::relative(entry.path(), src).generic_string(), text.str()});
  }
  std::sort(files.begin(), files.end(),
            [](const SourceFile& a, const SourceFile& b) { return a.path < b.path; });
  return files;
}

}  // namespace zentrik
