#include "ui/animal_list.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <functional>
#include <type_traits>

#include "base/codepage.h"
#include "base/convert.h"
#include "base/date_keys.h"
#include "store/codec.h"
#include "store/column.h"
#include "store/files.h"

namespace ui {

namespace {

constexpr std::array<const char*, AnimalListCols> kTitles{"",
                                                          "N° national",
                                                          "Trav",
                                                          "Nom",
                                                          "Sexe",
                                                          "Race",
                                                          "Catégorie",
                                                          "N° Mère",
                                                          "Nom Mère",
                                                          "Race Mère",
                                                          "N°Père",
                                                          "Nom Père",
                                                          "Race Père",
                                                          "Destination",
                                                          "Laitier/Allait",
                                                          "Etat",
                                                          "Lot",
                                                          "Localisation 1",
                                                          "Localisation 2",
                                                          "Entrée",
                                                          "Date Entrée",
                                                          "Origine",
                                                          "Observation",
                                                          "Naissance",
                                                          "Notification",
                                                          "Intervention",
                                                          "Observation",
                                                          "Age",
                                                          "Sortie",
                                                          "Date Sortie",
                                                          "Destination",
                                                          "Notification",
                                                          "Passeport",
                                                          "Observation",
                                                          "*"};

// A date counts as present when the number its text begins with is above 0.
bool present(std::string_view date) { return base::val(date) > 0; }

// The text without its trailing blanks (its leading ones kept).
std::string_view stripTrailingBlanks(std::string_view s) {
  const std::string_view kept = store::trimBlanks(s);
  return s.substr(0, static_cast<std::size_t>(kept.data() - s.data()) + kept.size());
}

}  // namespace

int animalListDefaultWidth(int col) {
  switch (col) {
    case 0:
    case 15: return 0;
    case 2: return 500;
    case 4: return 450;
    case 20:
    case 23:
    case 24:
    case 28:
    case 31:
    case 32: return 1000;
    case 27: return 700;
    case 34: return 200;
    default: return 1300;
  }
}

void writeAnimalListTitles(forms::FlexGrid& grid) {
  for (int c = 1; c < AnimalListCols; ++c) grid.setTextMatrix(0, c, kTitles[static_cast<std::size_t>(c)]);
}

void applyAnimalListDefaultWidths(forms::FlexGrid& grid) {
  for (int c = 0; c < AnimalListCols; ++c) {
    grid.setColAlignment(c, forms::Align::Center);
    grid.setColWidth(c, animalListDefaultWidth(c));
  }
}

std::string AgeText(std::int64_t days) {
  if (days < 180) return std::to_string(days) + " jours";
  return std::to_string(static_cast<std::int64_t>(static_cast<double>(days) / 30.5)) + " mois";
}

std::optional<std::int64_t> AgeTextDays(std::string_view text) {
  const std::string t = base::trim(text);
  const auto blank = t.find(' ');
  if (blank == std::string::npos) return std::nullopt;
  const std::string_view number = std::string_view(t).substr(0, blank),
                         unit = std::string_view(t).substr(blank + 1);
  const std::string_view digits = number.starts_with('-') ? number.substr(1) : number;
  if (digits.empty() || digits.size() > 9 ||
      !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  const std::int64_t n = std::stoll(std::string(number));
  if (unit == "jours") return n;
  if (unit == "mois" && n >= 0)
    return std::max<std::int64_t>(180, static_cast<std::int64_t>(std::ceil(static_cast<double>(n) * 30.5)));
  return std::nullopt;
}

ui::SortKey AgeSortKey(std::optional<std::int64_t> days) {
  // Every age a date can give lies well within ten million days either way: shifted by that, it
  // is written with eight digits and its texts order as its numbers.
  constexpr std::int64_t Shift = 10'000'000;
  if (!days || *days <= -Shift || *days >= Shift) return ui::SortKey{"", true};
  std::string digits = std::to_string(*days + Shift);
  return ui::SortKey{std::string(8 - digits.size(), '0') + digits};
}

// ---- records ---------------------------------------------------------------------------------

namespace {

const std::array<const char*, 3> kListFiles{store::AnimalsFile, store::GenealogyFile, store::ExitsFile};

// Size and modification time of a file (size -1 when it is missing).
template <class Stamp>
Stamp stampOf(const char* relative) {
  std::error_code ec;
  const auto path = store::pathOf(relative);
  Stamp s;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) return s;
  const auto time = std::filesystem::last_write_time(path, ec);
  s.size = static_cast<std::int64_t>(size);
  s.time = static_cast<std::int64_t>(time.time_since_epoch().count());
  return s;
}

using Records = AnimalListRecords;

// The kept fields of each file, by their names in the record tables, and where they go in the
// decoded records.
struct KeptText {
  Records::Text id;
  const char* name;
  bool asStored;  // kept with its trailing blanks
  std::string* (*inAnimal)(store::AnimalRecord&);
  std::string* (*inGenealogy)(store::GenealogyRecord&);
  std::string* (*inExit)(store::ExitRecord&);
};
struct KeptNumber {
  Records::Number id;
  const char* name;
  std::int16_t store::AnimalRecord::*in;
};

#define TELMARO_ANIMAL_TEXT(F, stored)                                                    \
  KeptText {                                                                              \
    Records::F, #F, stored, [](store::AnimalRecord& r) { return &r.F; }, nullptr, nullptr \
  }
#define TELMARO_ANCESTOR_TEXT(id, slot, F)                                      \
  KeptText {                                                                    \
    Records::id, "Ancestors[" #slot "]." #F, false, nullptr,                    \
        [](store::GenealogyRecord& r) { return &r.Ancestors[slot].F; }, nullptr \
  }
#define TELMARO_EXIT_TEXT(id, F)                                                        \
  KeptText {                                                                            \
    Records::id, #F, false, nullptr, nullptr, [](store::ExitRecord& r) { return &r.F; } \
  }

// In the order of Records::Text: animal fields, then genealogy, then exit.
const std::vector<KeptText>& keptTexts() {
  static const std::vector<KeptText> t{TELMARO_ANIMAL_TEXT(CountryCode, true),
                                       TELMARO_ANIMAL_TEXT(NationalNo, false),
                                       TELMARO_ANIMAL_TEXT(Name, false),
                                       TELMARO_ANIMAL_TEXT(Breed, false),
                                       TELMARO_ANIMAL_TEXT(EntryType, false),
                                       TELMARO_ANIMAL_TEXT(ExitMarker, true),
                                       TELMARO_ANIMAL_TEXT(EntryDate, false),
                                       TELMARO_ANIMAL_TEXT(NotificationDate, false),
                                       TELMARO_ANIMAL_TEXT(BirthDate, false),
                                       TELMARO_ANIMAL_TEXT(BirthAttendant, false),
                                       TELMARO_ANIMAL_TEXT(BirthNote, false),
                                       TELMARO_ANIMAL_TEXT(BirthOrigin, false),
                                       TELMARO_ANIMAL_TEXT(PurchaseOrigin, false),
                                       TELMARO_ANIMAL_TEXT(Sex, false),
                                       TELMARO_ANIMAL_TEXT(EntryNote, false),
                                       TELMARO_ANIMAL_TEXT(Category, false),
                                       TELMARO_ANIMAL_TEXT(Lot, false),
                                       TELMARO_ANIMAL_TEXT(Location1, false),
                                       TELMARO_ANIMAL_TEXT(Location2, false),
                                       TELMARO_ANIMAL_TEXT(PhotoRef, false),
                                       TELMARO_ANCESTOR_TEXT(DamBreed, 0, Breed),
                                       TELMARO_ANCESTOR_TEXT(DamNationalNo, 0, NationalNo),
                                       TELMARO_ANCESTOR_TEXT(DamName, 0, Name),
                                       TELMARO_ANCESTOR_TEXT(SireBreed, 1, Breed),
                                       TELMARO_ANCESTOR_TEXT(SireNationalNo, 1, NationalNo),
                                       TELMARO_ANCESTOR_TEXT(SireName, 1, Name),
                                       TELMARO_EXIT_TEXT(ExitType, ExitType),
                                       TELMARO_EXIT_TEXT(ExitDestination, ExitDestination),
                                       TELMARO_EXIT_TEXT(ExitDate, ExitDate),
                                       TELMARO_EXIT_TEXT(ExitNotificationDate, ExitNotificationDate),
                                       TELMARO_EXIT_TEXT(PassportDate, PassportDate),
                                       TELMARO_EXIT_TEXT(ExitNote, Note)};
  return t;
}

#undef TELMARO_ANIMAL_TEXT
#undef TELMARO_ANCESTOR_TEXT
#undef TELMARO_EXIT_TEXT

// All animal fields, in the order of Records::Number.
const std::vector<KeptNumber>& keptNumbers() {
  using A = store::AnimalRecord;
  static const std::vector<KeptNumber> t{{Records::WorkNo, "WorkNo", &A::WorkNo},
                                         {Records::Destination, "Destination", &A::Destination},
                                         {Records::HerdType, "HerdType", &A::HerdType},
                                         {Records::Notified, "IdentNotifEntrée", &A::IdentNotifEntrée},
                                         {Records::State, "State", &A::State}};
  return t;
}

// The first kept text of each file, and one past its last.
constexpr std::array<int, 4> kTextBounds{Records::CountryCode, Records::DamBreed, Records::ExitType,
                                         Records::TextCount};

// The columns of the kept fields of the file of records R: its texts (whether each is kept as
// stored) and, of the animals, their numbers.
template <class R>
struct KeptColumns {
  explicit KeptColumns(std::size_t file) {
    for (int t = kTextBounds[file]; t < kTextBounds[file + 1]; ++t) {
      const KeptText& f = keptTexts()[static_cast<std::size_t>(t)];
      texts.emplace_back(f.name);
      asStored.push_back(f.asStored);
    }
    if constexpr (std::is_same_v<R, store::AnimalRecord>)
      for (const KeptNumber& v : keptNumbers()) numbers.emplace_back(v.name);
  }
  std::vector<store::Column<R>> texts;
  std::vector<bool> asStored;
  std::vector<store::Column<R>> numbers;
};

template <class R>
const KeptColumns<R>& keptColumns(std::size_t file) {
  static const KeptColumns<R> c(file);
  return c;
}

// Appends code-page bytes as UTF-8 (each byte above 127 as base::fromCp1252 writes it).
void appendUtf8(std::string& out, std::string_view cp) {
  static const std::array<std::string, 128> high = [] {
    std::array<std::string, 128> t;
    for (int b = 0; b < 128; ++b) {
      const char c = static_cast<char>(0x80 + b);
      t[static_cast<std::size_t>(b)] = base::fromCp1252(std::string_view(&c, 1));
    }
    return t;
  }();
  std::size_t i = 0;
  while (i < cp.size()) {
    std::size_t j = i;
    while (j < cp.size() && static_cast<unsigned char>(cp[j]) < 0x80) ++j;
    out.append(cp, i, j - i);
    if (j < cp.size()) out += high[static_cast<unsigned char>(cp[j]) - 0x80u];
    i = j + 1;
  }
}

}  // namespace

void AnimalListRecords::keep(std::size_t file, const Stamp& stamp) {
  Kept& k = kept_[file];
  k.stamp = stamp;
  k.firstText = kTextBounds[file];
  k.texts = kTextBounds[file + 1] - kTextBounds[file];
  k.numbers = file == 0 ? NumberCount : 0;
  k.slots = 0;
  k.arena.clear();
  k.pieces.clear();
  k.values.clear();
  if (stamp.size <= 0) return;
  // Each slot taken apart while its bytes are still in the cache. A text cut by the end of the
  // file keeps what the file holds of it; the numbers of a slot cut short read its zeros.
  auto readAll = [&]<class R>(const KeptColumns<R>& columns) {
    const store::RecordFile<R> records(kListFiles[file]);
    // Slot n holds animal n, and animal numbers stop at the last 16-bit record number.
    const auto slots = static_cast<std::size_t>(std::min(records.slotCount(), store::MaxRecNo16));
    k.pieces.reserve(slots * static_cast<std::size_t>(k.texts));
    k.values.reserve(slots * static_cast<std::size_t>(k.numbers));
    k.arena.reserve(slots * 96);
    k.slots = records.slots().scanHeld(
        store::MaxRecNo16, [&](std::int32_t, std::string_view slot, std::size_t held) {
          const bool whole = held == slot.size();
          for (std::size_t t = 0; t < columns.texts.size(); ++t) {
            const auto& c = columns.texts[t];
            std::string_view b = whole ? c.raw(slot) : c.rawWithin(slot.substr(0, held));
            if (!columns.asStored[t]) b = stripTrailingBlanks(b);
            const auto from = static_cast<std::uint32_t>(k.arena.size());
            if (whole && c.plain(slot))
              k.arena.append(b);  // the same text in the code page and UTF-8
            else
              appendUtf8(k.arena, b);
            k.pieces.push_back({from, static_cast<std::uint32_t>(k.arena.size() - from)});
          }
          for (const auto& c : columns.numbers) k.values.push_back(c.int16(slot));
        });
  };
  switch (file) {
    case 0: readAll(keptColumns<store::AnimalRecord>(file)); break;
    case 1: readAll(keptColumns<store::GenealogyRecord>(file)); break;
    default: readAll(keptColumns<store::ExitRecord>(file)); break;
  }
}

void AnimalListRecords::read(std::int32_t count) {
  for (std::size_t f = 0; f < kListFiles.size(); ++f) {
    const auto stamp = stampOf<Stamp>(kListFiles[f]);
    if (stamp == kept_[f].stamp && stamp.size >= 0) continue;
    keep(f, stamp);
  }
  count_ = std::clamp<std::int32_t>(count, 0, kept_[0].slots);
}

std::string_view AnimalListRecords::text(Text field, int n) const {
  const std::size_t file = field < DamBreed ? 0 : field < ExitType ? 1 : 2;
  const Kept& k = kept_[file];
  if (n < 1 || n > count_ || n > k.slots) return {};
  const Piece& p = k.pieces[static_cast<std::size_t>(n - 1) * static_cast<std::size_t>(k.texts) +
                            static_cast<std::size_t>(field - k.firstText)];
  return std::string_view(k.arena).substr(p.at, p.size);
}

std::int16_t AnimalListRecords::number(Number field, int n) const {
  const Kept& k = kept_[0];
  if (n < 1 || n > count_ || n > k.slots) return 0;
  return k.values[static_cast<std::size_t>(n - 1) * NumberCount + static_cast<std::size_t>(field)];
}

// Every kept field is assigned on each call (an empty slot gives blanks and zeros), so the scratch
// records are reused without being reset.
const store::AnimalRecord& AnimalListRecords::animal(int n) const {
  for (int t = kTextBounds[0]; t < kTextBounds[1]; ++t)
    keptTexts()[static_cast<std::size_t>(t)].inAnimal(animal_)->assign(text(Text(t), n));
  for (const KeptNumber& v : keptNumbers()) animal_.*v.in = number(v.id, n);
  // The slot is the animal number: a damaged number field still leads back to its slot.
  animal_.RecNo = static_cast<std::int16_t>(n >= 1 && n <= count_ ? n : 0);
  return animal_;
}

const store::GenealogyRecord& AnimalListRecords::genealogy(int n) const {
  for (int t = kTextBounds[1]; t < kTextBounds[2]; ++t)
    keptTexts()[static_cast<std::size_t>(t)].inGenealogy(genealogy_)->assign(text(Text(t), n));
  return genealogy_;
}

const store::ExitRecord& AnimalListRecords::exit(int n) const {
  for (int t = kTextBounds[2]; t < kTextBounds[3]; ++t)
    keptTexts()[static_cast<std::size_t>(t)].inExit(exit_)->assign(text(Text(t), n));
  return exit_;
}

void AnimalListRecords::release() {
  kept_ = {};
  count_ = 0;
}

// ---- cells and keys --------------------------------------------------------------------------

std::string animalListCell(int col, const store::AnimalRecord& a, const store::GenealogyRecord& g,
                           const store::ExitRecord& e, std::string_view refDate) {
  using base::trim;
  const auto& dam = g.Ancestors[store::DamSlot];
  const auto& sire = g.Ancestors[store::SireSlot];
  switch (col) {
    case 0: return std::to_string(a.RecNo);
    case 1: return store::shownNationalNo(a);
    case 2: return base::format(a.WorkNo, "0000");
    case 3: return trim(a.Name);
    case 4: return trim(a.Sex);
    case 5: return trim(a.Breed);
    case 6: return trim(a.Category);
    case 7: return trim(dam.NationalNo);
    case 8: return trim(dam.Name);
    case 9: return trim(dam.Breed);
    case 10: return trim(sire.NationalNo);
    case 11: return trim(sire.Name);
    case 12: return trim(sire.Breed);
    case 13: return store::destinationText(a.Destination);
    case 14: return store::herdTypeText(a.HerdType);
    case 15: return std::to_string(a.State);
    case 16: return trim(a.Lot);
    case 17: return trim(a.Location1);
    case 18: return trim(a.Location2);
    case 19: return trim(a.EntryType);
    case 20: return trim(a.EntryDate);
    case 21: return trim(a.BirthOrigin);
    case 22: return trim(a.EntryNote);
    case 23: return trim(a.BirthDate);
    case 24: return a.IdentNotifEntrée >= 1 ? trim(a.NotificationDate) : std::string();
    case 25: return trim(a.BirthAttendant);
    case 26: return trim(a.BirthNote);
    case 27: {
      const auto days = base::ageDays(a.BirthDate, refDate);
      return days ? AgeText(*days) : std::string();
    }
    case 28: return trim(e.ExitType);
    case 29: return present(e.ExitDate) ? trim(e.ExitDate) : std::string();
    case 30: return trim(e.ExitDestination);
    case 31: return present(e.ExitNotificationDate) ? trim(e.ExitNotificationDate) : std::string();
    case 32: return present(e.PassportDate) ? trim(e.PassportDate) : std::string();
    case 33: return trim(e.Note);
    case 34: return trim(a.PhotoRef).empty() ? std::string() : std::string("*");
    default: return std::string();
  }
}

void fillAnimalListRow(forms::FlexGrid& grid, int row, const store::AnimalRecord& a,
                       const store::GenealogyRecord& g, const store::ExitRecord& e,
                       std::string_view refDate) {
  for (int c = 0; c < AnimalListCols; ++c) {
    std::string text = animalListCell(c, a, g, e, refDate);
    if (!text.empty()) grid.setTextMatrix(row, c, text);
  }
}

std::optional<ui::SortKey> animalListKey(int col, const store::AnimalRecord& a,
                                         const store::GenealogyRecord& g, const store::ExitRecord& e,
                                         std::string_view refDate) {
  auto dateKey = [](const std::string& date) -> ui::SortKey {
    if (!present(date)) return {"", true};
    return {base::dateKey(base::trim(date)), false};
  };
  switch (col) {
    case 13: return ui::SortKey{std::to_string(a.Destination)};
    case 14: return ui::SortKey{std::to_string(a.HerdType)};
    case 20: return dateKey(a.EntryDate);
    case 23: return dateKey(a.BirthDate);
    case 24: return dateKey(a.NotificationDate);  // the stored date, whatever the flag
    case 27: return AgeSortKey(base::ageDays(a.BirthDate, refDate));
    case 29: return dateKey(e.ExitDate);
    case 31: return dateKey(e.ExitNotificationDate);
    case 32: return dateKey(e.PassportDate);
    case 34: return ui::SortKey{base::trim(a.PhotoRef)};
    default:
      if (col < 1 || col > AnimalListLastCol) return std::nullopt;
      return ui::SortKey{animalListCell(col, a, g, e, refDate)};
  }
}

// ---- cells and keys straight from the kept fields --------------------------------------------

namespace {

void appendNumber(std::string& out, long long n) {
  char buf[24];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, n);
  (void)ec;
  out.append(buf, end);
}

}  // namespace

