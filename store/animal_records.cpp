/*
 * Lays out the bytes of the four animal register record types and turns stored codes and national
 * numbers into the texts used to show or match them. Each fields() builds its table once, on its
 * first call, and returns that same table from then on; the generic codec walks it to decode and
 * encode slots. A field's offset is the sum of the widths declared before it, so the order and
 * widths of the builder calls are the file format itself. The helpers after the tables take
 * decoded values, whose texts still carry their padding blanks.
 */
#include "store/animal_records.h"

#include "base/codepage.h"
#include "base/convert.h"

namespace store {

// The widths add up to 1278, the declared Length; the other 10 bytes of a 1288-byte slot belong to
// no field. Inserting or resizing a field moves all later ones, and existing files then decode
// wrongly. NationalNo must keep this exact name and stay a text, because RecordFile finds the
// deletion marker by looking up DeletedKey in this table.
const FieldTable<AnimalRecord>& AnimalRecord::fields() {
  using R = AnimalRecord;
  // Each call starts where the previous one ended: RecNo takes bytes 0 to 1, CountryCode 2 to 3,
  // NationalNo 4 to 23, WorkNo 24 to 25. Text widths count code-page characters of one byte, not
  // UTF-8 bytes.
  static const FieldTable<R> table = TableBuilder<R>()
                                         .int16("RecNo", &R::RecNo)
                                         .text("CountryCode", 2, &R::CountryCode)
                                         .text("NationalNo", 20, &R::NationalNo)
                                         .int16("WorkNo", &R::WorkNo)
                                         .text("Name", 40, &R::Name)
                                         .text("Breed", 40, &R::Breed)
                                         .int16("Destination", &R::Destination)
                                         .int16("HerdType", &R::HerdType)
                                         .text("EntryType", 40, &R::EntryType)
                                         .text("ExitMarker", 1, &R::ExitMarker)
                                         .text("EntryDate", 10, &R::EntryDate)
                                         .text("EntryTime", 5, &R::EntryTime)
                                         .text("EntryWeight", 10, &R::EntryWeight)
                                         .int16("IdentNotifEntrée", &R::IdentNotifEntrée)
                                         .text("NotificationDate", 10, &R::NotificationDate)
                                         .int16("PassportFlag", &R::PassportFlag)
                                         .text("PassportDate", 10, &R::PassportDate)
                                         .text("BirthDate", 10, &R::BirthDate)
                                         .text("BirthTime", 5, &R::BirthTime)
                                         .text("BirthWeight", 10, &R::BirthWeight)
                                         .text("BirthAttendant", 40, &R::BirthAttendant)
                                         .text("BirthNote", 200, &R::BirthNote)
                                         .int16("BirthReserved", &R::BirthReserved)
                                         .text("BirthOrigin", 40, &R::BirthOrigin)
                                         .text("Sex", 3, &R::Sex)
                                         .int16("CalvingEase", &R::CalvingEase)
                                         .text("PurchaseOrigin", 40, &R::PurchaseOrigin)
                                         .text("Carrier", 40, &R::Carrier)
                                         .text("Vehicle", 15, &R::Vehicle)
                                         .text("Invoice", 15, &R::Invoice)
                                         .text("PurchaseHeadCount", 10, &R::PurchaseHeadCount)
                                         .text("PurchaseTotalWeight", 10, &R::PurchaseTotalWeight)
                                         .text("PurchaseUnitWeight", 10, &R::PurchaseUnitWeight)
                                         .text("PurchaseTotalPrice", 10, &R::PurchaseTotalPrice)
                                         .text("PurchaseUnitPrice", 10, &R::PurchaseUnitPrice)
                                         .text("EntryNote", 200, &R::EntryNote)
                                         .text("Category", 40, &R::Category)
                                         .int16("State", &R::State)
                                         .text("Lot", 40, &R::Lot)
                                         .text("Location1", 40, &R::Location1)
                                         .text("Location2", 40, &R::Location2)
                                         .text("LotSince", 10, &R::LotSince)
                                         .text("LotUntil", 10, &R::LotUntil)
                                         .text("LotNote", 80, &R::LotNote)
                                         .text("PhotoRef", 40, &R::PhotoRef)
                                         .int16("Reserved1", &R::Reserved1)
                                         .int16("Reserved2", &R::Reserved2)
                                         .text("Reserved3", 10, &R::Reserved3)
                                         .text("Reserved4", 10, &R::Reserved4)
                                         .text("Reserved5", 40, &R::Reserved5)
                                         .text("Reserved6", 40, &R::Reserved6)
                                         .done();
  return table;
}

// The widths total 657, equal to both Length and SlotLength, so a slot has no spare room for a new
// field. The deletion marker is looked up in ShownNationalNo here, at byte 2.
const FieldTable<ExitRecord>& ExitRecord::fields() {
  using R = ExitRecord;
  static const FieldTable<R> table = TableBuilder<R>()
                                         .int16("RecNo", &R::RecNo)
                                         .text("ShownNationalNo", 20, &R::ShownNationalNo)
                                         .int16("WorkNo", &R::WorkNo)
                                         .text("Name", 40, &R::Name)
                                         .text("Breed", 40, &R::Breed)
                                         .text("ExitType", 40, &R::ExitType)
                                         .text("ExitDestination", 40, &R::ExitDestination)
                                         .text("ExitDate", 10, &R::ExitDate)
                                         .text("ExitTime", 5, &R::ExitTime)
                                         .text("Carrier", 40, &R::Carrier)
                                         .text("Vehicle", 15, &R::Vehicle)
                                         .text("HeadCount", 10, &R::HeadCount)
                                         .text("TotalLiveWeight", 10, &R::TotalLiveWeight)
                                         .text("TotalCarcassWeight", 10, &R::TotalCarcassWeight)
                                         .text("TotalPrice", 10, &R::TotalPrice)
                                         .text("Invoice", 15, &R::Invoice)
                                         .text("CarcassGrade", 10, &R::CarcassGrade)
                                         .text("Score", 10, &R::Score)
                                         .int16("ExitNotified", &R::ExitNotified)
                                         .text("ExitNotificationDate", 10, &R::ExitNotificationDate)
                                         .int16("PassportFlag", &R::PassportFlag)
                                         .text("PassportDate", 10, &R::PassportDate)
                                         .text("Note", 200, &R::Note)
                                         .int16("Reserved1", &R::Reserved1)
                                         .int16("Reserved2", &R::Reserved2)
                                         .text("Reserved3", 10, &R::Reserved3)
                                         .text("Reserved4", 10, &R::Reserved4)
                                         .text("Reserved5", 40, &R::Reserved5)
                                         .text("Reserved6", 40, &R::Reserved6)
                                         .done();
  return table;
}

namespace {

// The four fields of one ancestor block, named "Ancestors[s].Field".
void addAncestor(TableBuilder<GenealogyRecord>& b, int s) {
  using R = GenealogyRecord;
  // fieldNamed returns the first match, so the slot number keeps the blocks' names distinct: s = 3
  // gives "Ancestors[3].Breed".
  const std::string p = "Ancestors[" + std::to_string(s) + "].";
  const auto i = static_cast<std::size_t>(s);
  using A = AncestorEntry;
  // Advances the builder by 40 + 2 + 20 + 40 = 102 bytes, which is AncestorEntry::Length. The 2
  // passed for HerdBookFlag has no effect, since element() takes a number's width from the
  // member's type.
  b.element(p + "Breed", 40, &R::Ancestors, i, &A::Breed)
      .element(p + "HerdBookFlag", 2, &R::Ancestors, i, &A::HerdBookFlag)
      .element(p + "NationalNo", 20, &R::Ancestors, i, &A::NationalNo)
      .element(p + "Name", 40, &R::Ancestors, i, &A::Name);
}

FieldTable<GenealogyRecord> buildGenealogy() {
  using R = GenealogyRecord;
  TableBuilder<R> b;
  // These fields fill 2 + 10 + 2 + 40 + 2 = 56 bytes, which puts the dam's block at byte 56.
  b.int16("RecNo", &R::RecNo)
      .text("ShownNationalNo", 10, &R::ShownNationalNo)
      .int16("WorkNo", &R::WorkNo)
      .text("Name", 40, &R::Name)
      .int16("Reserved0", &R::Reserved0);
  addAncestor(b, DamSlot);
  // Takes bytes 158 and 159, between the end of slot 0 and the start of slot 1. Declared after the
  // loop instead, it would shift the other 13 blocks by two bytes.
  b.int16("DamCalvingRank", &R::DamCalvingRank);
  // Starts at 1 because slot 0 is already laid out. Slot s begins at 160 + 102 * (s - 1), so slot
  // 3 is at 364, and Note follows slot 13 at 1486.
  for (int s = 1; s < AncestorCount; ++s) addAncestor(b, s);
  b.text("Note", 200, &R::Note)
      .int16("Reserved1", &R::Reserved1)
      .int16("Reserved2", &R::Reserved2)
      .text("Reserved3", 10, &R::Reserved3)
      .text("Reserved4", 10, &R::Reserved4)
      .text("Reserved5", 40, &R::Reserved5)
      .text("Reserved6", 40, &R::Reserved6);
  // Moves the table out of the builder; the widths end at 1790, the declared Length.
  return b.done();
}

}  // namespace

const FieldTable<GenealogyRecord>& GenealogyRecord::fields() {
  // The codec's compiled form keeps pointers to the ancestor fields of this very table, so it has
  // to live as long as the program and never be moved or changed.
  static const FieldTable<GenealogyRecord> table = buildGenealogy();
  return table;
}

// The widths total 205, the whole slot. This type declares no DeletedKey, so RecordFile::write
// does not look for a deletion marker before it overwrites a slot.
const FieldTable<AnimalLotRecord>& AnimalLotRecord::fields() {
  using R = AnimalLotRecord;
  static const FieldTable<R> table = TableBuilder<R>()
                                         .int16("RecNo", &R::RecNo)
                                         .text("ShownNationalNo", 20, &R::ShownNationalNo)
                                         .text("Lot", 40, &R::Lot)
                                         .text("Kind", 1, &R::Kind)
                                         .text("Date", 10, &R::Date)
                                         .text("Location1", 40, &R::Location1)
                                         .text("Location2", 40, &R::Location2)
                                         .int16("Reserved1", &R::Reserved1)
                                         .text("Reserved2", 10, &R::Reserved2)
                                         .text("Reserved3", 40, &R::Reserved3)
                                         .done();
  return table;
}

std::string destinationText(std::int16_t destination) {
  // No value is rejected. A slot of zero bytes decodes to 0 and so reads as "Reproduction".
  return destination == DestinationReproduction ? "Reproduction" : "Engraissement";
}

std::string herdTypeText(std::int16_t herdType) { return herdType == HerdDairy ? "Laitier" : "Allaitant"; }

bool hasLeft(const AnimalRecord& a) {
  // One character wide: anything but the blank, a zero byte of a never-written field included,
  // marks an animal that has left.
  return !a.ExitMarker.empty() && a.ExitMarker != ExitMarkerPresent;
}

// The blanks padding a short country code stay inside the result: "F " and "123" give "F  123",
// with two blanks.
std::string shownNationalNo(std::string_view countryCode, std::string_view nationalNo) {
  std::string s(countryCode);
  s += ' ';
  s += base::rtrim(nationalNo);
  // Trimming both ends drops the separator when one part is blank: a blank country code leaves the
  // number alone, and "FR" with a blank number gives "FR".
  return base::trim(s);
}

std::string shownNationalNo(const AnimalRecord& a) { return shownNationalNo(a.CountryCode, a.NationalNo); }

// "FR 1234567890" becomes "FR 1234567". Cut a full number this way before comparing it with a
// genealogy record; numbers that differ only later become equal.
std::string genealogyShownNationalNo(std::string_view shown) { return base::leftChars(shown, 10); }

// A number made up of zeros is skipped as well.
bool isListedNationalNo(std::string_view nationalNo) { return base::val(nationalNo) != 0; }

}  // namespace store
