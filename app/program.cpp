#include "app/program.h"

#include <cerrno>

#include "app/first_run.h"

#include "session/session.h"
#include "forms/runtime.h"
#include "movements/lot_saves.h"
#include "register/animal_saves.h"
#include "store/commit.h"
#include "store/files.h"
#include "ui/save_failure.h"
#include "store/folder_lock.h"
#include "store/place.h"

namespace app {

bool startProgram(const std::filesystem::path& dataFolder) {
  store::setRoot(dataFolder);
  const store::FolderLock lock = store::lockDataFolder();
  if (lock == store::FolderLock::HeldElsewhere) {
    forms::MsgBox(store::Place().alreadyOpen() + "\r" + AlreadyOpenAdvice,
                  forms::mb::OKOnly + forms::mb::Critical);
    return false;
  }
  // The folder opens all the same; the person knows that nothing stops a second copy.
  if (lock == store::FolderLock::Refused)
    forms::MsgBox(
        store::Place().notLockable() + "\rUn second logiciel ouvert sur ce dossier ne serait pas arrêté.",
        forms::mb::OKOnly + forms::mb::Exclamation);
  session::reset();
  // Before any window reads the data (repairStoppedSaves). A journal a save finds during the
  // session and refuses is said as the start says it.
  store::tellJournalsSetAsideThrough([](const store::JournalRepair& repair) { ui::JournalRepaired(repair); });
  store::tellUnsureSavesThrough([](const store::WriteResult& failure) { ui::SaveUnsure(failure); });
  store::tellUnsureFilesThrough([](const store::WriteResult& failure) { ui::FileUnsure(failure); });
  store::tellUnreadFilesThrough([](const store::WriteResult& failure) { ui::FileUnread(failure); });
  store::countActionsWith([] { return forms::rt().eventsEntered(); });
  store::describeSavesThrough([] { return ui::SaveContext(); });
  forms::rt().start(StartupForm, [] {
    repairStoppedSaves();
    // A folder the first start could not set up is not opened: the program closes, and takes away
    // the lock file it made there.
    if (!StartFolder()) {
      store::leaveDataFolder();
      forms::rt().end(false);
      return;
    }
    // Once the folder is set up (or kept as it is): a failed set-up leaves no manual behind.
    DeliverManual();
  });
  return true;
}

std::string FolderNotOpenedText(const std::filesystem::path& dataFolder, int error, bool leaving) {
  const std::string reason = error == ENOTDIR ? "ce n'est pas un dossier" : store::reasonText(error);
  if (leaving)
    return "DÉMARRAGE IMPOSSIBLE\rLe logiciel ne peut pas quitter le dossier de données " +
           dataFolder.string() + " pour la racine des fichiers (/) : " + reason +
           ".\rIl s'arrête sans rien ouvrir. Ouvrez le logiciel à nouveau ; si ce message revient, redémarrez "
           "l'ordinateur.";
  return "DOSSIER DE DONNÉES INACCESSIBLE\rLe logiciel ne peut pas ouvrir le dossier de données " +
         dataFolder.string() + " : " + reason +
         ".\rVérifiez le chemin du dossier de données donné au logiciel (et que votre compte peut l'ouvrir), "
         "puis ouvrez le logiciel à nouveau.";
}

void repairStoppedSaves() {
  // What a replace interrupted by a kill or a power cut left behind is of no use.
  store::removeInterruptedTemporaries();
  // A save a power cut stopped is taken back whole, and a lot save or a creation of an animal
  // stopped by an earlier version is finished as it finishes them.
  ui::JournalRepaired(store::repairJournal());
  movements::finishStoppedLotSave();
  herd::finishStoppedCreation();
}

}  // namespace app