bool AnimalListSlots::listedNationalNo() const {
  return store::isListedNationalNo(records->text(AnimalListRecords::NationalNo, recNo));
}

bool AnimalListSlots::hasLeft() const {
  // The marker as stored: a zero byte of a never-written field counts as left.
  const std::string_view m = records->text(AnimalListRecords::ExitMarker, recNo);
  return !m.empty() && m != store::ExitMarkerPresent;
}

std::int16_t AnimalListSlots::herdType() const { return records->number(AnimalListRecords::HerdType, recNo); }

std::string AnimalListSlots::shownNationalNo() const {
  return store::shownNationalNo(records->text(AnimalListRecords::CountryCode, recNo),
                                records->text(AnimalListRecords::NationalNo, recNo));
}

AnimalListCells::AnimalListCells(std::string_view refDate) : ref_(base::ageDate(refDate)) {}

void AnimalListCells::cell(int col, const AnimalListSlots& s, std::string& out) {
  using R = AnimalListRecords;
  const R& r = *s.records;
  const int n = s.recNo;
  // Kept texts have lost their trailing blanks already.
  auto text = [&](R::Text f) {
    std::string_view t = r.text(f, n);
    while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
    out.assign(t);
  };
  // A date shown only when its numeric value is above 0.
  auto presentDate = [&](R::Text f) {
    if (present(r.text(f, n))) text(f);
  };
  out.clear();
  switch (col) {
    case 0: appendNumber(out, n); return;
    case 1: out = s.shownNationalNo(); return;
    case 2: {
      const std::int16_t work = r.number(R::WorkNo, n);
      if (work < 0) {
        out = base::format(work, "0000");
        return;
      }
      char buf[8];
      const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, static_cast<int>(work));
      (void)ec;
      out.append(static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, 4 - (end - buf))), '0');
      out.append(buf, end);
      return;
    }
    case 3: text(R::Name); return;
    case 4: text(R::Sex); return;
    case 5: text(R::Breed); return;
    case 6: text(R::Category); return;
    case 7: text(R::DamNationalNo); return;
    case 8: text(R::DamName); return;
    case 9: text(R::DamBreed); return;
    case 10: text(R::SireNationalNo); return;
    case 11: text(R::SireName); return;
    case 12: text(R::SireBreed); return;
    case 13: out = store::destinationText(r.number(R::Destination, n)); return;
    case 14: out = store::herdTypeText(r.number(R::HerdType, n)); return;
    case 15: appendNumber(out, r.number(R::State, n)); return;
    case 16: text(R::Lot); return;
    case 17: text(R::Location1); return;
    case 18: text(R::Location2); return;
    case 19: text(R::EntryType); return;
    case 20: text(R::EntryDate); return;
    case 21: text(R::BirthOrigin); return;
    case 22: text(R::EntryNote); return;
    case 23: text(R::BirthDate); return;
    case 24:
      if (r.number(R::Notified, n) >= 1) text(R::NotificationDate);
      return;
    case 25: text(R::BirthAttendant); return;
    case 26: text(R::BirthNote); return;
    case 27: {
      const auto days = base::daysApart(base::ageDate(r.text(R::BirthDate, n)), ref_);
      if (days) out = AgeText(*days);
      return;
    }
    case 28: text(R::ExitType); return;
    case 29: presentDate(R::ExitDate); return;
    case 30: text(R::ExitDestination); return;
    case 31: presentDate(R::ExitNotificationDate); return;
    case 32: presentDate(R::PassportDate); return;
    case 33: text(R::ExitNote); return;
    case 34:
      if (!store::trimBlanks(r.text(R::PhotoRef, n)).empty()) out = "*";
      return;
    default: return;
  }
}

