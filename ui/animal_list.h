#pragma once
// The animal list (AnimalListGrid): 35 columns built from each animal's AnimalRecord,
// GenealogyRecord and ExitRecord, shared by the register and the lot and herd lists: titles,
// widths, cell texts, sort keys, the age text and the register's column settings file.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "forms/controls.h"
#include "forms/grid.h"
#include "store/animal_records.h"
#include "store/files.h"
#include "store/slot_block.h"
#include "store/file_stamp.h"
#include "base/convert.h"
#include "ui/column_settings.h"
#include "ui/grid_columns.h"
#include "ui/search_panels.h"
#include "ui/sorted_list_sort.h"

namespace ui {

inline constexpr int AnimalListCols = 35;
// Columns 1..34 carry data; column 0 (width 0) holds the animal number.
inline constexpr int AnimalListLastCol = 34;

// The default width of a column in twips (columns 0 and 15 are zero-width).
int AnimalListDefaultWidth(int col);

void WriteAnimalListTitles(forms::FlexGrid& grid);
// Every column at its default width, centred.
void ApplyAnimalListDefaultWidths(forms::FlexGrid& grid);

// ---- ages ----------------------------------------------------------------------------------
// (The days of an age: base::ageDays.)
// Under 180 days "45 jours", otherwise the whole part of days / 30.5 and " mois" ("5 mois").
std::string AgeText(std::int64_t days);
// The fewest days an age text as AgeText writes it stands for: "105 jours" 105, "48 mois" 1464
// (the first day of that month of age), "5 mois" 180; nullopt for any other text.
std::optional<std::int64_t> AgeTextDays(std::string_view text);
// The key that orders ages by their length in days (an age of 105 days before one of 48 months);
// absent without an age, so that the row comes after the others.
ui::SortKey AgeSortKey(std::optional<std::int64_t> days);
// The key of an age a register holds as text: "105 jours" and "48 mois" by their days, as
// AgeSortKey orders them; an age in another unit ("3 ans", "2.5 ans") or without one by the number
// it begins with, as so many days; absent for a text that begins with no number.
ui::SortKey AgeTextSortKey(std::string_view text);

// ---- the records of the list ----------------------------------------------------------------
// The fields the list shows and its searches compare (every field SearchMatches reads), of
// the three files of animals 1..n. The animal file is read in one pass and kept as it lies on disk
// (a list of some animals keeps their slots only), and a field is taken from its slot when it is
// asked, so a load that filters the herd on a few fields and shows a few rows takes apart only
// those; of the pedigree and exit files only the list's few texts are kept, taken apart as the
// file is read in one pass (of the animals shown only, for a list of some), or slot by slot as
// the rows are shown (readWhenShown). Texts read in UTF-8 without their trailing blanks, the
// country code and exit marker as stored. What a whole read keeps holds while the file stays
// unchanged on disk (store::FileStamp): a sort of an unchanged herd reads nothing again, and a
// file written too shortly before its read for its time to tell a later write is read again.
// The lists open at the same time share one copy of an unchanged file; the copy goes with the
// last list that holds it.
class AnimalListRecords;

// Animal n of the records it comes from (recNo 0 outside 1..count()), valid until their next
// read() or release().
struct AnimalListSlots {
  const AnimalListRecords* records = nullptr;
  int recNo = 0;
  // What the loaders filter on, as the decoded AnimalRecord gives it: the numeric value of the
  // national number, store::hasLeft, the herd type, the shown national number.
  bool listedNationalNo() const;
  bool hasLeft() const;
  std::int16_t herdType() const;
  std::string shownNationalNo() const;
};

class AnimalListRecords {
 public:
  // Makes slots 1..count available, reading the files again only when they changed. The count is
  // capped at the animal file's length (and at 32767, the highest animal number): a counter
  // larger than the file never makes us read past it.
  void read(std::int32_t count);
  // The same for a list that shows only the animals `shown` accepts of slots 1..count (an entry
  // of a lot): of each file only the fields of those animals are kept, the others' blank until the
  // next read(), which takes every animal again. The animal file is read a chunk at a time, each
  // animal handed to `shown` as it comes (`shown` reads only the animal it is handed), unless a
  // list already holds it unchanged; of the pedigree and exit files only the slots of the animals
  // shown are read. Returns the animals accepted, in increasing order.
  std::vector<int> readShown(std::int32_t count, const std::function<bool(const AnimalListSlots&)>& shown);
  // The same as read() for a list of many animals whose rows are written when first shown: the
  // animal file is kept whole, but of the pedigree and exit files an animal's texts are taken
  // when first asked, its slot read then, until more than a few hundred animals were asked for
  // (a printout, a look through every row), when the rest of the file is read in one pass. A load
  // that shows forty rows of thousands reads forty slots of each. What is taken is the file as
  // it is then; copies of these records share what is taken.
  void readWhenShown(std::int32_t count);
  std::int32_t count() const { return count_; }
  // Records of animal n holding the kept fields, the others blank (blank records outside
  // 1..count()). Each call reuses one record per type: the reference is valid until the next
  // call for the same type.
  const store::AnimalRecord& animal(int n) const;
  const store::GenealogyRecord& genealogy(int n) const;
  const store::ExitRecord& exit(int n) const;
  AnimalListSlots slots(int n) const { return {this, n >= 1 && n <= count_ ? n : 0}; }
  void release();

