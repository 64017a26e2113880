#include "repro/repro_register.h"

#include <algorithm>
#include <cstring>

#include "base/convert.h"
#include "register/animal_list.h"
#include "store/animal_records.h"
#include "store/codec.h"
#include "store/records.h"

namespace repro {

namespace {

constexpr std::array<const char*, EventCols> kEventTitles{
    "",          "",           "N° national", "N° travail", "Nom",        "Lot",   "Catégorie",
    "Chaleurs",  "Voir le",    "I-S-T",       "",           "Gestation",  "Avortement",
    "Tarissement", "Vêlage",   "Autre",       "Observation", "Véto",      "Ordo"};
constexpr std::array<const char*, HerdCols> kHerdTitles{
    "",     "",       "N° national", "N° travail", "Nom",         "Lot",  "Catégorie", "Age",
    "Rang", "Dern. Even.", "Objet",  "Observation", "Véto",      "Ordo", "Voir",      "Terme",
    "Race"};

std::string trimmed(std::string_view s) { return base::trim(s); }

std::string yesNo(std::int16_t recNo) { return recNo >= 1 ? "Oui" : "Non"; }

// One text field of a raw slot, decoded.
template <class R>
struct RawText {
  std::size_t offset, width;
  explicit RawText(const char* name) {
    const auto& f = store::fieldNamed<R>(name);
    offset = f.offset;
    width = f.width;
  }
  std::string operator()(std::string_view slot) const {
    std::string out;
    store::codec_detail::decodeText(out, slot.data() + offset, width);
    return out;
  }
};

template <class R>
struct RawInt {
  std::size_t offset;
  explicit RawInt(const char* name) : offset(store::fieldNamed<R>(name).offset) {}
  std::int16_t operator()(std::string_view slot) const {
    const auto lo = static_cast<unsigned char>(slot[offset]);
    const auto hi = static_cast<unsigned char>(slot[offset + 1]);
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(lo | (hi << 8)));
  }
};

// The last event of each wanted animal while the events file is read once: the bytes of the
// animal's latest slot so far are kept, to be decoded once the pass is over.
class LastSlots {
 public:
  LastSlots(int animalCount, const std::vector<int>& wanted)
      : count_(std::max(animalCount, 0)),
        wanted_(static_cast<std::size_t>(count_) + 1, false),
        slots_(static_cast<std::size_t>(count_) + 1) {
    for (int a : wanted)
      if (a >= 1 && a <= count_) wanted_[static_cast<std::size_t>(a)] = true;
  }
  void see(int key, std::int32_t, std::string_view slot) {
    if (key < 1 || key > count_ || !wanted_[static_cast<std::size_t>(key)]) return;
    slots_[static_cast<std::size_t>(key)].assign(slot);
  }
  void decodeInto(RegisterData& data, const std::vector<int>& animalNos) const {
    data.lastEvents.clear();
    data.lastEventIndex.assign(static_cast<std::size_t>(count_) + 1, -1);
    for (int a : animalNos) {
      if (a < 1 || a > count_) continue;
      const auto i = static_cast<std::size_t>(a);
      if (slots_[i].empty() || data.lastEventIndex[i] >= 0) continue;
      data.lastEventIndex[i] = static_cast<int>(data.lastEvents.size());
      data.lastEvents.push_back(store::decode<store::ReproRecord>(slots_[i]));
    }
  }