void AnimalListCells::fillRow(forms::FlexGrid& grid, int row, const AnimalListSlots& s) {
  for (int c = 0; c < AnimalListCols; ++c) {
    cell(c, s, text_);
    if (!text_.empty()) grid.setTextMatrix(row, c, text_);
  }
}

std::optional<ui::SortKey> AnimalListCells::key(int col, const AnimalListSlots& s) {
  using R = AnimalListRecords;
  const R& r = *s.records;
  const int n = s.recNo;
  auto dateKey = [&](R::Text f) -> ui::SortKey {
    const std::string_view date = r.text(f, n);
    if (!present(date)) return {"", true};
    return {base::dateKey(store::trimBlanks(date)), false};
  };
  switch (col) {
    case 13: return ui::SortKey{std::to_string(r.number(R::Destination, n))};
    case 14: return ui::SortKey{std::to_string(r.number(R::HerdType, n))};
    case 20: return dateKey(R::EntryDate);
    case 23: return dateKey(R::BirthDate);
    case 24: return dateKey(R::NotificationDate);  // the stored date, whatever the flag
    case 27: return AgeSortKey(base::daysApart(base::ageDate(r.text(R::BirthDate, n)), ref_));
    case 29: return dateKey(R::ExitDate);
    case 31: return dateKey(R::ExitNotificationDate);
    case 32: return dateKey(R::PassportDate);
    case 34: return ui::SortKey{std::string(store::trimBlanks(r.text(R::PhotoRef, n)))};
    default: {
      if (col < 1 || col > AnimalListLastCol) return std::nullopt;
      ui::SortKey k;
      cell(col, s, k.text);
      return k;
    }
  }
}

