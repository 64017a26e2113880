#pragma once
// What the year planner answers (the handlers are members of Agenda): a right click on a month
// lists the entries of the days selected in it in the day list, a click on a note cell opens the
// day notepad, and the six appointment buttons open the appointment windows (present and
// disabled until those windows exist).
namespace app {

// The appointment window of each button.
inline constexpr const char* AppointmentWindows[6] = {"Ident_Agenda", "Mvts_Agenda",   "Sanitaire_Agenda",
                                                      "Lait_Agenda",  "Viande_Agenda", "Divers_Agenda"};

}  // namespace app
