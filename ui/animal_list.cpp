#include "ui/animal_list.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <memory>
#include <span>

#include "base/codepage.h"
#include "base/convert.h"
#include "base/date_keys.h"
#include "store/codec.h"
#include "store/column.h"
#include "store/files.h"
#include "store/slot_block.h"

namespace ui {

namespace {

// A date counts as present when the number its text begins with is above 0.
bool Present(std::string_view date) { return base::val(date) > 0; }

// The text without its trailing blanks (its leading ones kept).
std::string_view StripTrailingBlanks(std::string_view s) {
  const std::string_view kept = store::trimBlanks(s);
  return s.substr(0, static_cast<std::size_t>(kept.data() - s.data()) + kept.size());
}

}  // namespace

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

namespace {

// Every age a date can give lies well within ten million days either way: shifted by that, it
// is written with eight digits and its texts order as its numbers.
constexpr std::int64_t AgeShift = 10'000'000;

std::string EightDigits(std::int64_t shifted) {
  std::string digits = std::to_string(shifted);
  return std::string(8 - digits.size(), '0') + digits;
}

bool Digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

ui::SortKey AgeSortKey(std::optional<std::int64_t> days) {
  if (!days || *days <= -AgeShift || *days >= AgeShift) return ui::SortKey{"", true};
  return ui::SortKey{EightDigits(*days + AgeShift)};
}

ui::SortKey AgeTextSortKey(std::string_view text) {
  if (const auto days = AgeTextDays(text)) return AgeSortKey(days);
  // The number the text begins with: a sign, digits, and a fraction after a point, kept to its
  // millionths.
  const std::string t = base::trim(text);
  std::size_t i = 0;
  const bool negative = i < t.size() && t[i] == '-';
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) ++i;
  while (i < t.size() && t[i] == '0') ++i;
  const std::size_t wholeAt = i;
  while (i < t.size() && Digit(t[i])) ++i;
  const std::string_view whole = std::string_view(t).substr(wholeAt, i - wholeAt);
  const bool anyWholeDigit = i > 0 && Digit(t[i - 1]);
  std::string fraction;
  if (i < t.size() && t[i] == '.')
    for (++i; i < t.size() && Digit(t[i]); ++i) fraction += t[i];
  if (!anyWholeDigit && fraction.empty()) return ui::SortKey{"", true};
  constexpr std::int64_t Millionths = 1'000'000;
  if (whole.size() > 7) return ui::SortKey{"", true};
  fraction.resize(6, '0');
  std::int64_t value =
      (whole.empty() ? 0 : std::stoll(std::string(whole))) * Millionths + std::stoll(fraction);
  if (negative) value = -value;
  if (value <= -AgeShift * Millionths || value >= AgeShift * Millionths) return ui::SortKey{"", true};
  // Shifted like the days, the whole part in eight digits and the fraction after a point, without
  // its trailing zeros: 4 days, then 4.5, then 5 order as their numbers.
  const std::int64_t shifted = value + AgeShift * Millionths;
  std::string key = EightDigits(shifted / Millionths);
  if (const std::int64_t part = shifted % Millionths) {
    std::string digits = std::to_string(part);
    digits = std::string(6 - digits.size(), '0') + digits;
    digits.erase(digits.find_last_not_of('0') + 1);
    key += "." + digits;
  }
  return ui::SortKey{key};
}

// ---- records ---------------------------------------------------------------------------------

namespace {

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
const std::vector<KeptText>& KeptTexts() {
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
const std::vector<KeptNumber>& KeptNumbers() {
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

// The column of each kept text and of each kept number, in the order of Records::Text and
// Records::Number.
template <class R>
std::vector<store::Column<R>> ColumnsOf(int from, int to) {
  std::vector<store::Column<R>> columns;
  for (int t = from; t < to; ++t) columns.emplace_back(KeptTexts()[static_cast<std::size_t>(t)].name);
  return columns;
}
const std::array<const store::FieldColumn*, Records::TextCount>& TextColumns() {
  static const std::vector<store::Column<store::AnimalRecord>> animal =
      ColumnsOf<store::AnimalRecord>(kTextBounds[0], kTextBounds[1]);
  static const std::vector<store::Column<store::GenealogyRecord>> genealogy =
      ColumnsOf<store::GenealogyRecord>(kTextBounds[1], kTextBounds[2]);
  static const std::vector<store::Column<store::ExitRecord>> exit =
      ColumnsOf<store::ExitRecord>(kTextBounds[2], kTextBounds[3]);
  static const std::array<const store::FieldColumn*, Records::TextCount> t = [] {
    std::array<const store::FieldColumn*, Records::TextCount> a{};
    std::size_t i = 0;
    for (const auto& c : animal) a[i++] = &c;
    for (const auto& c : genealogy) a[i++] = &c;
    for (const auto& c : exit) a[i++] = &c;
    return a;
  }();
  return t;
}
const std::vector<store::Column<store::AnimalRecord>>& NumberColumns() {
  static const std::vector<store::Column<store::AnimalRecord>> t = [] {
    std::vector<store::Column<store::AnimalRecord>> columns;
    for (const KeptNumber& v : KeptNumbers()) columns.emplace_back(v.name);
    return columns;
  }();
  return t;
}

// Appends code-page bytes as UTF-8 (each byte above 127 as base::fromCp1252 writes it).
void AppendUtf8(std::string& out, std::string_view cp) {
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

constexpr std::array<const char*, 3> kFiles{store::AnimalsFile, store::GenealogyFile, store::ExitsFile};
constexpr std::array<std::size_t, 3> kSlotLengths{
    store::AnimalRecord::SlotLength, store::GenealogyRecord::SlotLength, store::ExitRecord::SlotLength};

// The kept texts of the pedigree (1) or exit (2) file.
std::span<const store::FieldColumn* const> FileColumns(std::size_t file) {
  return std::span(TextColumns())
      .subspan(static_cast<std::size_t>(kTextBounds[file]),
               static_cast<std::size_t>(kTextBounds[file + 1] - kTextBounds[file]));
}

// Appends the texts of one slot, of which the file holds `held` bytes, to `arena`, each without
// its trailing blanks and in UTF-8, and where each ends to `ends`. A text cut by the end of the
// file keeps what the file holds of it.
void TakeTexts(std::span<const store::FieldColumn* const> columns, store::Slot slot, std::size_t held,
               std::size_t slotLength, std::string& arena, std::vector<std::uint32_t>& ends) {
  const bool whole = held == slotLength;
  for (const store::FieldColumn* c : columns) {
    const std::string_view b = StripTrailingBlanks(whole ? c->raw(slot) : c->rawWithin(slot, held));
    if (whole && c->plain(slot))
      arena.append(b);  // the same text in the code page and UTF-8
    else
      AppendUtf8(arena, b);
    ends.push_back(static_cast<std::uint32_t>(arena.size()));
  }
}

// Text i of an arena whose texts end where `ends` says.
std::string_view ArenaText(const std::string& arena, const std::vector<std::uint32_t>& ends, std::size_t i) {
  const std::uint32_t from = i == 0 ? 0 : ends[i - 1];
  return std::string_view(arena).substr(from, ends[i] - from);
}

}  // namespace

// The texts of one file taken as they are asked: each animal's in a node of its own, so that a
// text handed out stays where it is, and the whole file once more than Few animals were asked.
struct AnimalListRecords::TakenWhenAsked {
  static constexpr std::size_t Few = 256;
  struct Texts {
    std::string arena;
    std::vector<std::uint32_t> ends;  // empty: the file holds no such slot
  };
  std::size_t file = 0;
  std::unordered_map<int, Texts> taken;
  std::shared_ptr<const Kept> whole;
};

std::weak_ptr<const AnimalListRecords::Kept>& AnimalListRecords::shared(std::size_t file) {
  static std::array<std::weak_ptr<const Kept>, 3> held;
  return held[file];
}

bool AnimalListRecords::keepIfCurrent(std::size_t file, const store::FileStamp& now) {
  const auto current = [&](const std::shared_ptr<const Kept>& k) {
    return k && k->stamp && *k->stamp == now;
  };
  if (current(kept_[file])) return true;  // the same bytes: the fields taken from them hold
  if (std::shared_ptr<const Kept> theirs = shared(file).lock(); current(theirs)) {
    kept_[file] = std::move(theirs);
    return true;
  }
  return false;
}

void AnimalListRecords::keep(std::size_t file, const std::vector<int>* only) {
  const store::StampedRead read(kFiles[file]);
  if (keepIfCurrent(file, read.before())) return;
  kept_[file].reset();  // given back before the file is read again
  auto k = std::make_shared<Kept>();
  k->slotLength = kSlotLengths[file];
  // Slot n holds animal n, and animal numbers stop at the last 16-bit record number.
  const store::SlotFile source(kFiles[file], kSlotLengths[file]);
  if (file == 0) {
    // The animal file, most of whose bytes the list keeps and whose loads filter on a few fields,
    // is kept as it lies.
    const std::int32_t most = std::min(source.slotCount(), store::MaxRecNo16);
    if (most > 0) k->bytes = source.readBlock(1, most);
    k->slots = store::SlotBlock(k->bytes, k->slotLength).count();
  } else {
    // The pedigree and exit files, of whose long slots the list keeps a few short texts, are taken
    // apart as they are read, a chunk at a time.
    k->firstText = kTextBounds[file];
    k->texts = kTextBounds[file + 1] - kTextBounds[file];
    const auto columns = FileColumns(file);
    std::size_t widths = 0;  // no text of plain characters outgrows its field
    for (const store::FieldColumn* c : columns) widths += c->width();
    const std::size_t slots =
        static_cast<std::size_t>(std::max(std::min(source.slotCount(), store::MaxRecNo16), 0));
    k->ends.reserve(slots * columns.size());
    k->arena.reserve((only ? std::min(only->size(), slots) : slots) * widths);
    std::int32_t next = 1;  // the first slot whose texts are not yet ended
    const auto blankTo = [&](std::int32_t n) {
      for (; next < n; ++next)
        k->ends.insert(k->ends.end(), columns.size(), static_cast<std::uint32_t>(k->arena.size()));
    };
    const auto take = [&](std::int32_t n, store::Slot slot, std::size_t held) {
      blankTo(n);
      TakeTexts(columns, slot, held, k->slotLength, k->arena, k->ends);
      ++next;
    };
    k->slots = only ? source.scanHeldOf(std::span<const std::int32_t>(only->data(), only->size()),
                                        store::MaxRecNo16, take)
                    : source.scanHeld(store::MaxRecNo16, take);
    blankTo(k->slots + 1);  // the slots not read, and any a file shrinking under the read cut off
  }
  const std::optional<store::FileStamp> settled = read.settled();
  if (file == 0 && k->slots > 0) {
    // A last slot the end of the file cuts short: its texts keep what the file holds of them.
    const std::int64_t size = settled ? settled->size : store::FileStamp::of(kFiles[file]).size;
    const std::int64_t lastAt =
        static_cast<std::int64_t>(k->slots - 1) * static_cast<std::int64_t>(k->slotLength);
    k->lastHeld = static_cast<std::size_t>(
        std::clamp<std::int64_t>(size - lastAt, 0, static_cast<std::int64_t>(k->slotLength)));
  }
  // The texts of some animals only are never taken for a later read, nor by another list; nor
  // the bytes of a file a read failed in (read again, it is said again).
  if (!only && store::readFailure(kFiles[file])) k->stamp = settled;
  if (k->stamp) shared(file) = k;
  kept_[file] = std::move(k);
}

void AnimalListRecords::read(std::int32_t count) {
  whenAsked_ = {};
  for (std::size_t f = 0; f < kept_.size(); ++f) keep(f);
  count_ = std::clamp<std::int32_t>(count, 0, kept_[0]->slots);
}

void AnimalListRecords::readWhenShown(std::int32_t count) {
  whenAsked_ = {};
  keep(0);
  for (std::size_t f = 1; f < kept_.size(); ++f) {
    // Texts this list or another took of the file as it is still serve.
    if (keepIfCurrent(f, store::FileStamp::of(kFiles[f]))) continue;
    kept_[f].reset();
    whenAsked_[f] = std::make_shared<TakenWhenAsked>();
    whenAsked_[f]->file = f;
  }
  count_ = std::clamp<std::int32_t>(count, 0, kept_[0]->slots);
}

std::string_view AnimalListRecords::askedText(TakenWhenAsked& w, Text field, int n) const {
  const auto i = static_cast<std::size_t>(field - kTextBounds[w.file]);
  if (!w.whole) {
    auto at = w.taken.find(n);
    if (at == w.taken.end() && w.taken.size() < TakenWhenAsked::Few) {
      at = w.taken.try_emplace(n).first;
      TakenWhenAsked::Texts& t = at->second;
      const std::int32_t one = n;
      store::SlotFile(kFiles[w.file], kSlotLengths[w.file])
          .scanHeldOf(std::span<const std::int32_t>(&one, 1), store::MaxRecNo16,
                      [&](std::int32_t, store::Slot slot, std::size_t held) {
                        TakeTexts(FileColumns(w.file), slot, held, kSlotLengths[w.file], t.arena, t.ends);
                      });
    }
    if (at != w.taken.end())
      return at->second.ends.empty() ? std::string_view() : ArenaText(at->second.arena, at->second.ends, i);
    // Many asked: the rest of the file in one pass (the texts handed out so far stay).
    AnimalListRecords all;
    all.keep(w.file);
    w.whole = std::move(all.kept_[w.file]);
  }
  const Kept& k = *w.whole;
  if (n > k.slots) return {};
  return ArenaText(k.arena, k.ends, static_cast<std::size_t>(n - 1) * static_cast<std::size_t>(k.texts) + i);
}

std::vector<int> AnimalListRecords::keepShownAnimals(
    std::int32_t count, const std::function<bool(const AnimalListSlots&)>& shown) {
  kept_[0].reset();
  auto k = std::make_shared<Kept>();
  k->slotLength = store::AnimalRecord::SlotLength;
  const std::int32_t most = std::clamp<std::int32_t>(count, 0, store::MaxRecNo16);
  k->picked.emplace(k->slotLength, most);
  // Each animal is tried as it comes, through records holding its slot alone.
  auto one = std::make_shared<Kept>();
  one->slotLength = k->slotLength;
  kept_[0] = one;
  count_ = most;
  std::vector<int> accepted;
  std::size_t lastHeld = 0;
  const std::int32_t scanned = store::SlotFile(store::AnimalsFile, k->slotLength)
                                   .scanHeld(most, [&](std::int32_t n, store::Slot slot, std::size_t held) {
                                     one->bytes.clear();
                                     one->bytes.append(slot);
                                     one->first = n;
                                     one->decoded.clear();
                                     one->slots = n;
                                     one->lastHeld = held;
                                     if (shown(slots(n))) {
                                       accepted.push_back(n);
                                       k->picked->pick(n, slot);
                                     }
                                     lastHeld = held;
                                   });
  k->slots = scanned;
  k->lastHeld = lastHeld;
  kept_[0] = std::move(k);  // never taken again, nor by another list
  count_ = scanned;
  return accepted;
}

std::vector<int> AnimalListRecords::readShown(std::int32_t count,
                                              const std::function<bool(const AnimalListSlots&)>& shown) {
  whenAsked_ = {};
  std::vector<int> accepted;
  if (keepIfCurrent(0, store::FileStamp::of(store::AnimalsFile))) {
    // Another list holds the whole file unchanged: its animals are tried there.
    count_ = std::clamp<std::int32_t>(count, 0, kept_[0]->slots);
    for (int n = 1; n <= count_; ++n)
      if (shown(slots(n))) accepted.push_back(n);
  } else {
    accepted = keepShownAnimals(count, shown);
  }
  for (std::size_t f = 1; f < kept_.size(); ++f) keep(f, &accepted);
  return accepted;
}

store::Slot AnimalListRecords::Kept::slot(int n) const {
  return picked ? picked->slot(n) : store::SlotBlock(bytes, slotLength, first).slot(n);
}

std::string_view AnimalListRecords::text(Text field, int n) const {
  const std::size_t file = field < DamBreed ? 0 : field < ExitType ? 1 : 2;
  if (n < 1 || n > count_) return {};
  if (whenAsked_[file]) return askedText(*whenAsked_[file], field, n);
  if (!kept_[file] || n > kept_[file]->slots) return {};
  const Kept& k = *kept_[file];
  if (file != 0)
    return ArenaText(k.arena, k.ends,
                     static_cast<std::size_t>(n - 1) * static_cast<std::size_t>(k.texts) +
                         static_cast<std::size_t>(field - k.firstText));
  if (!k.holds(n)) return {};
  const store::Slot slot = k.slot(n);
  const store::FieldColumn& c = *TextColumns()[static_cast<std::size_t>(field)];
  const bool whole = n < k.slots || k.lastHeld == k.slotLength;
  std::string_view b = whole ? c.raw(slot) : c.rawWithin(slot, k.lastHeld);
  if (!KeptTexts()[static_cast<std::size_t>(field)].asStored) b = StripTrailingBlanks(b);
  if (whole && c.plain(slot)) return b;  // the same text in the code page and UTF-8
  const auto key = static_cast<std::uint32_t>(n) * TextCount + static_cast<std::uint32_t>(field);
  const auto [at, made] = k.decoded.try_emplace(key);
  if (made) AppendUtf8(at->second, b);
  return at->second;
}

std::int16_t AnimalListRecords::number(Number field, int n) const {
  if (n < 1 || n > count_ || !kept_[0] || n > kept_[0]->slots || !kept_[0]->holds(n)) return 0;
  return NumberColumns()[static_cast<std::size_t>(field)].int16(kept_[0]->slot(n));
}

// Every kept field is assigned on each call (an empty slot gives blanks and zeros), so the scratch
// records are reused without being reset.
const store::AnimalRecord& AnimalListRecords::animal(int n) const {
  for (int t = kTextBounds[0]; t < kTextBounds[1]; ++t)
    KeptTexts()[static_cast<std::size_t>(t)].inAnimal(animal_)->assign(text(Text(t), n));
  for (const KeptNumber& v : KeptNumbers()) animal_.*v.in = number(v.id, n);
  // The slot is the animal number: a damaged number field still leads back to its slot.
  animal_.RecNo = static_cast<std::int16_t>(n >= 1 && n <= count_ ? n : 0);
  return animal_;
}

const store::GenealogyRecord& AnimalListRecords::genealogy(int n) const {
  for (int t = kTextBounds[1]; t < kTextBounds[2]; ++t)
    KeptTexts()[static_cast<std::size_t>(t)].inGenealogy(genealogy_)->assign(text(Text(t), n));
  return genealogy_;
}

const store::ExitRecord& AnimalListRecords::exit(int n) const {
  for (int t = kTextBounds[2]; t < kTextBounds[3]; ++t)
    KeptTexts()[static_cast<std::size_t>(t)].inExit(exit_)->assign(text(Text(t), n));
  return exit_;
}

void AnimalListRecords::release() {
  kept_ = {};
  whenAsked_ = {};
  count_ = 0;
}

// ---- the columns ------------------------------------------------------------------------------

std::string_view AnimalListRow::field(AnimalListRecords::Text f) const {
  using R = AnimalListRecords;
  if (records_) return records_->text(f, n_);
  if (!a_) return {};
  const auto& dam = g_->Ancestors[store::DamSlot];
  const auto& sire = g_->Ancestors[store::SireSlot];
  switch (f) {
    case R::CountryCode: return a_->CountryCode;
    case R::NationalNo: return a_->NationalNo;
    case R::Name: return a_->Name;
    case R::Breed: return a_->Breed;
    case R::EntryType: return a_->EntryType;
    case R::ExitMarker: return a_->ExitMarker;
    case R::EntryDate: return a_->EntryDate;
    case R::NotificationDate: return a_->NotificationDate;
    case R::BirthDate: return a_->BirthDate;
    case R::BirthAttendant: return a_->BirthAttendant;
    case R::BirthNote: return a_->BirthNote;
    case R::BirthOrigin: return a_->BirthOrigin;
    case R::PurchaseOrigin: return a_->PurchaseOrigin;
    case R::Sex: return a_->Sex;
    case R::EntryNote: return a_->EntryNote;
    case R::Category: return a_->Category;
    case R::Lot: return a_->Lot;
    case R::Location1: return a_->Location1;
    case R::Location2: return a_->Location2;
    case R::PhotoRef: return a_->PhotoRef;
    case R::DamBreed: return dam.Breed;
    case R::DamNationalNo: return dam.NationalNo;
    case R::DamName: return dam.Name;
    case R::SireBreed: return sire.Breed;
    case R::SireNationalNo: return sire.NationalNo;
    case R::SireName: return sire.Name;
    case R::ExitType: return e_->ExitType;
    case R::ExitDestination: return e_->ExitDestination;
    case R::ExitDate: return e_->ExitDate;
    case R::ExitNotificationDate: return e_->ExitNotificationDate;
    case R::PassportDate: return e_->PassportDate;
    case R::ExitNote: return e_->Note;
    case R::TextCount: break;
  }
  return {};
}

std::int16_t AnimalListRow::number(AnimalListRecords::Number f) const {
  using R = AnimalListRecords;
  if (records_) return records_->number(f, n_);
  if (!a_) return 0;
  switch (f) {
    case R::WorkNo: return a_->WorkNo;
    case R::Destination: return a_->Destination;
    case R::HerdType: return a_->HerdType;
    case R::Notified: return a_->IdentNotifEntrée;
    case R::State: return a_->State;
    case R::NumberCount: break;
  }
  return 0;
}

int AnimalListRow::recNo() const {
  if (records_) return n_;
  return a_ ? a_->RecNo : 0;
}

namespace {

using Row = AnimalListRow;
using F = AnimalListRecords;

void AppendNumber(std::string& out, long long n) {
  char buf[24];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, n);
  (void)ec;
  out.append(buf, end);
}

// The ways a column shows a field: its text without surrounding blanks, a date only once given.
template <F::Text T>
void TextCell(const Row& r, std::string& out) {
  out.assign(store::trimBlanks(r.field(T)));
}
template <F::Text T>
void GivenDateCell(const Row& r, std::string& out) {
  if (Present(r.field(T))) TextCell<T>(r, out);
}
// Orders a date as its year, month and day; a row without it comes after the others.
template <F::Text T>
ui::SortKey DateKey(const Row& r) {
  const std::string_view date = r.field(T);
  if (!Present(date)) return {"", true};
  return {base::dateKey(store::trimBlanks(date)), false};
}
template <F::Number N>
ui::SortKey NumberKey(const Row& r) {
  return {std::to_string(r.number(N))};
}

// How an animal meets a panel on a field: the text given, one of the items picked, a date of the
// period.
template <F::Text T>
bool Is(const ui::SearchAsked& asked, const Row& r) {
  return ui::EqualTrimmed(std::string(r.field(T)), asked.criterion);
}
template <F::Text T>
bool Picked(const ui::SearchAsked& asked, const Row& r) {
  return ui::OneOf(std::string(r.field(T)), asked.picked);
}
template <F::Text T>
bool Dated(const ui::SearchAsked& asked, const Row& r) {
  return ui::InPeriod(asked.startKey, asked.endKey, std::string(r.field(T)));
}

// The columns whose text, key or search are their own.
void AnimalNoCell(const Row& r, std::string& out) { AppendNumber(out, r.recNo()); }
void NationalNoCell(const Row& r, std::string& out) {
  out = store::shownNationalNo(r.field(F::CountryCode), r.field(F::NationalNo));
}
bool NationalNoIs(const ui::SearchAsked& asked, const Row& r) {
  return ui::EqualTrimmed(std::string(r.field(F::CountryCode)) + " " + base::trim(r.field(F::NationalNo)),
                          asked.criterion);
}
// The work number with at least four digits.
void WorkNoCell(const Row& r, std::string& out) {
  const std::int16_t work = r.number(F::WorkNo);
  if (work < 0) {
    out = base::format(work, "0000");
    return;
  }
  char buf[8];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, static_cast<int>(work));
  (void)ec;
  out.append(static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, 4 - (end - buf))), '0');
  out.append(buf, end);
}
bool WorkNoIs(const ui::SearchAsked& asked, const Row& r) {
  return ui::EqualTrimmed(base::format(r.number(F::WorkNo), "0000"), asked.criterion);
}
// The sex asked is the beginning of the animal's.
bool SexBegins(const ui::SearchAsked& asked, const Row& r) {
  return ui::EqualTrimmed(base::leftChars(r.field(F::Sex), base::charCount(asked.criterion)),
                          asked.criterion);
}
void DestinationCell(const Row& r, std::string& out) {
  out = store::destinationText(r.number(F::Destination));
}
bool DestinationIs(const ui::SearchAsked& asked, const Row& r) {
  return ui::EqualTrimmed(r.number(F::Destination) != 0 ? "Engraissement" : "Reproduction", asked.criterion);
}
void HerdTypeCell(const Row& r, std::string& out) { out = store::herdTypeText(r.number(F::HerdType)); }
bool HerdTypeIs(const ui::SearchAsked& asked, const Row& r) {
  return ui::EqualTrimmed(r.number(F::HerdType) != 0 ? "Allaitant" : "Laitier", asked.criterion);
}
void StateCell(const Row& r, std::string& out) { AppendNumber(out, r.number(F::State)); }
// An animal born on the farm or bought: its birth origin or its supplier.
bool OriginPicked(const ui::SearchAsked& asked, const Row& r) {
  return Picked<F::BirthOrigin>(asked, r) || Picked<F::PurchaseOrigin>(asked, r);
}
// The date of the entry's notification, once it is made.
void NotifiedCell(const Row& r, std::string& out) {
  if (r.number(F::Notified) >= 1) TextCell<F::NotificationDate>(r, out);
}
std::optional<std::int64_t> AgeDays(const Row& r) {
  return base::daysApart(base::ageDate(r.field(F::BirthDate)), r.ref());
}
void AgeCell(const Row& r, std::string& out) {
  if (const auto days = AgeDays(r)) out = AgeText(*days);
}
ui::SortKey AgeKey(const Row& r) { return AgeSortKey(AgeDays(r)); }
bool AgeWithin(const ui::SearchAsked& asked, const Row& r) {
  const auto days = AgeDays(r);
  if (!days) return false;
  const double d = static_cast<double>(*days);
  return asked.lowerDays <= d && d <= asked.upperDays;
}
// "*" when the animal has a photo.
void PhotoCell(const Row& r, std::string& out) {
  if (!store::trimBlanks(r.field(F::PhotoRef)).empty()) out = "*";
}
ui::SortKey PhotoKey(const Row& r) { return {std::string(store::trimBlanks(r.field(F::PhotoRef)))}; }

constexpr int W = 1300, D = 1000;  // the common width, a date's
constexpr ui::ColumnPanel NationalNo{1}, WorkNo{2}, Text{3}, Sex{4}, Destination{6}, HerdType{7}, Period{8},
    Age{9}, Lots{10}, Breeds{5, "Propos/Animaux/Races.fic"}, Categories{5, "Propos/Animaux/Catégories.fic"},
    Entries{5, "Propos/Animaux/Entrées.fic"}, Exits{5, "Propos/Animaux/Sorties.fic"},
    Suppliers{5, nullptr, &store::AnimalSuppliersBook}, Buyers{5, nullptr, &store::AnimalBuyersBook};
constexpr auto C = forms::Align::Center;

// title, width, alignment, cell, sort key (null: the text shown), search panel, how an animal meets
// it, print (title, width), characters printed of a coded label
constexpr AnimalListColumn Columns[] = {
    {"", 0, C, AnimalNoCell},
    {"N° national", W, C, NationalNoCell, {}, NationalNo, NationalNoIs, {"     N° NATIONAL", 1500}},
    {"Trav", 500, C, WorkNoCell, {}, WorkNo, WorkNoIs, {"TRAV", 600}},
    {"Nom", W, C, TextCell<F::Name>, {}, Text, Is<F::Name>, {"        NOM", 1500}},
    {"Sexe", 450, C, TextCell<F::Sex>, {}, Sex, SexBegins, {"SEXE", 500}},
    {"Race", W, C, TextCell<F::Breed>, {}, Breeds, Picked<F::Breed>, {"RACE", 500}, 2},
    {"Catégorie", W, C, TextCell<F::Category>, {}, Categories, Picked<F::Category>, {"     CATEGORIE", 1500}},
    {"N° Mère",
     W,
     C,
     TextCell<F::DamNationalNo>,
     {},
     NationalNo,
     Is<F::DamNationalNo>,
     {"     N° MERE", 1500}},
    {"Nom Mère", W, C, TextCell<F::DamName>, {}, Text, Is<F::DamName>, {"     NOM MERE", 1500}},
    {"Race Mère", W, C, TextCell<F::DamBreed>, {}, Breeds, Picked<F::DamBreed>},
    {"N°Père", W, C, TextCell<F::SireNationalNo>, {}, NationalNo, Is<F::SireNationalNo>},
    {"Nom Père", W, C, TextCell<F::SireName>, {}, Text, Is<F::SireName>, {"     NOM PERE", 1500}},
    {"Race Père", W, C, TextCell<F::SireBreed>, {}, Breeds, Picked<F::SireBreed>},
    {"Destination", W, C, DestinationCell, NumberKey<F::Destination>, Destination, DestinationIs},
    {"Laitier/Allait", W, C, HerdTypeCell, NumberKey<F::HerdType>, HerdType, HerdTypeIs, {"L/Al", 500}},
    {"Etat", 0, C, StateCell},
    // The three places search the lot.
    {"Lot", W, C, TextCell<F::Lot>, {}, Lots, Is<F::Lot>, {"            LOT", 1500}},
    {"Localisation 1", W, C, TextCell<F::Location1>, {}, Lots, Is<F::Lot>},
    {"Localisation 2", W, C, TextCell<F::Location2>, {}, Lots, Is<F::Lot>},
    {"Entrée", W, C, TextCell<F::EntryType>, {}, Entries, Picked<F::EntryType>, {"CAUSE", 400}, 1},
    {"Date Entrée",
     D,
     C,
     TextCell<F::EntryDate>,
     DateKey<F::EntryDate>,
     Period,
     Dated<F::EntryDate>,
     {"   ENTREE", 1000}},
    {"Origine", W, C, TextCell<F::BirthOrigin>, {}, Suppliers, OriginPicked},
    {"Observation", W, C, TextCell<F::EntryNote>},
    {"Naissance",
     D,
     C,
     TextCell<F::BirthDate>,
     DateKey<F::BirthDate>,
     Period,
     Dated<F::BirthDate>,
     {"NAISSANCE", 1000}},
    // A notification not yet made shows no date; the stored date orders and is searched.
    {"Notification", D, C, NotifiedCell, DateKey<F::NotificationDate>, Period, Dated<F::NotificationDate>},
    {"Intervention", W, C, TextCell<F::BirthAttendant>},
    {"Observation", W, C, TextCell<F::BirthNote>},
    {"Age", 700, C, AgeCell, AgeKey, Age, AgeWithin},
    {"Sortie", D, C, TextCell<F::ExitType>, {}, Exits, Picked<F::ExitType>},
    {"Date Sortie", W, C, GivenDateCell<F::ExitDate>, DateKey<F::ExitDate>, Period, Dated<F::ExitDate>},
    {"Destination", W, C, TextCell<F::ExitDestination>, {}, Buyers, Picked<F::ExitDestination>},
    {"Notification", D, C, GivenDateCell<F::ExitNotificationDate>, DateKey<F::ExitNotificationDate>, Period,
     Dated<F::ExitNotificationDate>},
    {"Passeport", D, C, GivenDateCell<F::PassportDate>, DateKey<F::PassportDate>, Period,
     Dated<F::PassportDate>},
    {"Observation", W, C, TextCell<F::ExitNote>},
    {"*", 200, C, PhotoCell, PhotoKey},
};
static_assert(std::size(Columns) == AnimalListCols);

// Every name held to its column's title: those the settings govern and the animal number.
static_assert(ui::NamesMatchTitles(Columns, AnimalListSettingsColumns));
static_assert(ui::NamesMatchTitles(Columns, {ui::Named<AnimalListAnimalNo>("")}));
static_assert(std::size(AnimalListSettingsColumns) == AnimalListLastCol,
              "values 1 to 34 govern a column each");

const AnimalListColumn* ColumnAt(int col) {
  if (col < 0 || col >= AnimalListCols) return nullptr;
  return &Columns[static_cast<std::size_t>(col)];
}

// The text of column `col` of an animal into `out`.
void CellOf(int col, const Row& r, std::string& out) {
  out.clear();
  if (const AnimalListColumn* c = ColumnAt(col)) c->cell(r, out);
}

// The key of column `col`, `scratch` holding its text on the way.
std::optional<ui::SortKey> KeyOf(int col, const Row& r) {
  if (col < 1 || col > AnimalListLastCol) return std::nullopt;
  const AnimalListColumn& c = Columns[static_cast<std::size_t>(col)];
  if (c.sortKey) return c.sortKey(r);
  ui::SortKey k;
  c.cell(r, k.text);
  return k;
}

}  // namespace