// ---- column settings ------------------------------------------------------------------------

std::array<int, IdentSettingsCount + 1> readIdentSettings() {
  std::array<int, IdentSettingsCount + 1> v{};
  ui::readColumnSettings(IdentColumnSettings, v);
  return v;
}

store::WriteResult writeIdentSettings(const std::array<int, IdentSettingsCount + 1>& values) {
  return ui::writeColumnSettings(IdentColumnSettings, values);
}

bool hideColumns(forms::FlexGrid& grid, const std::array<int, IdentSettingsCount + 1>& values) {
  bool hidden = false;
  for (int k = 1; k <= AnimalListLastCol; ++k) {
    if (values[static_cast<std::size_t>(k)] == 0) {
      grid.setColWidth(k, 0);
      hidden = true;
    }
  }
  return hidden;
}

ui::ColumnPanel animalSearchPanel(int column) {
  switch (column) {
    case 1:
    case 7:
    case 10: return {1};
    case 2: return {2};
    case 3:
    case 8:
    case 11: return {3};
    case 4: return {4};
    case 5:
    case 9:
    case 12: return {5, "Propos/Animaux/Races.fic"};
    case 6: return {5, "Propos/Animaux/Catégories.fic"};
    case 19: return {5, "Propos/Animaux/Entrées.fic"};
    case 28: return {5, "Propos/Animaux/Sorties.fic"};
    case 21: return {5, nullptr, &store::AnimalSuppliersBook};
    case 30: return {5, nullptr, &store::AnimalBuyersBook};
    case 13: return {6};
    case 14: return {7};
    case 20:
    case 23:
    case 24:
    case 29:
    case 31:
    case 32: return {8};
    case 27: return {9};
    case 16:
    case 17:
    case 18: return {10};
    default: return {};  // no panel for this column
  }
}

