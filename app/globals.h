#pragma once
// The values the windows exchange, one instance for the whole program. A start of the program
// (resetGlobals) gives each its initial value, as a new process would.
#include <cstdint>
#include <string>

namespace app {

// Main window and planner
inline std::string g_RefDate;        // reference date "dd/mm/yyyy", today at start
inline std::string g_CaptionSuffix;  // farm identity appended to window captions
inline std::string g_AgendaDate;     // planner day chosen in the year planner

// Animal register
inline int g_CalendarTarget = 0;     // index of the date box the open calendar frame fills
inline int g_CurAnimalNo = 0;        // current animal number (0 for none)
inline std::string g_CurAnimalShownNo;
inline std::string g_DeletedAnimalShownNo;
inline std::int16_t g_HerdFilter = 0;   // 0 "Ensemble", 1 "Laitier", 2 "Allaitant"
inline std::int16_t g_ShowExited = 0;   // the "Sortis" box

// Reference lists
inline std::string g_PropListToReload;  // list window opened by a "+" button, or "PropAnim"

// Lots and movements
inline int g_CurLotRecNo = 0;
inline int g_LotListOpen = 0, g_Lot0ListOpen = 0;

// Reproduction and health
inline int g_CurMedicRec = 0;
inline int g_CurReproRec = 0;
inline int g_WithHealthIntervention = 0;
inline int g_CurOrdoRec = 0;

// The last animal created or corrected (values 2 to 5 of the current-animal file)
inline std::string g_LastAnimalShownNo, g_LastAnimalWorkNo, g_LastAnimalName, g_LastAnimalExtra;

inline void resetGlobals() {
  g_RefDate.clear();
  g_CaptionSuffix.clear();
  g_AgendaDate.clear();
  g_CalendarTarget = 0;
  g_CurAnimalNo = 0;
  g_CurAnimalShownNo.clear();
  g_DeletedAnimalShownNo.clear();
  g_HerdFilter = 0;
  g_ShowExited = 0;
  g_PropListToReload.clear();
  g_CurLotRecNo = 0;
  g_LotListOpen = g_Lot0ListOpen = 0;
  g_CurMedicRec = g_CurReproRec = g_WithHealthIntervention = g_CurOrdoRec = 0;
  g_LastAnimalShownNo.clear();
  g_LastAnimalWorkNo.clear();
  g_LastAnimalName.clear();
  g_LastAnimalExtra.clear();
}

}  // namespace app
