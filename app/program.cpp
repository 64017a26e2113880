#include "app/program.h"

#include "session/session.h"
#include "forms/runtime.h"
#include "movements/lot_saves.h"
#include "store/files.h"

namespace app {

void startProgram(const std::filesystem::path& dataFolder) {
  store::setRoot(dataFolder);
  // What a replace interrupted by a kill or a power cut left behind is of no use.
  store::removeInterruptedTemporaries();
  session::reset();
  forms::rt().start(StartupForm);
  // A lot save a power cut stopped half-way is finished (the main window reads no lot).
  movements::finishStoppedLotSave();
}

}  // namespace app
