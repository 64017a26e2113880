/*
 * Turns three parallel files, where slot n of each concerns animal n, into the cells and sort keys
 * of the animal list. AnimalListRecords::read must come first: it loads the files into memory and
 * sets how many animals can be asked for. From there two routes lead to the same texts: decoded
 * records with animalListCell and animalListKey, or raw slots with AnimalListCells, which skips
 * the decoding. A change to a column must be made in both. The last functions read, write and
 * apply the settings that hide columns.
 */
#include "register/animal_list.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "store/codepage.h"
#include "store/convert.h"
#include "store/files.h"

namespace app {

namespace {

// The position is the column number used by the switches, the widths and the column settings.
// Titles cannot identify a column, since some recur: "Observation" stands at 22, 26 and 33.
constexpr std::array<const char*, AnimalListCols> kTitles{
    "",           "N° national",    "Trav",           "Nom",          "Sexe",
    "Race",       "Catégorie",      "N° Mère",        "Nom Mère",     "Race Mère",
    "N°Père",     "Nom Père",       "Race Père",      "Destination",  "Laitier/Allait",
    "Etat",       "Lot",            "Localisation 1", "Localisation 2", "Entrée",
    "Date Entrée", "Origine",       "Observation",    "Naissance",    "Notification",
    "Intervention", "Observation",  "Age",            "Sortie",       "Date Sortie",
    "Destination", "Notification",  "Passeport",      "Observation",  "*"};

// ---- decoding only the fields the list uses -------------------------------------------------
// Offsets and widths come from the record's table; texts keep their leading blanks but lose their
// trailing ones (every reader trims them), except the fields named in `asStored`.
template <class R>
class FieldSubset {
 public:
  // Looks the names up once and keeps pointers into the record's table, so decoding a slot needs
  // no search.
  FieldSubset(std::initializer_list<std::string_view> names,
              std::initializer_list<std::string_view> asStored = {}) {
    for (auto name : names) {
      const auto& table = R::fields();
      auto it = std::find_if(table.begin(), table.end(),
                             [&](const store::Field<R>& f) { return f.name == name; });
      // A name missing from the table is passed over without a sign, and its field is then never
      // decoded.
      if (it == table.end()) continue;
      const bool keep = std::find(asStored.begin(), asStored.end(), name) != asStored.end();
      fields_.push_back({&*it, keep});
    }
  }

