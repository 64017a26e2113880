#pragma once
// The power-cut test of the journeys: every action of a script that writes more than one step (a
// file, a record, a rename, a removal) is played again once for each of its steps with a power cut
// falling there (store::injectCut), then the program's start repairs the folder as it does after
// a cut (app::repairStoppedSaves). The data folder must then be exactly as before the action or
// exactly as after it, file by file. The repair is cut too, at each of its own steps, and made
// again by the next start: the folder must still be one or the other. Each cut is played on three
// disks (store::CutModel): one that kept every step before the cut, one that lost whatever was
// not synced (a file's unsynced writes, a name made, renamed or removed in a folder not synced
// since), and one that kept every write but lost those names; the last two are cut once more
// after the action's last step. The repair is cut on the first two.
//
// Each replay runs in a process of its own (fork), which starts from the program as it was before
// the action; the script itself goes on from the action played once, as a journey does. The
// folder's lock file, the temporaries the start removes and the journals it sets aside are not
// compared, nor the folders the script offers as drives: a backup on a key is a copy of the data,
// whole or not, and never read back as the data folder.
//
// A start cut half-way is followed by a real restart: the program's start played again on what the
// cut left, its first run's set-up included, as the farmer's next start would.
//
// Saves known to be not yet whole can be listed (PendingSaves): a listed action found half done is
// reported as pending and does not fail the script; a listed action found whole on every cut is
// named, for the list to lose it.
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "script/runner.h"
#include "store/files.h"

namespace script {

// One cut after which the restarted folder was neither as before the action nor as after it.
struct HalfDone {
  int cut = 0;        // the step of the action the cut fell after (1 = its first; one more than
                      // its steps: after its last, on a disk that loses what was not synced)
  int repairCut = 0;  // 0: the repair went through; else the step of the repair that was cut
  store::CutModel model = store::CutModel::Ordered;  // what the disk kept
  std::vector<std::string> differFromBefore;         // files (relative to the data folder)
  std::vector<std::string> differFromAfter;
};

// One action that was cut.
struct CutAction {
  int line = 0;
  std::string action;  // the line as written
  std::string name;    // as the list of pending saves names it (PendingSaves)
  int pending = 0;     // its line in that list; 0 when it is not listed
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
  // Whether the script passed and every cut left the folder whole, listed saves aside.
  bool passed() const;
};

// The saves known to be left half done by a cut, one a line: the action's name, then "#" and what
// it leaves half done. An action is named by what it acts on: `click FORM.CONTROL(INDEX)`,
// `key FORM.CONTROL KEY`, `close FORM`, `start`, and a pop-up menu's item by its window:
// `FORM popup "item"`. Lines holding only a comment, and blank ones, are skipped.
struct PendingSaves {
  struct Entry {
    std::string name;
    int line = 0;
    std::string note;
  };
  std::string file;  // as given, for the messages
  std::vector<Entry> entries;

  // The list in `file`, or nullopt with `error` saying why (cannot be read, a name twice).
  static std::optional<PendingSaves> read(const std::filesystem::path& file, std::string& error);
  static std::optional<PendingSaves> parse(std::string_view text, std::string file, std::string& error);
  const Entry* find(std::string_view name) const;
};

// The listed saves that `reports` cut and never found half done: the list can lose them.
std::vector<const PendingSaves::Entry*> nowWhole(const PendingSaves& list,
                                                 const std::vector<CutReport>& reports);

class CutTest {
 public:
  // `repair` is what the start does with the folder (by default app::repairStoppedSaves).
  explicit CutTest(Runner& runner, std::function<void()> repair = {});
  // The saves not yet whole; none when null. The list must outlive the runs.
  void setPending(const PendingSaves* list) { pending_ = list; }
  // Whether the script's starts are cut too (by default); when not, a start is played whole.
  void setCutStarts(bool cut) { cutStarts_ = cut; }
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
  const PendingSaves* pending_ = nullptr;
  bool cutStarts_ = true;
};

// How a report names a disk: "what was not synced lost".
std::string diskName(store::CutModel model);

// The lines printed for a script's report: "ok NAME (...)" or the half-done cuts, grouped by
// action and by the files they left apart; a listed save found half done is one "pending" line.
std::string reportText(const std::string& name, const CutReport& r);

// `telmaro-journey --cuts [--pending LIST] [--starts-uncut] FILE...`: prints each script's report, the listed
// saves found whole on every cut of the run, and the closing count; 0 only when every script passed and no
// cut left a folder half done outside the listed saves.
int runCuts(const std::vector<std::string>& files, const std::string& pendingFile, std::ostream& out,
            bool cutStarts = true);

}  // namespace script
