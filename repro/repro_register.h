#pragma once
// What the reproduction register shows, built from the files in one pass each: the events of a
// period with their follow-up dates (the event register) and the herd's females with their age
// and their last event (the herd status), the register's column settings and the sort keys.
#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "store/animal_records.h"
#include "store/file_stamp.h"
#include "store/files.h"
#include "store/kept_file.h"
#include "store/repro_records.h"
#include "repro/repro_event_columns.h"
#include "ui/column_settings.h"
#include "ui/grid_columns.h"
#include "ui/sorted_list_sort.h"

namespace repro {

inline constexpr int HerdCols = 17;  // Grid2: columns 0..16
inline constexpr const char* SettingsFile = "Propos/Paramètres/ReproParamètres.fic";
// The settings file: values 1 to SettingsCount, value 1 meaning nothing (ignored, written empty).
inline constexpr ui::ColumnSettingsFile ReproColumnSettings{SettingsFile, SettingsCount, 2};

// The two grids' columns, each described once (`EventColumnTable` in repro/repro_event_columns.h,
// `herdColumns`). The herd grid names the columns other windows read or the register marks:
enum HerdColumn : int {
  HerdAnimalNo = 0,
  HerdNationalNo = 2,
  HerdWorkNo = 3,
  HerdName = 4,
  HerdLot = 5,
  HerdCategory = 6,
  HerdAge = 7,
  HerdRank = 8,
  HerdBreed = 16,
};

// The column settings: shown[c] for the event register's column c (those the settings govern;
// the others read true). A value 0, or an empty value, hides its column; a file missing or cut
// short shows the columns it does not reach, so that a lost settings file never empties the
// register.
struct ColumnSettings {
  std::array<bool, EventCols> shown{};
  bool hidesAny() const;
};
// From values 1 to SettingsCount of the file (values[k]: value k; value 1 is not looked at).
ColumnSettings columnSettingsOf(std::span<const int> values);
ColumnSettings readColumnSettings();
// The editor's line: value 1 empty, then for each governed column 1 when shown and 0 when hidden.
store::WriteResult writeColumnSettings(const std::array<bool, EventCols>& shown);

// Animals 1..count (index 0 unused), from one pass over the animal file.
std::vector<HerdAnimal> readHerd();
// The same table with only these animals read (the others left blank), in the same pass.
std::vector<HerdAnimal> readHerdOf(const std::vector<int>& animalNos);

// The animals of the animal file's slots already read, each decoded when first asked for.
class HerdSlots {
 public:
  explicit HerdSlots(std::shared_ptr<const store::SlotBytes> animalSlots);
  // Whether `animalNo` is a number of the herd read.
  bool holds(int animalNo) const { return animalNo >= 1 && animalNo <= count_; }
  std::int32_t count() const { return count_; }
  // Animal `animalNo`; nullptr for a number outside the herd read.
  const HerdAnimal* at(int animalNo);
  // The bytes of her slot; empty for a number outside the herd read.
  store::Slot slot(int animalNo) const;

 private:
  std::shared_ptr<const store::SlotBytes> slots_;
  std::int32_t count_ = 0;
  std::vector<int> index_;  // by animal number: index in decoded_, -1 not yet decoded
  std::vector<HerdAnimal> decoded_;
};

// The herd filter and "Sortis" as a register applies them.
struct Filter {
  std::int16_t herd = 0;
  bool showExited = false;
  bool passes(const HerdAnimal& a) const;
};

// An animal of the herd from the bytes of its slot.
HerdAnimal herdAnimalAt(store::Slot slot);
// The fields of an animal slot that herd column `col` is written from (with whether the animal
// is listed), the others left blank: what a sort on that column reads of each female.
HerdAnimal herdFieldsFor(int col, store::Slot slot);

// The files the register's sorts read whole, kept from one sort to the next while they are
// unchanged (store::KeptFile); a load passes over them without keeping them.
struct RegisterFiles {
  store::KeptFile animals{store::AnimalsFile, store::AnimalRecord::SlotLength};
  store::KeptFile events{store::ReproFile, store::ReproRecord::SlotLength};
  void release() {
    animals.release();
    events.release();
  }
};

// One reload of the register: what the load needs of every row is found in one pass over each
// file (read through a small buffer, none of it kept), and a row's records are read and decoded
// when the grid first needs the row.
// The herd grid's side: the females shown.
struct HerdBytes {
  struct Female {
    int animalNo;
    std::string item;  // the country code as stored, a blank, the number
  };
  std::vector<Female> females;                         // by animal number
  std::vector<int> herdOrder;                          // indices in `females`, in the herd grid's order
  std::vector<int> femaleIndex;                        // by animal number: index in `females`, -1 not shown
  std::vector<std::int32_t> lastEvents;                // per female, her last event's slot, 0 none
  std::shared_ptr<store::SlotsWhenShown> animalSlots;  // the animal file's slots, 1..
  std::shared_ptr<store::SlotsWhenShown> eventSlots;   // the event file's slots, 1..

