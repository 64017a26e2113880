#include "store/commit.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "store/data_tree.h"

namespace fs = std::filesystem;

namespace store {

namespace {

// The journal: its head line, its steps, its end line. It is replaced whole at every write
// (store::replaceFile), so a journal that does not end with its end line was not written by a
// save: it is refused like any other damaged one.
constexpr std::string_view kHead = "JOURNAL TELMARO 1\n";
constexpr std::string_view kEnd = "FIN\n";

bool& commitOpen() {
  static bool open = false;
  return open;
}

void putText(std::string& out, std::string_view text) {
  out += std::to_string(text.size());
  out += '\n';
  out += text;
}

void encodeStep(std::string& out, const Commit::Step& s) {
  using Kind = Commit::Step::Kind;
  switch (s.kind) {
    case Kind::Length:
      out += "L " + std::to_string(int{s.existed}) + ' ' + std::to_string(s.at) + '\n';
      break;
    case Kind::Bytes: out += "B " + std::to_string(s.at) + '\n'; break;
    case Kind::Whole: out += "W " + std::to_string(int{s.existed}) + '\n'; break;
  }
  putText(out, s.file);
  if (s.kind != Kind::Length) putText(out, s.bytes);
}

// Reads a journal back, all of it or nothing.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : rest_(bytes) {}
  std::string_view rest() const { return rest_; }
  bool skip(std::string_view exact) {
    if (!rest_.starts_with(exact)) return false;
    rest_.remove_prefix(exact.size());
    return true;
  }
  // The numbers of a line after its tag ("L 1 40\n" -> 1, 40), exactly `count` of them.
  bool numbers(std::size_t count, std::vector<std::uint64_t>& out) {
    const std::size_t end = rest_.find('\n');
    if (end == std::string_view::npos || end > 60) return false;
    std::string_view line = rest_.substr(0, end);
    rest_.remove_prefix(end + 1);
    out.clear();
    while (!line.empty()) {
      if (line[0] != ' ') return false;
      line.remove_prefix(1);
      const std::size_t blank = std::min(line.find(' '), line.size());
      std::uint64_t n = 0;
      const auto [ptr, ec] = std::from_chars(line.data(), line.data() + blank, n);
      if (ec != std::errc() || ptr != line.data() + blank || blank == 0) return false;
      out.push_back(n);
      line.remove_prefix(blank);
    }
    return out.size() == count;
  }
  bool text(std::string& out) {
    std::vector<std::uint64_t> n;
    const std::size_t end = rest_.find('\n');
    if (end == std::string_view::npos || end == 0 || end > 20) return false;
    std::uint64_t length = 0;
    const auto [ptr, ec] = std::from_chars(rest_.data(), rest_.data() + end, length);
    if (ec != std::errc() || ptr != rest_.data() + end || length > rest_.size() - end - 1) return false;
    out.assign(rest_.substr(end + 1, static_cast<std::size_t>(length)));
    rest_.remove_prefix(end + 1 + static_cast<std::size_t>(length));
    return true;
  }

