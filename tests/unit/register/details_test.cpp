// "Détails" switches the register between the user's hidden columns (marker red) and every column
// at its ordinary width (marker green).
#include <gtest/gtest.h>

#include "app/program.h"
#include "forms/runtime.h"
#include "ui/animal_list.h"
#include "register/identification.h"
#include "tests/unit/support/run_time_test.h"

namespace {

class DetailsTest : public RunTimeTest {
 protected:
  DetailsTest() : RunTimeTest({.refDate = nullptr}) {}
};

TEST_F(DetailsTest, ButtonTogglesTheUsersHiddenColumnsAndTheMarker) {
  put("Init.fic", "0\r\n");
  app::startProgram(dir_);
  // Column 33 hidden by the user, every other column shown.
  put("Propos/Paramètres/IdentParamètres.fic",
      "1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,0,1,0\r\n");
  forms::MenuItem* item = forms::rt().form("Agenda").findMenu("MenuIdentification");
  ASSERT_NE(item, nullptr);
  forms::rt().click(*item);
  auto& reg = forms::rt().form<herd::Identification>();
  ASSERT_TRUE(reg.visible());

  EXPECT_EQ(reg.Grid1.colWidth(33), 0);
  EXPECT_GT(reg.Grid1.colWidth(32), 0);
  EXPECT_EQ(reg.Label0.backColor(), ui::MarkerRed);

  forms::rt().click(reg.CommandDétails);  // every column at its width
  EXPECT_GT(reg.Grid1.colWidth(33), 0);
  EXPECT_EQ(reg.Label0.backColor(), ui::MarkerGreen);

  forms::rt().click(reg.CommandDétails);  // the user's choice again
  EXPECT_EQ(reg.Grid1.colWidth(33), 0);
  EXPECT_EQ(reg.Label0.backColor(), ui::MarkerRed);
  EXPECT_TRUE(forms::rt().errors().empty());
}

}  // namespace
