// The reproduction register's rules: where each kind of event shows its dates, the sort keys of
// the two grids and the column settings file.
#include <gtest/gtest.h>

#include <string>

#include "base/convert.h"
#include "base/date_keys.h"
#include "repro/repro_register.h"
#include "store/animal_records.h"
#include "store/codec.h"
#include "store/repro_records.h"
#include "tests/unit/support/temp_root.h"

namespace {

using namespace repro;

store::ReproRecord event(std::int16_t kind, const char* date, const char* check, const char* due) {
  store::ReproRecord r;
  r.RecNo = 12;
  r.AnimalKey = 3;
  r.EventKind = kind;
  r.EventDate = date;
  r.CheckDate = check;
  r.DueDate = due;
  r.Lot = "Lot A   ";
  return r;
}

TEST(ReproRegister, EachKindShowsItsDatesInItsColumns) {
  HerdAnimal a;
  a.countryCode = "FR";
  a.nationalNo = "123";
  a.workNo = 7;
  a.name = "Belle";
  struct Case {
    std::int16_t kind;
    const char* check;
    const char* due;
    std::vector<std::pair<int, const char*>> cells;  // non-empty date cells
    std::vector<int> red;
  };
  const Case cases[] = {
      {1, "22/03/2024", "__/__/____", {{7, "01/03/2024"}, {8, "22/03/2024"}}, {8}},
      {2, "22/03/2024", "10/12/2024", {{8, "22/03/2024"}, {9, "01/03/2024"}, {14, "10/12/2024"}}, {8, 14}},
      {3, "22/03/2024", "__/__/____", {{8, "22/03/2024"}, {9, "01/03/2024"}}, {8}},
      {5, "22/03/2024", "__/__/____", {{7, "01/03/2024"}, {8, "22/03/2024"}}, {8}},
      {6, "__/__/____", "__/__/____", {{11, "01/03/2024"}, {14, "__/__/____"}}, {14}},
      {7, "__/__/____", "__/__/____", {{12, "01/03/2024"}}, {}},
      {8, "__/__/____", "__/__/____", {{13, "01/03/2024"}}, {}},
      {9, "__/__/____", "__/__/____", {{14, "01/03/2024"}}, {}},
      {10, "__/__/____", "__/__/____", {{15, "01/03/2024"}}, {}},
  };
  for (const auto& c : cases) {
    const EventCells cells = eventCells(event(c.kind, "01/03/2024", c.check, c.due), a);
    EXPECT_EQ(cells.text[0], "12");
    EXPECT_EQ(cells.text[1], "3");
    EXPECT_EQ(cells.text[2], "FR 123");
    EXPECT_EQ(cells.text[3], "0007");
    EXPECT_EQ(cells.text[5], "Lot A");
    for (int col = 7; col <= 15; ++col) {
      std::string expected;
      for (const auto& [at, text] : c.cells)
        if (at == col) expected = text;
      EXPECT_EQ(cells.text[static_cast<std::size_t>(col)], expected) << c.kind << " col " << col;
      bool red = false;
      for (int r : c.red) red = red || r == col;
      EXPECT_EQ(cells.red[static_cast<std::size_t>(col)], red) << c.kind << " col " << col;
    }
  }
}

TEST(ReproRegister, AnEventIsInThePeriodFromItsFollowUpKeyToItsDate) {
  struct Case {
    const char* what;
    const char* date;
    const char* check;
    const char* due;
    bool in;  // for the period 03/03/2023 to 01/03/2024
  };
  const Case cases[] = {
      {"inside", "10/06/2023", "30/06/2023", "          ", true},
      {"check on the first day", "01/02/2023", "03/03/2023", "          ", true},
      {"check the day before", "01/02/2023", "02/03/2023", "          ", false},
      {"due date brings the key back", "01/02/2023", "30/03/2023", "01/03/2023", false},
      {"due date after the start", "01/06/2022", "__/__/____", "08/03/2023", true},
      {"pregnancy without due date", "01/06/2022", "__/__/____", "__/__/____", true},
      {"zero due date is unset", "01/02/2023", "30/03/2023", "00/00/0000", true},
      {"blank dates", "          ", "          ", "          ", false},
      {"on the last day", "01/03/2024", "          ", "          ", true},
      {"after the last day", "02/03/2024", "          ", "          ", false},
      {"accented date", "é1/03/2024", "          ", "          ", false},
      {"zero bytes", "", "", "", false},
  };
  const std::string start = base::dateKey("03/03/2023"), end = base::dateKey("01/03/2024");
  for (const auto& c : cases) {
    store::ReproRecord r = event(2, c.date, c.check, c.due);
    if (*c.date == '\0') r.EventDate = r.CheckDate = r.DueDate = std::string(10, '\0');
    const store::SlotBytes kept = store::slotOf(r);
    const store::Slot slot = kept.slot();
    EXPECT_EQ(slotInPeriod(slot, start, end), c.in) << c.what;
    // The rule the register has always applied to the decoded record, for any period.
    for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
             {start, end}, {"", end}, {start, ""}, {"2023", "2024"}, {"        ", "99999999"}}) {
      const store::ReproRecord d = store::decode<store::ReproRecord>(slot);
      const bool rule =
          !(base::followUpKey(d.EventDate, d.CheckDate, d.DueDate) < from || base::dateKey(d.EventDate) > to);
      EXPECT_EQ(slotInPeriod(slot, from, to), rule) << c.what << " [" << from << ", " << to << "]";
    }
  }
}

