#include "store/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <limits>
#include <system_error>

#include "base/codepage.h"
#include "base/convert.h"

namespace fs = std::filesystem;

namespace store {

namespace {

fs::path& rootPath() {
  static fs::path root;
  return root;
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

bool writeAll(int fd, std::string_view bytes, off_t at) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done,
                         at + static_cast<off_t>(done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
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

std::uint64_t sizeOf(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0 || st.st_size < 0) return 0;
  return static_cast<std::uint64_t>(st.st_size);
}

}  // namespace

void setRoot(const fs::path& root) { rootPath() = root; }

const fs::path& root() {
  fs::path& r = rootPath();
  if (r.empty()) {
    std::error_code ec;
    r = fs::current_path(ec);
  }
  return r;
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

bool replaceFile(std::string_view relative, std::string_view bytes) {
  static std::atomic<unsigned> sequence{0};
  const fs::path target = pathOf(relative);
  const fs::path folder = target.parent_path();
  std::error_code ec;
  if (fs::is_directory(target, ec)) return false;
  // A hidden name beside the target, unique to this process and this write.
  fs::path temp = folder / fromUtf8("." + toUtf8(target.filename()) + ".tmp" +
                                    std::to_string(::getpid()) + "-" +
                                    std::to_string(sequence++));
  {
    Fd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_TRUNC | O_CLOEXEC, 0666));
    if (!fd.ok()) return false;
    bool ok = writeAll(fd.get(), bytes, 0) && ::fsync(fd.get()) == 0;
    ok = fd.close() && ok;
    if (!ok) {
      ::unlink(temp.c_str());
      return false;
    }
  }
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    ::unlink(temp.c_str());
    return false;
  }
  // Make the rename itself durable.
  Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.ok()) ::fsync(dir.get());
  return true;
}

bool fileExists(std::string_view relative) {
  std::error_code ec;
  return fs::is_regular_file(pathOf(relative), ec);
}

bool removeFile(std::string_view relative) {
  const fs::path p = pathOf(relative);
  std::error_code ec;
  if (fs::is_directory(p, ec)) return false;
  fs::remove(p, ec);
  return !ec && !fs::exists(fs::symlink_status(p, ec));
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

bool writeValues(std::string_view relative, const std::vector<Value>& values) {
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

bool writeCounter(std::string_view relative, std::int32_t count) {
  return replaceFile(relative, std::to_string(count) + "\r\n");
}

// ---- random-access files ---------------------------------------------------------------

SlotFile::SlotFile(std::string_view relative, std::size_t slotLength)
    : path_(pathOf(relative)), slotLength_(slotLength) {}

std::int32_t SlotFile::slotCount() const {
  if (slotLength_ == 0) return 0;
  Fd fd(::open(path_.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.ok()) return 0;
  std::uint64_t slots = (sizeOf(fd.get()) + slotLength_ - 1) / slotLength_;
  return static_cast<std::int32_t>(
      std::min<std::uint64_t>(slots, std::numeric_limits<std::int32_t>::max()));
}

std::string SlotFile::read(std::int32_t slot) const {
  std::string out(slotLength_, '\0');
  if (slot < 1 || slotLength_ == 0) return out;
  Fd fd(::open(path_.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.ok()) return out;
  readAt(fd.get(), out.data(), slotLength_,
         static_cast<off_t>(static_cast<std::uint64_t>(slot - 1) * slotLength_));
  return out;
}

bool SlotFile::write(std::int32_t slot, std::string_view bytes) {
  if (slot < 1 || slotLength_ == 0) return false;
  bytes = bytes.substr(0, slotLength_);
  Fd fd(::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666));
  if (!fd.ok()) return false;
  const std::uint64_t start = static_cast<std::uint64_t>(slot - 1) * slotLength_;
  const std::uint64_t size = sizeOf(fd.get());
  std::string data(bytes);
  if (size < start + slotLength_) {
    // A new slot, or the incomplete tail of a truncated file: the slot is written whole, what the
    // file held of it kept, zeros for the rest. The gap before it reads as zeros too.
    std::string slotBytes(slotLength_, '\0');
    if (size > start)
      readAt(fd.get(), slotBytes.data(), static_cast<std::size_t>(size - start),
             static_cast<off_t>(start));
    slotBytes.replace(0, data.size(), data);
    data = std::move(slotBytes);
  }
  if (!writeAll(fd.get(), data, static_cast<off_t>(start))) return false;
  return fd.close();
}

std::vector<std::string> SlotFile::readRange(std::int32_t first, std::int32_t count) const {
  std::vector<std::string> out;
  if (count <= 0) return out;
  out.reserve(static_cast<std::size_t>(count));
  scan(first, count, [&](std::int32_t, std::string_view bytes) { out.emplace_back(bytes); });
  return out;
}

void SlotFile::scan(std::int32_t first, std::int32_t count,
                    const std::function<void(std::int32_t, std::string_view)>& f) const {
  if (count <= 0) return;
  const std::string zeroSlot(slotLength_, '\0');
  const std::int64_t last = static_cast<std::int64_t>(first) + count - 1;
  std::int64_t slot = first;
  // Slots before slot 1 have no bytes.
  for (; slot < 1 && slot <= last; ++slot) f(static_cast<std::int32_t>(slot), zeroSlot);
  if (slot > last) return;
  Fd fd(slotLength_ == 0 ? -1 : ::open(path_.c_str(), O_RDONLY | O_CLOEXEC));
  const std::uint64_t size = fd.ok() ? sizeOf(fd.get()) : 0;
  // The file is read in one sequential pass, a few megabytes at a time, into one buffer.
  const std::size_t perChunk = std::max<std::size_t>(1, (4u << 20) / std::max<std::size_t>(1, slotLength_));
  std::string buffer;
  while (slot <= last) {
    const std::uint64_t start = static_cast<std::uint64_t>(slot - 1) * slotLength_;
    if (start >= size) break;
    const std::int64_t n = std::min<std::int64_t>(static_cast<std::int64_t>(perChunk), last - slot + 1);
    const std::uint64_t want = std::min<std::uint64_t>(static_cast<std::uint64_t>(n) * slotLength_, size - start);
    buffer.assign(static_cast<std::size_t>(n) * slotLength_, '\0');
    std::size_t got = readAt(fd.get(), buffer.data(), static_cast<std::size_t>(want), static_cast<off_t>(start));
    for (std::int64_t k = 0; k < n; ++k)
      f(static_cast<std::int32_t>(slot + k),
        std::string_view(buffer).substr(static_cast<std::size_t>(k) * slotLength_, slotLength_));
    slot += n;
    if (got < want) break;  // the file shrank under us: the rest reads as zeros
  }
  for (; slot <= last; ++slot) f(static_cast<std::int32_t>(slot), zeroSlot);
}

// ---- folders -----------------------------------------------------------------------------

bool makeFolder(std::string_view relative) {
  const fs::path p = pathOf(relative);
  std::error_code ec;
  fs::create_directories(p, ec);
  return fs::is_directory(p, ec);
}

bool emptyFolder(std::string_view relative) {
  const fs::path p = pathOf(relative);
  std::error_code ec;
  if (!fs::is_directory(p, ec)) return false;
  fs::directory_iterator it(p, ec);
  if (ec) return false;
  bool ok = true;
  // Every file is tried, even after one that cannot be deleted.
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    std::error_code e;
    if (it->is_directory(e)) continue;
    if (!fs::remove(it->path(), e) || e) ok = false;
  }
  return ok && !ec;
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

}  // namespace store
