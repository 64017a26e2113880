// The saves whose record names what was picked in a list (a building and its intervention, a milk
// aptitude): before the pick, a click on a list item that lights it but fills nothing included,
// the save is refused with the box named and writes nothing; once picked the record is written.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "base/convert.h"
#include "forms/forms.h"
#include "health/sanitaire_bat_enr.h"
#include "production/lait.h"
#include "production/lait_aptitudes.h"
#include "store/address_books.h"
#include "store/codec.h"
#include "store/health_records.h"
#include "store/milk_records.h"
#include "store/records.h"
#include "tests/unit/app/program_fixture.h"

using forms::rt;

namespace {

// Drives the building-intervention and milk-aptitude windows through the forms runtime as a user
// would, and compares the data files before and after each save. The fixture starts the program,
// then stores one building and one intervention so that the lists have something to offer. Windows
// are opened inside a runtime event and looked up by form name, and the tests then act on their
// controls. One test runs the refused saves as a table, restarting the program between cases; the
// other two follow a refusal with a proper pick and check the record written.
class PickRefusals : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    start(base::Date{2024, 3, 15});
    // One building and one building intervention to pick.
    store::AddressCardRecord building;
    building.RecNo = 1;
    building.Title = "Stabulation";
    put(store::BuildingsBook.cards, store::encode(building));
    // The counter has to agree with the single card stored above.
    put(store::BuildingsBook.counter, "1\r\n");
    store::ReferenceListRecord intervention;
    intervention.Label = "Désinfection";
    // This list is not part of the installed content, so the test has to supply it.
    ASSERT_TRUE(store::writeList("Propos/Sanitaire/Batiments.fic", {intervention}));
  }
  template <class W>
  W& show() {
    // The form is fetched by name and cast unchecked, so W::FormName must really name a W.
    rt().event([] { rt().form(W::FormName).Show(); });
    return static_cast<W&>(rt().form(W::FormName));
  }
  // The milk aptitudes of one cow of the milk register's selection.
  milk::Lait_Aptitudes& aptitudes() {
    auto& reg = show<milk::Lait>();
    // The cow has to be in the grid before the aptitude window opens; the last test finds this
    // same number in the saved record.
    reg.Grid2.setTextMatrix(1, 1, "FR 1234567890");
    return show<milk::Lait_Aptitudes>();
  }
};

