// The list windows driven through the run time's input functions, on an installed data folder:
// the cases a journey reaches badly (a file changed behind an open window, a twelfth row, a save
// started by Enter, a close with the focus in a box).
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <random>

#include "session/session.h"
#include "forms/forms.h"
#include "tests/unit/support/fault_sweep.h"
#include "tests/unit/support/queued_answers.h"
#include "tests/unit/support/window_test.h"
#include "propositions/aptitude_window.h"
#include "propositions/prop_anim.h"
#include "propositions/prop_anim_boucles.h"
#include "propositions/prop_anim_categ.h"
#include "propositions/prop_anim_lots.h"
#include "propositions/simple_list_editor.h"
#include "base/convert.h"
#include "store/commit.h"
#include "store/files.h"
#include "store/records.h"

using namespace forms;

namespace {

class ListWindows : public WindowTest {
 protected:
  ListWindows() : WindowTest({.frontend = &answers_}) {}
  void SetUp() override {
    WindowTest::SetUp();
    boxes0_ = rt().messageBoxes().size();
  }

  template <class T>
  T& open() {
    return show<T>();
  }
  void close(const char* name) {
    if (Form* f = rt().find(name)) rt().close(*f);
  }
  std::vector<std::string> labels(const char* file) {
    std::vector<std::string> out;
    for (const auto& r : store::readList(file)) out.push_back(base::trim(r.Label));
    return out;
  }
  // Texts of the message boxes shown since the last call.
  std::vector<std::string> messages() {
    std::vector<std::string> out;
    const auto& all = rt().messageBoxes();
    for (std::size_t i = boxes0_; i < all.size(); ++i) out.push_back(all[i].text);
    boxes0_ = all.size();
    return out;
  }
  std::string bytes(const char* file) { return store::readFile(file).value_or("<missing>"); }

