// A second copy of the program started on a data folder that is open: it says so and opens
// nothing (no window, no first start, not a byte written); once the first copy is gone, the
// folder opens.
#include <gtest/gtest.h>

#include "tests/unit/app/program_fixture.h"
#include "tests/unit/support/other_program.h"

namespace {

class SecondCopy : public ProgramTest {};

TEST_F(SecondCopy, AFolderOpenInAnotherCopyIsNotOpenedAgain) {
  forms::rt().setClock({2024, 3, 15}, base::Time{10, 0, 0});
  OtherProgram first(dir_);
  ASSERT_EQ(first.result(), store::FolderLock::Taken);
  const auto before = files();
  const std::size_t boxes = forms::rt().messageBoxes().size();

  EXPECT_FALSE(app::startProgram(dir_));
  ASSERT_EQ(forms::rt().messageBoxes().size(), boxes + 1);
  EXPECT_EQ(forms::rt().messageBoxes().back().text,
            "Le logiciel est déjà ouvert sur ce dossier de données :\r" + dir_.string());
  EXPECT_EQ(forms::rt().find(app::StartupForm), nullptr);
  EXPECT_EQ(files(), before);  // Init.fic still asks for the first start: nothing was done

  first.kill();
  EXPECT_TRUE(app::startProgram(dir_));
  ASSERT_NE(forms::rt().find(app::StartupForm), nullptr);
  EXPECT_EQ(get("Init.fic"), "1\r\n");
  EXPECT_EQ(OtherProgram(dir_).result(), store::FolderLock::HeldElsewhere);
}

}  // namespace
