#pragma once
// A second copy of the program on a data folder, in a forked child: it takes the folder's lock
// and keeps it until it is killed.
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <optional>

#include "store/files.h"
#include "store/folder_lock.h"

// Another program that tries to take the lock of `folder`, and keeps what it took until killed.
class OtherProgram {
 public:
  explicit OtherProgram(const std::filesystem::path& folder) {
    int pipe[2];
    if (::pipe(pipe) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(pipe[0]);
      store::unlockDataFolder();  // a new program holds nothing of this one's
      store::setRoot(folder);
      const char took = static_cast<char>(store::lockDataFolder());
      if (::write(pipe[1], &took, 1) != 1) ::_exit(1);
      for (;;) ::pause();
    }
    ::close(pipe[1]);
    char took = -1;
    if (pid_ > 0 && ::read(pipe[0], &took, 1) == 1) result_ = static_cast<store::FolderLock>(took);
    ::close(pipe[0]);
  }
  ~OtherProgram() { kill(); }
  OtherProgram(const OtherProgram&) = delete;
  OtherProgram& operator=(const OtherProgram&) = delete;
  std::optional<store::FolderLock> result() const { return result_; }
  // A kill, as a power cut ends it: nothing of it runs.
  void kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  std::optional<store::FolderLock> result_;
};
