#include "script/cuts.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <system_error>

#include "app/program.h"
#include "forms/form.h"
#include "forms/runtime.h"
#include "script/lexer.h"
#include "store/commit.h"
#include "store/files.h"
#include "store/folder_lock.h"

namespace fs = std::filesystem;

namespace script {
namespace {

// A replay that runs longer than this is taken for one that never ends.
constexpr unsigned ReplaySeconds = 120;

// The disks a cut is played on: the one that kept every step before the cut, then the two that
// lose what was not synced, each cut once more after the action's last step (the action over, what
// it left unsynced lost all the same). The repair after a cut is cut on the same disk, but for the
// disk that keeps every write: it differs from the one before it only by the bytes of the files,
// which the repair puts back from the journal, and its repair's cuts would double the test's time.
struct Disk {
  store::CutModel model;
  int beyondLastStep;
  bool repairCut;
};
constexpr Disk Disks[] = {{store::CutModel::Ordered, 0, true},
                          {store::CutModel::UnsyncedLost, 1, true},
                          {store::CutModel::WrittenKept, 1, false}};

// The files of a data folder, by path relative to it ("Identite/Identites.fic"), with their bytes.
using Files = std::map<std::string, std::string>;

// Not compared: the folder's lock, the temporaries of an interrupted replace (the start removes
// them) and the journals the start set aside for a person to look at.
bool ignored(const fs::path& file) {
  return store::isFolderLockFile(file) || store::isTemporaryFile(file) ||
         store::isJournalSetAside(file.filename().string());
}

std::optional<std::string> readWhole(const fs::path& file) {
  std::FILE* f = std::fopen(file.c_str(), "rb");
  if (!f) return std::nullopt;
  std::string bytes;
  char buf[1 << 16];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) bytes.append(buf, n);
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) return std::nullopt;
  return bytes;
}

// The folders under a data folder, by path relative to it: put back with the files, so that a
// replay finds no folder its action made in the play before it.
using Folders = std::set<std::string>;

// The files under `folder` (and its folders, when asked); an empty error when all were read.
Files filesOf(const fs::path& folder, std::string& error, Folders* folders = nullptr) {
  Files files;
  std::error_code ec;
  fs::recursive_directory_iterator it(folder, ec);
  for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    std::error_code e;
    if (folders && it->is_directory(e) && !it->is_symlink(e))
      folders->insert(it->path().lexically_relative(folder).generic_string());
    if (!it->is_regular_file(e) || ignored(it->path())) continue;
    const std::string relative = it->path().lexically_relative(folder).generic_string();
    if (auto bytes = readWhole(it->path()))
      files[relative] = std::move(*bytes);
    else if (error.empty())
      error = "cannot read " + relative;
  }
  if (ec && error.empty()) error = "cannot read the folder " + folder.string() + ": " + ec.message();
  return files;
}

// Makes `folder` hold exactly `files` again (its lock file left alone), and exactly `folders` when
// given; an empty error when it does.
std::string putBack(const fs::path& folder, const Files& files, const Folders* folders = nullptr) {
  std::error_code ec;
  std::vector<fs::path> extra, extraFolders;
  fs::recursive_directory_iterator it(folder, ec);
  for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    std::error_code e;
    const std::string relative = it->path().lexically_relative(folder).generic_string();
    if (folders && it->is_directory(e) && !it->is_symlink(e) && !folders->count(relative)) {
      extraFolders.push_back(it->path());
      it.disable_recursion_pending();
    }
    if (!it->is_regular_file(e) || store::isFolderLockFile(it->path())) continue;
    if (!files.count(relative)) extra.push_back(it->path());
  }
  if (ec) return "cannot read the folder " + folder.string() + ": " + ec.message();
  for (const fs::path& p : extraFolders)
    if (fs::remove_all(p, ec) == static_cast<std::uintmax_t>(-1) || ec)
      return "cannot remove " + p.string() + ": " + ec.message();
  for (const fs::path& p : extra)
    if (!fs::remove(p, ec) && ec) return "cannot remove " + p.string() + ": " + ec.message();
  if (folders)
    for (const std::string& relative : *folders) fs::create_directories(folder / relative, ec);
  for (const auto& [relative, bytes] : files) {
    const fs::path p = folder / relative;
    std::error_code e;
    if (fs::file_size(p, e) == bytes.size() && !e && readWhole(p) == bytes) continue;
    fs::create_directories(p.parent_path(), ec);
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    if (!out) return "cannot write " + p.string();
  }
  return {};
}

