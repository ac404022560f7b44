// The file-exists query and the whole-file replacement: what a replacement leaves on the disk,
// through links, where the folder or the file refuses it, and that a failure leaves the old file.
#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "temp_dir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;

class PlatformFiles : public testing::Test {
 protected:
  // Opens the folder to every user, because the child in as_unprivileged runs as another one.
  // Otherwise the folder would refuse it in tests that are about the file's own mode.
  PlatformFiles() : folder_(dir_.path()) { fs::permissions(folder_, fs::perms::all); }
  // A test may leave the folder closed to new files.
  ~PlatformFiles() override { fs::permissions(folder_, fs::perms::all); }

  std::string path(const std::string& name) const { return (folder_ / name).string(); }
  static void write(const std::string& file, const std::string& text) {
    test_support::write_file(file, text);
  }
  static std::string read(const std::string& file) { return test_support::read_file(file); }
  // Lists everything in the folder, so that a temporary file left by replace_file shows up next to
  // the expected names.
  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_)) {
      names.push_back(entry.path().filename().string());
    }
    // directory_iterator gives no fixed order, so comparing with a literal list needs the sort.
    std::sort(names.begin(), names.end());
    return names;
  }
  static unsigned mode_of(const std::string& file) {
    // Zeroed, so that a file stat cannot find reads as mode 0 and not as leftover memory.
    struct stat entry {};
    ::stat(file.c_str(), &entry);
    // Keeps the permission, setuid, setgid and sticky bits and drops the file type.
    return entry.st_mode & 07777;
  }

  // Runs `action` as a user whom the permission bits bind: this process unless it runs as root,
  // else a child that has become "nobody". Answers what `action` answered.
  static int as_unprivileged(const std::function<int()>& action) {
    // Root passes permission checks, so under root the refusals these tests expect would not
    // happen.
    if (::geteuid() != 0) return action();
    const pid_t child = ::fork();
    if (child == 0) {
      // The group has to change first: once setuid has given up root, setgid would be refused. The
      // child leaves by _exit so that it does not run the exit handlers and buffer flushes
      // inherited from the test process.
      if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(255);
      ::_exit(action());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // An exit status holds 8 bits, so an action's answer must stay below 254. 254 stands for a
    // child that did not exit normally and 255 for one that could not change its user.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 254;
  }

  // Declared before folder_, which is initialised from its path. It is also destroyed after the
  // destructor body has reopened the folder.
  test_support::TempDir dir_{"zel-files"};
  fs::path folder_;
};

// The query follows links: one to a file counts, while a dangling one counts as missing. A folder
// is not a file.
TEST_F(PlatformFiles, ExistsForFilesAndLinksToFilesOnly) {
  write(path("file"), "x");
  fs::create_directory(path("folder"));
  fs::create_symlink(path("file"), path("link"));
  fs::create_symlink(path("nowhere"), path("dangling"));
  struct Case {
    const char* name;
    bool exists;
  };
  for (const Case& c : {Case{"file", true}, Case{"link", true}, Case{"folder", false},
                        Case{"dangling", false}, Case{"missing", false}}) {
    EXPECT_EQ(file_exists(path(c.name)), c.exists) << c.name;
  }
}

TEST_F(PlatformFiles, NewFileGetsTheTextAndMode0644) {
  // The mixed line ends must come back byte for byte, without any newline translation.
  ASSERT_EQ(replace_file(path("new.ini"), "a\r\nb\n"), 0);
  EXPECT_EQ(read(path("new.ini")), "a\r\nb\n");
  EXPECT_EQ(mode_of(path("new.ini")), 0644u);
  EXPECT_EQ(entries(), std::vector<std::string>{"new.ini"});
}

