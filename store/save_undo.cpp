#include "store/save_undo.h"

#include "store/slot_batch.h"

namespace store {

void Undo::keep(const SlotFile& file, std::int32_t slot) {
  steps_.push_back(
      {file, fileExists(file.relative()), slot, file.read(slot).bytes_, {}, false, 0, file.slotCount(), {}});
}

void Undo::keepSlots(const SlotFile& file, std::vector<std::pair<std::int32_t, std::string>> before) {
  if (before.empty()) return;
  steps_.push_back({file, true, 0, {}, {}, false, 0, file.slotCount(), std::move(before)});
}

void Undo::keepSlots(const SlotFile& file, const std::vector<std::pair<std::int32_t, SlotBytes>>& before) {
  std::vector<std::pair<std::int32_t, std::string>> bytes;
  bytes.reserve(before.size());
  for (const auto& [n, slot] : before) bytes.emplace_back(n, slot.bytes_);
  keepSlots(file, std::move(bytes));
}

void Undo::keepAppend(const SlotFile& records, std::string_view counter) {
  steps_.push_back({records,
                    fileExists(records.relative()),
                    0,
                    {},
                    std::string(counter),
                    fileExists(counter),
                    readCounter(counter),
                    records.slotCount(),
                    {}});
}

WriteResult Undo::putBack() {
  WriteResult first;
  const auto track = [&](WriteResult w) {
    if (!w && first) first = std::move(w);
  };
  for (auto s = steps_.rbegin(); s != steps_.rend(); ++s) {
    if (!s->batch.empty()) {
      track(rewriteSlots(s->file, s->batch));
      continue;
    }
    if (s->slot == 0 && s->counterExisted)
      track(takeBackAppended(s->counter, s->countBefore, s->file, s->slotsBefore));
    else if (s->slot == 0)
      track(removeFile(s->counter));  // a counter the save created: no record counted
    // A file the save created goes; a slot the file did not hold is cut off again.
    if (!s->existed)
      track(removeFile(s->file.relative()));
    else if (s->slot > s->slotsBefore || (s->slot == 0 && !s->counterExisted))
      track(s->file.cut(s->slotsBefore));
    else if (s->slot > 0)
      track(s->file.write(s->slot, s->bytes));
  }
  steps_.clear();
  return first;
}

WriteResult Undo::putBackAfter(WriteResult failure) {
  (void)putBack();
  return failure;
}

}  // namespace store
