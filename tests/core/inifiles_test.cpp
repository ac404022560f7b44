// INI files: what is read, and what a write leaves in the file.
#include "vcl/inifiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "vcl/system.h"

namespace {

namespace fs = std::filesystem;

// Gives each test a folder of its own and the path of a cfg.ini in it. The file does not exist
// until a test writes it, which MissingFileReadsEmpty relies on, and the destructor removes the
// folder with whatever is left inside.
class VclIniFile : public testing::Test {
 protected:
  VclIniFile() {
    std::string pattern = (fs::temp_directory_path() / "vcl-ini-XXXXXX").string();
    // mkdtemp() replaces the X characters in place, so it needs a writable buffer and not a
    // constant string.
    folder_ = mkdtemp(pattern.data());
    path_ = (folder_ / "cfg.ini").string();
  }
  ~VclIniFile() override { fs::remove_all(folder_); }

  // Binary mode here and in file_text() keeps the bytes exact, which the CRLF and byte order mark
  // tests depend on. The temporary stream closes at the end of the statement, so the text is on
  // disk when the call returns.
  void write_file(const std::string& text) const { std::ofstream(path_, std::ios::binary) << text; }
  std::string file_text() const {
    std::ifstream file(path_, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
  }
  // Directory iteration has no defined order, so callers that expect more than one name sort the
  // result first.
  std::vector<std::string> folder_entries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_)) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }

  fs::path folder_;
  std::string path_;
};

TEST_F(VclIniFile, WrittenValuesReadBackFromANewObject) {
  {
    vcl::TIniFile ini(path_);
    ini.WriteString("SOME", "name", "a text");
    ini.WriteInteger("SOME", "count", -12);
    ini.WriteBool("SOME", "flag", true);
    ini.WriteFloat("SOME", "ratio", 0.05);
  }
  // A flag is stored as 1 and a fraction with a decimal comma, whatever the C++ literal looks
  // like.
  EXPECT_EQ(file_text(), "[SOME]\nname=a text\ncount=-12\nflag=1\nratio=0,05\n");
  const vcl::TIniFile ini(path_);
  EXPECT_EQ(ini.ReadString("SOME", "name", ""), "a text");
  EXPECT_EQ(ini.ReadInteger("SOME", "count", 0), -12);
  EXPECT_TRUE(ini.ReadBool("SOME", "flag", false));
  EXPECT_DOUBLE_EQ(ini.ReadFloat("SOME", "ratio", 0), 0.05);
}

TEST_F(VclIniFile, ReplacesTheKeyLineInPlaceAndKeepsEveryOtherLine) {
  write_file(
      "; settings\n"
      "[other]\n"
      "b=5\n"
      "\n"
      "[SOME]\n"
      "unknown = kept as it is \n"
      "  b = 1\n"
      "; a comment\n"
      "b=2\n");
  // Section and key match without case, and the first match inside [SOME] wins: the b of [other]
  // and the later b=2 stay. The replaced line is written afresh with the caller's spelling, so "
  // b = 1" becomes "B=7" and loses its blanks.
  vcl::TIniFile(path_).WriteInteger("some", "B", 7);
  EXPECT_EQ(file_text(),
            "; settings\n"
            "[other]\n"
            "b=5\n"
            "\n"
            "[SOME]\n"
            "unknown = kept as it is \n"
            "B=7\n"
            "; a comment\n"
            "b=2\n");
}

TEST_F(VclIniFile, NamesMatchWithoutCaseAndValuesAreTrimmed) {
  write_file("[Some]\n  Key  =  value with spaces  \nEmpty=\n");
  const vcl::TIniFile ini(path_);
  EXPECT_TRUE(ini.SectionExists("SOME"));
  EXPECT_TRUE(ini.ValueExists("some", "KEY"));
  EXPECT_FALSE(ini.ValueExists("some", "other"));
  EXPECT_FALSE(ini.SectionExists("missing"));
  EXPECT_EQ(ini.ReadString("SOME", "KEY", "default"), "value with spaces");
  // A key that is present but empty yields the empty text; the default is for a missing key.
  EXPECT_EQ(ini.ReadString("SOME", "empty", "default"), "");
  EXPECT_EQ(ini.ReadString("SOME", "missing", "default"), "default");
}

