/*
 * Reads the animal and event files for the reproduction register and turns them into the cells and
 * sort keys of its two grids. readRegister scans the animals before the events, because the second
 * pass needs the index of shown females that the first one builds. It keeps slot numbers, and
 * HerdBytes and EventBytes decode a record when asked for it. HerdSlots, LastEventSlots and
 * readLastEvents work instead on slots already read as a block. The passes read single fields
 * through shared column objects, and both grids take their cells and keys from column tables.
 */
#include "repro/repro_register.h"

#include <algorithm>
#include <array>

#include "base/convert.h"
#include "base/date_keys.h"
#include "ui/animal_list.h"
#include "store/slot_block.h"
#include "store/animal_records.h"
#include "store/column.h"
#include "store/file_stamp.h"
#include "store/records.h"

namespace repro {

namespace {

using event_cells::trimmed;

using A = store::AnimalRecord;

// The animal fields the register shows.
enum AnimalField : std::size_t {
  Country,
  Number,
  Name,
  Lot,
  Category,
  Birth,
  Breed,
  Sex,
  ExitMarker,
  Work,
  HerdType,
  AnimalFields
};

// The array stands in the order of AnimalField, whose values index it: a field added to one must
// be added at the same place in the other. The columns are built once, at the first call.
const store::Column<A>& column(AnimalField f) {
  static const std::array<store::Column<A>, AnimalFields> columns{
      store::Column<A>("CountryCode"), store::Column<A>("NationalNo"), store::Column<A>("Name"),
      store::Column<A>("Lot"),         store::Column<A>("Category"),   store::Column<A>("BirthDate"),
      store::Column<A>("Breed"),       store::Column<A>("Sex"),        store::Column<A>("ExitMarker"),
      store::Column<A>("WorkNo"),      store::Column<A>("HerdType")};
  return columns[f];
}

// A text field as the decoded text would read, its blanks kept: its bytes themselves when they
// are plain (the common case, nothing copied), else the decoded text kept in `scratch`.
std::string_view fieldText(const store::Column<A>& c, store::Slot slot, std::string& scratch) {
  // The view points into the slot or into `scratch`, so it ends with the slot's bytes or with the
  // next call that reuses `scratch`.
  if (c.plain(slot)) return c.raw(slot);
  c.textInto(slot, scratch);
  return scratch;
}

// store::isListedNationalNo: a number of digits between blanks is read without parsing.
bool listedNumber(std::string_view no) {
  // " 0012 " reaches the end with a nonzero digit and is listed; "0000" and a blank text reach it
  // without one and are not. "12A4" stops at the A, so the store's own test decides.
  const std::size_t n = no.size();
  std::size_t i = 0;
  while (i < n && no[i] == ' ') ++i;
  bool nonZero = false;
  for (; i < n && no[i] >= '0' && no[i] <= '9'; ++i) nonZero = nonZero || no[i] != '0';
  while (i < n && no[i] == ' ') ++i;
  return i == n ? nonZero : store::isListedNationalNo(no);
}

HerdAnimal herdAnimalIn(store::Slot bytes) {
  auto f = [](AnimalField field) { return &column(field); };
  HerdAnimal a;
  const std::string no = f(Number)->text(bytes);
  // An animal that is not listed returns here with its other fields at their defaults, so `listed`
  // has to be looked at before the rest is used.
  a.listed = listedNumber(no);
  if (!a.listed) return a;
  a.countryCode = f(Country)->text(bytes);
  a.nationalNo = trimmed(no);
  a.name = trimmed(f(Name)->text(bytes));
  a.lot = trimmed(f(Lot)->text(bytes));
  a.category = trimmed(f(Category)->text(bytes));
  a.birthDate = trimmed(f(Birth)->text(bytes));
  a.breed = trimmed(f(Breed)->text(bytes));
  a.sex = trimmed(f(Sex)->text(bytes));
  const std::string marker = f(ExitMarker)->text(bytes);
  // An empty marker counts as still on the farm; a marker other than ExitMarkerPresent means the
  // animal has left.
  a.left = !marker.empty() && marker != store::ExitMarkerPresent;
  a.workNo = f(Work)->int16(bytes);
  a.herdType = f(HerdType)->int16(bytes);
  return a;
}

}  // namespace

// ---- column settings ---------------------------------------------------------------------

bool ColumnSettings::hidesAny() const {
  // Looks at the columns that have a settings box; the others cannot be hidden by the settings.
  for (const ui::GovernedColumn& c : EventSettingsColumns)
    if (!shown[static_cast<std::size_t>(c.col)]) return true;
  return false;
}

// Starts with every column shown and hides those whose value is 0. With values[7] at 0 the heat
// column goes; with a span of five values, 7 fails the size test and the column stays shown.
ColumnSettings columnSettingsOf(std::span<const int> values) {
  ColumnSettings s;
  s.shown.fill(true);
  for (const ui::GovernedColumn& c : EventSettingsColumns)
    if (const auto k = static_cast<std::size_t>(c.box.value); k < values.size() && values[k] == 0)
      s.shown[static_cast<std::size_t>(c.col)] = false;
  return s;
}

ColumnSettings readColumnSettings() {
  // One element more than the highest value, so that value k of the file stands at index k and
  // element 0 is unused.
  std::array<int, SettingsCount + 1> values{};
  ui::ReadColumnSettings(ReproColumnSettings, values);
  return columnSettingsOf(values);
}

store::WriteResult writeColumnSettings(const std::array<bool, EventCols>& shown) {
  // Value 1 belongs to no column, so the loop below leaves it at 0.
  std::array<int, SettingsCount + 1> values{};
  for (const ui::GovernedColumn& c : EventSettingsColumns)
    values[static_cast<std::size_t>(c.box.value)] = shown[static_cast<std::size_t>(c.col)] ? 1 : 0;
  return ui::WriteColumnSettings(ReproColumnSettings, values);
}

// ---- the herd ----------------------------------------------------------------------------

std::string HerdAnimal::shownNationalNo() const { return store::shownNationalNo(countryCode, nationalNo); }

HerdAnimal herdAnimalAt(store::Slot slot) { return herdAnimalIn(slot); }

// Reads the one animal field a herd column is sorted on, so that a sort need not decode whole
// records. `left`, `herdType` and the fields of the other columns stay at their defaults.
HerdAnimal herdFieldsFor(int col, store::Slot slot) {
  auto f = [](AnimalField field) -> const store::Column<A>& { return column(field); };
  HerdAnimal a;
  std::string scratch;
  // `no` may point into `scratch`. The cases below that reuse `scratch` no longer need the number,
  // and the first case copies it without touching `scratch`.
  const std::string_view no = fieldText(f(Number), slot, scratch);
  a.listed = listedNumber(no);
  if (!a.listed) return a;
  switch (col) {
    // The shown number is made from the country code and the number, so this column needs both.
    case HerdNationalNo:
      a.nationalNo = trimmed(no);
      a.countryCode = f(Country).text(slot);
      break;
    case HerdWorkNo: a.workNo = f(Work).int16(slot); break;
    case HerdName: a.name = trimmed(fieldText(f(Name), slot, scratch)); break;
    case HerdLot: a.lot = trimmed(fieldText(f(Lot), slot, scratch)); break;
    case HerdCategory: a.category = trimmed(fieldText(f(Category), slot, scratch)); break;
    case HerdAge: a.birthDate = trimmed(fieldText(f(Birth), slot, scratch)); break;
    case HerdBreed: a.breed = trimmed(fieldText(f(Breed), slot, scratch)); break;
    // The remaining columns show nothing of the animal that has to be read here, such as those of
    // the last event.
    default: break;
  }
  return a;
}

namespace {

// The animals the register reads: 1..this count.
std::int32_t herdCount(const store::SlotFile& file) {
  // Events name their animal by a 16-bit key, so animals beyond MaxRecNo16 are not read.
  return std::min(store::countedRecords(store::AnimalsCounterFile, file), store::MaxRecNo16);
}

// The records 1..n of slots read whole from a file whose records `counter` counts, as
// store::countedRecords counts them in the file.
std::int32_t countedIn(std::string_view counter, const store::SlotBytes& slots, std::size_t slotLength) {
  // The counter may run ahead of the slots actually read, so the smaller number holds: a counter
  // of 120 with 100 slots gives 100. A counter of 0 or less gives 0.
  const std::int32_t counted = store::readCounter(counter);
  const store::SlotBlock block(slots, slotLength);
  return counted > 0 ? std::min(counted, block.count()) : 0;
}

std::int32_t herdCountIn(const store::SlotBytes& animalSlots) {
  return std::min(countedIn(store::AnimalsCounterFile, animalSlots, A::SlotLength), store::MaxRecNo16);
}

}  // namespace

std::vector<HerdAnimal> readHerd() {
  const store::SlotFile file(store::AnimalsFile, A::SlotLength);
  const std::int32_t count = herdCount(file);
  // Indexed by animal number, with element 0 unused. The number stored as an event's key can
  // therefore be used directly as the index.
  std::vector<HerdAnimal> herd(static_cast<std::size_t>(count) + 1);
  if (count == 0) return herd;
  file.scan(1, count, [&](std::int32_t n, store::Slot slot) {
    herd[static_cast<std::size_t>(n)] = herdAnimalAt(slot);
  });
  return herd;
}

std::vector<HerdAnimal> readHerdOf(const std::vector<int>& animalNos) {
  const store::SlotFile file(store::AnimalsFile, A::SlotLength);
  const std::int32_t count = herdCount(file);
  std::vector<HerdAnimal> herd(static_cast<std::size_t>(count) + 1);
  if (count == 0) return herd;
  // One flag per animal makes the test in the scan a single lookup. Numbers outside 1..count are
  // ignored and a repeated number does no harm; animals not asked for keep an empty entry with
  // `listed` false.
  std::vector<char> wanted(herd.size(), 0);
  for (int a : animalNos)
    if (a >= 1 && a <= count) wanted[static_cast<std::size_t>(a)] = 1;
  file.scan(1, count, [&](std::int32_t n, store::Slot slot) {
    if (wanted[static_cast<std::size_t>(n)]) herd[static_cast<std::size_t>(n)] = herdAnimalAt(slot);
  });
  return herd;
}

// The count is taken from slots_ and the index size from count_, so the class must declare the
// three members in this order. The pointer must not be null, as it is dereferenced here. An index
// of -1 means not decoded yet.
HerdSlots::HerdSlots(std::shared_ptr<const store::SlotBytes> animalSlots)
    : slots_(std::move(animalSlots)),
      count_(herdCountIn(*slots_)),
      index_(static_cast<std::size_t>(count_) + 1, -1) {}

const HerdAnimal* HerdSlots::at(int animalNo) {
  if (animalNo < 1 || animalNo > count_) return nullptr;
  int& i = index_[static_cast<std::size_t>(animalNo)];
  // The first request decodes the animal and notes its place in decoded_; later requests for the
  // same number find it there.
  if (i < 0) {
    i = static_cast<int>(decoded_.size());
    decoded_.push_back(herdAnimalAt(slot(animalNo)));
  }
  return &decoded_[static_cast<std::size_t>(i)];
}

store::Slot HerdSlots::slot(int animalNo) const {
  if (!holds(animalNo)) return {};
  return store::SlotBlock(*slots_, A::SlotLength).slot(animalNo);
}

bool Filter::passes(const HerdAnimal& a) const {
  if (a.left && !showExited) return false;
  // A filter below 1 takes every herd. Above that it counts one higher than the stored type:
  // filter 1 matches type 0 and filter 3 matches type 2.
  return herd < 1 || herd == a.herdType + 1;
}

// ---- the register ------------------------------------------------------------------------

const store::ReproRecord* RegisterData::lastEventOf(int animalNo) const {
  // The index leads from the animal number to a place in lastEvents, with -1 for an animal without
  // a recorded event. readLastEvents fills both, so before it has run the size test returns null.
  if (animalNo < 0 || static_cast<std::size_t>(animalNo) >= lastEventIndex.size()) return nullptr;
  const int i = lastEventIndex[static_cast<std::size_t>(animalNo)];
  return i < 0 ? nullptr : &lastEvents[static_cast<std::size_t>(i)];
}

namespace {

using event_cells::Event;

// The fields of an event slot the register passes over every event with.
const store::Column<Event>& shownColumn() {
  static const store::Column<Event> c("ShownNationalNo");
  return c;
}
const store::Column<Event>& animalKeyColumn() {
  static const store::Column<Event> c("AnimalKey");
  return c;
}

// Whether a date key reads as a number above 0 (base::val), the plain cases without parsing.
bool keyHasValue(std::uint64_t key) {
  // Unpacks the key from its last character, held in the lowest byte, to its first. Eight blanks
  // and eight zeros have no value, eight digits with one above zero have one, and mixed characters
  // are left to base::val.
  char k[8];
  for (int i = 7; i >= 0; --i, key >>= 8) k[i] = static_cast<char>(key & 0xFF);
  bool digits = true, blanks = true, nonZero = false;
  for (char ch : k) {
    digits = digits && ch >= '0' && ch <= '9';
    blanks = blanks && ch == ' ';
    nonZero = nonZero || (ch >= '1' && ch <= '9');
  }
  if (blanks) return false;
  if (digits) return nonZero;
  return base::val(std::string_view(k, 8)) > 0;
}

// Whether an event slot falls in the period: its follow-up key not before the start, its date
// not after the end (base::followUpKey and base::dateKey, without a text made for plain dates).
class PeriodTest {
 public:
  // Keeps views of the two keys, so the caller's texts must outlive the test. The number
  // comparison is used when both bounds have 8 characters and the three date fields are 10 wide,
  // the widths the packed keys need.
  PeriodTest(std::string_view startKey, std::string_view endKey) : start_(startKey), end_(endKey) {
    plainBounds_ = start_.size() == 8 && end_.size() == 8 && d_.event.width() == 10 &&
                   d_.check.width() == 10 && d_.due.width() == 10;
    if (plainBounds_) {
      startNo_ = base::keyNumber(start_);
      endNo_ = base::keyNumber(end_);
    }
  }
  bool operator()(store::Slot slot) const {
    const store::Column<Event>&event = d_.event, &check = d_.check, &due = d_.due;
    if (plainBounds_ && event.plain(slot) && check.plain(slot) && due.plain(slot)) {
      // An event after the end is out whatever its follow-up: its other dates are not keyed.
      const std::uint64_t ek = base::dateKeyNumber(event.raw(slot).data());
      if (ek > endNo_) return false;
      const std::uint64_t ck = base::dateKeyNumber(check.raw(slot).data()),
                          tk = base::dateKeyNumber(due.raw(slot).data());
      // The follow-up is the later of event and check date, unless a due date comes before it. An
      // event of 10 March with a check on 5 April and a due date of 1 April gives 1 April. Without
      // keyHasValue a missing due date could be taken as the earliest one.
      std::uint64_t fk = ck > ek ? ck : ek;
      if (fk > tk && keyHasValue(tk)) fk = tk;
      // The two bounds test different dates: for the period 1 to 30 April, an event of 10 March
      // with a check on 5 April is in, as its follow-up is not before the start and its own date
      // not after the end.
      return !(fk < startNo_ || ek > endNo_);
    }
    // The same test on decoded texts, for a slot with a field that is not plain or for bounds of
    // another length. Both ways must give the same answer, so a change to one belongs in the
    // other.
    const std::string date = event.text(slot);
    const std::string fk = base::followUpKey(date, check.text(slot), due.text(slot));
    return !(fk < start_ || base::dateKey(date) > end_);
  }

