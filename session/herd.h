#pragma once
// Values of the animal register and its entry and exit windows.
#include <cstdint>
#include <string>

namespace session {

inline int g_CalendarTarget = 0;  // index of the date box the open calendar frame fills
inline int g_CurAnimalNo = 0;     // current animal number (0 for none)
inline std::string g_CurAnimalShownNo;
inline std::string g_DeletedAnimalShownNo;
inline std::int16_t g_HerdFilter = 0;  // 0 "Ensemble", 1 "Laitier", 2 "Allaitant"
inline std::int16_t g_ShowExited = 0;  // the "Sortis" box

// The last animal created or corrected (values 2 to 5 of the current-animal file)
inline std::string g_LastAnimalShownNo, g_LastAnimalWorkNo, g_LastAnimalName, g_LastAnimalExtra;

inline void resetHerd() {
  g_CalendarTarget = 0;
  g_CurAnimalNo = 0;
  g_CurAnimalShownNo.clear();
  g_DeletedAnimalShownNo.clear();
  g_HerdFilter = 0;
  g_ShowExited = 0;
  g_LastAnimalShownNo.clear();
  g_LastAnimalWorkNo.clear();
  g_LastAnimalName.clear();
  g_LastAnimalExtra.clear();
}

}  // namespace session
