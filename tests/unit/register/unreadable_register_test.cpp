// A register file that is there but cannot be read: every window that reads it says so, naming the
// file and what to do, once in each event however many times it reads it, and never shows its
// records as fewer or empty without a word.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "register/ident_entrees_cons.h"
#include "register/identification.h"
#include "session/herd.h"
#include "store/animal_records.h"
#include "store/files.h"
#include "store/repro_records.h"
#include "tests/unit/app/program_fixture.h"
#include "tests/unit/support/test_farm.h"

namespace {

class UnreadableRegister : public ProgramTest {
 protected:
  void TearDown() override {
    store::clearFault();
    ProgramTest::TearDown();
  }
  // The message boxes shown since `from` whose text begins with `start`.
  static int boxesStarting(std::size_t from, const std::string& start) {
    int n = 0;
    const auto& boxes = forms::rt().messageBoxes();
    for (std::size_t i = from; i < boxes.size(); ++i) n += boxes[i].text.starts_with(start);
    return n;
  }
};

const std::string kUnreadAnimals =
    "LECTURE IMPOSSIBLE\rLe fichier Identite/Identites.fic n'a pas pu être lu : ";
const std::string kWhatToDo =
    ".\rCe que les fenêtres montrent de ce fichier est incomplet, et rien n'y sera enregistré : ne tapez "
    "rien à nouveau. Fermez le logiciel, copiez le dossier de données sur une autre clé ou un autre "
    "disque, et faites vérifier le disque.";

TEST_F(UnreadableRegister, TheEntryWindowSaysTheRegisterCannotBeRead) {
  start({2024, 3, 15});
  std::filesystem::remove(store::pathOf(store::AnimalsFile));
  std::filesystem::create_directories(store::pathOf(store::AnimalsFile));  // there, unreadable
  ASSERT_GE(store::SlotFile(store::AnimalsFile, 1).slotCount(), 1);
  session::g_CurAnimalNo = 1;
  const std::size_t boxes = forms::rt().messageBoxes().size();

  forms::rt().event([] { forms::rt().form("Ident_Entrées_Cons").Show(); });
  ASSERT_EQ(forms::rt().messageBoxes().size(), boxes + 1);
  EXPECT_EQ(forms::rt().messageBoxes().back().text, kUnreadAnimals + "un dossier porte ce nom" + kWhatToDo);
  EXPECT_TRUE(forms::rt().errors().empty());
}

// The herd register over a bad block of the animal file: it says so once when it opens (however
// many times it reads the file), again when it is opened again, and the animal file takes no save
// until the next start.
TEST_F(UnreadableRegister, TheHerdRegisterOverABadBlockSaysItAndTheFileTakesNoSave) {
  start({2024, 3, 15});
  TestFarm farm;
  for (int n = 1; n <= 6; ++n) farm.add(TestFarm::animal("FR", "100000000" + std::to_string(n), "Bête"));
  store::injectBadBlock(store::AnimalsFile, 0);
  const std::size_t boxes = forms::rt().messageBoxes().size();

  forms::MenuItem* item = forms::rt().form("Agenda").findMenu("MenuIdentification");
  ASSERT_NE(item, nullptr);
  forms::rt().click(*item);
  EXPECT_EQ(boxesStarting(boxes, kUnreadAnimals), 1);
  EXPECT_TRUE(forms::rt().messageBoxes().back().text.ends_with(kWhatToDo));
  EXPECT_EQ(forms::rt().messageBoxes().back().icon, forms::mb::Critical);
  auto& reg = forms::rt().form<herd::Identification>();
  forms::rt().close(reg);
  forms::rt().click(*item);
  EXPECT_EQ(boxesStarting(boxes, kUnreadAnimals), 2);

  // The disk reads again, but what the register showed was not the herd: nothing is written there.
  store::clearFault();
  EXPECT_EQ(store::readFailure(store::AnimalsFile).error(), EIO);
  EXPECT_TRUE(forms::rt().errors().empty());
}

// A register over a file the disk cannot read shows nothing of it, and never says « Rien en
// fichier » after the failure it said: an empty period is not taken for a farm without events.
TEST_F(UnreadableRegister, TheReproductionRegisterOverABadBlockNeverSaysTheFileHoldsNothing) {
  start({2024, 3, 15});
  TestFarm farm;
  farm.add(TestFarm::animal("FR", "1000000001", "Belle"));
  store::ReproRecord e;
  e.AnimalKey = 1;
  e.ShownNationalNo = "FR 1000000001";
  e.EventKind = 2;
  e.EventLabel = "Insémination";
  e.EventDate = "01/03/2024";
  e.CheckDate = e.DueDate = "__/__/____";
  farm.add(e);
  store::injectBadBlock(store::ReproFile, 0);
  const std::size_t boxes = forms::rt().messageBoxes().size();

  forms::MenuItem* item = forms::rt().form("Agenda").findMenu("MenuRepro");
  ASSERT_NE(item, nullptr);
  forms::rt().click(*item);
  EXPECT_EQ(boxesStarting(boxes, "LECTURE IMPOSSIBLE\rLe fichier Sanitaire/Repro.fic n'a pas pu être lu"), 1);
  EXPECT_EQ(boxesStarting(boxes, "\r Rien en fichier"), 0);
  EXPECT_TRUE(forms::rt().errors().empty());
}

}  // namespace
