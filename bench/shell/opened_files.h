#pragma once
// The files a benchmark's program opens for reading under one folder, noted by the program's own
// `open` (which then calls the system's): what a window read, to read again as its yardstick.
#include <set>
#include <string>

namespace bench_shell {

// Starts noting the files opened for reading whose path begins with `folder` (a whole path).
void noteOpenedFiles(const std::string& folder);
// The files noted since the last call (whole paths), and forgets them.
std::set<std::string> takeOpenedFiles();

}  // namespace bench_shell