TEST(ReproRegister, ASortReadsFromTheSlotWhatTheCellShows) {
  // A sort keys each row on its cell without writing the row: the fields it reads of the event's
  // slot give the cell the row shows, for every kind (and a kind out of range) and every column.
  HerdAnimal a;
  a.countryCode = "FR";
  a.nationalNo = "123";
  a.workNo = 7;
  a.name = "Belle";
  for (std::int16_t kind = 0; kind <= 11; ++kind) {
    for (const char* due : {"10/12/2024", "__/__/____"}) {
      store::ReproRecord r = event(kind, "01/03/2024", "22/03/2024", due);
      r.Category = "Génisses";
      r.Observation = "Chaleurs discrètes";
      r.MedicRecNo = 4;
      const store::SlotBytes kept = store::slotOf(r);
      const store::Slot slot = kept.slot();
      const EventCells cells = eventCells(r, a);
      for (int col = 0; col < EventCols; ++col)
        EXPECT_EQ(eventCellText(col, eventFieldsFor(col, slot), a), cells.text[static_cast<std::size_t>(col)])
            << "kind " << kind << " due " << due << " col " << col;
      EXPECT_EQ(eventAnimalKey(slot), 3);
    }
  }
}

TEST(ReproRegister, AHerdSortReadsFromTheSlotTheKeyOfTheWholeAnimal) {
  // A sort of the herd grid reads of each female's slot only the fields its column shows: the key
  // is the one her whole record gives, for every column, plain and accented texts, texts with
  // blanks, a birth date missing and an animal not listed (its cells blank).
  struct Case {
    const char* what;
    const char* number;
    const char* name;
    const char* lot;
    const char* category;
    const char* birth;
    const char* breed;
  };
  const Case cases[] = {
      {"plain", "1234567890", "Belle 12", "Lot A", "Vaches", "01/03/2019", "66 Prim'Holstein"},
      {"accented", " 0000000042 ", "Étoile", "Pâture haute", "Génisses", "15/06/2022", "56 Montbéliarde"},
      {"blanks", "   77", "  Olga  ", " ", "", "__/__/____", ""},
      {"not listed", "@@@", "Rousse", "Lot B", "Vaches", "01/01/2020", "12 Normande"},
      {"number zero", "0000000000", "Biche", "Lot C", "Vaches", "01/01/2020", "12 Normande"},
  };
  for (const auto& c : cases) {
    store::AnimalRecord r;
    r.RecNo = 5;
    r.CountryCode = "FR";
    r.NationalNo = c.number;
    r.WorkNo = 321;
    r.Name = c.name;
    r.Lot = c.lot;
    r.Category = c.category;
    r.BirthDate = c.birth;
    r.Breed = c.breed;
    r.Sex = "F";
    const store::SlotBytes kept = store::slotOf(r);
    const store::Slot slot = kept.slot();
    const HerdAnimal whole = herdAnimalAt(slot);
    for (int col = 0; col < HerdCols; ++col) {
      const HerdAnimal read = herdFieldsFor(col, slot);
      const auto key = herdRowKey(col, HerdRow{5, read, nullptr, "20/03/2024"});
      const auto expected = herdRowKey(col, HerdRow{5, whole, nullptr, "20/03/2024"});
      ASSERT_EQ(key.has_value(), expected.has_value()) << c.what << " col " << col;
      if (!key) continue;
      EXPECT_EQ(key->text, expected->text) << c.what << " col " << col;
      EXPECT_EQ(key->absent, expected->absent) << c.what << " col " << col;
    }
  }
}

TEST(ReproRegister, SortKeysKeepRowsWithoutADateLast) {
  // The event register: texts as shown, dates by year first, a cell without a date kept apart.
  EXPECT_EQ(eventSortKey(EventName, "Belle")->text, "Belle");
  EXPECT_EQ(eventSortKey(EventCheck, "31/12/2020")->text, "20201231");
  EXPECT_LT(eventSortKey(EventCheck, "31/12/2020")->text, eventSortKey(EventCheck, "02/01/2021")->text);
  EXPECT_TRUE(eventSortKey(EventAbortion, "")->absent);
  EXPECT_TRUE(eventSortKey(EventCalving, "__/__/____")->absent);
  for (int col : {EventRecNo, EventAnimalNo, EventDate, EventObservation, EventVet, EventPrescription})
    EXPECT_FALSE(eventSortKey(col, "x")) << col;

  // The herd status: "Age" by days from the birth date, no birth date apart.
  const auto k179 = herdSortKey(7, "179 jours", "04/09/2023", "01/03/2024");
  const auto k180 = herdSortKey(7, "5 mois", "03/09/2023", "01/03/2024");
  ASSERT_TRUE(k179 && k180);
  EXPECT_LT(k179->text, k180->text);
  EXPECT_FALSE(k179->absent);
  EXPECT_TRUE(herdSortKey(7, "", "__/__/____", "01/03/2024")->absent);
  EXPECT_TRUE(herdSortKey(9, "", "", "01/03/2024")->absent);
  EXPECT_EQ(herdSortKey(9, "15/02/2024", "", "01/03/2024")->text, "20240215");
  EXPECT_EQ(herdSortKey(8, "10", "", "01/03/2024")->text, "10");
}

