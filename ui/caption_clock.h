#pragma once
// The module windows' clock: once a second their caption becomes the title text, the weekday of
// the reference date, two blanks, the current date and time, and the farm identity suffix.
#include <string>
#include <string_view>

#include "forms/form.h"

namespace ui {

// Weekday abbreviation of a weekday number 1 (Sunday) to 7: "Dim", "Lun", ..., "Sam"; "" otherwise.
std::string JourSemaine(int weekday);
// Full name kept for the clock, with a trailing blank: "Lun" -> "Lundi "; "" for anything else.
std::string FullDayName(std::string_view abbreviation);
// Weekday number (1 Sunday .. 7 Saturday) of a "dd/mm/yyyy" text; 0 when it is no date.
int WeekdayOf(std::string_view dateText);
// The run time's current date and time in the general form "dd/mm/yyyy HH:MM:SS".
std::string GeneralDateTime();

// One tick of the clock.
void CaptionClock(forms::Form& form, std::string_view title, std::string_view dayName);

}  // namespace ui
