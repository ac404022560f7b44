// INI files in the desktop's private-profile format: "[section]" lines and "key=value" lines;
// section and key names match without regard to letter case; every other line is kept as it
// stands, and so is a leading UTF-8 byte-order mark. Every write updates the file at once,
// whole, through platform::replace_file, so a file is never left half-written.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "system.h"

namespace vcl {

class TIniFile : public TObject {
 public:
  // Reads the file when it exists; a missing file reads as empty.
  explicit TIniFile(const std::string& file_name);

  const std::string& FileName() const { return file_name_; }

  bool SectionExists(const std::string& section) const;
  bool ValueExists(const std::string& section, const std::string& key) const;

  // A missing key gives the default; an empty value gives "" (ReadString) or the default.
  std::string ReadString(const std::string& section, const std::string& key,
                         const std::string& default_value) const;
  // A value that does not convert gives the default, silently.
  std::int32_t ReadInteger(const std::string& section, const std::string& key,
                           std::int32_t default_value) const;
  bool ReadBool(const std::string& section, const std::string& key, bool default_value) const;
  double ReadFloat(const std::string& section, const std::string& key, double default_value) const;

  // Raise EIniFileException "Unable to write to <file>" when the file cannot be written, and
  // without writing anything when the section, the key or the value holds a line break (CR or
  // LF), which would make lines of its own in the file.
  void WriteString(const std::string& section, const std::string& key, const std::string& value);
  void WriteInteger(const std::string& section, const std::string& key, std::int32_t value);
  void WriteBool(const std::string& section, const std::string& key, bool value);
  void WriteFloat(const std::string& section, const std::string& key, double value);

 private:
  // Index of the key's line in the section, or -1.
  int find_key(const std::string& section, const std::string& key) const;
  void save() const;

  std::string file_name_;
  std::vector<std::string> lines_;
  std::string line_end_ = "\n";
  bool byte_order_mark_ = false;  // the file starts with the UTF-8 byte-order mark
  bool unreadable_ = false;       // the file is there but could not be read
};

}  // namespace vcl
