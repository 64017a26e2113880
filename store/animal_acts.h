#pragma once
// The per-animal record files whose records name their animal by its shown national number (and,
// for some, by its animal number): lot history, health interventions, reproduction events,
// weighings, lactations, milk controls. Each file is described from its record type; the heads its
// records begin with are described here: that is all the deletion of an animal reads and marks.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "store/codec.h"

namespace store {

// The head of a record that holds the animal number: health interventions, reproduction events.
struct NumberedActHead {
  std::int16_t RecNo = 0;
  std::int16_t AnimalNo = 0;
  std::string ShownNationalNo;  // 20; "@@@" once the animal is deleted
  static constexpr std::size_t Length = 24;
  static constexpr std::size_t SlotLength = 24;
  static const FieldTable<NumberedActHead>& fields();
};

// The head of a record that names the animal only by its shown number.
struct ActHead {
  std::int16_t RecNo = 0;
  std::string ShownNationalNo;  // 20; "@@@" once the animal is deleted
  static constexpr std::size_t Length = 22;
  static constexpr std::size_t SlotLength = 22;
  static const FieldTable<ActHead>& fields();
};

// A per-animal record file whose key field can carry the deleted marker.
struct AnimalActsFile {
  const char* path;
  const char* counter;
  std::size_t slotLength;
  std::size_t shownNoOffset;  // ShownNationalNo
  std::size_t shownNoWidth;   // 20 characters
  bool holdsAnimalNo;         // the records begin with a NumberedActHead
  // The agenda module whose reminders name a record of this file by its number (SourceRecNo);
  // nullptr when no reminder does.
  const char* reminderModule = nullptr;

  // The shown national number of one of its slots, as stored (code page, blanks kept).
  std::string_view shownNo(Slot slot) const { return slot.bytes_.substr(shownNoOffset, shownNoWidth); }
  // The slot with the deleted marker, padded with blanks, over its shown national number.
  SlotBytes markedDeleted(Slot slot) const;
};

// Lot history, health interventions, reproduction events, weighings, lactations, milk controls.
const std::vector<AnimalActsFile>& animalActsFiles();

}  // namespace store
