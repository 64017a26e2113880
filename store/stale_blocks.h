#pragma once
// For the tests' power cuts (store/files.h, "fault injection"): the disk that shows old blocks
// where a file was not synced (CutModel::StaleBlocks) may keep a file's writes over the bytes it
// had synced (rewritten in place), synced or not; only what lies past its synced length then shows
// the freed blocks. Off until turned on.
namespace store {

void keepWritesInPlaceOnStaleBlocks(bool on);

}  // namespace store
