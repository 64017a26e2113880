// The program's `open`: every open of the program, the data tree's included, passes here before
// going to the system's. <fcntl.h> is left out: it declares `open` with an inline body of its own.
#include "bench/shell/opened_files.h"

#include <dlfcn.h>
#include <sys/types.h>

#include <cstdarg>
#include <mutex>
#include <string_view>
#include <utility>

namespace bench_shell {
namespace {

constexpr int kAccessModes = 03, kReadOnly = 0, kCreate = 0100, kTemporary = 020200000;

struct Noted {
  std::mutex lock;
  std::string folder;
  std::set<std::string> files;
};

Noted& noted() {
  static Noted n;
  return n;
}

}  // namespace

void noteOpenedFiles(const std::string& folder) {
  Noted& n = noted();
  std::lock_guard<std::mutex> hold(n.lock);
  n.folder = folder;
  n.files.clear();
}

std::set<std::string> takeOpenedFiles() {
  Noted& n = noted();
  std::lock_guard<std::mutex> hold(n.lock);
  return std::exchange(n.files, {});
}

}  // namespace bench_shell

extern "C" int open(const char* path, int flags, ...) {
  using Open = int (*)(const char*, int, ...);
  static const Open system = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "open"));
  mode_t mode = 0;
  if ((flags & bench_shell::kCreate) != 0 || (flags & bench_shell::kTemporary) == bench_shell::kTemporary) {
    va_list args;
    va_start(args, flags);
    mode = static_cast<mode_t>(va_arg(args, int));
    va_end(args);
  }
  const int fd = system(path, flags, mode);
  if (fd >= 0 && (flags & bench_shell::kAccessModes) == bench_shell::kReadOnly && path) {
    bench_shell::Noted& n = bench_shell::noted();
    std::lock_guard<std::mutex> hold(n.lock);
    const std::string_view p(path);
    if (!n.folder.empty() && p.substr(0, n.folder.size()) == n.folder) n.files.emplace(p);
  }
  return fd;
}