  QueuedAnswers answers_;
  std::size_t boxes0_ = 0;
};

using Msgs = std::vector<std::string>;

TEST_F(ListWindows, ModifyingAFarmItemKeepsItsCodeOnce) {
  auto& w = open<propositions::PropAnimEntrées>();
  rt().typeText(w.Text1, "Entrée Essai");
  rt().typeText(w.Text2, "z");  // small letters become capitals
  rt().click(w.Command1);
  ASSERT_EQ(w.List1.listCount(), 8);
  EXPECT_EQ(w.List1.list(7), "Z  Entrée Essai");

  rt().choose(w.List1, 7);
  rt().dblClick(w.List1);
  EXPECT_EQ(w.Text1.text(), "Entrée Essai");
  EXPECT_EQ(w.Text2.text(), "Z");
  answers_.queue = {mb::Yes};
  rt().click(w.Command1);
  EXPECT_EQ(messages(), Msgs{"Confirmation de la modification"});
  close("PropAnimEntrées");
  const auto items = store::readList("Propos/Animaux/Entrées.fic");
  ASSERT_EQ(items.size(), 8u);
  EXPECT_EQ(base::trim(items[7].Label), "Z  Entrée Essai");
  EXPECT_EQ(items[7].Number, 0);
  EXPECT_EQ(items[0].Number, 1);  // the official items keep their numbers
}

TEST_F(ListWindows, OfficialItemsAreLockedAndTheFileStaysAsInstalled) {
  const std::string installed = bytes("Propos/Animaux/Sorties.fic");
  auto& w = open<propositions::PropAnimSorties>();
  rt().choose(w.List1, 0);
  rt().dblClick(w.List1);
  rt().click(w.Command1);
  rt().click(w.Command1);  // refused again while the list is not pressed
  EXPECT_EQ(messages(), (Msgs{"NOMENCLATURE OFFICIELLE - Modification impossible",
                              "NOMENCLATURE OFFICIELLE - Modification impossible"}));
  rt().choose(w.List1, 2);
  rt().keyDown(w.List1, key::Delete);
  EXPECT_EQ(messages(), Msgs{"NOMENCLATURE OFFICIELLE - Suppression impossible"});
  EXPECT_EQ(w.List1.listCount(), 10);
  close("PropAnimSorties");
  EXPECT_EQ(bytes("Propos/Animaux/Sorties.fic"), installed);
}

TEST_F(ListWindows, ACodeThatWouldEndTheListIsRefused) {
  auto& w = open<propositions::PropAnimEspèces>();
  rt().typeText(w.Text1, "Autre");
  rt().keyDown(w.Text2, key::Delete);  // the next character passes unfiltered
  rt().typeText(w.Text2, "-");
  EXPECT_EQ(w.Text2.text(), "-");
  rt().click(w.Command1);
  EXPECT_EQ(messages(), Msgs{"Veuillez renseigner le Code"});
  EXPECT_EQ(w.List1.listCount(), 15);
  close("PropAnimEspèces");
  EXPECT_EQ(labels("Propos/Animaux/Espèces.fic").size(), 15u);
}

TEST_F(ListWindows, BreedCodesAreTwoDigitsNotZero) {
  auto& w = open<propositions::PropAnimRaces>();
  struct Case {
    const char* code;
    bool accepted;
  } cases[] = {{"00", false}, {"7", false}, {"a", false}, {"77", true}};
  for (const auto& c : cases) {
    rt().clearText(w.Text2);
    rt().typeText(w.Text1, "Essai");
    rt().typeText(w.Text2, c.code);
    rt().click(w.Command1);
    const auto m = messages();
    if (c.accepted)
      EXPECT_TRUE(m.empty()) << c.code;
    else
      EXPECT_EQ(m, Msgs{"Veuillez renseigner le Code (2 chiffres)"}) << c.code;
    rt().clearText(w.Text1);
  }
  EXPECT_EQ(w.List1.list(w.List1.listCount() - 1), "77 Essai");
}

TEST_F(ListWindows, PickModeClosesAfterANewItemAndTheFileHoldsIt) {
  session::g_PropListToReload = "PropAnimRaces";
  auto& w = open<propositions::PropAnimRaces>();
  rt().typeText(w.Text1, "Essai");
  rt().typeText(w.Text2, "77");
  rt().click(w.Command1);
  EXPECT_FALSE(rt().isLoaded("PropAnimRaces"));
  EXPECT_EQ(labels("Propos/Animaux/Races.fic").back(), "77 Essai");
  EXPECT_EQ(session::g_PropListToReload, "PropAnimRaces");  // the caller empties it when it reloads
}

TEST_F(ListWindows, CategoryCoefficientAboveOneIsRefusedAlsoOnEnter) {
  auto& w = open<propositions::PropAnimCateg>();
  rt().typeText(w.Text1, "Veaux");
  rt().typeText(w.Text2, "2");
  rt().keyDown(w.Text2, key::Return);
  EXPECT_EQ(w.List1.listCount(), 9);
  EXPECT_EQ(messages(), Msgs{"Veuillez renseigner le coefficient UGB"});
  rt().clearText(w.Text2);
  rt().typeText(w.Text2, "0,3");  // a comma becomes a point
  rt().click(w.Command1);
  ASSERT_EQ(w.List1.listCount(), 10);
  close("PropAnimCateg");
  const auto items = store::readList("Propos/Animaux/Catégories.fic");
  ASSERT_EQ(items.size(), 10u);
  EXPECT_EQ(base::trim(items[9].Label), "Veaux");
  EXPECT_EQ(items[9].Code, "0.3 ");
  for (std::size_t i = 0; i < items.size(); ++i) EXPECT_EQ(items[i].Number, int(i + 1));
}

TEST_F(ListWindows, CategoryLabelThatWouldEndTheListIsRefusedOrTrimmed) {
  auto& w = open<propositions::PropAnimCateg>();
  // A modified label is taken as typed, but without the blanks that would end the list.
  rt().choose(w.List1, 0);
  rt().dblClick(w.List1);
  rt().clearText(w.Text1);
  rt().typeText(w.Text1, "  Vaches traites");
  answers_.queue = {mb::Yes};
  rt().click(w.Command1);
  // A label beginning with a bracket is refused.
  rt().typeText(w.Text1, "(test)");
  rt().typeText(w.Text2, "1");
  rt().click(w.Command1);
  EXPECT_EQ(messages(), (Msgs{"Confirmation de la modification", "Veuillez renseigner l'Intitulé"}));
  close("PropAnimCateg");
  const auto l = labels("Propos/Animaux/Catégories.fic");
  ASSERT_EQ(l.size(), 9u);  // every category read back
  EXPECT_EQ(l[0], "Vaches traites");
}

TEST_F(ListWindows, EarTagGivenToACalfWhileTheWindowIsOpenNeverComesBack) {
  std::vector<store::ReferenceListRecord> stock(2);
  stock[0].Label = "1234567890";
  stock[1].Label = "1234567891";
  ASSERT_TRUE(store::writeList("Propos/Animaux/Boucles.fic", stock));
  auto& w = open<propositions::PropAnimBoucles>();
  EXPECT_EQ(w.Text1.text(), "1234567892");  // the proposal
  rt().click(w.Command1);
  // The calf registration gives 1234567890 meanwhile and rewrites the stock without it.
  ASSERT_TRUE(store::writeList("Propos/Animaux/Boucles.fic", {stock[1]}));
  close("PropAnimBoucles");
  const auto items = store::readEarTagList("Propos/Animaux/Boucles.fic");
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(base::trim(items[0].Label), "1234567891");
  EXPECT_EQ(base::trim(items[1].Label), "1234567892");
  EXPECT_EQ(items[1].Number, 2);
  EXPECT_EQ(items[1].Code, std::string(4, '\0'));
}

TEST_F(ListWindows, EarTagOfZerosIsRefused) {
  auto& w = open<propositions::PropAnimBoucles>();
  rt().typeText(w.Text1, "0000000000");
  rt().click(w.Command1);
  rt().clearText(w.Text1);
  rt().typeText(w.Text1, "1111111111");
  rt().click(w.Command1);
  const auto m = messages();
  ASSERT_FALSE(m.empty());
  EXPECT_EQ(m[0], "Veuillez renseigner le numéro d'identification");
  close("PropAnimBoucles");
  const auto items = store::readEarTagList("Propos/Animaux/Boucles.fic");
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(base::trim(items[0].Label), "1111111111");
}

TEST_F(ListWindows, GrowthTableSortsAgesAsNumbersAndRefusesATwelfthRow) {
  auto& w = open<propositions::PropAnimViande>();
  ASSERT_EQ(w.List0.listCount(), 4);
  EXPECT_EQ(w.TextInteger(3).text(), "40");
  EXPECT_EQ(w.TextInteger(4).text(), "1000");
  auto addRow = [&](const char* age, const char* weight) {
    rt().click(w.Command0);
    rt().typeText(w.TextInteger(5), age);
    rt().typeText(w.TextInteger(6), weight);
    rt().typeText(w.TextInteger(7), "900");
    rt().click(w.Command2);
  };
  addRow("1500", "800");
  for (const char* age : {"200", "60", "150", "250", "300", "350"}) addRow(age, "300");
  EXPECT_EQ(w.List0.listCount(), 11);
  EXPECT_TRUE(messages().empty());
  addRow("400", "500");
  EXPECT_EQ(w.List0.listCount(), 11);
  EXPECT_EQ(messages(), Msgs{"La table de croissance compte déjà 11 âges, enregistrement impossible"});
  rt().click(w.Command3);
  // An empty age is never stored.
  rt().click(w.Command0);
  rt().click(w.Command2);
  EXPECT_EQ(messages(), Msgs{"Veuillez renseigner l'âge de la pesée"});
  close("PropAnimViande");

  const auto rows = store::readList("Propos/Animaux/CroissViande.fic");
  std::vector<std::string> ages;
  for (const auto& r : rows) ages.push_back(base::trim(r.Label));
  EXPECT_EQ(ages, (std::vector<std::string>{"001", "030", "060", "090", "120", "150", "200", "250", "300",
                                            "350", "1500"}));
  EXPECT_EQ(rows.back().Number, 800);
  EXPECT_EQ(rows.back().Number2, 900);
  EXPECT_EQ(rows[3].Number, 130);  // 090 kept its weight
}

TEST_F(ListWindows, MilkValueBelowTenIsNeverStored) {
  auto& w = open<propositions::PropAnimLait>();
  EXPECT_EQ(w.TextInteger(2).text(), "15");
  rt().clearText(w.TextInteger(0));
  rt().typeText(w.TextInteger(0), "285");
  rt().clearText(w.TextInteger(2));
  rt().typeText(w.TextInteger(2), "5");
  rt().keyDown(w.TextInteger(2), key::Return);  // refused before any save
  EXPECT_EQ(w.TextInteger(2).text(), "00");
  EXPECT_TRUE(w.TextInteger(2).hasFocus());
  EXPECT_TRUE(messages().empty());
  close("PropAnimLait");  // the focus still in a box holding less than 10
  EXPECT_EQ(bytes("Propos/Animaux/PropLait.fic"), "285,330,15,200,400,800,305,20\r\n");
}

TEST_F(ListWindows, LotWithItsFirstStay) {
  EXPECT_TRUE(store::writeCounter("Identite/CourMvtLots.fic", 4));
  auto& w = open<propositions::PropAnimLots>();
  EXPECT_EQ(w.Text2.text(), "0001");
  rt().typeText(w.Text1, "   ");
  rt().click(w.Command1);
  EXPECT_EQ(messages(), Msgs{"Veuillez renseigner l'Intitulé"});
  EXPECT_FALSE(store::fileExists("Identite/Lots.fic"));

  rt().clearText(w.Text1);
  rt().typeText(w.Text1, "Génisses");
  rt().click(w.Command1);
  EXPECT_EQ(bytes("Identite/CourLots.fic"), "1\r\n");
  EXPECT_EQ(bytes("Identite/CourMvtLots.fic"), "5\r\n");
  store::RecordFile<store::LotRecord> lots("Identite/Lots.fic"), stays("Identite/MvtLots.fic");
  const auto lot = lots.read(1);
  const auto stay = stays.read(5);
  EXPECT_EQ(lot.RecNo, 1);
  EXPECT_EQ(lot.CurStayNo, 5);
  EXPECT_EQ(lot.Since, "15/03/2024");
  EXPECT_EQ(lot.Until, "__/__/____");
  EXPECT_EQ(stay.RecNo, 5);
  EXPECT_EQ(stay.CurStayNo, 1);
  EXPECT_EQ(stay.LotNo, 1);
  EXPECT_EQ(stay.Until, "          ");
  EXPECT_EQ(w.List0.list(0), "0001 Génisses");
  EXPECT_EQ(w.Text2.text(), "0002");

  // A correction rewrites the lot and its stay in place.
  rt().choose(w.List0, 0);
  rt().clearText(w.Text1);
  rt().typeText(w.Text1, "Génisses 2024");
  rt().click(w.Command1);
  EXPECT_EQ(bytes("Identite/CourLots.fic"), "1\r\n");
  EXPECT_EQ(bytes("Identite/CourMvtLots.fic"), "5\r\n");
  EXPECT_EQ(base::trim(lots.read(1).Name), "Génisses 2024");
  EXPECT_EQ(base::trim(stays.read(5).Name), "Génisses 2024");
  EXPECT_EQ(w.List0.list(0), "0001 Génisses 2024");
}

// A creation stopped before the lot's write left its stay counted: the new lot marks it deleted
// and names a stay of its own, the old bytes of all of it kept in one journal write.
TEST_F(ListWindows, ALotCreatedOverAStayNoLotNamesMarksItInOneJournalWrite) {
  store::LotRecord left;
  left.RecNo = 1;
  left.CurStayNo = 1;
  left.LotNo = 1;
  left.Name = "Génisses";
  left.Since = "01/03/2024";
  ASSERT_TRUE(store::replaceFile("Identite/MvtLots.fic", store::encode(left)));
  ASSERT_TRUE(store::writeCounter("Identite/CourMvtLots.fic", 1));
  auto& w = open<propositions::PropAnimLots>();
  EXPECT_EQ(w.Text2.text(), "0001");
  rt().typeText(w.Text1, "Génisses");
  store::clearFault();
  rt().click(w.Command1);
  EXPECT_EQ(store::operationCounts().journalWrites, 1);
  EXPECT_TRUE(messages().empty());
  store::RecordFile<store::LotRecord> lots("Identite/Lots.fic"), stays("Identite/MvtLots.fic");
  EXPECT_EQ(base::trim(stays.read(1).Name), "@@@Génisses");
  EXPECT_EQ(stays.read(2).LotNo, 1);
  EXPECT_EQ(base::trim(stays.read(2).Name), "Génisses");
  EXPECT_EQ(lots.read(1).CurStayNo, 2);
  EXPECT_EQ(bytes("Identite/CourMvtLots.fic"), "2\r\n");
  EXPECT_EQ(bytes("Identite/CourLots.fic"), "1\r\n");
  EXPECT_TRUE(store::journalsLeft().empty());
}

TEST_F(ListWindows, PropositionsWindowOpensAndClosesTheLists) {
  rt().event([] { rt().form("PropAnim").Show(); });
  EXPECT_EQ(session::g_PropListToReload, "PropAnim");
  for (const char* w :
       {"PropAnimEspèces", "PropAnimRaces", "PropAnimCateg", "PropAnimEntrées", "PropAnimSorties",
        "PropAnimLots", "PropAnimViande", "PropAnimLait", "PropAnimBoucles"})
    EXPECT_TRUE(rt().isLoaded(w)) << w;
  ASSERT_NE(rt().activeForm(), nullptr);
  EXPECT_EQ(rt().activeForm()->name(), "PropAnimBoucles");

  // Closing the breed editor brings the others back, the ear tags excepted.
  rt().event([] { rt().form("PropAnimBoucles").Unload(); });
  rt().event([] { rt().form("PropAnimCateg").Unload(); });
  close("PropAnimRaces");
  EXPECT_TRUE(rt().isLoaded("PropAnimCateg"));
  EXPECT_FALSE(rt().isLoaded("PropAnimBoucles"));

  close("PropAnim");
  EXPECT_EQ(session::g_PropListToReload, "");
  for (const char* w : {"PropAnimEspèces", "PropAnimRaces", "PropAnimCateg", "PropAnimLots", "PropAnimLait",
                        "PropAnimViande"})
    EXPECT_FALSE(rt().isLoaded(w)) << w;
}

TEST_F(ListWindows, MissingListsAreCreatedByTheOpeningAllOrNone) {
  // A menu window of the Propositions, the lists a folder lacks that its windows keep (the last one
  // opened among them), and a list window it opens.
  struct Case {
    const char* menu;
    std::vector<const char*> missing;
    const char* listWindow;
  };
  const Case cases[] = {
      {"PropAnim",
       {"Propos/Animaux/Espèces.fic", "Propos/Animaux/Races.fic", "Propos/Animaux/Sorties.fic",
        "Propos/Animaux/PerfLait.fic", "Propos/Animaux/Boucles.fic"},
       "PropAnimRaces"},
      {"PropSanit",
       {"Propos/Sanitaire/Prophylaxie.fic", "Propos/Sanitaire/Batiments.fic", "Propos/Sanitaire/Unités.fic",
        "Propos/Sanitaire/Affections.fic"},
       "PropSanitProphylaxie"},
      {"PropExpl", {"Propos/Admin/ExplInter.fic", "Propos/Admin/Cultures.fic"}, "PropExplCultures"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.menu);
    // The program as it starts, on the folder lacking those lists, then the menu window opened
    // with `fault` planted (none: nth 0). The operations the opening made.
    const auto openLacking = [&](store::Fault fault, int nth) {
      rt().end(false);
      session::reset();
      session::g_RefDate = "15/03/2024";
      for (const char* f : c.missing) (void)store::removeFile(f);
      rt().start(Blank::FormName);
      boxes0_ = rt().messageBoxes().size();
      if (nth > 0)
        store::injectFault(fault, nth, ENOSPC);
      else
        store::clearFault();
      rt().event([&c] { rt().form(c.menu).Show(); });
      const store::OperationCounts made = store::operationCounts();
      store::clearFault();
      return made;
    };
    const auto lacking = [&] {
      rt().end(false);
      for (const char* f : c.missing) (void)store::removeFile(f);
      return files();
    };
    const auto before = lacking();
    auto after = before;
    for (const char* f : c.missing) after[f] = "";

    const store::OperationCounts counts = openLacking(store::Fault::Write, 0);
    EXPECT_EQ(messages(), Msgs{});
    EXPECT_EQ(files(), after);
    ASSERT_GT(counts.writes, 0);
    EXPECT_EQ(counts.journalWrites, 1);  // every missing list kept in one journal write

    for (const FaultKind& kind : faultKinds(counts)) {
      for (int nth = 1; nth <= kind.count; ++nth) {
        SCOPED_TRACE(std::string(kind.name) + " " + std::to_string(nth));
        (void)openLacking(kind.fault, nth);
        const Msgs said = messages();
        // Only the flush of the journal's done mark may fail unsaid here (the program says it
        // through its own teller, which this window alone has not): the lists are saved then, and
        // their journal, kept marked done, is removed by the next start without putting anything back.
        if (said.empty() && kind.fault == store::Fault::Sync) {
          store::forgetUnconfirmedMarks();
          EXPECT_EQ(store::repairJournal().outcome, store::JournalRepair::Outcome::None);
          EXPECT_EQ(files(), after);
        } else {
          ASSERT_EQ(said.size(), 1u);
          // A file, or a folder whose sync failed (the data folder, Propos/Animaux...).
          EXPECT_TRUE(said[0].starts_with("ENREGISTREMENT IMPOSSIBLE\rLe fichier ") ||
                      said[0].starts_with("ENREGISTREMENT IMPOSSIBLE\rLe dossier "))
              << said[0];
          EXPECT_EQ(files(), before);
        }
        // The windows are open all the same, on empty lists.
        EXPECT_TRUE(rt().isLoaded(c.listWindow));
      }
    }
  }
}

}  // namespace
