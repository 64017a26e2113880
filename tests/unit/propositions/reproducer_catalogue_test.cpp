// The catalogue windows of breeding animals on files written by the test: the order of the lists,
// the numbering of a new entry when another writer has appended meanwhile, and the refusals that
// leave the counter alone.
#include <gtest/gtest.h>

#include "base/convert.h"
#include "forms/forms.h"
#include "propositions/prop_anim_repro.h"
#include "session/session.h"
#include "store/files.h"
#include "store/records.h"
#include "tests/unit/support/queued_answers.h"
#include "tests/unit/support/window_test.h"
#include "tests/unit/support/test_farm.h"
#include "tests/unit/support/saved_records.h"

using namespace forms;

namespace {

// The number `n` fills only the `RecNo` inside the record; the slot is chosen apart, by `write`. A
// test can thus make the two disagree, as with `RecNo` 900 in slot 2. Fields not named here keep
// their defaults.
store::ReproducerRecord entry(std::int16_t n, const std::string& country, const std::string& no,
                              const std::string& name, const std::string& breed = "46 Montbéliarde") {
  store::ReproducerRecord r;
  r.RecNo = n;
  r.Name = name;
  r.Country = country;
  r.NationalNo = no;
  r.Breed = breed;
  return r;
}

// Tests lay out the catalogue files slot by slot, open a window by its name, then compare its
// lists as plain vectors, so that order and length are checked along with content.
class CatalogueWindows : public WindowTest {
 protected:
  // The base is constructed before `answers_`, so only the member's address is handed over here;
  // the object itself is usable once this constructor has run.
  CatalogueWindows() : WindowTest({.frontend = &answers_}) {}
  // Writes one slot and leaves the counter as it is: a test must set the counter itself for the
  // record to be counted. A failed ASSERT returns from this helper only, and the calling test goes
  // on.
  static void write(store::Catalogue c, std::int32_t slot, const store::ReproducerRecord& r) {
    ASSERT_TRUE(committedWrite(store::RecordFile<store::ReproducerRecord>(store::catalogueFile(c)), slot, r));
  }
  // Shows the form inside an event, then casts it. A name that belongs to another class of window
  // throws std::bad_cast instead of giving a wrong reference.
  static propositions::ReproducerCatalogue& open(const char* name) {
    rt().event([name] { rt().form(name).Show(); });
    return dynamic_cast<propositions::ReproducerCatalogue&>(rt().form(name));
  }
  static std::vector<std::string> items(const ListBox& l) {
    std::vector<std::string> out;
    for (int i = 0; i < l.listCount(); ++i) out.push_back(l.list(i));
    return out;
  }
  // The item data ties a row to its record slot, whatever the row's position after sorting.
  static std::vector<std::int32_t> data(const ListBox& l) {
    std::vector<std::int32_t> out;
    for (int i = 0; i < l.listCount(); ++i) out.push_back(l.itemData(i));
    return out;
  }
  // A running total, so a test takes it before an action and compares afterwards.
  std::size_t messagesShown() const { return rt().messageBoxes().size(); }

