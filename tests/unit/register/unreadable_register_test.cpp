// The entry of an animal shown from a register file that is there but cannot be read: the person
// is told, and an empty entry is not shown as if it were the animal's.
#include <gtest/gtest.h>

#include <filesystem>

#include "register/ident_entrees_cons.h"
#include "session/herd.h"
#include "store/animal_records.h"
#include "tests/unit/app/program_fixture.h"

namespace {

class UnreadableRegister : public ProgramTest {};

TEST_F(UnreadableRegister, TheEntryWindowSaysTheRegisterCannotBeRead) {
  start({2024, 3, 15});
  std::filesystem::remove(store::pathOf(store::AnimalsFile));
  std::filesystem::create_directories(store::pathOf(store::AnimalsFile));  // there, unreadable
  ASSERT_GE(store::SlotFile(store::AnimalsFile, 1).slotCount(), 1);
  session::g_CurAnimalNo = 1;
  const std::size_t boxes = forms::rt().messageBoxes().size();

  forms::rt().event([] { forms::rt().form("Ident_Entrées_Cons").Show(); });
  ASSERT_EQ(forms::rt().messageBoxes().size(), boxes + 1);
  EXPECT_EQ(
      forms::rt().messageBoxes().back().text,
      "LECTURE IMPOSSIBLE\rLe fichier Identite/Identites.fic n'a pas pu être lu : un dossier porte ce nom.");
  EXPECT_TRUE(forms::rt().errors().empty());
}

}  // namespace