  // Writes only the chosen fields and leaves the rest of the record alone. Where the slot ends too
  // soon, a number becomes 0 and a text empty, so nothing from an earlier animal stays in a chosen
  // number or text.
  void decode(std::string_view slot, R& r) const {
    for (const auto& [f, keep] : fields_) {
      std::string_view b;
      if (f->offset < slot.size()) b = slot.substr(f->offset, f->width);
      // The low byte comes first: bytes 44 and 1 give 44 + 256 = 300. A single remaining byte
      // counts as the low one.
      if (f->kind == store::FieldKind::Int16) {
        std::uint16_t u = 0;
        if (b.size() >= 1) u = static_cast<unsigned char>(b[0]);
        if (b.size() >= 2) u = static_cast<std::uint16_t>(u | (static_cast<unsigned char>(b[1]) << 8));
        *std::get<std::int16_t*>(f->ref(r)) = static_cast<std::int16_t>(u);
        continue;
      }
      if (f->kind != store::FieldKind::Text) continue;  // the list reads no other kind
      if (!keep) {
        while (!b.empty() && b.back() == ' ') b.remove_suffix(1);
      }
      std::string& s = *std::get<std::string*>(f->ref(r));
      // Plain ASCII is the same in the code page and in UTF-8, so those texts are copied without
      // conversion.
      const bool ascii = std::all_of(b.begin(), b.end(),
                                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
      if (ascii)
        s.assign(b);
      else
        s = store::fromCp1252(b);
    }
  }

 private:
  // The flag is true for a field that keeps its trailing blanks.
  std::vector<std::pair<const store::Field<R>*, bool>> fields_;
};

// Built on the first call and shared afterwards. A column that needs a further field must have it
// named here, or the decoded route shows it empty.
const FieldSubset<store::AnimalRecord>& animalFields() {
  static const FieldSubset<store::AnimalRecord> s(
      {"RecNo", "CountryCode", "NationalNo", "WorkNo", "Name", "Breed", "Destination", "HerdType",
       "EntryType", "ExitMarker", "EntryDate", "IdentNotifEntrée", "NotificationDate", "BirthDate",
       "BirthAttendant", "BirthNote", "BirthOrigin", "Sex", "EntryNote", "Category", "State", "Lot",
       "Location1", "Location2", "PhotoRef"},
      {"CountryCode", "ExitMarker"});
  return s;
}

// Ancestor 0 is the dam and 1 the sire; the list shows no others.
const FieldSubset<store::GenealogyRecord>& genealogyFields() {
  static const FieldSubset<store::GenealogyRecord> s(
      {"Ancestors[0].Breed", "Ancestors[0].NationalNo", "Ancestors[0].Name", "Ancestors[1].Breed",
       "Ancestors[1].NationalNo", "Ancestors[1].Name"});
  return s;
}

const FieldSubset<store::ExitRecord>& exitFields() {
  static const FieldSubset<store::ExitRecord> s({"ExitType", "ExitDestination", "ExitDate",
                                                 "ExitNotificationDate", "PassportDate", "Note"});
  return s;
}

// Slot n (1-based) of a whole file's bytes; shorter (or empty) past the end of the file.
std::string_view slotOf(const std::string& bytes, std::size_t slotLength, std::int32_t n) {
  // n must be at least 1, which the callers check: 0 would wrap round to a huge unsigned position.
  // With slots of 100 bytes, slot 3 starts at 200. The view returned points into the given bytes
  // and lasts no longer than they do.
  const std::size_t at = static_cast<std::size_t>(n - 1) * slotLength;
  if (at >= bytes.size()) return {};
  return std::string_view(bytes).substr(at, slotLength);
}

// A date counts as present when the number its text begins with is above 0.
bool present(std::string_view date) { return store::val(date) > 0; }

std::string dateKeyOf(const std::string& date) { return store::dateKey(store::trim(date)); }

// One part of a date text, by position, as its leading number.
int part(std::string_view s, std::size_t at, std::size_t n) {
  if (at >= s.size()) return 0;
  return static_cast<int>(store::val(s.substr(at, n)));
}

// Reads day, month and year by position, the year from the last four characters: "05/03/2021"
// gives 5, 3 and 2021. The separators are not looked at. Fewer than ten characters or a part out
// of range gives no date.
std::optional<store::Date> datePartsOf(std::string_view text) {
  if (text.size() < 10) return std::nullopt;
  store::Date d{part(text, text.size() - 4, 4), part(text, 3, 2), part(text, 0, 2)};
  if (d.year < 1 || d.month < 1 || d.month > 12 || d.day < 1 || d.day > 31) return std::nullopt;
  return d;
}

std::string_view stripBlanks(std::string_view s) {
  // Record texts are mostly blank padding (a 200-character note often wholly): the trailing
  // blanks go first, eight bytes at a time.
  constexpr std::uint64_t eightBlanks = 0x2020202020202020ULL;
  while (s.size() >= 8) {
    std::uint64_t w;
    // Copied into an integer because the text may start at any address. All eight bytes of the
    // pattern are equal, so byte order does not matter. A blank note of 200 characters is gone in
    // 25 rounds, and the loop below takes the few blanks that are left.
    std::memcpy(&w, s.data() + s.size() - 8, 8);
    if (w != eightBlanks) break;
    s.remove_suffix(8);
  }
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  return s;
}

// The calendar date an age is counted from: the text without its blanks, when its numeric value
// is above 0 and its parts make a date.
std::optional<store::Date> agePartsOf(std::string_view text) {
  const std::string_view t = stripBlanks(text);
  // Drops blank texts and dates filled with zeros before their parts are read.
  if (!(store::val(t) > 0)) return std::nullopt;
  return datePartsOf(t);
}

// The distance is the same whichever date comes first, so a birth after the reference date also
// gives a positive age. If either date is missing there is no result.
std::optional<std::int64_t> daysApart(const std::optional<store::Date>& a,
                                      const std::optional<store::Date>& b) {
  if (!a || !b) return std::nullopt;
  const std::int64_t d = store::daysBetween(*a, *b);
  return d < 0 ? -d : d;
}

}  // namespace

const std::array<const char*, AnimalListCols>& animalListTitles() { return kTitles; }

int animalListDefaultWidth(int col) {
  // Width 0 hides the record number and the state. Both columns are still filled, so their values
  // can be read from the grid.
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
  // Starts at 1 because column 0 has no title to write.
  for (int c = 1; c < AnimalListCols; ++c) grid.setTextMatrix(0, c, kTitles[static_cast<std::size_t>(c)]);
}

void applyAnimalListDefaultWidths(forms::FlexGrid& grid) {
  for (int c = 0; c < AnimalListCols; ++c) {
    grid.setColAlignment(c, forms::Align::Center);
    grid.setColWidth(c, animalListDefaultWidth(c));
  }
}

std::optional<std::int64_t> ageDays(std::string_view birthDate, std::string_view refDate) {
  return daysApart(agePartsOf(birthDate), agePartsOf(refDate));
}

std::string AgeText(std::int64_t days) {
  // 179 gives "179 jours". From 180 on, months of 30.5 days are counted and the fraction is cut
  // off: 180 gives "5 mois", 365 gives "11 mois" and 366 gives "12 mois".
  if (days < 180) return std::to_string(days) + " jours";
  return std::to_string(static_cast<std::int64_t>(static_cast<double>(days) / 30.5)) + " mois";
}

// ---- records ---------------------------------------------------------------------------------

namespace {

// The order fixes the indexes of bytes_ and stamps_: 0 animals, 1 genealogy, 2 exits.
const std::array<const char*, 3> kListFiles{store::AnimalsFile, store::GenealogyFile,
                                            store::ExitsFile};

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

// The whole file in one read ("" when missing or unreadable).
std::string wholeFile(const char* relative) {
  // Opened at its end, so that the position gives the size to reserve.
  std::ifstream in(store::pathOf(relative), std::ios::binary | std::ios::ate);
  if (!in) return {};
  const auto size = static_cast<std::streamoff>(in.tellg());
  if (size <= 0) return {};
  std::string out(static_cast<std::size_t>(size), '\0');
  in.seekg(0);
  in.read(out.data(), size);
  // Keeps only what was really read, in case the file became shorter after it was measured.
  out.resize(static_cast<std::size_t>(in.gcount()));
  return out;
}

}  // namespace

// Reloads only the files whose stamp has changed, then limits the caller's count to what the
// animal file holds. A shorter genealogy or exit file does not lower the count; its missing slots
// read as empty.
void AnimalListRecords::read(std::int32_t count) {
  for (std::size_t f = 0; f < kListFiles.size(); ++f) {
    // Taken before the bytes are read: if the file changes in between, the older stamp is the one
    // kept and the next call loads the file again.
    const auto stamp = stampOf<Stamp>(kListFiles[f]);
    // A missing file has size -1 and is never taken as unchanged, so bytes from before it vanished
    // are dropped.
    if (stamp == stamps_[f] && stamp.size >= 0) continue;
    bytes_[f] = wholeFile(kListFiles[f]);
    stamps_[f] = stamp;
  }
  // Rounded up so that an incomplete last slot still counts: with slots of 100 bytes, 250 bytes
  // make (250 + 99) / 100 = 3.
  const auto inFile = static_cast<std::int32_t>(
      (bytes_[0].size() + store::AnimalRecord::SlotLength - 1) / store::AnimalRecord::SlotLength);
  // Animal numbers are 16-bit: no animal lies beyond slot 32767.
  count_ = std::clamp<std::int32_t>(count, 0, std::min<std::int32_t>(inFile, 32767));
}

// The reference leads to one record shared by all calls. The next call overwrites it, so a caller
// comparing two animals must copy the first.
const store::AnimalRecord& AnimalListRecords::animal(int n) const {
  // Every decoded field is assigned on each call (an empty slot gives blanks and zeros), so the
  // scratch record is reused without being reset.
  const bool in = n >= 1 && n <= count_;
  animalFields().decode(in ? slotOf(bytes_[0], store::AnimalRecord::SlotLength, n) : "", animal_);
  // Outside the range the record stays blank with number 0, which tells it apart from a real
  // animal.
  if (!in) return animal_;
  // The slot is the animal number: a damaged number field still leads back to its slot.
  animal_.RecNo = static_cast<std::int16_t>(n);
  return animal_;
}

// Like exit below, this fills a scratch record of its own, so one animal, its genealogy and its
// exit can be held together. Neither is given the slot number, because the list takes that from
// the animal.
const store::GenealogyRecord& AnimalListRecords::genealogy(int n) const {
  const bool in = n >= 1 && n <= count_;
  genealogyFields().decode(in ? slotOf(bytes_[1], store::GenealogyRecord::SlotLength, n) : "",
                           genealogy_);
  return genealogy_;
}

const store::ExitRecord& AnimalListRecords::exit(int n) const {
  const bool in = n >= 1 && n <= count_;
  exitFields().decode(in ? slotOf(bytes_[2], store::ExitRecord::SlotLength, n) : "", exit_);
  return exit_;
}

// Nothing is copied: the three views point into the loaded files and become invalid when read
// loads a file again or release is called. A number out of range gives slots with nothing in them.
AnimalListSlots AnimalListRecords::slots(int n) const {
  AnimalListSlots s;
  if (n < 1 || n > count_) return s;
  s.recNo = n;
  s.animal = slotOf(bytes_[0], store::AnimalRecord::SlotLength, n);
  s.genealogy = slotOf(bytes_[1], store::GenealogyRecord::SlotLength, n);
  s.exit = slotOf(bytes_[2], store::ExitRecord::SlotLength, n);
  return s;
}

void AnimalListRecords::release() {
  // The stamps must go with the bytes: if they stayed, the next read would find the files
  // unchanged and leave the list empty.
  bytes_ = {};
  stamps_ = {};
  count_ = 0;
}

// ---- cells and keys --------------------------------------------------------------------------

std::string animalListCell(int col, const store::AnimalRecord& a, const store::GenealogyRecord& g,
                           const store::ExitRecord& e, std::string_view refDate) {
  using store::trim;
  const auto& dam = g.Ancestors[store::DamSlot];
  const auto& sire = g.Ancestors[store::SireSlot];
  // Columns 0 to 27 and 34 come from the animal and its parents, 28 to 33 from the exit record. A
  // column outside the table gives an empty text.
  switch (col) {
    case 0: return std::to_string(a.RecNo);
    case 1: return store::shownNationalNo(a);
    case 2: return store::format(a.WorkNo, "0000");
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
    // The date is shown only when the notification flag is at least 1, although animalListKey
    // sorts on the stored date in either case.
    case 24: return a.IdentNotifEntrée >= 1 ? trim(a.NotificationDate) : std::string();
    case 25: return trim(a.BirthAttendant);
    case 26: return trim(a.BirthNote);
    case 27: {
      // The age is counted to the reference date the caller gives, not to today.
      const auto days = ageDays(a.BirthDate, refDate);
      return days ? AgeText(*days) : std::string();
    }
    case 28: return trim(e.ExitType);
    case 29: return present(e.ExitDate) ? trim(e.ExitDate) : std::string();
    case 30: return trim(e.ExitDestination);
    case 31: return present(e.ExitNotificationDate) ? trim(e.ExitNotificationDate) : std::string();
    case 32: return present(e.PassportDate) ? trim(e.PassportDate) : std::string();
    case 33: return trim(e.Note);
    // The cell only marks that there is a reference; the reference itself serves as the sort key.
    case 34: return trim(a.PhotoRef).empty() ? std::string() : std::string("*");
    default: return std::string();
  }
}

void fillAnimalListRow(forms::FlexGrid& grid, int row, const store::AnimalRecord& a,
                       const store::GenealogyRecord& g, const store::ExitRecord& e,
                       std::string_view refDate) {
  for (int c = 0; c < AnimalListCols; ++c) {
    std::string text = animalListCell(c, a, g, e, refDate);
    // Empty texts are not written, so the row must be blank beforehand or old contents would show
    // through.
    if (!text.empty()) grid.setTextMatrix(row, c, text);
  }
}

std::optional<ui::SortKey> animalListKey(int col, const store::AnimalRecord& a,
                                         const store::GenealogyRecord& g,
                                         const store::ExitRecord& e, std::string_view refDate) {
  // Dates are sorted through a key of their own, since their text begins with the day. One without
  // a value gets an empty key with the flag set, which keeps it apart from real dates.
  auto dateKey = [](const std::string& date) -> ui::SortKey {
    if (!present(date)) return {"", true};
    return {dateKeyOf(date), false};
  };
  switch (col) {
    // This column and the next sort by the stored number, not by the text shown for it.
    case 13: return ui::SortKey{std::to_string(a.Destination)};
    case 14: return ui::SortKey{std::to_string(a.HerdType)};
    case 20: return dateKey(a.EntryDate);
    case 23: return dateKey(a.BirthDate);
    case 24: return dateKey(a.NotificationDate);  // the stored date, whatever the flag
    case 27: {
      const auto days = ageDays(a.BirthDate, refDate);
      if (!days) return ui::SortKey{"", true};
      // Padded with zeros so that text order follows the number of days: 95 becomes "0095" and
      // comes before "0400". The shown age would not do, as it mixes days and months.
      return ui::SortKey{store::format(*days, "0000")};
    }
    case 29: return dateKey(e.ExitDate);
    case 31: return dateKey(e.ExitNotificationDate);
    case 32: return dateKey(e.PassportDate);
    case 34: return ui::SortKey{store::trim(a.PhotoRef)};
    default:
      // Column 0 and columns past the last have no key. The others sort by the text they show.
      if (col < 1 || col > AnimalListLastCol) return std::nullopt;
      return ui::SortKey{animalListCell(col, a, g, e, refDate)};
  }
}

// ---- cells and keys straight from the slots -----------------------------------------------------
// Each field is read where it lies in its slot: texts lose their blanks at both ends and turn into
// UTF-8 only when they hold a byte above 127 (plain ASCII reads the same in both). The code page is
// byte for byte, so converting and trimming commute, and a number read from the start of a text
// (store::val) stops at the same place in either form.

namespace {

struct Span {
  // An offset of npos lies past the end of any slot, so bytesAt returns nothing for such a field
  // and it reads as empty.
  std::size_t offset = std::string_view::npos, width = 0;  // npos: a field the table lacks
};

template <class R>
Span spanOf(std::string_view name) {
  const auto& table = R::fields();
  const auto it = std::find_if(table.begin(), table.end(),
                               [&](const store::Field<R>& f) { return f.name == name; });
  if (it == table.end()) return {};
  return {it->offset, it->width};
}

// Where the list's fields lie in their slots, from the record tables.
struct ListLayout {
  using A = store::AnimalRecord;
  using G = store::GenealogyRecord;
  using E = store::ExitRecord;
  // Found by name in the record tables, so a field that moves within its record needs no change
  // here.
  Span countryCode = spanOf<A>("CountryCode"), nationalNo = spanOf<A>("NationalNo"),
       workNo = spanOf<A>("WorkNo"), name = spanOf<A>("Name"), breed = spanOf<A>("Breed"),
       destination = spanOf<A>("Destination"), herdType = spanOf<A>("HerdType"),
       entryType = spanOf<A>("EntryType"), exitMarker = spanOf<A>("ExitMarker"),
       entryDate = spanOf<A>("EntryDate"), notified = spanOf<A>("IdentNotifEntrée"),
       notificationDate = spanOf<A>("NotificationDate"), birthDate = spanOf<A>("BirthDate"),
       birthAttendant = spanOf<A>("BirthAttendant"), birthNote = spanOf<A>("BirthNote"),
       birthOrigin = spanOf<A>("BirthOrigin"), sex = spanOf<A>("Sex"),
       entryNote = spanOf<A>("EntryNote"), category = spanOf<A>("Category"),
       state = spanOf<A>("State"), lot = spanOf<A>("Lot"), location1 = spanOf<A>("Location1"),
       location2 = spanOf<A>("Location2"), photoRef = spanOf<A>("PhotoRef");
  Span damBreed = spanOf<G>("Ancestors[0].Breed"), damNationalNo = spanOf<G>("Ancestors[0].NationalNo"),
       damName = spanOf<G>("Ancestors[0].Name"), sireBreed = spanOf<G>("Ancestors[1].Breed"),
       sireNationalNo = spanOf<G>("Ancestors[1].NationalNo"), sireName = spanOf<G>("Ancestors[1].Name");
  Span exitType = spanOf<E>("ExitType"), exitDestination = spanOf<E>("ExitDestination"),
       exitDate = spanOf<E>("ExitDate"), exitNotificationDate = spanOf<E>("ExitNotificationDate"),
       passportDate = spanOf<E>("PassportDate"), exitNote = spanOf<E>("Note");
};

const ListLayout& layout() {
  // The searches by name run once, on the first call; repeating them for each cell would slow down
  // the whole list.
  static const ListLayout l;
  return l;
}

// The field's bytes; shorter (or empty) when the slot ends within it.
std::string_view bytesAt(std::string_view slot, Span f) {
  if (f.offset >= slot.size()) return {};
  return slot.substr(f.offset, f.width);
}

// Must read a number exactly as FieldSubset::decode does, or the two routes would disagree.
std::int16_t int16At(std::string_view slot, Span f) {
  const std::string_view b = bytesAt(slot, f);
  std::uint16_t u = 0;
  if (b.size() >= 1) u = static_cast<unsigned char>(b[0]);
  if (b.size() >= 2) u = static_cast<std::uint16_t>(u | (static_cast<unsigned char>(b[1]) << 8));
  return static_cast<std::int16_t>(u);
}

bool isAscii(std::string_view b) {
  return std::all_of(b.begin(), b.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Appends code-page bytes as UTF-8 (each byte above 127 as store::fromCp1252 writes it).
void appendUtf8(std::string& out, std::string_view cp) {
  // The conversion of each of the 128 high bytes is prepared once. The index is the byte less 128:
  // "é" is byte 233 in the code page and lies at 105.
  static const std::array<std::string, 128> high = [] {
    std::array<std::string, 128> t;
    for (int b = 0; b < 128; ++b) {
      const char c = static_cast<char>(0x80 + b);
      t[static_cast<std::size_t>(b)] = store::fromCp1252(std::string_view(&c, 1));
    }
    return t;
  }();
  std::size_t i = 0;
  while (i < cp.size()) {
    std::size_t j = i;
    while (j < cp.size() && static_cast<unsigned char>(cp[j]) < 0x80) ++j;
    // Copies the stretch of plain characters in one piece, then the converted byte that ended it.
    // "Entrée" is appended as "Entr", "é" and "e".
    out.append(cp, i, j - i);
    if (j < cp.size()) out += high[static_cast<unsigned char>(cp[j]) - 0x80u];
    i = j + 1;
  }
}

// The field as the list shows it: without its blanks, in UTF-8 (in `scratch` when converted).
std::string_view textAt(std::string_view slot, Span f, std::string& scratch) {
  // The view returned points into the slot, or into scratch when a conversion was needed. It must
  // be used before scratch is filled again.
  const std::string_view b = stripBlanks(bytesAt(slot, f));
  if (isAscii(b)) return b;
  scratch.clear();
  appendUtf8(scratch, b);
  return scratch;
}

void appendNumber(std::string& out, long long n) {
  // The longest 64-bit number takes 20 characters with its sign, so the conversion cannot run out
  // of room and its error code is ignored.
  char buf[24];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, n);
  (void)ec;
  out.append(buf, end);
}

}  // namespace

bool AnimalListSlots::listedNationalNo() const {
  return store::isListedNationalNo(bytesAt(animal, layout().nationalNo));
}

bool AnimalListSlots::hasLeft() const {
  // The marker as stored: a zero byte of a never-written field counts as left.
  const std::string_view m = bytesAt(animal, layout().exitMarker);
  // A slot too short to reach the marker gives no bytes, and the animal counts as still present.
  return !m.empty() && m != store::ExitMarkerPresent;
}

std::int16_t AnimalListSlots::herdType() const { return int16At(animal, layout().herdType); }

std::string AnimalListSlots::shownNationalNo() const {
  std::string out;
  // Goes through the list's own column so that both always show the same text. That column does
  // not use the reference date, so an empty one will do.
  AnimalListCells(std::string_view()).cell(1, *this, out);
  return out;
}

// The reference date is taken apart once for all rows. If it is not a date, the age cells stay
// empty and the age keys are flagged as missing.
AnimalListCells::AnimalListCells(std::string_view refDate) : ref_(agePartsOf(refDate)) {}

// Replaces the contents of out with the cell's text, empty when there is nothing to show. Passing
// the same string again lets it reuse its memory from cell to cell. The results must stay equal to
// those of animalListCell.
void AnimalListCells::cell(int col, const AnimalListSlots& s, std::string& out) {
  const ListLayout& l = layout();
  out.clear();
  auto text = [&](std::string_view slot, Span f) { appendUtf8(out, stripBlanks(bytesAt(slot, f))); };
  // A date shown only when its numeric value is above 0.
  auto presentDate = [&](std::string_view slot, Span f) {
    const std::string_view b = bytesAt(slot, f);
    if (store::val(b) > 0) appendUtf8(out, stripBlanks(b));
  };
  switch (col) {
    case 0: appendNumber(out, s.recNo); return;
    case 1: {
      // The country code as stored, a blank, the number without its trailing blanks; then the
      // whole without surrounding blanks.
      std::string_view number = bytesAt(s.animal, l.nationalNo);
      while (!number.empty() && number.back() == ' ') number.remove_suffix(1);
      appendUtf8(out, bytesAt(s.animal, l.countryCode));
      out += ' ';
      appendUtf8(out, number);
      // The stripped view points into out itself, so a separate string is made from it before out
      // is replaced.
      const std::string_view whole = stripBlanks(out);
      if (whole.size() != out.size()) out = std::string(whole);
      return;
    }
    case 2: {
      const std::int16_t work = int16At(s.animal, l.workNo);
      // The padding below counts characters and would put its zeros before the sign, so negative
      // numbers are left to store::format.
      if (work < 0) {
        out = store::format(work, "0000");
        return;
      }
      char buf[8];
      const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, static_cast<int>(work));
      (void)ec;
      // Fills up to four digits: 7 gets three zeros and becomes "0007". A number of five digits
      // would need -1 zeros, which the maximum turns into none.
      out.append(static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, 4 - (end - buf))), '0');
      out.append(buf, end);
      return;
    }
    case 3: text(s.animal, l.name); return;
    case 4: text(s.animal, l.sex); return;
    case 5: text(s.animal, l.breed); return;
    case 6: text(s.animal, l.category); return;
    case 7: text(s.genealogy, l.damNationalNo); return;
    case 8: text(s.genealogy, l.damName); return;
    case 9: text(s.genealogy, l.damBreed); return;
    case 10: text(s.genealogy, l.sireNationalNo); return;
    case 11: text(s.genealogy, l.sireName); return;
    case 12: text(s.genealogy, l.sireBreed); return;
    case 13: out = store::destinationText(int16At(s.animal, l.destination)); return;
    case 14: out = store::herdTypeText(int16At(s.animal, l.herdType)); return;
    case 15: appendNumber(out, int16At(s.animal, l.state)); return;
    case 16: text(s.animal, l.lot); return;
    case 17: text(s.animal, l.location1); return;
    case 18: text(s.animal, l.location2); return;
    case 19: text(s.animal, l.entryType); return;
    case 20: text(s.animal, l.entryDate); return;
    case 21: text(s.animal, l.birthOrigin); return;
    case 22: text(s.animal, l.entryNote); return;
    case 23: text(s.animal, l.birthDate); return;
    case 24:
      if (int16At(s.animal, l.notified) >= 1) text(s.animal, l.notificationDate);
      return;
    case 25: text(s.animal, l.birthAttendant); return;
    case 26: text(s.animal, l.birthNote); return;
    case 27: {
      // The birth date may be read through the scratch string, but only its parts are kept, so
      // later use of that string does no harm.
      const auto days = daysApart(agePartsOf(textAt(s.animal, l.birthDate, utf8_)), ref_);
      if (days) out = AgeText(*days);
      return;
    }
    case 28: text(s.exit, l.exitType); return;
    case 29: presentDate(s.exit, l.exitDate); return;
    case 30: text(s.exit, l.exitDestination); return;
    case 31: presentDate(s.exit, l.exitNotificationDate); return;
    case 32: presentDate(s.exit, l.passportDate); return;
    case 33: text(s.exit, l.exitNote); return;
    case 34:
      if (!stripBlanks(bytesAt(s.animal, l.photoRef)).empty()) out = "*";
      return;
    default: return;
  }
}