 private:
  int count_;
  std::vector<bool> wanted_;
  std::vector<std::string> slots_;
};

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
    case 0: case 1: case 14: case 15: case 16: return 0;
    case 3: case 8: case 12: case 13: return 500;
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

ColumnSettings readColumnSettings() {
  ColumnSettings s;
  s.shown.fill(true);
  std::size_t found = 0;
  const auto values = store::readValues(SettingsFile, SettingsCount, &found);
  for (int k = 2; k <= SettingsCount && static_cast<std::size_t>(k) <= found; ++k) {
    const auto& v = values[static_cast<std::size_t>(k - 1)];
    s.shown[static_cast<std::size_t>(k)] = v.asNumber() != 0;
  }
  return s;
}

store::WriteResult writeColumnSettings(const std::array<bool, EventCols>& shown) {
  std::vector<store::Value> values{store::Value::empty()};
  for (int k = 2; k <= SettingsCount; ++k)
    values.push_back(store::Value::number(shown[static_cast<std::size_t>(k)] ? 1 : 0));
  return store::writeValues(SettingsFile, values);
}

// ---- the herd ----------------------------------------------------------------------------

std::string HerdAnimal::shownNationalNo() const {
  return store::shownNationalNo(countryCode, nationalNo);
}

std::string herdItemText(const HerdAnimal& a) { return a.countryCode + " " + a.nationalNo; }

HerdAnimal herdAnimalAt(std::string_view slot) {
  using A = store::AnimalRecord;
  static const RawText<A> country("CountryCode"), number("NationalNo"), name("Name"),
      lot("Lot"), category("Category"), birth("BirthDate"), breed("Breed"), sex("Sex"),
      exitMarker("ExitMarker");
  static const RawInt<A> work("WorkNo"), herdType("HerdType");
  HerdAnimal a;
  const std::string no = number(slot);
  a.listed = store::isListedNationalNo(no);
  if (!a.listed) return a;
  a.countryCode = country(slot);
  a.nationalNo = trimmed(no);
  a.name = trimmed(name(slot));
  a.lot = trimmed(lot(slot));
  a.category = trimmed(category(slot));
  a.birthDate = trimmed(birth(slot));
  a.breed = trimmed(breed(slot));
  a.sex = trimmed(sex(slot));
  const std::string marker = exitMarker(slot);
  a.left = !marker.empty() && marker != store::ExitMarkerPresent;
  a.workNo = work(slot);
  a.herdType = herdType(slot);
  return a;
}

namespace {

// The animals the register reads: 1..this count.
std::int32_t herdCount(const store::SlotFile& file) {
  return std::max(0, std::min({store::readCounter(store::AnimalsCounterFile), file.slotCount(),
                               store::MaxRecNo16}));
}

}  // namespace

std::vector<HerdAnimal> readHerd() {
  using A = store::AnimalRecord;
  const store::SlotFile file(store::AnimalsFile, A::SlotLength);
  const std::int32_t count = herdCount(file);
  std::vector<HerdAnimal> herd(static_cast<std::size_t>(count) + 1);
  if (count == 0) return herd;
  file.scan(1, count, [&](std::int32_t n, std::string_view slot) {
    herd[static_cast<std::size_t>(n)] = herdAnimalAt(slot);
  });
  return herd;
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

// A text field of a slot as the decoded text would read: its bytes themselves when they are plain
// ASCII (the common case, nothing copied), else the decoded text kept in `scratch`.
struct Span {
  std::size_t offset, width;
  template <class R>
  static Span of(const char* name) {
    const auto& f = store::fieldNamed<R>(name);
    return {f.offset, f.width};
  }
  std::string decoded(std::string_view slot) const {
    std::string out;
    store::codec_detail::decodeText(out, slot.data() + offset, width);
    return out;
  }
};

std::string_view fieldText(std::string_view slot, const Span& f, std::string& scratch) {
  const char* p = slot.data() + f.offset;
  if (store::codec_detail::isAscii(p, f.width)) return {p, f.width};
  store::codec_detail::decodeText(scratch, p, f.width);
  return scratch;
}

std::string_view trimmedView(std::string_view s) {
  std::size_t i = 0, n = s.size();
  while (i < n && s[i] == ' ') ++i;
  while (n > i && s[n - 1] == ' ') --n;
  return s.substr(i, n - i);
}

std::int16_t int16At(std::string_view slot, std::size_t offset) {
  const auto lo = static_cast<unsigned char>(slot[offset]);
  const auto hi = static_cast<unsigned char>(slot[offset + 1]);
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(lo | (hi << 8)));
}

// base::dateKey of ten plain bytes: year, month and day.
void plainDateKey(const char* d, char* key) {
  std::memcpy(key, d + 6, 4);
  std::memcpy(key + 4, d + 3, 2);
  std::memcpy(key + 6, d, 2);
}

// Whether a date key reads as a number above 0 (base::val), the plain cases without parsing.
bool keyHasValue(std::string_view key) {
  bool digits = true, blanks = true, nonZero = false;
  for (char ch : key) {
    digits = digits && ch >= '0' && ch <= '9';
    blanks = blanks && ch == ' ';
    nonZero = nonZero || (ch >= '1' && ch <= '9');
  }
  if (blanks) return false;
  if (digits) return nonZero;
  return base::val(key) > 0;
}

// Whether an event slot falls in the period: its follow-up key not before the start, its date
// not after the end (base::followUpKey and base::dateKey, without a text made for plain dates).
class PeriodTest {
 public:
  PeriodTest(std::string_view startKey, std::string_view endKey) : start_(startKey), end_(endKey) {}
  bool operator()(std::string_view slot) const {
    using R = store::ReproRecord;
    static const Span event = Span::of<R>("EventDate"), check = Span::of<R>("CheckDate"),
                      due = Span::of<R>("DueDate");
    const char* e = slot.data() + event.offset;
    const char* c = slot.data() + check.offset;
    const char* t = slot.data() + due.offset;
    if (event.width == 10 && check.width == 10 && due.width == 10 &&
        store::codec_detail::isAscii(e, 10) && store::codec_detail::isAscii(c, 10) &&
        store::codec_detail::isAscii(t, 10)) {
      char ek[8], ck[8], tk[8];
      plainDateKey(e, ek);
      plainDateKey(c, ck);
      plainDateKey(t, tk);
      const std::string_view ev(ek, 8), cv(ck, 8), tv(tk, 8);
      std::string_view f = cv > ev ? cv : ev;
      if (f > tv && keyHasValue(tv)) f = tv;
      return !(f < start_ || ev > end_);
    }
    const std::string date = event.decoded(slot);
    const std::string fk = base::followUpKey(date, check.decoded(slot), due.decoded(slot));
    return !(fk < start_ || base::dateKey(date) > end_);
  }

