#pragma once
// A save cut by a power cut at each of its steps (writes, renames, removals), then the next
// start's repair of what the cut left: the data folder is then exactly as before the save or
// exactly as after it, file by file, never part of one and part of the other. Each cut is made
// four ways (store::CutModel): the disk that kept every step before it, the disk that lost what
// was not synced, the disk that kept every write but lost the names not synced, and the disk that
// kept names and lengths but shows, where a file was not synced, the blocks of the file removed
// before (the journal of the save before, often); and three more that keep every step before the
// cut but tear the write the cut falls at, spoiling every sector it touched (zeros over 4096
// bytes, noise over 512, or two bytes past it). The journal's head counts the pieces synced, so
// that no cut leaves a journal the start must refuse: a refusal is a fault as a half save is, and
// the folder is looked at after it all the same (as before the save or as after it, the journal
// set aside apart). So is a save left made that the start says cancelled (said wrong).
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <algorithm>
#include <functional>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "store/commit.h"
#include "store/files.h"
#include "store/stale_blocks.h"

// Every file of the data folder with its bytes, by its path relative to the folder.
using FolderFiles = std::map<std::string, std::string>;
// Where a journal's first piece begins: its head and its mark have a sector each before it.
inline constexpr std::uint64_t kFirstPieceAt = 2 * 4096;
// Its head, "JOURNAL TELMARO 5 <nonce> <count> <sum>", and where its count stands.
inline constexpr std::string_view kHeadOfThisForm = "JOURNAL TELMARO 5 ";
inline constexpr std::size_t kCountAt = 35;

// The ways a cut is made, each with the cuts it falls at: after each step, and for the disks that
// lose what was not synced, once more after the save's last step (the save said made, its folder
// syncs alone stand between it and the cut).
struct CutWay {
  store::CutModel model;
  const char* name;
  int beyondLastStep;              // cuts after the last step
  bool writesInPlaceKept = false;  // StaleBlocks: a file's writes over its synced bytes kept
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
    {store::CutModel::Ordered, "every step before the cut kept", 0, false},
    {store::CutModel::UnsyncedLost, "what was not synced lost", 1, false},
#ifndef TELMARO_CUTS_SANITIZED
    {store::CutModel::WrittenKept, "every write kept, names not synced lost", 1, false},
    {store::CutModel::StaleBlocks, "names and lengths kept, old blocks where not synced", 1, false},
    {store::CutModel::StaleBlocks, "names, lengths and writes in place kept, old blocks past", 1, true},
    {store::CutModel::TornSectorZeros, "the write cut at torn, its sectors of 4096 bytes zeros", 0, false},
    {store::CutModel::TornSectorNoise, "the write cut at torn, its sectors of 512 bytes noise", 0, false},
    {store::CutModel::TornSectorTwoBytes, "the write cut at torn, two bytes past it spoiled", 0, false},
#endif
};

// What the cuts came to since the program started: cuts made, half saves after the restart,
// journals refused and saves made said cancelled (each a fault); and the same for each way.
struct CutCounts {
  int cuts = 0, half = 0, refused = 0, saidWrong = 0;
};
inline CutCounts& cutCounts() {
  static CutCounts counts;
  return counts;
}
inline std::map<std::string, CutCounts>& cutCountsByWay() {
  static std::map<std::string, CutCounts> counts;
  return counts;
}
// The counts of each way since `start` (cutCountsByWay() taken earlier), one line each.
inline std::string cutCountsSince(const std::map<std::string, CutCounts>& start) {
  std::string out;
  for (const auto& [way, now] : cutCountsByWay()) {
    const CutCounts before = start.contains(way) ? start.at(way) : CutCounts{};
    out += "  " + way + ": " + std::to_string(now.cuts - before.cuts) + " cuts, " +
           std::to_string(now.half - before.half) + " half, " +
           std::to_string(now.saidWrong - before.saidWrong) + " said wrong, " +
           std::to_string(now.refused - before.refused) + " refused\n";
  }
  return out;
}

