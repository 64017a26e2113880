#include "store/commit.h"

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cassert>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "base/convert.h"
#include "store/commit_key.h"
#include "store/data_tree.h"
#include "store/io.h"
#include "store/journal.h"

namespace fs = std::filesystem;

namespace store {

namespace {

// The journal: its head line "JOURNAL TELMARO 3 <nonce>", then the pieces the save appended,
// each written once and synced before the data writes it guards. The nonce, 16 hex digits drawn
// at random for each journal, comes before the bytes of every sum: a piece is its line
// "LOT <length> <sum> <line sum>" and its steps, <length> bytes whose CRC-32 after the nonce is
// <sum>, the line's own first part after the nonce summed by <line sum>. A piece of another
// journal, left in blocks the file takes again as it grows, so never reads as one of this one's.
// Journals of the earlier forms are still taken back: "JOURNAL TELMARO 2" (the same pieces, summed
// without a nonce) and "JOURNAL TELMARO 1" (steps, then "FIN").
constexpr std::string_view kHead = "JOURNAL TELMARO 3 ";
constexpr std::size_t kNonceDigits = 16;
constexpr std::string_view kPiece = "LOT ";
constexpr std::string_view kPieceEnd = "FIN\n";
constexpr std::string_view kHeadV2 = "JOURNAL TELMARO 2\n";
constexpr std::string_view kHeadV1 = "JOURNAL TELMARO 1\n";
constexpr std::string_view kEndV1 = "FIN\n";

// The CRC-32 of `bytes` after those whose CRC-32 is `before`.
std::uint32_t crc32(std::string_view bytes, std::uint32_t before = 0) {
  static const auto table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  std::uint32_t c = before ^ 0xFFFFFFFFu;
  for (const char ch : bytes) c = table[(c ^ static_cast<unsigned char>(ch)) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

std::string hex8(std::uint32_t n) {
  char out[9];
  std::snprintf(out, sizeof out, "%08x", n);
  return out;
}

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
    case Kind::Folder: out += "F\n"; break;
    case Kind::Note: out += "N\n"; break;
  }
  putText(out, s.file);
  if (s.kind == Kind::Bytes || s.kind == Kind::Whole || s.kind == Kind::Note) putText(out, s.bytes);
}

bool isHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

using NonceBytes = std::array<unsigned char, kNonceDigits / 2>;

int& missingNonceSources() {
  static int missing = 0;
  return missing;
}

bool fromGetrandom(NonceBytes& out) {
  if (missingNonceSources() >= 1) return false;  // as ENOSYS
  for (std::size_t got = 0; got < out.size();) {
    const ssize_t n = ::getrandom(out.data() + got, out.size() - got, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    got += static_cast<std::size_t>(n);
  }
  return true;
}

bool fromDevice(NonceBytes& out) {
  if (missingNonceSources() >= 2) return false;
  const int fd = ::open("/dev/urandom", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  std::size_t got = 0;
  while (got < out.size()) {
    const ssize_t n = ::read(fd, out.data() + got, out.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  return got == out.size();
}

std::uint64_t mixed(std::uint64_t x) {  // splitmix64's finaliser
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

// The last source: the wall clock and the steady one (ns), the process, a counter of this run and
// an address (placed at random by most systems), mixed.
void fromMix(NonceBytes& out) {
  static std::uint64_t counter = 0;
  timespec wall{}, steady{};
  ::clock_gettime(CLOCK_REALTIME, &wall);
  ::clock_gettime(CLOCK_MONOTONIC, &steady);
  const auto ns = [](const timespec& t) {
    return static_cast<std::uint64_t>(t.tv_sec) * 1000000000ull + static_cast<std::uint64_t>(t.tv_nsec);
  };
  std::uint64_t x = mixed(ns(wall));
  x = mixed(x ^ ns(steady));
  x = mixed(x ^ (static_cast<std::uint64_t>(::getpid()) << 32) ^ ++counter);
  x = mixed(x ^ static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&counter)));
  for (std::size_t k = 0; k < out.size(); ++k) out[k] = static_cast<unsigned char>(x >> (8 * k));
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

bool journalThere() { return !journalsLeft().empty(); }

constexpr std::string_view kJournalStem = "Journal-";
constexpr std::string_view kJournalExt = ".jnl";

// The nonce a journal's name bears ("Journal-<nonce>.jnl"); empty for the earlier name.
std::string_view nonceOfName(std::string_view name) {
  if (name == EarlierJournalFile) return {};
  return name.substr(kJournalStem.size(), kNonceDigits);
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

// ---- the journal's bytes -------------------------------------------------------------------

namespace {

// The next step of `in`; false when it does not read.
bool readStep(Reader& in, Commit::Step& s) {
  using Kind = Commit::Step::Kind;
  std::vector<std::uint64_t> n;
  if (in.skip("L")) {
    if (!in.numbers(2, n) || n[0] > 1) return false;
    s.kind = Kind::Length;
    s.existed = n[0] == 1;
    s.at = n[1];
  } else if (in.skip("B")) {
    if (!in.numbers(1, n)) return false;
    s.kind = Kind::Bytes;
    s.at = n[0];
  } else if (in.skip("W")) {
    if (!in.numbers(1, n) || n[0] > 1) return false;
    s.kind = Kind::Whole;
    s.existed = n[0] == 1;
  } else if (in.skip("F\n")) {
    s.kind = Kind::Folder;
  } else if (in.skip("N\n")) {
    s.kind = Kind::Note;
  } else {
    return false;
  }
  if (!in.text(s.file)) return false;
  if (s.kind == Kind::Length || s.kind == Kind::Folder) return true;
  return in.text(s.bytes);
}

// The steps of one piece's bytes, all of them or none.
std::optional<std::vector<Commit::Step>> readSteps(std::string_view body) {
  Reader in(body);
  std::vector<Commit::Step> steps;
  while (!in.rest().empty()) {
    Commit::Step s;
    if (!readStep(in, s)) return std::nullopt;
    steps.push_back(std::move(s));
  }
  return steps;
}

// As much of a damaged piece as reads, for naming its files (and its save, `what`, when its note
// reads).
void namesIn(std::string_view body, std::vector<std::string>& files, std::string* what = nullptr) {
  Reader in(body);
  Commit::Step s;
  while (!in.rest().empty() && readStep(in, s))
    if (s.kind == Commit::Step::Kind::Note) {
      if (what) *what = s.bytes;
    } else if (std::find(files.begin(), files.end(), s.file) == files.end()) {
      files.push_back(s.file);
    }
}

// A piece's line: "LOT <length> <sum> <line sum>", the line sum over what comes before its blank,
// both sums after the bytes whose CRC-32 is `seed` (the journal's nonce).
struct PieceLine {
  std::uint64_t length = 0;
  std::uint32_t sum = 0;
};
std::optional<PieceLine> readPieceLine(std::string_view line, std::uint32_t seed) {
  if (!line.starts_with(kPiece) || line.size() < kPiece.size() + 19 || line.size() > 60) return std::nullopt;
  const auto hexAt = [&line](std::size_t at, std::uint32_t& out) {
    const char* first = line.data() + at;
    // Written in small letters: a capital one is a changed byte, even where it reads the same.
    if (!std::all_of(first, first + 8, isHexDigit)) return false;
    const auto [p, ec] = std::from_chars(first, first + 8, out, 16);
    return ec == std::errc() && p == first + 8;
  };
  const std::size_t lineSumAt = line.size() - 8, sumAt = lineSumAt - 9;
  PieceLine piece;
  std::uint32_t lineSum = 0;
  if (line[lineSumAt - 1] != ' ' || line[sumAt - 1] != ' ' || !hexAt(lineSumAt, lineSum) ||
      !hexAt(sumAt, piece.sum) || crc32(line.substr(0, lineSumAt - 1), seed) != lineSum)
    return std::nullopt;
  const std::string_view length = line.substr(kPiece.size(), sumAt - 1 - kPiece.size());
  const auto [p, ec] = std::from_chars(length.data(), length.data() + length.size(), piece.length);
  if (ec != std::errc() || p != length.data() + length.size() || length.empty()) return std::nullopt;
  return piece;
}

bool onlyZeros(std::string_view bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](char c) { return c == '\0'; });
}

// Whether `bytes` is a head cut while it was written, the disk keeping zeros past it: what is there
// begins a head of this form or of the earlier one.
bool headCut(std::string_view bytes) {
  const std::size_t zerosFrom = std::min(bytes.find('\0'), bytes.size());
  const std::string_view written = bytes.substr(0, zerosFrom);
  if (!onlyZeros(bytes.substr(zerosFrom))) return false;
  if (kHeadV2.starts_with(written)) return true;
  if (written.size() > kHead.size() + kNonceDigits) return false;
  if (written.size() <= kHead.size()) return kHead.starts_with(written);
  return written.starts_with(kHead) && std::all_of(written.begin() + kHead.size(), written.end(), isHexDigit);
}

journal::Read readV1(std::string_view bytes) {
  journal::Read r;
  Reader in(bytes.substr(kHeadV1.size()));
  while (in.rest() != kEndV1) {
    Commit::Step s;
    if (!readStep(in, s) || s.kind == Commit::Step::Kind::Folder || s.kind == Commit::Step::Kind::Note) {
      r.damaged = true;
      namesIn(bytes.substr(kHeadV1.size()), r.files);
      return r;
    }
    r.steps.push_back(std::move(s));
  }
  r.written = true;
  return r;
}

// The steps of a whole piece (its sums matched), or nullopt when they do not read.
std::optional<std::vector<Commit::Step>> stepsOf(std::string_view body) {
  if (!body.ends_with(kPieceEnd)) return std::nullopt;
  return readSteps(body.substr(0, body.size() - kPieceEnd.size()));
}

// Where the zeros that end `bytes` begin (its size when its last byte is not one).
std::size_t zerosToEndFrom(std::string_view bytes) {
  std::size_t z = bytes.size();
  while (z > 0 && bytes[z - 1] == '\0') --z;
  return z;
}

// The pieces of a journal past its head, played in order (`seed`: the CRC-32 of its nonce). They
// stop at the first that does not match its sums: a tear, guarding no write, when the file ends
// inside it or zeros run from inside it to the end (a piece's last byte is never a zero); else it
// may have been synced, and its save may have written: the journal is damaged.
journal::Read readSealedPieces(std::string_view rest, std::uint32_t seed) {
  journal::Read r;
  std::string damagedWhat;
  while (!rest.empty()) {
    const std::size_t zeros = zerosToEndFrom(rest);
    const std::size_t end = rest.find('\n');
    if (end == std::string_view::npos || end >= zeros) break;  // cut inside its line
    const std::optional<PieceLine> piece = readPieceLine(rest.substr(0, end), seed);
    std::string_view body;
    if (piece) {
      const std::uint64_t extent = end + 1 + piece->length;
      if (extent > rest.size() || zeros < extent) break;  // the file ends, or zeros run, inside it
      body = rest.substr(end + 1, static_cast<std::size_t>(piece->length));
    }
    if (!piece || crc32(body, seed) != piece->sum) {
      r.damaged = r.maybeWritten = true;
      // Its steps as far as they read (all that follows its line, when the line does not read).
      namesIn(piece ? body : rest.substr(end + 1), r.files, &damagedWhat);
      break;
    }
    // Whole as it was written, yet not steps: not a journal this program wrote.
    const std::optional<std::vector<Commit::Step>> steps = stepsOf(body);
    if (!steps) {
      r.damaged = true;
      namesIn(body, r.files);
      break;
    }
    rest.remove_prefix(end + 1 + body.size());
    r.steps.insert(r.steps.end(), steps->begin(), steps->end());
    r.written = true;
  }
  if (r.maybeWritten && !damagedWhat.empty()) r.what = damagedWhat;
  return r;
}

// The pieces of a journal of the earlier form (summed without a nonce), read as its version read
// them: a last piece the file ends inside, or that only zeros follow, is left out; any other that
// does not match its sum makes the journal damaged, as does a whole piece whose steps do not read.
journal::Read readEarlierPieces(std::string_view rest) {
  journal::Read r;
  while (!rest.empty()) {
    const std::size_t zerosFrom = rest.find('\0');
    const bool zerosToEnd = zerosFrom != std::string_view::npos && onlyZeros(rest.substr(zerosFrom));
    const std::size_t end = rest.find('\n');
    if (end == std::string_view::npos || (zerosToEnd && zerosFrom < end)) {
      r.damaged = !zerosToEnd && (rest.size() > 40 || !std::string_view(kPiece).starts_with(rest.substr(
                                                          0, std::min(rest.size(), kPiece.size()))));
      break;
    }
    const std::optional<PieceLine> piece = readPieceLine(rest.substr(0, end), 0);
    if (!piece) {
      r.damaged = true;
      break;
    }
    rest.remove_prefix(end + 1);
    if (piece->length > rest.size()) break;
    const std::string_view body = rest.substr(0, static_cast<std::size_t>(piece->length));
    rest.remove_prefix(static_cast<std::size_t>(piece->length));
    const bool summed = crc32(body, 0) == piece->sum;
    if (!summed && body.ends_with('\0') && zerosToEnd) break;
    const std::optional<std::vector<Commit::Step>> steps = summed ? stepsOf(body) : std::nullopt;
    if (!steps) {
      r.damaged = true;
      namesIn(body, r.files);
      break;
    }
    r.steps.insert(r.steps.end(), steps->begin(), steps->end());
    r.written = true;
  }
  return r;
}

}  // namespace

namespace journal {

std::string head(std::string_view nonce) { return std::string(kHead) + std::string(nonce) + '\n'; }

std::string sealed(std::string_view body, std::string_view nonce) {
  const std::uint32_t seed = crc32(nonce);
  const std::string line = std::string(kPiece) + std::to_string(body.size()) + ' ' + hex8(crc32(body, seed));
  return line + ' ' + hex8(crc32(line, seed)) + '\n' + std::string(body);
}

std::string piece(std::span<const Step> steps, std::string_view nonce) {
  std::string body;
  for (const Step& s : steps) encodeStep(body, s);
  // Its last byte is never a zero: a piece the disk kept at its length with zeros past what was
  // written is told from a whole one whose bytes changed.
  body += kPieceEnd;
  return sealed(body, nonce);
}

std::string encode(std::span<const Step> steps, std::string_view nonce) {
  return head(nonce) + piece(steps, nonce);
}

std::string freshNonce() {
  NonceBytes random{};
  if (!fromGetrandom(random) && !fromDevice(random)) fromMix(random);
  std::string nonce;
  for (const unsigned char b : random) nonce += hex8(b).substr(6);
  return nonce;
}

void injectMissingNonceSources(int missing) { missingNonceSources() = missing; }

Read readJournal(std::string_view bytes, std::string_view named) {
  Read r;
  const std::size_t headEnd = kHead.size() + kNonceDigits;
  const std::string_view nonce = bytes.substr(std::min(bytes.size(), kHead.size()), kNonceDigits);
  const bool sealedHead = bytes.size() > headEnd && bytes.starts_with(kHead) &&
                          nonce.size() == kNonceDigits &&
                          std::all_of(nonce.begin(), nonce.end(), isHexDigit) && bytes[headEnd] == '\n';
  // Under a name bearing its nonce: its pieces after a head of the same length, when their first
  // line is this nonce's (a head damaged, the journal synced), else nothing of this save.
  const auto ownPiecesAfterOtherHead = [&] {
    if (bytes.size() <= headEnd || bytes[headEnd] != '\n') return false;
    const std::string_view rest = bytes.substr(headEnd + 1);
    const std::size_t end = rest.find('\n');
    return end != std::string_view::npos && readPieceLine(rest.substr(0, end), crc32(named)).has_value();
  };
  if (!named.empty() && !(sealedHead && nonce == named)) {
    if (ownPiecesAfterOtherHead()) {
      r.damaged = r.maybeWritten = true;
      const journal::Read pieces = readSealedPieces(bytes.substr(headEnd + 1), crc32(named));
      r.files = pieces.files;
      r.what = pieces.what;
      for (const Step& s : pieces.steps)
        if (s.kind == Step::Kind::Note)
          r.what = s.bytes;
        else if (std::find(r.files.begin(), r.files.end(), s.file) == r.files.end())
          r.files.push_back(s.file);
    } else {
      // Another journal's bytes (a head of any form), its own head cut, or bytes that zeros follow
      // to the end (its one write not synced: a journal's last byte is never a zero): guards
      // nothing. Anything else under its name (its head damaged beyond reading) may have been
      // synced.
      const bool anotherHead = sealedHead || bytes.starts_with(kHeadV1) || bytes.starts_with(kHeadV2);
      r.damaged = !(anotherHead || headCut(bytes) || bytes.ends_with('\0'));
    }
    return r;
  }
  if (bytes.starts_with(kHeadV1)) {
    r = readV1(bytes);
  } else if (bytes.starts_with(kHeadV2)) {
    r = readEarlierPieces(bytes.substr(kHeadV2.size()));
  } else if (sealedHead) {
    r = readSealedPieces(bytes.substr(headEnd + 1), crc32(nonce));
  } else {
    r.damaged = !headCut(bytes);  // cut while its head was written: no piece, nothing written
  }
  for (const Step& s : r.steps) {
    if (s.kind == Step::Kind::Note)
      r.what = s.bytes;
    else if (std::find(r.files.begin(), r.files.end(), s.file) == r.files.end())
      r.files.push_back(s.file);
  }
  return r;
}

WriteResult putBack(const std::vector<Step>& steps) {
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

// ---- one save ------------------------------------------------------------------------------

namespace {

JournalTeller& journalTeller() {
  static JournalTeller teller = nullptr;
  return teller;
}

UnsureSaveTeller& unsureTeller() {
  static UnsureSaveTeller teller = nullptr;
  return teller;
}

SaveContext& saveContext() {
  static SaveContext context = nullptr;
  return context;
}

}  // namespace

void tellJournalsSetAsideThrough(JournalTeller teller) { journalTeller() = teller; }
void tellUnsureSavesThrough(UnsureSaveTeller teller) { unsureTeller() = teller; }
void describeSavesThrough(SaveContext context) { saveContext() = context; }

SaveWords::SaveWords(std::string text) : text_(std::move(text)) {
  assert(!text_.empty() && "a save says what it is");
  for (char& c : text_)
    if (c == '\t' || c == '\r' || c == '\n') c = ' ';
}

std::string animalInWords(std::string_view shownNo, std::string_view name) {
  std::string no = base::trim(shownNo), called = base::trim(name);
  if (called.empty()) return no;
  return no.empty() ? called : called + " (" + no + ")";
}

Commit::Commit(const SaveWords& words)
    : what_(words.text()), nonce_(journal::freshNonce()), journal_(journalName(nonce_)) {
  if (commitOpen()) {
    refusal_ = WriteResult::failure(journal_, EBUSY);
    return;
  }
  if (journalThere()) {
    // One refused is set aside once, so said once; one that could not be put back refuses this
    // save, which says so itself.
    const JournalRepair repair = repairJournal();
    if (repair.outcome == JournalRepair::Outcome::Refused && journalTeller()) journalTeller()(repair);
  }
  if (const std::vector<std::string> left = journalsLeft(); !left.empty()) {
    refusal_ = WriteResult::failure(left.front(), JournalLeftError);
    return;
  }
  commitOpen() = true;
  open_ = true;
}

Commit::~Commit() {
  if (open_ && !done_) (void)failed(WriteResult::failure(journal_, ECANCELED));
  if (open_) commitOpen() = false;
}

void Commit::describe(const SaveWords& words) { what_ = words.text(); }

WriteResult Commit::refused() const {
  if (!refusal_.ok()) return refusal_;
  // A write after finish() would be outside the save, kept by no journal.
  if (done_) return WriteResult::failure(journal_, EALREADY);
  return {};
}

bool Commit::ownJournal() const {
  const std::optional<std::string> bytes = readFile(journal_);
  return bytes && bytes->starts_with(journal::head(nonce_));
}

WriteResult Commit::failed(WriteResult failure) {
  done_ = true;
  refusal_ = failure;  // nothing more is written through this commit
  const std::vector<Step> written(steps_.begin(), steps_.begin() + static_cast<std::ptrdiff_t>(journaled_));
  // A journal taken back by another copy of the program: its steps were put back there, maybe
  // under that copy's own saves since; nothing more is touched here.
  // One there but not read as its own stays for the next start.
  if (journaled_ > 0 && !ownJournal()) {
    putBackFailed_ = journalPresent(journal_);
    return failure;
  }
  // Nothing journaled is nothing written: nothing to put back.
  WriteResult back = journaled_ > 0 ? journal::putBack(written) : WriteResult{};
  // A journal begun but not whole guards no write: removed all the same.
  if (back && journalMade_) {
    back = store::removeFile(journal_);
    // Not synced, the journal may come back after a power cut: it would only put the same old
    // bytes back again.
    if (back) (void)io::sync("", true);
  }
  putBackFailed_ = !back;
  return failure;
}

WriteResult Commit::keptFile(std::string_view relative) {
  // What the start's repair would refuse is never written: a cut would leave it half. The journal
  // names each file as the repair reads it ("Propos/Animaux/Boucles.fic").
  const std::string name = shownPath(relative);
  if (checked_.contains(name)) return {};
  if (!isKeptFile(name)) return WriteResult::failure(relative, EPERM);
  checked_.insert(name);
  return {};
}

WriteResult Commit::knowLength(const SlotFile& file) {
  const std::string name = shownPath(file.relative());
  if (lengthKept_.contains(name)) return {};
  if (WriteResult w = keptFile(name); !w) return w;
  lengthKept_.insert(name);
  const std::optional<std::uint64_t> size = io::sizeOfFile(name);
  steps_.push_back({Step::Kind::Length, name, size.has_value(), size.value_or(0), {}});
  sizes_.emplace_back(name, size.value_or(0));
  if (!size) absent_.insert(name);  // a write makes it: its folder's names change
  return {};
}

WriteResult Commit::before(const SlotFile& file, std::int32_t first, std::int32_t count) {
  if (WriteResult w = knowLength(file); !w) return w;
  const std::string name = shownPath(file.relative());
  std::uint64_t sizeBefore = 0;
  for (const auto& [known, size] : sizes_)
    if (known == name) sizeBefore = size;
  const std::uint64_t length = file.slotLength();
  for (std::int32_t slot = first; slot < first + count; ++slot) {
    const std::uint64_t start = static_cast<std::uint64_t>(slot - 1) * length;
    if (start >= sizeBefore || bytesKept_.contains({name, start})) continue;
    // Old bytes that cannot be read cannot be put back: nothing is written over them.
    int error = 0;
    std::string bytes(CommitKey::bytesOf(file.read(slot, &error)));
    if (error != 0) return WriteResult::failure(file.relative(), error);
    bytesKept_.insert({name, start});
    bytes.resize(static_cast<std::size_t>(std::min<std::uint64_t>(length, sizeBefore - start)));
    steps_.push_back({Step::Kind::Bytes, name, true, start, std::move(bytes)});
  }
  return {};
}

WriteResult Commit::beforeWhole(std::string_view relative) {
  const std::string name = shownPath(relative);
  if (wholeKept_.contains(name)) return {};
  if (WriteResult w = keptFile(name); !w) return WriteResult::failure(relative, w.error());
  const std::optional<std::string> bytes = readFile(name);
  std::error_code ec;
  if (!bytes && fs::exists(fs::symlink_status(pathOf(name), ec)))
    return WriteResult::failure(relative, fs::is_directory(pathOf(name), ec) ? EISDIR : EACCES);
  wholeKept_.insert(name);
  steps_.push_back({Step::Kind::Whole, name, bytes.has_value(), 0, bytes.value_or("")});
  return {};
}

void Commit::keepAhead(const std::vector<std::string>& wholeFiles) {
  if (!refused()) return;
  for (const std::string& relative : wholeFiles)
    (void)beforeWhole(relative);  // one that cannot be read: its own write says the failure
}

WriteResult Commit::journalSteps() {
  if (steps_.size() == journaled_) return {};
  std::string bytes;
  if (journaled_ == 0) {
    // What the save is goes first: the start that takes it back says it.
    std::string what = what_;
    if (saveContext()) {
      const std::string context = saveContext()();
      if (!context.empty()) what = what.empty() ? context : what + ", " + context;
    }
    if (!what.empty()) steps_.insert(steps_.begin(), Step{Step::Kind::Note, "", true, 0, std::move(what)});
    // Its number, which its name bears and every piece's sums cover: an earlier journal's bytes
    // left in the blocks this one takes never read as this one's.
    bytes = journal::head(nonce_);
  }
  bytes += journal::piece(std::span(steps_).subspan(journaled_), nonce_);
  const std::uint64_t at = journaled_ == 0 ? 0 : journalSize_;
  journalMade_ = true;
  // The piece and, the first time, the journal's name in the data folder reach the disk before
  // any data write it guards; a flush that fails fails the save before that write.
  if (WriteResult w = io::writeAt(journal_, at, bytes, journaled_ == 0); !w) return w;
  if (WriteResult w = io::sync(journal_, false); !w) return w;
  if (journaled_ == 0)
    if (WriteResult w = io::sync("", true); !w) return w;
  journalSize_ = at + bytes.size();
  journaled_ = steps_.size();
  return {};
}

void Commit::keepAhead(const SlotFile& file, const std::vector<std::int32_t>& slots) {
  if (!refused()) return;
  if (!knowLength(file)) return;  // its own write says the failure
  for (const std::int32_t slot : slots)
    if (slot >= 1) (void)before(file, slot, 1);
}

WriteResult Commit::write(const SlotFile& file, std::int32_t slot, std::string_view bytes) {
  if (WriteResult r = refused(); !r) return r;
  if (slot < 1 || file.slotLength() == 0) return failed(WriteResult::failure(file.relative(), EINVAL));
  // Cut to the slot, the record would be saved other than it is.
  if (bytes.size() > file.slotLength()) return failed(WriteResult::failure(file.relative(), EMSGSIZE));
  if (WriteResult w = before(file, slot, 1); !w) return failed(w);
  if (WriteResult w = journalSteps(); !w) return failed(w);
  touched_.insert(shownPath(file.relative()));
  if (absent_.contains(shownPath(file.relative()))) renamed_.insert(folderOf(file.relative()));
  if (WriteResult w = CommitKey::writeUnsynced(file, slot, bytes); !w) return failed(w);
  return {};
}

WriteResult Commit::write(const SlotFile& file, std::int32_t slot, const SlotBytes& bytes) {
  return write(file, slot, CommitKey::bytesOf(bytes));
}

template <class Bytes>
WriteResult Commit::writeEach(const SlotFile& file,
                              const std::vector<std::pair<std::int32_t, Bytes>>& slots) {
  std::vector<std::int32_t> numbers;
  numbers.reserve(slots.size());
  for (const auto& [n, bytes] : slots) numbers.push_back(n);
  keepAhead(file, numbers);
  for (const auto& [n, bytes] : slots)
    if (WriteResult w = write(file, n, bytes); !w) return w;
  return refused();
}

WriteResult Commit::writeSlots(const SlotFile& file,
                               const std::vector<std::pair<std::int32_t, SlotBytes>>& slots) {
  return writeEach(file, slots);
}

WriteResult Commit::writeSlots(const SlotFile& file,
                               const std::vector<std::pair<std::int32_t, std::string>>& slots) {
  return writeEach(file, slots);
}

WriteResult Commit::cut(const SlotFile& file, std::int32_t slots) {
  if (WriteResult r = refused(); !r) return r;
  if (WriteResult w = knowLength(file); !w) return failed(w);
  const std::uint64_t keep = static_cast<std::uint64_t>(std::max(slots, 0)) * file.slotLength();
  const std::optional<std::uint64_t> size = io::sizeOfFile(file.relative());
  if (!size || *size <= keep) return {};
  // The tail cut off, kept as bytes (its slots' first bytes kept earlier win).
  const std::int32_t from = slots + 1;
  const std::int32_t count = file.slotCount() - slots;
  if (WriteResult w = before(file, from, count); !w) return failed(w);
  if (WriteResult w = journalSteps(); !w) return failed(w);
  touched_.insert(shownPath(file.relative()));
  if (WriteResult w = io::truncateTo(file.relative(), keep); !w) return failed(w);
  return {};
}

WriteResult Commit::replaceFile(std::string_view relative, std::string_view bytes) {
  if (WriteResult r = refused(); !r) return r;
  if (WriteResult w = beforeWhole(relative); !w) return failed(w);
  if (WriteResult w = journalSteps(); !w) return failed(w);
  // Rewritten in place, neither the file nor its folder synced now: finish() does, once for the
  // whole save, and until then the journal holds the old bytes. A file the save makes changes its
  // folder's names.
  touched_.insert(shownPath(relative));
  if (!fileExists(relative)) renamed_.insert(folderOf(relative));
  if (WriteResult w = io::overwrite(relative, bytes); !w) return failed(w);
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
  if (!fileExists(relative)) return {};
  if (WriteResult w = journalSteps(); !w) return failed(w);
  renamed_.insert(folderOf(relative));
  if (WriteResult w = store::removeFile(relative); !w) return failed(w);
  return {};
}

WriteResult Commit::makeFolder(std::string_view relative) { return makeFolders({std::string(relative)}); }

WriteResult Commit::makeFolders(const std::vector<std::string>& folders) {
  if (WriteResult r = refused(); !r) return r;
  // Each missing folder from the top down, kept before it is made (in one journal write for all
  // of them): taken back, it is removed again.
  std::error_code ec;
  std::vector<std::string> missing;
  for (const std::string& folder : folders) {
    std::vector<std::string> above;
    for (std::string f = shownPath(folder); !f.empty() && !fs::is_directory(pathOf(f), ec); f = folderOf(f))
      above.push_back(f);
    for (auto f = above.rbegin(); f != above.rend(); ++f)
      if (std::find(missing.begin(), missing.end(), *f) == missing.end()) missing.push_back(*f);
  }
  if (missing.empty()) return {};
  for (const std::string& f : missing) {
    if (!isKeptFolder(f)) return failed(WriteResult::failure(f, EPERM));
    steps_.push_back({Step::Kind::Folder, f, false, 0, {}});
  }
  if (WriteResult w = journalSteps(); !w) return failed(w);
  for (const std::string& f : missing) {
    if (WriteResult w = io::makeFolder(f); !w) return failed(w);
    renamed_.insert(folderOf(f));
    renamed_.insert(f);
  }
  return {};
}

WriteResult Commit::cancel() {
  if (!open_ || done_) return {};
  (void)failed(WriteResult::failure(journal_, ECANCELED));
  return putBackFailed_ ? WriteResult::failure(journal_, EIO) : WriteResult{};
}

WriteResult Commit::finish() {
  if (!refusal_.ok()) return refusal_;
  if (done_) return {};
  // Every file written, then every folder whose names the save changed (the deepest first, so
  // that a folder the save made is named in its parent once its own names are on the disk).
  for (const std::string& f : touched_)
    if (WriteResult w = io::sync(f, false); !w) return failed(w);
  for (auto f = renamed_.rbegin(); f != renamed_.rend(); ++f)
    if (!f->empty() || journaled_ == 0)
      if (WriteResult w = io::sync(*f, true); !w) return failed(w);
  if (journaled_ > 0) {
    // Its own journal, or the save is not made: one taken back elsewhere put its writes back.
    if (!ownJournal()) return failed(WriteResult::failure(journal_, JournalGoneError));
    // The commit point: once the journal is gone, the next start keeps the save.
    if (WriteResult w = store::removeFile(journal_); !w) return failed(w);
    // Every file of the save is on the disk; the journal's removal not yet for sure. Said: a power
    // cut before the disk takes it would take the save back. Never asked again: after a flush that
    // failed, the disk may have dropped what it held and still say the next one made.
    if (WriteResult w = io::sync("", true); !w && unsureTeller()) unsureTeller()(w);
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
  if (name == EarlierJournalFile) return true;
  if (name.size() != kJournalStem.size() + kNonceDigits + kJournalExt.size() ||
      !name.starts_with(kJournalStem) || !name.ends_with(kJournalExt))
    return false;
  const std::string_view nonce = name.substr(kJournalStem.size(), kNonceDigits);
  return std::all_of(nonce.begin(), nonce.end(), isHexDigit);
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
};

Found found(const std::string& name) {
  Found f{name, {}, false};
  const std::optional<std::string> bytes = readFile(name);
  f.read.damaged = !bytes.has_value();
  if (bytes) f.read = journal::readJournal(*bytes, nonceOfName(name));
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

JournalRepair repairOne(const Found& f) {
  JournalRepair r;
  if (!f.trusted) {
    r = setJournalAside(f.name);
    r.doubt = f.read.maybeWritten ? JournalRepair::Doubt::MaybeWritten : JournalRepair::Doubt::Unreadable;
    r.what = f.read.what;
    addFiles(r, f.read);
    return r;
  }
  r.journal = shownPath(f.name);
  r.what = f.read.what;
  r.failure = journal::putBack(f.read.steps);
  if (r.failure) r.failure = store::removeFile(f.name);
  if (r.failure) r.failure = io::sync("", true);
  // No whole piece: the save was stopped before its first data write.
  const auto undone = f.read.written ? JournalRepair::Outcome::TakenBack : JournalRepair::Outcome::Cancelled;
  r.outcome = r.failure ? undone : JournalRepair::Outcome::Failed;
  return r;
}

}  // namespace

JournalRepair repairJournal() {
  const std::vector<std::string> names = journalsLeft();
  if (names.empty()) return {};
  if (names.size() == 1) return repairOne(found(names.front()));
  // Several: those that guard no write (cut before they were synced) go first.
  std::vector<Found> left;
  JournalRepair cancelled;
  for (const std::string& name : names) {
    Found f = found(name);
    if (f.trusted && !f.read.written) {
      cancelled = repairOne(f);
      if (cancelled.outcome != JournalRepair::Outcome::Cancelled) return cancelled;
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
