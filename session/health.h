#pragma once
// Values of the health windows.
namespace session {

inline int g_CurMedicRec = 0;
inline int g_WithHealthIntervention = 0;
inline int g_CurOrdoRec = 0;

inline void resetHealth() { g_CurMedicRec = g_WithHealthIntervention = g_CurOrdoRec = 0; }

}  // namespace session
