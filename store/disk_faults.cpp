// The tests' faults and simulated power cuts: the hook every write of the store passes (store/disk.h),
// and the disks a power cut leaves (store/files.h, "fault injection").
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <tuple>
#include <utility>
#include <vector>

#include "store/disk.h"
#include "store/files.h"
#include "store/folder_lock.h"
#include "store/stale_blocks.h"

namespace fs = std::filesystem;

namespace store {

namespace disk {

// ---- the system operations of a write, through the fault hook ------------------------------

struct FaultState {
  bool armed = false;
  Fault fault = Fault::Write;
  int nth = 0;
  int error = 0;
  int failNextWriteWith = 0;  // after a short write: the error the next write gives
  bool cutOff = false;        // a cut happened: the disk takes nothing more
  CutModel model = CutModel::Ordered;
  OperationCounts counts;
};

FaultState& faults() {
  static FaultState state;
  return state;
}

bool& diskSyncsMade() {
  static bool made = true;
  return made;
}

// ---- the disk's durable state, followed while a cut that loses what was not synced is armed ----
// Each file and folder of the data tree is known by an identity of its own (its inode, given a new
// identity whenever the store makes a file or folder, so that an inode the system hands out again
// is not taken for the old one). For each: a file's bytes as of its last sync (or as they were
// when the cut was armed), a folder's names as of its last sync; and, for a file removed or
// renamed over, its bytes then (what WrittenKept keeps of a file no name holds any more).
struct DurableTree {
  bool on = false;
  CutModel model = CutModel::Ordered;
  fs::path root;
  int rootId = 0;
  int nextId = 1;
  std::map<std::pair<dev_t, ino_t>, int> ids;
  struct Node {
    bool folder = false;
    std::optional<std::string> synced;                // a file: its bytes on the disk
    std::optional<std::map<std::string, int>> names;  // a folder: its names on the disk
    std::optional<std::string> lastWritten;           // a file no name holds any more
  };
  std::map<int, Node> nodes;
};

DurableTree& durable() {
  static DurableTree tree;
  return tree;
}

// The bytes of a file by its path, without the fault hook; nullopt when it cannot be read.
std::optional<std::string> bytesAt(const fs::path& path) {
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.ok()) return std::nullopt;
  std::string out;
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd.get(), buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) return out;
    out.append(buf, static_cast<std::size_t>(n));
  }
}

// Whether `path` lies under the followed tree's root (the root itself included).
bool followed(const fs::path& path) {
  const DurableTree& t = durable();
  if (!t.on) return false;
  const fs::path p = path.lexically_normal();
  auto b = p.begin();
  for (auto a = t.root.begin(); a != t.root.end(); ++a, ++b)
    if (b == p.end() || *a != *b) return false;
  return true;
}

// The identity of what `path` names; a new one when `made` (the store just made it) or unknown.
int identityOf(const fs::path& path, bool made, bool* isFolder = nullptr) {
  DurableTree& t = durable();
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return 0;
  const auto key = std::make_pair(st.st_dev, st.st_ino);
  auto it = t.ids.find(key);
  if (made || it == t.ids.end()) {
    const int id = t.nextId++;
    t.ids[key] = id;
    t.nodes[id].folder = S_ISDIR(st.st_mode);
    it = t.ids.find(key);
  }
  if (isFolder) *isFolder = S_ISDIR(st.st_mode);
  return it->second;
}

// The names a folder holds now, each with its identity (the lock file aside: it is no data).
std::map<std::string, int> namesIn(const fs::path& folder) {
  std::map<std::string, int> names;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    std::error_code e;
    if (!it->is_regular_file(e) && !it->is_directory(e)) continue;
    if (isFolderLockFile(it->path())) continue;
    names[toUtf8(it->path().filename())] = identityOf(it->path(), false);
  }
  return names;
}

// The whole tree taken as it stands for what the disk holds: what was there before the cut test's
// save was on the disk.
void followFrom(const fs::path& folder, int id) {
  DurableTree& t = durable();
  std::map<std::string, int> names = namesIn(folder);
  for (const auto& [name, child] : names) {
    const fs::path p = folder / fromUtf8(name);
    if (t.nodes[child].folder)
      followFrom(p, child);
    else
      t.nodes[child].synced = bytesAt(p).value_or(std::string());
  }
  t.nodes[id].names = std::move(names);
}

