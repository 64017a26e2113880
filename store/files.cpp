#include "store/files.h"

#include "store/commit.h"
#include "store/folder_lock.h"
#include "store/io.h"
#include "store/slot_batch.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <new>
#include <set>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "base/codepage.h"
#include "base/convert.h"
#include "base/mapped_blocks.h"

namespace fs = std::filesystem;

namespace store {

namespace {

fs::path& rootPath() {
  static fs::path root;
  return root;
}

// Whether a data root was set (setRoot): a power cut that puts a tree back follows no other.
bool& rootSet() {
  static bool set = false;
  return set;
}

fs::path fromUtf8(std::string_view s) {
  return fs::path(std::u8string(reinterpret_cast<const char8_t*>(s.data()), s.size()));
}

std::string toUtf8(const fs::path& p) {
  std::u8string u = p.u8string();
  return std::string(reinterpret_cast<const char*>(u.data()), u.size());
}

// A file descriptor closed on every path out of a function.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() { close(); }
  int get() const { return fd_; }
  bool ok() const { return fd_ >= 0; }
  bool close() {
    if (fd_ < 0) return true;
    int r = ::close(fd_);
    fd_ = -1;
    return r == 0;
  }

 private:
  int fd_;
};

// ---- the system operations of a write, through the fault hook ------------------------------

struct FaultState {
  bool armed = false;
  Fault fault = Fault::Write;
  int nth = 0;
  int error = 0;
  int failNextWriteWith = 0;  // after a short write: the error the next write gives
  bool cutOff = false;        // a cut happened: the disk takes nothing more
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
    for (std::size_t i = 0; i < held.size(); ++i)
      held[i] = synced && i < synced->size() ? (*synced)[i] : i < freed.size() ? freed[i] : '\0';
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
int flushToDisk(int fd, const fs::path& path) {
  if (faults().cutOff) {
    errno = faults().error;
    return -1;
  }
  const int flushed = diskSyncsMade() ? ::fsync(fd) : 0;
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
  stepDone();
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

// Writes every byte, asking again for the rest after a short write. 0, or the error number.
int writeAll(int fd, std::string_view bytes, off_t at) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = writeSome(fd, bytes.data() + done, bytes.size() - done, at + static_cast<off_t>(done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno != 0 ? errno : EIO;
    }
    if (n == 0) return ENOSPC;  // no progress: the device takes nothing more
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

// The same without the fault hook, for putting old bytes back after a failed write.
void writeBack(int fd, std::string_view bytes, off_t at) {
  if (cutOff()) return;
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done, at + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

// Reads up to `length` bytes at `at`; fewer at the end of the file.
std::size_t readAt(int fd, char* out, std::size_t length, off_t at) {
  std::size_t done = 0;
  while (done < length) {
    ssize_t n = ::pread(fd, out + done, length - done, at + static_cast<off_t>(done));
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}

// Memory newly asked of the system is given page by page, each at its first touch, and those
// thousands of faults cost more than the read that touches them: a large block takes all its pages
// from the system at once before it is read into (nearly half the time of reading a register's
// files into new memory). The pages keep their bytes; a system that does not know the request
// refuses it, and the pages come at their first touch as before. A block in memory the program
// already holds (freed by a window closed, not yet given back) has its pages: asked for again, they
// would be walked one by one for nothing, which costs twice the read of a list opened again.
void takePagesAtOnce(char* bytes, std::size_t length) {
#ifdef MADV_POPULATE_WRITE
  if (length < (256u << 10)) return;
  // From the block's first whole page: the page it begins in comes at its first touch.
  const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  const std::size_t ahead = (page - reinterpret_cast<std::uintptr_t>(bytes) % page) % page;
  // Held when its first and last whole pages are: memory reused whole, not grown or given back.
  const std::size_t last = (length - ahead) / page * page - page;
  unsigned char first = 0, end = 0;
  if (::mincore(bytes + ahead, 1, &first) == 0 && ::mincore(bytes + ahead + last, 1, &end) == 0 &&
      (first & 1) && (end & 1))
    return;
  ::madvise(bytes + ahead, length - ahead, MADV_POPULATE_WRITE);
#else
  (void)bytes;
  (void)length;
#endif
}

// Reads `length` bytes at `at` into `out`, a block of this program's memory, as readAt does, and
// gives the block its pages first (takePagesAtOnce). A block of megabytes is read in pieces side by
// side, each on a thread of its own: the system zeroes each piece's new pages and copies its bytes
// on another processor, and a register's files come in a third of the time of one reader. The
// pieces begin on 2 MB boundaries of memory, so that no huge page is shared by two readers. What
// the file does not hold (it shrank under us) stops the count at the first piece cut short: the
// caller zeroes from there.
std::size_t readInto(int fd, char* out, std::size_t length, off_t at) {
  constexpr std::size_t kPiece = 4u << 20, kAlign = 2u << 20;
  constexpr unsigned kMaxReaders = 4;
  const unsigned processors = std::max(1u, std::thread::hardware_concurrency());
  const auto readers = static_cast<unsigned>(
      std::min<std::size_t>({length / kPiece, kMaxReaders, static_cast<std::size_t>(processors)}));
  if (readers < 2) {
    takePagesAtOnce(out, length);
    return readAt(fd, out, length, at);
  }
  struct Piece {
    std::size_t from = 0, length = 0, got = 0;
  };
  std::vector<Piece> pieces(readers);
  const auto base = reinterpret_cast<std::uintptr_t>(out);
  std::size_t from = 0;
  for (unsigned i = 0; i < readers; ++i) {
    std::size_t to = length;
    if (i + 1 < readers) {
      // The piece ends on the 2 MB boundary of memory nearest its even share.
      const std::size_t share = length / readers * (i + 1);
      to = static_cast<std::size_t>(((base + share + kAlign / 2) / kAlign) * kAlign - base);
      to = std::clamp(to, from, length);
    }
    pieces[i] = {from, to - from, 0};
    from = to;
  }
  auto read = [&](Piece& p) {
    takePagesAtOnce(out + p.from, p.length);
    p.got = readAt(fd, out + p.from, p.length, at + static_cast<off_t>(p.from));
  };
  std::vector<std::thread> others;
  others.reserve(readers - 1);
  for (unsigned i = 1; i < readers; ++i) {
    try {
      others.emplace_back(read, std::ref(pieces[i]));
    } catch (const std::system_error&) {
      // No thread to be had: this one reads the rest.
      for (unsigned j = i; j < readers; ++j) read(pieces[j]);
      break;
    }
  }
  read(pieces[0]);
  for (std::thread& t : others) t.join();
  std::size_t got = 0;
  for (const Piece& p : pieces) {
    got = p.from + p.got;
    if (p.got < p.length) break;
  }
  return got;
}

std::uint64_t sizeOf(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0 || st.st_size < 0) return 0;
  return static_cast<std::uint64_t>(st.st_size);
}

}  // namespace

void setRoot(const fs::path& root) {
  rootPath() = root;
  rootSet() = !root.empty();
}

const fs::path& root() {
  fs::path& r = rootPath();
  if (r.empty()) {
    std::error_code ec;
    r = fs::current_path(ec);
  }
  return r;
}

std::string shownPath(std::string_view relative) {
  std::string out;
  std::size_t i = 0;
  while (i <= relative.size()) {
    std::size_t j = relative.find_first_of("/\\", i);
    if (j == std::string_view::npos) j = relative.size();
    std::string_view part = relative.substr(i, j - i);
    if (!part.empty() && part != ".") {
      if (!out.empty()) out += '/';
      out += part;
    }
    i = j + 1;
  }
  return out;
}

// ---- what a write did ---------------------------------------------------------------------

WriteResult WriteResult::failure(std::string_view relative, int error) {
  WriteResult r;
  r.file_ = shownPath(relative);
  r.error_ = error != 0 ? error : EIO;
  return r;
}

WriteResult WriteResult::fileFull(std::string_view relative) { return failure(relative, FileFullError); }

std::string WriteResult::reason() const { return ok() ? std::string() : reasonText(error_); }

std::string reasonText(int error) {
  switch (error) {
    case ENOSPC: return "il n'y a plus de place sur le disque";
    case EDQUOT: return "le quota d'espace disque est atteint";
    case EACCES:
    case EPERM: return "l'accès est refusé";
    case EROFS: return "le disque est en lecture seule";
    case EISDIR: return "un dossier porte ce nom";
    case ENOTDIR: return "un élément du chemin n'est pas un dossier";
    case ENOENT: return "le dossier n'existe pas";
    case EIO: return "erreur de lecture ou d'écriture sur le disque";
    case EMFILE:
    case ENFILE: return "trop de fichiers sont ouverts";
    case ENAMETOOLONG: return "le nom est trop long";
    case EFBIG: return "le fichier est trop grand";
    case EEXIST: return "un fichier de ce nom existe déjà";
    case EBUSY:
    case ETXTBSY: return "le fichier est occupé";
    case EMSGSIZE: return "la fiche est trop longue pour ce fichier";
    case DeletedRecordError: return "cette fiche a été effacée";
    case FileFullError: return "il a atteint son dernier numéro de fiche";
    case JournalLeftError: return "un enregistrement interrompu n'a pas encore pu être repris";
    case JournalGoneError:
      return "il a été repris ou effacé par ailleurs pendant l'enregistrement (une autre copie du logiciel "
             "ouverte sur le même dossier ?)";
    case ENOSYS: return "le système ne connaît pas cette opération";
    case EOPNOTSUPP: return "le disque ne permet pas cette opération";
    case EXDEV: return "le fichier ne peut pas passer d'un disque à un autre";
    case ENXIO:
    case ENODEV: return "le disque n'est pas branché ou n'est plus accessible";
    case ETIMEDOUT: return "le disque ne répond plus";
    case ENOTCONN:
    case ESTALE:
    case ECONNRESET:
    case ENETDOWN:
    case ENETUNREACH:
    case EHOSTUNREACH: return "le disque réseau n'est plus accessible";
    case EAGAIN: return "le système est momentanément occupé";
    case EINTR: return "l'opération a été interrompue";
    case ECANCELED: return "l'opération a été annulée";
    case EALREADY: return "l'opération est déjà en cours ou terminée";
    case ENOTEMPTY: return "le dossier n'est pas vide";
    case ELOOP: return "le chemin tourne en rond (trop de liens)";
    case EINVAL: return "la demande a été refusée par le système";
    case EFAULT: return "erreur interne du logiciel";
    case ENOMEM: return "la mémoire manque";
    case EOVERFLOW: return "le fichier est trop grand pour être lu";
    case ENOLCK: return "le fichier ne peut pas être verrouillé";
    case EBADF: return "le fichier n'est plus ouvert";
    case EILSEQ: return "le nom contient un caractère que le disque refuse";
    case EMLINK: return "le dossier ne peut pas contenir davantage d'éléments";
    // Never the system's own words, which are in English.
    default: return "erreur système " + std::to_string(error);
  }
}

fs::path pathOf(std::string_view relative) {
  fs::path p = root();
  std::size_t i = 0;
  while (i <= relative.size()) {
    std::size_t j = relative.find_first_of("/\\", i);
    if (j == std::string_view::npos) j = relative.size();
    std::string_view part = relative.substr(i, j - i);
    if (!part.empty() && part != ".") p /= fromUtf8(part);
    i = j + 1;
  }
  return p;
}

// ---- whole files -------------------------------------------------------------------------

std::optional<std::string> readFile(std::string_view relative) {
  Fd fd(::open(pathOf(relative).c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.ok()) return std::nullopt;
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  std::string out;
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd.get(), buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    if (n == 0) break;
    out.append(buf, static_cast<std::size_t>(n));
  }
  return out;
}

namespace {

// A hidden name beside the target, unique to this process and this write.
fs::path temporaryBeside(const fs::path& target) {
  static std::atomic<unsigned> sequence{0};
  return target.parent_path() / fromUtf8("." + toUtf8(target.filename()) + ".tmp" +
                                         std::to_string(::getpid()) + "-" + std::to_string(sequence++));
}

UnsureFileTeller& unsureFileTeller() {
  static UnsureFileTeller teller = nullptr;
  return teller;
}

// A whole file replaced through a temporary beside it; the temporary and the folder synced only
// when `synced` (a commit syncs them once, at its end). When the folder's sync fails after the
// rename, the file is whole under its new name and `unconfirmed` receives the system's error.
WriteResult replaceThroughTemporary(std::string_view relative, std::string_view bytes, bool synced,
                                    int* unconfirmed = nullptr) {
  const fs::path target = pathOf(relative);
  const fs::path folder = target.parent_path();
  std::error_code ec;
  if (fs::is_directory(target, ec)) return WriteResult::failure(relative, EISDIR);
  const fs::path temp = temporaryBeside(target);
  {
    Fd fd(openForWriting(temp, O_WRONLY | O_CREAT | O_EXCL | O_TRUNC));
    if (!fd.ok()) return WriteResult::failure(relative, errno);
    int error = writeAll(fd.get(), bytes, 0);
    if (error == 0 && synced && syncFile(fd.get(), temp) != 0) error = errno;
    if (!fd.close() && error == 0) error = errno;
    if (error != 0) {
      if (!cutOff()) ::unlink(temp.c_str());
      return WriteResult::failure(relative, error);
    }
  }
  if (renameFile(temp, target) != 0) {
    const int error = errno;
    if (!cutOff()) ::unlink(temp.c_str());
    return WriteResult::failure(relative, error);
  }
  if (!synced) return {};
  // The rename made durable. When the disk does not confirm it, the file is whole under either
  // name: the write is not undone, its caller says it unsure.
  const int error = syncFolder(folder);
  if (unconfirmed) *unconfirmed = error;
  return {};
}

}  // namespace

void tellUnsureFilesThrough(UnsureFileTeller teller) { unsureFileTeller() = teller; }

WriteResult replaceFile(std::string_view relative, std::string_view bytes) {
  int unconfirmed = 0;
  WriteResult w = replaceThroughTemporary(relative, bytes, true, &unconfirmed);
  // Said once, now: the sync is not tried again (a disk that failed a flush may have dropped what
  // it held and still confirm the next one).
  if (w && unconfirmed != 0 && unsureFileTeller())
    unsureFileTeller()(WriteResult::failure(relative, unconfirmed));
  return w;
}

int copyFileWhole(const fs::path& from, const fs::path& to, int& unconfirmed) {
  unconfirmed = 0;
  std::error_code ec;
  if (fs::is_directory(to, ec)) return EISDIR;
  Fd in(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
  if (!in.ok()) return errno != 0 ? errno : EIO;
  const fs::path temp = temporaryBeside(to);
  {
    Fd out(openForWriting(temp, O_WRONLY | O_CREAT | O_EXCL | O_TRUNC));
    if (!out.ok()) return errno != 0 ? errno : EIO;
    int error = 0;
    std::string block(1 << 16, '\0');
    off_t at = 0;
    for (;;) {
      const ssize_t n = ::read(in.get(), block.data(), block.size());
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        error = errno != 0 ? errno : EIO;
        break;
      }
      if (n == 0) break;
      if ((error = writeAll(out.get(), std::string_view(block.data(), static_cast<std::size_t>(n)), at)) != 0)
        break;
      at += static_cast<off_t>(n);
    }
    if (error == 0 && syncFile(out.get(), temp) != 0) error = errno;
    if (!out.close() && error == 0) error = errno;
    if (error != 0) {
      if (!cutOff()) ::unlink(temp.c_str());
      return error;
    }
  }
  if (renameFile(temp, to) != 0) {
    const int error = errno;
    if (!cutOff()) ::unlink(temp.c_str());
    return error;
  }
  unconfirmed = syncFolder(to.parent_path());
  return 0;
}

int syncFolder(const fs::path& folder) {
  Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dir.ok()) return errno != 0 ? errno : EIO;
  if (syncFile(dir.get(), folder) != 0) return errno != 0 ? errno : EIO;
  return 0;
}

bool fileExists(std::string_view relative) {
  std::error_code ec;
  return fs::is_regular_file(pathOf(relative), ec);
}

WriteResult removeFile(std::string_view relative) {
  const fs::path p = pathOf(relative);
  if (cutOff()) return WriteResult::failure(relative, faults().error);
  std::error_code ec;
  if (fs::is_directory(p, ec)) return WriteResult::failure(relative, EISDIR);
  noteGoing(p);
  const bool removed = fs::remove(p, ec);
  // A path through a file names no file: none remains.
  if (ec && ec != std::errc::not_a_directory && ec != std::errc::no_such_file_or_directory)
    return WriteResult::failure(relative, ec.value());
  if (fs::exists(fs::symlink_status(p, ec))) return WriteResult::failure(relative, EBUSY);
  if (removed) removalDone();
  return {};
}

namespace {

// ".NAME.tmpPID-N": the process that wrote it, or 0 when the name is not of that form.
long temporaryOwner(const std::string& name) {
  if (name.size() < 2 || name[0] != '.') return 0;
  const std::size_t tmp = name.rfind(".tmp");
  if (tmp == std::string::npos || tmp < 2) return 0;
  const std::size_t dash = name.find('-', tmp);
  auto digits = [&](std::size_t from, std::size_t to) {
    if (from >= to) return false;
    for (std::size_t k = from; k < to; ++k)
      if (name[k] < '0' || name[k] > '9') return false;
    return true;
  };
  if (dash == std::string::npos || !digits(tmp + 4, dash) || !digits(dash + 1, name.size())) return 0;
  if (dash - (tmp + 4) > 9) return 0;
  return std::stol(name.substr(tmp + 4, dash - tmp - 4));
}

}  // namespace

bool isTemporaryFile(const fs::path& file) { return temporaryOwner(toUtf8(file.filename())) > 0; }

int removeInterruptedTemporaries() { return removeInterruptedTemporaries(root()); }

int removeInterruptedTemporaries(const fs::path& folder) {
  int removed = 0;
  std::error_code ec;
  fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
  for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    std::error_code e;
    if (!it->is_regular_file(e)) continue;
    const long owner = temporaryOwner(toUtf8(it->path().filename()));
    if (owner <= 0) continue;
    // A replace of another program still running on this folder keeps its file.
    if (owner != ::getpid() && (::kill(static_cast<pid_t>(owner), 0) == 0 || errno == EPERM)) continue;
    noteGoing(it->path());
    if (fs::remove(it->path(), e)) ++removed;
  }
  return removed;
}

// ---- value lines -------------------------------------------------------------------------

Value Value::number(double x) { return Value{base::numberText(x), false}; }
Value Value::string(std::string text) { return Value{std::move(text), true}; }
Value Value::empty() { return Value{}; }
double Value::asNumber() const { return base::val(text); }

std::vector<Value> parseValueLine(std::string_view bytes) {
  std::string_view line = bytes.substr(0, bytes.find_first_of("\r\n"));
  std::vector<Value> values;
  if (base::trim(line).empty()) return values;
  std::size_t i = 0;
  for (;;) {
    while (i < line.size() && line[i] == ' ') ++i;
    Value v;
    if (i < line.size() && line[i] == '"') {
      std::size_t close = line.find('"', i + 1);
      if (close == std::string_view::npos) close = line.size();
      v.text = base::fromCp1252(line.substr(i + 1, close - i - 1));
      v.quoted = true;
      i = close + 1;
      // Whatever stands between the closing quote and the next comma is not part of the value.
      std::size_t comma = i < line.size() ? line.find(',', i) : std::string_view::npos;
      i = comma == std::string_view::npos ? line.size() + 1 : comma;
    } else {
      std::size_t comma = line.find(',', i);
      if (comma == std::string_view::npos) comma = line.size();
      v.text = base::fromCp1252(base::trim(line.substr(i, comma - i)));
      i = comma;
    }
    values.push_back(std::move(v));
    if (i >= line.size()) break;  // no comma follows: the last value
    ++i;                          // past the comma; a value (perhaps empty) follows it
  }
  return values;
}

std::string formatValueLine(const std::vector<Value>& values) {
  std::string out;
  for (std::size_t k = 0; k < values.size(); ++k) {
    if (k > 0) out += ',';
    const Value& v = values[k];
    if (v.quoted) {
      // A double quote would end the text early when read back, and a line break would end the
      // line: both are replaced so that the values after it keep their places.
      std::string text = base::toCp1252(v.text);
      for (char& c : text) {
        if (c == '"') c = '\'';
        if (c == '\r' || c == '\n') c = ' ';
      }
      out += '"' + text + '"';
    } else {
      std::string text = base::toCp1252(v.text);
      for (char& c : text)
        if (c == ',' || c == '"' || c == '\r' || c == '\n') c = ' ';
      out += text;
    }
  }
  out += "\r\n";
  return out;
}

std::vector<Value> readValues(std::string_view relative, std::size_t count, std::size_t* found) {
  std::vector<Value> values;
  if (auto bytes = readFile(relative)) values = parseValueLine(*bytes);
  if (found) *found = std::min(values.size(), count);
  values.resize(count);
  return values;
}

WriteResult writeValues(std::string_view relative, const std::vector<Value>& values) {
  return replaceFile(relative, formatValueLine(values));
}

// ---- counters ----------------------------------------------------------------------------

std::int32_t readCounter(std::string_view relative) {
  double x = readValues(relative, 1)[0].asNumber();
  // A count is never negative; a damaged file must not send writers before record 1.
  if (!(x > 0)) return 0;
  std::int64_t n = base::roundEven(x);
  if (n > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(n);
}

WriteResult writeCounter(std::string_view relative, std::int32_t count) {
  return replaceFile(relative, std::to_string(count) + "\r\n");
}

WriteResult writeCounters(const std::vector<CounterUpdate>& counters, std::vector<std::string>* notPutBack) {
  std::vector<std::optional<std::string>> old;
  for (const auto& c : counters) {
    old.push_back(readFile(c.file));
    WriteResult r = writeCounter(c.file, c.count);
    if (r) continue;
    old.pop_back();
    for (std::size_t k = old.size(); k-- > 0;) {
      const std::string_view file = counters[k].file;
      const WriteResult back = old[k] ? replaceFile(file, *old[k]) : removeFile(file);
      if (!back && notPutBack) notPutBack->push_back(shownPath(file));
    }
    return r;
  }
  return {};
}

// ---- random-access files ---------------------------------------------------------------

SlotFile::SlotFile(std::string_view relative, std::size_t slotLength)
    : relative_(relative), path_(pathOf(relative)), slotLength_(slotLength) {}

std::int32_t SlotFile::slotCount() const {
  if (slotLength_ == 0) return 0;
  Fd fd(::open(path_.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.ok()) return 0;
  std::uint64_t slots = (sizeOf(fd.get()) + slotLength_ - 1) / slotLength_;
  return static_cast<std::int32_t>(std::min<std::uint64_t>(slots, std::numeric_limits<std::int32_t>::max()));
}

SlotBytes SlotFile::read(std::int32_t slot, int* error) const { return SlotBytes(readBytes(slot, error)); }

std::string SlotFile::readBytes(std::int32_t slot, int* error) const {
  std::string out(slotLength_, '\0');
  if (error) *error = 0;
  if (slot < 1 || slotLength_ == 0) return out;
  if (FaultState& f = faults(); hits(Fault::Read, ++f.counts.reads)) {
    if (error) *error = f.error;
    return out;
  }
  Fd fd(::open(path_.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.ok()) {
    if (error && errno != ENOENT) *error = errno != 0 ? errno : EIO;
    return out;
  }
  errno = 0;
  const std::size_t got = readAt(fd.get(), out.data(), slotLength_,
                                 static_cast<off_t>(static_cast<std::uint64_t>(slot - 1) * slotLength_));
  // Fewer bytes than a slot at the end of the file is not a failure; a refused read is.
  if (got < slotLength_ && errno != 0) {
    std::fill(out.begin(), out.end(), '\0');
    if (error) *error = errno;
  }
  return out;
}

WriteResult SlotFile::write(std::int32_t slot, std::string_view bytes) {
  return writeSlot(slot, bytes, true);
}

WriteResult SlotFile::writeSlot(std::int32_t slot, std::string_view bytes, bool synced) {
  if (slot < 1 || slotLength_ == 0) return WriteResult::failure(relative_, EINVAL);
  bytes = bytes.substr(0, slotLength_);
  Fd fd(openForWriting(path_, O_RDWR | O_CREAT));
  if (!fd.ok()) {
    const int error = errno;
    std::error_code ec;
    return WriteResult::failure(relative_, fs::is_directory(path_, ec) ? EISDIR : error);
  }
  const std::uint64_t start = static_cast<std::uint64_t>(slot - 1) * slotLength_;
  const std::uint64_t size = sizeOf(fd.get());
  // What the file holds of the slot, to put back if the write fails part-way.
  std::string old;
  if (size > start) {
    old.assign(static_cast<std::size_t>(std::min<std::uint64_t>(size - start, slotLength_)), '\0');
    old.resize(readAt(fd.get(), old.data(), old.size(), static_cast<off_t>(start)));
  }
  std::string data(bytes);
  if (size < start + slotLength_) {
    // A new slot, or the incomplete tail of a truncated file: the slot is written whole, what the
    // file held of it kept, zeros for the rest. The gap before it reads as zeros too.
    std::string slotBytes(slotLength_, '\0');
    slotBytes.replace(0, old.size(), old);
    slotBytes.replace(0, data.size(), data);
    data = std::move(slotBytes);
  }
  int error = writeAll(fd.get(), data, static_cast<off_t>(start));
  if (error == 0 && synced && syncFile(fd.get(), path_) != 0) error = errno;
  if (error != 0) {
    // Never half old, half new: the old bytes go back, and a slot the file did not hold is cut off.
    writeBack(fd.get(), old, static_cast<off_t>(start));
    if (size < start + slotLength_ && !cutOff())
      if (::ftruncate(fd.get(), static_cast<off_t>(size)) != 0) {
      }
    flushToDisk(fd.get(), path_);
    return WriteResult::failure(relative_, error);
  }
  if (!fd.close()) return WriteResult::failure(relative_, errno);
  return {};
}

std::vector<std::pair<std::int32_t, std::string>> uncountedMarks(const SlotFile& file,
                                                                 std::string_view counter,
                                                                 std::size_t keyOffset) {
  const std::int32_t counted = std::max(readCounter(counter), 0);
  const std::int32_t slots = file.slotCount();
  std::vector<std::pair<std::int32_t, std::string>> marked;
  if (slots <= counted || keyOffset + 3 > file.slotLength()) return marked;
  file.scan(counted + 1, slots - counted, [&](std::int32_t n, Slot slot) {
    const std::string_view bytes = SlotFile::bytesOf(slot);
    if (bytes.substr(keyOffset, 3) == "@@@") return;
    std::string r(bytes);
    r.replace(keyOffset, 3, "@@@");
    marked.emplace_back(n, std::move(r));
  });
  return marked;
}

WriteResult retireUncounted(Commit& commit, const SlotFile& file, std::string_view counter,
                            std::size_t keyOffset) {
  return commit.writeSlots(file, uncountedMarks(file, counter, keyOffset));
}

WriteResult SlotFile::cut(std::int32_t slots) {
  if (cutOff()) return WriteResult::failure(relative_, faults().error);
  Fd fd(::open(path_.c_str(), O_RDWR | O_CLOEXEC));
  if (!fd.ok()) return errno == ENOENT ? WriteResult{} : WriteResult::failure(relative_, errno);
  const std::uint64_t size = sizeOf(fd.get());
  const std::uint64_t keep =
      std::min<std::uint64_t>(size, static_cast<std::uint64_t>(std::max(slots, 0)) * slotLength_);
  if (keep >= size) return {};
  if (::ftruncate(fd.get(), static_cast<off_t>(keep)) != 0 || flushToDisk(fd.get(), path_) != 0)
    return WriteResult::failure(relative_, errno);
  removalDone();
  return {};
}

std::vector<SlotBytes> SlotFile::readRange(std::int32_t first, std::int32_t count) const {
  std::vector<SlotBytes> out;
  if (count <= 0) return out;
  out.reserve(static_cast<std::size_t>(count));
  scan(first, count, [&](std::int32_t, Slot slot) { out.push_back(SlotBytes(slot.bytes_)); });
  return out;
}

namespace {

// A block read whole from its file of at least this many bytes is a mapping of the program's own,
// in huge pages (base/mapped_blocks.h): the huge pages come from the system 2 MB at a time instead
// of 4 KB. On a virtual machine, a page the program never held costs once to the system's copy that
// reads into it and once more at the program's first look at it; for a register's block of 20 MB,
// that is tens of milliseconds, two or three times the read itself. Given back, the block is kept
// with its pages until the program rests: a window opened again reads into the memory it left.
constexpr std::size_t HugeBlock = std::size_t{4} << 20;

}  // namespace

SlotBytes::Bytes SlotBytes::takeBytes(std::size_t bytes, bool read) {
  if (bytes == 0) return Bytes(nullptr, GiveBack{});
  if (read && bytes >= HugeBlock) {
    const base::MappedBlock block = base::takeMappedBlock(bytes);
    return Bytes(block.bytes, GiveBack{block.length});
  }
  auto* p = static_cast<char*>(std::malloc(bytes));
  if (!p) throw std::bad_alloc();
  return Bytes(p, GiveBack{});
}

void GivenBackBytes::operator()(char* bytes) const {
  if (mapped > 0)
    base::keepMappedBlock({bytes, mapped});
  else
    std::free(bytes);
}

SlotBytes SlotFile::readBlock(std::int32_t first, std::int32_t count) const {
  SlotBytes out;
  readBlockInto(first, count, out);
  return out;
}

void SlotFile::readBlockInto(std::int32_t first, std::int32_t count, SlotBytes& block) const {
  const auto total = static_cast<std::uint64_t>(std::max(count, 0)) * slotLength_;
  if (total == 0 || total > static_cast<std::uint64_t>(std::numeric_limits<std::ptrdiff_t>::max())) {
    block.clear();
    return;
  }
  // The read writes the bytes in place, and only those it does not reach are zeroed: the block is
  // never filled with zeros first.
  char* const out = block.overwrittenWhole(static_cast<std::size_t>(total));
  // Slots before slot 1 have no bytes.
  const std::int64_t skip =
      first < 1 ? std::min<std::int64_t>(count, 1 - static_cast<std::int64_t>(first)) : 0;
  const std::size_t from = static_cast<std::size_t>(skip) * slotLength_;
  std::size_t got = 0;
  Fd fd(skip >= count ? -1 : ::open(path_.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.ok()) {
    const std::uint64_t size = sizeOf(fd.get());
    const std::uint64_t start = static_cast<std::uint64_t>(first + skip - 1) * slotLength_;
    if (start < size) {
      const std::uint64_t want = std::min<std::uint64_t>(total - from, size - start);
      // A file that shrank under us leaves zeros.
      got = readInto(fd.get(), out + from, static_cast<std::size_t>(want), static_cast<off_t>(start));
    }
  }
  std::memset(out, 0, from);
  std::memset(out + from + got, 0, static_cast<std::size_t>(total) - from - got);
}

namespace {

// Hands slots first (>= 1) to last that the open file of `size` bytes holds to f(slot, bytes,
// held); returns the number of the first slot not handed.
template <class F>
std::int64_t eachHeldIn(int fd, std::uint64_t size, std::size_t slotLength, std::int64_t first,
                        std::int64_t last, F&& f) {
  std::int64_t slot = first;
  // The file is read in one sequential pass, a few hundred kilobytes at a time, into one buffer
  // small enough to stay in the processor's cache while `f` reads it. The buffer is kept for the
  // next scan of this thread (a scan inside `f` takes its own).
  const std::size_t perChunk = std::max<std::size_t>(1, (256u << 10) / std::max<std::size_t>(1, slotLength));
  static thread_local std::string kept;
  static thread_local int depth = 0;
  std::string own;
  std::string& buffer = depth == 0 ? kept : own;
  struct Depth {
    int& d;
    ~Depth() { --d; }
  } inScan{++depth};
  while (slot <= last) {
    const std::uint64_t start = static_cast<std::uint64_t>(slot - 1) * slotLength;
    if (start >= size) break;
    // The slots of this chunk that the file holds, the last of them perhaps cut short.
    const auto held = static_cast<std::int64_t>(
        std::min<std::uint64_t>((size - start + slotLength - 1) / slotLength, perChunk));
    const std::int64_t n = std::min<std::int64_t>(held, last - slot + 1);
    const std::size_t bytes = static_cast<std::size_t>(n) * slotLength;
    const std::uint64_t want = std::min<std::uint64_t>(bytes, size - start);
    if (buffer.size() < bytes) buffer.resize(bytes);
    const std::size_t got =
        readAt(fd, buffer.data(), static_cast<std::size_t>(want), static_cast<off_t>(start));
    std::fill(buffer.begin() + static_cast<std::ptrdiff_t>(got),
              buffer.begin() + static_cast<std::ptrdiff_t>(bytes), '\0');
    for (std::size_t at = 0; at < got; at += slotLength, ++slot)
      f(static_cast<std::int32_t>(slot), std::string_view(buffer).substr(at, slotLength),
        std::min(slotLength, got - at));
    if (got < want) break;  // the file shrank under us
  }
  return slot;
}

}  // namespace

template <class F>
std::int64_t SlotFile::eachHeld(std::int64_t first, std::int64_t last, F&& f) const {
  Fd fd(slotLength_ == 0 || first > last ? -1 : ::open(path_.c_str(), O_RDONLY | O_CLOEXEC));
  const std::uint64_t size = fd.ok() ? sizeOf(fd.get()) : 0;
  return eachHeldIn(fd.get(), size, slotLength_, first, last, std::forward<F>(f));
}

void SlotFile::scan(std::int32_t first, std::int32_t count,
                    const std::function<void(std::int32_t, Slot)>& f) const {
  if (count <= 0) return;
  const std::string zeroBytes(slotLength_, '\0');
  const Slot zeroSlot(zeroBytes);
  const std::int64_t last = static_cast<std::int64_t>(first) + count - 1;
  std::int64_t slot = first;
  // Slots before slot 1 have no bytes.
  for (; slot < 1 && slot <= last; ++slot) f(static_cast<std::int32_t>(slot), zeroSlot);
  slot =
      eachHeld(slot, last, [&](std::int32_t n, std::string_view bytes, std::size_t) { f(n, Slot(bytes)); });
  // Slots beyond the end of the file read as zeros.
  for (; slot <= last; ++slot) f(static_cast<std::int32_t>(slot), zeroSlot);
}

std::int32_t SlotFile::scanHeld(std::int32_t most,
                                const std::function<void(std::int32_t, Slot, std::size_t)>& f) const {
  return static_cast<std::int32_t>(
      eachHeld(1, most,
               [&](std::int32_t n, std::string_view bytes, std::size_t held) { f(n, Slot(bytes), held); }) -
      1);
}

std::int32_t SlotFile::scanHeldOf(std::span<const std::int32_t> wanted, std::int32_t most,
                                  const std::function<void(std::int32_t, Slot, std::size_t)>& f) const {
  Fd fd(slotLength_ == 0 || most <= 0 ? -1 : ::open(path_.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.ok()) return 0;
  const std::uint64_t size = sizeOf(fd.get());
  const auto slots = static_cast<std::int32_t>(
      std::min<std::uint64_t>((size + slotLength_ - 1) / slotLength_, static_cast<std::uint64_t>(most)));
  const auto hand = [&](std::int32_t n, std::string_view bytes, std::size_t held) {
    f(n, Slot(bytes), held);
  };
  // Each run of neighbouring slots in one read.
  for (std::size_t i = 0; i < wanted.size();) {
    const std::int32_t from = std::max(wanted[i], 1);
    std::size_t j = i + 1;
    while (j < wanted.size() && wanted[j] == wanted[j - 1] + 1) ++j;
    const std::int32_t to = std::min(wanted[j - 1], slots);
    if (from <= to) eachHeldIn(fd.get(), size, slotLength_, from, to, hand);
    i = j;
  }
  return slots;
}

// ---- folders -----------------------------------------------------------------------------

WriteResult makeFolder(std::string_view relative) {
  std::error_code ec;
  if (fs::is_directory(pathOf(relative), ec)) return {};
  // Each missing folder from the top down, its parent synced once it is named there: a power cut
  // never loses a folder (and the files written into it) that was said made.
  std::vector<std::string> missing;
  for (std::string f = shownPath(relative); !f.empty() && !fs::is_directory(pathOf(f), ec);) {
    missing.push_back(f);
    const std::size_t slash = f.rfind('/');
    f = slash == std::string::npos ? std::string() : f.substr(0, slash);
  }
  for (auto f = missing.rbegin(); f != missing.rend(); ++f) {
    const std::size_t slash = f->rfind('/');
    WriteResult w = io::makeFolder(*f);
    if (w) w = io::sync(slash == std::string::npos ? std::string() : f->substr(0, slash), true);
    if (!w) return WriteResult::failure(relative, w.error());
  }
  return {};
}

WriteResult emptyFolder(std::string_view relative) {
  const fs::path p = pathOf(relative);
  if (cutOff()) return WriteResult::failure(relative, faults().error);
  std::error_code ec;
  if (!fs::is_directory(p, ec)) return WriteResult::failure(relative, fs::exists(p, ec) ? ENOTDIR : ENOENT);
  fs::directory_iterator it(p, ec);
  if (ec) return WriteResult::failure(relative, ec.value());
  WriteResult result;
  // Every file is tried, even after one that cannot be deleted.
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    std::error_code e;
    if (it->is_directory(e)) continue;
    noteGoing(it->path());
    if ((!fs::remove(it->path(), e) || e) && result.ok())
      result = WriteResult::failure(std::string(relative) + "/" + toUtf8(it->path().filename()),
                                    e ? e.value() : EBUSY);
  }
  if (ec && result.ok()) return WriteResult::failure(relative, ec.value());
  return result;
}

std::vector<std::string> listFiles(std::string_view relative) {
  std::vector<std::string> names;
  std::error_code ec;
  fs::directory_iterator it(pathOf(relative), ec);
  if (ec) return names;
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    std::error_code e;
    if (it->is_regular_file(e)) names.push_back(toUtf8(it->path().filename()));
  }
  std::sort(names.begin(), names.end());
  return names;
}

// ---- reading counted records ---------------------------------------------------------------

std::int32_t countedRecords(std::string_view counter, const SlotFile& records) {
  const std::int32_t counted = readCounter(counter);  // never negative
  return counted > 0 ? std::min(counted, records.slotCount()) : 0;
}

// ---- appending -----------------------------------------------------------------------------

std::int32_t nextRecordNo(std::string_view counter, const SlotFile& records) {
  const std::int32_t last = std::max(readCounter(counter), records.slotCount());
  if (last >= std::numeric_limits<std::int32_t>::max()) return 0;
  return last + 1;
}

WriteResult roomFor(std::string_view counter, const SlotFile& records, std::int32_t lastNo,
                    std::int32_t count) {
  const std::int32_t next = nextRecordNo(counter, records);
  if (next < 1 || count > lastNo || next > lastNo - count + 1)
    return WriteResult::fileFull(records.relative());
  return {};
}

WriteResult roomForEach(const std::vector<AppendPlan>& files) {
  for (const AppendPlan& f : files)
    if (f.count > 0)
      if (WriteResult r = roomFor(f.counter, f.records, f.lastNo, f.count); !r) return r;
  return {};
}

// ---- the commit's own operations -----------------------------------------------------------

namespace io {

WriteResult writeAt(std::string_view relative, std::uint64_t at, std::string_view bytes, bool create) {
  Fd fd(openForWriting(pathOf(relative), create ? O_RDWR | O_CREAT : O_RDWR));
  if (!fd.ok()) return WriteResult::failure(relative, errno);
  if (const int error = writeAll(fd.get(), bytes, static_cast<off_t>(at)); error != 0)
    return WriteResult::failure(relative, error);
  if (!fd.close()) return WriteResult::failure(relative, errno);
  if (isJournalName(relative)) ++faults().counts.journalWrites;
  return {};
}

WriteResult overwrite(std::string_view relative, std::string_view bytes) {
  const fs::path p = pathOf(relative);
  std::error_code ec;
  if (fs::is_directory(p, ec)) return WriteResult::failure(relative, EISDIR);
  Fd fd(openForWriting(p, O_RDWR | O_CREAT));
  if (!fd.ok()) return WriteResult::failure(relative, errno);
  if (const int error = writeAll(fd.get(), bytes, 0); error != 0)
    return WriteResult::failure(relative, error);
  if (sizeOf(fd.get()) > bytes.size()) {
    if (cutOff()) return WriteResult::failure(relative, faults().error);
    if (::ftruncate(fd.get(), static_cast<off_t>(bytes.size())) != 0)
      return WriteResult::failure(relative, errno);
    removalDone();
  }
  if (!fd.close()) return WriteResult::failure(relative, errno);
  return {};
}

WriteResult makeFolder(std::string_view relative) {
  const fs::path p = pathOf(relative);
  std::error_code ec;
  if (fs::is_directory(p, ec)) return {};
  if (cutOff()) return WriteResult::failure(relative, faults().error);
  FaultState& f = faults();
  if (hits(Fault::Open, ++f.counts.opens)) return WriteResult::failure(relative, f.error);
  if (::mkdir(p.c_str(), 0777) != 0 && errno != EEXIST) return WriteResult::failure(relative, errno);
  noteMade(p);
  ++f.counts.renames;  // a name made in its folder, where a power cut can fall
  stepDone();
  if (!fs::is_directory(p, ec)) return WriteResult::failure(relative, ENOTDIR);
  return {};
}

WriteResult removeEmptyFolder(std::string_view relative) {
  if (cutOff()) return WriteResult::failure(relative, faults().error);
  const fs::path p = pathOf(relative);
  if (::rmdir(p.c_str()) == 0) {
    removalDone();
    return {};
  }
  if (errno == ENOENT || errno == ENOTEMPTY || errno == EEXIST || errno == ENOTDIR) return {};
  return WriteResult::failure(relative, errno);
}

WriteResult replaceUnsynced(std::string_view relative, std::string_view bytes) {
  return replaceThroughTemporary(relative, bytes, false);
}

WriteResult replaceConfirmed(std::string_view relative, std::string_view bytes) {
  int unconfirmed = 0;
  WriteResult w = replaceThroughTemporary(relative, bytes, true, &unconfirmed);
  if (w && unconfirmed != 0) {
    // The folder whose sync failed, as a commit's failed sync names it.
    const std::string shown = shownPath(relative);
    const std::size_t slash = shown.rfind('/');
    return WriteResult::failure(slash == std::string::npos ? std::string() : shown.substr(0, slash),
                                unconfirmed);
  }
  return w;
}

WriteResult truncateTo(std::string_view relative, std::uint64_t size) {
  if (cutOff()) return WriteResult::failure(relative, faults().error);
  Fd fd(::open(pathOf(relative).c_str(), O_RDWR | O_CLOEXEC));
  if (!fd.ok()) return WriteResult::failure(relative, errno);
  if (sizeOf(fd.get()) <= size) return {};
  if (::ftruncate(fd.get(), static_cast<off_t>(size)) != 0) return WriteResult::failure(relative, errno);
  removalDone();
  return {};
}

std::optional<std::uint64_t> sizeOfFile(std::string_view relative) {
  struct stat st {};
  if (::stat(pathOf(relative).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return static_cast<std::uint64_t>(st.st_size);
}

WriteResult sync(std::string_view relative, bool folder) {
  const fs::path p = pathOf(relative);
  Fd fd(folder ? ::open(p.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)
               : ::open(p.c_str(), O_RDONLY | O_CLOEXEC));
  // A missing file (or one under a file) is nothing to flush.
  if (!fd.ok())
    return (errno == ENOENT || errno == ENOTDIR) && !folder ? WriteResult{}
                                                            : WriteResult::failure(relative, errno);
  if (syncFile(fd.get(), p) != 0) return WriteResult::failure(relative, errno);
  return {};
}

WriteResult rename(std::string_view from, std::string_view to) {
  if (renameFile(pathOf(from), pathOf(to)) != 0) return WriteResult::failure(from, errno);
  return {};
}

}  // namespace io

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
  // Only a data root set for the purpose is ever put back: never the working directory by default.
  if (model == CutModel::Ordered || !rootSet()) return;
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
  powerBack();
}

OperationCounts operationCounts() { return faults().counts; }

void followFreedBlocks(bool on) {
  freedBlocks() = FreedBlocks{};
  freedBlocks().on = on;
}

void setDiskSyncs(bool made) { diskSyncsMade() = made; }

}  // namespace store