  // The kept fields, by file: animal, genealogy, exit.
  enum Text : int {
    CountryCode,
    NationalNo,
    Name,
    Breed,
    EntryType,
    ExitMarker,
    EntryDate,
    NotificationDate,
    BirthDate,
    BirthAttendant,
    BirthNote,
    BirthOrigin,
    PurchaseOrigin,
    Sex,
    EntryNote,
    Category,
    Lot,
    Location1,
    Location2,
    PhotoRef,
    DamBreed,
    DamNationalNo,
    DamName,
    SireBreed,
    SireNationalNo,
    SireName,
    ExitType,
    ExitDestination,
    ExitDate,
    ExitNotificationDate,
    PassportDate,
    ExitNote,
    TextCount
  };
  enum Number : int { WorkNo, Destination, HerdType, Notified, State, NumberCount };
  // "" / 0 outside 1..count() or past the end of a file.
  std::string_view text(Text field, int n) const;
  std::int16_t number(Number field, int n) const;

 private:
  // One read of a file, as long as some list holds it.
  struct Kept {
    std::optional<store::FileStamp> stamp;  // nothing: not to be taken again
    std::int32_t slots = 0;
    std::size_t slotLength = 0;
    // The animal file: its slots as the file held them, each field taken from its slot when asked.
    std::size_t lastHeld = 0;  // bytes of the last slot the file holds (fewer when cut short)
    store::SlotBytes bytes;    // slot `first` first
    std::int32_t first = 1;
    // When only some animals are kept, their slots instead; the others' fields read blank.
    std::optional<store::PickedSlots> picked;
    bool holds(int n) const { return !picked || picked->holds(n); }
    // The texts holding characters above the plain ones, in UTF-8, made when first asked (by slot
    // and field).
    mutable std::unordered_map<std::uint32_t, std::string> decoded;
    store::Slot slot(int n) const;
    // The pedigree and exit files: the kept texts of every slot, taken apart as the file was read.
    int firstText = 0, texts = 0;
    std::string arena;                // the texts, slot after slot, field after field
    std::vector<std::uint32_t> ends;  // slots x texts: where each text ends in the arena
  };
  // The pedigree or exit texts of a list that reads them when asked (readWhenShown).
  struct TakenWhenAsked;
  std::string_view askedText(TakenWhenAsked& w, Text field, int n) const;
  // `only` (increasing animal numbers): the animals whose pedigree and exit texts are taken, all
  // when null.
  void keep(std::size_t file, const std::vector<int>* only = nullptr);
  // Takes again the fields of `file` this list or another holds, when the file is still as they
  // were read (`now`).
  bool keepIfCurrent(std::size_t file, const store::FileStamp& now);
  // The slots of the animal file that `shown` accepts among 1..count, the others not kept.
  std::vector<int> keepShownAnimals(std::int32_t count,
                                    const std::function<bool(const AnimalListSlots&)>& shown);
  // The fields of each file that a list holds, for the next list that reads it unchanged.
  static std::weak_ptr<const Kept>& shared(std::size_t file);
  std::array<std::shared_ptr<const Kept>, 3> kept_;
  std::array<std::shared_ptr<TakenWhenAsked>, 3> whenAsked_;  // files 1 and 2 (none: kept_ holds)
  std::int32_t count_ = 0;
  mutable store::AnimalRecord animal_;
  mutable store::GenealogyRecord genealogy_;
  mutable store::ExitRecord exit_;
};

// ---- the columns ------------------------------------------------------------------------------
// One animal as the list's columns read it: the fields kept of its three records (by their names
// in AnimalListRecords), from the records kept by a load or a sort or from its decoded records,
// with the reference date its age is counted to.
class AnimalListRow {
 public:
  AnimalListRow(const AnimalListSlots& s, const std::optional<base::Date>& ref)
      : records_(s.records), n_(s.recNo), ref_(ref) {}
  AnimalListRow(const store::AnimalRecord& a, const store::GenealogyRecord& g, const store::ExitRecord& e,
                const std::optional<base::Date>& ref)
      : a_(&a), g_(&g), e_(&e), ref_(ref) {}
  // A text field as its record holds it (a kept one without its trailing blanks).
  std::string_view field(AnimalListRecords::Text f) const;
  std::int16_t number(AnimalListRecords::Number f) const;
  // The animal number: its slot among the records kept, the number a decoded record holds.
  int recNo() const;
  const std::optional<base::Date>& ref() const { return ref_; }

