// telmaro-journey: runs journey scripts against the program's windows, headlessly.
#include <iostream>
#include <string>
#include <vector>

#include "script/runner.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return script::runMain(args, std::cout, std::cerr);
}
