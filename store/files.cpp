#include "store/files.h"

#include <fcntl.h>
#include <climits>
#include <sys/uio.h>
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
#include <system_error>
#include <utility>
#include <vector>

#include "base/codepage.h"
#include "base/convert.h"
#include "store/disk.h"
#include "store/io.h"
#include "store/journal.h"

namespace fs = std::filesystem;

namespace store {

using namespace disk;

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

}  // namespace

namespace disk {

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

int writeAllParts(int fd, std::span<const std::string_view> parts, off_t at) {
  std::size_t part = 0, into = 0;  // the first byte not written yet
  while (part < parts.size()) {
    if (into == parts[part].size()) {
      ++part;
      into = 0;
      continue;
    }
    std::vector<iovec> some;
    for (std::size_t k = part; k < parts.size() && some.size() < IOV_MAX; ++k) {
      const std::string_view bytes = k == part ? parts[k].substr(into) : parts[k];
      if (!bytes.empty()) some.push_back({const_cast<char*>(bytes.data()), bytes.size()});
    }
    ssize_t n = writeSomeParts(fd, some.data(), static_cast<int>(some.size()), at);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno != 0 ? errno : EIO;
    }
    if (n == 0) return ENOSPC;  // no progress: the device takes nothing more
    at += static_cast<off_t>(n);
    for (auto done = static_cast<std::size_t>(n); done > 0;) {
      const std::size_t take = std::min(done, parts[part].size() - into);
      into += take;
      done -= take;
      if (into == parts[part].size() && done > 0) {
        ++part;
        into = 0;
      }
    }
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

ReadResult readAt(int fd, char* out, std::size_t length, off_t at) {
  ReadResult r;
  while (r.got < length) {
    const ssize_t n = readSome(fd, out + r.got, length - r.got, at + static_cast<off_t>(r.got));
    if (n < 0) {
      if (errno == EINTR) continue;
      r.error = errno != 0 ? errno : EIO;
      break;
    }
    if (n == 0) {
      // The end of the file, unless the file holds more bytes there.
      if (static_cast<std::uint64_t>(at) + r.got < sizeOf(fd)) r.error = EIO;
      break;
    }
    r.got += static_cast<std::size_t>(n);
  }
  return r;
}

std::uint64_t sizeOf(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0 || st.st_size < 0) return 0;
  return static_cast<std::uint64_t>(st.st_size);
}

bool rootWasSet() { return rootSet(); }

}  // namespace disk

namespace {

struct UnreadFiles {
  std::vector<WriteResult> failures;  // the first failure of each file, in the order met
  UnreadFileTeller teller = nullptr;
  ActionCounter actions = nullptr;
  WriteResult inAction;  // the first failure of the action `action`
  std::uint64_t action = 0;
};

UnreadFiles& unreadFiles() {
  static UnreadFiles unread;
  return unread;
}

}  // namespace

void setRoot(const fs::path& root) {
  rootPath() = root;
  rootSet() = !root.empty();
  unreadFiles().failures.clear();
  unreadFiles().inAction = {};
  mendBadBlocks();
}

void tellUnreadFilesThrough(UnreadFileTeller teller) { unreadFiles().teller = teller; }

WriteResult readFailure(std::string_view relative) {
  const std::string name = shownPath(relative);
  for (const WriteResult& f : unreadFiles().failures)
    if (f.file() == name) return f;
  return {};
}

void readFailed(std::string_view relative, int error) {
  const WriteResult failure = WriteResult::failure(relative, error);
  UnreadFiles& unread = unreadFiles();
  if (readFailure(relative)) unread.failures.push_back(failure);
  if (unread.actions && (unread.inAction || unread.action != unread.actions())) {
    unread.inAction = failure;
    unread.action = unread.actions();
  }
  if (unread.teller) unread.teller(failure);
}

void countActionsWith(ActionCounter counter) {
  unreadFiles().actions = counter;
  unreadFiles().inAction = {};
}

WriteResult readFailedInThisAction() {
  const UnreadFiles& unread = unreadFiles();
  if (!unread.actions || unread.inAction || unread.action != unread.actions()) return {};
  return unread.inAction;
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
    case UnreadFileError:
      return "le disque n'a pas pu le lire : rien n'est écrit dans un fichier qui ne peut pas être lu";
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
  if (!fd.ok()) {
    if (errno != ENOENT && errno != ENOTDIR) readFailed(relative, errno);
    return std::nullopt;
  }
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return std::nullopt;
  if (!S_ISREG(st.st_mode)) return std::nullopt;
  // Read whole at once; a file that grew meanwhile is read to its new end.
  std::string out(static_cast<std::size_t>(std::max<off_t>(st.st_size, 0)), '\0');
  for (std::size_t at = 0;;) {
    const ReadResult r = readAt(fd.get(), out.data() + at, out.size() - at, static_cast<off_t>(at));
    if (!r.ok()) {
      readFailed(relative, r.error);
      return std::nullopt;
    }
    at += r.got;
    if (at < out.size()) {
      out.resize(at);  // it shrank
      break;
    }
    if (sizeOf(fd.get()) <= at) break;
    out.resize(static_cast<std::size_t>(sizeOf(fd.get())));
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
  // A journal's done mark the disk did not confirm is written again and flushed first: a save made
  // after it never sees that journal come back counting its pieces (store/journal.h).
  if (WriteResult w = journal::confirmMarks(); !w) return w;
  if (!readFailure(relative)) return WriteResult::failure(relative, UnreadFileError);
  if (const WriteResult f = readFailedInThisAction(); !f)
    return WriteResult::failure(f.file(), UnreadFileError);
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
  if (cutOff()) return WriteResult::failure(relative, cutError());
  std::error_code ec;
  if (fs::is_directory(p, ec)) return WriteResult::failure(relative, EISDIR);
  if (int error = 0; removalFails(&error)) return WriteResult::failure(relative, error);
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
  if (cutOff()) return WriteResult::failure(relative, cutError());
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

std::int32_t nextRecordNo(std::string_view counter, const SlotFile& /*records*/) {
  const std::int32_t last = readCounter(counter);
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

// ---- whole files the commit replaces (store/io.h) ------------------------------------------

namespace io {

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

}  // namespace io

}  // namespace store
