/*
 * Checks the byte layout of medicine, intervention, prescription line and building records, then
 * writes, deletes and lists such records through files under a temporary root. Each register pairs
 * a file of fixed-length records, numbered from 1, with a text counter, and the list readers stop
 * at the smaller of the two. Writes pass through a commit, and the results are checked both as
 * decoded records and as raw bytes. Those raw-byte checks cut the files at the offsets that the
 * layout tests assert, so a change of layout must be carried into both.
 */
#include <gtest/gtest.h>

#include <string>

#include "layout.h"
#include "store/records.h"
#include "temp_root.h"
#include "tests/unit/support/committed.h"

using namespace store;

TEST(MedicineRecordLayout, FieldsSitAtTheirOffsets) {
  // Each entry is name, offset and width. The fields follow one another without padding, so each
  // offset is the previous offset plus the previous width: DoseQty at 162 is 10 wide, which puts
  // DoseUnit at 172. Widening one field moves all those after it.
  store_test::expectLayout<MedicineRecord>({
      {"RecNo", 0, 2},
      {"ProductName", 2, 40},
      {"ActiveSubstance", 42, 40},
      {"AdministrationMode", 82, 40},
      {"Packaging", 122, 40},
      {"DoseQty", 162, 10},
      {"DoseUnit", 172, 10},
      {"DosePer", 182, 20},
      {"TimesPerDay", 202, 10},
      {"FrequencyMode", 212, 2},
      {"FrequencyDays", 214, 10},
      {"MilkWithdrawalDays", 224, 10},
      {"MeatWithdrawalDays", 234, 10},
      {"MilkingsDiscarded", 244, 10},
      {"Use", 254, 2},
      {"Indication", 256, 40},
      {"Observations", 296, 200},
      {"Supplier", 496, 40},
      {"Invoice", 536, 20},
      {"PurchaseDate", 556, 10},
      {"UnitCost", 566, 10},
      {"TotalQty", 576, 10},
      {"ExpiryDate", 586, 10},
      {"Reserved1", 596, 40},
      {"Reserved2", 636, 40},
      {"Reserved3", 676, 10},
      {"Reserved4", 686, 10},
  });
  // The last field ends at 686 + 10 = 696. This is also the stride between records, so record 2
  // starts at byte 696 of the file.
  EXPECT_EQ(MedicineRecord::Length, 696u);
}

// The two boxes and the stored value are not exact inverses: with neither box ticked, the value
// stored is Curative, and it reads back with the curative box ticked.
TEST(MedicineCodes, UseBoxesAndFrequencyReadBack) {
  struct Case {
    bool preventive, curative;
    TreatmentUse stored;
    bool backP, backC;
  };
  const Case cases[] = {
      {true, false, TreatmentUse::Preventive, true, false},
      {true, true, TreatmentUse::PreventiveAndCurative, true, true},
      {false, true, TreatmentUse::Curative, false, true},
      {false, false, TreatmentUse::Curative, false, true},  // neither box: curative
  };
  for (const auto& c : cases) {
    const auto stored = treatmentUse(c.preventive, c.curative);
    EXPECT_EQ(stored, c.stored) << c.preventive << c.curative;
    const auto back = useBoxes(static_cast<std::int16_t>(stored));
    EXPECT_EQ(back.preventive, c.backP);
    EXPECT_EQ(back.curative, c.backC);
  }
  // A number that matches none of the stored uses still gives a usable pair of boxes: 7 reads as
  // curative alone.
  EXPECT_EQ(useBoxes(7).curative, true);
  EXPECT_EQ(useBoxes(7).preventive, false);
  // Zero selects ForDays. The other values tried, 1 and the unexpected 5, both read as EveryDays,
  // so an odd value in a file does not fail the read.
  EXPECT_EQ(frequencyMode(0), FrequencyMode::ForDays);
  EXPECT_EQ(frequencyMode(1), FrequencyMode::EveryDays);
  EXPECT_EQ(frequencyMode(5), FrequencyMode::EveryDays);
}