TEST_F(PickRefusals, ASaveBeforeItsPickIsRefusedNamingTheBoxAndWritesNothing) {
  using health::Sanitaire_Bat_Enr;
  struct Case {
    const char* name;
    std::function<void()> prepare;  // opens the window and picks all but what is missing
    std::function<void()> save;
    const char* refusal;
    std::function<bool()> focusedList;  // the list to pick from has the focus
  };
  const auto building = [] {
    // Looked up on every call, not kept, because the program is ended and restarted between cases
    // and an earlier reference would not outlive that.
    return &static_cast<Sanitaire_Bat_Enr&>(rt().form(Sanitaire_Bat_Enr::FormName));
  };
  const auto pickBuilding = [&] {
    // Choosing only lights the item; in this window it is the double click that picks it.
    rt().choose(building()->List1, 0);
    rt().dblClick(building()->List1);
  };
  const auto pickIntervention = [&] {
    rt().choose(building()->List2, 0);
    rt().dblClick(building()->List2);
  };
  const auto saveBuilding = [&] { rt().click(building()->Command3); };
  const auto buildingList = [&] { return building()->List1.hasFocus(); };
  const auto interventionList = [&] { return building()->List2.hasFocus(); };
  const Case cases[] = {
      {"nothing picked", [&] { show<Sanitaire_Bat_Enr>(); }, saveBuilding,
       "Veuillez compléter la fiche (Bâtiment)", buildingList},
      {"both lit by a single click",
       [&] {
         // Both items are lit but neither is picked, so the refusal is the same as with nothing
         // touched. With both missing, the building is the one named.
         show<Sanitaire_Bat_Enr>();
         rt().choose(building()->List1, 0);
         rt().choose(building()->List2, 0);
       },
       saveBuilding, "Veuillez compléter la fiche (Bâtiment)", buildingList},
      {"the intervention alone",
       [&] {
         show<Sanitaire_Bat_Enr>();
         pickIntervention();
       },
       saveBuilding, "Veuillez compléter la fiche (Bâtiment)", buildingList},
      {"the building alone",
       [&] {
         show<Sanitaire_Bat_Enr>();
         pickBuilding();
         // With the building picked and the number typed, the intervention is all that is missing,
         // so the refusal must name it.
         rt().typeText(building()->TextNb(0), "12");
       },
       saveBuilding, "Veuillez compléter la fiche (Intervention)", interventionList},
      {"no aptitude", [&] { rt().typeText(aptitudes().TextNb(0), "3"); },
       [] { rt().click(static_cast<milk::Lait_Aptitudes&>(rt().form("Lait_Aptitudes")).AptitudesCommand1); },
       "Veuillez compléter la fiche (Aptitude)",
       [] { return static_cast<milk::Lait_Aptitudes&>(rt().form("Lait_Aptitudes")).List1.hasFocus(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.prepare();
    // Taken after the preparation, so that only what the save itself writes can make a difference.
    const auto before = files();
    const std::size_t boxes = rt().messageBoxes().size();
    c.save();
    // Exactly one new box is required before back() is read; otherwise an older message could be
    // mistaken for this refusal.
    ASSERT_EQ(rt().messageBoxes().size(), boxes + 1);
    const forms::MessageBoxRequest& said = rt().messageBoxes().back();
    EXPECT_EQ(said.text, c.refusal);
    EXPECT_EQ(said.icon, forms::mb::Critical);
    EXPECT_EQ(said.title, "Enregistrement");
    EXPECT_TRUE(c.focusedList());
    EXPECT_EQ(files(), before);
    // Drops the open window with its half-made picks, so the next case starts clean. The building
    // and the intervention are in files and need not be stored again.
    rt().end(false);
    start(base::Date{2024, 3, 15});
  }
}

TEST_F(PickRefusals, OncePickedByADoubleClickTheBuildingRecordIsWritten) {
  auto& w = show<health::Sanitaire_Bat_Enr>();
  // Refusing first shows that the window stays usable and that the picks made afterwards are
  // enough.
  rt().click(w.Command3);  // refused: nothing picked yet
  rt().choose(w.List1, 0);
  rt().dblClick(w.List1);
  rt().choose(w.List2, 0);
  rt().dblClick(w.List2);
  // Counted after the refusal, so its box is not taken for a complaint about the second save.
  const std::size_t boxes = rt().messageBoxes().size();
  rt().click(w.Command3);
  EXPECT_EQ(rt().messageBoxes().size(), boxes);
  EXPECT_FALSE(rt().isLoaded(health::Sanitaire_Bat_Enr::FormName));
  const auto saved = store::readBuildingSanitation();
  // Two clicks on save, one record: the refused one left nothing behind.
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(base::trim(saved[0].Building), "Stabulation");
  EXPECT_EQ(base::trim(saved[0].Intervention), "Désinfection");
  EXPECT_EQ(get("Sanitaire/TotBat.fic"), "1\r\n");
}

TEST_F(PickRefusals, OncePickedByAClickTheAptitudeIsWritten) {
  auto& w = aptitudes();
  rt().click(w.AptitudesCommand1);  // refused: no aptitude yet
  // Here a single click is enough, unlike in the building window. Index 1 is the second item,
  // expected below as "Traite".
  rt().choose(w.List1, 1);
  const std::size_t boxes = rt().messageBoxes().size();
  rt().click(w.AptitudesCommand1);
  EXPECT_EQ(rt().messageBoxes().size(), boxes);
  const std::string bytes = get(store::PerformanceFile);
  // Exactly one slot long, so the refused save added no record of its own.
  ASSERT_EQ(bytes.size(), store::PerformanceRecord::SlotLength);
  const auto p = store::decode<store::PerformanceRecord>(bytes);
  EXPECT_EQ(base::trim(p.Aptitude), "Traite");
  EXPECT_EQ(base::trim(p.ShownNationalNo), "FR 1234567890");
}

}  // namespace
