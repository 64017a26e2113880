#include "app/program.h"

#include "session/session.h"
#include "forms/runtime.h"
#include "store/files.h"

namespace app {

void startProgram(const std::filesystem::path& dataFolder) {
  store::setRoot(dataFolder);
  // What a replace interrupted by a kill or a power cut left behind is of no use.
  store::removeInterruptedTemporaries();
  session::reset();
  forms::rt().start(StartupForm);
}

}  // namespace app