class MedicineFile : public store_test::TempRoot {
 protected:
  void SetUp() override {
    TempRoot::SetUp();
    // The files are written below this folder, so it has to exist before a test body runs. A fatal
    // failure here makes the test framework skip the body.
    ASSERT_TRUE(makeFolder("Propos/Sanitaire"));
  }
  // RecNo is left at its default, because appendMedicine assigns it. The rewrite test also relies
  // on this to get a card that has no record number.
  static MedicineRecord medicine(const std::string& name) {
    MedicineRecord r;
    r.ProductName = name;
    r.DoseUnit = "millilitres";  // 11 characters: cut to 10
    r.PurchaseDate = "__/__/____";
    return r;
  }
};

TEST_F(MedicineFile, AppendWritesRecordThenCounterAndListingSkipsDeleted) {
  auto a = medicine("Alpha");
  // The lambda captures the card by reference, so the number given by the append is visible in it
  // afterwards.
  ASSERT_TRUE(committed([&](Commit& commit) { return appendMedicine(commit, a); }));
  EXPECT_EQ(a.RecNo, 1);
  EXPECT_EQ(get(MedicineCountFile), "1\r\n");
  const std::string bytes = get(MedicinesFile);
  ASSERT_EQ(bytes.size(), 696u);
  // The record number is a 16-bit integer with its low byte first, so 1 is stored as 01 00. The
  // explicit length 2 is needed because the literal would otherwise end at the zero byte.
  EXPECT_EQ(bytes.substr(0, 2), std::string("\x01\x00", 2));
  EXPECT_EQ(bytes.substr(172, 10), "millilitre");
  // The four reserved fields, 40 + 40 + 10 + 10 bytes from offset 596, are written as blanks and
  // not as zeros.
  EXPECT_EQ(bytes.substr(596, 100), std::string(100, ' '));

  auto b = medicine("Beta");
  ASSERT_TRUE(committed([&](Commit& commit) { return appendMedicine(commit, b); }));
  EXPECT_EQ(b.RecNo, 2);
  // The deletion is given the record as it now stands on disk along with its number.
  ASSERT_TRUE(committed([&](store::Commit& c) { return store::deleteMedicine(c, 1, readMedicine(1)); }));
  EXPECT_EQ(get(MedicineCountFile), "2\r\n");  // a deletion keeps the counter
  // Deletion marks the record in place: the 40 bytes of ProductName at offset 2 become "@@@" and
  // 37 blanks. The record keeps its slot, so the numbers of the following ones do not shift.
  EXPECT_EQ(get(MedicinesFile).substr(2, 40), "@@@" + std::string(37, ' '));

  const auto list = listMedicines();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].recNo, 2);
  // Only the first characters are compared, so the padding that fills the 40-byte name does not
  // matter.
  EXPECT_EQ(list[0].name.substr(0, 4), "Beta");

  // The next medicine never takes a deleted slot.
  auto c = medicine("Gamma");
  // The new number comes from the counter, still 2 after the deletion, and not from the single
  // medicine listed: 2 + 1 gives 3.
  ASSERT_TRUE(committed([&](Commit& commit) { return appendMedicine(commit, c); }));
  EXPECT_EQ(c.RecNo, 3);
}

TEST_F(MedicineFile, RewriteChangesItsOwnRecordOnly) {
  auto a = medicine("Alpha"), b = medicine("Beta");
  ASSERT_TRUE(committed([&](Commit& commit) { return appendMedicine(commit, a); }));
  ASSERT_TRUE(committed([&](Commit& commit) { return appendMedicine(commit, b); }));
  const std::string before = get(MedicinesFile);
  a.UnitCost = "12.5";
  // The append has set a.RecNo to 1, and that number selects the record to rewrite.
  ASSERT_TRUE(committed([&](store::Commit& c) { return store::rewriteMedicine(c, a); }));
  const std::string after = get(MedicinesFile);
  // Everything from byte 696 on belongs to record 2 and must be identical to the copy taken
  // before.
  EXPECT_EQ(after.substr(696), before.substr(696));
  EXPECT_EQ(after.substr(566, 10), "12.5      ");
  EXPECT_FALSE(committed([&](store::Commit& c) {
    return store::rewriteMedicine(c, medicine("Sans numéro"));
  }));  // RecNo 0 names no record
}