bool searchMatches(int column, const ui::SearchAsked& asked, const store::AnimalRecord& a,
                   const store::GenealogyRecord& g, const store::ExitRecord& e, const std::string& refDate) {
  using ui::equalTrimmed;
  using ui::oneOf;
  const std::string& text = asked.criterion;
  const std::vector<std::string>& items = asked.picked;
  auto inPeriod = [&asked](const std::string& date) {
    return ui::inPeriod(asked.startKey, asked.endKey, date);
  };
  const auto& dam = g.Ancestors[store::DamSlot];
  const auto& sire = g.Ancestors[store::SireSlot];
  switch (column) {
    case 1: return equalTrimmed(a.CountryCode + " " + base::trim(a.NationalNo), text);
    case 7: return equalTrimmed(dam.NationalNo, text);
    case 10: return equalTrimmed(sire.NationalNo, text);
    case 2: return equalTrimmed(base::format(a.WorkNo, "0000"), text);
    case 3: return equalTrimmed(a.Name, text);
    case 8: return equalTrimmed(dam.Name, text);
    case 11: return equalTrimmed(sire.Name, text);
    case 4: return equalTrimmed(base::leftChars(a.Sex, base::charCount(text)), text);
    case 5: return oneOf(a.Breed, items);
    case 9: return oneOf(dam.Breed, items);
    case 12: return oneOf(sire.Breed, items);
    case 6: return oneOf(a.Category, items);
    case 19: return oneOf(a.EntryType, items);
    case 21: return oneOf(a.BirthOrigin, items) || oneOf(a.PurchaseOrigin, items);
    case 28: return oneOf(e.ExitType, items);
    case 30: return oneOf(e.ExitDestination, items);
    case 13: return equalTrimmed(a.Destination != 0 ? "Engraissement" : "Reproduction", text);
    case 14: return equalTrimmed(a.HerdType != 0 ? "Allaitant" : "Laitier", text);
    case 16:
    case 17:
    case 18: return equalTrimmed(a.Lot, text);
    case 20: return inPeriod(a.EntryDate);
    case 23: return inPeriod(a.BirthDate);
    case 24: return inPeriod(a.NotificationDate);
    case 29: return inPeriod(e.ExitDate);
    case 31: return inPeriod(e.ExitNotificationDate);
    case 32: return inPeriod(e.PassportDate);
    case 27: {
      const auto days = base::ageDays(a.BirthDate, refDate);
      if (!days) return false;
      const double d = static_cast<double>(*days);
      return asked.lowerDays <= d && d <= asked.upperDays;
    }
    default: return false;
  }
}

}  // namespace ui