// The store made a file or folder: a new identity, never on the disk until synced.
void noteMade(const fs::path& path) {
  if (followed(path)) identityOf(path, true);
}

// A file or folder reached the disk: a file's bytes, a folder's names.
void noteSynced(const fs::path& path) {
  if (!followed(path)) return;
  bool folder = false;
  const int id = identityOf(path, false, &folder);
  if (id == 0) return;
  DurableTree::Node& node = durable().nodes[id];
  if (folder)
    node.names = namesIn(path);
  else
    node.synced = bytesAt(path).value_or(std::string());
}

// The bytes of the last file the store removed or renamed over, while followed: what the blocks a
// file takes later show where it was not synced (StaleBlocks).
struct FreedBlocks {
  bool on = false;
  std::string bytes;
};

FreedBlocks& freedBlocks() {
  static FreedBlocks freed;
  return freed;
}

// A file is about to lose its name (removed, or renamed over): its bytes, for WrittenKept and
// StaleBlocks.
void noteGoing(const fs::path& path) {
  if (freedBlocks().on) {
    std::error_code ec;
    if (fs::is_regular_file(fs::symlink_status(path, ec)))
      if (std::optional<std::string> bytes = bytesAt(path)) freedBlocks().bytes = std::move(*bytes);
  }
  if (!followed(path) || durable().model != CutModel::WrittenKept) return;
  bool folder = false;
  const int id = identityOf(path, false, &folder);
  if (id != 0 && !folder) durable().nodes[id].lastWritten = bytesAt(path);
}

// What the disk holds of the tree when the power comes back, as files and folders.
struct HeldFolder {
  std::map<std::string, HeldFolder> folders;
  std::map<std::string, std::string> files;
};

HeldFolder heldOf(int id, const std::map<int, fs::path>& seen, std::set<int>& visiting) {
  DurableTree& t = durable();
  HeldFolder held;
  const DurableTree::Node& node = t.nodes[id];
  if (!node.names || !visiting.insert(id).second) return held;  // a folder never synced holds nothing
  for (const auto& [name, child] : *node.names) {
    const DurableTree::Node& c = t.nodes[child];
    if (c.folder) {
      held.folders[name] = heldOf(child, seen, visiting);
      continue;
    }
    std::optional<std::string> bytes = c.synced;
    if (t.model == CutModel::WrittenKept) {
      if (auto at = seen.find(child); at != seen.end())
        bytes = bytesAt(at->second);
      else if (c.lastWritten)
        bytes = c.lastWritten;
    }
    held.files[name] = bytes.value_or(std::string());  // a file never synced: made, nothing in it
  }
  visiting.erase(id);
  return held;
}

// Where each identity of the tree is now (a file the store still names).
void seenUnder(const fs::path& folder, std::map<int, fs::path>& seen) {
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    std::error_code e;
    if (it->is_symlink(e)) continue;
    if (it->is_directory(e)) {
      seenUnder(it->path(), seen);
    } else if (it->is_regular_file(e)) {
      struct stat st {};
      if (::lstat(it->path().c_str(), &st) != 0) continue;
      if (auto id = durable().ids.find({st.st_dev, st.st_ino}); id != durable().ids.end())
        seen.emplace(id->second, it->path());
    }
  }
}