// The folders of a data folder that are not its data ("cle/"): the drives a script offers, where
// a backup writes its copy. A backup is a copy, cut or not: the program never reads it back as its
// data, and a restore is a save of its own, cut as such.
using Outside = std::vector<std::string>;

bool isOutside(const std::string& file, const Outside& outside) {
  return std::any_of(outside.begin(), outside.end(),
                     [&](const std::string& folder) { return file.rfind(folder, 0) == 0; });
}

// The files of the data in which `a` and `b` differ (one holds a file the other has not, or other
// bytes).
std::vector<std::string> differing(const Files& a, const Files& b, const Outside& outside = {}) {
  std::vector<std::string> out;
  for (const auto& [name, bytes] : a)
    if (auto it = b.find(name); (it == b.end() || it->second != bytes) && !isOutside(name, outside))
      out.push_back(name);
  for (const auto& [name, bytes] : b)
    if (!a.count(name) && !isOutside(name, outside)) out.push_back(name);
  std::sort(out.begin(), out.end());
  return out;
}

// The drives the script offered that lie inside the data folder, as "FOLDER/".
Outside drivesInside(const fs::path& folder) {
  Outside out;
  for (const auto& drive : forms::rt().offeredDrives()) {
    const fs::path relative = drive.root.lexically_normal().lexically_relative(folder.lexically_normal());
    const std::string r = relative.generic_string();
    if (relative.empty() || r == "." || r.rfind("..", 0) == 0) continue;
    out.push_back(r.back() == '/' ? r : r + "/");
  }
  return out;
}

// ---- what the replays tell the script's process, one record a line, fields split by tabs ----
constexpr char FileSeparator = '\x1f';

std::string joined(const std::vector<std::string>& names) {
  std::string s;
  for (const auto& n : names) s += (s.empty() ? "" : std::string(1, FileSeparator)) + n;
  return s;
}

std::vector<std::string> split(const std::string& s, char by) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = s.find(by, start);
    out.push_back(s.substr(start, end - start));
    if (end == std::string::npos) return out;
    start = end + 1;
  }
}

void say(int fd, std::string record) {
  record += '\n';
  const char* p = record.data();
  std::size_t left = record.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    p += n;
    left -= std::size_t(n);
  }
}

// How a replay ended when it did not end by itself; empty when it did.
std::string howEnded(int status) {
  if (!WIFSIGNALED(status)) return {};
  return WTERMSIG(status) == SIGALRM ? "the replay did not end within " + std::to_string(ReplaySeconds) + " s"
                                     : "the replay crashed (signal " + std::to_string(WTERMSIG(status)) + ")";
}

// Waits for a replay: how it ended, as above.
std::string waitFor(pid_t child) {
  int status = 0;
  while (::waitpid(child, &status, 0) < 0)
    if (errno != EINTR) return "lost a replay: " + std::string(std::strerror(errno));
  return howEnded(status);
}

}  // namespace

std::string diskName(store::CutModel model) {
  switch (model) {
    case store::CutModel::Ordered: return "every step before the cut kept";
    case store::CutModel::UnsyncedLost: return "what was not synced lost";
    case store::CutModel::WrittenKept: return "every write kept, names not synced lost";
    case store::CutModel::StaleBlocks: return "names and lengths kept, old blocks where not synced";
    case store::CutModel::TornSectorZeros: return "the write cut at torn, its sectors of 4096 bytes zeros";
    case store::CutModel::TornSectorNoise: return "the write cut at torn, its sectors of 512 bytes noise";
    case store::CutModel::TornSectorTwoBytes: return "the write cut at torn, two bytes past it spoiled";
  }
  return {};
}

namespace {

void playQuietly(const Action& action) {
  try {
    action.play();
  } catch (...) {  // a cut may well leave the script unable to go on: only the files count here
  }
}

void repairQuietly(const std::function<void()>& repair) {
  try {
    repair();
  } catch (...) {
  }
}

// The replays of one action, in the process that holds the program as it was before the action:
// each in a process of its own, one after the other, in the data folder itself.
class Replays {
 public:
  Replays(const Action& action, bool isStart, const std::function<void()>& repair, const Files& before,
          Folders beforeFolders, Outside outside, int out)
      : action_(action),
        isStart_(isStart),
        repair_(repair),
        before_(before),
        beforeFolders_(std::move(beforeFolders)),
        outside_(std::move(outside)),
        out_(out) {}

