// The start's repair: the journals a save left, read, put back or set aside.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <ctime>
#include <filesystem>
#include <set>
#include <system_error>

#include "store/data_tree.h"
#include "store/io.h"
#include "store/journal.h"

namespace fs = std::filesystem;

namespace store {

using journal::folderOf;
using journal::isNonceDigit;
using journal::kNonceDigits;

namespace {

constexpr std::string_view kJournalStem = "Journal-";
constexpr std::string_view kJournalExt = ".jnl";
// A journal the start took for itself before putting anything back: "Journal-<nonce>.repris.jnl".
constexpr std::string_view kTakenExt = ".repris.jnl";
constexpr std::string_view kEarlierTaken = "Journal.repris.jnl";

// The nonce a journal's name bears ("Journal-<nonce>.jnl"); empty for the earlier name.
std::string_view nonceOfName(std::string_view name) {
  if (name == EarlierJournalFile || name == kEarlierTaken) return {};
  return name.substr(kJournalStem.size(), kNonceDigits);
}

bool isTaken(std::string_view name) { return name.ends_with(kTakenExt); }

// The name the start takes a journal under: another copy of the program whose save it guards
// finds its own name gone, and writes nothing more.
std::string takenName(std::string_view name) {
  return std::string(name.substr(0, name.size() - kJournalExt.size())) + std::string(kTakenExt);
}

// A name beside the journal that nothing holds yet: "Journal-<nonce>.jnl.ecarte-20261213-184500", then
// "-2", "-3"... when a journal was already set aside in the same second.
std::string asideName(std::string_view journal) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const std::string base = std::string(journal) + ".ecarte-" + stamp;
  std::string name = base;
  std::error_code ec;
  for (int k = 2; fs::exists(fs::symlink_status(pathOf(name), ec)); ++k)
    name = base + "-" + std::to_string(k);
  return name;
}

}  // namespace

namespace journal {

bool isNonceDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

std::string folderOf(std::string_view relative) {
  const std::string shown = shownPath(relative);
  const std::size_t slash = shown.rfind('/');
  return slash == std::string::npos ? std::string() : shown.substr(0, slash);
}

WriteResult putBack(std::span<const Step> steps) {
  WriteResult first;
  const auto track = [&](WriteResult w) {
    if (!w && first) first = std::move(w);
  };
  std::set<std::string> files, folders{""};
  std::vector<std::string> made;  // the folders the save made, the last made first
  for (auto s = steps.rbegin(); s != steps.rend(); ++s) {
    switch (s->kind) {
      case Step::Kind::Length:
        track(s->existed ? io::truncateTo(s->file, s->at) : store::removeFile(s->file));
        break;
      case Step::Kind::Bytes: track(io::writeAt(s->file, s->at, s->bytes)); break;
      case Step::Kind::Whole:
        track(s->existed ? io::replaceConfirmed(s->file, s->bytes) : store::removeFile(s->file));
        break;
      case Step::Kind::Folder: made.push_back(s->file); continue;
      case Step::Kind::Note: continue;
    }
    files.insert(s->file);
    folders.insert(folderOf(s->file));
  }
  // Once every file is put back: a file kept ahead before its folder was made comes before that
  // folder among the steps, and is removed only now.
  for (const std::string& f : made) {
    track(io::removeEmptyFolder(f));
    folders.insert(folderOf(f));
  }
  if (!first) return first;
  for (const std::string& f : files) track(io::sync(f, false));
  // A folder that is not there holds nothing to sync (a file kept ahead that was never written).
  std::error_code ec;
  for (const std::string& f : folders)
    if (f.empty() || fs::is_directory(pathOf(f), ec)) track(io::sync(f, true));
  return first;
}

}  // namespace journal

// ---- at the start --------------------------------------------------------------------------

