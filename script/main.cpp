// telmaro-journey: runs journey scripts against the program's windows, headlessly.
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "forms/runtime.h"
#include "script/runner.h"

int main(int argc, char** argv) {
  // The files delivered with the program (the user manual) lie in share/telmaro beside the
  // runner, as the build makes them.
  std::error_code ec;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) forms::rt().setDeliveredFolder(self.parent_path() / "share" / "telmaro");
  std::vector<std::string> args(argv + 1, argv + argc);
  return script::runMain(args, std::cout, std::cerr);
}