std::span<const AnimalListColumn> AnimalListColumns() { return Columns; }

int AnimalListDefaultWidth(int col) {
  const AnimalListColumn* c = ColumnAt(col);
  return c ? c->width : 0;
}

void WriteAnimalListTitles(forms::FlexGrid& grid) {
  for (int c = 1; c < AnimalListCols; ++c)
    grid.setTextMatrix(0, c, Columns[static_cast<std::size_t>(c)].title);
}

void ApplyAnimalListDefaultWidths(forms::FlexGrid& grid) {
  for (int c = 0; c < AnimalListCols; ++c) {
    grid.setColAlignment(c, Columns[static_cast<std::size_t>(c)].align);
    grid.setColWidth(c, Columns[static_cast<std::size_t>(c)].width);
  }
}

std::string AnimalListCell(int col, const store::AnimalRecord& a, const store::GenealogyRecord& g,
                           const store::ExitRecord& e, std::string_view refDate) {
  std::string text;
  CellOf(col, Row(a, g, e, base::ageDate(refDate)), text);
  return text;
}

void FillAnimalListRow(forms::FlexGrid& grid, int row, const store::AnimalRecord& a,
                       const store::GenealogyRecord& g, const store::ExitRecord& e,
                       std::string_view refDate) {
  const Row r(a, g, e, base::ageDate(refDate));
  std::string text;
  for (int c = 0; c < AnimalListCols; ++c) {
    CellOf(c, r, text);
    if (!text.empty()) grid.setTextMatrix(row, c, text);
  }
}