bool isKeptFile(std::string_view relative) {
  if (relative.empty() || relative.front() == '/' || relative.front() == '\\') return false;
  if (relative.find(':') != std::string_view::npos || relative.find('\0') != std::string_view::npos)
    return false;
  std::vector<std::string_view> parts;
  for (std::size_t i = 0; i <= relative.size();) {
    const std::size_t j = std::min(relative.find_first_of("/\\", i), relative.size());
    const std::string_view part = relative.substr(i, j - i);
    if (part.empty() || part.front() == '.') return false;  // "", ".", "..", hidden and temporary files
    parts.push_back(part);
    i = j + 1;
  }
  const std::string_view name = parts.back();
  if (name.size() < 5 || isJournalName(name)) return false;
  std::string ext(name.substr(name.size() - 4));
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::string folder;
  for (std::size_t k = 0; k + 1 < parts.size(); ++k) {
    if (k > 0) folder += '/';
    folder += parts[k];
  }
  // Besides the ".fic" files: the backup's copy command in a folder at the top of the tree, and
  // the planner's day notes ("Agendas/20240305.rtf"), which a reset removes with the records.
  const bool batch = name == BackupBatchFile && parts.size() == 2;
  const bool dayNote =
      folder == "Agendas" && name.size() == 12 && name.substr(8) == ".rtf" &&
      std::all_of(name.begin(), name.begin() + 8, [](char c) { return c >= '0' && c <= '9'; });
  if (ext != ".fic" && !batch && !dayNote) return false;
  bool known = folder.empty();
  for (const auto* table : {&recordFolders(), &propositionFolders()})
    for (const ResetFolder& f : *table) known = known || folder == f.path;
  if (!known) return false;
  // No link may lead out of the folder, nor to another file of it.
  std::error_code ec;
  const fs::path root = fs::weakly_canonical(store::root(), ec);
  if (ec) return false;
  const fs::path path = pathOf(relative);
  const fs::path resolved = fs::weakly_canonical(path, ec);
  return !ec && resolved == root / path.lexically_relative(store::root());
}

bool journalPresent(std::string_view relative) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(pathOf(relative), ec));
}

JournalRepair setJournalAside(std::string_view journal) {
  JournalRepair r;
  r.outcome = JournalRepair::Outcome::Refused;
  r.journal = shownPath(journal);
  const std::string aside = asideName(journal);
  r.keptAs = shownPath(aside);
  if (WriteResult w = io::rename(journal, aside); !w)
    r.failure = w;
  else
    (void)io::sync(folderOf(journal), true);
  return r;
}

std::string journalName(std::string_view nonce) {
  return std::string(kJournalStem) + std::string(nonce) + std::string(kJournalExt);
}

bool isJournalName(std::string_view name) {
  if (name == EarlierJournalFile || name == kEarlierTaken) return true;
  const std::string_view ext = isTaken(name) ? kTakenExt : kJournalExt;
  if (name.size() != kJournalStem.size() + kNonceDigits + ext.size() || !name.starts_with(kJournalStem) ||
      !name.ends_with(ext))
    return false;
  const std::string_view nonce = name.substr(kJournalStem.size(), kNonceDigits);
  return std::all_of(nonce.begin(), nonce.end(), isNonceDigit);
}

bool isJournalSetAside(std::string_view name) {
  const std::size_t aside = name.find(".ecarte-");
  return aside != std::string_view::npos && isJournalName(name.substr(0, aside));
}

