#pragma once
// A save made as its window makes it: through a commit of its own, finished when every write went
// through (a failed finish is the save's failure); otherwise the commit puts everything back.
#include <type_traits>
#include <utility>

#include "store/commit.h"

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
  store::Commit commit;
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
