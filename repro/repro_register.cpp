#include "repro/repro_register.h"

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "base/convert.h"
#include "base/date_keys.h"
#include "ui/animal_list.h"
#include "store/slot_block.h"
#include "store/animal_records.h"
#include "store/column.h"
#include "store/records.h"

namespace repro {

namespace {

constexpr std::array<const char*, EventCols> kEventTitles{
    "",         "",        "N° national", "N° travail", "Nom",       "Lot",        "Catégorie",
    "Chaleurs", "Voir le", "I-S-T",       "",           "Gestation", "Avortement", "Tarissement",
    "Vêlage",   "Autre",   "Observation", "Véto",       "Ordo"};
constexpr std::array<const char*, HerdCols> kHerdTitles{
    "",          "",     "N° national", "N° travail",  "Nom",   "Lot",
    "Catégorie", "Age",  "Rang",        "Dern. Even.", "Objet", "Observation",
    "Véto",      "Ordo", "Voir",        "Terme",       "Race"};

std::string trimmed(std::string_view s) { return base::trim(s); }

std::string yesNo(std::int16_t recNo) { return recNo >= 1 ? "Oui" : "Non"; }

using A = store::AnimalRecord;

// The animal fields the register shows, in the order of the excerpt it keeps of each female.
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
  HerdType
};

const store::Excerpt<A>& herdExcerpt() {
  static const store::Excerpt<A> kept({"CountryCode", "NationalNo", "Name", "Lot", "Category", "BirthDate",
                                       "Breed", "Sex", "ExitMarker", "WorkNo", "HerdType"});
  return kept;
}

// Where the register reads an animal's fields: in her slot, or in the excerpt kept of it.
enum class Where { Slot, Excerpt };

const store::Column<A>& column(AnimalField f, Where w) {
  return w == Where::Slot ? herdExcerpt().inSlot(f) : herdExcerpt()[f];
}

// A text field as the decoded text would read, its blanks kept: its bytes themselves when they
// are plain (the common case, nothing copied), else the decoded text kept in `scratch`.
std::string_view fieldText(const store::Column<A>& c, std::string_view slot, std::string& scratch) {
  if (c.plain(slot)) return c.raw(slot);
  c.textInto(slot, scratch);
  return scratch;
}

// store::isListedNationalNo: a number of digits between blanks is read without parsing.
bool listedNumber(std::string_view no) {
  const std::size_t n = no.size();
  std::size_t i = 0;
  while (i < n && no[i] == ' ') ++i;
  bool nonZero = false;
  for (; i < n && no[i] >= '0' && no[i] <= '9'; ++i) nonZero = nonZero || no[i] != '0';
  while (i < n && no[i] == ' ') ++i;
  return i == n ? nonZero : store::isListedNationalNo(no);
}

HerdAnimal herdAnimalIn(std::string_view bytes, Where w) {
  auto f = [w](AnimalField field) { return &column(field, w); };
  HerdAnimal a;
  const std::string no = f(Number)->text(bytes);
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
  a.left = !marker.empty() && marker != store::ExitMarkerPresent;
  a.workNo = f(Work)->int16(bytes);
  a.herdType = f(HerdType)->int16(bytes);
  return a;
}

}  // namespace

const std::array<const char*, EventCols>& eventTitles() { return kEventTitles; }
const std::array<const char*, HerdCols>& herdTitles() { return kHerdTitles; }

int eventDefaultWidth(int col) {
  if (col <= 1) return 0;
  if (col == 3) return 500;
  if (col == 10) return 300;
  if (col >= 7 && col <= 15) return 1000;
  if (col == 16) return 2000;
  if (col == 17 || col == 18) return 500;
  return 1800;
}

int herdDefaultWidth(int col) {
  switch (col) {
    case 0:
    case 1:
    case 14:
    case 15:
    case 16: return 0;
    case 3:
    case 8:
    case 12:
    case 13: return 500;
    case 7: return 700;
    case 9: return 1000;
    case 11: return 2000;
    default: return 1800;
  }
}

// ---- column settings ---------------------------------------------------------------------

bool ColumnSettings::hidesAny() const {
  for (int k = 2; k < EventCols; ++k)
    if (!shown[static_cast<std::size_t>(k)]) return true;
  return false;
}