 private:
  const AnimalListRecords* records_ = nullptr;
  int n_ = 0;
  const store::AnimalRecord* a_ = nullptr;
  const store::GenealogyRecord* g_ = nullptr;
  const store::ExitRecord* e_ = nullptr;
  std::optional<base::Date> ref_;
};

// One column of the list, described once: its title, its width in twips (0 keeps it hidden) and
// alignment, the text it shows of an animal, the key a sort orders it by (null: the text shown),
// the search panel its "Recherche" opens (with the pick list it offers) and whether an animal
// meets what that panel asks, and its title and width in the register's printout (none: left off)
// with the characters printed of a label that begins with its code (0: the text whole). The
// layout, the cells, the sorts, the searches and the printout of every herd list read it.
struct AnimalListColumn {
  const char* title = "";
  int width = 0;
  forms::Align align = forms::Align::Center;
  void (*cell)(const AnimalListRow&, std::string& out) = nullptr;  // `out` comes empty
  ui::SortKey (*sortKey)(const AnimalListRow&) = nullptr;
  ui::ColumnPanel search = {};
  bool (*meets)(const ui::SearchAsked&, const AnimalListRow&) = nullptr;
  ui::ColumnPrint print = {};
  int printedCode = 0;
};
// The list's columns in the grid's order; column 0, hidden, holds the animal number and is never
// sorted on.
std::span<const AnimalListColumn> AnimalListColumns();
// Every column has a name, in the grid's order (a column put in goes with a name put in at the
// same place): a chosen row's animal number and shown number, the entry and exit dates a search
// titles "Date", and the columns the settings govern.
enum AnimalListColumnName : int {
  AnimalListAnimalNo,  // hidden: the animal number
  AnimalListNationalNo,
  AnimalListWorkNo,
  AnimalListName,
  AnimalListSex,
  AnimalListBreed,
  AnimalListCategory,
  AnimalListDamNo,
  AnimalListDamName,
  AnimalListDamBreed,
  AnimalListSireNo,
  AnimalListSireName,
  AnimalListSireBreed,
  AnimalListDestination,
  AnimalListHerdType,
  AnimalListState,  // hidden
  AnimalListLot,
  AnimalListLocation1,
  AnimalListLocation2,
  AnimalListEntryType,
  AnimalListEntryDate,
  AnimalListOrigin,
  AnimalListEntryNote,
  AnimalListBirthDate,
  AnimalListBirthNotification,
  AnimalListBirthAttendant,
  AnimalListBirthNote,
  AnimalListAge,
  AnimalListExitType,
  AnimalListExitDate,
  AnimalListExitDestination,
  AnimalListExitNotification,
  AnimalListPassport,
  AnimalListExitNote,
  AnimalListPhoto,
};

// The text of one cell (columns 0..34) from the animal's records, every record text trimmed.
std::string AnimalListCell(int col, const store::AnimalRecord& a, const store::GenealogyRecord& g,
                           const store::ExitRecord& e, std::string_view refDate);
// Writes a whole row (only the cells that hold something; the row is expected empty).
void FillAnimalListRow(forms::FlexGrid& grid, int row, const store::AnimalRecord& a,
                       const store::GenealogyRecord& g, const store::ExitRecord& e, std::string_view refDate);
// The sort key of a column: texts as shown, numbers with a fixed minimum width, dates as year,
// month and day digits. A row without the date (or the age) of a date column is kept, marked
// absent. nullopt for a column outside 1..34.
std::optional<ui::SortKey> AnimalListKey(int col, const store::AnimalRecord& a,
                                         const store::GenealogyRecord& g, const store::ExitRecord& e,
                                         std::string_view refDate);

// Cells and keys straight from the slots: the same texts as AnimalListCell / AnimalListKey give
// for the decoded records. One writer serves a whole fill or sort (it keeps its scratch texts and
// the reference date).
class AnimalListCells {
 public:
  explicit AnimalListCells(std::string_view refDate);
  // The text of one cell (columns 0..34) into `out`.
  void cell(int col, const AnimalListSlots& s, std::string& out);
  void fillRow(forms::FlexGrid& grid, int row, const AnimalListSlots& s);
  std::optional<ui::SortKey> key(int col, const AnimalListSlots& s);
  // Whether the animal meets what the search panel of `col` asks, as SearchMatches tells it of
  // the decoded records.
  bool meets(int col, const ui::SearchAsked& asked, const AnimalListSlots& s) const;

