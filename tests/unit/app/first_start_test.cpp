// A first start that cannot set its data folder up says which file and why, keeps nothing of the
// set-up and never opens the program on that folder; the farmer may try again. Once set up, no
// later start empties what was saved, and the manual comes back to a folder that lost it.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "store/commit.h"
#include "store/folder_lock.h"
#include "tests/unit/app/program_fixture.h"
#include "ui/shared_window.h"

namespace {

namespace fs = std::filesystem;

class FirstStart : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    forms::rt().setFrontend(&seen_);
    forms::rt().setClock({2024, 3, 20}, base::Time{9, 0, 0});
  }
  bool opened() { return forms::rt().find(app::StartupForm) != nullptr && !forms::rt().ended(); }
  void restart() {
    forms::rt().end(false);
    store::unlockDataFolder();
    seen_.asked.clear();
    app::startProgram(dir_);
  }
  Recording seen_;
};

TEST_F(FirstStart, ASetUpThatFailsIsSaidAndAskedAgainAndOpensNothing) {
  put("Production", "un fichier à la place du dossier");
  const auto before = files();
  // Réessayer with the obstacle still there, then Annuler.
  seen_.queue = {forms::mb::Retry, forms::mb::Cancel};
  app::startProgram(dir_);
  ASSERT_EQ(seen_.asked.size(), 2u);
  for (const forms::MessageBoxRequest& box : seen_.asked) {
    EXPECT_TRUE(
        box.text.starts_with("PREMIER DÉMARRAGE IMPOSSIBLE\rLe dossier des données n'a pas pu être "
                             "préparé : le fichier Production"))
        << box.text;
    EXPECT_EQ(box.buttons, forms::mb::RetryCancel);
  }
  EXPECT_FALSE(opened());
  auto now = files();
  now.erase(store::FolderLockFile);
  EXPECT_EQ(now, before);  // the flag still asks for the set-up; nothing else was kept

  // The obstacle gone, the next start sets the folder up whole and opens.
  fs::remove(dir_ / "Production");
  restart();
  EXPECT_TRUE(seen_.asked.empty());
  EXPECT_TRUE(opened());
  EXPECT_EQ(get("Init.fic"), "1\r\n");
  EXPECT_EQ(get("Production/CourLait.fic"), "0\r\n");
  EXPECT_EQ(get("Propos/Animaux/Races.fic").size(), 24u * 88);
}

TEST_F(FirstStart, ALaterStartKeepsWhatWasSavedAndDeliversTheManualAgain) {
  const fs::path program = dir_.parent_path() / (dir_.filename().string() + "-programme");
  fs::create_directories(program);
  std::ofstream(program / ui::ManualFile, std::ios::binary) << "%PDF manuel";
  forms::rt().setDeliveredFolder(program);
  app::startProgram(dir_);
  ASSERT_TRUE(opened());
  EXPECT_EQ(get(ui::ManualFile), "%PDF manuel");
  // What the farmer typed on the first day.
  put("ExplAdmin.fic", "\"GAEC des Prés\"" + std::string(18, ',') + "\r\n");
  put("Identite/CourIdentites.fic", "1\r\n");
  fs::remove(store::pathOf(ui::ManualFile));
  const auto typed = get("ExplAdmin.fic");
  restart();
  EXPECT_TRUE(opened());
  EXPECT_EQ(get("ExplAdmin.fic"), typed);
  EXPECT_EQ(get("Identite/CourIdentites.fic"), "1\r\n");
  EXPECT_EQ(get(ui::ManualFile), "%PDF manuel");
  forms::rt().setDeliveredFolder({});
  fs::remove_all(program);
}

// A save a power cut stopped is taken back whole at the next start, which says which one it was,
// in the window it was made in and when, so that the farmer types it again.
TEST_F(FirstStart, ASaveAPowerCutStoppedIsTakenBackAndSaidAtTheNextStart) {
  app::startProgram(dir_);
  ASSERT_TRUE(opened());
  const auto before = get("Identite/CourIdentites.fic");
  {
    store::Commit commit(store::SaveWords("l'enregistrement de l'animal FR 1234567890"));
    store::injectFault(store::Fault::Cut, 2, EIO);  // the journal, then the counter: nothing after
    EXPECT_TRUE(commit.writeCounter("Identite/CourIdentites.fic", 1));
    EXPECT_FALSE(commit.finish());
  }
  store::clearFault();
  EXPECT_EQ(get("Identite/CourIdentites.fic"), "1\r\n");
  restart();
  EXPECT_EQ(get("Identite/CourIdentites.fic"), before);
  ASSERT_EQ(seen_.asked.size(), 1u);
  const std::string caption = forms::rt().find(app::StartupForm)->caption();
  EXPECT_EQ(
      seen_.asked[0].text,
      "ENREGISTREMENT ANNULÉ\rUn enregistrement interrompu (arrêt de l'ordinateur ou du logiciel) a été "
      "annulé en entier : l'enregistrement de l'animal FR 1234567890, fenêtre « " +
          caption + " », le 20/03/2024 à 09:00.\rIl n'a pas été fait : tapez-le à nouveau.");
}

}  // namespace
