// telmaro-make-farm FOLDER: writes the example farm of the manual's pictures into FOLDER, made
// anew (manual/ferme/farm.h says what it holds).
#include <filesystem>
#include <iostream>
#include <system_error>

#include "store/files.h"

#include "manual/ferme/farm.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: telmaro-make-farm FOLDER\n";
    return 2;
  }
  const std::filesystem::path folder = std::filesystem::absolute(argv[1]);
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  if (ec) {
    std::cerr << "telmaro-make-farm: " << folder.string() << ": " << ec.message() << '\n';
    return 1;
  }
  store::setDiskSyncs(false);  // the build writes the farm anew each time
  if (const std::string failed = farm::writeFarm(folder); !failed.empty()) {
    std::cerr << "telmaro-make-farm: " << failed << '\n';
    return 1;
  }
  return 0;
}
