#pragma once
// The journal of a save (store/commit.h) as bytes, and the putting back of its steps. Private to
// store/, as store/io.h is: a save elsewhere writes through a commit and never puts anything back
// by hand. Only store/'s sources and the tests include it; the build refuses it elsewhere
// (TELMARO_STORE_INSIDE is defined for store/'s library and its tests only).
#if !defined(TELMARO_STORE_INSIDE)
#error "store/journal.h is private to store/: a save writes through store::Commit (store/commit.h)"
#endif

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "store/commit.h"
#include "store/files.h"

namespace store::journal {

using Step = Commit::Step;

// A journal's nonce: 16 hex digits, in small letters.
inline constexpr std::size_t kNonceDigits = 16;
bool isNonceDigit(char c);
// The folder of a file of the data tree, as shown ("" for the root).
std::string folderOf(std::string_view relative);

// The journal's head: "JOURNAL TELMARO 4 <nonce> <count> <sum>", <nonce> the number drawn at random
// for each journal (16 hex digits), which every piece's sums cover, <count> the pieces it guards
// (8 hex digits: each counted once it is synced, and only then its data writes made; kDone once
// the save is made or taken back), <sum> the CRC-32 of what comes before its blank.
inline constexpr std::size_t kHeadSize = 53;
inline constexpr std::size_t kCountAt = 35;  // where <count> <sum> is written again in place
inline constexpr std::uint32_t kDone = 0xFFFFFFFFu;
std::string head(std::string_view nonce, std::uint32_t count);
// <count> <sum> as written at kCountAt.
std::string countBytes(std::string_view nonce, std::uint32_t count);
// A piece of the journal named `nonce`: its line (length and sums), then `body`.
std::string sealed(std::string_view body, std::string_view nonce);
// A piece holding `steps`, as its line and the parts of its body in order: the steps' own bytes are
// not copied (a file kept whole costs no second copy), so the piece lives no longer than `steps`.
struct Piece {
  std::string line;
  std::vector<std::string> texts;  // what the parts view besides the steps' bytes
  std::vector<std::string_view> parts;
  std::uint64_t size() const;  // the line's and the parts' bytes
};
Piece piece(std::span<const Step> steps, std::string_view nonce);
// A whole journal of `steps`, written in one piece and counted (tests write their own journals
// with it).
std::string encode(std::span<const Step> steps, std::string_view nonce);

// The same in the earlier forms (tests): "JOURNAL TELMARO 3 <nonce>", or "JOURNAL TELMARO 2" when
// `nonce` is empty.
std::string encodeEarlier(std::span<const Step> steps, std::string_view nonce);
// `journal` (of this form) with its head counting `count` pieces.
std::string withCount(std::string_view journal, std::string_view nonce, std::uint32_t count);

// A journal as the start reads it, `nonce` the one its name bears (empty for the earlier name,
// "Journal.jnl"). Of this form, exactly its counted pieces are played: a counted one that does not
// match its sums, or whose steps do not read, makes the journal damaged (`maybeWritten`: its save
// may have written); what follows the counted pieces is a tear, left out. A count of 0 guards no
// write; kDone, none either (`done`: the save was made or taken back). A count that does not match
// its own sum was being written in place when every piece of the file was synced: every piece is
// played when all match their sums, else the journal is damaged. Under a journal's name, a head
// bearing another nonce (an earlier journal's bytes in the blocks the new one took, its own first
// write not synced), a head cut while written, or bytes that zeros follow to the end, guard
// nothing; a head damaged whose pieces are this nonce's is damaged and maybeWritten. Journals of
// the earlier forms are read as the earlier versions read them. `steps` holds what was read whole:
// `what` (the save as its note says it) and `files` come only from pieces whose sums match.
struct Read {
  bool damaged = false;
  bool maybeWritten = false;  // damaged: a piece that may have been synced is bad
  bool written = false;       // a counted piece was read: the save may have written
  bool done = false;          // the save was made or taken back: nothing to put back
  std::vector<Step> steps;
  std::string what;
  std::vector<std::string> files;
};
Read readJournal(std::string_view bytes, std::string_view nonce = {});
// Whether `bytes` begin with this form's head.
bool counted(std::string_view bytes);

// A new nonce (16 hex digits), from the system's random source; where it has none (getrandom
// missing: an old kernel, a sandbox), from /dev/urandom, else from a mix of the clock, the
// process, a counter and an address: unlikely to repeat, which is all a nonce needs.
std::string freshNonce();
// For the tests: the first `missing` sources taken as absent (1: getrandom, 2: /dev/urandom too).
void injectMissingNonceSources(int missing);

// Puts every step back, the last first, then syncs what it touched. Made again after a cut, it
// changes nothing more.
WriteResult putBack(std::span<const Step> steps);
inline WriteResult putBack(const std::vector<Step>& steps) { return putBack(std::span<const Step>(steps)); }

}  // namespace store::journal
