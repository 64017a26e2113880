#pragma once
// A save made as its window makes it: through a commit of its own, finished when every write went
// through (a failed finish is the save's failure); otherwise the commit puts everything back.
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <utility>

#include "store/codec.h"
#include "store/commit.h"
#include "store/files.h"

namespace committed_detail {
// The save's result made a failure: a WriteResult, or a result that names it in `failure`, or in
// `written` beside an `outcome`.
template <class Out>
void failWith(Out& out, store::WriteResult w) {
  if constexpr (std::is_same_v<Out, store::WriteResult>) {
    out = std::move(w);
  } else if constexpr (requires { out.failure; }) {
    out.failure = std::move(w);
  } else if constexpr (requires { out.outcome; }) {
    out.written = std::move(w);
    out.outcome = decltype(out.outcome)::Failed;
  } else {  // an append: no record number
    out.written = std::move(w);
    out.recNo = 0;
  }
}
}  // namespace committed_detail

template <class Save>
auto committed(Save&& save) {
  store::Commit commit(store::SaveWords("un essai"));
  decltype(save(commit)) out{};
  if (!commit) {
    committed_detail::failWith(out, commit.refusal());
    return out;
  }
  out = save(commit);
  if (out.ok())
    if (store::WriteResult w = commit.finish(); !w) committed_detail::failWith(out, std::move(w));
  return out;
}

// A fixture's record, or a slot's bytes, written as a save of its own writes them: through a
// commit, finished. Raw writes outside a commit are the raw writer's own tests' (raw_slots.h).
template <class R>
store::WriteResult committedWrite(store::RecordFile<R> file, std::int32_t slot, const R& r) {
  return committed([&](store::Commit& commit) { return file.write(commit, slot, r); });
}
inline store::WriteResult committedWrite(const store::SlotFile& file, std::int32_t slot,
                                         std::string_view bytes) {
  return committed([&](store::Commit& commit) { return commit.write(file, slot, bytes); });
}
// `file` shortened to its first `slots` slots, as a save of its own.
inline store::WriteResult committedCut(const store::SlotFile& file, std::int32_t slots) {
  return committed([&](store::Commit& commit) { return commit.cut(file, slots); });
}
