#pragma once
// The two catalogues of breeding animals under Propos/Animaux/: the breeding females
// (PropReproFem.fic) and the breeding males (PropReproMâles.fic), each counted by its own counter
// file (the highest record number used, deleted entries included). Record n is the entry numbered
// n; a deleted entry keeps its place and its number, its name beginning with "@@@".
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "store/animal_records.h"
#include "store/codec.h"

namespace store {

// ---- files -------------------------------------------------------------------------------
inline constexpr const char* BreedingFemalesFile = "Propos/Animaux/PropReproFem.fic";
inline constexpr const char* BreedingFemalesCounterFile = "Propos/Animaux/PropAnimReproFem.fic";
inline constexpr const char* BreedingMalesFile = "Propos/Animaux/PropReproMâles.fic";
inline constexpr const char* BreedingMalesCounterFile = "Propos/Animaux/PropAnimReproMâles.fic";

// Which catalogue: the pedigree slots pick from the female one for a female slot, from the male
// one otherwise.
enum class Catalogue { Females, Males };
const char* catalogueFile(Catalogue c);
const char* catalogueCounterFile(Catalogue c);

// ---- ReproducerRecord: one catalogued breeding animal with its own pedigree ------------------
// 1959 bytes in 2067-byte slots (the last 108 bytes of a slot carry nothing).
struct ReproducerRecord {
  std::int16_t RecNo = 0;     // its own record number
  std::string Name;           // 40; "@@@" at its start marks a deleted entry
  std::string Country;        // 2, the country code of the national number
  std::string NationalNo;     // 15, without the country code
  std::string Breed;          // 40, a label of Races.fic
  std::int16_t HerdBook = 0;  // 1 registered in the herd book, 0 not
  std::string Origin;         // 40, a title of the animal suppliers' address book
  std::int16_t Spare1 = 0;
  std::int16_t Spare2 = 0;
  std::string Spare3;                                  // 40
  std::string Spare4;                                  // 40
  std::array<AncestorEntry, AncestorCount> Ancestors;  // slot 0 at 225, slots 1..13 from 329
  std::int16_t CalvingRank = 0;                        // between slot 0 and slot 1
  std::string Obs;                                     // 200, the note
  std::int16_t Spare5 = 0;
  std::int16_t Spare6 = 0;
  std::string Spare7;   // 10
  std::string Spare8;   // 10
  std::string Spare9;   // 40
  std::string Spare10;  // 40
  static constexpr std::size_t Length = 1959;
  static constexpr std::size_t SlotLength = 2067;
  static const FieldTable<ReproducerRecord>& fields();
};

// A catalogue entry as the lists show it: the stored country code, a blank, the number without
// its surrounding blanks ("FR 1111111111").
std::string shownNationalNo(const ReproducerRecord& r);

// A deleted entry: "@@@" at the start of its name.
bool isDeletedEntry(const ReproducerRecord& r);

}  // namespace store

namespace store {

// The bytes a catalogue deletion writes over an entry: its number, "@@@" as its name, the
// country, national number, breed and origin given, zero for the herd-book flag and the first
// spares, blanks in the spare texts, and zero bytes from the first ancestor to the record's end.
std::string deletedEntryBytes(std::int16_t recNo, const std::string& country, const std::string& nationalNo,
                              const std::string& breed, const std::string& origin);

}  // namespace store
