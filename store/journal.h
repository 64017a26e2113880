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

// The journal's head: it names the journal by `nonce`, a number drawn at random for each (16 hex
// digits), which every piece's sums cover.
std::string head(std::string_view nonce);
// A piece of the journal named `nonce`: its line (length and sums), then `body`.
std::string sealed(std::string_view body, std::string_view nonce);
// A piece holding `steps`.
std::string piece(std::span<const Step> steps, std::string_view nonce);
// A whole journal of `steps`, written in one piece (tests write their own journals with it).
std::string encode(std::span<const Step> steps, std::string_view nonce);

// A journal as the start reads it. Its pieces are played in order, up to the first that the file
// ends inside or that does not match its sums (cut while it was written, or blocks of another
// journal where its next piece would start): it guards no write, since a piece's data writes come
// only once it is synced, and every whole piece before it is put back. A head that is not one, or
// a whole piece whose steps do not read, makes the journal damaged. Journals of the earlier forms
// are read as the earlier versions read them. `files` names what a damaged journal still lets be
// read, `what` the save as its note says it.
struct Read {
  bool damaged = false;
  bool written = false;  // a whole piece was read: the save may have written
  std::vector<Step> steps;
  std::string what;
  std::vector<std::string> files;
};
Read readJournal(std::string_view bytes);

// Puts every step back, the last first, then syncs what it touched. Made again after a cut, it
// changes nothing more.
WriteResult putBack(const std::vector<Step>& steps);

}  // namespace store::journal