std::vector<std::string> journalsLeft() {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(root(), ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (isJournalName(name)) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

namespace {

// A journal as the start finds it: read, and whether it may be played.
struct Found {
  std::string name;
  journal::Read read;
  bool trusted = false;
  int readError = 0;  // the disk could not read it
};

Found found(const std::string& name) {
  Found f{name, {}, false, 0};
  // Never through a link, never waiting on a fifo: anything but a regular file of one name is
  // refused, and so is one the disk cannot read (never read as fewer bytes).
  const io::JournalBytes got = io::readJournalFile(name);
  f.read.damaged = !got.bytes.has_value();
  f.readError = got.error;
  if (got.bytes) f.read = journal::readJournal(*got.bytes, nonceOfName(name));
  // A piece the disk cannot read is not needed where the head and the mark alone say that the
  // journal guards nothing: its mark done, or no piece counted.
  if (got.error != 0)
    if (const auto sectors = io::readRegularHead(name, journal::kPiecesAt))
      if (auto alone = journal::readSectorsAlone(*sectors, nonceOfName(name))) {
        f.read = std::move(*alone);
        f.readError = 0;
      }
  f.trusted = !f.read.damaged;
  for (const Commit::Step& s : f.read.steps)
    if (s.kind == Commit::Step::Kind::Folder ? !isKeptFolder(s.file)
                                             : s.kind != Commit::Step::Kind::Note && !isKeptFile(s.file))
      f.trusted = false;
  return f;
}

void addFiles(JournalRepair& r, const journal::Read& read) {
  for (const std::string& file : read.files)
    if (const std::string shown = shownPath(file);
        std::find(r.files.begin(), r.files.end(), shown) == r.files.end())
      r.files.push_back(shown);
}

// A journal done (its save made, or taken back): its mark written again and flushed, for the mark
// a flush did not confirm may be lost with the power, then its name removed. A mark not confirmed
// again keeps it for the next save, which tries again first; a name that cannot be removed guards
// nothing and stays.
void endDone(const Found& f) {
  if (WriteResult w = journal::markDoneInPlace(f.name, nonceOfName(f.name), f.read.form); !w) {
    journal::keepUnconfirmed(f.name, nonceOfName(f.name), f.read.form);
    return;
  }
  (void)store::removeFile(f.name);
}

JournalRepair repairOne(const Found& f) {
  JournalRepair r;
  if (!f.trusted) {
    r = setJournalAside(f.name);
    r.doubt = f.readError != 0      ? JournalRepair::Doubt::NotRead
              : f.read.maybeWritten ? JournalRepair::Doubt::MaybeWritten
                                    : JournalRepair::Doubt::Unreadable;
    if (f.readError != 0) r.unread = WriteResult::failure(f.name, f.readError);
    r.what = f.read.what;
    addFiles(r, f.read);
    return r;
  }
  r.journal = shownPath(f.name);
  if (f.read.done) {
    // A save made, or taken back, whose journal came back: nothing to put back. Taken back by a
    // start (under its taken name), it is said, whatever stopped that start after its mark.
    endDone(f);
    if (isTaken(f.name)) {
      r.outcome = JournalRepair::Outcome::TakenBack;
      r.what = f.read.what;
    }
    return r;
  }
  r.what = f.read.what;
  // No counted piece: the save was stopped before its first data write; nothing to put back.
  if (!f.read.written) {
    if (WriteResult w = store::removeFile(f.name); !w) {
      r.outcome = JournalRepair::Outcome::Failed;
      r.failure = w;
      return r;
    }
    (void)io::sync("", true);
    r.outcome = JournalRepair::Outcome::Cancelled;
    return r;
  }
  // Taken for itself first, under a name of its own (flushed): another copy of the program whose
  // save it guards finds its name gone and writes nothing more, before any step is put back.
  std::string name = f.name;
  if (!isTaken(name)) {
    const std::string taken = takenName(name);
    if (WriteResult w = io::rename(name, taken); !w) {
      // Taken by another copy in between: that copy puts it back.
      if (w.error() == ENOENT) return JournalRepair{};
      r.outcome = JournalRepair::Outcome::Failed;
      r.failure = w;
      return r;
    }
    name = taken;
    if (WriteResult w = io::sync("", true); !w) {
      r.outcome = JournalRepair::Outcome::Failed;
      r.failure = w;
      return r;
    }
  }
  r.failure = journal::putBack(f.read.steps);
  if (!r.failure) {
    r.outcome = JournalRepair::Outcome::Failed;  // the journal stays for the next start
    return r;
  }
  // Put back whole: said taken back, whatever the disk does next. The journal is made harmless in
  // its own bytes before its name goes: brought back by a removal the disk did not keep, it would
  // put its old bytes back over the saves made since. Its mark not confirmed, it stays, and the
  // next save (or start) writes it again first.
  r.outcome = JournalRepair::Outcome::TakenBack;
  if (WriteResult w = journal::markDoneInPlace(name, nonceOfName(f.name), f.read.form); !w) {
    journal::keepUnconfirmed(name, nonceOfName(f.name), f.read.form);
    r.failure = w;
    r.markUnconfirmed = true;
    return r;
  }
  if (store::removeFile(name)) r.failure = io::sync("", true);
  return r;
}

}  // namespace

namespace journal {

WriteResult markDoneInPlace(std::string_view relative, std::string_view nonce, int form) {
  if (form == 5) return io::writeInPlace(relative, kMarkAt, markBytes(nonce, kDone));
  if (form == 4) return io::writeInPlace(relative, kCountAt, countBytesV4(nonce, kDone));
  return io::emptyAndSync(relative);
}

namespace {

struct Unconfirmed {
  std::filesystem::path root;
  std::string name, nonce;
  int form = 0;
};

std::vector<Unconfirmed>& unconfirmed() {
  static std::vector<Unconfirmed> kept;
  return kept;
}

}  // namespace

void keepUnconfirmed(std::string_view relative, std::string_view nonce, int form) {
  unconfirmed().push_back({store::root(), std::string(relative), std::string(nonce), form});
}

WriteResult confirmMarks() {
  std::vector<Unconfirmed>& kept = unconfirmed();
  while (!kept.empty()) {
    const Unconfirmed& u = kept.front();
    if (u.root == store::root()) {
      if (WriteResult w = markDoneInPlace(u.name, u.nonce, u.form); !w) {
        // Gone (another copy's start removed it): nothing to confirm. Else the save waits.
        if (journalPresent(u.name)) return w;
      } else {
        (void)store::removeFile(u.name);
      }
    }
    kept.erase(kept.begin());
  }
  return {};
}

void forgetUnconfirmed() { unconfirmed().clear(); }

}  // namespace journal

void forgetUnconfirmedMarks() { journal::forgetUnconfirmed(); }

JournalRepair repairJournal() {
  // A done mark a flush did not confirm is written again (and flushed) before anything else.
  (void)journal::confirmMarks();
  const std::vector<std::string> names = journalsLeft();
  if (names.empty()) return {};
  if (names.size() == 1) return repairOne(found(names.front()));
  // Several: those that guard no write (cut before they were counted, or done) go first.
  std::vector<Found> left;
  JournalRepair cancelled;
  for (const std::string& name : names) {
    Found f = found(name);
    if (f.trusted && !f.read.written) {
      // Cancelled, or done (said as nothing).
      JournalRepair one = repairOne(f);
      if (one.outcome == JournalRepair::Outcome::Failed) return one;
      if (one.outcome != JournalRepair::Outcome::None) cancelled = std::move(one);
    } else {
      left.push_back(std::move(f));
    }
  }
  if (left.empty()) return cancelled;
  if (left.size() == 1) return repairOne(left.front());
  // Which of them came last nothing proves (their names are drawn at random; a file's times are
  // no proof): played in the wrong order, one would put back bytes over the other's. None is.
  JournalRepair r;
  for (const Found& f : left) {
    const JournalRepair aside = setJournalAside(f.name);
    if (r.journal.empty()) {
      r = aside;
      r.doubt = JournalRepair::Doubt::Several;
    } else {
      r.otherJournals.push_back(aside.journal);
      r.otherKeptAs.push_back(aside.keptAs);
      if (r.failure && !aside.failure) r.failure = aside.failure;
    }
    addFiles(r, f.read);
  }
  return r;
}

std::vector<std::string> journal::journalsInTheWay() {
  std::vector<std::string> left = journalsLeft();
  std::erase_if(left, [](const std::string& name) {
    const Found f = found(name);
    return f.trusted && f.read.done;
  });
  return left;
}

bool isKeptFolder(std::string_view relative) {
  const std::string shown = shownPath(relative);
  for (const auto* table : {&recordFolders(), &propositionFolders()})
    for (const ResetFolder& f : *table) {
      const std::string path = shownPath(f.path);
      if (path == shown || path.starts_with(shown + "/")) return true;
    }
  return false;
}

}  // namespace store