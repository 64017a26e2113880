#pragma once
// The files a benchmark's program opens for reading under one folder, noted by the program's own
// `open` (which then calls the system's), and the bytes it reads from them, counted by its own
// `read` and `pread`: what a window opened, to read again whole as its first yardstick, and what it
// really read, to read again as its second.
#include <cstdint>
#include <map>
#include <set>
#include <string>

namespace bench_shell {

// Starts noting the files opened for reading whose path begins with `folder` (a whole path), and
// the bytes read from them.
void noteOpenedFiles(const std::string& folder);
// The files noted since the last call (whole paths), and forgets them.
std::set<std::string> takeOpenedFiles();
// The bytes read from each noted file since the last call (whole paths), and forgets them.
std::map<std::string, std::int64_t> takeReadBytes();

}  // namespace bench_shell
