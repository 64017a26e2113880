#pragma once
// Values of the reproduction windows.
namespace session {

inline int g_CurReproRec = 0;

inline void resetRepro() { g_CurReproRec = 0; }

}  // namespace session