ColumnSettings columnSettingsOf(std::span<const int> values) {
  ColumnSettings s;
  s.shown.fill(true);
  for (int k = ReproColumnSettings.firstUsed; k <= SettingsCount; ++k)
    s.shown[static_cast<std::size_t>(k)] = values[static_cast<std::size_t>(k)] != 0;
  return s;
}

ColumnSettings readColumnSettings() {
  std::array<int, EventCols> values{};
  ui::readColumnSettings(ReproColumnSettings, values);
  return columnSettingsOf(values);
}

store::WriteResult writeColumnSettings(const std::array<bool, EventCols>& shown) {
  std::array<int, EventCols> values{};
  for (int k = ReproColumnSettings.firstUsed; k <= SettingsCount; ++k)
    values[static_cast<std::size_t>(k)] = shown[static_cast<std::size_t>(k)] ? 1 : 0;
  return ui::writeColumnSettings(ReproColumnSettings, values);
}

// ---- the herd ----------------------------------------------------------------------------

std::string HerdAnimal::shownNationalNo() const { return store::shownNationalNo(countryCode, nationalNo); }

HerdAnimal herdAnimalAt(std::string_view slot) { return herdAnimalIn(slot, Where::Slot); }

namespace {

// The animals the register reads: 1..this count.
std::int32_t herdCount(const store::SlotFile& file) {
  return std::min(store::countedRecords(store::AnimalsCounterFile, file), store::MaxRecNo16);
}

// The records 1..n of slots read whole from a file whose records `counter` counts, as
// store::countedRecords counts them in the file.
std::int32_t countedIn(std::string_view counter, std::string_view slots, std::size_t slotLength) {
  const std::int32_t counted = store::readCounter(counter);
  const store::SlotBlock block(slots, slotLength);
  return counted > 0 ? std::min(counted, block.count()) : 0;
}

std::int32_t herdCountIn(std::string_view animalSlots) {
  return std::min(countedIn(store::AnimalsCounterFile, animalSlots, A::SlotLength), store::MaxRecNo16);
}

}  // namespace

// ---- the files kept ------------------------------------------------------------------------

KeptSlots::Stamp KeptSlots::stampOf(const std::string& path) {
  Stamp s;
  s.path = path;
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) return s;
  const auto time = std::filesystem::last_write_time(path, ec);
  if (ec) return s;
  s.size = static_cast<std::int64_t>(size);
  s.time = static_cast<std::int64_t>(time.time_since_epoch().count());
  return s;
}

std::shared_ptr<const std::string> KeptSlots::slots() {
  const std::string path = store::pathOf(relative_).string();
  const Stamp before = stampOf(path);
  if (bytes_ && before == stamp_) return bytes_;
  bytes_.reset();
  // The clock of the file times, read before the bytes: a time this close to it may be shared by
  // a write still to come.
  constexpr auto Settled = std::chrono::seconds(2);
  const auto readAt = std::filesystem::file_time_type::clock::now();
  const store::SlotFile file(relative_, slotLength_);
  auto bytes = std::make_shared<const std::string>(file.readBlock(1, file.slotCount()));
  const Stamp after = stampOf(path);
  const auto modified =
      std::filesystem::file_time_type(std::filesystem::file_time_type::duration(after.time));
  if (after == before && after.size >= 0 && modified < readAt - Settled) {
    stamp_ = after;
    bytes_ = bytes;
  }
  return bytes;
}

void KeptSlots::release() { bytes_.reset(); }

std::vector<HerdAnimal> readHerd() {
  const store::SlotFile file(store::AnimalsFile, A::SlotLength);
  const std::int32_t count = herdCount(file);
  std::vector<HerdAnimal> herd(static_cast<std::size_t>(count) + 1);
  if (count == 0) return herd;
  file.scan(1, count, [&](std::int32_t n, std::string_view slot) {
    herd[static_cast<std::size_t>(n)] = herdAnimalAt(slot);
  });
  return herd;
}

std::vector<HerdAnimal> readHerdOf(const std::vector<int>& animalNos) {
  const store::SlotFile file(store::AnimalsFile, A::SlotLength);
  const std::int32_t count = herdCount(file);
  std::vector<HerdAnimal> herd(static_cast<std::size_t>(count) + 1);
  if (count == 0) return herd;
  std::vector<char> wanted(herd.size(), 0);
  for (int a : animalNos)
    if (a >= 1 && a <= count) wanted[static_cast<std::size_t>(a)] = 1;
  file.scan(1, count, [&](std::int32_t n, std::string_view slot) {
    if (wanted[static_cast<std::size_t>(n)]) herd[static_cast<std::size_t>(n)] = herdAnimalAt(slot);
  });
  return herd;
}

