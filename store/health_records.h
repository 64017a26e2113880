#pragma once
// The medicine catalogue of the health module: Propos/Sanitaire/PropMedic.fic, one record per
// medicine ever created (a deleted one keeps its slot), with its counter beside it.
#include <cstdint>
#include <string>
#include <vector>

#include "store/codec.h"
#include "store/commit.h"
#include "store/files.h"

namespace store {

inline constexpr const char* MedicinesFile = "Propos/Sanitaire/PropMedic.fic";
inline constexpr const char* MedicineCountFile = "Propos/Sanitaire/PropSanitMedic.fic";

// How the doses of a day are spread: during the days given, or once every so many days. Written
// as 0 or 1; any value other than 0 reads as EveryDays.
enum class FrequencyMode : std::int16_t { ForDays = 0, EveryDays = 1 };
// What a medicine is used for, from the two boxes "Préventif" and "Curatif".
enum class TreatmentUse : std::int16_t { Preventive = 0, Curative = 1, PreventiveAndCurative = 2 };

// The value stored for the two boxes: "Préventif" alone 0, both 2, otherwise 1 (so neither box
// is stored as curative).
TreatmentUse treatmentUse(bool preventive, bool curative);
// The boxes a stored value ticks (preventive, curative): 0 the first, 2 both, anything else the
// second.
struct UseBoxes {
  bool preventive = false, curative = false;
};
UseBoxes useBoxes(std::int16_t stored);
FrequencyMode frequencyMode(std::int16_t stored);

// One medicine (696 bytes). Quantities, day counts and prices are text as typed ("12.5"); dates
// are "dd/mm/yyyy" or "__/__/____".
struct MedicineRecord {
  std::int16_t RecNo = 0;          // its own record number
  std::string ProductName;         // 40, "@@@" at its start marks a deleted medicine
  std::string ActiveSubstance;     // 40
  std::string AdministrationMode;  // 40, a label of ModeAdministration.fic
  std::string Packaging;           // 40, a label of Conditionnement.fic
  std::string DoseQty;             // 10
  std::string DoseUnit;            // 10, a label of Unités.fic cut to 10
  std::string DosePer;             // 20, a label of UnitésPar.fic cut to 20
  std::string TimesPerDay;         // 10
  std::int16_t FrequencyMode = 0;  // store::FrequencyMode
  std::string FrequencyDays;       // 10
  std::string MilkWithdrawalDays;  // 10
  std::string MeatWithdrawalDays;  // 10
  std::string MilkingsDiscarded;   // 10
  std::int16_t Use = 0;            // store::TreatmentUse
  std::string Indication;          // 40, a label of Affections.fic
  std::string Observations;        // 200
  std::string Supplier;            // 40, the title of a health third party's card
  std::string Invoice;             // 20
  std::string PurchaseDate;        // 10
  std::string UnitCost;            // 10
  std::string TotalQty;            // 10
  std::string ExpiryDate;          // 10
  std::string Reserved1;           // 40, written blank
  std::string Reserved2;           // 40, written blank
  std::string Reserved3;           // 10, written blank
  std::string Reserved4;           // 10, written blank
  static constexpr std::size_t Length = 696;
  static constexpr std::size_t SlotLength = 696;
  static const FieldTable<MedicineRecord>& fields();
};

// Medicine record numbers live in a 16-bit field.
inline constexpr std::int32_t MaxMedicineNo = MaxRecNo16;

// One medicine of the catalogue as its lists show it: the whole 40-character name and the record
// that holds it.
struct MedicineEntry {
  std::string name;
  std::int32_t recNo = 0;
};
// Records 1..counter (never beyond the file), the deleted ones left out, in file order.
std::vector<MedicineEntry> listMedicines();
MedicineRecord readMedicine(std::int32_t recNo);
// Writes a new medicine at the next record number (the counter's next, over any record an
// interrupted save left beyond it), then the counter, through `commit`; `r.RecNo` receives the number. A
// failure when the catalogue is full or the disk refuses; the counter then names no record that was not
// written.
WriteResult appendMedicine(Commit& commit, MedicineRecord& r);
// Rewrites the medicine at its own record number `r.RecNo` (1 or more), through `commit`.
WriteResult rewriteMedicine(Commit& commit, const MedicineRecord& r);
// Marks medicine `recNo` deleted: the record `r` written with the name "@@@"; the counter stays.
WriteResult deleteMedicine(Commit& commit, std::int32_t recNo, MedicineRecord r);

// ---- the health register -------------------------------------------------------------------
inline constexpr const char* InterventionsFile = "Sanitaire/Medic.fic";
inline constexpr const char* InterventionCountFile = "Sanitaire/CourMedic.fic";
inline constexpr const char* PrescriptionLinesFile = "Sanitaire/OrdoMedic.fic";
inline constexpr const char* PrescriptionLineCountFile = "Sanitaire/CourOrdo.fic";
inline constexpr const char* ProvisionalLinesFile = "Sanitaire/ProvOrdo.fic";
inline constexpr const char* ProvisionalLineCountFile = "Sanitaire/CourProvOrdo.fic";
inline constexpr const char* BuildingSanitationFile = "Sanitaire/Batiments.fic";
inline constexpr const char* BuildingSanitationCountFile = "Sanitaire/TotBat.fic";

// The kind of an intervention, from the options of the entry window ("Mammite" is stored as 0).
enum class InterventionKind : std::int16_t { Prophylaxis = 0, Affection = 1, Reproduction = 2 };

// One health intervention on one animal (788 bytes): an intervention given to several animals is
// one record per animal. Dates are "dd/mm/yyyy" or "__/__/____"; quantities are text as typed.
struct MedicRecord {
  std::int16_t RecNo = 0;       // its own number; 0 in a record blanked by a deletion
  std::int16_t AnimalKey = 0;   // the animal's record number in Identites.fic and Etat.fic
  std::string ShownNationalNo;  // 20, "FR 1234567890"; "@@@" at its start marks a deleted one
  std::int16_t WorkNo = 0;
  std::string Name;                   // 40
  std::string Lot;                    // 40, the lot's label ("0003 Génisses")
  std::string InterventionDate;       // 10
  std::int16_t InterventionKind = 0;  // store::InterventionKind
  std::string Practitioner;           // 40
  std::string Affection;              // 40, the disease or act
  std::string PrescriptionNo;         // 20, the only link to the prescription lines
  std::string Cost;                   // 10
  std::string Analyses;               // 200
  std::string Observation;            // 200
  std::string TreatmentStart;         // 10
  std::string TreatmentEnd;           // 10
  std::string Recall;                 // 10, "Oui" or "Non"
  std::string MilkWithdrawalDays;     // 10
  std::string MeatWithdrawalDays;     // 10
  std::string MilkingsDiscarded;      // 10
  std::string Reserved1;              // 40, written blank
  std::string Reserved2;              // 40, written blank
  std::string Reserved3;              // 10, written blank
  std::string Reserved4;              // 10, written blank
  static constexpr std::size_t Length = 788;
  static constexpr std::size_t SlotLength = 788;
  static const FieldTable<MedicRecord>& fields();
};

// One prescription line (746 bytes): a medicine card as adjusted for one intervention, tied to it
// by the prescription number alone, with the treatment dates.
struct OrdoMedicRecord {
  std::int16_t RecNo = 0;          // its own number in OrdoMedic.fic; 0 in ProvOrdo.fic
  std::string PrescriptionNo;      // 20; "@@@" at its start marks a deleted line
  std::string ProductName;         // 40
  std::string ActiveSubstance;     // 40
  std::string AdministrationMode;  // 40
  std::string Packaging;           // 40
  std::string DoseQty;             // 10
  std::string DoseUnit;            // 10
  std::string DosePer;             // 20
  std::string TimesPerDay;         // 10
  std::int16_t FrequencyMode = 0;  // store::FrequencyMode
  std::string FrequencyDays;       // 10
  std::string MilkWithdrawalDays;  // 10
  std::string MeatWithdrawalDays;  // 10
  std::string MilkingsDiscarded;   // 10
  std::int16_t Use = 0;            // store::TreatmentUse
  std::string Indication;          // 40
  std::string Observations;        // 200
  std::string Supplier;            // 40
  std::string Invoice;             // 20
  std::string PurchaseDate;        // 10
  std::string UnitCost;            // 10
  std::string TotalQty;            // 10
  std::string ExpiryDate;          // 10
  std::string TreatmentStart;      // 10
  std::string TreatmentEnd;        // 10
  std::string RecallDate;          // 10
  std::string Reserved1;           // 40, written blank
  std::string Reserved2;           // 40, written blank
  std::string Reserved3;           // 10, written blank
  std::string Reserved4;           // 10, written blank
  static constexpr std::size_t Length = 746;
  static constexpr std::size_t SlotLength = 746;
  static const FieldTable<OrdoMedicRecord>& fields();
};

// One sanitation intervention on a farm building (352 bytes). The record has no number of its
// own: its number is its place in the file.
struct BatimentsRecord {
  std::string Building;        // 40, a building's card title; "@@@" at its start: deleted
  std::string Intervention;    // 40, a label of Propos/Sanitaire/Batiments.fic
  std::string Date;            // 10
  std::string Cost;            // 10, as typed
  std::string Observation;     // 200
  std::int16_t Reserved1 = 0;  // written 0
  std::string Reserved2;       // 10, written blank
  std::string Reserved3;       // 40, written blank
  static constexpr std::size_t Length = 352;
  static constexpr std::size_t SlotLength = 352;
  static const FieldTable<BatimentsRecord>& fields();
};

// Interventions and prescription lines are numbered in 16-bit fields.
inline constexpr std::int32_t MaxInterventionNo = MaxRecNo16;
inline constexpr std::int32_t MaxPrescriptionLineNo = MaxRecNo16;

// Records 1..min(CourMedic.fic, records on file), deleted ones included, in file order.
std::vector<MedicRecord> readInterventions();
// Record `recNo` of Medic.fic (a blank record beyond the end of the file).
MedicRecord readIntervention(std::int32_t recNo);
// Lines 1..min(CourOrdo.fic, records on file) of OrdoMedic.fic, deleted ones included.
std::vector<OrdoMedicRecord> readPrescriptionLines();
OrdoMedicRecord readPrescriptionLine(std::int32_t recNo);
// ---- prescription lines being entered and saved ------------------------------------------------
// Lines 1..min(CourProvOrdo.fic, records on file) of the provisional file, deleted ones included.
std::vector<OrdoMedicRecord> readProvisionalLines();
// Appends a line being entered: RecNo 0, prescription number and reserved fields blank, at the
// next provisional number, then the counter, through `commit`; `recNo` receives that number.
WriteResult appendProvisionalLine(Commit& commit, OrdoMedicRecord line, std::int32_t* recNo);
// A deleted line: "@@@" and blanks in the prescription number, every other byte 0. The slot
// keeps its place and the counter does not change. Through `commit`.
WriteResult markLineDeleted(Commit& commit, const char* file, std::int32_t recNo);
// Marks deleted the saved prescription line `recNo` and its copies (the lines alike but for their
// record number, written for the other animals of the intervention): all of them or, when one
// cannot be written, none), through `commit`. Nothing is written for a line beyond the counter or
// already deleted.
WriteResult deleteLineAndCopies(Commit& commit, std::int32_t recNo);
// Forgets the lines being entered: counter 0, then the provisional file removed, through `commit`.
// Nothing is written when they are forgotten already (a window closed after its save).
WriteResult discardProvisionalLines(Commit& commit);

// Records 1..min(TotBat.fic, records on file) of the building sanitation file, deleted included.
std::vector<BatimentsRecord> readBuildingSanitation();

}  // namespace store
