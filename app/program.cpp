#include "app/program.h"

#include "session/session.h"
#include "forms/runtime.h"
#include "movements/lot_saves.h"
#include "register/animal_saves.h"
#include "store/files.h"
#include "store/folder_lock.h"

namespace app {

bool startProgram(const std::filesystem::path& dataFolder) {
  store::setRoot(dataFolder);
  if (store::lockDataFolder() == store::FolderLock::HeldElsewhere) {
    forms::MsgBox("Le logiciel est déjà ouvert sur ce dossier de données :\r" + dataFolder.string(),
                  forms::mb::OKOnly + forms::mb::Critical);
    return false;
  }
  // What a replace interrupted by a kill or a power cut left behind is of no use.
  store::removeInterruptedTemporaries();
  session::reset();
  forms::rt().start(StartupForm);
  // A lot save a power cut stopped half-way is finished (the main window reads no lot).
  movements::finishStoppedLotSave();
  // A creation of an animal a power cut stopped is taken back.
  herd::finishStoppedCreation();
  return true;
}

}  // namespace app
