// Strict readers of the machine formats' lines (JSON Lines, RFC 4180 CSV,
// TSV) and of an output written to a memory file, for the fuzz targets that
// check what the machine formats write.
#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <cstddef>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "text/cp437.h"

namespace dm::fuzz {

// Reads one JSON string at text[pos] (a quote) strictly; false when malformed.
inline bool JsonString(const std::string& text, size_t& pos, std::string& value) {
  if (pos >= text.size() || text[pos] != '"') return false;
  value.clear();
  for (pos++; pos < text.size(); pos++) {
    const unsigned char c = static_cast<unsigned char>(text[pos]);
    if (c == '"') {
      pos++;
      return true;
    }
    if (c < 0x20) return false;
    if (c != '\\') {
      value += static_cast<char>(c);
      continue;
    }
    if (++pos >= text.size()) return false;
    switch (text[pos]) {
      case '"':
      case '\\':
      case '/':
        value += text[pos];
        break;
      case 'u': {
        if (pos + 4 >= text.size()) return false;
        unsigned cp = 0;
        for (int i = 1; i <= 4; i++) {
          const char h = text[pos + i];
          const int digit = h >= '0' && h <= '9'   ? h - '0'
                            : h >= 'a' && h <= 'f' ? h - 'a' + 10
                            : h >= 'A' && h <= 'F' ? h - 'A' + 10
                                                   : -1;
          if (digit < 0) return false;
          cp = cp * 16 + static_cast<unsigned>(digit);
        }
        if (cp >= 0xD800 && cp <= 0xDFFF) return false;
        AppendUtf8(value, cp);
        pos += 4;
        break;
      }
      default:
        return false;  // \b \f \n \r \t cannot come from a value here
    }
  }
  return false;
}

// One JSON object whose keys are `keys` in that order; the values of the keys
// in `bareKeys` are bare words (true, false, a number) and the others strings.
inline bool ParseJson(const std::string& line, const std::vector<std::string>& keys,
                      const std::vector<std::string>& bareKeys, std::vector<std::string>& values) {
  size_t pos = 0;
  if (line.empty() || line[pos++] != '{') return false;
  for (size_t i = 0; i < keys.size(); i++) {
    std::string key, value;
    if (i > 0 && (pos >= line.size() || line[pos++] != ',')) return false;
    if (!JsonString(line, pos, key) || key != keys[i]) return false;
    if (pos >= line.size() || line[pos++] != ':') return false;
    bool bare = false;
    for (const std::string& b : bareKeys) bare = bare || b == key;
    if (bare) {
      while (pos < line.size() &&
             ((line[pos] >= 'a' && line[pos] <= 'z') || (line[pos] >= '0' && line[pos] <= '9'))) {
        value += line[pos++];
      }
      if (value.empty()) return false;
    } else if (!JsonString(line, pos, value)) {
      return false;
    }
    values.push_back(value);
  }
  return pos + 1 == line.size() && line[pos] == '}';
}

// One RFC 4180 record without its CRLF.
inline bool ParseCsv(const std::string& line, std::vector<std::string>& values) {
  size_t pos = 0;
  while (true) {
    std::string value;
    if (pos < line.size() && line[pos] == '"') {
      for (pos++;; pos++) {
        if (pos >= line.size()) return false;
        if (line[pos] == '"') {
          if (pos + 1 < line.size() && line[pos + 1] == '"') {
            value += '"';
            pos++;
          } else {
            pos++;
            break;
          }
        } else {
          value += line[pos];
        }
      }
    } else {
      const size_t end = line.find(',', pos);
      value = line.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
      if (value.find_first_of("\"\r\n") != std::string::npos) return false;
      pos += value.size();
    }
    values.push_back(value);
    if (pos == line.size()) return true;
    if (line[pos++] != ',') return false;
  }
}

inline bool ParseTsv(const std::string& line, std::vector<std::string>& values) {
  size_t start = 0;
  while (true) {
    const size_t end = line.find('\t', start);
    values.push_back(
        line.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return true;
    start = end + 1;
  }
}

// What has been written to the memory file fd so far.
inline std::string Written(int fd) {
  std::string out(static_cast<size_t>(lseek(fd, 0, SEEK_CUR)), '\0');
  Check(pread(fd, out.data(), out.size(), 0) == static_cast<ssize_t>(out.size()));
  return out;
}

// Empties the memory file fd for the next run.
inline void Rewind(int fd) { Check(ftruncate(fd, 0) == 0 && lseek(fd, 0, SEEK_SET) == 0); }

}  // namespace dm::fuzz