 private:
  std::optional<base::Date> ref_;
  std::string text_;
};

// ---- column settings: Propos/Paramètres/IdentParamètres.fic ------------------------------------
inline constexpr const char* IdentSettingsFile = "Propos/Paramètres/IdentParamètres.fic";
inline constexpr int IdentSettingsCount = 35;
// Installed: 1 for columns 1..34, 0 for value 35 (the invisible "Voir les animaux sortis").
inline int InstalledIdentSetting(int k) { return k == IdentSettingsCount ? 0 : 1; }
inline constexpr ui::ColumnSettingsFile IdentColumnSettings{IdentSettingsFile, IdentSettingsCount, 1,
                                                            InstalledIdentSetting};
// Values 1..35 (index 0 unused). Values missing from a short or missing file take their
// installation value: a damaged file never hides a column.
std::array<int, IdentSettingsCount + 1> ReadIdentSettings();
store::WriteResult WriteIdentSettings(const std::array<int, IdentSettingsCount + 1>& values);
// The column each of values 1 to 34 governs, by its name: value k (box k) the k-th, whatever its
// number in the grid. The register's settings and the movements' lists' share them.
inline constexpr ui::NamedColumn AnimalListSettingsColumns[] = {
    ui::Named<AnimalListNationalNo>("N° national"),
    ui::Named<AnimalListWorkNo>("Trav"),
    ui::Named<AnimalListName>("Nom"),
    ui::Named<AnimalListSex>("Sexe"),
    ui::Named<AnimalListBreed>("Race"),
    ui::Named<AnimalListCategory>("Catégorie"),
    ui::Named<AnimalListDamNo>("N° Mère"),
    ui::Named<AnimalListDamName>("Nom Mère"),
    ui::Named<AnimalListDamBreed>("Race Mère"),
    ui::Named<AnimalListSireNo>("N°Père"),
    ui::Named<AnimalListSireName>("Nom Père"),
    ui::Named<AnimalListSireBreed>("Race Père"),
    ui::Named<AnimalListDestination>("Destination"),
    ui::Named<AnimalListHerdType>("Laitier/Allait"),
    ui::Named<AnimalListState>("Etat"),
    ui::Named<AnimalListLot>("Lot"),
    ui::Named<AnimalListLocation1>("Localisation 1"),
    ui::Named<AnimalListLocation2>("Localisation 2"),
    ui::Named<AnimalListEntryType>("Entrée"),
    ui::Named<AnimalListEntryDate>("Date Entrée"),
    ui::Named<AnimalListOrigin>("Origine"),
    ui::Named<AnimalListEntryNote>("Observation"),
    ui::Named<AnimalListBirthDate>("Naissance"),
    ui::Named<AnimalListBirthNotification>("Notification"),
    ui::Named<AnimalListBirthAttendant>("Intervention"),
    ui::Named<AnimalListBirthNote>("Observation"),
    ui::Named<AnimalListAge>("Age"),
    ui::Named<AnimalListExitType>("Sortie"),
    ui::Named<AnimalListExitDate>("Date Sortie"),
    ui::Named<AnimalListExitDestination>("Destination"),
    ui::Named<AnimalListExitNotification>("Notification"),
    ui::Named<AnimalListPassport>("Passeport"),
    ui::Named<AnimalListExitNote>("Observation"),
    ui::Named<AnimalListPhoto>("*"),
};
// Hides (width 0) the column of every value 0 of 1..34; true when one was hidden.
bool HideColumns(forms::FlexGrid& grid, const std::array<int, IdentSettingsCount + 1>& values);

// ---- the searches ------------------------------------------------------------------------------
// The search panel each column of the list opens (ui::SearchPanels' numbering; 0 for a column
// without one) and the reference list or address book its pick list offers.
ui::ColumnPanel AnimalSearchPanel(int column);
// Whether an animal meets what the panel of `column` asks (refDate: the reference date for ages).
bool SearchMatches(int column, const ui::SearchAsked& asked, const store::AnimalRecord& a,
                   const store::GenealogyRecord& g, const store::ExitRecord& e, const std::string& refDate);

}  // namespace ui