// The folder after a cut and the restart's repair (`before` and `after` the save, `repair` what the
// start did), counted for `way`: a refusal is a fault unless `refusalSaid` (the journal counted a
// piece the start could not read: the save may have written, and the refusal says so, half or not);
// a save left made said cancelled is one; so is a folder neither as before nor as after the save.
inline void judgeRestart(const std::string& name, const std::string& way, const FolderFiles& before,
                         const FolderFiles& after, const store::JournalRepair& repair, bool refusalSaid,
                         const std::function<FolderFiles()>& folder) {
  (void)store::removeInterruptedTemporaries();
  FolderFiles now = folder();
  // A journal set aside is kept for the farmer; the rest is the folder.
  std::erase_if(now, [](const auto& file) {
    return store::isJournalSetAside(file.first.substr(file.first.rfind('/') + 1));
  });
  CutCounts& ofWay = cutCountsByWay()[way];
  ++ofWay.cuts;
  ++cutCounts().cuts;
  const bool refused = repair.outcome == store::JournalRepair::Outcome::Refused;
  if (refused && !refusalSaid) {
    ++cutCounts().refused;
    ++ofWay.refused;
    ADD_FAILURE() << name << " refused at the restart: " << repair.journal;
  }
  // A save left made is never said cancelled: the farmer would type it twice.
  if (now == after && now != before &&
      (repair.outcome == store::JournalRepair::Outcome::TakenBack ||
       repair.outcome == store::JournalRepair::Outcome::Cancelled)) {
    ++cutCounts().saidWrong;
    ++ofWay.saidWrong;
    ADD_FAILURE() << name << " made, yet said cancelled at the restart";
  }
  if ((refused && refusalSaid) || now == before || now == after) return;
  ++cutCounts().half;
  ++ofWay.half;
  std::set<std::string> names;
  for (const FolderFiles* files : std::initializer_list<const FolderFiles*>{&before, &after, &now})
    for (const auto& [file, bytes] : *files) names.insert(file);
  std::string mixed;
  for (const std::string& file : names) {
    const auto bytesIn = [&](const FolderFiles& f) { return f.contains(file) ? f.at(file) : "(none)"; };
    const std::string is = bytesIn(now);
    if (is != bytesIn(before)) mixed += " " + file + (is == bytesIn(after) ? " (as after)" : " (neither)");
  }
  ADD_FAILURE() << name << " half done after the restart; changed from before:" << mixed;
}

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
    store::keepWritesInPlaceOnStaleBlocks(way.writesInPlaceKept);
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
      store::forgetUnconfirmedMarks();  // the program stopped with the power
      const store::JournalRepair repair = store::repairJournal();
      EXPECT_TRUE(repair.outcome == store::JournalRepair::Outcome::None ||
                  repair.outcome == store::JournalRepair::Outcome::TakenBack ||
                  repair.outcome == store::JournalRepair::Outcome::Cancelled ||
                  repair.outcome == store::JournalRepair::Outcome::Refused);
      judgeRestart(name, way.name, before, after, repair, false, folder);
    }
    store::followFreedBlocks(false);
    store::keepWritesInPlaceOnStaleBlocks(false);
  }
  // A disk that cannot read the block where the journal's first piece begins: cut at each step,
  // the start cannot read what the journal counts. It refuses it (said, set aside) where the
  // journal counts a piece (the save may have written: it says so); a journal that counts none, or
  // whose mark says it done, guards nothing and is never refused for bytes it need not read.
  const std::string way = "the journal's first piece unreadable at the restart";
  for (int n = 1; n <= steps; ++n) {
    SCOPED_TRACE(name + ": cut at step " + std::to_string(n) + " of " + std::to_string(steps) + ", " + way);
    reset();
    const FolderFiles before = folder();
    store::injectCut(n, EIO, store::CutModel::Ordered);
    save();
    store::clearFault();
    bool counted = false;  // a journal counts a piece: the save may have written
    for (const auto& [file, bytes] : folder())
      if (store::isJournalName(file)) {
        store::injectBadBlock(file, kFirstPieceAt / store::BadBlockBytes);
        counted = counted || (bytes.starts_with(kHeadOfThisForm) && bytes.size() >= kCountAt + 8 &&
                              bytes.substr(kCountAt, 8) != "00000000");
      }
    store::forgetUnconfirmedMarks();
    const store::JournalRepair repair = store::repairJournal();
    store::clearFault();
    judgeRestart(name, way, before, after, repair, counted, folder);
  }
}
