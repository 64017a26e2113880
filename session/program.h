#pragma once
// Values every window of the program reads.
#include <string>

namespace session {

inline std::string g_RefDate;        // reference date "dd/mm/yyyy", today at start
inline std::string g_CaptionSuffix;  // farm identity appended to window captions

inline void resetProgram() {
  g_RefDate.clear();
  g_CaptionSuffix.clear();
}

}  // namespace session
