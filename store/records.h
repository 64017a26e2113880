#pragma once
// Every record type of the data tree with its byte layout. Each type's table is checked against
// its documented length by the store tests.
#include <cstdint>
#include <string>
#include <vector>

#include "store/codec.h"

// Each subsystem's record types have their own header, gathered here:
// (add one #include line per header, e.g. #include "store/agenda_records.h")
#include "store/address_books.h"
#include "store/agenda_records.h"
#include "store/animal_records.h"
#include "store/crop_rotation.h"
#include "store/entry_records.h"
#include "store/health_records.h"
#include "store/lot_records.h"
#include "store/reproducer_records.h"
#include "store/repro_records.h"
#include "store/milk_records.h"

namespace store {

// DeletedMarker, the text "@@@" at the start of a key field, marks a deleted record (codec.h).
bool isDeleted(const std::string& keyField);  // the field begins with "@@@"

// One item of a simple reference list (88 bytes), files under Propos/.
struct ReferenceListRecord {
  std::string Label;  // 40
  std::string Code;   // 4
  std::int16_t Number = 0;
  std::string Label2;  // 40
  std::int16_t Number2 = 0;
  static constexpr std::size_t Length = 88;
  static constexpr std::size_t SlotLength = 88;
  static const FieldTable<ReferenceListRecord>& fields();
};

// Reading rule of the simple lists: records 1, 2, ... up to the end of the file or the first
// record whose label begins with a character below "0".
std::vector<ReferenceListRecord> readList(std::string_view relative);
// The ear-tag list stops instead at the first label whose numeric value is below 1.
std::vector<ReferenceListRecord> readEarTagList(std::string_view relative);
// Some lists stop only at a label whose first byte is zero (a record never written).
std::vector<ReferenceListRecord> readListUpToZero(std::string_view relative);
// Rewrites a list whole, the items as records 1..n, atomically.
WriteResult writeList(std::string_view relative, const std::vector<ReferenceListRecord>& items);
// The same, as one write of a save (store/commit.h).
WriteResult writeList(Commit& commit, std::string_view relative,
                      const std::vector<ReferenceListRecord>& items);

}  // namespace store
