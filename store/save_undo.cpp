/*
 * Remembers what a save is about to overwrite and puts it back in reverse order. Each keep method
 * captures the present state of a slot, a batch, an append or a whole file as one step, so it must
 * be called before the write it covers. With a journal named, kept replaces that file with the
 * head and the steps so far; decode turns such steps back into an Undo for putBack to apply. A
 * step has no kind field: putBack and decode tell the four kinds apart by whole, batch and slot.
 */
#include "store/save_undo.h"

#include <charconv>
#include <cstdint>
#include <string>
#include <vector>

#include "store/commit.h"
#include "store/slot_batch.h"

namespace store {

namespace {

// A journal's steps: for each, one line "U" and its numbers, then its texts, each as its length
// on a line of its own followed by its bytes.
constexpr std::string_view kStepTag = "U";

void putNumber(std::string& out, std::int64_t n) {
  out += ' ';
  out += std::to_string(n);
}
void putText(std::string& out, std::string_view text) {
  // The length in front lets a text hold any byte, line feeds included; nothing marks its end.
  out += std::to_string(text.size());
  out += '\n';
  out += text;
}

// Reads the journal's steps back, every one whole or none.
class StepReader {
 public:
  explicit StepReader(std::string_view bytes) : rest_(bytes) {}
  bool atEnd() const { return rest_.empty(); }
  // The next line's tag and numbers (up to its LF).
  bool line(std::vector<std::int64_t>& numbers, std::string_view& tag) {
    const std::size_t end = rest_.find('\n');
    if (end == std::string_view::npos || end > 200) return false;
    std::string_view l = rest_.substr(0, end);
    rest_.remove_prefix(end + 1);
    numbers.clear();
    std::size_t blank = l.find(' ');
    tag = l.substr(0, blank);
    // For "U 1 5" the tag is "U" and the words are "1" and "5". Two blanks in a row give an empty
    // word, which from_chars refuses.
    while (blank != std::string_view::npos) {
      l.remove_prefix(blank + 1);
      blank = l.find(' ');
      const std::string_view word = l.substr(0, blank);
      std::int64_t n = 0;
      const auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), n);
      if (ec != std::errc() || ptr != word.data() + word.size()) return false;
      numbers.push_back(n);
    }
    return true;
  }
  bool text(std::string& out) {
    const std::size_t end = rest_.find('\n');
    if (end == std::string_view::npos || end > 20) return false;
    std::size_t length = 0;
    const auto [ptr, ec] = std::from_chars(rest_.data(), rest_.data() + end, length);
    // end is an index inside rest_, so the subtraction cannot wrap below zero.
    if (ec != std::errc() || ptr != rest_.data() + end || length > rest_.size() - end - 1) return false;
    out.assign(rest_.substr(end + 1, length));
    rest_.remove_prefix(end + 1 + length);
    return true;
  }

 private:
  std::string_view rest_;
};

bool fitsInt32(std::int64_t n) { return n >= 0 && n <= INT32_MAX; }

}  // namespace

void Undo::journalInto(std::string file, std::string head) {
  journal_ = std::move(file);
  head_ = std::move(head);
}

bool Undo::kept(Step step) {
  // Added before the journal is written, since encode writes out steps_ and the journal must
  // already hold the write about to come. The step stays in the list even when the journal write
  // fails.
  steps_.push_back(std::move(step));
  if (journal_.empty()) return true;
  journalFailure_ = replaceFile(journal_, head_ + encode());
  return journalFailure_.ok();
}

bool Undo::keep(const SlotFile& file, std::int32_t slot) {
  return kept(
      {file, fileExists(file.relative()), slot, file.read(slot).bytes_, {}, false, 0, file.slotCount(), {}});
}

bool Undo::keepSlots(const SlotFile& file, const std::vector<std::pair<std::int32_t, SlotBytes>>& before) {
  // A step with slot 0 and an empty batch would read as an append without a counter, which decode
  // refuses.
  if (before.empty()) return true;
  std::vector<std::pair<std::int32_t, std::string>> batch;
  batch.reserve(before.size());
  for (const auto& [n, slot] : before) batch.emplace_back(n, slot.bytes_);
  return kept({file, true, 0, {}, {}, false, 0, file.slotCount(), std::move(batch)});
}

bool Undo::keepAppend(const SlotFile& records, std::string_view counter) {
  return kept({records,
               fileExists(records.relative()),
               0,
               {},
               std::string(counter),
               fileExists(counter),
               readCounter(counter),
               records.slotCount(),
               {}});
}

