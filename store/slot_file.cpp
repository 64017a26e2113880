// Random-access record files: slots of fixed length, read and written.
#include "store/files.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <limits>
#include <new>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "base/mapped_blocks.h"
#include "store/disk.h"
#include "store/slot_batch.h"

namespace fs = std::filesystem;

namespace store {

using namespace disk;

namespace {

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
// the file does not hold (it shrank under us), or a read error, stops the count at the first piece
// cut short: the caller zeroes from there.
ReadResult readInto(int fd, char* out, std::size_t length, off_t at) {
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
    std::size_t from = 0, length = 0;
    ReadResult read;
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
    pieces[i] = {from, to - from, {}};
    from = to;
  }
  auto read = [&](Piece& p) {
    takePagesAtOnce(out + p.from, p.length);
    p.read = readAt(fd, out + p.from, p.length, at + static_cast<off_t>(p.from));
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
  ReadResult got;
  for (const Piece& p : pieces) {
    got = {p.from + p.read.got, p.read.error};
    if (p.read.got < p.length) break;
  }
  return got;
}

}  // namespace

// ---- random-access files ---------------------------------------------------------------

SlotFile::SlotFile(std::string_view relative, std::size_t slotLength)
    : relative_(relative), path_(pathOf(relative)), slotLength_(slotLength) {}

std::int32_t SlotFile::slotCount() const {
  if (slotLength_ == 0) return 0;
  Fd fd(::open(path_.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.ok()) {
    if (errno != ENOENT && errno != ENOTDIR) readFailed(relative_, errno);
    return 0;
  }
  std::uint64_t slots = (sizeOf(fd.get()) + slotLength_ - 1) / slotLength_;
  return static_cast<std::int32_t>(std::min<std::uint64_t>(slots, std::numeric_limits<std::int32_t>::max()));
}

SlotBytes SlotFile::read(std::int32_t slot, int* error) const { return SlotBytes(readBytes(slot, error)); }

std::string SlotFile::readBytes(std::int32_t slot, int* error) const {
  std::string out(slotLength_, '\0');
  if (error) *error = 0;
  if (slot < 1 || slotLength_ == 0) return out;
  if (int failed = 0; slotReadFails(&failed)) {
    if (error) *error = failed;
    return out;
  }
  Fd fd(::open(path_.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.ok()) {
    if (errno != ENOENT && errno != ENOTDIR) {
      const int failed = errno != 0 ? errno : EIO;
      if (error) *error = failed;
      readFailed(relative_, failed);
    }
    return out;
  }
  const ReadResult got = readAt(fd.get(), out.data(), slotLength_,
                                static_cast<off_t>(static_cast<std::uint64_t>(slot - 1) * slotLength_));
  // Fewer bytes than a slot at the end of the file is not a failure; a refused read is.
  if (!got.ok()) {
    std::fill(out.begin(), out.end(), '\0');
    if (error) *error = got.error;
    readFailed(relative_, got.error);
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
  // Old bytes that cannot be read cannot be put back: nothing is written over them.
  std::string old;
  if (size > start) {
    old.assign(static_cast<std::size_t>(std::min<std::uint64_t>(size - start, slotLength_)), '\0');
    const ReadResult got = readAt(fd.get(), old.data(), old.size(), static_cast<off_t>(start));
    if (!got.ok()) {
      readFailed(relative_, got.error);
      return WriteResult::failure(relative_, got.error);
    }
    old.resize(got.got);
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

WriteResult SlotFile::cut(std::int32_t slots) {
  if (cutOff()) return WriteResult::failure(relative_, cutError());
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
      // A file that shrank under us leaves zeros; so does a read error, said.
      const ReadResult r =
          readInto(fd.get(), out + from, static_cast<std::size_t>(want), static_cast<off_t>(start));
      got = r.got;
      if (!r.ok()) {
        got -= got % slotLength_;  // the slot the error fell in is not handed half read
        readFailed(relative_, r.error);
      }
    }
  } else if (skip < count && errno != ENOENT && errno != ENOTDIR) {
    readFailed(relative_, errno);
  }
  std::memset(out, 0, from);
  std::memset(out + from + got, 0, static_cast<std::size_t>(total) - from - got);
}

namespace {

// Hands slots first (>= 1) to last that the open file of `size` bytes holds to f(slot, bytes,
// held); returns the number of the first slot not handed. A read error stops it before the slot
// it fell in, the error in `error`.
template <class F>
std::int64_t eachHeldIn(int fd, std::uint64_t size, std::size_t slotLength, std::int64_t first,
                        std::int64_t last, int& error, F&& f) {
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
    const ReadResult r = readAt(fd, buffer.data(), static_cast<std::size_t>(want), static_cast<off_t>(start));
    std::size_t got = r.got;
    if (!r.ok()) {
      error = r.error;
      got -= got % slotLength;  // the slot the error fell in is not handed half read
    }
    std::fill(buffer.begin() + static_cast<std::ptrdiff_t>(got),
              buffer.begin() + static_cast<std::ptrdiff_t>(bytes), '\0');
    for (std::size_t at = 0; at < got; at += slotLength, ++slot)
      f(static_cast<std::int32_t>(slot), std::string_view(buffer).substr(at, slotLength),
        std::min(slotLength, got - at));
    if (got < want) break;  // the file shrank under us, or a read failed
  }
  return slot;
}

}  // namespace

template <class F>
std::int64_t SlotFile::eachHeld(std::int64_t first, std::int64_t last, F&& f) const {
  Fd fd(slotLength_ == 0 || first > last ? -1 : ::open(path_.c_str(), O_RDONLY | O_CLOEXEC));
  int error = fd.ok() || slotLength_ == 0 || first > last || errno == ENOENT || errno == ENOTDIR ? 0 : errno;
  const std::uint64_t size = fd.ok() ? sizeOf(fd.get()) : 0;
  const std::int64_t next = eachHeldIn(fd.get(), size, slotLength_, first, last, error, std::forward<F>(f));
  if (error != 0) readFailed(relative_, error);
  return next;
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
  if (!fd.ok()) {
    if (slotLength_ != 0 && most > 0 && errno != ENOENT && errno != ENOTDIR) readFailed(relative_, errno);
    return 0;
  }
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
    int error = 0;
    if (from <= to) eachHeldIn(fd.get(), size, slotLength_, from, to, error, hand);
    if (error != 0) {
      readFailed(relative_, error);
      break;
    }
    i = j;
  }
  return slots;
}

}  // namespace store