TEST_F(VclIniFile, KeepsCrlfLineEnds) {
  write_file("[a]\r\nx=1\r\n");
  vcl::TIniFile ini(path_);
  ini.WriteString("a", "y", "2");
  ini.WriteString("b", "z", "3");
  // Added lines, a new section header among them, take the line ends the file already uses.
  EXPECT_EQ(file_text(), "[a]\r\nx=1\r\ny=2\r\n[b]\r\nz=3\r\n");
  EXPECT_EQ(vcl::TIniFile(path_).ReadString("a", "x", ""), "1");
}

// The rows cover four places for a new key: after the last key and ahead of the blank line and
// comment that follow it, right under the header when the section has no key, in a new section at
// the end, and in an empty file.
TEST_F(VclIniFile, NewKeyFollowsTheLastKeyOfItsSection) {
  const struct {
    const char* before;
    const char* after;
  } cases[] = {
      {"[a]\nx=1\n\n; c\n[b]\ny=2\n", "[a]\nx=1\nk=v\n\n; c\n[b]\ny=2\n"},
      {"[a]\n; only a comment\n[b]\n", "[a]\nk=v\n; only a comment\n[b]\n"},
      {"[b]\ny=2\n", "[b]\ny=2\n[a]\nk=v\n"},
      {"", "[a]\nk=v\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before);
    write_file(c.before);
    vcl::TIniFile(path_).WriteString("a", "k", "v");
    EXPECT_EQ(file_text(), c.after);
  }
}

TEST_F(VclIniFile, TypedReadsFallBackToTheDefault) {
  write_file(
      "[s]\nhex=$10\nhex2=0x10\nbad=abc\nempty=\nzero=0\ntwo=2\nyes=yes\n"
      "real=1,5\ndotted=1.5\n");
  const vcl::TIniFile ini(path_);
  EXPECT_EQ(ini.ReadInteger("s", "hex", -1), 16);
  EXPECT_EQ(ini.ReadInteger("s", "hex2", -1), 16);
  EXPECT_EQ(ini.ReadInteger("s", "bad", -1), -1);
  EXPECT_EQ(ini.ReadInteger("s", "empty", -1), -1);
  EXPECT_EQ(ini.ReadInteger("s", "missing", -1), -1);
  EXPECT_FALSE(ini.ReadBool("s", "zero", true));
  EXPECT_TRUE(ini.ReadBool("s", "two", false));
  // "yes" is no number, so the default decides; asking with both defaults proves that it is not
  // simply read as true. "two" is true because any number but zero counts.
  EXPECT_TRUE(ini.ReadBool("s", "yes", true));
  EXPECT_FALSE(ini.ReadBool("s", "yes", false));
  EXPECT_DOUBLE_EQ(ini.ReadFloat("s", "real", 0), 1.5);
  // The point is not the decimal separator here, so "1.5" is refused and the default returned.
  EXPECT_DOUBLE_EQ(ini.ReadFloat("s", "dotted", -1), -1);
}

TEST_F(VclIniFile, MissingFileReadsEmpty) {
  const vcl::TIniFile ini(path_);
  EXPECT_FALSE(ini.SectionExists("SOME"));
  EXPECT_EQ(ini.ReadInteger("SOME", "x", 3), 3);
  EXPECT_FALSE(fs::exists(path_));
}

TEST_F(VclIniFile, UnwritableFolderRaisesAndChangesNothing) {
  write_file("");
  const std::string path = path_ + "/inside.ini";  // cfg.ini is a file, not a folder
  vcl::TIniFile ini(path);
  try {
    ini.WriteString("s", "k", "v");
    FAIL() << "no error";
  } catch (const vcl::EIniFileException& error) {
    EXPECT_EQ(error.Message(), "Unable to write to " + path);
  }
  // The refused value must not linger in the object either, or it would report something the file
  // does not hold.
  EXPECT_FALSE(ini.ValueExists("s", "k"));
}

// A line break would let one write forge further lines: the value "2\nsped=999" would add a second
// sped entry, and the section "job]\n[x" would open another section.
TEST_F(VclIniFile, RefusesLineBreaksInNamesAndValuesAndWritesNothing) {
  const std::string before = "[job]\nsped=5\n";
  const struct {
    const char* section;
    const char* key;
    const char* value;
  } cases[] = {
      {"job", "sped", "2\nsped=999"}, {"job", "sped", "2\r"}, {"job", "sp\ned", "1"},
      {"job", "\rsped", "1"},         {"jo\nb", "sped", "1"}, {"job]\n[x", "sped", "1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.section) + "/" + c.key + "/" + c.value);
    write_file(before);
    vcl::TIniFile ini(path_);
    try {
      ini.WriteString(c.section, c.key, c.value);
      // Non-fatal, so the remaining rows still run.
      ADD_FAILURE() << "no error";
    } catch (const vcl::EIniFileException& error) {
      EXPECT_EQ(error.Message(), "Unable to write to " + path_);
    }
    EXPECT_EQ(file_text(), before);
    EXPECT_EQ(ini.ReadString("job", "sped", ""), "5");
  }
}

TEST_F(VclIniFile, ReadsPastALeadingByteOrderMarkAndKeepsIt) {
  write_file("\xEF\xBB\xBF[cfg]\r\nsp=9\r\n");
  vcl::TIniFile ini(path_);
  EXPECT_TRUE(ini.SectionExists("cfg"));
  EXPECT_EQ(ini.ReadInteger("cfg", "sp", 0), 9);
  ini.WriteInteger("cfg", "sp", 7);
  ini.WriteString("cfg", "new", "1");
  // The mark stays in front of the header, and both the replaced and the added line keep CRLF.
  EXPECT_EQ(file_text(), "\xEF\xBB\xBF[cfg]\r\nsp=7\r\nnew=1\r\n");
}

TEST_F(VclIniFile, LeavesNoTemporaryFileBehind) {
  vcl::TIniFile ini(path_);
  ini.WriteInteger("s", "a", 1);
  ini.WriteInteger("s", "a", 2);
  EXPECT_EQ(folder_entries(), std::vector<std::string>{"cfg.ini"});

  // A failed replacement: the name is taken by a folder.
  const std::string taken = (folder_ / "taken").string();
  // A file cannot take the place of a folder, so the write has to fail at this name, and it must
  // clean up after itself.
  fs::create_directory(taken);
  EXPECT_THROW(vcl::TIniFile(taken).WriteInteger("s", "a", 1), vcl::EIniFileException);
  auto entries = folder_entries();
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ(entries, (std::vector<std::string>{"cfg.ini", "taken"}));
}

TEST_F(VclIniFile, WritesThroughALinkToTheFileItNames) {
  const fs::path real = folder_ / "real.ini";
  std::ofstream(real, std::ios::binary) << "[s]\npin=9\n";
  fs::create_symlink(real, path_);
  vcl::TIniFile(path_).WriteInteger("s", "a", 1);
  // Putting a new file at the link's own path would turn the link into a plain file and leave
  // real.ini stale.
  EXPECT_TRUE(fs::is_symlink(path_));
  EXPECT_EQ(file_text(), "[s]\npin=9\na=1\n");
  auto entries = folder_entries();
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ(entries, (std::vector<std::string>{"cfg.ini", "real.ini"}));
}

TEST_F(VclIniFile, KeepsTheFileMode) {
  write_file("[s]\n");
  // Mode 0640. A file newly created in place of the old one would get its mode from the process
  // defaults, so the old mode has to be carried over.
  fs::permissions(path_, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  vcl::TIniFile(path_).WriteInteger("s", "a", 1);
  EXPECT_EQ(fs::status(path_).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

}  // namespace
