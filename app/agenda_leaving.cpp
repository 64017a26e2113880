/*
 * Handles leaving the program from the main window. The exit picture first moves animals that have
 * reached an age limit into their next category, saved as one commit, then asks about
 * notifications still to be sent. Answering Yes opens the Identification window and keeps the
 * program running; otherwise the program ends. The "QUITTER" label ends it at once, without either
 * step.
 */
#include "app/agenda_leaving.h"

#include <vector>

#include "app/agenda.h"
#include "session/program.h"
#include "forms/runtime.h"
#include "store/animal_records.h"
#include "base/convert.h"
#include "store/files.h"
#include "store/records.h"
#include "register/notification_rules.h"
#include "ui/save_failure.h"

namespace app {

namespace {

struct Step {
  const char* from;
  long long days;
  const char* to;
};
// Limits are ages in days. agedCategory stops at the first row whose name matches, so a category
// should appear only once as a starting point.
constexpr Step kSteps[] = {
    {"Génisses < 1 an", 365, "Génisses 1 à 2 ans"},
    {"Bovins viande < 1 an", 365, "Bovins viande 1 à 2 ans"},
    {"Génisses 1 à 2 ans", 730, "Génisses > 2 ans"},
    {"Bovins viande 1 à 2 ans", 730, "Bovins viande > 2 ans"},
};

// A calendar date from the characters of a "dd/mm/yyyy" text, by position; none when the parts
// make no day.
std::optional<base::Date> dateByPosition(const std::string& text) {
  // Separators are not checked and anything after the tenth character is ignored. "31/04/2025"
  // yields no date, as April has 30 days.
  if (text.size() < 10) return std::nullopt;
  base::Date d{base::valAs<int>(text.substr(6, 4)), base::valAs<int>(text.substr(3, 2)),
               base::valAs<int>(text.substr(0, 2))};
  if (!base::isValid(d)) return std::nullopt;
  return d;
}

// Ends the program after closing its windows (their closing handlers run).
void endProgram() { forms::rt().end(true); }

}  // namespace

// An empty result means no change: the category has no next step or the animal is too young. Each
// call moves one step at most: at 800 days "Génisses < 1 an" becomes "Génisses 1 à 2 ans", and
// only another call gives "Génisses > 2 ans".
std::string agedCategory(const std::string& category, long long days) {
  const std::string c = base::trim(category);
  for (const auto& s : kSteps)
    if (c == s.from) return days >= s.days ? s.to : "";
  return "";
}

// Returns the number of animals rewritten, or 0 when the reference date is unusable, no animal is
// due or the save fails.
int CategoryAgeing() {
  const auto ref = dateByPosition(session::g_RefDate);
  if (!ref) return 0;
  store::RecordFile<store::AnimalRecord> animals(store::AnimalsFile);
  const std::int32_t count = store::countedRecords(store::AnimalsCounterFile, animals.slots());
  // Filled during the scan and written afterwards, because the commit's wording needs the total
  // and keepAhead takes the full slot list before the first write.
  std::vector<std::pair<std::int32_t, store::AnimalRecord>> rewrites;
  store::SlotFile(store::AnimalsFile, store::AnimalRecord::SlotLength)
      .scan(1, count, [&](std::int32_t n, store::Slot bytes) {
        auto a = store::decode<store::AnimalRecord>(bytes);
        if (store::isDeleted(a.NationalNo) || base::val(a.BirthDate) == 0 || store::hasLeft(a)) return;
        const auto birth = dateByPosition(a.BirthDate);
        if (!birth) return;
        const long long age = base::daysBetween(*birth, *ref);
        if (age < 0) return;  // born after the reference date: no age yet
        const std::string to = agedCategory(a.Category, age);
        if (to.empty()) return;
        a.Category = to;
        rewrites.emplace_back(n, std::move(a));
      });
  // Every category aged, as one save.
  if (rewrites.empty()) return 0;
  const char* const later =
      "Les catégories des animaux ne sont pas mises à jour : elles le seront à la "
      "prochaine sortie du programme.";
  store::Commit commit(store::SaveWords("la mise à jour des catégories de " +
                                        std::to_string(rewrites.size()) +
                                        (rewrites.size() > 1 ? " animaux" : " animal") + " selon leur âge"));
  if (!ui::Saved(commit, commit.refusal(), later)) return 0;
  std::vector<std::int32_t> slots;
  slots.reserve(rewrites.size());
  for (const auto& [n, a] : rewrites) slots.push_back(n);
  commit.keepAhead(animals.slots(), slots);
  for (const auto& [n, a] : rewrites)
    if (!ui::Saved(commit, animals.write(commit, n, a), later)) return 0;
  if (!ui::Saved(commit, commit.finish(), later)) return 0;
  return static_cast<int>(rewrites.size());
}

int PendingNotificationCount() { return herd::PendingNotificationCount(); }

// The result of CategoryAgeing is ignored, so a failed category save does not hold up the exit.
void Agenda::Image1_Click() {
  CategoryAgeing();
  const int pending = PendingNotificationCount();
  if (pending <= 0) {
    endProgram();
    return;
  }
  const int answer = forms::MsgBox("Vous avez " + base::str(pending) + " notifications à expédier",
                                   forms::mb::YesNo, "NOTIFICATIONS (Naissances, Entrées, Sorties)");
  if (answer == forms::mb::Yes) {
    forms::rt().form("Identification").Show();
    return;
  }
  endProgram();
}

void Agenda::Label3_Click() { endProgram(); }

}  // namespace app