// Makes `folder` hold exactly `held` (the lock file left alone), without the fault hook.
void makeHeld(const fs::path& folder, const HeldFolder& held) {
  std::error_code ec;
  std::vector<fs::path> extra;
  for (fs::directory_iterator it(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const std::string name = toUtf8(it->path().filename());
    std::error_code e;
    const bool isFolder = it->is_directory(e) && !it->is_symlink(e);
    if (isFolderLockFile(it->path())) continue;
    if (isFolder ? !held.folders.contains(name) : !held.files.contains(name)) extra.push_back(it->path());
  }
  for (const fs::path& p : extra) fs::remove_all(p, ec);
  for (const auto& [name, sub] : held.folders) {
    const fs::path p = folder / fromUtf8(name);
    fs::create_directory(p, ec);
    makeHeld(p, sub);
  }
  for (const auto& [name, bytes] : held.files) {
    const fs::path p = folder / fromUtf8(name);
    if (bytesAt(p) == bytes) continue;
    Fd fd(::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    for (std::size_t done = 0; fd.ok() && done < bytes.size();) {
      const ssize_t n = ::write(fd.get(), bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
  }
}

bool& writesInPlaceKept() {
  static bool kept = false;
  return kept;
}

// StaleBlocks: every file under `folder` at its length now, its bytes those synced as far as they go,
// then the freed blocks' (zeros past them).
void showStaleBlocks(const fs::path& folder) {
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    std::error_code e;
    if (it->is_symlink(e) || isFolderLockFile(it->path())) continue;
    if (it->is_directory(e)) {
      showStaleBlocks(it->path());
      continue;
    }
    struct stat st {};
    if (!it->is_regular_file(e) || ::lstat(it->path().c_str(), &st) != 0) continue;
    const auto id = durable().ids.find({st.st_dev, st.st_ino});
    const std::optional<std::string> now = bytesAt(it->path());
    if (!now) continue;
    const std::optional<std::string> synced =
        id == durable().ids.end() ? now : durable().nodes[id->second].synced;
    const std::string& freed = freedBlocks().bytes;
    std::string held(now->size(), '\0');
    const bool kept = writesInPlaceKept();
    for (std::size_t i = 0; i < held.size(); ++i)
      held[i] = synced && i < synced->size() ? (kept ? (*now)[i] : (*synced)[i])
                : i < freed.size()           ? freed[i]
                                             : '\0';
    if (held == *now) continue;
    Fd fd(::open(it->path().c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC));
    for (std::size_t done = 0; fd.ok() && done < held.size();) {
      const ssize_t n = ::write(fd.get(), held.data() + done, held.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
  }
}

// The power comes back: the tree as the disk held it.
void powerBack() {
  DurableTree& t = durable();
  if (!t.on) return;
  if (t.model == CutModel::StaleBlocks) {
    showStaleBlocks(t.root);
    t = DurableTree{};
    return;
  }
  std::map<int, fs::path> seen;
  if (t.model == CutModel::WrittenKept) seenUnder(t.root, seen);
  std::set<int> visiting;
  const HeldFolder held = heldOf(t.rootId, seen, visiting);
  const fs::path root = t.root;
  t = DurableTree{};
  makeHeld(root, held);
}

// The one place a file or folder is flushed to the disk. After a cut nothing reaches it.
int flushToDisk(int fd, const fs::path& path, bool dataOnly) {
  if (faults().cutOff) {
    errno = faults().error;
    return -1;
  }
  const int flushed = !diskSyncsMade() ? 0 : dataOnly ? ::fdatasync(fd) : ::fsync(fd);
  if (flushed == 0) noteSynced(path);
  return flushed;
}

bool hits(Fault kind, int count) {
  const FaultState& f = faults();
  return f.armed && f.fault == kind && f.nth == count;
}

// After a cut nothing reaches the disk any more, the putting back of old bytes included.
bool cutOff() { return faults().cutOff; }
// One more write or rename went through: the cut falls after the Nth.
void stepDone() {
  FaultState& f = faults();
  if (f.armed && f.fault == Fault::Cut && f.counts.steps() == f.nth) f.cutOff = true;
}

// A file removed or cut short: a step too.
void removalDone() {
  ++faults().counts.removals;
  stepDone();
}

// ---- the disks that tear the sector a write was writing when the power went -----------------

bool tearsSectors(CutModel model) {
  return model == CutModel::TornSectorZeros || model == CutModel::TornSectorNoise ||
         model == CutModel::TornSectorTwoBytes;
}

// The write of `length` bytes at `at` of `fd` was the one the cut fell at: the sectors it touched
// are spoiled as the disk's model says (without the fault hook).
void tearWrite(int fd, off_t at, std::size_t length) {
  const CutModel model = faults().model;
  const std::uint64_t size = sizeOf(fd);
  const auto spoil = [fd](std::uint64_t from, std::string bytes) {
    for (std::size_t done = 0; done < bytes.size();) {
      const ssize_t n =
          ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(from + done));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return;
      done += static_cast<std::size_t>(n);
    }
  };
  const auto start = static_cast<std::uint64_t>(at), end = start + length;
  if (length == 0 || start >= size) return;
  if (model == CutModel::TornSectorTwoBytes) {
    constexpr std::uint64_t kSmall = 512;
    std::uint64_t from = end;
    if (end % kSmall == 0 || end + 2 > size) from = end >= 2 ? end - 2 : 0;
    spoil(from, std::string("\xA5\x5A", static_cast<std::size_t>(std::min<std::uint64_t>(2, size - from))));
    return;
  }
  const std::uint64_t sector = model == CutModel::TornSectorZeros ? 4096 : 512;
  std::uint64_t noise = 0x2545F4914F6CDD1Dull ^ start;
  for (std::uint64_t s = start / sector * sector; s < end && s < size; s += sector) {
    std::string bytes(static_cast<std::size_t>(std::min(sector, size - s)), '\0');
    if (model == CutModel::TornSectorNoise)
      for (char& c : bytes) {
        noise ^= noise << 13;
        noise ^= noise >> 7;
        noise ^= noise << 17;
        c = static_cast<char>(noise & 0xFF);
      }
    spoil(s, std::move(bytes));
  }
}

// A write went through: when the cut falls at it on a disk that tears sectors, they are torn.
void writeDone(int fd, off_t at, ssize_t written) {
  stepDone();
  if (written > 0 && faults().cutOff && tearsSectors(faults().model))
    tearWrite(fd, at, static_cast<std::size_t>(written));
}

int openForWriting(const fs::path& path, int flags) {
  FaultState& f = faults();
  if (hits(Fault::Open, ++f.counts.opens) || f.cutOff) {
    errno = f.error;
    return -1;
  }
  const bool making = (flags & O_CREAT) != 0 && followed(path) && ::access(path.c_str(), F_OK) != 0;
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
  if (fd >= 0 && making) noteMade(path);
  return fd;
}

ssize_t writeSome(int fd, const char* data, std::size_t length, off_t at) {
  FaultState& f = faults();
  if (f.cutOff) {
    errno = f.error;
    return -1;
  }
  const int count = ++f.counts.writes;
  if (f.failNextWriteWith != 0) {
    errno = f.failNextWriteWith;
    f.failNextWriteWith = 0;
    return -1;
  }
  if (hits(Fault::Write, count) || (hits(Fault::ShortWrite, count) && length < 2)) {
    errno = f.error;
    return -1;
  }
  if (hits(Fault::ShortWrite, count)) {
    f.failNextWriteWith = f.error;
    length /= 2;
  }
  const ssize_t written = ::pwrite(fd, data, length, at);
  writeDone(fd, at, written);
  return written;
}

ssize_t writeSomeParts(int fd, const iovec* parts, int count, off_t at) {
  FaultState& f = faults();
  if (f.cutOff) {
    errno = f.error;
    return -1;
  }
  const int n = ++f.counts.writes;
  std::size_t length = 0;
  for (int k = 0; k < count; ++k) length += parts[k].iov_len;
  if (f.failNextWriteWith != 0) {
    errno = f.failNextWriteWith;
    f.failNextWriteWith = 0;
    return -1;
  }
  if (hits(Fault::Write, n) || (hits(Fault::ShortWrite, n) && length < 2)) {
    errno = f.error;
    return -1;
  }
  ssize_t written = 0;
  if (hits(Fault::ShortWrite, n)) {
    // The first half of the bytes, wherever it ends.
    f.failNextWriteWith = f.error;
    std::vector<iovec> half(parts, parts + count);
    std::size_t left = length / 2;
    int used = 0;
    for (; used < count && left > 0; ++used) {
      half[static_cast<std::size_t>(used)].iov_len =
          std::min(half[static_cast<std::size_t>(used)].iov_len, left);
      left -= half[static_cast<std::size_t>(used)].iov_len;
    }
    written = ::pwritev(fd, half.data(), used, at);
  } else {
    written = ::pwritev(fd, parts, count, at);
  }
  writeDone(fd, at, written);
  return written;
}

int syncFile(int fd, const fs::path& path) {
  FaultState& f = faults();
  if (hits(Fault::Sync, ++f.counts.syncs) || f.cutOff) {
    errno = f.error;
    return -1;
  }
  return flushToDisk(fd, path);
}

int syncData(int fd, const fs::path& path) {
  FaultState& f = faults();
  if (hits(Fault::Sync, ++f.counts.syncs) || f.cutOff) {
    errno = f.error;
    return -1;
  }
  return flushToDisk(fd, path, true);
}

int renameFile(const fs::path& from, const fs::path& to) {
  FaultState& f = faults();
  if (f.cutOff) {
    errno = f.error;
    return -1;
  }
  if (hits(Fault::Rename, ++f.counts.renames)) {
    errno = f.error;
    return -1;
  }
  noteGoing(to);
  const int renamed = ::rename(from.c_str(), to.c_str());
  stepDone();
  return renamed;
}

int makeFolderAt(const fs::path& p) {
  FaultState& f = faults();
  if (f.cutOff) return f.error;
  if (hits(Fault::Open, ++f.counts.opens)) return f.error;
  if (::mkdir(p.c_str(), 0777) != 0 && errno != EEXIST) return errno != 0 ? errno : EIO;
  noteMade(p);
  ++f.counts.renames;  // a name made in its folder, where a power cut can fall
  stepDone();
  return 0;
}

int cutError() { return faults().error; }

bool slotReadFails(int* error) {
  FaultState& f = faults();
  if (!hits(Fault::Read, ++f.counts.reads)) return false;
  *error = f.error;
  return true;
}

void noteJournalPiece() { ++faults().counts.journalWrites; }

bool removalFails(int* error) {
  FaultState& f = faults();
  if (!hits(Fault::Remove, ++f.counts.removalsAsked)) return false;
  *error = f.error;
  return true;
}

// ---- a disk whose reads of given blocks fail ------------------------------------------------
// Each bad block: the file it lies in (its device and inode, so that the file read under another
// name or through another descriptor is the same) and its number.

struct BadBlocks {
  std::set<std::tuple<dev_t, ino_t, std::uint64_t>> blocks;
};

BadBlocks& badBlocks() {
  static BadBlocks bad;
  return bad;
}

void mendBadBlocks() { badBlocks() = BadBlocks{}; }

ssize_t readSome(int fd, char* out, std::size_t length, off_t at) {
  const BadBlocks& bad = badBlocks();
  struct stat st {};
  if (bad.blocks.empty() || length == 0 || at < 0 || ::fstat(fd, &st) != 0)
    return ::pread(fd, out, length, at);
  // The first bad block the read reaches: the bytes before it, or the error when it is the first.
  const auto first = static_cast<std::uint64_t>(at) / BadBlockBytes;
  const auto last = (static_cast<std::uint64_t>(at) + length - 1) / BadBlockBytes;
  const auto from = bad.blocks.lower_bound({st.st_dev, st.st_ino, first});
  if (from == bad.blocks.end() || std::get<0>(*from) != st.st_dev || std::get<1>(*from) != st.st_ino ||
      std::get<2>(*from) > last)
    return ::pread(fd, out, length, at);
  const std::uint64_t before = std::get<2>(*from) * BadBlockBytes;
  if (before <= static_cast<std::uint64_t>(at)) {
    errno = EIO;
    return -1;
  }
  return ::pread(fd, out, static_cast<std::size_t>(before - static_cast<std::uint64_t>(at)), at);
}

}  // namespace disk

using namespace disk;

// ---- fault injection -----------------------------------------------------------------------

void injectFault(Fault fault, int nth, int error) {
  durable() = DurableTree{};
  FaultState& f = faults();
  f = FaultState{};
  f.armed = true;
  f.fault = fault;
  f.nth = nth;
  f.error = error;
}

void injectCut(int nth, int error, CutModel model) {
  injectFault(Fault::Cut, nth, error);
  faults().model = model;
  // Only a data root set for the purpose is ever put back: never the working directory by default.
  if (model == CutModel::Ordered || tearsSectors(model) || !rootWasSet()) return;
  DurableTree& t = durable();
  t.on = true;
  t.model = model;
  t.root = root().lexically_normal();
  if (!t.root.has_filename() && t.root.has_parent_path() && t.root != t.root.root_path())
    t.root = t.root.parent_path();
  t.rootId = identityOf(t.root, true);
  followFrom(t.root, t.rootId);
}

void clearFault() {
  faults() = FaultState{};
  mendBadBlocks();
  powerBack();
}

void injectBadBlock(std::string_view relative, std::uint64_t block) {
  struct stat st {};
  if (::stat(pathOf(relative).c_str(), &st) == 0) badBlocks().blocks.insert({st.st_dev, st.st_ino, block});
}

OperationCounts operationCounts() { return faults().counts; }

void followFreedBlocks(bool on) {
  freedBlocks() = FreedBlocks{};
  freedBlocks().on = on;
}

void setDiskSyncs(bool made) { diskSyncsMade() = made; }

void keepWritesInPlaceOnStaleBlocks(bool on) { writesInPlaceKept() = on; }

}  // namespace store