std::optional<ui::SortKey> AnimalListKey(int col, const store::AnimalRecord& a,
                                         const store::GenealogyRecord& g, const store::ExitRecord& e,
                                         std::string_view refDate) {
  return KeyOf(col, Row(a, g, e, base::ageDate(refDate)));
}

// ---- the kept fields a load filters on ----------------------------------------------------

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
  CellOf(col, AnimalListRow(s, ref_), out);
}

void AnimalListCells::fillRow(forms::FlexGrid& grid, int row, const AnimalListSlots& s) {
  const AnimalListRow r(s, ref_);
  for (int c = 0; c < AnimalListCols; ++c) {
    CellOf(c, r, text_);
    if (!text_.empty()) grid.setTextMatrix(row, c, text_);
  }
}

std::optional<ui::SortKey> AnimalListCells::key(int col, const AnimalListSlots& s) {
  return KeyOf(col, AnimalListRow(s, ref_));
}

// ---- column settings ------------------------------------------------------------------------

std::array<int, IdentSettingsCount + 1> ReadIdentSettings() {
  std::array<int, IdentSettingsCount + 1> v{};
  ui::ReadColumnSettings(IdentColumnSettings, v);
  return v;
}

store::WriteResult WriteIdentSettings(const std::array<int, IdentSettingsCount + 1>& values) {
  return ui::WriteColumnSettings(IdentColumnSettings, values);
}

bool HideColumns(forms::FlexGrid& grid, const std::array<int, IdentSettingsCount + 1>& values) {
  return ui::HideGovernedColumns(grid, values, 1, AnimalListSettingsColumns);
}

ui::ColumnPanel AnimalSearchPanel(int column) {
  const AnimalListColumn* c = ColumnAt(column);
  return c ? c->search : ui::ColumnPanel{};
}

namespace {

bool ColumnMeets(int column, const ui::SearchAsked& asked, const AnimalListRow& row) {
  const AnimalListColumn* c = ColumnAt(column);
  return c && c->meets && c->meets(asked, row);
}

}  // namespace

bool SearchMatches(int column, const ui::SearchAsked& asked, const store::AnimalRecord& a,
                   const store::GenealogyRecord& g, const store::ExitRecord& e, const std::string& refDate) {
  return ColumnMeets(column, asked, AnimalListRow(a, g, e, base::ageDate(refDate)));
}

bool AnimalListCells::meets(int col, const ui::SearchAsked& asked, const AnimalListSlots& s) const {
  return ColumnMeets(col, asked, AnimalListRow(s, ref_));
}

}  // namespace ui