  [[noreturn]] void run(int steps) {
    // The script's process holds the folder's lock: a replay of the start takes it all the same,
    // as the start after a power cut finds it free.
    store::setLockCall([](int, int) { return 0; });
    std::string error;
    after_ = filesOf(action_.folder, error);
    if (!error.empty()) finish("E\t" + error);
    // Played again without a cut, the action must write what it wrote: else no folder after a
    // cut could be held to the one after it.
    pid_t child = ::fork();
    if (child == 0) replayWhole();
    if (child < 0) finish("E\tcannot start a replay");
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFSIGNALED(status)) finish("E\tplayed again without a cut, " + howEnded(status));
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) finish({});
    say(out_, "A\t" + std::to_string(steps));
    for (const Disk& disk : Disks)
      for (int cut = 1; cut <= steps + disk.beyondLastStep; ++cut) {
        child = ::fork();
        if (child == 0) replayCut(cut, disk);
        if (child < 0) finish("E\tcannot start a replay");
        if (std::string how = waitFor(child); !how.empty())
          say(out_, "E\tcut " + std::to_string(cut) + " (" + diskName(disk.model) + "): " + how);
      }
    finish({});
  }

 private:
  [[noreturn]] void finish(const std::string& record) {
    if (!record.empty()) say(out_, record);
    ::_exit(0);
  }

  void start() {
    ::alarm(ReplaySeconds);
    if (std::string error = putBack(action_.folder, before_, &beforeFolders_); !error.empty())
      finish("E\t" + error);
  }

  Files now(Folders* folders = nullptr) {
    std::string error;
    Files files = filesOf(action_.folder, error, folders);
    if (!error.empty()) finish("E\t" + error);
    return files;
  }

  [[noreturn]] void replayWhole() {
    start();
    store::clearFault();
    playQuietly(action_);
    const std::vector<std::string> apart = differing(now(), after_, outside_);
    if (apart.empty()) ::_exit(0);
    say(out_, "N\t" + joined(apart));
    ::_exit(3);
  }

  // What the next start does after a cut. After any action but a start, the start's repair is
  // what matters. After a cut start, the program is started again as it is: killed, then its
  // start played on what the cut left, the first run's set-up included.
  void restart() {
    if (!isStart_) return repairQuietly(repair_);
    forms::rt().end(false);
    playQuietly(action_);
  }

  // The action cut after its step `cut`, then the next start, itself cut at each step of its
  // repair. A restart cut later than its repair is one more cut start, on a folder already
  // repaired: the cuts of the start itself stand for those.
  [[noreturn]] void replayCut(int cut, const Disk& disk) {
    start();
    // The disk followed is the data folder's, a start's included (which sets the root itself).
    store::setRoot(action_.folder);
    store::injectCut(cut, EIO, disk.model);
    playQuietly(action_);
    store::clearFault();  // the power back: the folder as the disk held it
    Folders leftFolders;
    const Files left = now(&leftFolders);
    repairQuietly(repair_);
    const int repairSteps = store::operationCounts().steps();
    if (isStart_) {
      if (std::string error = putBack(action_.folder, left, &leftFolders); !error.empty())
        finish("E\t" + error);
      restart();
    }
    judge(cut, 0, disk.model);
    const int repairCuts = !disk.repairCut ? 0 : repairSteps + (repairSteps > 0 ? disk.beyondLastStep : 0);
    for (int repairCut = 1; repairCut <= repairCuts; ++repairCut) {
      if (std::string error = putBack(action_.folder, left, &leftFolders); !error.empty())
        finish("E\t" + error);
      store::injectCut(repairCut, EIO, disk.model);
      restart();
      store::clearFault();
      restart();
      judge(cut, repairCut, disk.model);
    }
    finish("C\t" + std::to_string(cut) + "\t" + std::to_string(repairCuts));
  }

  void judge(int cut, int repairCut, store::CutModel model) {
    const Files found = now();
    const std::vector<std::string> fromBefore = differing(found, before_, outside_);
    if (fromBefore.empty()) return;
    const std::vector<std::string> fromAfter = differing(found, after_, outside_);
    if (fromAfter.empty()) return;
    say(out_, "H\t" + std::to_string(cut) + "\t" + std::to_string(repairCut) + "\t" +
                  std::to_string(static_cast<int>(model)) + "\t" + joined(fromBefore) + "\t" +
                  joined(fromAfter));
  }

  const Action& action_;
  bool isStart_;
  const std::function<void()>& repair_;
  const Files& before_;
  Folders beforeFolders_;
  Outside outside_;
  Files after_;
  int out_;
};