 private:
  std::string_view start_, end_;
  struct Dates {
    store::Column<Event> event{"EventDate"}, check{"CheckDate"}, due{"DueDate"};
  };
  // Shared by all tests, so that building one for a single slot does not look the three fields up
  // again.
  static const Dates& dates() {
    static const Dates d;
    return d;
  }
  const Dates& d_ = dates();
  bool plainBounds_ = false;
  std::uint64_t startNo_ = 0, endNo_ = 0;
};

// The fields of a female's last event the herd grid shows and its search reads: rank, date,
// label, observation and the two record numbers.
store::ReproRecord lastEventFields(store::Slot slot) {
  // The record returned is partial: its kind, animal key and other dates keep their defaults, so
  // it serves the herd grid but not the event grid's cells.
  static const store::Column<Event> rank("CalvingRank"), date("EventDate"), label("EventLabel"),
      observation("Observation"), medic("MedicRecNo"), ordo("OrdoRecNo");
  Event e;
  e.CalvingRank = rank.int16(slot);
  e.EventDate = date.text(slot);
  e.EventLabel = label.text(slot);
  e.Observation = observation.text(slot);
  e.MedicRecNo = medic.int16(slot);
  e.OrdoRecNo = ordo.int16(slot);
  return e;
}

}  // namespace

// Builds a test for one slot. A pass over many slots should build one PeriodTest and reuse it, as
// readRegister does.
bool slotInPeriod(store::Slot slot, std::string_view startKey, std::string_view endKey) {
  return PeriodTest(startKey, endKey)(slot);
}

HerdAnimal HerdBytes::animal(int animalNo) const {
  if (animalNo < 0 || static_cast<std::size_t>(animalNo) >= femaleIndex.size()) return {};
  // -1 marks an animal the load left out, because it is not listed, not female or not passed by
  // the filter. It gets an empty HerdAnimal.
  if (femaleIndex[static_cast<std::size_t>(animalNo)] < 0) return {};
  // `slot` owns the bytes while they are decoded; the animal returned holds its own texts and does
  // not depend on them.
  const store::SlotBytes slot = animalSlots->slot(animalNo);
  if (slot.empty()) return {};
  return herdAnimalIn(slot.slot());
}

std::optional<store::ReproRecord> HerdBytes::lastEvent(int animalNo) const {
  if (animalNo < 0 || static_cast<std::size_t>(animalNo) >= femaleIndex.size()) return {};
  // Two steps lead to the event: with femaleIndex[12] at 3 and lastEvents[3] at 57, animal 12 has
  // her last event in slot 57. A slot number of 0 means she has none.
  const int i = femaleIndex[static_cast<std::size_t>(animalNo)];
  if (i < 0 || lastEvents[static_cast<std::size_t>(i)] < 1) return {};
  const store::SlotBytes slot = eventSlots->slot(lastEvents[static_cast<std::size_t>(i)]);
  if (slot.empty()) return {};
  return lastEventFields(slot.slot());
}

bool LoadStamps::current() const {
  // Compares the files as they are now with the stamps kept at the load. A load missing either
  // stamp counts as out of date, so it is not reused.
  return animals && events && store::FileStamp::of(store::AnimalsFile) == *animals &&
         store::FileStamp::of(store::ReproFile) == *events;
}

store::SlotBytes EventBytes::slot(std::int32_t n) const {
  // n is a slot number of the file, counted from 1 as periodEvents holds it, not a place in that
  // list.
  if (n < 1 || n > count) return {};
  return events->slot(n);
}

store::ReproRecord EventBytes::event(std::int32_t n) const {
  const store::SlotBytes bytes = slot(n);
  return store::decode<store::ReproRecord>(bytes.slot());
}

// Both keys are compared as date keys, not as dates as typed. The filter decides which females are
// shown, and so also which events can reach the period list.
RegisterBytes readRegister(std::string_view startKey, std::string_view endKey, const Filter& f) {
  auto herd = std::make_shared<HerdBytes>();
  auto events = std::make_shared<EventBytes>();
  RegisterBytes data;

  // One pass over the animals: the females the filter shows, their item texts and the fields
  // their rows show.
  const store::StampedRead animalRead(store::AnimalsFile);
  const store::SlotFile animalFile(store::AnimalsFile, A::SlotLength);
  const std::int32_t animalCount = herdCount(animalFile);
  herd->animalSlots = std::make_shared<store::SlotsWhenShown>(store::AnimalsFile, A::SlotLength, animalCount);
  // Holds each animal's place in `females`, or -1 for one not shown. The event pass below depends
  // on it.
  herd->femaleIndex.assign(static_cast<std::size_t>(animalCount) + 1, -1);
  if (animalCount > 0) {
    auto at = [](AnimalField field) { return &column(field); };
    herd->females.reserve(static_cast<std::size_t>(animalCount));
    std::string scratch;
    animalFile.scan(1, animalCount, [&](std::int32_t n, store::Slot slot) {
      // The cheap rejections come first, so that no text is built for an animal the grid will not
      // show.
      if (!listedNumber(fieldText(*at(Number), slot, scratch))) return;
      const std::string_view s = store::trimBlanks(fieldText(*at(Sex), slot, scratch));
      if (s.empty() || s[0] != 'F') return;
      // Carries just what Filter::passes reads, with the listed mark and the sex already known
      // from the tests above.
      HerdAnimal a;
      a.listed = true;
      a.sex = "F";
      // This call may overwrite `scratch` and with it the text `s` points to; the sex has been
      // tested by then and must not be read from `s` afterwards.
      const std::string_view marker = fieldText(*at(ExitMarker), slot, scratch);
      a.left = !marker.empty() && marker != store::ExitMarkerPresent;
      a.herdType = at(HerdType)->int16(slot);
      if (!f.passes(a)) return;
      // Taken before the push_back below, so the size is the place the female is about to get.
      herd->femaleIndex[static_cast<std::size_t>(n)] = static_cast<int>(herd->females.size());
      // The item is the country code as stored, a blank and the trimmed number, as in "FR
      // 1234567890". The herd order below is made from this text.
      std::string item = at(Country)->text(slot);
      item += ' ';
      item += store::trimBlanks(fieldText(*at(Number), slot, scratch));
      herd->females.push_back({n, std::move(item)});
    });
  }
  // Asked for after the scan, so that the stamp can speak for the whole read; LoadStamps::current
  // compares it later.
  data.stamps.animals = animalRead.settled();
  {
    // The herd grid's females in the order of their item texts; each item's collation key
    // once, not at every comparison.
    std::vector<std::pair<std::string, int>> keyed;
    keyed.reserve(herd->females.size());
    for (std::size_t i = 0; i < herd->females.size(); ++i)
      keyed.emplace_back(ui::CollationKey(herd->females[i].item), static_cast<int>(i));
    // A stable sort leaves females with equal keys in the order the scan met them.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
    herd->herdOrder.reserve(keyed.size());
    // The order is kept as places in `females`, which itself is not rearranged: femaleIndex and
    // lastEvents refer to those places.
    for (const auto& k : keyed) herd->herdOrder.push_back(k.second);
  }

  // One pass over the events: those of the period, and the last event of every female shown.
  const store::StampedRead eventRead(store::ReproFile);
  const store::SlotFile eventFile(store::ReproFile, Event::SlotLength);
  const std::int32_t eventCount = store::countedRecords(store::ReproCounter, eventFile);
  events->count = eventCount;
  events->events = std::make_shared<store::SlotsWhenShown>(store::ReproFile, Event::SlotLength, eventCount);
  // The herd and the events share one reader of the event file.
  herd->eventSlots = events->events;
  std::vector<std::int32_t>& last = herd->lastEvents;
  // Runs parallel to `females`; 0 stands for no event, as slots count from 1.
  last.assign(herd->females.size(), 0);
  if (eventCount > 0) {
    static const store::Column<Event> recNoField("RecNo");
    const store::Column<Event>&shown = shownColumn(), &animalKey = animalKeyColumn();
    const PeriodTest inPeriod(startKey, endKey);
    eventFile.scan(1, eventCount, [&](std::int32_t r, store::Slot slot) {
      if (shown.marksDeleted(slot)) return;
      const int key = animalKey.int16(slot);
      // The key comes from the file and is used as an index next, so it has to be in range.
      if (key < 1 || key > animalCount) return;
      const int i = herd->femaleIndex[static_cast<std::size_t>(key)];
      if (i < 0) return;
      // The last event is the one in the highest slot, not the one with the latest date: slots 12,
      // 40 and 57 of one female leave 57. It is noted before the period test, so that an event
      // outside the period counts too.
      last[static_cast<std::size_t>(i)] = r;
      if (inPeriod(slot)) {
        events->periodEvents.push_back(r);
        events->periodRecNos.push_back(recNoField.int16(slot));
      }
    });
  }
  data.stamps.events = eventRead.settled();
  // Puts the most recently recorded events first. Both lists are turned round, because entry i of
  // one belongs to entry i of the other.
  std::reverse(events->periodEvents.begin(), events->periodEvents.end());
  std::reverse(events->periodRecNos.begin(), events->periodRecNos.end());
  data.herd = std::move(herd);
  data.events = std::move(events);
  return data;
}

// ---- the columns ---------------------------------------------------------------------------

namespace {

using namespace event_cells;  // the cells and keys the herd grid shares

// ---- the herd status

using HR = HerdRow;

std::string femaleNo(const HR& r) { return std::to_string(r.animalNo); }
std::string femaleNationalNo(const HR& r) { return r.animal.shownNationalNo(); }
std::string femaleWorkNo(const HR& r) { return base::format(r.animal.workNo, "0000"); }
std::string femaleWorkNumber(const HR& r) { return std::to_string(r.animal.workNo); }
std::string femaleName(const HR& r) { return r.animal.name; }
std::string femaleLot(const HR& r) { return r.animal.lot; }
std::string femaleCategory(const HR& r) { return r.animal.category; }
std::string age(const HR& r) {
  // No age in days, for want of a usable date, leaves the cell blank.
  if (auto days = base::ageDays(r.animal.birthDate, r.refDate)) return ui::AgeText(*days);
  return {};
}
// Ages order by their days from the birth date.
ui::SortKey ageOrder(const HR& r) { return ui::AgeSortKey(base::ageDays(r.animal.birthDate, r.refDate)); }
std::string breed(const HR& r) { return r.animal.breed; }
// Her last event's fields: blank without one.
std::string rank(const HR& r) { return r.last ? std::to_string(r.last->CalvingRank) : std::string(); }
// One function for each text field of the last event, chosen by the member pointer; an animal
// without an event gets a blank cell.
template <auto Field>
std::string lastEvent(const HR& r) {
  return r.last ? trimmed(r.last->*Field) : std::string();
}
// Shows whether a record is linked: a number of 3 gives "Oui", 0 gives "Non", and no last event
// gives a blank rather than "Non".
template <auto Field>
std::string lastEventLinked(const HR& r) {
  return r.last ? yesNoOf(r.last->*Field) : std::string();
}
// The date of her last event, searched as it is stored.
std::string lastEventDate(const HR& r) { return r.last ? r.last->EventDate : std::string(); }

template <std::string (*Cell)(const HR&)>
constexpr auto herdText = textOf<HR, Cell>;
// Gives the columns without a cell a sort key all the same: every row has the same empty text,
// unless the key is made from a shown one.
std::string blank(const HR&) { return {}; }

// title, width, alignment, cell, sort key, search (panel, match, value)
constexpr ui::GridColumn<HR> HerdColumnTable[] = {
    {"", 0, L, femaleNo, herdText<femaleNo>},
    {"", 0, L, nullptr, herdText<blank>},
    {"N° national", 1800, L, femaleNationalNo, herdText<femaleNationalNo>, {1}},
    {"N° travail", 500, L, femaleWorkNo, herdText<femaleWorkNo>, {2, ui::Meets::Text, femaleWorkNumber}},
    {"Nom", 1800, L, femaleName, herdText<femaleName>, {3}},
    {"Lot", 1800, L, femaleLot, herdText<femaleLot>, {10}},
    {"Catégorie", 1800, L, femaleCategory, herdText<femaleCategory>, {5, ui::Meets::Picked}},
    {"Age", 700, L, age, ageOrder},
    {"Rang", 500, L, rank, herdText<rank>},
    {"Dern. Even.",
     1000,
     L,
     lastEvent<&Event::EventDate>,
     dateOf<HR, lastEvent<&Event::EventDate>>,
     {8, ui::Meets::Period, lastEventDate}},
    {"Objet", 1800, L, lastEvent<&Event::EventLabel>, herdText<lastEvent<&Event::EventLabel>>},
    {"Observation", 2000, L, lastEvent<&Event::Observation>, herdText<lastEvent<&Event::Observation>>},
    {"Véto", 500, L, lastEventLinked<&Event::MedicRecNo>, herdText<lastEventLinked<&Event::MedicRecNo>>},
    {"Ordo", 500, L, lastEventLinked<&Event::OrdoRecNo>, herdText<lastEventLinked<&Event::OrdoRecNo>>},
    {"Voir", 0, L, nullptr, herdText<blank>},
    {"Terme", 0, L, nullptr, herdText<blank>},
    {"Race", 0, L, breed, herdText<breed>}};
// The table and the Herd column numbers are kept apart, so a row added, removed or moved must be
// matched in those numbers. This checks the count, and the next assertion checks the titles of the
// named columns.
static_assert(std::size(HerdColumnTable) == HerdCols);

static_assert(ui::NamesMatchTitles(HerdColumnTable,
                                   {ui::Named<HerdAnimalNo>(""), ui::Named<HerdNationalNo>("N° national"),
                                    ui::Named<HerdWorkNo>("N° travail"), ui::Named<HerdName>("Nom"),
                                    ui::Named<HerdLot>("Lot"), ui::Named<HerdCategory>("Catégorie"),
                                    ui::Named<HerdAge>("Age"), ui::Named<HerdRank>("Rang"),
                                    ui::Named<HerdBreed>("Race")}));

template <class Row>
std::string cellOf(ui::GridColumns<Row> columns, int col, const Row& r) {
  // `col` is not checked here: the callers pass a column of the table. A column without a cell
  // function, such as "Voir", shows an empty text.
  const auto& column = columns[static_cast<std::size_t>(col)];
  return column.cell ? column.cell(r) : std::string();
}
template <class Row>
std::optional<ui::SortKey> keyOf(ui::GridColumns<Row> columns, int col, const Row& r) {
  if (col < 0 || col >= static_cast<int>(columns.size())) return std::nullopt;
  const auto& column = columns[static_cast<std::size_t>(col)];
  // No key means that the column cannot be sorted, as for "Observation" in the event grid.
  if (!column.sortKey) return std::nullopt;
  return column.sortKey(r);
}

}  // namespace

ui::GridColumns<EventRow> eventColumns() { return EventColumnTable; }
ui::GridColumns<HerdRow> herdColumns() { return HerdColumnTable; }

std::string eventCellText(int col, const store::ReproRecord& r, const HerdAnimal& a) {
  if (col < 0 || col >= EventCols) return {};
  return cellOf(eventColumns(), col, EventRow{r, a});
}

EventCells eventCells(const store::ReproRecord& r, const HerdAnimal& a) {
  EventCells c;
  const EventRow row{r, a};
  for (int col = 0; col < EventCols; ++col)
    c.text[static_cast<std::size_t>(col)] = cellOf(eventColumns(), col, row);
  // Kinds below 6 are the ones whose check date is shown, so red goes with that date.
  c.red[EventCheck] = r.EventKind < 6;
  // Red marks an expected calving: a pregnancy, or a kind below 6 with a due date. A calving
  // itself, kind 9, shows its date in the same column without red.
  c.red[EventCalving] = calvingTerm(r);
  return c;
}

std::int16_t eventAnimalKey(store::Slot slot) { return animalKeyColumn().int16(slot); }

store::ReproRecord eventFieldsFor(int col, store::Slot slot) {
  // The event's record and animal numbers, then the fields its row names, each found once.
  static const store::Column<Event> recNo("RecNo");
  // Built once from the names in the column table, so a column whose cell or key reads another
  // event field must name it there, or a sort will see the default value. Unused places in a row's
  // names are null and skipped.
  static const auto fields = [] {
    std::array<std::vector<store::FieldReader<Event>>, EventCols> readers;
    for (std::size_t c = 0; c < readers.size(); ++c)
      for (const char* name : EventColumnTable[c].fields)
        if (name != nullptr) readers[c].emplace_back(name);
    return readers;
  }();
  Event e;
  // The two numbers are read for every column, as they identify the event and lead to its animal.
  // A column that shows the animal, such as "Nom", reads nothing more.
  e.RecNo = recNo.int16(slot);
  e.AnimalKey = eventAnimalKey(slot);
  if (col >= 0 && col < EventCols)
    for (const store::FieldReader<Event>& field : fields[static_cast<std::size_t>(col)]) field.into(slot, e);
  return e;
}

std::array<std::string, HerdCols> herdCells(int animalNo, const HerdAnimal& a, const store::ReproRecord* last,
                                            std::string_view refDate) {
  std::array<std::string, HerdCols> t;
  // The row refers to the caller's animal and event, so it must not outlive this call. A null
  // `last` leaves the last event's cells blank.
  const HerdRow row{animalNo, a, last, refDate};
  for (int col = 0; col < HerdCols; ++col) t[static_cast<std::size_t>(col)] = cellOf(herdColumns(), col, row);
  return t;
}

// ---- sort keys ---------------------------------------------------------------------------

std::optional<ui::SortKey> eventSortKey(int col, const std::string& cell) {
  // The key functions of the event table take the shown text when there is one, so this empty
  // event and animal only fill the row's references.
  static const store::ReproRecord noEvent;
  static const HerdAnimal noAnimal;
  return eventRowKey(col, EventRow{noEvent, noAnimal, &cell});
}

std::optional<ui::SortKey> herdSortKey(int col, const std::string& cell, std::string_view birthDate,
                                       std::string_view refDate) {
  // Age is ordered by days from the birth date and not by its shown text, so the birth date has to
  // come along with the cell. The other keys use the text.
  HerdAnimal a;
  a.birthDate = std::string(birthDate);
  return herdRowKey(col, HerdRow{0, a, nullptr, refDate, &cell});
}

std::optional<ui::SortKey> eventRowKey(int col, const EventRow& row) {
  return keyOf(eventColumns(), col, row);
}
std::optional<ui::SortKey> herdRowKey(int col, const HerdRow& row) { return keyOf(herdColumns(), col, row); }

}  // namespace repro