 private:
  std::string_view start_, end_;
};

}  // namespace

std::string_view RegisterBytes::animalSlot(int animalNo) const {
  constexpr std::size_t len = store::AnimalRecord::SlotLength;
  return std::string_view(animals).substr(static_cast<std::size_t>(animalNo - 1) * len, len);
}

std::string_view RegisterBytes::eventSlot(std::int32_t slot) const {
  constexpr std::size_t len = store::ReproRecord::SlotLength;
  return std::string_view(events).substr(static_cast<std::size_t>(slot - 1) * len, len);
}

HerdAnimal RegisterBytes::animal(int animalNo) const {
  if (animalNo < 1 || animalNo > animalCount) return {};
  return herdAnimalAt(animalSlot(animalNo));
}

store::ReproRecord RegisterBytes::event(std::int32_t slot) const {
  return store::decode<store::ReproRecord>(eventSlot(slot));
}

RegisterBytes readRegister(std::string_view startKey, std::string_view endKey, const Filter& f) {
  using A = store::AnimalRecord;
  using R = store::ReproRecord;
  RegisterBytes data;

  // The animals: which are females the filter shows, with their item texts.
  {
    const store::SlotFile file(store::AnimalsFile, A::SlotLength);
    data.animalCount = herdCount(file);
    if (data.animalCount > 0) data.animals = file.readBlock(1, data.animalCount);
  }
  std::vector<char> shown(static_cast<std::size_t>(data.animalCount) + 1, 0);
  {
    static const Span country = Span::of<A>("CountryCode"), number = Span::of<A>("NationalNo"),
                      sex = Span::of<A>("Sex"), exitMarker = Span::of<A>("ExitMarker");
    static const std::size_t herdTypeAt = store::fieldNamed<A>("HerdType").offset;
    std::string scratch;
    for (int n = 1; n <= data.animalCount; ++n) {
      const std::string_view slot = data.animalSlot(n);
      const std::string_view no = fieldText(slot, number, scratch);
      if (!store::isListedNationalNo(no)) continue;
      const std::string_view s = trimmedView(fieldText(slot, sex, scratch));
      if (s.empty() || s[0] != 'F') continue;
      HerdAnimal a;
      a.listed = true;
      a.sex = "F";
      const std::string_view marker = fieldText(slot, exitMarker, scratch);
      a.left = !marker.empty() && marker != store::ExitMarkerPresent;
      a.herdType = int16At(slot, herdTypeAt);
      if (!f.passes(a)) continue;
      shown[static_cast<std::size_t>(n)] = 1;
      std::string item = country.decoded(slot);
      item += ' ';
      item += trimmedView(fieldText(slot, number, scratch));
      data.females.push_back({n, std::move(item)});
    }
  }
  {
    // The herd grid's females in the order of their item texts; each item's collation key
    // once, not at every comparison.
    std::vector<std::pair<std::string, int>> keyed;
    keyed.reserve(data.females.size());
    for (std::size_t i = 0; i < data.females.size(); ++i)
      keyed.emplace_back(ui::collationKey(data.females[i].item), static_cast<int>(i));
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
    data.herdOrder.reserve(keyed.size());
    for (const auto& k : keyed) data.herdOrder.push_back(k.second);
  }

  // One pass over the events: those of the period, and the last event of every female shown.
  {
    const store::SlotFile file(store::ReproFile, R::SlotLength);
    data.eventCount = store::reproEventCount();
    if (data.eventCount > 0) data.events = file.readBlock(1, data.eventCount);
  }
  data.lastEvent.assign(static_cast<std::size_t>(data.animalCount) + 1, 0);
  static const std::size_t shownAt = store::fieldNamed<R>("ShownNationalNo").offset;
  static const std::size_t keyAt = store::fieldNamed<R>("AnimalKey").offset;
  const PeriodTest inPeriod(startKey, endKey);
  for (std::int32_t r = 1; r <= data.eventCount; ++r) {
    const std::string_view slot = data.eventSlot(r);
    if (slot.substr(shownAt, 3) == store::DeletedMarker) continue;
    const int key = int16At(slot, keyAt);
    if (key < 1 || key > data.animalCount || !shown[static_cast<std::size_t>(key)]) continue;
    data.lastEvent[static_cast<std::size_t>(key)] = r;
    if (inPeriod(slot)) data.periodEvents.push_back(r);
  }
  std::reverse(data.periodEvents.begin(), data.periodEvents.end());
  return data;
}