std::vector<HerdAnimal> readHerdOf(const std::vector<int>& animalNos, std::string_view animalSlots) {
  const std::int32_t count = herdCountIn(animalSlots);
  std::vector<HerdAnimal> herd(static_cast<std::size_t>(count) + 1);
  const store::SlotBlock slots(animalSlots, A::SlotLength);
  for (int a : animalNos)
    if (a >= 1 && a <= count && !herd[static_cast<std::size_t>(a)].listed)
      herd[static_cast<std::size_t>(a)] = herdAnimalAt(slots.slot(a));
  return herd;
}

HerdSlots::HerdSlots(std::shared_ptr<const std::string> animalSlots)
    : slots_(std::move(animalSlots)),
      count_(herdCountIn(*slots_)),
      index_(static_cast<std::size_t>(count_) + 1, -1) {}

const HerdAnimal* HerdSlots::at(int animalNo) {
  if (animalNo < 1 || animalNo > count_) return nullptr;
  int& i = index_[static_cast<std::size_t>(animalNo)];
  if (i < 0) {
    i = static_cast<int>(decoded_.size());
    decoded_.push_back(herdAnimalAt(store::SlotBlock(*slots_, A::SlotLength).slot(animalNo)));
  }
  return &decoded_[static_cast<std::size_t>(i)];
}

bool Filter::passes(const HerdAnimal& a) const {
  if (a.left && !showExited) return false;
  return herd < 1 || herd == a.herdType + 1;
}

// ---- the register ------------------------------------------------------------------------

const store::ReproRecord* RegisterData::lastEventOf(int animalNo) const {
  if (animalNo < 0 || static_cast<std::size_t>(animalNo) >= lastEventIndex.size()) return nullptr;
  const int i = lastEventIndex[static_cast<std::size_t>(animalNo)];
  return i < 0 ? nullptr : &lastEvents[static_cast<std::size_t>(i)];
}

