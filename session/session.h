#pragma once
// The values the windows exchange, one instance for the whole program, one header per
// subsystem. A start of the program (reset) gives each its initial value, as a new process would.
#include "session/agenda.h"
#include "session/health.h"
#include "session/herd.h"
#include "session/movements.h"
#include "session/program.h"
#include "session/propositions.h"
#include "session/repro.h"
#include "session/utilities.h"

namespace session {

inline void reset() {
  resetProgram();
  resetAgenda();
  resetHerd();
  resetPropositions();
  resetMovements();
  resetRepro();
  resetHealth();
  resetUtilities();
}

}  // namespace session
