// The journal's bytes: writing them, and reading them back as the start finds them.
#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <ctime>

#include "store/journal.h"

namespace store {

using journal::isNonceDigit;
using journal::kNonceDigits;

namespace {

// The journal: its head line "JOURNAL TELMARO 5 <nonce> <count> <sum>" alone in its sector, its
// mark "MARQUE <nonce> <state> <sum>" alone in the next (journal.h), then the pieces the save
// appended, each synced, then counted in the head (synced again) before the data writes
// it guards. The nonce, 16 hex digits drawn at random for each journal, comes before the bytes of
// every sum: a piece is its line "LOT <length> <sum> <line sum>" and its steps, <length> bytes
// whose CRC-32 after the nonce is <sum>, the line's own first part after the nonce summed by
// <line sum>. A piece of another journal, left in blocks the file takes again as it grows, so
// never reads as one of this one's. Journals of the earlier forms are still taken back:
// "JOURNAL TELMARO 3 <nonce>" (the same pieces, no count), "JOURNAL TELMARO 2" (the same pieces,
// summed without a nonce) and "JOURNAL TELMARO 1" (steps, then "FIN"); and form 4, "JOURNAL
// TELMARO 4 <nonce> <count> <sum>" with its first piece right after it, the done mark its count.
constexpr std::string_view kHeadV5 = "JOURNAL TELMARO 5 ";
constexpr std::string_view kMark = "MARQUE ";
constexpr std::string_view kHeadV4 = "JOURNAL TELMARO 4 ";
constexpr std::string_view kHead = "JOURNAL TELMARO 3 ";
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

void putText(std::string& out, std::string_view text) {
  out += std::to_string(text.size());
  out += '\n';
  out += text;
}

bool carriesBytes(const Commit::Step& s) {
  using Kind = Commit::Step::Kind;
  return s.kind == Kind::Bytes || s.kind == Kind::Whole || s.kind == Kind::Note;
}

// A step's text, up to its bytes: they are written from the step itself.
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
  if (!carriesBytes(s)) return;
  out += std::to_string(s.bytes.size());
  out += '\n';
}

bool isHexDigit(char c) { return isNonceDigit(c); }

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
bool headCut(std::string_view bytes, std::string_view named) {
  const std::size_t zerosFrom = std::min(bytes.find('\0'), bytes.size());
  const std::string_view written = bytes.substr(0, zerosFrom);
  if (!onlyZeros(bytes.substr(zerosFrom))) return false;
  if (kHeadV2.starts_with(written)) return true;
  // This form's head is written with its first piece, counting none.
  if (!named.empty() && journal::head(named, 0).starts_with(written)) return true;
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
      // Its bytes name nothing: no sum vouches for them.
      r.damaged = r.maybeWritten = true;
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
  return r;
}

// The next piece of `rest` (`seed`: the CRC-32 of the journal's nonce) when it is whole and matches
// its sums: its steps (nullopt when they do not read) and its size; `whole` false when it is not.
struct PieceRead {
  bool whole = false;
  std::optional<std::vector<Commit::Step>> steps;
  std::string_view body;
  std::size_t size = 0;
};
PieceRead nextPiece(std::string_view rest, std::uint32_t seed) {
  PieceRead p;
  const std::size_t end = rest.find('\n');
  if (end == std::string_view::npos) return p;
  const std::optional<PieceLine> line = readPieceLine(rest.substr(0, end), seed);
  if (!line || line->length > rest.size() - end - 1) return p;
  const std::string_view body = rest.substr(end + 1, static_cast<std::size_t>(line->length));
  if (crc32(body, seed) != line->sum) return p;
  p.whole = true;
  p.steps = stepsOf(body);
  p.body = body;
  p.size = end + 1 + body.size();
  return p;
}

// The pieces of a journal of this form past its head: the first `count` of them, or every piece
// when `count` is nullopt (its count was being written: every piece was synced). One of them that
// is not whole and summed may have been synced: the journal is damaged. What follows them is left.
// Each piece after the first begins at a multiple of `align` bytes from the first (0: right after
// the one before): what lies between them is no piece's.
journal::Read readCountedPieces(std::string_view rest, std::uint32_t seed, std::optional<std::uint32_t> count,
                                std::size_t align = 0) {
  journal::Read r;
  std::size_t at = 0;  // from the first piece
  for (std::uint32_t k = 0; count ? k < *count : !rest.empty(); ++k) {
    if (align != 0 && at % align != 0) {
      const std::size_t skip = std::min(rest.size(), align - at % align);
      rest.remove_prefix(skip);
      at += skip;
      if (!count && rest.empty()) break;
    }
    const PieceRead p = nextPiece(rest, seed);
    if (!p.whole || !p.steps) {
      r.damaged = true;
      r.maybeWritten = !p.whole;
      // Whole and summed, yet not steps: named as far as its steps read.
      if (p.whole) namesIn(p.body, r.files);
      break;
    }
    rest.remove_prefix(p.size);
    at += p.size;
    r.steps.insert(r.steps.end(), p.steps->begin(), p.steps->end());
    r.written = true;
  }
  return r;
}

// The save's words in the first piece of `rest`, when it is whole and summed.
std::string wordsOfFirstPiece(std::string_view rest, std::uint32_t seed) {
  const PieceRead p = nextPiece(rest, seed);
  if (p.whole && p.steps)
    for (const Commit::Step& s : *p.steps)
      if (s.kind == Commit::Step::Kind::Note) return s.bytes;
  return {};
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

namespace {

std::string countBytesOf(std::string_view form, std::string_view nonce, std::uint32_t count) {
  const std::string text = std::string(form) + std::string(nonce) + ' ' + hex8(count);
  return hex8(count) + ' ' + hex8(crc32(text));
}

// `line` followed by blanks to the end of its sector, the last a line break.
std::string sectorOf(std::string line) {
  line.resize(kSector - 1, ' ');
  return line + '\n';
}

}  // namespace

std::string countBytes(std::string_view nonce, std::uint32_t count) {
  return countBytesOf(kHeadV5, nonce, count);
}

std::string countBytesV4(std::string_view nonce, std::uint32_t count) {
  return countBytesOf(kHeadV4, nonce, count);
}

std::string markBytes(std::string_view nonce, std::uint32_t state) {
  const std::string text = std::string(kMark) + std::string(nonce) + ' ' + hex8(state);
  return text + ' ' + hex8(crc32(text)) + '\n';
}

std::string head(std::string_view nonce, std::uint32_t count) {
  return sectorOf(std::string(kHeadV5) + std::string(nonce) + ' ' + countBytes(nonce, count) + '\n') +
         sectorOf(markBytes(nonce, 0));
}

std::string sealed(std::string_view body, std::string_view nonce) {
  const std::uint32_t seed = crc32(nonce);
  const std::string line = std::string(kPiece) + std::to_string(body.size()) + ' ' + hex8(crc32(body, seed));
  return line + ' ' + hex8(crc32(line, seed)) + '\n' + std::string(body);
}

std::uint64_t Piece::size() const {
  std::uint64_t n = line.size();
  for (const std::string_view part : parts) n += part.size();
  return n;
}

Piece piece(std::span<const Step> steps, std::string_view nonce) {
  Piece p;
  // Each step's own text, then its bytes as they stand in the step.
  p.texts.reserve(steps.size() + 1);
  for (const Step& s : steps) {
    std::string text;
    encodeStep(text, s);
    p.texts.push_back(std::move(text));
  }
  // Its last bytes are never a zero: a piece the disk kept at its length with zeros past what was
  // written is told from a whole one whose bytes changed.
  p.texts.emplace_back(kPieceEnd);
  for (std::size_t k = 0; k < steps.size(); ++k) {
    p.parts.emplace_back(p.texts[k]);
    if (carriesBytes(steps[k])) p.parts.emplace_back(steps[k].bytes);
  }
  p.parts.emplace_back(p.texts.back());
  // Summed as it is laid out, after the nonce.
  const std::uint32_t seed = crc32(nonce);
  std::uint32_t sum = seed;
  std::uint64_t length = 0;
  for (const std::string_view part : p.parts) {
    sum = crc32(part, sum);
    length += part.size();
  }
  p.line = std::string(kPiece) + std::to_string(length) + ' ' + hex8(sum);
  p.line += ' ' + hex8(crc32(p.line, seed)) + '\n';
  return p;
}

std::string encode(std::span<const Step> steps, std::string_view nonce) {
  const Piece p = piece(steps, nonce);
  std::string out = head(nonce, 1) + p.line;
  for (const std::string_view part : p.parts) out += part;
  return out;
}

std::string encodeV4(std::span<const Step> steps, std::string_view nonce, std::uint32_t count) {
  const Piece p = piece(steps, nonce);
  std::string out =
      std::string(kHeadV4) + std::string(nonce) + ' ' + countBytesV4(nonce, count) + '\n' + p.line;
  for (const std::string_view part : p.parts) out += part;
  return out;
}

std::string encodeEarlier(std::span<const Step> steps, std::string_view nonce) {
  const Piece p = piece(steps, nonce);
  std::string body;
  for (const std::string_view part : p.parts) body += part;
  return (nonce.empty() ? std::string(kHeadV2) : std::string(kHead) + std::string(nonce) + '\n') +
         sealed(body, nonce);
}

std::string withCount(std::string_view journal, std::string_view nonce, std::uint32_t count) {
  std::string out(journal);
  const std::string field = countBytes(nonce, count);
  if (out.size() >= kCountAt + field.size()) out.replace(kCountAt, field.size(), field);
  return out;
}

std::string withMark(std::string_view journal, std::string_view nonce, std::uint32_t state) {
  std::string out(journal);
  const std::string line = markBytes(nonce, state);
  if (out.size() >= kMarkAt + line.size()) out.replace(kMarkAt, line.size(), line);
  return out;
}

std::string freshNonce() {
  NonceBytes random{};
  if (!fromGetrandom(random) && !fromDevice(random)) fromMix(random);
  std::string nonce;
  for (const unsigned char b : random) nonce += hex8(b).substr(6);
  return nonce;
}

void injectMissingNonceSources(int missing) { missingNonceSources() = missing; }

namespace {

// The steps read whole give the save's words and the files named.
void wordsOf(Read& r) {
  for (const Step& s : r.steps) {
    if (s.kind == Step::Kind::Note)
      r.what = s.bytes;
    else if (std::find(r.files.begin(), r.files.end(), s.file) == r.files.end())
      r.files.push_back(s.file);
  }
}

// A journal of form 4 whose head bears `named`: its count and done mark in its head's line.
Read readCountedJournal(std::string_view bytes, std::string_view named) {
  const std::uint32_t seed = crc32(named);
  const std::string_view pieces = bytes.substr(kHeadSize);
  const std::string_view field = bytes.substr(kCountAt, kHeadSize - 1 - kCountAt);
  std::uint32_t count = 0;
  const auto [p, ec] = std::from_chars(field.data(), field.data() + 8, count, 16);
  const bool countRead = ec == std::errc() && p == field.data() + 8 &&
                         std::all_of(field.begin(), field.begin() + 8, isHexDigit) &&
                         field == countBytesV4(named, count);
  if (countRead && count == kDone) {
    Read r;
    r.done = true;
    r.form = 4;
    r.what = wordsOfFirstPiece(pieces, seed);
    return r;
  }
  Read r = readCountedPieces(pieces, seed, countRead ? std::optional<std::uint32_t>(count) : std::nullopt);
  wordsOf(r);
  // Counting none, it guards no write: its words only, when its first piece gives them.
  if (countRead && count == 0) r.what = wordsOfFirstPiece(pieces, seed);
  r.form = 4;
  return r;
}

// The number a line "<tag><nonce> <number> <sum>" bears at the start of `sector` when its sum
// holds (`bytesOf` gives the line's number and sum as written); nullopt when it does not read.
std::optional<std::uint32_t> numberIn(std::string_view sector, std::string_view tag, std::string_view named,
                                      std::string (*bytesOf)(std::string_view, std::uint32_t)) {
  const std::size_t at = tag.size() + named.size() + 1;
  if (sector.size() < at + 17 || !sector.starts_with(tag) ||
      sector.substr(tag.size(), named.size()) != named || sector[at - 1] != ' ')
    return std::nullopt;
  const std::string_view field = sector.substr(at, 17);
  std::uint32_t n = 0;
  const auto [p, ec] = std::from_chars(field.data(), field.data() + 8, n, 16);
  if (ec != std::errc() || p != field.data() + 8 ||
      !std::all_of(field.begin(), field.begin() + 8, isHexDigit))
    return std::nullopt;
  const std::string written = bytesOf(named, n);
  if (!std::string_view(written).starts_with(field)) return std::nullopt;
  return n;
}

std::string countField(std::string_view nonce, std::uint32_t count) { return countBytes(nonce, count); }
std::string markField(std::string_view nonce, std::uint32_t state) {
  return markBytes(nonce, state).substr(kMark.size() + nonce.size() + 1);
}

// A journal of this form under the name bearing `named`, at least its two sectors long.
Read readSectoredJournal(std::string_view bytes, std::string_view named) {
  const std::uint32_t seed = crc32(named);
  const std::string_view headSector = bytes.substr(0, kSector), markSector = bytes.substr(kMarkAt, kSector);
  const std::string_view pieces = bytes.substr(kPiecesAt);
  const std::optional<std::uint32_t> count = numberIn(headSector, kHeadV5, named, countField);
  const std::optional<std::uint32_t> mark = numberIn(markSector, kMark, named, markField);
  Read r;
  r.form = 5;
  if ((mark && *mark == kDone) || (count && *count > 0 && !mark)) {
    // Made or taken back; or its mark was being written, every write of the save made or put back.
    r.done = true;
    r.what = wordsOfFirstPiece(pieces, seed);
    return r;
  }
  if (mark && *mark != 0) {
    r.damaged = r.maybeWritten = true;  // a mark this program never writes
  } else if (count || mark) {
    // Its count read, or being written (every piece synced): the pieces it guards.
    r = readCountedPieces(pieces, seed, count, kSector);
    r.form = 5;
    wordsOf(r);
    if (count && *count == 0) r.what = wordsOfFirstPiece(pieces, seed);
    return r;
  } else {
    // Neither sector reads: two sectors are never rewritten together but by the first write, so
    // that write was cut before it was synced, and nothing of the save was written. Unless its
    // first piece stands whole: then it may have been synced, and the journal is damaged.
    const PieceRead first = nextPiece(pieces, seed);
    if (first.whole) {
      r = readCountedPieces(pieces, seed, std::nullopt, kSector);
      r.form = 5;
      wordsOf(r);
      r.damaged = r.maybeWritten = true;
      return r;
    }
    return r;
  }
  wordsOf(r);
  return r;
}

}  // namespace

std::optional<Read> readSectorsAlone(std::string_view sectors, std::string_view named) {
  if (named.empty() || sectors.size() < kPiecesAt) return std::nullopt;
  const std::optional<std::uint32_t> count = numberIn(sectors.substr(0, kSector), kHeadV5, named, countField);
  const std::optional<std::uint32_t> mark =
      numberIn(sectors.substr(kMarkAt, kSector), kMark, named, markField);
  Read r;
  r.form = 5;
  if (mark && *mark == kDone) {
    r.done = true;
    return r;
  }
  if (count && *count == 0 && (!mark || *mark == 0)) return r;
  return std::nullopt;
}

Read readJournal(std::string_view bytes, std::string_view named) {
  Read r;
  const std::size_t headEnd = kHead.size() + kNonceDigits;
  const std::string_view nonce = bytes.substr(std::min(bytes.size(), kHead.size()), kNonceDigits);
  const bool sealedHead = bytes.size() > headEnd && bytes.starts_with(kHead) &&
                          nonce.size() == kNonceDigits &&
                          std::all_of(nonce.begin(), nonce.end(), isHexDigit) && bytes[headEnd] == '\n';
  // This form under its own name, one of its two sectors bearing its number: whatever they hold.
  if (!named.empty() && bytes.size() > kPiecesAt &&
      (bytes.starts_with(std::string(kHeadV5) + std::string(named)) ||
       bytes.substr(kMarkAt).starts_with(std::string(kMark) + std::string(named))))
    return readSectoredJournal(bytes, named);
  // Form 4's head under its own name: its count and sum are read apart.
  const bool ownCountedHead = !named.empty() && bytes.size() >= kHeadSize &&
                              bytes.starts_with(std::string(kHeadV4) + std::string(named) + ' ') &&
                              bytes[kHeadSize - 1] == '\n';
  if (ownCountedHead) return readCountedJournal(bytes, named);
  // This form, as long as its two sectors, under a name: whatever the sectors hold.
  if (!named.empty() && bytes.size() > kPiecesAt && !bytes.starts_with(kHeadV4) &&
      !(sealedHead && nonce == named))
    return readSectoredJournal(bytes, named);
  // Under a name bearing its nonce: its pieces after a head of either length, when their first
  // line is this nonce's (a head damaged, the journal synced), else nothing of this save.
  const auto ownPiecesAfter = [&](std::size_t at) {
    if (bytes.size() <= at) return false;
    const std::string_view rest = bytes.substr(at);
    const std::size_t end = rest.find('\n');
    return end != std::string_view::npos && readPieceLine(rest.substr(0, end), crc32(named)).has_value();
  };
  if (!named.empty() && !(sealedHead && nonce == named)) {
    const std::size_t at = ownPiecesAfter(kHeadSize)     ? kHeadSize
                           : ownPiecesAfter(headEnd + 1) ? headEnd + 1
                                                         : 0;
    if (at != 0) {
      // Its words from the pieces that match their sums, up to the first that does not.
      r = readCountedPieces(bytes.substr(at), crc32(named), std::nullopt);
      wordsOf(r);
      r.damaged = r.maybeWritten = true;
    } else {
      // Another journal's bytes (a head of any form), its own head cut, or bytes that zeros follow
      // to the end (its first write not synced: a journal's last byte is never a zero): guards
      // nothing. A head of this form bearing its own number, shorter than its two sectors, was cut
      // while first written. Anything else under its name (its head damaged beyond reading) may
      // have been synced.
      const bool anotherHead = sealedHead || bytes.starts_with(kHeadV4) || bytes.starts_with(kHeadV1) ||
                               bytes.starts_with(kHeadV2) ||
                               (bytes.starts_with(kHeadV5) && bytes.size() <= kPiecesAt);
      r.damaged = !(anotherHead || headCut(bytes, named) || bytes.ends_with('\0'));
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
    r.damaged = !headCut(bytes, named);  // cut while its head was written: no piece, nothing written
  }
  wordsOf(r);
  return r;
}

}  // namespace journal

}  // namespace store