namespace {

using R = store::ReproRecord;

// The fields of an event slot the register passes over every event with.
const store::Column<R>& shownColumn() {
  static const store::Column<R> c("ShownNationalNo");
  return c;
}
const store::Column<R>& animalKeyColumn() {
  static const store::Column<R> c("AnimalKey");
  return c;
}

// Whether a date key reads as a number above 0 (base::val), the plain cases without parsing.
bool keyHasValue(std::uint64_t key) {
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
  PeriodTest(std::string_view startKey, std::string_view endKey) : start_(startKey), end_(endKey) {
    plainBounds_ = start_.size() == 8 && end_.size() == 8 && d_.event.width() == 10 &&
                   d_.check.width() == 10 && d_.due.width() == 10;
    if (plainBounds_) {
      startNo_ = base::keyNumber(start_);
      endNo_ = base::keyNumber(end_);
    }
  }
  bool operator()(std::string_view slot) const {
    const store::Column<R>&event = d_.event, &check = d_.check, &due = d_.due;
    if (plainBounds_ && event.plain(slot) && check.plain(slot) && due.plain(slot)) {
      const std::uint64_t ek = base::dateKeyNumber(event.raw(slot).data()),
                          ck = base::dateKeyNumber(check.raw(slot).data()),
                          tk = base::dateKeyNumber(due.raw(slot).data());
      std::uint64_t fk = ck > ek ? ck : ek;
      if (fk > tk && keyHasValue(tk)) fk = tk;
      return !(fk < startNo_ || ek > endNo_);
    }
    const std::string date = event.text(slot);
    const std::string fk = base::followUpKey(date, check.text(slot), due.text(slot));
    return !(fk < start_ || base::dateKey(date) > end_);
  }

 private:
  std::string_view start_, end_;
  struct Dates {
    store::Column<R> event{"EventDate"}, check{"CheckDate"}, due{"DueDate"};
  };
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
store::ReproRecord lastEventFields(std::string_view slot) {
  static const store::Column<R> rank("CalvingRank"), date("EventDate"), label("EventLabel"),
      observation("Observation"), medic("MedicRecNo"), ordo("OrdoRecNo");
  R e;
  e.CalvingRank = rank.int16(slot);
  e.EventDate = date.text(slot);
  e.EventLabel = label.text(slot);
  e.Observation = observation.text(slot);
  e.MedicRecNo = medic.int16(slot);
  e.OrdoRecNo = ordo.int16(slot);
  return e;
}

}  // namespace

bool slotInPeriod(std::string_view slot, std::string_view startKey, std::string_view endKey) {
  return PeriodTest(startKey, endKey)(slot);
}

HerdAnimal HerdBytes::animal(int animalNo) const {
  if (animalNo < 0 || static_cast<std::size_t>(animalNo) >= femaleIndex.size()) return {};
  const int i = femaleIndex[static_cast<std::size_t>(animalNo)];
  if (i < 0) return {};
  const std::size_t length = herdExcerpt().length();
  return herdAnimalIn(std::string_view(animals).substr(static_cast<std::size_t>(i) * length, length),
                      Where::Excerpt);
}

std::optional<store::ReproRecord> HerdBytes::lastEvent(int animalNo) const {
  if (animalNo < 0 || static_cast<std::size_t>(animalNo) >= femaleIndex.size()) return {};
  const int i = femaleIndex[static_cast<std::size_t>(animalNo)];
  if (i < 0 || !hasLastEvent[static_cast<std::size_t>(i)]) return {};
  return lastEventFields(store::SlotBlock(lastEvents, R::SlotLength, 0).slot(i));
}

std::string_view EventBytes::slot(std::int32_t n) const {
  if (n < 1 || n > count) return {};
  return store::SlotBlock(*events, store::ReproRecord::SlotLength).slot(n);
}

store::ReproRecord EventBytes::event(std::int32_t n) const {
  return store::decode<store::ReproRecord>(slot(n));
}

RegisterBytes readRegister(std::string_view startKey, std::string_view endKey, const Filter& f,
                           RegisterFiles& files) {
  auto herd = std::make_shared<HerdBytes>();
  auto events = std::make_shared<EventBytes>();

  // One pass over the animals: the females the filter shows, their item texts and the fields
  // their rows show.
  const auto animalBytes = files.animals.slots();
  const store::SlotBlock animalSlots(*animalBytes, A::SlotLength);
  const std::int32_t animalCount = herdCountIn(*animalBytes);
  herd->femaleIndex.assign(static_cast<std::size_t>(animalCount) + 1, -1);
  if (animalCount > 0) {
    auto at = [](AnimalField field) { return &column(field, Where::Slot); };
    herd->females.reserve(static_cast<std::size_t>(animalCount));
    herd->animals.reserve(static_cast<std::size_t>(animalCount) * herdExcerpt().length());
    std::string scratch;
    for (std::int32_t n = 1; n <= animalCount; ++n) {
      const std::string_view slot = animalSlots.slot(n);
      if (!listedNumber(fieldText(*at(Number), slot, scratch))) continue;
      const std::string_view s = store::trimBlanks(fieldText(*at(Sex), slot, scratch));
      if (s.empty() || s[0] != 'F') continue;
      HerdAnimal a;
      a.listed = true;
      a.sex = "F";
      const std::string_view marker = fieldText(*at(ExitMarker), slot, scratch);
      a.left = !marker.empty() && marker != store::ExitMarkerPresent;
      a.herdType = at(HerdType)->int16(slot);
      if (!f.passes(a)) continue;
      herd->femaleIndex[static_cast<std::size_t>(n)] = static_cast<int>(herd->females.size());
      std::string item = at(Country)->text(slot);
      item += ' ';
      item += store::trimBlanks(fieldText(*at(Number), slot, scratch));
      herd->females.push_back({n, std::move(item)});
      herdExcerpt().copy(slot, herd->animals);
    }
  }
  {
    // The herd grid's females in the order of their item texts; each item's collation key
    // once, not at every comparison.
    std::vector<std::pair<std::string, int>> keyed;
    keyed.reserve(herd->females.size());
    for (std::size_t i = 0; i < herd->females.size(); ++i)
      keyed.emplace_back(ui::collationKey(herd->females[i].item), static_cast<int>(i));
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
    herd->herdOrder.reserve(keyed.size());
    for (const auto& k : keyed) herd->herdOrder.push_back(k.second);
  }

  // One pass over the events: those of the period, and the last event of every female shown.
  events->events = files.events.slots();
  const std::int32_t eventCount = countedIn(store::ReproCounter, *events->events, R::SlotLength);
  events->count = eventCount;
  std::vector<std::int32_t> last(herd->females.size(), 0);
  const store::Column<R>&shown = shownColumn(), &animalKey = animalKeyColumn();
  const PeriodTest inPeriod(startKey, endKey);
  for (std::int32_t r = 1; r <= eventCount; ++r) {
    const std::string_view slot = events->slot(r);
    if (shown.marksDeleted(slot)) continue;
    const int key = animalKey.int16(slot);
    if (key < 1 || key > animalCount) continue;
    const int i = herd->femaleIndex[static_cast<std::size_t>(key)];
    if (i < 0) continue;
    last[static_cast<std::size_t>(i)] = r;
    if (inPeriod(slot)) events->periodEvents.push_back(r);
  }
  std::reverse(events->periodEvents.begin(), events->periodEvents.end());
  // The last events are copied: the herd grid keeps them without the events file.
  herd->lastEvents.reserve(last.size() * R::SlotLength);
  herd->hasLastEvent.reserve(last.size());
  for (const std::int32_t r : last) {
    if (r > 0)
      herd->lastEvents.append(events->slot(r));
    else
      herd->lastEvents.append(R::SlotLength, '\0');
    herd->hasLastEvent.push_back(static_cast<char>(r > 0));
  }
  return {std::move(herd), std::move(events)};
}

// ---- cells -------------------------------------------------------------------------------

std::string eventCellText(int col, const store::ReproRecord& r, const HerdAnimal& a) {
  const int kind = r.EventKind;
  // The date columns: a kind's own event date, the check date of the first five kinds and the
  // calving term.
  auto eventIf = [&r](bool shown) { return shown ? trimmed(r.EventDate) : std::string(); };
  switch (col) {
    case 0: return std::to_string(r.RecNo);
    case 1: return std::to_string(r.AnimalKey);
    case 2: return a.shownNationalNo();
    case 3: return base::format(a.workNo, "0000");
    case 4: return a.name;
    case 5: return trimmed(r.Lot);
    case 6: return trimmed(r.Category);
    case 7: return eventIf(kind == 1 || kind == 5);
    case 8: return kind < 6 ? trimmed(r.CheckDate) : std::string();
    case 9: return eventIf(kind < 6 && kind != 1 && kind != 5);
    case 11: return eventIf(kind == 6);
    case 12: return eventIf(kind == 7);
    case 13: return eventIf(kind == 8);
    case 14:
      if (kind == 9) return trimmed(r.EventDate);
      if (kind == 6 || (kind < 6 && base::val(r.DueDate) > 0)) return trimmed(r.DueDate);
      return {};
    case 15: return eventIf(kind == 10);
    case 16: return trimmed(r.Observation);
    case 17: return yesNo(r.MedicRecNo);
    case 18: return yesNo(r.OrdoRecNo);
    default: return {};
  }
}

EventCells eventCells(const store::ReproRecord& r, const HerdAnimal& a) {
  EventCells c;
  for (int col = 0; col < EventCols; ++col) c.text[static_cast<std::size_t>(col)] = eventCellText(col, r, a);
  const int kind = r.EventKind;
  c.red[8] = kind < 6;
  c.red[14] = kind == 6 || (kind < 6 && base::val(r.DueDate) > 0);
  return c;
}

std::int16_t eventAnimalKey(std::string_view slot) { return animalKeyColumn().int16(slot); }

store::ReproRecord eventFieldsFor(int col, std::string_view slot) {
  static const store::Column<R> recNo("RecNo"), kind("EventKind"), lot("Lot"), category("Category"),
      date("EventDate"), check("CheckDate"), due("DueDate"), observation("Observation"), medic("MedicRecNo"),
      ordo("OrdoRecNo");
  R e;
  e.RecNo = recNo.int16(slot);
  e.AnimalKey = eventAnimalKey(slot);
  e.EventKind = kind.int16(slot);
  if (col == 5) lot.textInto(slot, e.Lot);
  if (col == 6) category.textInto(slot, e.Category);
  if ((col >= 7 && col <= 9) || (col >= 11 && col <= 15)) date.textInto(slot, e.EventDate);
  if (col == 8) check.textInto(slot, e.CheckDate);
  if (col == 14) due.textInto(slot, e.DueDate);
  if (col == 16) observation.textInto(slot, e.Observation);
  e.MedicRecNo = medic.int16(slot);
  e.OrdoRecNo = ordo.int16(slot);
  return e;
}

std::string herdCellText(int col, int animalNo, const HerdAnimal& a, const store::ReproRecord* last,
                         std::string_view refDate) {
  switch (col) {
    case 0: return std::to_string(animalNo);
    case 2: return a.shownNationalNo();
    case 3: return base::format(a.workNo, "0000");
    case 4: return a.name;
    case 5: return a.lot;
    case 6: return a.category;
    case 7:
      if (auto days = base::ageDays(a.birthDate, refDate)) return ui::AgeText(*days);
      return {};
    case 16: return a.breed;
    default: break;
  }
  if (!last) return {};
  switch (col) {
    case 8: return std::to_string(last->CalvingRank);
    case 9: return trimmed(last->EventDate);
    case 10: return trimmed(last->EventLabel);
    case 11: return trimmed(last->Observation);
    case 12: return yesNo(last->MedicRecNo);
    case 13: return yesNo(last->OrdoRecNo);
    default: return {};
  }
}

std::array<std::string, HerdCols> herdCells(int animalNo, const HerdAnimal& a, const store::ReproRecord* last,
                                            std::string_view refDate) {
  std::array<std::string, HerdCols> t;
  for (int col = 0; col < HerdCols; ++col)
    t[static_cast<std::size_t>(col)] = herdCellText(col, animalNo, a, last, refDate);
  return t;
}

// ---- sort keys ---------------------------------------------------------------------------

namespace {

ui::SortKey dateSortKey(const std::string& cell) {
  if (base::val(cell) > 0) return {base::dateKey(cell), false};
  return {"", true};
}

}  // namespace

std::optional<ui::SortKey> eventSortKey(int col, const std::string& cell) {
  if (col >= 2 && col <= 6) return ui::SortKey{cell, false};
  if ((col >= 7 && col <= 9) || (col >= 11 && col <= 15)) return dateSortKey(cell);
  return std::nullopt;
}

std::optional<ui::SortKey> herdSortKey(int col, const std::string& cell, std::string_view birthDate,
                                       std::string_view refDate) {
  if (col == 7) return ui::AgeSortKey(base::ageDays(birthDate, refDate));
  if (col == 9) return dateSortKey(cell);
  if (col < 0 || col >= HerdCols) return std::nullopt;
  return ui::SortKey{cell, false};
}

}  // namespace repro