namespace repro {

// A negative number of animals is taken as 0, for which of() returns null whatever it is asked.
LastEventSlots::LastEventSlots(std::shared_ptr<const store::SlotBytes> eventSlots, std::int32_t animals)
    : slots_(std::move(eventSlots)), animals_(std::max(animals, std::int32_t{0})) {}

const store::ReproRecord* LastEventSlots::of(int animalNo) {
  if (animalNo < 1 || animalNo > animals_) return nullptr;
  const store::SlotBlock events(*slots_, Event::SlotLength);
  // The first request goes over all events once and notes the last slot of every animal; later
  // requests read last_. The slots are taken not to change meanwhile.
  if (!passed_) {
    passed_ = true;
    const auto count = static_cast<std::size_t>(animals_) + 1;
    last_.assign(count, 0);
    index_.assign(count, -1);
    const std::int32_t n =
        std::min(countedIn(store::ReproCounter, *slots_, Event::SlotLength), events.count());
    const store::Column<Event>&shown = shownColumn(), &animalKey = animalKeyColumn();
    for (std::int32_t r = 1; r <= n; ++r) {
      const store::Slot bytes = events.slot(r);
      if (shown.marksDeleted(bytes)) continue;
      const int key = animalKey.int16(bytes);
      // Slots are visited upwards, so a later event replaces an earlier one. Keys outside the herd
      // are dropped before they can index last_.
      if (key >= 1 && key <= animals_) last_[static_cast<std::size_t>(key)] = r;
    }
  }
  const auto a = static_cast<std::size_t>(animalNo);
  if (last_[a] == 0) return nullptr;
  // Decoding waits until an animal is asked for, and each event is decoded once.
  if (index_[a] < 0) {
    index_[a] = static_cast<int>(decoded_.size());
    decoded_.push_back(lastEventFields(events.slot(last_[a])));
  }
  return &decoded_[static_cast<std::size_t>(index_[a])];
}

void readLastEvents(RegisterData& data, const std::vector<int>& animalNos) {
  const std::int32_t n = store::reproEventCount();
  // With no events nothing is read, and the empty block leaves the animals without a last event.
  const store::SlotBytes block =
      n > 0 ? store::SlotFile(store::ReproFile, Event::SlotLength).readBlock(1, n) : store::SlotBytes();
  readLastEvents(data, animalNos, block);
}

void readLastEvents(RegisterData& data, const std::vector<int>& animalNos,
                    const store::SlotBytes& eventSlots) {
  // Element 0 of the herd is unused, so 101 elements mean 100 animals; an empty herd gives 0
  // rather than -1.
  const auto animalCount = std::max(static_cast<int>(data.herd.size()) - 1, 0);
  const auto count = static_cast<std::size_t>(animalCount) + 1;
  std::vector<char> wanted(count, 0);
  for (int a : animalNos)
    if (a >= 1 && a <= animalCount) wanted[static_cast<std::size_t>(a)] = 1;
  // The slot number of each wanted animal's last event, from the events read in one block.
  std::vector<std::int32_t> last(count, 0);
  const store::SlotBlock events(eventSlots, Event::SlotLength);
  const std::int32_t n =
      std::min(countedIn(store::ReproCounter, eventSlots, Event::SlotLength), events.count());
  const store::Column<Event>&shown = shownColumn(), &animalKey = animalKeyColumn();
  for (std::int32_t r = 1; r <= n; ++r) {
    const store::Slot bytes = events.slot(r);
    if (shown.marksDeleted(bytes)) continue;
    const int key = animalKey.int16(bytes);
    // Only the animals asked for are tracked, and the highest slot wins as in readRegister.
    if (key >= 1 && key <= animalCount && wanted[static_cast<std::size_t>(key)])
      last[static_cast<std::size_t>(key)] = r;
  }
  // The results of an earlier call are dropped, so lastEventOf afterwards knows the animals of
  // this call alone.
  data.lastEvents.clear();
  data.lastEventIndex.assign(count, -1);
  for (int a : animalNos) {
    if (a < 1 || a > animalCount) continue;
    const auto i = static_cast<std::size_t>(a);
    // An animal without an event keeps -1, and one named twice in the list is decoded once.
    if (last[i] == 0 || data.lastEventIndex[i] >= 0) continue;
    data.lastEventIndex[i] = static_cast<int>(data.lastEvents.size());
    data.lastEvents.push_back(lastEventFields(events.slot(last[i])));
  }
}

}  // namespace repro
