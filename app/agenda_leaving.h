#pragma once
// Leaving the program from the main window: the exit picture first brings the age categories of
// the young animals up to date, then reminds the user of the notifications still to be sent; the
// label "QUITTER " leaves at once. Either way the open windows are closed first, so a window that
// saves as it closes keeps what the user did.
#include <string>

namespace app {

// The category an animal moves to at the age of `days`, from the category stored (trimmed,
// exact); "" when it stays.
std::string agedCategory(const std::string& category, long long days);

// Rewrites the category of every present, not deleted animal with a birth date that has reached
// the age of its next category at the reference date. An animal born after the reference date
// has no age yet and keeps its category, all animals as one save. Returns the number of animals
// rewritten (0 when the save failed, which is said).
int CategoryAgeing();

// The births, entries and exits not yet notified (the register's rule).
int PendingNotificationCount();

}  // namespace app