TEST_F(MedicineFile, ListingReadsNoFurtherThanCounterOrFile) {
  auto a = medicine("Alpha"), b = medicine("Beta");
  ASSERT_TRUE(committed([&](Commit& commit) { return appendMedicine(commit, a); }));
  ASSERT_TRUE(committed([&](Commit& commit) { return appendMedicine(commit, b); }));
  put(MedicineCountFile, "1\r\n");  // a record beyond the counter is not listed
  EXPECT_EQ(listMedicines().size(), 1u);
  put(MedicineCountFile, "9\r\n");  // a counter beyond the file lists what the file holds
  EXPECT_EQ(listMedicines().size(), 2u);
  // A record left beyond the counter by an interrupted save is written over by the next append,
  // never counted.
  put(MedicineCountFile, "1\r\n");
  // With the counter put back to 1, the append takes number 2 and overwrites Beta. The file still
  // holds two records and the counter is 2 again, so the listing returns two medicines, not three.
  auto c = medicine("Gamma");
  ASSERT_TRUE(committed([&](Commit& commit) { return appendMedicine(commit, c); }));
  EXPECT_EQ(c.RecNo, 2);
  EXPECT_EQ(listMedicines().size(), 2u);
}

TEST(HealthRegisterLayouts, FieldsSitAtTheirOffsets) {
  store_test::expectLayout<MedicRecord>({
      {"RecNo", 0, 2},
      {"AnimalKey", 2, 2},
      {"ShownNationalNo", 4, 20},
      {"WorkNo", 24, 2},
      {"Name", 26, 40},
      {"Lot", 66, 40},
      {"InterventionDate", 106, 10},
      {"InterventionKind", 116, 2},
      {"Practitioner", 118, 40},
      {"Affection", 158, 40},
      {"PrescriptionNo", 198, 20},
      {"Cost", 218, 10},
      {"Analyses", 228, 200},
      {"Observation", 428, 200},
      {"TreatmentStart", 628, 10},
      {"TreatmentEnd", 638, 10},
      {"Recall", 648, 10},
      {"MilkWithdrawalDays", 658, 10},
      {"MeatWithdrawalDays", 668, 10},
      {"MilkingsDiscarded", 678, 10},
      {"Reserved1", 688, 40},
      {"Reserved2", 728, 40},
      {"Reserved3", 768, 10},
      {"Reserved4", 778, 10},
  });
  // The last field ends at 778 + 10 = 788, the size of the blanked record built in a later test.
  EXPECT_EQ(MedicRecord::Length, 788u);

  // A prescription line is a medicine card with the prescription number after the record number
  // and the three treatment dates before the reserved fields: each catalogue field sits 20 bytes
  // further on.
  for (const char* name : {"ProductName",
                           "ActiveSubstance",
                           "AdministrationMode",
                           "Packaging",
                           "DoseQty",
                           "DoseUnit",
                           "DosePer",
                           "TimesPerDay",
                           "FrequencyMode",
                           "FrequencyDays",
                           "MilkWithdrawalDays",
                           "MeatWithdrawalDays",
                           "MilkingsDiscarded",
                           "Use",
                           "Indication",
                           "Observations",
                           "Supplier",
                           "Invoice",
                           "PurchaseDate",
                           "UnitCost",
                           "TotalQty",
                           "ExpiryDate"}) {
    // For example, ProductName moves from 2 to 22 and ExpiryDate from 586 to 606. A catalogue
    // field moved or resized in one record type must be changed in the other as well.
    const auto& line = fieldNamed<OrdoMedicRecord>(name);
    const auto& card = fieldNamed<MedicineRecord>(name);
    EXPECT_EQ(line.offset, card.offset + 20) << name;
    EXPECT_EQ(line.width, card.width) << name;
  }
  // This list has gaps, such as bytes 62 to 182. The fields that lie there are covered by the
  // comparison with the medicine card above.
  store_test::expectLayout<OrdoMedicRecord>({
      {"RecNo", 0, 2},
      {"PrescriptionNo", 2, 20},
      {"ProductName", 22, 40},
      {"DoseQty", 182, 10},
      {"FrequencyMode", 232, 2},
      {"Use", 274, 2},
      {"Observations", 316, 200},
      {"ExpiryDate", 606, 10},
      {"TreatmentStart", 616, 10},
      {"TreatmentEnd", 626, 10},
      {"RecallDate", 636, 10},
      {"Reserved1", 646, 40},
      {"Reserved2", 686, 40},
      {"Reserved3", 726, 10},
      {"Reserved4", 736, 10},
  });
  // The 696 bytes of a medicine card, plus 20 for the prescription number and 30 for the three
  // dates, make 746.
  EXPECT_EQ(OrdoMedicRecord::Length, 746u);

  store_test::expectLayout<BatimentsRecord>({
      {"Building", 0, 40},
      {"Intervention", 40, 40},
      {"Date", 80, 10},
      {"Cost", 90, 10},
      {"Observation", 100, 200},
      {"Reserved1", 300, 2},
      {"Reserved2", 302, 10},
      {"Reserved3", 312, 40},
  });
  EXPECT_EQ(BatimentsRecord::Length, 352u);
}