// text_ is reused for each cell of the row. As in fillAnimalListRow, the row must be blank before
// the call.
void AnimalListCells::fillRow(forms::FlexGrid& grid, int row, const AnimalListSlots& s) {
  for (int c = 0; c < AnimalListCols; ++c) {
    cell(c, s, text_);
    if (!text_.empty()) grid.setTextMatrix(row, c, text_);
  }
}

// Gives the same keys as animalListKey without decoding a record, so a list sorted by either route
// comes out in the same order.
std::optional<ui::SortKey> AnimalListCells::key(int col, const AnimalListSlots& s) {
  const ListLayout& l = layout();
  auto dateKey = [&](std::string_view slot, Span f) -> ui::SortKey {
    // The number is read from the stored bytes first, so a missing date costs no conversion.
    if (!(store::val(bytesAt(slot, f)) > 0)) return {"", true};
    return {store::dateKey(textAt(slot, f, utf8_)), false};
  };
  switch (col) {
    case 13: return ui::SortKey{std::to_string(int16At(s.animal, l.destination))};
    case 14: return ui::SortKey{std::to_string(int16At(s.animal, l.herdType))};
    case 20: return dateKey(s.animal, l.entryDate);
    case 23: return dateKey(s.animal, l.birthDate);
    case 24: return dateKey(s.animal, l.notificationDate);  // the stored date, whatever the flag
    case 27: {
      const auto days = daysApart(agePartsOf(textAt(s.animal, l.birthDate, utf8_)), ref_);
      if (!days) return ui::SortKey{"", true};
      return ui::SortKey{store::format(*days, "0000")};
    }
    case 29: return dateKey(s.exit, l.exitDate);
    case 31: return dateKey(s.exit, l.exitNotificationDate);
    case 32: return dateKey(s.exit, l.passportDate);
    // Copied into the key because the view may point into the scratch string, which the next key
    // overwrites.
    case 34: return ui::SortKey{std::string(textAt(s.animal, l.photoRef, utf8_))};
    default: {
      if (col < 1 || col > AnimalListLastCol) return std::nullopt;
      ui::SortKey k;
      // The cell is written straight into the key, and its flag for a missing value keeps its
      // default.
      cell(col, s, k.text);
      return k;
    }
  }
}