  QueuedAnswers answers_;
};

using Texts = std::vector<std::string>;
using Numbers = std::vector<std::int32_t>;

// Of the records written, only 1, 2, 3 and 6 may appear. Record 4 is inside the counter, but its
// name starts with "@@@", and it must be absent from every list.
TEST_F(CatalogueWindows, TheListIsSortedByItsTextAndThePickListsKeepRecordOrder) {
  using store::Catalogue;
  write(Catalogue::Females, 1, entry(1, "FR", "2000000000", "Zoé", "68 Frisonne Holstein"));
  write(Catalogue::Females, 2, entry(2, "  ", " 3000000000 ", "Sans pays", "12 Abondance"));
  write(Catalogue::Females, 3, entry(3, "FR", "1000000000", "Anne"));
  write(Catalogue::Females, 4, entry(4, "FR", "0500000000", "@@@ Partie"));
  // Slot 5 is covered by the counter but was never written; slot 6 is a female; slot 7 lies
  // beyond the counter.
  write(Catalogue::Females, 6, entry(6, "FR", "0100000000", "Lili", "14 Aubrac"));
  write(Catalogue::Females, 7, entry(7, "FR", "0000000001", "Pas comptée"));
  ASSERT_TRUE(store::writeCounter(store::catalogueCounterFile(Catalogue::Females), 6));
  write(Catalogue::Males, 1, entry(1, "FR", "9000000000", "Taureau"));
  ASSERT_TRUE(store::writeCounter(store::catalogueCounterFile(Catalogue::Males), 1));

  for (const char* name : {"PropAnimReproFem", "PropAnimReproFem2"}) {
    auto& w = open(name);
    // A blank country still takes its two columns, and a blank sorts before "F": record 2 comes
    // first although its number, 3000000000, is the highest. The blanks stored around that number
    // are gone.
    EXPECT_EQ(items(w.List0), (Texts{"   3000000000  Sans pays", "FR 0100000000  Lili", "FR 1000000000  Anne",
                                     "FR 2000000000  Zoé"}))
        << name;
    EXPECT_EQ(data(w.List0), (Numbers{2, 6, 3, 1})) << name;
    // Controls go in groups of four: `c` and `c + 1` offer the females' numbers and names, `c + 2`
    // the males' numbers.
    for (int c = 0; c < ui::PedigreeControls; c += 4) {
      EXPECT_EQ(items(w.slots.Combo(c)),
                (Texts{"FR 2000000000", "   3000000000", "FR 1000000000", "FR 0100000000"}));
      // Positions and record numbers part after the gap: the item at index 3 is record 6, so a
      // choice has to go through the item data.
      EXPECT_EQ(data(w.slots.Combo(c)), (Numbers{1, 2, 3, 6}));
      EXPECT_EQ(items(w.slots.Combo(c + 1)), (Texts{"Zoé", "Sans pays", "Anne", "Lili"}));
      EXPECT_EQ(items(w.slots.ListRace(c)),
                (Texts{"68 Frisonne Holstein", "12 Abondance", "46 Montbéliarde", "14 Aubrac"}));
      EXPECT_EQ(items(w.slots.Combo(c + 2)), Texts{"FR 9000000000"});
    }
  }
  // The male windows list the males; their dam slots the females all the same.
  auto& males = open("PropAnimReproMâles");
  EXPECT_EQ(items(males.List0), Texts{"FR 9000000000  Taureau"});
  // 24 is a multiple of four, hence the same kind of box as `c` above.
  EXPECT_EQ(data(males.slots.Combo(24)), (Numbers{1, 2, 3, 6}));
  EXPECT_EQ(males.Check1.value(), 1);
}

TEST_F(CatalogueWindows, TheFourWindowsDifferByCaptionPlusButtonsColoursAndHerdBookBox) {
  struct Case {
    const char* window;
    const char* caption;
    std::vector<int> plus;
    Color back;
    int herdBook;
  };
  const Case cases[] = {
      {"PropAnimReproFem",
       "Kelvane - TELMARO - Liste des femelles reproductrices",
       {0, 2},
       RGB(255, 192, 128),
       0},
      {"PropAnimReproMâles",
       "Kelvane - TELMARO - Liste des reproducteurs mâles",
       {0, 1},
       RGB(255, 192, 128),
       1},
      {"PropAnimReproFem2",
       "Kelvane - TELMARO - Liste des femelles reproductrices (Ajout)",
       {},
       RGB(255, 224, 192),
       0},
      {"PropAnimReproMâles2",
       "Kelvane - TELMARO - Liste des reproducteurs mâles (Ajout)",
       {},
       RGB(255, 224, 192),
       0},
  };
  for (const Case& c : cases) {
    auto& w = open(c.window);
    EXPECT_EQ(w.caption(), c.caption);
    // The two "(Ajout)" windows must have no plus button at all, so the loop on `c.plus` below has
    // nothing to check for them.
    EXPECT_EQ(w.slots.CommandPlus.indexes(), c.plus) << c.window;
    EXPECT_EQ(w.Frame1.backColor(), c.back) << c.window;
    EXPECT_EQ(w.slots.GénéalogieFrame1.backColor(), c.back) << c.window;
    EXPECT_EQ(w.Check1.value(), c.herdBook) << c.window;
    for (int i : c.plus) EXPECT_TRUE(w.slots.CommandPlus(i).enabled()) << c.window << " " << i;
  }
}

TEST_F(CatalogueWindows, ANewEntryFollowsTheCounterAnotherWriterAdvanced) {
  using store::Catalogue;
  TestFarm farm;
  for (const auto& e : {entry(1, "FR", "1111111111", "Mamie"), entry(2, "FR", "5555555555", "Rosette")})
    farm.add(e, {store::BreedingFemalesFile, store::BreedingFemalesCounterFile});
  // Both windows load while the counter is 2, before the append below; that order is what makes
  // their lists out of date.
  for (const char* name : {"PropAnimReproFem2", "PropAnimReproFem"}) open(name);

  // Meanwhile the reproduction entry appends a dam: record 3, counter 3.
  store::ReproducerRecord dam = entry(0, "FR", "7777777777", "Vêlée");
  // The dam is passed with number 0 and comes back as 3: the append assigns the number.
  ASSERT_EQ(test::savedAppend(store::BreedingFemalesFile, store::BreedingFemalesCounterFile, dam).recNo, 3);

  // The second window, loaded when the catalogue counted 2, saves an entry typed in its boxes.
  auto& w = dynamic_cast<propositions::ReproducerCatalogue&>(rt().form("PropAnimReproFem2"));
  w.Text1(0).setText("Nouvelle");
  w.Text1(2).setText("8888888888");
  rt().click(w.Command1);
  const store::RecordFile<store::ReproducerRecord> file(store::BreedingFemalesFile);
  // The save must read the counter again: 3 + 1 = 4. Numbering from the 2 known at loading would
  // give 3 and overwrite "Vêlée", which the next check would show.
  EXPECT_EQ(store::readCounter(store::BreedingFemalesCounterFile), 4);
  EXPECT_EQ(base::trim(file.read(3).Name), "Vêlée");
  EXPECT_EQ(file.read(4).RecNo, 4);
  EXPECT_EQ(base::trim(file.read(4).Name), "Nouvelle");
  // Its own list, and the first window once active again, list both.
  EXPECT_EQ(data(w.List0), (Numbers{1, 2, 3, 4}));
  auto& first = dynamic_cast<propositions::ReproducerCatalogue&>(rt().form("PropAnimReproFem"));
  // An open window does not follow the file by itself; its list and pick lists are reloaded on
  // activation.
  EXPECT_EQ(first.List0.listCount(), 2);
  rt().activate(first);
  EXPECT_EQ(data(first.List0), (Numbers{1, 2, 3, 4}));
  EXPECT_EQ(first.slots.Combo(0).listCount(), 4);
}

// Record 2 carries the number 900. The correction must go to the slot the row came from and put
// the right number back.
TEST_F(CatalogueWindows, AnEntryWithADamagedNumberIsCorrectedInItsOwnSlot) {
  using store::Catalogue;
  write(Catalogue::Females, 1, entry(1, "FR", "1111111111", "Mamie"));
  write(Catalogue::Females, 2, entry(900, "FR", "5555555555", "Rosette"));
  ASSERT_TRUE(store::writeCounter(store::BreedingFemalesCounterFile, 2));
  auto& w = open("PropAnimReproFem");
  ASSERT_EQ(items(w.List0), (Texts{"FR 1111111111  Mamie", "FR 5555555555  Rosette"}));
  rt().choose(w.List0, 1);
  EXPECT_EQ(w.Text1(0).text(), "Rosette");
  w.slots.Text.setText("2");
  rt().click(w.Command1);
  const store::RecordFile<store::ReproducerRecord> file(store::BreedingFemalesFile);
  // Writing at 900 would have lengthened the file well past two slots.
  EXPECT_EQ(file.slotCount(), 2);
  EXPECT_EQ(file.read(2).RecNo, 2);
  EXPECT_EQ(file.read(2).CalvingRank, 2);
  EXPECT_EQ(store::readCounter(store::BreedingFemalesCounterFile), 2);
}

// Each case has a single cause of refusal: the first has a valid rank and a full counter, the
// others a counter with room and a rank outside -32768 to 32767.
TEST_F(CatalogueWindows, AFullCatalogueOrARankOutOfRangeIsRefusedWithTheCounterLeftAlone) {
  using store::Catalogue;
  // The window opens once, before any counter is written, so the refusal at 32767 depends on the
  // counter being read at the save.
  auto& w = open("PropAnimReproMâles");
  struct Case {
    std::int32_t counter;
    const char* rank;
    const char* says;
  };
  // 32767 is the largest 16-bit record number, so no further entry can be numbered; 40000 and
  // -32769 do not fit in 16 bits either.
  const Case cases[] = {
      {32767, "1", "32767"}, {5, "40000", "RANG DE VELAGE"}, {5, "-32769", "RANG DE VELAGE"}};
  for (const Case& c : cases) {
    ASSERT_TRUE(store::writeCounter(store::BreedingMalesCounterFile, c.counter));
    const std::size_t before = messagesShown();
    w.Text1(0).setText("Bison");
    w.Text1(2).setText("4444444444");
    w.slots.Text.setText(c.rank);
    rt().click(w.Command1);
    ASSERT_EQ(messagesShown(), before + 1) << c.rank;
    EXPECT_NE(rt().messageBoxes().back().text.find(c.says), std::string::npos) << c.rank;
    EXPECT_EQ(store::readCounter(store::BreedingMalesCounterFile), c.counter);
    // The males' file must not even be created: the refusal comes before any record is written.
    EXPECT_FALSE(exists(store::BreedingMalesFile));
    // Nothing typed is lost.
    EXPECT_EQ(w.Text1(0).text(), "Bison");
    EXPECT_EQ(w.slots.Text.text(), c.rank);
  }
}

}  // namespace