std::string trimmed(std::string_view s) {
  while (!s.empty() && (s.back() == '\r' || s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  return std::string(s);
}

// The action as the list of pending saves names it: the command and what it acts on (a key with its
// key), without the cell or the text; a pop-up menu's item with the window it belongs to.
std::string actionName(const std::vector<Word>& words) {
  if (words.empty()) return {};
  const std::string& command = words[0].plain;
  if (command == "popup" && words.size() == 2) {
    const forms::MenuItem* menu = forms::rt().pendingPopup();
    return (menu ? menu->form().name() + " " : std::string()) + "popup \"" + words[1].plain + "\"";
  }
  std::string name = command;
  for (std::size_t i = 1; i < words.size() && i < (command == "key" ? 3u : 2u); ++i)
    name += " " + words[i].plain;
  return name;
}

}  // namespace

bool CutReport::passed() const {
  return script.passed && errors.empty() &&
         std::all_of(actions.begin(), actions.end(),
                     [](const CutAction& a) { return a.halfDone.empty() || a.pending != 0; });
}

std::optional<PendingSaves> PendingSaves::parse(std::string_view text, std::string file, std::string& error) {
  PendingSaves list;
  list.file = std::move(file);
  const std::vector<std::string> lines = splitLines(text);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& l = lines[i];
    // The comment starts at the first "#" outside a quoted item.
    std::size_t hash = 0;
    for (bool quoted = false; hash < l.size() && (quoted || l[hash] != '#'); ++hash)
      if (l[hash] == '"') quoted = !quoted;
    Entry e{trimmed(std::string_view(l).substr(0, hash)), int(i) + 1,
            hash < l.size() ? trimmed(std::string_view(l).substr(hash + 1)) : std::string()};
    if (e.name.empty()) continue;
    if (const Entry* first = list.find(e.name)) {
      error = list.file + ":" + std::to_string(e.line) + ": " + e.name + " is listed twice (first at line " +
              std::to_string(first->line) + ")";
      return std::nullopt;
    }
    list.entries.push_back(std::move(e));
  }
  return list;
}

std::optional<PendingSaves> PendingSaves::read(const fs::path& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  if (!in) {
    error = "cannot read the list of pending saves " + file.string();
    return std::nullopt;
  }
  return parse(ss.str(), file.string(), error);
}

const PendingSaves::Entry* PendingSaves::find(std::string_view name) const {
  for (const Entry& e : entries)
    if (e.name == name) return &e;
  return nullptr;
}

std::vector<const PendingSaves::Entry*> nowWhole(const PendingSaves& list,
                                                 const std::vector<CutReport>& reports) {
  std::vector<const PendingSaves::Entry*> out;
  for (const PendingSaves::Entry& e : list.entries) {
    bool cut = false, halfDone = false;
    for (const CutReport& r : reports)
      for (const CutAction& a : r.actions)
        if (a.pending == e.line) cut = true, halfDone = halfDone || !a.halfDone.empty();
    if (cut && !halfDone) out.push_back(&e);
  }
  return out;
}

CutTest::CutTest(Runner& runner, std::function<void()> repair)
    : runner_(runner), repair_(repair ? std::move(repair) : std::function<void()>(app::repairStoppedSaves)) {}

CutTest::~CutTest() { runner_.aroundAction = nullptr; }

CutReport CutTest::run(std::string_view text, const fs::path& baseDir) {
  CutReport report;
  report_ = &report;
  runner_.aroundAction = [this](const Action& a) { around(a); };
  report.script = runner_.run(text, baseDir);
  runner_.aroundAction = nullptr;
  report_ = nullptr;
  return report;
}

CutReport CutTest::runFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  if (!in) {
    CutReport r;
    r.script.message = "cannot read the script " + file.string();
    return r;
  }
  std::error_code ec;
  const fs::path abs = fs::absolute(file, ec);
  return run(ss.str(), (ec ? file : abs).parent_path());
}

