#include "register/animal_list.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "store/codepage.h"
#include "store/convert.h"
#include "store/files.h"

namespace app {

namespace {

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
  FieldSubset(std::initializer_list<std::string_view> names,
              std::initializer_list<std::string_view> asStored = {}) {
    for (auto name : names) {
      const auto& table = R::fields();
      auto it = std::find_if(table.begin(), table.end(),
                             [&](const store::Field<R>& f) { return f.name == name; });
      if (it == table.end()) continue;
      const bool keep = std::find(asStored.begin(), asStored.end(), name) != asStored.end();
      fields_.push_back({&*it, keep});
    }
  }

  void decode(std::string_view slot, R& r) const {
    for (const auto& [f, keep] : fields_) {
      std::string_view b;
      if (f->offset < slot.size()) b = slot.substr(f->offset, f->width);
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
      const bool ascii = std::all_of(b.begin(), b.end(),
                                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
      if (ascii)
        s.assign(b);
      else
        s = store::fromCp1252(b);
    }
  }

 private:
  std::vector<std::pair<const store::Field<R>*, bool>> fields_;
};

const FieldSubset<store::AnimalRecord>& animalFields() {
  static const FieldSubset<store::AnimalRecord> s(
      {"RecNo", "CountryCode", "NationalNo", "WorkNo", "Name", "Breed", "Destination", "HerdType",
       "EntryType", "ExitMarker", "EntryDate", "IdentNotifEntrée", "NotificationDate", "BirthDate",
       "BirthAttendant", "BirthNote", "BirthOrigin", "Sex", "EntryNote", "Category", "State", "Lot",
       "Location1", "Location2", "PhotoRef"},
      {"CountryCode", "ExitMarker"});
  return s;
}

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

std::optional<store::Date> datePartsOf(std::string_view text) {
  if (text.size() < 10) return std::nullopt;
  store::Date d{part(text, text.size() - 4, 4), part(text, 3, 2), part(text, 0, 2)};
  if (d.year < 1 || d.month < 1 || d.month > 12 || d.day < 1 || d.day > 31) return std::nullopt;
  return d;
}

}  // namespace

const std::array<const char*, AnimalListCols>& animalListTitles() { return kTitles; }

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

std::optional<std::int64_t> ageDays(std::string_view birthDate, std::string_view refDate) {
  const std::string birth = store::trim(birthDate), ref = store::trim(refDate);
  if (!(store::val(birth) > 0) || !(store::val(ref) > 0)) return std::nullopt;
  const auto b = datePartsOf(birth), r = datePartsOf(ref);
  if (!b || !r) return std::nullopt;
  const std::int64_t d = store::daysBetween(*b, *r);
  return d < 0 ? -d : d;
}

std::string AgeText(std::int64_t days) {
  if (days < 180) return std::to_string(days) + " jours";
  return std::to_string(static_cast<std::int64_t>(static_cast<double>(days) / 30.5)) + " mois";
}

// ---- records ---------------------------------------------------------------------------------

namespace {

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
  std::ifstream in(store::pathOf(relative), std::ios::binary | std::ios::ate);
  if (!in) return {};
  const auto size = static_cast<std::streamoff>(in.tellg());
  if (size <= 0) return {};
  std::string out(static_cast<std::size_t>(size), '\0');
  in.seekg(0);
  in.read(out.data(), size);
  out.resize(static_cast<std::size_t>(in.gcount()));
  return out;
}

}  // namespace

void AnimalListRecords::read(std::int32_t count) {
  for (std::size_t f = 0; f < kListFiles.size(); ++f) {
    const auto stamp = stampOf<Stamp>(kListFiles[f]);
    if (stamp == stamps_[f] && stamp.size >= 0) continue;
    bytes_[f] = wholeFile(kListFiles[f]);
    stamps_[f] = stamp;
  }
  const auto inFile = static_cast<std::int32_t>(
      (bytes_[0].size() + store::AnimalRecord::SlotLength - 1) / store::AnimalRecord::SlotLength);
  // Animal numbers are 16-bit: no animal lies beyond slot 32767.
  count_ = std::clamp<std::int32_t>(count, 0, std::min<std::int32_t>(inFile, 32767));
}

const store::AnimalRecord& AnimalListRecords::animal(int n) const {
  // Every decoded field is assigned on each call (an empty slot gives blanks and zeros), so the
  // scratch record is reused without being reset.
  const bool in = n >= 1 && n <= count_;
  animalFields().decode(in ? slotOf(bytes_[0], store::AnimalRecord::SlotLength, n) : "", animal_);
  if (!in) return animal_;
  // The slot is the animal number: a damaged number field still leads back to its slot.
  animal_.RecNo = static_cast<std::int16_t>(n);
  return animal_;
}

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

void AnimalListRecords::release() {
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
    case 24: return a.IdentNotifEntrée >= 1 ? trim(a.NotificationDate) : std::string();
    case 25: return trim(a.BirthAttendant);
    case 26: return trim(a.BirthNote);
    case 27: {
      const auto days = ageDays(a.BirthDate, refDate);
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
                                         const store::GenealogyRecord& g,
                                         const store::ExitRecord& e, std::string_view refDate) {
  auto dateKey = [](const std::string& date) -> ui::SortKey {
    if (!present(date)) return {"", true};
    return {dateKeyOf(date), false};
  };
  switch (col) {
    case 13: return ui::SortKey{std::to_string(a.Destination)};
    case 14: return ui::SortKey{std::to_string(a.HerdType)};
    case 20: return dateKey(a.EntryDate);
    case 23: return dateKey(a.BirthDate);
    case 24: return dateKey(a.NotificationDate);  // the stored date, whatever the flag
    case 27: {
      const auto days = ageDays(a.BirthDate, refDate);
      if (!days) return ui::SortKey{"", true};
      return ui::SortKey{store::format(*days, "0000")};
    }
    case 29: return dateKey(e.ExitDate);
    case 31: return dateKey(e.ExitNotificationDate);
    case 32: return dateKey(e.PassportDate);
    case 34: return ui::SortKey{store::trim(a.PhotoRef)};
    default:
      if (col < 1 || col > AnimalListLastCol) return std::nullopt;
      return ui::SortKey{animalListCell(col, a, g, e, refDate)};
  }
}

// ---- column settings ------------------------------------------------------------------------

std::array<int, IdentSettingsCount + 1> readIdentSettings() {
  std::array<int, IdentSettingsCount + 1> v{};
  std::size_t found = 0;
  const auto values = store::readValues(IdentSettingsFile, IdentSettingsCount, &found);
  for (int k = 1; k <= IdentSettingsCount; ++k) {
    const auto i = static_cast<std::size_t>(k - 1);
    if (i < found)
      v[static_cast<std::size_t>(k)] = values[i].asNumber() != 0 ? 1 : 0;
    else
      v[static_cast<std::size_t>(k)] = k == IdentSettingsCount ? 0 : 1;
  }
  return v;
}

bool writeIdentSettings(const std::array<int, IdentSettingsCount + 1>& values) {
  std::vector<store::Value> line;
  for (int k = 1; k <= IdentSettingsCount; ++k)
    line.push_back(store::Value::number(values[static_cast<std::size_t>(k)]));
  store::makeFolder("Propos/Paramètres");
  return store::writeValues(IdentSettingsFile, line);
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

}  // namespace app
