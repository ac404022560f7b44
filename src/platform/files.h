// Files of the program's folders: the existence query and the whole-file replacement. Every
// file-system call of the program but plain stream reading goes through here.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Whether `path` names a file (or a link to one); a folder or a dangling link is no file.
bool file_exists(const std::string& path);

// Replaces the file `path` whole with `text`. The text goes to a temporary file beside the file,
// which is synced and then renamed over it, so that a reader finds either the old text or the
// new one. A link is followed: the file it names is replaced, or created when it does not exist
// yet, and the link stays. A file that exists must be writable, and keeps its mode; a new file
// gets mode 0644. Where the folder takes no new file but the file itself is writable (a program
// folder owned by root with a cfg.ini writable by its group), the file is rewritten in place.
// Answers 0, or the errno of the failure; a failure leaves no temporary file behind.
int replace_file(const std::string& path, std::string_view text);

// Writes all of `text` to the open file `fd`, going on after interrupted and partial writes.
// False, with errno set, when a write fails.
bool write_all(int fd, std::string_view text);

}  // namespace platform
