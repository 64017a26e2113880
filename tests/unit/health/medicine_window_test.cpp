// The medicine catalogue driven through the run time's input functions: a correction rewrites
// the medicine double-clicked, whatever entry the selection reaches before the save.
#include <gtest/gtest.h>

#include "app/first_run.h"
#include "base/convert.h"
#include "forms/forms.h"
#include "health/prop_sanit_medicaments.h"
#include "session/session.h"
#include "store/files.h"
#include "store/records.h"
#include "tests/unit/support/window_test.h"

using namespace forms;

namespace {

class MedicineWindow : public WindowTest {
 protected:
  health::PropSanitMédicaments& open() { return show<health::PropSanitMédicaments>(); }
  void add(health::PropSanitMédicaments& w, const char* name, const char* cost) {
    rt().typeText(w.Text(0), name);
    rt().typeText(w.TextQte(6), cost);
    rt().click(w.Command1);
  }
};

TEST_F(MedicineWindow, CorrectionRewritesTheMedicineDoubleClickedWhateverTheSelection) {
  auto& w = open();
  add(w, "Alpha", "1");
  add(w, "Beta", "2");
  add(w, "Gamma", "3");
  const std::string before = store::readFile(store::MedicinesFile).value_or("");
  ASSERT_EQ(before.size(), 3u * 696u);

  // Each way the selection can move after the double click on "Beta" (record 2).
  struct Move {
    const char* how;
    int key;
  };
  for (const Move m : {Move{"up", key::Up}, Move{"down", key::Down}, Move{"none", 0}}) {
    rt().choose(w.List0, 1);
    rt().dblClick(w.List0);
    ASSERT_EQ(w.Text(0).text(), "Beta") << m.how;
    if (m.key) rt().keyDown(w.List0, m.key);
    rt().clearText(w.TextQte(6));
    rt().typeText(w.TextQte(6), "9");
    rt().click(w.Command1);

    const std::string after = store::readFile(store::MedicinesFile).value_or("");
    ASSERT_EQ(after.size(), before.size()) << m.how;
    EXPECT_EQ(after.substr(0, 696), before.substr(0, 696)) << m.how;
    EXPECT_EQ(after.substr(2 * 696), before.substr(2 * 696)) << m.how;
    const auto beta = store::readMedicine(2);
    EXPECT_EQ(base::trim(beta.ProductName), "Beta") << m.how;
    EXPECT_EQ(base::trim(beta.UnitCost), "9") << m.how;
    EXPECT_EQ(store::readCounter(store::MedicineCountFile), 3) << m.how;
  }

  // After a press on another entry the next save is a new medicine, never a rewrite.
  rt().choose(w.List0, 0);
  rt().dblClick(w.List0);
  rt().choose(w.List0, 2);
  add(w, "Delta", "4");
  EXPECT_EQ(store::readCounter(store::MedicineCountFile), 4);
  EXPECT_EQ(base::trim(store::readMedicine(1).ProductName), "Alpha");
  EXPECT_EQ(base::trim(store::readMedicine(3).ProductName), "Gamma");
}

}  // namespace
