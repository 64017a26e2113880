#pragma once
// Values of the reference-list windows.
#include <string>

namespace session {

inline std::string g_PropListToReload;  // list window opened by a "+" button, or "PropAnim"

inline void resetPropositions() { g_PropListToReload.clear(); }

}  // namespace session
