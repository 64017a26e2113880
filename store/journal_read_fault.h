#pragma once
// For the tests: a disk whose reads of one block (4096 bytes) of one file fail, as a bad sector
// does: a read that begins before the block stops short at it, one that begins in it fails with
// `error`. The file is the one `relative` names now (followed under another name). Off until
// called; failReadsOfBlock("", 0, 0) turns it off. Only the journal's own reading goes through it.
#include <cstdint>
#include <string_view>

namespace store {

void failReadsOfBlock(std::string_view relative, std::uint64_t block, int error);

}  // namespace store
