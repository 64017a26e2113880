#pragma once
// The journal of a save (store/commit.h) as bytes, and the putting back of its steps. Private to
// store/, as store/io.h is: a save elsewhere writes through a commit and never puts anything back
// by hand. Only store/'s sources and the tests include it; the build refuses it elsewhere
// (TELMARO_STORE_INSIDE is defined for store/'s library and its tests only).
#if !defined(TELMARO_STORE_INSIDE)
#error "store/journal.h is private to store/: a save writes through store::Commit (store/commit.h)"
#endif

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

// The journal's head: it names the journal by `nonce`, a number drawn at random for each (16 hex
// digits), which every piece's sums cover.
std::string head(std::string_view nonce);
// A piece of the journal named `nonce`: its line (length and sums), then `body`.
std::string sealed(std::string_view body, std::string_view nonce);
// A piece holding `steps`.
std::string piece(std::span<const Step> steps, std::string_view nonce);
// A whole journal of `steps`, written in one piece (tests write their own journals with it).
std::string encode(std::span<const Step> steps, std::string_view nonce);

// A journal as the start reads it, `nonce` the one its name bears (empty for the earlier name,
// "Journal.jnl"). Its pieces are played in order, up to the first that does not match its sums.
// That piece is a tear, which guards no write (a piece's data writes come only once it is synced),
// when it could not have been synced: the file ends inside it, or zeros run from inside it to the
// end; every whole piece before it is then put back. One that could have been synced (whole in
// length, not zeros to the end: a whole piece may follow it) makes the journal damaged and
// `maybeWritten`: its save may have written. Under a journal's name, a head bearing another nonce
// (an earlier journal's bytes in the blocks the new one took, its own first write not synced), or
// bytes that zeros follow to the end, guard nothing either; a head whose pieces are this nonce's
// is damaged and maybeWritten. A head that is none of these, or a whole piece whose steps do not
// read, makes the journal damaged. Journals
// of the earlier forms are read as the earlier versions read them. `files` names what a damaged
// journal still lets be read, `what` the save as its note says it.
struct Read {
  bool damaged = false;
  bool maybeWritten = false;  // damaged: a piece that may have been synced is bad
  bool written = false;       // a whole piece was read: the save may have written
  std::vector<Step> steps;
  std::string what;
  std::vector<std::string> files;
};
Read readJournal(std::string_view bytes, std::string_view nonce = {});

// A new nonce (16 hex digits), from the system's random source; where it has none (getrandom
// missing: an old kernel, a sandbox), from /dev/urandom, else from a mix of the clock, the
// process, a counter and an address: unlikely to repeat, which is all a nonce needs.
std::string freshNonce();
// For the tests: the first `missing` sources taken as absent (1: getrandom, 2: /dev/urandom too).
void injectMissingNonceSources(int missing);

// Puts every step back, the last first, then syncs what it touched. Made again after a cut, it
// changes nothing more.
WriteResult putBack(const std::vector<Step>& steps);

}  // namespace store::journal
