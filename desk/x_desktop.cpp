/*
 * Brings up a private Xvfb screen with openbox on it, and takes both down again. start() checks
 * that the tools can be found, then makes up to three attempts through startOnce(), with stopAll()
 * after each failed one. Within an attempt the order matters: the server reports its display
 * number over a pipe, DISPLAY is set from it, and only then do openbox and the xprop probes run,
 * since they find the screen through that variable. The two process ids are shared with the
 * destructor; -1 means nothing to stop.
 */
#include "desk/x_desktop.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

namespace desk {
namespace {

bool installed(const char* tool) {
  return commandOutput(std::string("command -v ") + tool).find(tool) != std::string::npos;
}

// Starts a program, quiet apart from the descriptor it reports on.
pid_t spawn(const std::vector<std::string>& args, int keepFd = -1) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (int fd : {1, 2})
    if (fd != keepFd) (void)std::freopen("/dev/null", "w", fd == 1 ? stdout : stderr);
  execvp(argv[0], argv.data());
  // Reached only when exec fails; _exit leaves without running the exit handlers inherited from
  // the parent.
  _exit(127);
}

void stop(pid_t pid) {
  // kill() takes 0 as the whole process group and -1 as every process it may signal, so unset ids
  // and failed forks must end here.
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
}

}  // namespace

std::string commandOutput(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r")) {
    char buffer[512];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    pclose(pipe);
  }
  return out;
}

XDesktop::~XDesktop() { stopAll(); }

void XDesktop::stopAll() {
  stop(manager_);
  stop(server_);
  manager_ = server_ = -1;
}

bool XDesktop::start(int width, int height, std::string& why) {
  for (const char* tool : {"Xvfb", "openbox", "xprop"})
    if (!installed(tool)) {
      why = std::string(tool) + " is not installed (tools/install-deps installs it)";
      toolMissing_ = true;
      return false;
    }
  for (int attempt = 0; attempt < 3; ++attempt) {
    if (startOnce(width, height, why)) return true;
    stopAll();
  }
  return false;
}

bool XDesktop::startOnce(int width, int height, std::string& why) {
  int pipefd[2];
  if (pipe(pipefd) != 0) {
    why = "no pipe";
    return false;
  }
  server_ = spawn({"Xvfb", "-displayfd", std::to_string(pipefd[1]), "-screen", "0",
                   std::to_string(width) + "x" + std::to_string(height) + "x24", "-nolisten", "tcp"},
                  pipefd[1]);
  // With the parent's copy of the write end open, the read below would never see end of file when
  // Xvfb exits without a number.
  close(pipefd[1]);
  std::string number;
  char c = 0;
  while (read(pipefd[0], &c, 1) == 1 && c != '\n') number += c;
  close(pipefd[0]);
  if (number.empty()) {
    why = "Xvfb did not start";
    return false;
  }
  display_ = ":" + number;
  setenv("DISPLAY", display_.c_str(), 1);
  manager_ = spawn({"openbox", "--sm-disable"});
  // The window manager is up once it names itself on the root window.
  const auto begun = std::chrono::steady_clock::now();
  while (commandOutput("xprop -root _NET_SUPPORTING_WM_CHECK").find("window id") == std::string::npos) {
    if (std::chrono::steady_clock::now() - begun > std::chrono::seconds(20)) {
      why = "openbox did not start on " + display_;
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

}  // namespace desk
