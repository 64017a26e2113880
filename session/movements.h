#pragma once
// Values of the lots and movements.
namespace session {

inline int g_CurLotRecNo = 0;
inline int g_LotListOpen = 0, g_Lot0ListOpen = 0;

inline void resetMovements() {
  g_CurLotRecNo = 0;
  g_LotListOpen = g_Lot0ListOpen = 0;
}

}  // namespace session