bool Undo::keepFile(std::string_view relative) {
  const std::optional<std::string> bytes = readFile(relative);
  // A whole file is put back from its bytes, so putBack does not use the slot length; 1 is the
  // least decode accepts.
  Step step{SlotFile(relative, 1), bytes.has_value(), 0, bytes.value_or(""), {}, false, 0, 0, {}};
  step.whole = true;
  return kept(std::move(step));
}

bool Undo::namesOnlyKeptFiles() const {
  for (const Step& s : steps_)
    if (!isKeptFile(s.file.relative()) || (!s.counter.empty() && !isKeptFile(s.counter))) return false;
  return true;
}

WriteResult Undo::putBack() {
  WriteResult first;
  const auto track = [&](WriteResult w) {
    // Only the first failure is kept; the loop goes on so that the remaining steps are still
    // tried.
    if (!w && first) first = std::move(w);
  };
  // Backwards, so that the oldest state lands last: if slot 5 went from A to B to C, the steps
  // hold A and B, and B is written before A.
  for (auto s = steps_.rbegin(); s != steps_.rend(); ++s) {
    if (s->whole) {
      track(s->existed ? replaceFile(s->file.relative(), s->bytes) : removeFile(s->file.relative()));
      continue;
    }
    if (!s->batch.empty()) {
      track(rewriteSlots(s->file, s->batch));
      continue;
    }
    // With 8 slots before the save, a step for slot 5 writes its old bytes back, while one for
    // slot 9 cuts the file to 8 again. An append whose counter existed is left to
    // takeBackAppended, and its record file is removed as well if the save created it.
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
  // A second call finds nothing to do. The journal file is not touched here.
  steps_.clear();
  return first;
}

WriteResult Undo::putBackAfter(WriteResult failure) {
  (void)putBack();
  return failure;
}

std::string Undo::encode() const {
  std::string out;
  for (const Step& s : steps_) {
    out += kStepTag;
    // decode reads these eight by position, so both must change together. Rewriting slot 5 of an
    // existing file with 8 slots of 652 bytes gives "U 1 5 0 0 8 0 652 0".
    for (const std::int64_t n :
         {std::int64_t{s.existed}, std::int64_t{s.slot}, std::int64_t{s.counterExisted},
          std::int64_t{s.countBefore}, std::int64_t{s.slotsBefore}, std::int64_t{s.whole},
          static_cast<std::int64_t>(s.file.slotLength()), static_cast<std::int64_t>(s.batch.size())})
      putNumber(out, n);
    out += '\n';
    putText(out, s.file.relative());
    putText(out, s.counter);
    putText(out, s.bytes);
    for (const auto& [slot, bytes] : s.batch) {
      putText(out, std::to_string(slot));
      putText(out, bytes);
    }
  }
  return out;
}

std::optional<Undo> Undo::decode(std::string_view bytes) {
  Undo undo;
  StepReader in(bytes);
  std::vector<std::int64_t> n;
  std::string_view tag;
  while (!in.atEnd()) {
    if (!in.line(n, tag) || tag != kStepTag || n.size() != 8) return std::nullopt;
    for (const std::int64_t v : n)
      if (!fitsInt32(v)) return std::nullopt;
    if (n[0] > 1 || n[2] > 1 || n[5] > 1 || n[6] < 1) return std::nullopt;
    std::string path, counter, before;
    if (!in.text(path) || !in.text(counter) || !in.text(before) || path.empty()) return std::nullopt;
    Step s{SlotFile(path, static_cast<std::size_t>(n[6])),
           n[0] == 1,
           static_cast<std::int32_t>(n[1]),
           std::move(before),
           std::move(counter),
           n[2] == 1,
           static_cast<std::int32_t>(n[3]),
           static_cast<std::int32_t>(n[4]),
           {}};
    s.whole = n[5] == 1;
    for (std::int64_t k = 0; k < n[7]; ++k) {
      std::string slot, slotBytes;
      if (!in.text(slot) || !in.text(slotBytes)) return std::nullopt;
      std::int32_t no = 0;
      const auto [ptr, ec] = std::from_chars(slot.data(), slot.data() + slot.size(), no);
      if (ec != std::errc() || ptr != slot.data() + slot.size() || no < 1) return std::nullopt;
      s.batch.emplace_back(no, std::move(slotBytes));
    }
    // An append names its counter, a rewrite its slot, a batch its slots.
    const bool append = !s.whole && s.slot == 0 && s.batch.empty();
    // Refuses both mismatches: an append without a counter, and another kind of step that names
    // one.
    if (append == s.counter.empty()) return std::nullopt;
    undo.steps_.push_back(std::move(s));
  }
  return undo;
}

}  // namespace store