class ReproSettings : public TempRoot {};

TEST_F(ReproSettings, ZeroOrEmptyValuesHideTheirColumnsAndAMissingFileHidesNone) {
  EXPECT_FALSE(readColumnSettings().hidesAny());  // no file at all
  put(SettingsFile, "1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1\r\n");
  EXPECT_FALSE(readColumnSettings().hidesAny());
  put(SettingsFile, "0,1,1,1,1,1,1,0,1,,1,1,1,1,1,1,1,1\r\n");  // value 1 means nothing
  auto s = readColumnSettings();
  EXPECT_TRUE(s.hidesAny());
  EXPECT_FALSE(s.shown[EventCheck]);  // value 8, "Voir le"
  EXPECT_FALSE(s.shown[EventDate]);   // value 10, the untitled column
  EXPECT_TRUE(s.shown[EventNationalNo]);
  put(SettingsFile, ",1,1,0\r\n");  // cut short: the columns it does not reach stay shown
  s = readColumnSettings();
  EXPECT_FALSE(s.shown[EventName]);
  EXPECT_TRUE(s.shown[EventLot]);
  EXPECT_TRUE(s.shown[EventPrescription]);
}

TEST_F(ReproSettings, TheEditorWritesValueOneEmpty) {
  std::array<bool, EventCols> shown{};
  shown.fill(true);
  shown[EventLot] = shown[EventOther] = false;
  ASSERT_TRUE(store::makeFolder("Propos/Paramètres"));
  ASSERT_TRUE(writeColumnSettings(shown));
  EXPECT_EQ(get(SettingsFile), ",1,1,1,0,1,1,1,1,1,1,1,1,1,0,1,1,1\r\n");
  const auto back = readColumnSettings();
  EXPECT_FALSE(back.shown[EventLot]);
  EXPECT_FALSE(back.shown[EventOther]);
  EXPECT_TRUE(back.shown[EventCalving]);
}

}  // namespace

namespace {

// A sort reads of each event only the fields its column's row names: on every column, for events
// of every kind with and without their dates, the key from those fields is the key from the whole
// event (a row that left out a field its cell reads would sort on a blank).
TEST(ReproColumns, ASortReadsWhatEachColumnShows) {
  HerdAnimal a;
  a.listed = true;
  a.countryCode = "FR";
  a.nationalNo = "1000000005";
  a.name = "Cannelle";
  a.workNo = 12;
  for (int kind = 1; kind <= 10; ++kind)
    for (bool dated : {true, false}) {
      store::ReproRecord e;
      e.RecNo = static_cast<std::int16_t>(kind);
      e.AnimalKey = 5;
      e.Lot = "Lot " + std::to_string(kind);
      e.Category = "Vache";
      e.EventKind = static_cast<std::int16_t>(kind);
      e.EventDate = "0" + std::to_string(kind % 10) + "/01/2024";
      e.CheckDate = dated ? "21/02/2024" : "__/__/____";
      e.DueDate = dated ? "10/10/2024" : "__/__/____";
      e.Observation = "Obs " + std::to_string(kind);
      e.CalvingRank = 2;
      e.MedicRecNo = static_cast<std::int16_t>(kind % 2);
      e.OrdoRecNo = dated ? 4 : 0;
      const store::SlotBytes bytes = store::slotOf(e);
      const auto whole = store::decode<store::ReproRecord>(bytes.slot());
      for (int col = 0; col < EventCols; ++col) {
        SCOPED_TRACE(std::to_string(kind) + (dated ? " dated, column " : " undated, column ") +
                     std::to_string(col));
        const store::ReproRecord read = eventFieldsFor(col, bytes.slot());
        EXPECT_EQ(read.RecNo, e.RecNo);
        EXPECT_EQ(read.AnimalKey, e.AnimalKey);
        const auto fromFields = eventRowKey(col, EventRow{read, a});
        const auto fromWhole = eventRowKey(col, EventRow{whole, a});
        ASSERT_EQ(fromFields.has_value(), fromWhole.has_value());
        if (fromWhole) {
          EXPECT_EQ(fromFields->text, fromWhole->text);
          EXPECT_EQ(fromFields->absent, fromWhole->absent);
        }
      }
    }
}

}  // namespace
