// The program's `open`, `read`, `pread` and `close`: every call of the program, the data tree's
// included, passes here before going to the system's. <fcntl.h> and <unistd.h> are left out: they
// declare these functions with inline bodies or other names of their own.
#include "bench/shell/opened_files.h"

#include <dlfcn.h>
#include <sys/types.h>

#include <cstdarg>
#include <mutex>
#include <string_view>
#include <utility>
#include <vector>

namespace bench_shell {
namespace {

// Stands in for the C library's file calls to count what is read under one folder. `open` keeps
// the path against its descriptor, `read`, `pread` and `pread64` add the bytes the system returned
// to that path's total, and `close` drops the entry. One mutex guards this state, since threads
// may read side by side. Nothing is noted until a folder is set.
constexpr int kAccessModes = 03, kWriteOnly = 01, kCreate = 0100, kTemporary = 020200000;

struct Noted {
  std::mutex lock;
  std::string folder;
  std::set<std::string> files;
  std::map<std::string, std::int64_t> read;
  std::vector<std::string> open;  // the noted file each descriptor stands for ("" for none)
};

Noted& noted() {
  static Noted n;
  return n;
}

// RTLD_NEXT looks past the definitions here to the next in the search order; a plain call by name
// would come back here without end.
template <typename F>
F system(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

void opened(int fd, const char* path, int flags) {
  if (fd < 0) return;
  Noted& n = noted();
  std::lock_guard<std::mutex> hold(n.lock);
  if (static_cast<std::size_t>(fd) >= n.open.size()) n.open.resize(static_cast<std::size_t>(fd) + 1);
  // The system hands out freed descriptor numbers again, so the old entry goes even when the new
  // file is not noted.
  n.open[static_cast<std::size_t>(fd)].clear();
  const std::string_view p(path ? path : "");
  if (n.folder.empty() || p.substr(0, n.folder.size()) != n.folder || (flags & kAccessModes) == kWriteOnly)
    return;
  n.open[static_cast<std::size_t>(fd)] = p;
  // A file opened for both reading and writing has its bytes counted but stays out of `files`.
  if ((flags & kAccessModes) == 0) n.files.emplace(p);
}

void read(int fd, long long bytes) {
  if (fd < 0 || bytes <= 0) return;
  Noted& n = noted();
  std::lock_guard<std::mutex> hold(n.lock);
  if (static_cast<std::size_t>(fd) < n.open.size() && !n.open[static_cast<std::size_t>(fd)].empty())
    n.read[n.open[static_cast<std::size_t>(fd)]] += bytes;
}

}  // namespace

void noteOpenedFiles(const std::string& folder) {
  Noted& n = noted();
  std::lock_guard<std::mutex> hold(n.lock);
  n.folder = folder;
  n.files.clear();
  n.read.clear();
}

std::set<std::string> takeOpenedFiles() {
  Noted& n = noted();
  std::lock_guard<std::mutex> hold(n.lock);
  return std::exchange(n.files, {});
}

std::map<std::string, std::int64_t> takeReadBytes() {
  Noted& n = noted();
  std::lock_guard<std::mutex> hold(n.lock);
  // Descriptors keep their entries, so a file still open starts a new total at its next read.
  return std::exchange(n.read, {});
}

}  // namespace bench_shell

extern "C" int open(const char* path, int flags, ...) {
  using Open = int (*)(const char*, int, ...);
  static const Open system = bench_shell::system<Open>("open");
  mode_t mode = 0;
  // The mode is passed only with these flags, and fetching an argument that is not there is
  // undefined. kTemporary is two bits, 020000000 and 0200000, and both must be set to count.
  if ((flags & bench_shell::kCreate) != 0 || (flags & bench_shell::kTemporary) == bench_shell::kTemporary) {
    va_list args;
    va_start(args, flags);
    mode = static_cast<mode_t>(va_arg(args, int));
    va_end(args);
  }
  const int fd = system(path, flags, mode);
  bench_shell::opened(fd, path, flags);
  return fd;
}

extern "C" ssize_t read(int fd, void* buffer, size_t length) {
  using Read = ssize_t (*)(int, void*, size_t);
  static const Read system = bench_shell::system<Read>("read");
  const ssize_t n = system(fd, buffer, length);
  bench_shell::read(fd, n);
  return n;
}

extern "C" ssize_t pread(int fd, void* buffer, size_t length, off_t at) {
  using Pread = ssize_t (*)(int, void*, size_t, off_t);
  static const Pread system = bench_shell::system<Pread>("pread");
  const ssize_t n = system(fd, buffer, length, at);
  bench_shell::read(fd, n);
  return n;
}

extern "C" ssize_t pread64(int fd, void* buffer, size_t length, off_t at) {
  using Pread = ssize_t (*)(int, void*, size_t, off_t);
  static const Pread system = bench_shell::system<Pread>("pread64");
  const ssize_t n = system(fd, buffer, length, at);
  bench_shell::read(fd, n);
  return n;
}

extern "C" int close(int fd) {
  using Close = int (*)(int);
  static const Close system = bench_shell::system<Close>("close");
  // Cleared before the system's close: once the number is free, another thread's `open` may get
  // it, and clearing then would wipe the new file's entry.
  bench_shell::opened(fd, nullptr, 0);
  return system(fd);
}
