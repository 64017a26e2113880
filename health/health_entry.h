#pragma once
// What the health entry windows compute and write apart from their controls: the posology of a
// line, the end of a treatment, the summary of an intervention's lines with its reminders, the
// save of a new intervention for the chosen animals and the correction of a saved one.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/convert.h"
#include "store/commit.h"
#include "store/files.h"
#include "store/health_records.h"

namespace health {

// "5 ml /100 kg 2 fois/jr pdt  4 jrs": quantity, unit, " /", per, times a day, the frequency
// mode, then the number of days; empty fields leave their part empty and keep the separators.
std::string posologyText(const store::OrdoMedicRecord& line);

// The treatment end of a start date and a number of days (its whole part): nothing when the start
// is no real date, the days are not above 0 or the end would pass the year 9999.
std::optional<std::string> treatmentEndFrom(std::string_view start, std::string_view days);

// A date text is given when the number at its start (its day) is above 0.
bool isGivenDate(std::string_view text);

struct Reminder {
  std::string date;     // "dd/mm/yyyy"
  std::string subject;  // "Rappel", "Traitement", "Rémanence"
};

// The summary of an intervention's lines (live lines only, in their order).
struct TreatmentSummary {
  std::string start;                // earliest start, the intervention date at least
  std::string end;                  // latest end, the intervention date at least
  std::string recall = "Non";       // "Oui" when a line has a recall date
  std::string recallDate;           // the last line's recall date
  std::string milkDays, meatDays;   // the figures of the line that withholds longest (withdrawal.h)
  std::string milkings;             // the largest of the lines, as typed
  std::vector<Reminder> reminders;  // "Rappel", then "Traitement" days, then "Rémanence" days
  std::string withdrawalEnd;        // the last day the milk is withheld, empty without a withdrawal
};
// Treatment days: every day on which some line is under treatment (its start to the day before
// its end), each once, in date order. When a line withholds the milk a day or more, every day
// from the first treatment day to the last day any line withholds the milk is marked: the days
// a line is given (its start included) as treatment days, the others as withdrawal days.
TreatmentSummary summarise(const std::string& interventionDate,
                           const std::vector<store::OrdoMedicRecord>& lines);

// One animal of the selection grid.
struct ChosenAnimal {
  std::int32_t animalNo = 0;  // record in Identites.fic and Etat.fic
  std::string nationalNo, workNo, name, lot;
};

// The fields of an intervention as typed in its window.
struct InterventionEntry {
  std::string date;
  std::int16_t kind = 1;  // store::InterventionKind; "Mammite" is 0
  bool mastitis = false;
  std::string practitioner, affection, prescriptionNo, cost, analyses, observation;
};

// What a save or correction did.
struct EntrySave {
  store::WriteResult failure;               // the first write that failed
  std::vector<std::int32_t> interventions;  // record numbers written in Medic.fic
  std::int32_t lastLineNo = 0;              // the last line written in OrdoMedic.fic (0: none)
  bool ok() const { return failure.ok(); }
};

// Saves a new intervention: for each animal in turn (animal number 0 passed over) its copy of the
// lines, its intervention, and with `healthFollowUp` its reminders and its health state; then the
// counters of Medic.fic, OrdoMedic.fic and the agenda, and the provisional lines forgotten (their
// counter 0, their file removed). Numbers past a 16-bit record number are refused before anything
// is written. Every write goes through `commit`, which the caller finishes (or lets put everything
// back).
EntrySave saveNewIntervention(store::Commit& commit, const InterventionEntry& entry,
                              const std::vector<ChosenAnimal>& animals,
                              const std::vector<store::OrdoMedicRecord>& lines, bool healthFollowUp);

// Rewrites intervention `recNo` for the animal of `stored` (the record read when the intervention
// was opened) from the entry and its listed lines; with `healthFollowUp` it retires the live
// "Sanitaire" reminders the intervention created, appends the new set and sets the health state,
// through `commit`.
EntrySave correctIntervention(store::Commit& commit, std::int32_t recNo, const store::MedicRecord& stored,
                              const InterventionEntry& entry,
                              const std::vector<store::OrdoMedicRecord>& lines, bool healthFollowUp);

}  // namespace health
