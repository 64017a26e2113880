#pragma once
// A save cut by a power cut at each of its steps (writes, renames, removals), then the next
// start's repair of what the cut left: the data folder is then exactly as before the save or
// exactly as after it, file by file, never part of one and part of the other. Each cut is made
// four ways (store::CutModel): the disk that kept every step before it, the disk that lost what
// was not synced, the disk that kept every write but lost the names not synced, and the disk that
// kept names and lengths but shows, where a file was not synced, the blocks of the file removed
// before (the journal of the save before, often). On that last one a journal whose unsynced piece
// shows old blocks may be refused (kept aside, its files named): a false alarm, counted, never a
// save said undone while half made.
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <iostream>
#include <map>
#include <set>
#include <string>

#include "store/commit.h"
#include "store/files.h"

// Every file of the data folder with its bytes, by its path relative to the folder.
using FolderFiles = std::map<std::string, std::string>;

// The ways a cut is made, each with the cuts it falls at: after each step, and for the disks that
// lose what was not synced, once more after the save's last step (the save said made, its folder
// syncs alone stand between it and the cut).
struct CutWay {
  store::CutModel model;
  const char* name;
  int beyondLastStep;  // cuts after the last step
};
// The sanitizer build, several times slower, leaves the third way to the plain build: the fault
// layer's code is the same for the last two.
#if defined(__SANITIZE_ADDRESS__)
#define TELMARO_CUTS_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TELMARO_CUTS_SANITIZED 1
#endif
#endif
inline constexpr CutWay kCutWays[] = {
    {store::CutModel::Ordered, "every step before the cut kept", 0},
    {store::CutModel::UnsyncedLost, "what was not synced lost", 1},
#ifndef TELMARO_CUTS_SANITIZED
    {store::CutModel::WrittenKept, "every write kept, names not synced lost", 1},
    {store::CutModel::StaleBlocks, "names and lengths kept, old blocks where not synced", 1},
#endif
};

// `reset` sets the folder up before the save (the same each time), `save` makes it, `folder`
// reads every file. The save runs once cleanly, then once cut at each of its steps, each way.
inline void expectWholeOrNothingAtEveryCut(const std::string& name, const std::function<void()>& reset,
                                           const std::function<void()>& save,
                                           const std::function<FolderFiles()>& folder) {
  reset();
  store::clearFault();
  save();
  const int steps = store::operationCounts().steps();
  const FolderFiles after = folder();
  for (const CutWay& way : kCutWays) {
    const bool stale = way.model == store::CutModel::StaleBlocks;
    int falseAlarms = 0;
    for (int n = 1; n <= steps + way.beyondLastStep; ++n) {
      SCOPED_TRACE(name + ": cut at step " + std::to_string(n) + " of " + std::to_string(steps) + ", " +
                   way.name);
      // The files the setting up removes (an earlier save's journal) leave their blocks behind.
      store::followFreedBlocks(stale);
      reset();
      const FolderFiles before = folder();
      if (n == 1) {
        ASSERT_NE(before, after) << name << " writes nothing";
      }
      store::injectCut(n, EIO, way.model);
      save();
      store::clearFault();  // the power back: the disk as the cut left it
      // The restart: the journal the cut left is taken back, the temporaries of a cut replace go.
      const store::JournalRepair repair = store::repairJournal();
      if (stale && repair.outcome == store::JournalRepair::Outcome::Refused) {
        // Said and kept aside (its files named when it reads): the folder is left for the farmer
        // to check.
        EXPECT_NE(repair.doubt, store::JournalRepair::Doubt::Several);
        EXPECT_TRUE(repair.doubt == store::JournalRepair::Doubt::Unreadable || !repair.files.empty());
        ++falseAlarms;
        continue;
      }
      EXPECT_TRUE(repair.outcome == store::JournalRepair::Outcome::None ||
                  repair.outcome == store::JournalRepair::Outcome::TakenBack ||
                  repair.outcome == store::JournalRepair::Outcome::Cancelled);
      (void)store::removeInterruptedTemporaries();
      const FolderFiles now = folder();
      if (now == before || now == after) continue;
      std::set<std::string> names;
      for (const auto* files : {&before, &after, &now})
        for (const auto& [file, bytes] : *files) names.insert(file);
      std::string mixed;
      for (const std::string& file : names) {
        const auto bytesIn = [&](const FolderFiles& f) { return f.contains(file) ? f.at(file) : "(none)"; };
        const std::string is = bytesIn(now);
        if (is != bytesIn(before))
          mixed += " " + file + (is == bytesIn(after) ? " (as after)" : " (neither)");
      }
      ADD_FAILURE() << name << " half done after the restart; changed from before:" << mixed;
    }
    store::followFreedBlocks(false);
    if (stale && falseAlarms > 0)
      std::cout << name << ": " << falseAlarms << " of " << steps + way.beyondLastStep
                << " cuts on old blocks refused (false alarms)\n";
  }
}
