#pragma once
// The power-cut test of the journeys: every action of a script that writes more than one step (a
// file, a record, a rename, a removal) is played again once for each of its steps with a power cut
// falling there (store::Fault::Cut), then the program's start repairs the folder as it does after
// a cut (app::repairStoppedSaves). The data folder must then be exactly as before the action or
// exactly as after it, file by file. The repair is cut too, at each of its own steps, and made
// again by the next start: the folder must still be one or the other.
//
// Each replay runs in a process of its own (fork), which starts from the program as it was before
// the action; the script itself goes on from the action played once, as a journey does. The
// folder's lock file, the temporaries the start removes and the journals it sets aside are not
// compared.
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "script/runner.h"

namespace script {

// One cut after which the restarted folder was neither as before the action nor as after it.
struct HalfDone {
  int cut = 0;        // the step of the action the cut fell after (1 = its first)
  int repairCut = 0;  // 0: the repair went through; else the step of the repair that was cut
  std::vector<std::string> differFromBefore;  // files (relative to the data folder)
  std::vector<std::string> differFromAfter;
};

// One action that was cut.
struct CutAction {
  int line = 0;
  std::string action;  // the line as written
  int cuts = 0;        // its steps, each cut once
  int repairCuts = 0;  // cuts inside the repairs that followed
  std::vector<HalfDone> halfDone;
};

// What the cut test found in one script.
struct CutReport {
  Outcome script;  // the script played once, as a journey
  std::vector<CutAction> actions;
  // Actions that write other bytes when played again from the same folder (a time of day in a
  // file, say): not cut, since no folder could be compared with theirs. "LINE: action: files".
  std::vector<std::string> notReplayed;
  // A replay that crashed or did not end, or a folder that could not be read or put back.
  std::vector<std::string> errors;
  bool passed() const;
};

class CutTest {
 public:
  // `repair` is what the start does with the folder (by default app::repairStoppedSaves).
  explicit CutTest(Runner& runner, std::function<void()> repair = {});
  ~CutTest();
  CutTest(const CutTest&) = delete;
  CutTest& operator=(const CutTest&) = delete;

  CutReport run(std::string_view text, const std::filesystem::path& baseDir);
  CutReport runFile(const std::filesystem::path& file);

 private:
  void around(const Action& action);
  Runner& runner_;
  std::function<void()> repair_;
  CutReport* report_ = nullptr;
};

// The lines printed for a script's report: "ok NAME (...)" or the half-done cuts, grouped by
// action and by the files they left apart.
std::string reportText(const std::string& name, const CutReport& r);

// `telmaro-journey --cuts FILE...`: prints each script's report and the closing count; 0 only when
// every script passed and no cut left a folder half done.
int runCuts(const std::vector<std::string>& files, std::ostream& out);

}  // namespace script
