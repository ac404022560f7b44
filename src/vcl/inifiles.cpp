// INI files: lines kept as read, names matched without regard to case, whole-file writes.
#include "inifiles.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <string_view>

#include "platform/files.h"
#include "sysutils.h"

namespace vcl {

namespace {

// Holds an INI file as a list of lines without their line ends, read once by the constructor and
// searched again on each call. The typed reads convert the text that ReadString finds, and the
// typed writes hand theirs to WriteString. WriteString replaces or inserts a line in the list,
// then save() writes the whole list back; if that fails, the old list is restored.
std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

EIniFileException write_error(const std::string& file_name) {
  return EIniFileException("Unable to write to " + file_name);
}

bool has_line_break(const std::string& text) {
  return text.find_first_of("\r\n") != std::string::npos;
}

// Names of different lengths never match, as std::equal gets both ends. The casts are needed
// because tolower is not defined for the negative values a plain char can hold.
bool same_name(const std::string& a, const std::string& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

// "[name]" gives name; other lines give nothing.
bool section_name(const std::string& line, std::string& name) {
  const std::string text = trimmed(line);
  if (text.size() < 2 || text.front() != '[') return false;
  // Text after the first ']' is ignored: "[ Main ] ; note" gives "Main".
  const auto close = text.find(']');
  if (close == std::string::npos) return false;
  name = trimmed(text.substr(1, close - 1));
  return true;
}

// "key = value" gives key and value; comments and lines without '=' give nothing.
bool key_line(const std::string& line, std::string& key, std::string& value) {
  const std::string text = trimmed(line);
  if (text.empty() || text.front() == ';' || text.front() == '[') return false;
  // The first '=' splits the line, so "path = a=b" gives the key "path" and the value "a=b".
  const auto equals = text.find('=');
  if (equals == std::string::npos) return false;
  key = trimmed(text.substr(0, equals));
  value = trimmed(text.substr(equals + 1));
  return true;
}

}  // namespace

TIniFile::TIniFile(const std::string& file_name) : file_name_(file_name) {
  std::ifstream file(file_name, std::ios::binary);
  if (!file) {
    // Writing would replace a file whose lines were never read.
    unreadable_ = platform::file_exists(file_name);
    return;
  }
  std::ostringstream content;
  content << file.rdbuf();
  std::string whole = content.str();
  // Left in place, the mark would stand before the '[' of a header on the first line and hide that
  // section. save() puts it back.
  if (whole.starts_with(kByteOrderMark)) {
    byte_order_mark_ = true;
    whole.erase(0, kByteOrderMark.size());
  }
  std::istringstream text(whole);
  std::string line;
  bool crlf = false;
  while (std::getline(text, line)) {
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
      // One CR LF line is enough for save() to end every line with CR LF.
      crlf = true;
    }
    lines_.push_back(line);
  }
  if (crlf) line_end_ = "\r\n";
}

// Each header line switches `inside` on or off, so a section that appears twice is searched in
// both places and the first matching key wins. Keys above the first header belong to no section
// and are not found.
int TIniFile::find_key(const std::string& section, const std::string& key) const {
  bool inside = false;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    std::string name;
    std::string value;
    if (section_name(lines_[i], name)) {
      inside = same_name(name, section);
    } else if (inside && key_line(lines_[i], name, value) && same_name(name, key)) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

bool TIniFile::SectionExists(const std::string& section) const {
  return std::any_of(lines_.begin(), lines_.end(), [&section](const std::string& line) {
    std::string name;
    return section_name(line, name) && same_name(name, section);
  });
}

bool TIniFile::ValueExists(const std::string& section, const std::string& key) const {
  return find_key(section, key) >= 0;
}

std::string TIniFile::ReadString(const std::string& section, const std::string& key,
                                 const std::string& default_value) const {
  const int index = find_key(section, key);
  if (index < 0) return default_value;
  std::string name;
  std::string value;
  // The result needs no test: find_key has already parsed this line as a key line.
  key_line(lines_[static_cast<std::size_t>(index)], name, value);
  return value;
}

std::int32_t TIniFile::ReadInteger(const std::string& section, const std::string& key,
                                   std::int32_t default_value) const {
  std::int32_t value = 0;
  return TryStrToInt(ReadString(section, key, ""), value) ? value : default_value;
}

bool TIniFile::ReadBool(const std::string& section, const std::string& key,
                        bool default_value) const {
  // The default travels as 1 or 0, and a nonzero number such as 2 reads as true.
  return ReadInteger(section, key, default_value ? 1 : 0) != 0;
}

double TIniFile::ReadFloat(const std::string& section, const std::string& key,
                           double default_value) const {
  double value = 0;
  return TryStrToFloat(ReadString(section, key, ""), value) ? value : default_value;
}

void TIniFile::WriteString(const std::string& section, const std::string& key,
                           const std::string& value) {
  if (has_line_break(section) || has_line_break(key) || has_line_break(value)) {
    throw write_error(file_name_);
  }
  const std::vector<std::string> before = lines_;
  const std::string line = key + "=" + value;
  const int index = find_key(section, key);
  if (index >= 0) {
    // The whole line is replaced, so its indentation and the old spelling of the key give way to
    // the caller's.
    lines_[static_cast<std::size_t>(index)] = line;
  } else {
    // After the last key line of the section, or after its header; a new section at the end.
    std::size_t insert_at = lines_.size();
    bool found = false;
    bool inside = false;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
      std::string name;
      std::string ignored;
      if (section_name(lines_[i], name)) {
        // Only the first section of that name takes the new key, even when the name appears again
        // further down.
        inside = !found && same_name(name, section);
        if (inside) {
          found = true;
          insert_at = i + 1;
        }
      } else if (inside && key_line(lines_[i], name, ignored)) {
        // Moves past key lines only: with "[A]", "x=1", an empty line and "[B]", a new key in A
        // gets index 2, before the empty line.
        insert_at = i + 1;
      }
    }
    if (!found) lines_.push_back("[" + section + "]");
    // For a new section the size is taken after its header was added, so the key lands below it;
    // insert_at still holds the size from before.
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(found ? insert_at : lines_.size()),
                  line);
  }
  try {
    save();
  } catch (...) {
    lines_ = before;  // the object keeps showing what the file holds
    throw;
  }
}

void TIniFile::WriteInteger(const std::string& section, const std::string& key,
                            std::int32_t value) {
  WriteString(section, key, IntToStr(value));
}

void TIniFile::WriteBool(const std::string& section, const std::string& key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

void TIniFile::WriteFloat(const std::string& section, const std::string& key, double value) {
  WriteString(section, key, FloatToStr(value));
}

void TIniFile::save() const {
  std::string text(byte_order_mark_ ? kByteOrderMark : "");
  for (const std::string& line : lines_) text += line + line_end_;
  // The flag is tested first, so a file that could not be read is never replaced.
  if (unreadable_ || platform::replace_file(file_name_, text) != 0) {
    throw write_error(file_name_);
  }
}

}  // namespace vcl