// ---- column settings ------------------------------------------------------------------------

std::array<int, IdentSettingsCount + 1> readIdentSettings() {
  // Settings are numbered from 1 like the columns, so element 0 stays unused. Any stored value
  // other than 0 is read as 1.
  std::array<int, IdentSettingsCount + 1> v{};
  std::size_t found = 0;
  const auto values = store::readValues(IdentSettingsFile, IdentSettingsCount, &found);
  for (int k = 1; k <= IdentSettingsCount; ++k) {
    const auto i = static_cast<std::size_t>(k - 1);
    // The file may hold fewer values than expected, or none at all. Settings it lacks default to
    // 1, except the last, which defaults to 0.
    if (i < found)
      v[static_cast<std::size_t>(k)] = values[i].asNumber() != 0 ? 1 : 0;
    else
      v[static_cast<std::size_t>(k)] = k == IdentSettingsCount ? 0 : 1;
  }
  return v;
}

bool writeIdentSettings(const std::array<int, IdentSettingsCount + 1>& values) {
  std::vector<store::Value> line;
  // Element 0 is not written, so the first value in the file is setting 1, as readIdentSettings
  // expects.
  for (int k = 1; k <= IdentSettingsCount; ++k)
    line.push_back(store::Value::number(values[static_cast<std::size_t>(k)]));
  // The folder has to exist before the file can be created in it.
  store::makeFolder("Propos/Paramètres");
  return store::writeValues(IdentSettingsFile, line);
}

// Only ever narrows columns: one that is switched on again gets its width back from
// applyAnimalListDefaultWidths, which must therefore run first. Hidden columns keep their texts.
// The result tells whether a setting hid at least one column.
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

}  // namespace app
