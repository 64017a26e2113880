// The pedigree slots: where a picked animal's recorded ancestors go, what a pick fills from the
// catalogue, what it refuses, and how the slots come back as a record.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "forms/forms.h"
#include "ui/pedigree_slots.h"
#include "store/records.h"
#include "tests/unit/support/temp_root.h"

namespace {

TEST(PedigreeGraft, EveryPickedSlotSendsItsAncestorsToTheSlotsAboveIt) {
  using Targets = std::vector<std::pair<int, int>>;
  const std::map<int, Targets> table = {
      {0, {{0, 2}, {1, 3}, {2, 6}, {3, 7}, {4, 8}, {5, 9}}},
      {1, {{0, 4}, {1, 5}, {2, 10}, {3, 11}, {4, 12}, {5, 13}}},
      {2, {{0, 6}, {1, 7}}},
      {3, {{0, 8}, {1, 9}}},
      {4, {{0, 10}, {1, 11}}},
      {5, {{0, 12}, {1, 13}}},
  };
  for (int slot = 0; slot < store::AncestorCount; ++slot) {
    const auto it = table.find(slot);
    EXPECT_EQ(ui::GraftTargets(slot), it == table.end() ? Targets{} : it->second) << "slot " << slot;
  }
}

TEST(PedigreeSlotRules, SexPrefixBreedAndRank) {
  for (int c = 0; c < ui::PedigreeControls; c += 2) {
    const bool female = c % 4 == 0;
    EXPECT_EQ(ui::IsFemaleIndex(c), female) << c;
    EXPECT_EQ(std::string(ui::SlotPrefix(c)), female ? "Mère  " : "Père  ") << c;
    EXPECT_EQ(ui::SlotCatalogue(c), female ? store::Catalogue::Females : store::Catalogue::Males);
  }
  // The breed is what follows the caption's first five characters (accents count as one).
  EXPECT_EQ(ui::BreedOfCaption("Mère  46 Montbéliarde"), " 46 Montbéliarde");
  EXPECT_EQ(ui::BreedOfCaption("Mère 46 Montbéliarde"), "46 Montbéliarde");
  EXPECT_EQ(ui::BreedOfCaption("Père"), "");
  EXPECT_EQ(ui::BreedOfCaption("Père "), "");

  struct Case {
    const char* text;
    std::optional<std::int16_t> rank;
  };
  const Case cases[] = {{"", 0},
                        {"3", 3},
                        {"2.5", 2},
                        {"3.5", 4},
                        {"abc", 0},
                        {"-32768", -32768},
                        {"32767", 32767},
                        {"32767.5", std::nullopt},
                        {"32768", std::nullopt},
                        {"-32769", std::nullopt},
                        {"1E9", std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(ui::CalvingRankOf(c.text), c.rank) << c.text;
}

// A bare window holding the slots (its events not wired: each pick is handed over by the test),
// on a data folder with a small catalogue.
class SlotsWindow : public forms::Form {
 public:
  SlotsWindow() : Form("SlotsWindow"), slots(*this) {}
  ui::PedigreeSlots slots;
};

class PedigreeSlotsOnFile : public TempRoot {
 protected:
  static std::string slot(const store::ReproducerRecord& r) {
    std::string bytes = store::encode(r);
    bytes.resize(store::ReproducerRecord::SlotLength, '\0');
    return bytes;
  }
  static store::ReproducerRecord entry(std::int16_t n, const std::string& name, const std::string& no) {
    store::ReproducerRecord r;
    r.RecNo = n;
    r.Name = name;
    r.Country = "FR";
    r.NationalNo = no;
    r.Breed = "46 Montbéliarde";
    r.HerdBook = 1;
    r.CalvingRank = 2;
    r.Ancestors[0] = {" 68 Frisonne Holstein", 1, "FR 2000000000", "Grand-mère"};
    return r;
  }
};

TEST_F(PedigreeSlotsOnFile, APickOfAnEntryDeletedSinceTheListsWereFilledFillsNothing) {
  put(store::BreedingFemalesFile,
      slot(entry(1, "Mamie", "1111111111")) + slot(entry(2, "Rosette", "2222222222")));
  put(store::BreedingFemalesCounterFile, "3\r\n");  // a third slot counted but never written
  SlotsWindow w;
  auto& s = w.slots;
  s.loadPickLists(store::Catalogue::Females);
  ASSERT_EQ(s.Combo(0).listCount(), 2);  // the unwritten slot is not offered
  EXPECT_EQ(s.Combo(4).itemData(1), 2);
  EXPECT_EQ(s.Combo(24).list(0), "FR 1111111111");
  EXPECT_EQ(s.ListRace(24).list(1), "46 Montbéliarde");
  EXPECT_EQ(s.Combo(2).listCount(), 0);

  // Rosette deleted in another window after the lists were filled.
  store::ReproducerRecord deleted;
  deleted.RecNo = 2;
  deleted.Name = "@@@";
  put(store::BreedingFemalesFile, slot(entry(1, "Mamie", "1111111111")) + slot(deleted));
  s.Combo(5).setListIndex(1);
  s.pick(5);
  EXPECT_EQ(s.Combo(4).listIndex(), -1);
  EXPECT_EQ(s.Combo(4).text(), "");
  EXPECT_EQ(s.Combo(5).text(), "");
  EXPECT_EQ(s.Frame(4).caption(), "Mère  ");
  EXPECT_EQ(s.Combo(12).text(), "");
  EXPECT_EQ(s.CheckInscr(4).value(), 0);

  // A live entry fills the slot and grafts its dam; the rank only for the dam's own slot.
  s.Combo(4).setListIndex(0);
  s.pick(4);
  EXPECT_EQ(s.Combo(5).text(), "Mamie");
  EXPECT_EQ(s.Frame(4).caption(), "Mère  46 Montbéliarde");
  EXPECT_EQ(s.CheckInscr(4).value(), 1);
  EXPECT_EQ(s.Frame(12).caption(), "Mère  68 Frisonne Holstein");
  EXPECT_EQ(s.Combo(13).text(), "Grand-mère");
  EXPECT_EQ(s.Text.text(), "");

  // The slots as a record: breed after one blank, texts as they stand, a design caption blank.
  const auto a = s.ancestors();
  EXPECT_EQ(a[2].Breed, " 46 Montbéliarde");
  EXPECT_EQ(a[2].NationalNo, "FR 1111111111");
  EXPECT_EQ(a[6].Breed, " 68 Frisonne Holstein");
  EXPECT_EQ(a[6].HerdBookFlag, 1);
  EXPECT_EQ(a[1].Breed, "");
  EXPECT_EQ(a[1].Name, "");

  // Every slot emptied for a new entry: bare prefixes, no tick, no item, no text.
  s.resetAllSlots();
  for (int c = 0; c < ui::PedigreeControls; c += 2) {
    EXPECT_EQ(s.Frame(c).caption(), ui::SlotPrefix(c)) << c;
    EXPECT_EQ(s.CheckInscr(c).value(), 0) << c;
    EXPECT_EQ(s.Combo(c).listCount() + s.Combo(c + 1).listCount() + s.ListRace(c).listCount(), 0) << c;
    EXPECT_EQ(s.Combo(c).text() + s.Combo(c + 1).text(), "") << c;
  }
  // A scan of its own fills the seven slots of one sex.
  s.addToPickLists(store::Catalogue::Females, entry(1, "Mamie", "1111111111"));
  EXPECT_EQ(s.Combo(24).itemData(0), 1);
  EXPECT_EQ(s.Combo(25).list(0), "Mamie");
  EXPECT_EQ(s.Combo(26).listCount(), 0);
}

TEST_F(PedigreeSlotsOnFile, ThePlusReloadsItsOwnSlotOnceAtTheNextActivation) {
  put(store::BreedingMalesFile, slot(entry(1, "Taureau", "9000000000")));
  put(store::BreedingMalesCounterFile, "1\r\n");
  SlotsWindow w;
  auto& s = w.slots;
  s.loadPickLists(store::Catalogue::Males);
  s.Combo(2).setListIndex(0);
  s.pick(2);
  ASSERT_EQ(s.Combo(3).text(), "Taureau");
  EXPECT_EQ(s.plusClicked(2), store::Catalogue::Males);

  // A second male appended meanwhile by the catalogue window.
  put(store::BreedingMalesFile,
      slot(entry(1, "Taureau", "9000000000")) + slot(entry(2, "Vigor", "9100000000")));
  put(store::BreedingMalesCounterFile, "2\r\n");
  s.reloadPending();
  EXPECT_EQ(s.Combo(2).text(), "");
  EXPECT_EQ(s.Combo(3).text(), "");
  EXPECT_EQ(s.Combo(3).listCount(), 2);
  EXPECT_EQ(s.ListRace(2).listCount(), 2);
  EXPECT_EQ(s.Combo(6).listCount(), 1);  // the other male slots keep their lists
  EXPECT_EQ(s.Frame(2).caption(), "Père  46 Montbéliarde");
  EXPECT_EQ(s.pendingPlus(), -1);
  s.reloadPending();  // nothing more
  EXPECT_EQ(s.Combo(3).listCount(), 2);
}

}  // namespace
