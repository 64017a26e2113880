// The milk register's rows and the hidden lists behind them (national number and record number
// of each row, newest first) after each refresh, whatever happened to the lists or the file since
// the refresh before.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "forms/forms.h"
#include "production/lait.h"
#include "session/session.h"
#include "store/files.h"
#include "store/records.h"
#include "tests/unit/support/run_time_test.h"
#include "tests/unit/support/test_farm.h"

using forms::rt;

namespace {

// Fixture that starts every test with four controls in the file. Control 3 is stored with the
// number "@@@", so it is a deleted one: its slot exists but the register must not list it until a
// later step writes a real number there.
class MilkRegisterLists : public RunTimeTest {
 protected:
  MilkRegisterLists() : RunTimeTest({.refDate = nullptr}) {}
  void SetUp() override {
    RunTimeTest::SetUp();
    ASSERT_TRUE(store::makeFolder("Production"));
    TestFarm farm;
    for (int n = 1; n <= 4; ++n) farm.add(control(n, n == 3 ? "@@@" : "FR " + std::to_string(n)));
  }
  // Control n of the cow "Vache n".
  static store::MilkControlRecord control(int n, const std::string& number) {
    store::MilkControlRecord r;
    r.RecNo = static_cast<std::int16_t>(n);
    r.ShownNationalNo = number;
    r.Name = "Vache " + std::to_string(n);
    return r;
  }
  // Control n rewritten in its slot, as another writer would.
  static void write(int n, const std::string& number) {
    // The record goes straight into the file, without passing through the register form, so only
    // the next refresh can bring the change into the lists and the grid.
    ASSERT_TRUE(committedWrite(store::RecordFile<store::MilkControlRecord>(store::MilkControlFile), n,
                               control(n, number)));
  }
  // "number|record" of each item, the number as stored (20 characters).
  static std::vector<std::string> itemsOf(const forms::ListBox& l) {
    std::vector<std::string> out;
    for (const auto& it : l.items()) out.push_back(it.text + "|" + std::to_string(it.itemData));
    return out;
  }
  // "record|number|name" of each row of the grid.
  static std::vector<std::string> rowsOf(const forms::FlexGrid& g) {
    std::vector<std::string> out;
    // Row 0 is the title row, so reading starts at 1. Column 2 is not compared.
    for (int r = 1; r < g.rows(); ++r)
      out.push_back(g.textMatrix(r, 0) + "|" + g.textMatrix(r, 1) + "|" + g.textMatrix(r, 3));
    return out;
  }
  // The expected form of an item: "FR 4" is followed by 16 spaces and then "|4". The number must
  // not be longer than 20 characters, since the subtraction is unsigned.
  static std::string item(const std::string& number, int n) {
    return number + std::string(20 - number.size(), ' ') + "|" + std::to_string(n);
  }
};

TEST_F(MilkRegisterLists, EveryRefreshListsTheFileWhateverTheListsBecameSince) {
  auto& reg = rt().form<milk::Lait>();
  struct Step {
    const char* what;
    std::function<void()> before;
    std::vector<std::string> items, rows;
  };
  const std::vector<std::string> first{item("FR 4", 4), item("FR 2", 2), item("FR 1", 1)};
  const std::vector<std::string> firstRows{"4|FR 4|Vache 4", "2|FR 2|Vache 2", "1|FR 1|Vache 1"};
  // The steps run in order on one form and one file, and what a step writes stays for those after
  // it. The last step still expects "FR 22" from the rewriting and no control 4, so steps cannot
  // be moved or removed alone.
  const Step steps[] = {
      {"first refresh", [] {}, first, firstRows},
      {"nothing changed", [] {}, first, firstRows},
      {"a search left its finds",
       [&] {
         // List0Bis is left with a single item while List0 keeps three, so the refresh has to fill
         // both again.
         reg.List0Bis.clear();
         reg.List0Bis.addItem("2");
         reg.List0Bis.setItemData(0, 2);
       },
       first, firstRows},
      {"a record number changed behind a row", [&] { reg.List0.setItemData(1, 9); }, first, firstRows},
      {"an item chosen", [&] { reg.List0.setListIndex(2); }, first, firstRows},
      {"a number rewritten in the file",
       [] { write(2, "FR 22"); },
       {item("FR 4", 4), item("FR 22", 2), item("FR 1", 1)},
       {"4|FR 4|Vache 4", "2|FR 22|Vache 2", "1|FR 1|Vache 1"}},
      {"the newest deleted",
       [] { write(4, "@@@"); },
       {item("FR 22", 2), item("FR 1", 1)},
       {"2|FR 22|Vache 2", "1|FR 1|Vache 1"}},
      {"a deleted one back, same count as before",
       [] {
         // One control comes back and another goes, so there are two rows before and after. A
         // refresh that looked only at the count would keep the old rows.
         write(3, "FR 3");
         write(1, "@@@");
       },
       {item("FR 3", 3), item("FR 22", 2)},
       {"3|FR 3|Vache 3", "2|FR 22|Vache 2"}},
  };
  for (const Step& s : steps) {
    s.before();
    reg.RefreshMilkRegister();
    EXPECT_EQ(itemsOf(reg.List0), s.items) << s.what;
    EXPECT_EQ(itemsOf(reg.List0Bis), s.items) << s.what;
    // The refresh leaves no item chosen, even after the step that chose the third one.
    EXPECT_EQ(reg.List0.listIndex(), -1) << s.what;
    // newIndex is the place of the item added last: with three items it must be 2, as if the list
    // had just been filled from top to bottom.
    EXPECT_EQ(reg.List0.newIndex(), static_cast<int>(s.items.size()) - 1) << s.what;
    EXPECT_EQ(rowsOf(reg.Grid1), s.rows) << s.what;
  }
}

}  // namespace