namespace repro {

void readLastEvents(RegisterData& data, const std::vector<int>& animalNos) {
  const std::int32_t n = store::reproEventCount();
  const std::string block =
      n > 0 ? store::SlotFile(store::ReproFile, R::SlotLength).readBlock(1, n) : std::string();
  readLastEvents(data, animalNos, block);
}

void readLastEvents(RegisterData& data, const std::vector<int>& animalNos, std::string_view eventSlots) {
  const auto animalCount = std::max(static_cast<int>(data.herd.size()) - 1, 0);
  const auto count = static_cast<std::size_t>(animalCount) + 1;
  std::vector<char> wanted(count, 0);
  for (int a : animalNos)
    if (a >= 1 && a <= animalCount) wanted[static_cast<std::size_t>(a)] = 1;
  // The slot number of each wanted animal's last event, from the events read in one block.
  std::vector<std::int32_t> last(count, 0);
  const store::SlotBlock events(eventSlots, R::SlotLength);
  const std::int32_t n = std::min(countedIn(store::ReproCounter, eventSlots, R::SlotLength), events.count());
  const store::Column<R>&shown = shownColumn(), &animalKey = animalKeyColumn();
  for (std::int32_t r = 1; r <= n; ++r) {
    const std::string_view bytes = events.slot(r);
    if (shown.marksDeleted(bytes)) continue;
    const int key = animalKey.int16(bytes);
    if (key >= 1 && key <= animalCount && wanted[static_cast<std::size_t>(key)])
      last[static_cast<std::size_t>(key)] = r;
  }
  data.lastEvents.clear();
  data.lastEventIndex.assign(count, -1);
  for (int a : animalNos) {
    if (a < 1 || a > animalCount) continue;
    const auto i = static_cast<std::size_t>(a);
    if (last[i] == 0 || data.lastEventIndex[i] >= 0) continue;
    data.lastEventIndex[i] = static_cast<int>(data.lastEvents.size());
    data.lastEvents.push_back(lastEventFields(events.slot(last[i])));
  }
}

}  // namespace repro
