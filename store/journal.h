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

// The journal's head: "JOURNAL TELMARO 5 <nonce> <count> <sum>", <nonce> the number drawn at random
// for each journal (16 hex digits), which every piece's sums cover, <count> the pieces it guards
// (8 hex digits: each counted once it is synced, and only then its data writes made), <sum> the
// CRC-32 of what comes before its blank. It stands alone in the journal's first sector (kSector
// bytes, blanks after it); its mark, "MARQUE <nonce> <state> <sum>" (<state> 0 while the save is
// open, kDone once it is made or taken back), alone in the second; the pieces follow from
// kPiecesAt, each beginning a sector. What is rewritten in place (the count, the mark) so shares no sector
// with anything else: a disk that spoils the whole sector it was writing when the power went spoils one of
// them, never both, never a piece.
inline constexpr std::size_t kSector = 4096;
inline constexpr std::size_t kHeadSize = 53;  // the head's line (this form's and form 4's)
inline constexpr std::size_t kCountAt = 35;   // where <count> <sum> is written again in place
inline constexpr std::size_t kMarkAt = kSector;
inline constexpr std::size_t kPiecesAt = 2 * kSector;
inline constexpr std::uint32_t kDone = 0xFFFFFFFFu;
// Both sectors: the head counting `count` pieces, the mark open.
std::string head(std::string_view nonce, std::uint32_t count);
// <count> <sum> as written at kCountAt.
std::string countBytes(std::string_view nonce, std::uint32_t count);
// The mark's line as written at kMarkAt.
std::string markBytes(std::string_view nonce, std::uint32_t state);
// Form 4's <count> <sum> (its head "JOURNAL TELMARO 4 <nonce> <count> <sum>", the first piece
// right after it): what the start writes in place in a journal of that form.
std::string countBytesV4(std::string_view nonce, std::uint32_t count);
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
// `journal` (of this form) with its head counting `count` pieces, or its mark set to `state`.
std::string withCount(std::string_view journal, std::string_view nonce, std::uint32_t count);
std::string withMark(std::string_view journal, std::string_view nonce, std::uint32_t state);

// The same in the earlier forms (tests): "JOURNAL TELMARO 3 <nonce>", or "JOURNAL TELMARO 2" when
// `nonce` is empty; and form 4, counted, the done mark in its count.
std::string encodeEarlier(std::span<const Step> steps, std::string_view nonce);
std::string encodeV4(std::span<const Step> steps, std::string_view nonce, std::uint32_t count = 1);

// A journal as the start reads it, `nonce` the one its name bears (empty for the earlier name,
// "Journal.jnl"). Of this form, exactly its counted pieces are played: a counted one that does not
// match its sums, or whose steps do not read, makes the journal damaged (`maybeWritten`: its save
// may have written); what follows the counted pieces is a tear, left out. A count of 0 guards no
// write; a mark kDone, none either (`done`: the save was made or taken back). The head's sector
// and the mark's are rewritten one at a time, each alone: the head not reading (its count was
// being written) while the mark reads open, every piece was synced, and every piece is played
// when all match their sums, else the journal is damaged; the mark not reading while the head
// does (it was being written, every write of the save made or put back), the journal is done.
// Neither reading, the first write was cut before it was synced: it guards nothing, unless its
// first piece stands whole, and then it is damaged and maybeWritten (it may have been synced). Under a
// journal's name, a head bearing another nonce (an earlier journal's bytes in the blocks the new one took,
// its own first write not synced), a head cut while written, or bytes that zeros follow to the end, guard
// nothing. Journals of the earlier forms are read as the earlier versions read them (form 4: its count and
// done mark share the head's line, right before its first piece). `steps` holds what was read whole: `what`
// (the save as its note says it) and `files` come only from pieces whose sums match.
struct Read {
  bool damaged = false;
  bool maybeWritten = false;  // damaged: a piece that may have been synced is bad
  bool written = false;       // a counted piece was read: the save may have written
  bool done = false;          // the save was made or taken back: nothing to put back
  int form = 0;               // 5 or 4 (marked done in place), else an earlier one
  std::vector<Step> steps;
  std::string what;
  std::vector<std::string> files;
};
Read readJournal(std::string_view bytes, std::string_view nonce = {});
// What the two sectors of a journal of this form (its first kPiecesAt bytes) say alone, when that
// is all there is to know: its mark done (nothing to put back), or its head counting no piece
// (nothing written). nullopt when its pieces must be read to know.
std::optional<Read> readSectorsAlone(std::string_view sectors, std::string_view nonce);

// Writes the done mark into the journal `relative` of form `form` (5 or 4; any earlier one is cut
// to nothing) and flushes it: from then on, brought back by a removal the disk did not keep, it
// puts nothing back. Never through a link, never into a file that has another name.
WriteResult markDoneInPlace(std::string_view relative, std::string_view nonce, int form);
// A journal marked done whose mark the disk did not confirm (its flush failed) stays under its
// name: before anything else is written (the next save, a lone one included, or the next start),
// confirmMarks() writes its mark again and flushes it, then removes its name. A flush that fails
// again is its failure (the save refused); the journal stays for the next try.
void keepUnconfirmed(std::string_view relative, std::string_view nonce, int form);
WriteResult confirmMarks();
// Forgets the journals kept so (a test starting the program again).
void forgetUnconfirmed();
// The journals at the data root that stand in a new save's way: every one but those done (a save
// made or taken back whose name could not be removed guards nothing).
std::vector<std::string> journalsInTheWay();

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