void CutTest::around(const Action& action) {
  std::error_code ec;
  if (action.folder.empty() || !fs::is_directory(action.folder, ec)) return action.play();
  const std::string where = std::to_string(action.line) + ": " + trimmed(action.text) + ": ";
  const std::vector<Word> words = lexLine(action.text).words;
  const bool isStart = !words.empty() && words[0].plain == "start";
  if (isStart && !cutStarts_) return action.play();
  const std::string name = actionName(words);
  std::string error;
  Folders beforeFolders, afterFolders;
  const Files before = filesOf(action.folder, error, &beforeFolders);
  if (!error.empty()) {
    report_->errors.push_back(where + error);
    return action.play();
  }
  int go[2], told[2];
  if (::pipe(go) != 0) return action.play();
  if (::pipe(told) != 0) {
    ::close(go[0]), ::close(go[1]);
    return action.play();
  }
  // Nothing written before the fork is written twice.
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  const pid_t replays = ::fork();
  if (replays == 0) {
    ::close(go[1]);
    ::close(told[0]);
    int steps = 0;
    if (::read(go[0], &steps, sizeof steps) != ssize_t(sizeof steps) || steps < 2) ::_exit(0);
    Replays(action, isStart, repair_, before, beforeFolders, drivesInside(action.folder), told[1]).run(steps);
  }
  ::close(go[0]);
  ::close(told[1]);

  // The action played once, its steps counted; the replays learn how many, or none when it
  // failed or wrote one step at most (nothing to cut in half).
  auto collect = [&](int steps) {
    if (replays > 0) (void)!::write(go[1], &steps, sizeof steps);
    ::close(go[1]);
    std::string text;
    char buf[4096];
    for (ssize_t n; (n = ::read(told[0], buf, sizeof buf)) != 0;) {
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) break;
      text.append(buf, std::size_t(n));
    }
    ::close(told[0]);
    if (replays > 0) {
      if (std::string how = waitFor(replays); !how.empty()) report_->errors.push_back(where + how);
    }
    return text;
  };
  store::clearFault();
  try {
    action.play();
  } catch (...) {
    collect(0);
    throw;
  }
  const int steps = store::operationCounts().steps();
  const Files after = filesOf(action.folder, error, &afterFolders);
  const std::string heard = collect(error.empty() && replays > 0 && steps >= 2 ? steps : 0);
  if (steps >= 2 && replays < 0) report_->errors.push_back(where + "cannot start the replays");
  if (!error.empty()) report_->errors.push_back(where + error);
  if (heard.empty() && steps < 2) return;

  // The folder as the action left it, whatever the replays did in it.
  if (std::string e = putBack(action.folder, after, &afterFolders); !e.empty())
    report_->errors.push_back(where + e);
  const PendingSaves::Entry* listed = pending_ ? pending_->find(name) : nullptr;
  CutAction cut{action.line, trimmed(action.text), name, listed ? listed->line : 0, 0, 0, {}};
  bool cutOnce = false;
  for (const std::string& record : split(heard, '\n')) {
    const std::vector<std::string> f = split(record, '\t');
    const std::string& kind = f[0];
    if (kind == "A") {
      cutOnce = true;
    } else if (kind == "C" && f.size() == 3) {
      ++cut.cuts;
      cut.repairCuts += std::stoi(f[2]);
    } else if (kind == "H" && f.size() == 6) {
      auto names = [](const std::string& s) {
        return s.empty() ? std::vector<std::string>{} : split(s, FileSeparator);
      };
      cut.halfDone.push_back({std::stoi(f[1]), std::stoi(f[2]), static_cast<store::CutModel>(std::stoi(f[3])),
                              names(f[4]), names(f[5])});
    } else if (kind == "N" && f.size() == 2) {
      std::string files = f[1];
      std::replace(files.begin(), files.end(), FileSeparator, ' ');
      report_->notReplayed.push_back(where + files);
    } else if (kind == "E" && f.size() == 2) {
      report_->errors.push_back(where + f[1]);
    }
  }
  if (cutOnce) report_->actions.push_back(std::move(cut));
}

namespace {

// "2-5, 7, 9.1": cuts, a range for cuts in a row, "N.M" for the repair's cut M after cut N.
std::string cutList(const std::vector<const HalfDone*>& cuts) {
  std::string s;
  for (std::size_t i = 0; i < cuts.size();) {
    std::size_t j = i;
    if (cuts[i]->repairCut == 0)
      while (j + 1 < cuts.size() && cuts[j + 1]->repairCut == 0 && cuts[j + 1]->cut == cuts[j]->cut + 1) ++j;
    s += s.empty() ? "" : ", ";
    s += std::to_string(cuts[i]->cut);
    if (cuts[i]->repairCut) s += "." + std::to_string(cuts[i]->repairCut);
    if (j > i) s += "-" + std::to_string(cuts[j]->cut);
    i = j + 1;
  }
  return s;
}

// The first files of a list, then how many more.
std::string names(const std::vector<std::string>& files) {
  constexpr std::size_t Shown = 8;
  std::string s;
  for (std::size_t i = 0; i < files.size() && i < Shown; ++i) s += (i ? ", " : "") + files[i];
  if (files.size() > Shown) s += " and " + std::to_string(files.size() - Shown) + " more";
  return s.empty() ? "none" : s;
}

}  // namespace