  HerdAnimal animal(int animalNo) const;  // blank for an animal not shown
  // Her last event with the fields the herd grid shows (rank, date, label, observation and
  // the two record numbers); nullopt without one.
  std::optional<store::ReproRecord> lastEvent(int animalNo) const;
};
// The event register's side: the period's events.
struct EventBytes {
  std::shared_ptr<store::SlotsWhenShown> events;  // event slots 1..count
  std::int32_t count = 0;
  std::vector<std::int32_t> periodEvents;  // slot numbers of the period, newest first
  std::vector<int> periodRecNos;           // their record numbers, in the same order
  store::SlotBytes slot(std::int32_t n) const;
  store::ReproRecord event(std::int32_t n) const;
};
// The animal and event files as a load read them: their stamps, when they tell a later change.
struct LoadStamps {
  std::optional<store::FileStamp> animals, events;
  // Whether both files are still as the load read them.
  bool current() const;
};
struct RegisterBytes {
  std::shared_ptr<const HerdBytes> herd;
  std::shared_ptr<const EventBytes> events;
  LoadStamps stamps;
};
// Whether the event in these slot bytes falls in the period given by its two keys: its
// follow-up key not before the start and its date not after the end.
bool slotInPeriod(store::Slot slot, std::string_view startKey, std::string_view endKey);
// Reads the files for the period given by its two keys, under the filter.
RegisterBytes readRegister(std::string_view startKey, std::string_view endKey, const Filter& f);

// The females of the herd grid with their last events (the searches).
struct RegisterData {
  std::vector<HerdAnimal> herd;  // by animal number (index 0 unused)
  // The females' last events, with the fields the herd grid shows (rank, date, label,
  // observation and the two record numbers).
  std::vector<store::ReproRecord> lastEvents;
  std::vector<int> lastEventIndex;  // by animal number: index in lastEvents, -1 none
  const store::ReproRecord* lastEventOf(int animalNo) const;
};
// The last event of each animal 1..`animals`, from the event file's slots already read: the
// events are passed over once, when a last event is first asked for, and each last event is
// decoded (with the fields the herd grid shows) when first asked for.
class LastEventSlots {
 public:
  LastEventSlots(std::shared_ptr<const store::SlotBytes> eventSlots, std::int32_t animals);
  // Her last event; nullptr without one or for a number outside 1..animals.
  const store::ReproRecord* of(int animalNo);

 private:
  std::shared_ptr<const store::SlotBytes> slots_;
  std::int32_t animals_;
  bool passed_ = false;
  std::vector<std::int32_t> last_;          // by animal number: slot number of her last event, 0 none
  std::vector<int> index_;                  // by animal number: index in decoded_, -1 not yet decoded
  std::deque<store::ReproRecord> decoded_;  // in place while the others are decoded
};

// The last event of each of these animals (index by animal number up to `animals`), one pass.
void readLastEvents(RegisterData& data, const std::vector<int>& animalNos);
// The same from the event file's slots already read.
void readLastEvents(RegisterData& data, const std::vector<int>& animalNos,
                    const store::SlotBytes& eventSlots);

// One row of the herd status: female `animalNo` with her last event (null without one) on the
// reference date. `shown` as above.
struct HerdRow {
  int animalNo;
  const HerdAnimal& animal;
  const store::ReproRecord* last;
  std::string_view refDate;
  const std::string* shown = nullptr;
};
// The grids' columns, one entry per grid column: title, width, what each shows, how it sorts
// (a column without a key cannot be sorted), its search panel and its print column.
ui::GridColumns<EventRow> eventColumns();
ui::GridColumns<HerdRow> herdColumns();

// The cells of an event row, and which of them are red.
struct EventCells {
  std::array<std::string, EventCols> text;
  std::array<bool, EventCols> red{};
};
EventCells eventCells(const store::ReproRecord& r, const HerdAnimal& a);
// The text of one of those cells.
std::string eventCellText(int col, const store::ReproRecord& r, const HerdAnimal& a);
// The fields of an event slot that column `col` is written from (with the record and animal
// numbers), the others left blank: what a sort on that column reads of each event.
store::ReproRecord eventFieldsFor(int col, store::Slot slot);
// The animal number of the event in these slot bytes.
std::int16_t eventAnimalKey(store::Slot slot);
// The cells of a female's row: columns 0..16 (8..13 empty without an event).
std::array<std::string, HerdCols> herdCells(int animalNo, const HerdAnimal& a, const store::ReproRecord* last,
                                            std::string_view refDate);

// Sort keys. Dates key as year, month and day; a cell without a date is kept, after the others.
// The herd grid's "Age" orders by days from the birth date.
// nullopt for a column that cannot be sorted.
std::optional<ui::SortKey> eventSortKey(int col, const std::string& cell);
std::optional<ui::SortKey> herdSortKey(int col, const std::string& cell, std::string_view birthDate,
                                       std::string_view refDate);
// The key of a row on column `col`; nullopt for a column that cannot be sorted.
std::optional<ui::SortKey> eventRowKey(int col, const EventRow& row);
std::optional<ui::SortKey> herdRowKey(int col, const HerdRow& row);

}  // namespace repro