TEST(HealthRegisterLayouts, BlankedInterventionReadsAsDeletedWithRecordNumberZero) {
  // The register's deletion writes "@@@" and blanks over the national number and zero bytes
  // everywhere else.
  std::string bytes(788, '\0');
  // ShownNationalNo starts at offset 4 and is 20 wide: 3 marker characters and 17 blanks fill it
  // exactly, leaving the string at 788 bytes.
  bytes.replace(4, 20, "@@@" + std::string(17, ' '));
  const auto r = decode<MedicRecord>(bytes);
  EXPECT_EQ(r.RecNo, 0);
  EXPECT_TRUE(isDeleted(r.ShownNationalNo));
  // Decoding keeps zero bytes as they are: a blanked text field is 40 zero characters, not an
  // empty string, so a test for emptiness would miss it.
  EXPECT_EQ(r.Affection, std::string(40, '\0'));
}

class HealthRegisterFiles : public store_test::TempRoot {
 protected:
  void SetUp() override {
    TempRoot::SetUp();
    ASSERT_TRUE(makeFolder("Sanitaire"));
  }
};

TEST_F(HealthRegisterFiles, ReadersStopAtTheSmallerOfCounterAndFile) {
  MedicRecord m;
  m.ShownNationalNo = "FR 1234567890";
  for (std::int16_t k = 1; k <= 3; ++k) {
    m.RecNo = k;
    // The records are written straight to their positions without touching the counter, which lets
    // the checks below set the counter independently of the file.
    ASSERT_TRUE(committedWrite(RecordFile<MedicRecord>(InterventionsFile), k, m));
  }
  EXPECT_TRUE(readInterventions().empty());  // no counter: nothing counted
  put(InterventionCountFile, "2\r\n");
  ASSERT_EQ(readInterventions().size(), 2u);
  // The list is indexed from 0 while records are numbered from 1, so index 1 holds record 2.
  EXPECT_EQ(readInterventions()[1].RecNo, 2);
  put(InterventionCountFile, "40\r\n");  // a counter beyond the file reads what the file holds
  EXPECT_EQ(readInterventions().size(), 3u);
  EXPECT_EQ(readIntervention(3).RecNo, 3);
  EXPECT_EQ(readIntervention(9).RecNo, 0);  // beyond the file: a blank record

  OrdoMedicRecord line;
  line.PrescriptionNo = "105";
  line.TreatmentStart = "17/03/2023";
  ASSERT_TRUE(committedWrite(RecordFile<OrdoMedicRecord>(PrescriptionLinesFile), 1, line));
  put(PrescriptionLineCountFile, "1\r\n");
  ASSERT_EQ(readPrescriptionLines().size(), 1u);
  // The date has exactly 10 characters, the width of its field, so it compares equal without any
  // padding.
  EXPECT_EQ(readPrescriptionLine(1).TreatmentStart, "17/03/2023");
  EXPECT_EQ(get(PrescriptionLinesFile).substr(2, 20), "105" + std::string(17, ' '));

  // A truncated building file: the half record reads as far as it goes.
  BatimentsRecord b;
  b.Building = "Stabulation";
  b.Cost = "12.5";
  ASSERT_TRUE(committedWrite(RecordFile<BatimentsRecord>(BuildingSanitationFile), 1, b));
  ASSERT_TRUE(committedWrite(RecordFile<BatimentsRecord>(BuildingSanitationFile), 2, b));
  // Cuts the file to 412 bytes: record 1 whole, then 60 bytes of record 2. Those 60 hold its
  // Building field and the first 20 bytes of Intervention, while Cost, at offset 90, is lost.
  put(BuildingSanitationFile, get(BuildingSanitationFile).substr(0, 352 + 60));
  put(BuildingSanitationCountFile, "2\r\n");
  const auto all = readBuildingSanitation();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].Cost.substr(0, 4), "12.5");
  EXPECT_EQ(all[1].Building.substr(0, 11), "Stabulation");
  // The missing part of the half record reads as zero bytes, where a field written empty would
  // hold blanks.
  EXPECT_EQ(all[1].Cost, std::string(10, '\0'));
}

