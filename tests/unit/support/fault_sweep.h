#pragma once
// A save run again under every failure the store can inject: each of its writes failing (and made
// short), then a power cut at each of its steps (writes, renames and removals). The test gives the
// save, how to set the files up again before each run, and what it checks afterwards.
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <string>
#include <vector>

#include "store/files.h"

// The kinds of failure the store can plant in a save that made `counts`, each with how many
// operations of its kind the save made: one failure to try at each.
struct FaultKind {
  store::Fault fault;
  int count;
  const char* name;
};
inline std::vector<FaultKind> faultKinds(const store::OperationCounts& counts) {
  return {{store::Fault::Open, counts.opens, "open"},
          {store::Fault::Write, counts.writes, "write"},
          {store::Fault::ShortWrite, counts.writes, "short write"},
          {store::Fault::Sync, counts.syncs, "sync"},
          {store::Fault::Rename, counts.renames, "rename"}};
}

// Runs `save` once cleanly (it must go through) to count its writes, then once for each failure,
// `reset` before every run and `check` after it (the fault cleared), under a trace naming the case.
inline void sweepWriteFaults(const std::string& name, const std::function<void()>& reset,
                             const std::function<bool()>& save,
                             const std::function<void(bool saved)>& check) {
  reset();
  store::clearFault();
  ASSERT_TRUE(save()) << name;
  const int writes = store::operationCounts().writes;
  for (const store::Fault fault : {store::Fault::Write, store::Fault::ShortWrite}) {
    for (int nth = 1; nth <= writes; ++nth) {
      SCOPED_TRACE(name + (fault == store::Fault::Write ? " write " : " short write ") + std::to_string(nth));
      reset();
      store::injectFault(fault, nth, ENOSPC);
      const bool saved = save();
      store::clearFault();
      check(saved);
    }
  }
}

inline void sweepPowerCuts(const std::string& name, const std::function<void()>& reset,
                           const std::function<bool()>& save, const std::function<void()>& check) {
  reset();
  store::clearFault();
  ASSERT_TRUE(save()) << name;
  const auto ops = store::operationCounts();
  for (int nth = 1; nth <= ops.steps(); ++nth) {
    SCOPED_TRACE(name + " cut " + std::to_string(nth));
    reset();
    store::injectFault(store::Fault::Cut, nth, EIO);
    (void)save();
    store::clearFault();
    check();
  }
}

// A power cut at each step of `save`, each followed by a restart (`restart`: the start's repair),
// then by the same cut with the restart itself cut at each of its own steps and the program
// started once more: `check` after the last restart each time.
inline void sweepPowerCutsAndRestarts(const std::string& name, const std::function<void()>& reset,
                                      const std::function<bool()>& save, const std::function<void()>& restart,
                                      const std::function<void()>& check) {
  reset();
  store::clearFault();
  ASSERT_TRUE(save()) << name;
  const auto ops = store::operationCounts();
  const auto cutSave = [&](int nth) {
    reset();
    store::injectFault(store::Fault::Cut, nth, EIO);
    (void)save();
    store::clearFault();
  };
  for (int nth = 1; nth <= ops.steps(); ++nth) {
    int repairSteps = 0;
    {
      SCOPED_TRACE(name + " cut " + std::to_string(nth));
      cutSave(nth);
      restart();
      const auto repair = store::operationCounts();
      repairSteps = repair.steps();
      check();
    }
    for (int during = 1; during <= repairSteps; ++during) {
      SCOPED_TRACE(name + " cut " + std::to_string(nth) + ", its repair cut " + std::to_string(during));
      cutSave(nth);
      store::injectFault(store::Fault::Cut, during, EIO);
      restart();
      store::clearFault();
      restart();
      check();
    }
  }
}
