#pragma once
// Values of the main window and its year planner.
#include <string>

namespace session {

inline std::string g_AgendaDate;  // planner day chosen in the year planner

inline void resetAgenda() { g_AgendaDate.clear(); }

}  // namespace session