 private:
  std::string_view rest_;
};

std::string folderOf(std::string_view relative) {
  const std::string shown = shownPath(relative);
  const std::size_t slash = shown.rfind('/');
  return slash == std::string::npos ? std::string() : shown.substr(0, slash);
}

bool journalThere() { return journalPresent(JournalFile); }

// A name beside the journal that nothing holds yet: "Journal.jnl.ecarte-20261213-184500", then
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

// ---- the journal's bytes -------------------------------------------------------------------

std::string Commit::encode(const std::vector<Step>& steps) {
  std::string out(kHead);
  for (const Step& s : steps) encodeStep(out, s);
  out += kEnd;
  return out;
}

std::optional<std::vector<Commit::Step>> Commit::decode(std::string_view bytes) {
  Reader in(bytes);
  if (!in.skip(kHead)) return std::nullopt;
  std::vector<Step> steps;
  std::vector<std::uint64_t> n;
  while (in.rest() != kEnd) {
    Step s;
    if (in.skip("L")) {
      if (!in.numbers(2, n) || n[0] > 1) return std::nullopt;
      s.kind = Step::Kind::Length;
      s.existed = n[0] == 1;
      s.at = n[1];
    } else if (in.skip("B")) {
      if (!in.numbers(1, n)) return std::nullopt;
      s.kind = Step::Kind::Bytes;
      s.at = n[0];
    } else if (in.skip("W")) {
      if (!in.numbers(1, n) || n[0] > 1) return std::nullopt;
      s.kind = Step::Kind::Whole;
      s.existed = n[0] == 1;
    } else {
      return std::nullopt;
    }
    if (!in.text(s.file)) return std::nullopt;
    if (s.kind != Step::Kind::Length && !in.text(s.bytes)) return std::nullopt;
    steps.push_back(std::move(s));
  }
  return steps;
}

WriteResult Commit::putBack(const std::vector<Step>& steps) {
  WriteResult first;
  const auto track = [&](WriteResult w) {
    if (!w && first) first = std::move(w);
  };
  std::set<std::string> files, folders{""};
  for (auto s = steps.rbegin(); s != steps.rend(); ++s) {
    switch (s->kind) {
      case Step::Kind::Length:
        track(s->existed ? io::truncateTo(s->file, s->at) : store::removeFile(s->file));
        break;
      case Step::Kind::Bytes: track(io::writeAt(s->file, s->at, s->bytes)); break;
      case Step::Kind::Whole:
        track(s->existed ? store::replaceFile(s->file, s->bytes) : store::removeFile(s->file));
        break;
    }
    files.insert(s->file);
    folders.insert(folderOf(s->file));
  }
  if (!first) return first;
  for (const std::string& f : files) track(io::sync(f, false));
  // A folder that is not there holds nothing to sync (a file kept ahead that was never written).
  std::error_code ec;
  for (const std::string& f : folders)
    if (f.empty() || fs::is_directory(pathOf(f), ec)) track(io::sync(f, true));
  return first;
}

// ---- one save ------------------------------------------------------------------------------

namespace {

JournalTeller& journalTeller() {
  static JournalTeller teller = nullptr;
  return teller;
}

}  // namespace

void tellJournalsSetAsideThrough(JournalTeller teller) { journalTeller() = teller; }

Commit::Commit() {
  if (commitOpen()) {
    refusal_ = WriteResult::failure(JournalFile, EBUSY);
    return;
  }
  if (journalThere()) {
    // One refused is set aside once, so said once; one that could not be put back refuses this
    // save, which says so itself.
    const JournalRepair repair = repairJournal();
    if (repair.outcome == JournalRepair::Outcome::Refused && journalTeller()) journalTeller()(repair);
  }
  if (journalThere()) {
    refusal_ = WriteResult::failure(JournalFile, JournalLeftError);
    return;
  }
  commitOpen() = true;
  open_ = true;
}

Commit::~Commit() {
  if (open_ && !done_) (void)failed(WriteResult::failure(JournalFile, ECANCELED));
  if (open_) commitOpen() = false;
}

WriteResult Commit::refused() const {
  if (!refusal_.ok()) return refusal_;
  // A write after finish() would be outside the save, kept by no journal.
  if (done_) return WriteResult::failure(JournalFile, EALREADY);
  return {};
}

WriteResult Commit::failed(WriteResult failure) {
  done_ = true;
  const std::vector<Step> written(steps_.begin(), steps_.begin() + static_cast<std::ptrdiff_t>(journaled_));
  // Nothing journaled is nothing written: nothing to put back.
  WriteResult back = journaled_ > 0 ? putBack(written) : WriteResult{};
  if (back && journaled_ > 0) {
    back = store::removeFile(JournalFile);
    if (back) (void)io::sync("", true);
  }
  putBackFailed_ = !back;
  refusal_ = failure;  // nothing more is written through this commit
  return failure;
}

void Commit::knowLength(const SlotFile& file) {
  if (!lengthKept_.insert(file.relative()).second) return;
  const std::optional<std::uint64_t> size = io::sizeOfFile(file.relative());
  steps_.push_back({Step::Kind::Length, file.relative(), size.has_value(), size.value_or(0), {}});
  sizes_.emplace_back(file.relative(), size.value_or(0));
}

WriteResult Commit::before(const SlotFile& file, std::int32_t first, std::int32_t count) {
  knowLength(file);
  std::uint64_t sizeBefore = 0;
  for (const auto& [name, size] : sizes_)
    if (name == file.relative()) sizeBefore = size;
  const std::uint64_t length = file.slotLength();
  for (std::int32_t slot = first; slot < first + count; ++slot) {
    const std::uint64_t start = static_cast<std::uint64_t>(slot - 1) * length;
    if (start >= sizeBefore || !bytesKept_.insert({file.relative(), start}).second) continue;
    std::string bytes(file.read(slot).view());
    bytes.resize(static_cast<std::size_t>(std::min<std::uint64_t>(length, sizeBefore - start)));
    steps_.push_back({Step::Kind::Bytes, file.relative(), true, start, std::move(bytes)});
  }
  return {};
}

WriteResult Commit::beforeWhole(std::string_view relative) {
  if (wholeKept_.contains(std::string(relative))) return {};
  const std::optional<std::string> bytes = readFile(relative);
  std::error_code ec;
  if (!bytes && fs::exists(fs::symlink_status(pathOf(relative), ec)))
    return WriteResult::failure(relative, fs::is_directory(pathOf(relative), ec) ? EISDIR : EACCES);
  wholeKept_.insert(std::string(relative));
  steps_.push_back({Step::Kind::Whole, std::string(relative), bytes.has_value(), 0, bytes.value_or("")});
  return {};
}

void Commit::keepAhead(const std::vector<std::string>& wholeFiles) {
  if (!refused()) return;
  for (const std::string& relative : wholeFiles)
    (void)beforeWhole(relative);  // one that cannot be read: its own write says the failure
}

WriteResult Commit::journalSteps() {
  if (steps_.size() == journaled_) return {};
  if (WriteResult w = store::replaceFile(JournalFile, encode(steps_)); !w) return w;
  journaled_ = steps_.size();
  return {};
}

void Commit::keepAhead(const SlotFile& file, const std::vector<std::int32_t>& slots) {
  if (!refused()) return;
  knowLength(file);
  for (const std::int32_t slot : slots)
    if (slot >= 1) (void)before(file, slot, 1);
}

WriteResult Commit::write(const SlotFile& file, std::int32_t slot, std::string_view bytes) {
  if (WriteResult r = refused(); !r) return r;
  if (slot < 1 || file.slotLength() == 0) return failed(WriteResult::failure(file.relative(), EINVAL));
  (void)before(file, slot, 1);
  if (WriteResult w = journalSteps(); !w) return failed(w);
  touched_.insert(file.relative());
  SlotFile out(file.relative(), file.slotLength());
  if (WriteResult w = out.writeSlot(slot, bytes, false); !w) return failed(w);
  return {};
}

WriteResult Commit::writeSlots(const SlotFile& file,
                               const std::vector<std::pair<std::int32_t, SlotBytes>>& slots) {
  if (slots.empty()) return refused();
  std::vector<std::int32_t> numbers;
  numbers.reserve(slots.size());
  for (const auto& [n, bytes] : slots) numbers.push_back(n);
  keepAhead(file, numbers);
  for (const auto& [n, bytes] : slots)
    if (WriteResult w = write(file, n, bytes); !w) return w;
  return {};
}

WriteResult Commit::cut(const SlotFile& file, std::int32_t slots) {
  if (WriteResult r = refused(); !r) return r;
  knowLength(file);
  const std::uint64_t keep = static_cast<std::uint64_t>(std::max(slots, 0)) * file.slotLength();
  const std::optional<std::uint64_t> size = io::sizeOfFile(file.relative());
  if (!size || *size <= keep) return {};
  // The tail cut off, kept as bytes (its slots' first bytes kept earlier win).
  const std::int32_t from = slots + 1;
  const std::int32_t count = file.slotCount() - slots;
  (void)before(file, from, count);
  if (WriteResult w = journalSteps(); !w) return failed(w);
  touched_.insert(file.relative());
  if (WriteResult w = io::truncateTo(file.relative(), keep); !w) return failed(w);
  return {};
}

WriteResult Commit::replaceFile(std::string_view relative, std::string_view bytes) {
  if (WriteResult r = refused(); !r) return r;
  if (WriteResult w = beforeWhole(relative); !w) return failed(w);
  if (WriteResult w = journalSteps(); !w) return failed(w);
  // Neither the file nor its folder synced now: finish() does, once for the whole save, and until
  // then the journal holds the old bytes.
  touched_.insert(std::string(relative));
  if (WriteResult w = io::replaceUnsynced(relative, bytes); !w) return failed(w);
  return {};
}

WriteResult Commit::writeCounter(std::string_view relative, std::int32_t count) {
  return replaceFile(relative, std::to_string(count) + "\r\n");
}

WriteResult Commit::writeCounters(const std::vector<CounterUpdate>& counters) {
  if (WriteResult r = refused(); !r) return r;
  for (const CounterUpdate& c : counters) (void)beforeWhole(c.file);
  for (const CounterUpdate& c : counters)
    if (WriteResult w = writeCounter(c.file, c.count); !w) return w;
  return {};
}

WriteResult Commit::writeValues(std::string_view relative, const std::vector<Value>& values) {
  return replaceFile(relative, formatValueLine(values));
}

WriteResult Commit::removeFile(std::string_view relative) {
  if (WriteResult r = refused(); !r) return r;
  if (WriteResult w = beforeWhole(relative); !w) return failed(w);
  if (WriteResult w = journalSteps(); !w) return failed(w);
  touched_.insert(std::string(relative));
  if (WriteResult w = store::removeFile(relative); !w) return failed(w);
  return {};
}

WriteResult Commit::cancel() {
  if (!open_ || done_) return {};
  (void)failed(WriteResult::failure(JournalFile, ECANCELED));
  return putBackFailed_ ? WriteResult::failure(JournalFile, EIO) : WriteResult{};
}

WriteResult Commit::finish() {
  if (!refusal_.ok()) return refusal_;
  if (done_) return {};
  std::set<std::string> folders;
  for (const std::string& f : touched_) {
    if (WriteResult w = io::sync(f, false); !w) return failed(w);
    folders.insert(folderOf(f));
  }
  for (const std::string& f : folders)
    if (WriteResult w = io::sync(f, true); !w) return failed(w);
  if (journaled_ > 0) {
    // The commit point: once the journal is gone, the next start keeps the save.
    if (WriteResult w = store::removeFile(JournalFile); !w) return failed(w);
    (void)io::sync("", true);  // not said: every file of the save is already on the disk
  }
  done_ = true;
  // The save is made: the next one may open while this one is still in scope.
  commitOpen() = false;
  open_ = false;
  return {};
}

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
  if (name.size() < 5 || name == JournalFile) return false;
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

JournalRepair repairJournal() {
  JournalRepair r;
  if (!journalThere()) return r;
  r.journal = shownPath(JournalFile);
  const std::optional<std::string> bytes = readFile(JournalFile);
  std::optional<std::vector<Commit::Step>> steps;
  if (bytes) steps = Commit::decode(*bytes);
  bool trusted = steps.has_value();
  if (trusted)
    for (const Commit::Step& s : *steps) trusted = trusted && isKeptFile(s.file);
  if (!trusted) return setJournalAside(JournalFile);
  r.failure = Commit::putBack(*steps);
  if (r.failure) r.failure = store::removeFile(JournalFile);
  if (r.failure) (void)io::sync("", true);
  r.outcome = r.failure ? JournalRepair::Outcome::TakenBack : JournalRepair::Outcome::Failed;
  return r;
}

}  // namespace store
