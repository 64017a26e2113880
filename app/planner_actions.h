#pragma once
// What the year planner answers: a right click on a month lists the entries of the days selected
// in it in the day list, a click on a note cell opens the day notepad, and the six appointment
// buttons open the appointment windows (present and disabled until those windows exist).
namespace app {

class Agenda;

// A mouse button pressed on day grid `index`; only the right button lists the selected days.
void Grid1_MouseDown(Agenda& agenda, int index, int button);
// A click on note grid `index`: the notepad of the clicked day.
void Grid2_Click(Agenda& agenda, int index);
// Appointment button `index` (0 "Rendez-vous Identification" .. 5 "Rendez-vous Divers").
void Command1_Click(int index);

// Connects the three to the main window's grids and buttons.
void connectPlannerActions(Agenda& agenda);

// The appointment window of each button.
inline constexpr const char* AppointmentWindows[6] = {"Ident_Agenda",  "Mvts_Agenda",
                                                      "Sanitaire_Agenda", "Lait_Agenda",
                                                      "Viande_Agenda", "Divers_Agenda"};

}  // namespace app