TEST_F(PlatformFiles, ReplacedFileKeepsItsMode) {
  // Longer than the new text, so that a replacement which failed to cut the file would leave a
  // visible tail.
  write(path("cfg.ini"), "old text that is longer than the new one");
  ::chmod(path("cfg.ini").c_str(), 0640);
  ASSERT_EQ(replace_file(path("cfg.ini"), "new"), 0);
  EXPECT_EQ(read(path("cfg.ini")), "new");
  // 0640 differs from the 0644 that a new file gets, so the mode must come from the old file.
  EXPECT_EQ(mode_of(path("cfg.ini")), 0640u);
  EXPECT_EQ(entries(), std::vector<std::string>{"cfg.ini"});
}

TEST_F(PlatformFiles, ALinkIsFollowedAndStays) {
  write(path("real.ini"), "old");
  fs::create_symlink("real.ini", path("cfg.ini"));  // relative, as links beside a file often are
  ASSERT_EQ(replace_file(path("cfg.ini"), "new"), 0);
  // Renaming a new file over the link's own name would turn cfg.ini into a plain file and leave
  // real.ini old.
  EXPECT_TRUE(fs::is_symlink(path("cfg.ini")));
  EXPECT_EQ(read(path("real.ini")), "new");
  EXPECT_EQ(entries(), (std::vector<std::string>{"cfg.ini", "real.ini"}));
}

TEST_F(PlatformFiles, ALinkToAMissingFileCreatesThatFile) {
  fs::create_directory(path("settings"));
  // The target is in another folder and does not exist yet, so the new file has to appear there
  // and not beside the link.
  fs::create_symlink(path("settings/real.ini"), path("cfg.ini"));
  ASSERT_EQ(replace_file(path("cfg.ini"), "new"), 0);
  EXPECT_TRUE(fs::is_symlink(path("cfg.ini")));
  EXPECT_EQ(read(path("settings/real.ini")), "new");
}

TEST_F(PlatformFiles, AWritableFileInAFolderThatTakesNoNewFileIsRewrittenInPlace) {
  write(path("cfg.ini"), "old text");
  ::chmod(path("cfg.ini").c_str(), 0666);
  ::chmod(folder_.c_str(), 0555);
  const std::string file = path("cfg.ini");
  // With the folder at 0555 no temporary file can be created, but the file's 0666 lets its content
  // be rewritten directly.
  EXPECT_EQ(as_unprivileged([&] { return replace_file(file, "new"); }), 0);
  ::chmod(folder_.c_str(), 0755);
  EXPECT_EQ(read(file), "new");
  EXPECT_EQ(entries(), std::vector<std::string>{"cfg.ini"});
}

TEST_F(PlatformFiles, RefusalsLeaveTheOldFile) {
  write(path("cfg.ini"), "old");
  const std::string file = path("cfg.ini");

  ::chmod(file.c_str(), 0444);  // a file that is there but not writable
  // The folder itself is open here, so a rename could replace the file. The refusal has to come
  // from the file's own read-only mode.
  EXPECT_EQ(as_unprivileged([&] { return replace_file(file, "new"); }), EACCES);
  EXPECT_EQ(read(file), "old");

  ::chmod(folder_.c_str(), 0555);  // no new file where the folder takes none
  const std::string missing = path("rez.ini");
  EXPECT_EQ(as_unprivileged([&] { return replace_file(missing, "new"); }), EACCES);
  ::chmod(folder_.c_str(), 0755);
  EXPECT_EQ(entries(), std::vector<std::string>{"cfg.ini"});
}

TEST_F(PlatformFiles, FailuresAnswerTheirErrorAndLeaveNoTemporaryFile) {
  fs::create_directory(path("taken"));
  // A link to itself, which can never be resolved and so gives ELOOP.
  fs::create_symlink("loop", path("loop"));
  struct Case {
    const char* name;
    int error;
  };
  // Each path fails for its own reason: a folder stands in the place of the file, the link never
  // ends, or the parent folder "gone" does not exist.
  for (const Case& c : {Case{"taken", EISDIR}, Case{"loop", ELOOP}, Case{"gone/cfg.ini", ENOENT}}) {
    EXPECT_EQ(replace_file(path(c.name), "new"), c.error) << c.name;
  }
  EXPECT_EQ(entries(), (std::vector<std::string>{"loop", "taken"}));
}

}  // namespace
}  // namespace platform
