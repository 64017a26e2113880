#pragma once
// A desktop of its own: a virtual X screen (Xvfb) with the openbox window manager on it, started
// by the process and stopped with it. DISPLAY then names that screen.
#include <string>
#include <sys/types.h>

namespace desk {

class XDesktop {
 public:
  XDesktop() = default;
  ~XDesktop();
  XDesktop(const XDesktop&) = delete;
  XDesktop& operator=(const XDesktop&) = delete;

  // Starts the screen (width x height) on a display number Xvfb picks itself, then the window
  // manager, and waits until the window manager has named itself on the screen; a start that
  // does not come up (a busy machine) is tried again twice. False, with the reason in `why`, when
  // a tool is missing (toolMissing()) or did not start.
  bool start(int width, int height, std::string& why);
  bool toolMissing() const { return toolMissing_; }
  // The window manager's process (a test holds it still, as a busy machine does).
  pid_t manager() const { return manager_; }
  const std::string& display() const { return display_; }

 private:
  bool startOnce(int width, int height, std::string& why);
  void stopAll();

  pid_t server_ = -1, manager_ = -1;
  bool toolMissing_ = false;
  std::string display_;
};

// The output of a small program run through the shell (its errors dropped).
std::string commandOutput(const std::string& command);

}  // namespace desk