// ---- cells -------------------------------------------------------------------------------

EventCells eventCells(const store::ReproRecord& r, const HerdAnimal& a) {
  EventCells c;
  auto& t = c.text;
  t[0] = std::to_string(r.RecNo);
  t[1] = std::to_string(r.AnimalKey);
  t[2] = a.shownNationalNo();
  t[3] = base::format(a.workNo, "0000");
  t[4] = a.name;
  t[5] = trimmed(r.Lot);
  t[6] = trimmed(r.Category);
  const std::string event = trimmed(r.EventDate);
  const int kind = r.EventKind;
  if (kind == 1 || kind == 5) t[7] = event;
  if (kind < 6) {
    t[8] = trimmed(r.CheckDate);
    c.red[8] = true;
    if (kind != 1 && kind != 5) t[9] = event;
    if (base::val(r.DueDate) > 0) {
      t[14] = trimmed(r.DueDate);
      c.red[14] = true;
    }
  } else if (kind == 6) {
    t[11] = event;
    t[14] = trimmed(r.DueDate);
    c.red[14] = true;
  } else if (kind == 7) {
    t[12] = event;
  } else if (kind == 8) {
    t[13] = event;
  } else if (kind == 9) {
    t[14] = event;
  } else if (kind == 10) {
    t[15] = event;
  }
  t[16] = trimmed(r.Observation);
  t[17] = yesNo(r.MedicRecNo);
  t[18] = yesNo(r.OrdoRecNo);
  return c;
}

std::array<std::string, HerdCols> herdCells(int animalNo, const HerdAnimal& a,
                                            const store::ReproRecord* last,
                                            std::string_view refDate) {
  std::array<std::string, HerdCols> t;
  t[0] = std::to_string(animalNo);
  t[2] = a.shownNationalNo();
  t[3] = base::format(a.workNo, "0000");
  t[4] = a.name;
  t[5] = a.lot;
  t[6] = a.category;
  if (auto days = herd::ageDays(a.birthDate, refDate)) t[7] = herd::AgeText(*days);
  if (last) {
    t[8] = std::to_string(last->CalvingRank);
    t[9] = trimmed(last->EventDate);
    t[10] = trimmed(last->EventLabel);
    t[11] = trimmed(last->Observation);
    t[12] = yesNo(last->MedicRecNo);
    t[13] = yesNo(last->OrdoRecNo);
  }
  t[16] = a.breed;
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
  if (col == 7) {
    if (auto days = herd::ageDays(birthDate, refDate))
    {
      std::string digits = std::to_string(*days);
      return ui::SortKey{std::string(digits.size() < 7 ? 7 - digits.size() : 0, '0') + digits,
                         false};
    }
    return ui::SortKey{"", true};
  }
  if (col == 9) return dateSortKey(cell);
  if (col < 0 || col >= HerdCols) return std::nullopt;
  return ui::SortKey{cell, false};
}

}  // namespace repro

namespace repro {

void readLastEvents(RegisterData& data, const std::vector<int>& animalNos) {
  using R = store::ReproRecord;
  const auto animalCount = static_cast<int>(data.herd.size()) - 1;
  LastSlots last(animalCount, animalNos);
  const store::SlotFile file(store::ReproFile, R::SlotLength);
  const std::int32_t n = store::reproEventCount();
  static const std::size_t shownAt = store::fieldNamed<R>("ShownNationalNo").offset;
  static const std::size_t keyAt = store::fieldNamed<R>("AnimalKey").offset;
  if (n > 0) {
    file.scan(1, n, [&](std::int32_t r, std::string_view slot) {
      if (slot.substr(shownAt, 3) == store::DeletedMarker) return;
      const auto key = static_cast<std::int16_t>(static_cast<std::uint16_t>(
          static_cast<unsigned char>(slot[keyAt]) |
          (static_cast<unsigned char>(slot[keyAt + 1]) << 8)));
      last.see(key, r, slot);
    });
  }
  last.decodeInto(data, animalNos);
}

}  // namespace repro