// A saved line and its copies for the other animals of the intervention: deleting one deletes
// them all, and a write that fails leaves every line as it was.
TEST_F(HealthRegisterFiles, DeletingALineDeletesItsCopiesAllOrNone) {
  auto line = [](std::int16_t recNo, const char* number, const char* product) {
    OrdoMedicRecord l;
    l.RecNo = recNo;
    l.PrescriptionNo = number;
    l.ProductName = product;
    l.TreatmentStart = "17/03/2023";
    return l;
  };
  const OrdoMedicRecord lines[] = {
      line(1, "105", "Pénicilline"),  // copies 1, 3, 5
      line(2, "105", "Oxytocine"),    // another product of the same prescription
      line(3, "105", "Pénicilline"), line(4, "106", "Pénicilline"),  // another prescription
      line(5, "105", "Pénicilline"),
  };
  RecordFile<OrdoMedicRecord> file(PrescriptionLinesFile);
  for (const auto& l : lines) ASSERT_TRUE(committedWrite(file, l.RecNo, l));
  put(PrescriptionLineCountFile, "5\r\n");
  const std::string before = get(PrescriptionLinesFile);

  // The fault hits the second write, when one copy has already been handled, so the check shows
  // that a partly done deletion leaves no trace in the file.
  store::injectFault(store::Fault::Write, 2, ENOSPC);  // the second copy cannot be marked
  const WriteResult failed = committed([](Commit& c) { return deleteLineAndCopies(c, 3); });
  // The fault is cleared before the deletion is tried again, so that it cannot affect the later
  // writes.
  store::clearFault();
  EXPECT_EQ(failed.error(), ENOSPC);
  EXPECT_EQ(get(PrescriptionLinesFile), before);

  ASSERT_TRUE(committed([](Commit& c) { return deleteLineAndCopies(c, 3); }).ok());
  std::string kept;
  for (const auto& l : readPrescriptionLines())
    kept += isDeleted(l.PrescriptionNo) ? "-" : std::to_string(l.RecNo);
  EXPECT_EQ(kept, "-2-4-");
  EXPECT_EQ(readPrescriptionLine(1).ProductName, std::string(40, '\0'));  // a deleted line: zeros

  // A line beyond the counter, or already deleted, deletes nothing.
  const std::string after = get(PrescriptionLinesFile);
  EXPECT_TRUE(committed([](Commit& c) { return deleteLineAndCopies(c, 6); }).ok());
  EXPECT_TRUE(committed([](Commit& c) { return deleteLineAndCopies(c, 1); }).ok());
  EXPECT_EQ(get(PrescriptionLinesFile), after);
}
