#pragma once
// What the health register shows and does with its interventions, apart from the window: its
// table of columns, the column settings, the sort keys, the treatments in progress, the deletion of
// one intervention, and the prescription lines joined to an intervention.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/commit.h"
#include "store/files.h"
#include "store/health_records.h"
#include "ui/column_settings.h"
#include "ui/grid_columns.h"
#include "ui/sorted_list_sort.h"

namespace health {

// ---- the register grid ----------------------------------------------------------------------
// One intervention as the register reads it: the bytes of its slot in Medic.fic.
using RegisterRow = ui::SlotRow<store::MedicRecord>;
// The register's columns, one entry per grid column in the grid's order: its title, width and
// alignment, what it shows of an intervention, how it sorts, its search panel and its print
// column. `fourDigitWorkNo`: the register's load writes the work number "0007", the sorts, the
// searches and the treatments in progress write "7" (a search compares four digits either way).
ui::GridColumns<RegisterRow> registerColumns(bool fourDigitWorkNo);

// The number of columns, held to the table at compile time.
inline constexpr int RegisterCols = 18;
inline constexpr int RegisterLastCol = RegisterCols - 1;
// Every column has a name, in the grid's order, each held to its column's title at compile time:
// the double click and the deletion read the intervention's record number and its animal, the
// treatment dates sort a record by its dates, and the column settings govern the columns from the
// national number on. A column put in goes with a name put in at the same place.
enum RegisterColumn : int {
  RegisterRecNo,
  RegisterAnimalNo,
  RegisterNationalNo,
  RegisterWorkNo,
  RegisterName,
  RegisterLot,
  RegisterInterventionDate,
  RegisterObject,
  RegisterAnalysed,
  RegisterPrescribed,
  RegisterObservation,
  RegisterTreatmentStart,
  RegisterTreatmentEnd,
  RegisterRecall,
  RegisterMilkWithdrawal,
  RegisterMilkingsDiscarded,
  RegisterMeatWithdrawal,
  RegisterPractitioner,
};

inline constexpr const char* SanitaireSettingsFile = "Propos/Paramètres/SanitaireParamètres.fic";
inline constexpr int SanitaireSettingsCount = 16;
// Value k (1..16) of the settings is box k + 1 of the settings window; index 0 is unused.
using SanitaireSettings = std::array<int, SanitaireSettingsCount + 1>;
inline constexpr ui::ColumnSettingsFile SanitaireColumnSettings{SanitaireSettingsFile,
                                                                SanitaireSettingsCount};
// The column each value governs, by its name: value k the k-th, whatever its number in the grid
// (each line ends with the caption of its box). `Names`: the names of the columns (a copy of the
// table with a column put in brings its own).
template <class Names = RegisterColumn>
inline constexpr std::array<ui::NamedColumn, SanitaireSettingsCount> SanitaireSettingsColumns{
    ui::Named<Names::RegisterNationalNo>("N° national"),       // "N° national"
    ui::Named<Names::RegisterWorkNo>("N° travail"),            // "N° travail"
    ui::Named<Names::RegisterName>("Nom"),                     // "Nom"
    ui::Named<Names::RegisterLot>("Lot"),                      // "Lot"
    ui::Named<Names::RegisterInterventionDate>("Date Inter"),  // "Date"
    ui::Named<Names::RegisterObject>("Objet"),                 // "Objet"
    ui::Named<Names::RegisterAnalysed>("An"),                  // "Analyse"
    ui::Named<Names::RegisterPrescribed>("Ord"),               // "Ordonnance"
    ui::Named<Names::RegisterObservation>("Obs"),              // "Observation Acte"
    ui::Named<Names::RegisterTreatmentStart>("Début"),         // "Début du traitement"
    ui::Named<Names::RegisterTreatmentEnd>("Fin"),             // "Fin du traitement"
    ui::Named<Names::RegisterRecall>("Rappel"),                // "Rappel"
    ui::Named<Names::RegisterMilkWithdrawal>("Lait"),          // "Rémanence lait"
    ui::Named<Names::RegisterMilkingsDiscarded>("Traites"),    // "Traites supprimées"
    ui::Named<Names::RegisterMeatWithdrawal>("Viande"),        // "Rémanence viande"
    ui::Named<Names::RegisterPractitioner>("Nom Inter"),       // "Intervenant"
};

// The sixteen values, 1 (shown) or 0 (hidden); a value missing from a short or missing file
// reads 1.
SanitaireSettings readSanitaireSettings();

// Clears the grid (texts and colours), two rows, and lays out every column of the table: its
// alignment, standard width and title.
void resetRegisterGrid(forms::FlexGrid& grid);
// Gives every column its standard width (columns 0 and 1 stay hidden).
void applyRegisterWidths(forms::FlexGrid& grid);
// Writes the titles of the columns in row 0.
void writeRegisterTitles(forms::FlexGrid& grid);
// Hides the column of each value 0 of the settings; true when one was hidden.
bool hideRegisterColumns(forms::FlexGrid& grid, const SanitaireSettings& values);

// The text of one cell of a record's row, as the record is stored. `fourDigitWorkNo` as above.
std::string registerCell(const store::MedicRecord& r, int col, bool fourDigitWorkNo);
void fillRegisterRow(forms::FlexGrid& grid, int row, const store::MedicRecord& r, bool fourDigitWorkNo);
// The same row straight from the bytes of the record's slot: only the fields shown are read.
void fillRegisterRowFromSlot(forms::FlexGrid& grid, int row, store::Slot slot, bool fourDigitWorkNo);

// The sort key of a record for a column: a text for the named columns, the date key for the
// date columns (a record without a date is kept, after the others in both directions), the
// cell text for every other column.
ui::SortKey registerSortKey(const store::MedicRecord& r, int col);
// The key of the column's table entry read from the bytes of the record's slot (only the date
// field for a date column); nothing for a deleted record, which the register does not list.
std::optional<ui::SortKey> registerSortKeyOfSlot(store::Slot slot, int col);

// A record of the register shows an intervention (its national number is not marked deleted).
bool isListedIntervention(const store::MedicRecord& r);

// The numbers of the interventions whose treatment period, from start to end, holds `refDate`
// ("dd/mm/yyyy"), deleted ones left out, in file order.
std::vector<std::int32_t> interventionsInProgress(const std::vector<store::MedicRecord>& records,
                                                  const std::string& refDate);

// ---- deleting one intervention ---------------------------------------------------------------
// Blanks intervention `recNo` (national number "@@@" and blanks, every integer 0, every other
// text zero bytes), marks deleted the "Sanitaire" reminders it created, and clears the health
// state of its animal when the state's subject and date are the intervention's object and date.
// The record is read before it is blanked; a record number or animal number 0 deletes nothing.
// Every write goes through `commit`, which the caller finishes.
struct InterventionDeletion {
  store::WriteResult failure;  // the first write that failed (the following ones are not made)
  int remindersMarked = 0;
  bool stateCleared = false;
  bool ok() const { return failure.ok(); }
};
InterventionDeletion deleteIntervention(store::Commit& commit, std::int32_t recNo, std::int32_t animalNo);

// ---- prescription lines of an intervention -----------------------------------------------------
// The lines that carry the prescription number (trimmed, not empty, not deleted), each distinct
// line once: the copies written for the other animals of one save differ only by their record
// number. In file order. `slots`: the lines as stored, one after the other (an incomplete last
// slot is left out).
std::vector<store::OrdoMedicRecord> prescriptionLinesOf(const store::SlotBytes& slots,
                                                        const std::string& prescriptionNo);
// The same from OrdoMedic.fic (lines 1..counter), read in one pass, only the lines kept decoded.
std::vector<store::OrdoMedicRecord> prescriptionLinesOf(const std::string& prescriptionNo);
// Two lines as stored (OrdoMedic.fic slots, or the encoding of their records) are copies of one
// line when their bytes agree everywhere but in the record number. A line's stored bytes are
// what its record encodes to, so loaders that keep the slots keep the same lines as the join.
bool sameLineButNumber(store::Slot a, store::Slot b);

}  // namespace health