std::string reportText(const std::string& name, const CutReport& r) {
  std::ostringstream out;
  int cuts = 0, repairCuts = 0, halfDone = 0, pending = 0;
  for (const CutAction& a : r.actions) {
    cuts += a.cuts, repairCuts += a.repairCuts;
    if (a.halfDone.empty()) continue;
    (a.pending ? pending : halfDone) += int(a.halfDone.size());
  }
  std::string counts = std::to_string(r.actions.size()) + " actions cut at " + std::to_string(cuts) +
                       " points, " + std::to_string(repairCuts) + " cuts in their repairs";
  if (pending) counts += ", " + std::to_string(pending) + " half done in listed saves";
  if (!r.script.passed) out << resultLine(name, r.script) << "\n";
  if (r.passed()) out << "ok " << name << " (" << counts << ")\n";
  for (const CutAction& a : r.actions) {
    if (a.halfDone.empty()) continue;
    if (a.pending) {
      out << "pending " << name << ":" << a.line << ": " << a.action << ": " << a.halfDone.size() << " of "
          << a.cuts + a.repairCuts << " cuts half done (listed as " << a.name << ")\n";
      continue;
    }
    out << "HALF DONE " << name << ":" << a.line << ": " << a.action << ": " << a.halfDone.size() << " of "
        << a.cuts + a.repairCuts << " cuts (N.M: the repair's cut M after cut N; the save: " << a.name
        << ")\n";
    // The cuts grouped by the files they left apart.
    std::vector<std::pair<std::pair<std::vector<std::string>, std::vector<std::string>>,
                          std::vector<const HalfDone*>>>
        groups;
    for (const HalfDone& h : a.halfDone) {
      auto key = std::make_pair(h.differFromBefore, h.differFromAfter);
      auto it = std::find_if(groups.begin(), groups.end(), [&](const auto& g) {
        return g.first == key && g.second.front()->model == h.model;
      });
      if (it == groups.end()) it = groups.insert(groups.end(), {key, {}});
      it->second.push_back(&h);
    }
    for (const auto& [key, list] : groups)
      out << "    cuts " << cutList(list) << " (" << diskName(list.front()->model)
          << "): unlike before: " << names(key.first) << "; unlike after: " << names(key.second) << "\n";
  }
  for (const std::string& e : r.errors) out << "ERROR " << name << ":" << e << "\n";
  for (const std::string& n : r.notReplayed)
    out << "note " << name << ":" << n << " (played again, it writes other bytes there: not cut)\n";
  if (!r.passed() && r.script.passed)
    out << "FAIL " << name << " (" << counts << ", " << halfDone << " half done)\n";
  return out.str();
}

int runCuts(const std::vector<std::string>& files, const std::string& pendingFile, std::ostream& out,
            bool cutStarts) {
  std::optional<PendingSaves> pending;
  if (!pendingFile.empty()) {
    std::string error;
    pending = PendingSaves::read(pendingFile, error);
    if (!pending) {
      out << "telmaro-journey: " << error << "\n";
      return 2;
    }
  }
  // Nothing these folders hold will see a real power cut: the disk's own flushes are skipped.
  store::setDiskSyncs(false);
  Runner runner;
  CutTest test(runner);
  test.setPending(pending ? &*pending : nullptr);
  test.setCutStarts(cutStarts);
  int passed = 0, failed = 0;
  std::vector<CutReport> reports;
  for (const auto& f : files) {
    CutReport r = test.runFile(f);
    (r.passed() ? passed : failed)++;
    out << reportText(f, r);
    out.flush();
    // Only what tells whether a listed save was found half done is kept.
    for (CutAction& a : r.actions)
      if (a.halfDone.size() > 1) a.halfDone.resize(1);
    reports.push_back(std::move(r));
  }
  if (pending)
    for (const PendingSaves::Entry* e : nowWhole(*pending, reports))
      out << "now whole: " << e->name << ": remove it from the list (" << pending->file << ":" << e->line
          << ")\n";
  out << passed << " passed, " << failed << " failed\n";
  return failed == 0 ? 0 : 1;
}

}  // namespace script
