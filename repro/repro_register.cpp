#include "repro/repro_register.h"

#include <algorithm>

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

std::vector<HerdAnimal> readHerd() {
  using A = store::AnimalRecord;
  const store::SlotFile file(store::AnimalsFile, A::SlotLength);
  const std::int32_t count =
      std::max(0, std::min({store::readCounter(store::AnimalsCounterFile), file.slotCount(),
                            store::MaxRecNo16}));
  std::vector<HerdAnimal> herd(static_cast<std::size_t>(count) + 1);
  if (count == 0) return herd;
  static const RawText<A> country("CountryCode"), number("NationalNo"), name("Name"),
      lot("Lot"), category("Category"), birth("BirthDate"), breed("Breed"), sex("Sex"),
      exitMarker("ExitMarker");
  static const RawInt<A> work("WorkNo"), herdType("HerdType");
  file.scan(1, count, [&](std::int32_t n, std::string_view slot) {
    HerdAnimal& a = herd[static_cast<std::size_t>(n)];
    const std::string no = number(slot);
    a.listed = store::isListedNationalNo(no);
    if (!a.listed) return;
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

RegisterData readRegister(std::string_view startKey, std::string_view endKey, const Filter& f) {
  using R = store::ReproRecord;
  RegisterData data;
  data.herd = readHerd();
  const auto animalCount = static_cast<int>(data.herd.size()) - 1;
  auto animal = [&](int n) -> const HerdAnimal* {
    return n >= 1 && n <= animalCount ? &data.herd[static_cast<std::size_t>(n)] : nullptr;
  };

  // The herd grid's females, in the order of their item texts.
  for (int n = 1; n <= animalCount; ++n) {
    const HerdAnimal& a = data.herd[static_cast<std::size_t>(n)];
    if (a.listed && a.female() && f.passes(a)) data.females.push_back(n);
  }
  {
    // Each item's collation key once, not at every comparison.
    std::vector<std::pair<std::string, int>> keyed;
    keyed.reserve(data.females.size());
    for (int a : data.females)
      keyed.emplace_back(ui::collationKey(herdItemText(data.herd[static_cast<std::size_t>(a)])), a);
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
    for (std::size_t i = 0; i < keyed.size(); ++i) data.females[i] = keyed[i].second;
  }

  // One pass over the events: those of the period, and the last event of every female shown.
  const store::SlotFile file(store::ReproFile, R::SlotLength);
  const std::int32_t n = store::reproEventCount();
  static const std::size_t shownAt = store::fieldNamed<R>("ShownNationalNo").offset;
  static const RawText<R> eventDate("EventDate"),
      checkDate("CheckDate"), dueDate("DueDate");
  static const RawInt<R> animalKey("AnimalKey");
  LastSlots last(animalCount, data.females);
  if (n > 0) {
    file.scan(1, n, [&](std::int32_t r, std::string_view slot) {
      if (slot.substr(shownAt, 3) == store::DeletedMarker) return;
      const int key = animalKey(slot);
      if (key == 0) return;
      last.see(key, r, slot);
      const std::string date = eventDate(slot);
      const std::string e = base::dateKey(date);
      const std::string fk = base::followUpKey(date, checkDate(slot), dueDate(slot));
      if (fk < startKey || e > endKey) return;
      const HerdAnimal* a = animal(key);
      if (!a || !a->female() || !f.passes(*a)) return;
      data.events.push_back(store::decode<R>(slot));
    });
  }
  std::reverse(data.events.begin(), data.events.end());
  last.decodeInto(data, data.females);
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
