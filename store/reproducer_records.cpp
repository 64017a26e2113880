/*
 * Lays out a catalogue entry and names, shows, recognises and deletes one. The field table is
 * built at first use by buildReproducer, where the order of the calls gives each field its place
 * in the record. Deletion leans on that table too: it encodes a fresh entry, then looks up where
 * the ancestors begin.
 */
#include "store/reproducer_records.h"

#include <algorithm>

#include "base/convert.h"
#include "store/records.h"

namespace store {

const char* catalogueFile(Catalogue c) {
  return c == Catalogue::Females ? BreedingFemalesFile : BreedingMalesFile;
}

const char* catalogueCounterFile(Catalogue c) {
  return c == Catalogue::Females ? BreedingFemalesCounterFile : BreedingMalesCounterFile;
}

namespace {

// The four fields of one ancestor block, named "Ancestors[s].Field".
void addAncestor(TableBuilder<ReproducerRecord>& b, int s) {
  using R = ReproducerRecord;
  using A = AncestorEntry;
  const std::string p = "Ancestors[" + std::to_string(s) + "].";
  const auto i = static_cast<std::size_t>(s);
  b.element(p + "Breed", 40, &R::Ancestors, i, &A::Breed)
      .element(p + "HerdBookFlag", 2, &R::Ancestors, i, &A::HerdBookFlag)
      .element(p + "NationalNo", 20, &R::Ancestors, i, &A::NationalNo)
      .element(p + "Name", 40, &R::Ancestors, i, &A::Name);
}

FieldTable<ReproducerRecord> buildReproducer() {
  using R = ReproducerRecord;
  TableBuilder<R> b;
  b.int16("RecNo", &R::RecNo)
      .text("Name", 40, &R::Name)
      .text("Country", 2, &R::Country)
      .text("NationalNo", 15, &R::NationalNo)
      .text("Breed", 40, &R::Breed)
      .int16("HerdBook", &R::HerdBook)
      .text("Origin", 40, &R::Origin)
      .int16("Spare1", &R::Spare1)
      .int16("Spare2", &R::Spare2)
      .text("Spare3", 40, &R::Spare3)
      .text("Spare4", 40, &R::Spare4);
  // This block stands apart because CalvingRank lies between it and the others. At 102 bytes each,
  // the first block covers 225 to 326, the rank 327 and 328, and the next block starts at 329.
  addAncestor(b, DamSlot);
  b.int16("CalvingRank", &R::CalvingRank);
  for (int s = 1; s < AncestorCount; ++s) addAncestor(b, s);
  b.text("Obs", 200, &R::Obs)
      .int16("Spare5", &R::Spare5)
      .int16("Spare6", &R::Spare6)
      .text("Spare7", 10, &R::Spare7)
      .text("Spare8", 10, &R::Spare8)
      .text("Spare9", 40, &R::Spare9)
      .text("Spare10", 40, &R::Spare10);
  return b.done();
}

}  // namespace

const FieldTable<ReproducerRecord>& ReproducerRecord::fields() {
  static const FieldTable<ReproducerRecord> table = buildReproducer();
  return table;
}

// Only the number is trimmed; an empty one leaves the country followed by a blank.
std::string shownNationalNo(const ReproducerRecord& r) {
  std::string s = r.Country;
  s += ' ';
  s += base::trim(r.NationalNo);
  return s;
}

bool isDeletedEntry(const ReproducerRecord& r) { return isDeleted(r.Name); }

}  // namespace store

namespace store {

std::string deletedEntryBytes(std::int16_t recNo, const std::string& country, const std::string& nationalNo,
                              const std::string& breed, const std::string& origin) {
  ReproducerRecord r;
  r.RecNo = recNo;
  r.Name = "@@@";
  r.Country = country;
  r.NationalNo = nationalNo;
  r.Breed = breed;
  r.Origin = origin;
  std::string bytes = encode(r);
  // Looked up under the name addAncestor builds, so the two spellings must agree. The fields
  // before it add up to 225 bytes; the fill also zeroes CalvingRank, the note and the later
  // spares.
  const std::size_t from = fieldNamed<ReproducerRecord>("Ancestors[0].Breed").offset;
  std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.end(), '\0');
  return bytes;
}

}  // namespace store
