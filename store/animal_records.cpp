#include "store/animal_records.h"

#include "base/codepage.h"
#include "base/convert.h"

namespace store {

const FieldTable<AnimalRecord>& AnimalRecord::fields() {
  using R = AnimalRecord;
  static const FieldTable<R> table =
      TableBuilder<R>()
          .int16("RecNo", [](R& r) { return &r.RecNo; })
          .text("CountryCode", 2, [](R& r) { return &r.CountryCode; })
          .text("NationalNo", 20, [](R& r) { return &r.NationalNo; })
          .int16("WorkNo", [](R& r) { return &r.WorkNo; })
          .text("Name", 40, [](R& r) { return &r.Name; })
          .text("Breed", 40, [](R& r) { return &r.Breed; })
          .int16("Destination", [](R& r) { return &r.Destination; })
          .int16("HerdType", [](R& r) { return &r.HerdType; })
          .text("EntryType", 40, [](R& r) { return &r.EntryType; })
          .text("ExitMarker", 1, [](R& r) { return &r.ExitMarker; })
          .text("EntryDate", 10, [](R& r) { return &r.EntryDate; })
          .text("EntryTime", 5, [](R& r) { return &r.EntryTime; })
          .text("EntryWeight", 10, [](R& r) { return &r.EntryWeight; })
          .int16("IdentNotifEntrée", [](R& r) { return &r.IdentNotifEntrée; })
          .text("NotificationDate", 10, [](R& r) { return &r.NotificationDate; })
          .int16("PassportFlag", [](R& r) { return &r.PassportFlag; })
          .text("PassportDate", 10, [](R& r) { return &r.PassportDate; })
          .text("BirthDate", 10, [](R& r) { return &r.BirthDate; })
          .text("BirthTime", 5, [](R& r) { return &r.BirthTime; })
          .text("BirthWeight", 10, [](R& r) { return &r.BirthWeight; })
          .text("BirthAttendant", 40, [](R& r) { return &r.BirthAttendant; })
          .text("BirthNote", 200, [](R& r) { return &r.BirthNote; })
          .int16("BirthReserved", [](R& r) { return &r.BirthReserved; })
          .text("BirthOrigin", 40, [](R& r) { return &r.BirthOrigin; })
          .text("Sex", 3, [](R& r) { return &r.Sex; })
          .int16("CalvingEase", [](R& r) { return &r.CalvingEase; })
          .text("PurchaseOrigin", 40, [](R& r) { return &r.PurchaseOrigin; })
          .text("Carrier", 40, [](R& r) { return &r.Carrier; })
          .text("Vehicle", 15, [](R& r) { return &r.Vehicle; })
          .text("Invoice", 15, [](R& r) { return &r.Invoice; })
          .text("PurchaseHeadCount", 10, [](R& r) { return &r.PurchaseHeadCount; })
          .text("PurchaseTotalWeight", 10, [](R& r) { return &r.PurchaseTotalWeight; })
          .text("PurchaseUnitWeight", 10, [](R& r) { return &r.PurchaseUnitWeight; })
          .text("PurchaseTotalPrice", 10, [](R& r) { return &r.PurchaseTotalPrice; })
          .text("PurchaseUnitPrice", 10, [](R& r) { return &r.PurchaseUnitPrice; })
          .text("EntryNote", 200, [](R& r) { return &r.EntryNote; })
          .text("Category", 40, [](R& r) { return &r.Category; })
          .int16("State", [](R& r) { return &r.State; })
          .text("Lot", 40, [](R& r) { return &r.Lot; })
          .text("Location1", 40, [](R& r) { return &r.Location1; })
          .text("Location2", 40, [](R& r) { return &r.Location2; })
          .text("LotSince", 10, [](R& r) { return &r.LotSince; })
          .text("LotUntil", 10, [](R& r) { return &r.LotUntil; })
          .text("LotNote", 80, [](R& r) { return &r.LotNote; })
          .text("PhotoRef", 40, [](R& r) { return &r.PhotoRef; })
          .int16("Reserved1", [](R& r) { return &r.Reserved1; })
          .int16("Reserved2", [](R& r) { return &r.Reserved2; })
          .text("Reserved3", 10, [](R& r) { return &r.Reserved3; })
          .text("Reserved4", 10, [](R& r) { return &r.Reserved4; })
          .text("Reserved5", 40, [](R& r) { return &r.Reserved5; })
          .text("Reserved6", 40, [](R& r) { return &r.Reserved6; })
          .done();
  return table;
}

const FieldTable<ExitRecord>& ExitRecord::fields() {
  using R = ExitRecord;
  static const FieldTable<R> table =
      TableBuilder<R>()
          .int16("RecNo", [](R& r) { return &r.RecNo; })
          .text("ShownNationalNo", 20, [](R& r) { return &r.ShownNationalNo; })
          .int16("WorkNo", [](R& r) { return &r.WorkNo; })
          .text("Name", 40, [](R& r) { return &r.Name; })
          .text("Breed", 40, [](R& r) { return &r.Breed; })
          .text("ExitType", 40, [](R& r) { return &r.ExitType; })
          .text("ExitDestination", 40, [](R& r) { return &r.ExitDestination; })
          .text("ExitDate", 10, [](R& r) { return &r.ExitDate; })
          .text("ExitTime", 5, [](R& r) { return &r.ExitTime; })
          .text("Carrier", 40, [](R& r) { return &r.Carrier; })
          .text("Vehicle", 15, [](R& r) { return &r.Vehicle; })
          .text("HeadCount", 10, [](R& r) { return &r.HeadCount; })
          .text("TotalLiveWeight", 10, [](R& r) { return &r.TotalLiveWeight; })
          .text("TotalCarcassWeight", 10, [](R& r) { return &r.TotalCarcassWeight; })
          .text("TotalPrice", 10, [](R& r) { return &r.TotalPrice; })
          .text("Invoice", 15, [](R& r) { return &r.Invoice; })
          .text("CarcassGrade", 10, [](R& r) { return &r.CarcassGrade; })
          .text("Score", 10, [](R& r) { return &r.Score; })
          .int16("ExitNotified", [](R& r) { return &r.ExitNotified; })
          .text("ExitNotificationDate", 10, [](R& r) { return &r.ExitNotificationDate; })
          .int16("PassportFlag", [](R& r) { return &r.PassportFlag; })
          .text("PassportDate", 10, [](R& r) { return &r.PassportDate; })
          .text("Note", 200, [](R& r) { return &r.Note; })
          .int16("Reserved1", [](R& r) { return &r.Reserved1; })
          .int16("Reserved2", [](R& r) { return &r.Reserved2; })
          .text("Reserved3", 10, [](R& r) { return &r.Reserved3; })
          .text("Reserved4", 10, [](R& r) { return &r.Reserved4; })
          .text("Reserved5", 40, [](R& r) { return &r.Reserved5; })
          .text("Reserved6", 40, [](R& r) { return &r.Reserved6; })
          .done();
  return table;
}

namespace {

// The four fields of one ancestor block, named "Ancestors[s].Field".
void addAncestor(TableBuilder<GenealogyRecord>& b, int s) {
  using R = GenealogyRecord;
  const std::string p = "Ancestors[" + std::to_string(s) + "].";
  const auto i = static_cast<std::size_t>(s);
  b.text(p + "Breed", 40, [i](R& r) { return &r.Ancestors[i].Breed; })
      .int16(p + "HerdBookFlag", [i](R& r) { return &r.Ancestors[i].HerdBookFlag; })
      .text(p + "NationalNo", 20, [i](R& r) { return &r.Ancestors[i].NationalNo; })
      .text(p + "Name", 40, [i](R& r) { return &r.Ancestors[i].Name; });
}

FieldTable<GenealogyRecord> buildGenealogy() {
  using R = GenealogyRecord;
  TableBuilder<R> b;
  b.int16("RecNo", [](R& r) { return &r.RecNo; })
      .text("ShownNationalNo", 10, [](R& r) { return &r.ShownNationalNo; })
      .int16("WorkNo", [](R& r) { return &r.WorkNo; })
      .text("Name", 40, [](R& r) { return &r.Name; })
      .int16("Reserved0", [](R& r) { return &r.Reserved0; });
  addAncestor(b, DamSlot);
  b.int16("DamCalvingRank", [](R& r) { return &r.DamCalvingRank; });
  for (int s = 1; s < AncestorCount; ++s) addAncestor(b, s);
  b.text("Note", 200, [](R& r) { return &r.Note; })
      .int16("Reserved1", [](R& r) { return &r.Reserved1; })
      .int16("Reserved2", [](R& r) { return &r.Reserved2; })
      .text("Reserved3", 10, [](R& r) { return &r.Reserved3; })
      .text("Reserved4", 10, [](R& r) { return &r.Reserved4; })
      .text("Reserved5", 40, [](R& r) { return &r.Reserved5; })
      .text("Reserved6", 40, [](R& r) { return &r.Reserved6; });
  return b.done();
}

}  // namespace

const FieldTable<GenealogyRecord>& GenealogyRecord::fields() {
  static const FieldTable<GenealogyRecord> table = buildGenealogy();
  return table;
}

const FieldTable<AnimalLotRecord>& AnimalLotRecord::fields() {
  using R = AnimalLotRecord;
  static const FieldTable<R> table =
      TableBuilder<R>()
          .int16("RecNo", [](R& r) { return &r.RecNo; })
          .text("ShownNationalNo", 20, [](R& r) { return &r.ShownNationalNo; })
          .text("Lot", 40, [](R& r) { return &r.Lot; })
          .text("Kind", 1, [](R& r) { return &r.Kind; })
          .text("Date", 10, [](R& r) { return &r.Date; })
          .text("Location1", 40, [](R& r) { return &r.Location1; })
          .text("Location2", 40, [](R& r) { return &r.Location2; })
          .int16("Reserved1", [](R& r) { return &r.Reserved1; })
          .text("Reserved2", 10, [](R& r) { return &r.Reserved2; })
          .text("Reserved3", 40, [](R& r) { return &r.Reserved3; })
          .done();
  return table;
}

std::string destinationText(std::int16_t destination) {
  return destination == DestinationReproduction ? "Reproduction" : "Engraissement";
}

std::string herdTypeText(std::int16_t herdType) {
  return herdType == HerdDairy ? "Laitier" : "Allaitant";
}

bool hasLeft(const AnimalRecord& a) {
  // One character wide: anything but the blank, a zero byte of a never-written field included,
  // marks an animal that has left.
  return !a.ExitMarker.empty() && a.ExitMarker != ExitMarkerPresent;
}

std::string shownNationalNo(std::string_view countryCode, std::string_view nationalNo) {
  std::string s(countryCode);
  s += ' ';
  s += base::rtrim(nationalNo);
  return base::trim(s);
}

std::string shownNationalNo(const AnimalRecord& a) {
  return shownNationalNo(a.CountryCode, a.NationalNo);
}

std::string genealogyShownNationalNo(std::string_view shown) {
  return base::leftChars(shown, 10);
}

bool isListedNationalNo(std::string_view nationalNo) { return base::val(nationalNo) != 0; }

}  // namespace store
