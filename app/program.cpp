#include "app/program.h"

#include "app/globals.h"
#include "forms/runtime.h"
#include "store/files.h"

namespace app {

void startProgram(const std::filesystem::path& dataFolder) {
  store::setRoot(dataFolder);
  resetGlobals();
  forms::rt().start(StartupForm);
}

}  // namespace app
