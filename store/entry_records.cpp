/*
 * Lays out the state and weighing records as field tables, fills the records a new animal starts
 * with, and reads and writes the current-animal line. The rest undoes an animal creation that
 * stopped midway: readCreationLog parses the log into numbers and, through stepsOfLog, into
 * put-back steps, and takeBackStoppedCreation compares them with the counters and slots on disk.
 * Parsing is all or nothing: a malformed log gives nullopt, not a partial result. The take-back
 * goes through counters, then logged steps, then appended files, and stops at the first failure.
 */
#include "store/entry_records.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <sstream>
#include <string_view>
#include <tuple>
#include <vector>
#include <utility>

#include "store/animal_records.h"
#include "store/files.h"
#include "store/journal.h"

namespace store {

// The order and widths of these calls are the record's layout, so moving or widening one shifts
// the fields after it. At two bytes an int16, the eight numbers and 230 characters of text make
// the 246 of Length. The table is built at the first call and shared by later ones.
const FieldTable<EtatRecord>& EtatRecord::fields() {
  using R = EtatRecord;
  static const FieldTable<R> table = TableBuilder<R>()
                                         .int16("RecNo", &R::RecNo)
                                         .text("ShownNationalNo", 20, &R::ShownNationalNo)
                                         .int16("WorkNo", &R::WorkNo)
                                         .text("Name", 40, &R::Name)
                                         .int16("Destination", &R::Destination)
                                         .int16("HerdType", &R::HerdType)
                                         .int16("LactationState", &R::LactationState)
                                         .int16("LactationRank", &R::LactationRank)
                                         .text("LactationDate", 10, &R::LactationDate)
                                         .text("HealthSubject", 40, &R::HealthSubject)
                                         .text("HealthDate", 10, &R::HealthDate)
                                         .text("MilkWithdrawalEnd", 10, &R::MilkWithdrawalEnd)
                                         .int16("Reserved1", &R::Reserved1)
                                         .int16("Reserved2", &R::Reserved2)
                                         .text("Reserved3", 10, &R::Reserved3)
                                         .text("Reserved4", 10, &R::Reserved4)
                                         .text("Reserved5", 40, &R::Reserved5)
                                         .text("Reserved6", 40, &R::Reserved6)
                                         .done();
  return table;
}

EtatRecord EtatRecord::forNewAnimal(std::int16_t animalNo, const std::string& shownNationalNo,
                                    std::int16_t workNo, const std::string& name, std::int16_t destination,
                                    std::int16_t herdType) {
  EtatRecord r;
  r.RecNo = animalNo;
  r.ShownNationalNo = shownNationalNo;
  r.WorkNo = workNo;
  r.Name = name;
  r.Destination = destination;
  r.HerdType = herdType;
  // Before "::" the compiler looks up namespaces and types only, so this finds the namespace
  // LactationState although the record has a field of the same name.
  r.LactationState = LactationState::NotLactating;
  r.LactationRank = 0;
  return r;
}

// Seven int16 at two bytes and 810 characters of text make the 824 of Length, which has to change
// along with any width here.
const FieldTable<WeighingRecord>& WeighingRecord::fields() {
  using R = WeighingRecord;
  static const FieldTable<R> table = TableBuilder<R>()
                                         .int16("RecNo", &R::RecNo)
                                         .text("ShownNationalNo", 20, &R::ShownNationalNo)
                                         .int16("WorkNo", &R::WorkNo)
                                         .text("Name", 20, &R::Name)
                                         .text("Category", 40, &R::Category)
                                         .text("Lot", 40, &R::Lot)
                                         .text("Aptitude", 40, &R::Aptitude)
                                         .int16("Level", &R::Level)
                                         .text("Reserved1", 200, &R::Reserved1)
                                         .text("Reserved2", 20, &R::Reserved2)
                                         .text("WeighingDate", 10, &R::WeighingDate)
                                         .int16("AgeDays", &R::AgeDays)
                                         .text("BirthWeight", 10, &R::BirthWeight)
                                         .text("TotalWeight", 10, &R::TotalWeight)
                                         .int16("GroupSize", &R::GroupSize)
                                         .text("Weight", 10, &R::Weight)
                                         .text("DailyGain", 10, &R::DailyGain)
                                         .text("DailyGainDeviation", 10, &R::DailyGainDeviation)
                                         .text("GainSinceBirth", 10, &R::GainSinceBirth)
                                         .text("WeightDeviation", 10, &R::WeightDeviation)
                                         .text("Observation", 200, &R::Observation)
                                         .text("TargetDailyGain", 10, &R::TargetDailyGain)
                                         .text("TargetDate", 10, &R::TargetDate)
                                         .text("WeightAtTargetDate", 10, &R::WeightAtTargetDate)
                                         .text("TargetWeight", 10, &R::TargetWeight)
                                         .text("TargetWeightDate", 10, &R::TargetWeightDate)
                                         .int16("Reserved3", &R::Reserved3)
                                         .int16("Reserved4", &R::Reserved4)
                                         .text("Reserved5", 10, &R::Reserved5)
                                         .text("Reserved6", 10, &R::Reserved6)
                                         .text("Reserved7", 40, &R::Reserved7)
                                         .text("Reserved8", 40, &R::Reserved8)
                                         .done();
  return table;
}

// Aptitude, Level, the gains, the targets and the observation keep the struct's defaults, empty or
// zero.
WeighingRecord WeighingRecord::birthWeighing(std::int16_t recNo, const std::string& shownNationalNo,
                                             std::int16_t workNo, const std::string& name,
                                             const std::string& category, const std::string& lot,
                                             const std::string& birthDate, const std::string& birthWeight) {
  WeighingRecord r;
  r.RecNo = recNo;
  r.ShownNationalNo = shownNationalNo;
  r.WorkNo = workNo;
  r.Name = name;  // the codec cuts it to its 20 characters
  r.Category = category;
  r.Lot = lot;
  r.WeighingDate = birthDate;
  r.AgeDays = 1;
  r.BirthWeight = birthWeight;
  r.TotalWeight = birthWeight;
  r.GroupSize = 1;
  // The same text goes into both weights without being parsed or reformatted, because
  // isBirthWeighing() compares them as strings: "42" against "42.0" would no longer count as a
  // birth weighing.
  r.Weight = birthWeight;
  return r;
}

CurrentAnimalFile CurrentAnimalFile::read() {
  auto v = readValues(Path, 5);
  CurrentAnimalFile f;
  f.AnimalNo = v[0].text;
  f.ShownNationalNo = v[1].text;
  f.WorkNo = v[2].text;
  f.Name = v[3].text;
  f.Spare = v[4].text;
  return f;
}

namespace {
// Both write overloads take their values from here, so a direct write and one within a save carry
// the same content. Spare is not consulted: the fifth value is empty whatever the field holds.
std::vector<Value> currentAnimalValues(const CurrentAnimalFile& f) {
  return {Value::string(f.AnimalNo), Value::string(f.ShownNationalNo), Value::string(f.WorkNo),
          Value::string(f.Name), Value::empty()};
}
}  // namespace

WriteResult CurrentAnimalFile::write() const { return writeValues(Path, currentAnimalValues(*this)); }

WriteResult CurrentAnimalFile::write(Commit& commit) const {
  return commit.writeValues(Path, currentAnimalValues(*this));
}

// The fifth value is an empty text here, whereas write() puts Value::empty() there, so the two
// lines are not built alike even when the four names are blank.
std::string CurrentAnimalFile::emptyLine() {
  return formatValueLine(std::vector<Value>(5, Value::string("")));
}

WriteResult CurrentAnimalFile::writeEmpty() { return replaceFile(Path, emptyLine()); }

// ---- a creation that a power cut must not leave half done ----------------------------------

namespace {

constexpr const char* kCreationTag = "TELMARO-NVANIMAL";

// The steps after the log's line: for each, a line "U" and eight numbers, then its texts, each as
// its length on a line of its own followed by its bytes.
class LoggedSteps {
 public:
  // Keeps a view, not a copy: the log's bytes must outlive the reader. Each successful call moves
  // rest_ past what it took, so calls must follow the order in which the log was written.
  explicit LoggedSteps(std::string_view bytes) : rest_(bytes) {}
  bool atEnd() const { return rest_.empty(); }
  // Splits the line at single blanks. A doubled or trailing blank leaves an empty number, which
  // from_chars refuses, as it does a carriage return before the line feed. After a failure the
  // line may already be consumed, so the caller must give up rather than retry.
  bool line(std::vector<std::int64_t>& numbers) {
    const std::size_t end = rest_.find('\n');
    if (end == std::string_view::npos || end > 200 || !rest_.starts_with("U ")) return false;
    std::string_view l = rest_.substr(2, end - 2);
    rest_.remove_prefix(end + 1);
    numbers.clear();
    for (;;) {
      const std::size_t blank = std::min(l.find(' '), l.size());
      std::int64_t n = 0;
      const auto [ptr, ec] = std::from_chars(l.data(), l.data() + blank, n);
      if (ec != std::errc() || ptr != l.data() + blank || n < 0 || n > INT32_MAX) return false;
      numbers.push_back(n);
      if (blank == l.size()) return true;
      l.remove_prefix(blank + 1);
    }
  }
  // The length, not a terminator, ends the text, so it may hold line feeds: "3", a line feed and
  // "abc" give "abc", and the next item starts right after the "c".
  bool text(std::string& out) {
    const std::size_t end = rest_.find('\n');
    if (end == std::string_view::npos || end > 20) return false;
    std::size_t length = 0;
    const auto [ptr, ec] = std::from_chars(rest_.data(), rest_.data() + end, length);
    // The line feed at `end` lies inside rest_, so the subtraction cannot wrap below zero. A
    // length beyond the remaining bytes means a truncated log.
    if (ec != std::errc() || ptr != rest_.data() + end || length > rest_.size() - end - 1) return false;
    out.assign(rest_.substr(end + 1, length));
    rest_.remove_prefix(end + 1 + length);
    return true;
  }

 private:
  std::string_view rest_;
};

// The logged steps as the steps that put them back, in the order journal::putBack takes them back
// (the last first): a whole file gets its bytes, slots rewritten theirs, a file appended to is cut
// back after its counter gets its count back, and a file or counter the save created is removed.
std::optional<std::vector<Commit::Step>> stepsOfLog(std::string_view bytes) {
  using Kind = Commit::Step::Kind;
  std::vector<Commit::Step> out;
  LoggedSteps in(bytes);
  std::vector<std::int64_t> n;
  while (!in.atEnd()) {
    if (!in.line(n) || n.size() != 8) return std::nullopt;
    // The eight numbers in order: whether the file existed, the slot rewritten, whether the
    // counter existed, its count, the file's slots before, whether the whole file was replaced,
    // the slot length, and how many slots a batch lists.
    const bool existed = n[0] == 1, counterExisted = n[2] == 1, whole = n[5] == 1;
    const auto slot = static_cast<std::uint64_t>(n[1]), countBefore = static_cast<std::uint64_t>(n[3]),
               slotsBefore = static_cast<std::uint64_t>(n[4]), length = static_cast<std::uint64_t>(n[6]);
    // line() already refuses negatives, so the flags can only be 0 or 1 after this test. Slot
    // offsets are multiples of the length, hence at least 1.
    if (n[0] > 1 || n[2] > 1 || n[5] > 1 || length < 1) return std::nullopt;
    std::string path, counter, before;
    if (!in.text(path) || !in.text(counter) || !in.text(before) || path.empty()) return std::nullopt;
    std::vector<Commit::Step> steps;  // in the order they are put back
    for (std::int64_t k = 0; k < n[7]; ++k) {
      std::string no, slotBytes;
      if (!in.text(no) || !in.text(slotBytes)) return std::nullopt;
      std::uint64_t s = 0;
      const auto [ptr, ec] = std::from_chars(no.data(), no.data() + no.size(), s);
      if (ec != std::errc() || ptr != no.data() + no.size() || s < 1 || s > INT32_MAX) return std::nullopt;
      // Bytes beyond one slot are dropped so that putting this slot back cannot run into the next
      // one.
      slotBytes.resize(std::min<std::size_t>(slotBytes.size(), length));
      // Slots count from 1: slot 3 of 246 bytes starts at byte 492. Both factors fit in 31 bits,
      // so the product fits in 64.
      steps.push_back({Kind::Bytes, path, true, (s - 1) * length, std::move(slotBytes)});
    }
    // An append names its counter, a rewrite its slot, a batch its slots.
    const bool append = !whole && slot == 0 && n[7] == 0;
    // Refuses an append without a counter, and equally a rewrite, batch or whole file that names
    // one.
    if (append == counter.empty()) return std::nullopt;
    const Commit::Step cutBack{Kind::Length, path, existed, existed ? slotsBefore * length : 0, {}};
    if (whole) {
      steps.push_back({Kind::Whole, path, existed, 0, std::move(before)});
    } else if (append) {
      steps.push_back({Kind::Whole, counter, counterExisted, 0,
                       counterExisted ? std::to_string(countBefore) + "\r\n" : std::string()});
      steps.push_back(cutBack);
    } else if (slot > 0) {
      // A slot past the old end did not exist before, so it is cut off rather than rewritten. With
      // 10 slots of 246 bytes, slot 11 cuts the file back to 2460 bytes, while slot 10 gets its
      // old bytes at 2214.
      if (!existed || slot > slotsBefore)
        steps.push_back(cutBack);
      else
        steps.push_back({Kind::Bytes, path, true, (slot - 1) * length, std::move(before)});
    }
    // journal::putBack starts from the end of the list, so each group goes in reversed: for an
    // append the counter's step lands last and is put back first, ahead of the cut. Groups
    // themselves stay in log order, which undoes the latest write first.
    out.insert(out.end(), steps.rbegin(), steps.rend());
  }
  return out;
}

}  // namespace

std::optional<CreationLog> readCreationLog() {
  const std::optional<std::string> bytes = readFile(CreationLogFile);
  if (!bytes) return std::nullopt;
  const std::size_t end = bytes->find("\r\n");
  if (end == std::string::npos || end > 200) return std::nullopt;
  std::istringstream in(bytes->substr(0, end));
  std::string tag;
  CreationLog log;
  if (!(in >> tag >> log.animalNo >> log.lotHistoryNo >> log.weighingNo >> log.animalsCounted >>
        log.lotEntriesCounted >> log.weighingsCounted) ||
      tag != kCreationTag)
    return std::nullopt;
  // A number that is absent or too large for 32 bits fails the extraction and rejects the log.
  for (std::int32_t& n : log.slotsBefore)
    if (!(in >> n) || n < 0) return std::nullopt;
  std::string rest;
  if (in >> rest) return std::nullopt;
  // Numbers taken start at 1, but the counts before may be 0, as for the very first animal.
  for (const std::int32_t n : {log.animalNo, log.lotHistoryNo, log.weighingNo})
    if (n < 1) return std::nullopt;
  for (const std::int32_t n : {log.animalsCounted, log.lotEntriesCounted, log.weighingsCounted})
    if (n < 0) return std::nullopt;
  // With nothing after the first line this yields an empty list, which is valid: the creation was
  // saved alone.
  std::optional<std::vector<Commit::Step>> alongside = stepsOfLog(std::string_view(*bytes).substr(end + 2));
  if (!alongside) return std::nullopt;
  // The paths come from the log's text, so each is checked before any step can reach putBack.
  for (const Commit::Step& s : *alongside)
    if (!isKeptFile(s.file)) return std::nullopt;
  log.alongside = std::move(*alongside);
  return log;
}

WriteResult takeBackStoppedCreation(const CreationLog& log, const std::vector<SlotFile>& created) {
  // With animal 42, a counter at 42 means the creation finished, and fewer than 42 slots in the
  // first file means its record is not there; either way nothing is touched. A counter at 41 with
  // 42 slots is the stopped case.
  if (created.size() != log.slotsBefore.size() || readCounter(AnimalsCounterFile) >= log.animalNo ||
      created[0].slotCount() < log.animalNo)
    return {};
  // A counter is put back only while it shows the number this creation took. One not yet advanced,
  // or already restored by an interrupted take-back, is left alone.
  std::vector<CounterUpdate> counters;
  for (const auto& [counter, no, before] :
       {std::tuple{AnimalLotsCounterFile, log.lotHistoryNo, log.lotEntriesCounted},
        std::tuple{WeighingCounter, log.weighingNo, log.weighingsCounted},
        std::tuple{AnimalsCounterFile, log.animalNo, log.animalsCounted}})
    if (readCounter(counter) == no) counters.push_back({counter, before});
  WriteResult putBack = counters.empty() ? WriteResult{} : writeCounters(counters);
  if (putBack) putBack = journal::putBack(log.alongside);
  // The record number the creation wrote in file k: the animal's in the first four, then its lot
  // history's and its weighing's.
  const auto recordNoIn = [&](std::size_t k) {
    return k < 4 ? log.animalNo : k == 4 ? log.lotHistoryNo : log.weighingNo;
  };
  // Runs from the last file to the first and ends at the first failure. The animals file is cut
  // last because its extra slot is what the test at the top looks for: if power fails during this
  // loop, the next start still finds work to do.
  for (std::size_t k = created.size(); putBack && k-- > 0;) {
    const SlotFile& file = created[k];
    // Cuts only a file that ends exactly at the creation's record and was shorter before. For
    // state 42 with 41 slots before, the new length is 41 * 246 = 10086 bytes; on a second run the
    // file has 41 slots and is skipped.
    if (file.slotCount() == recordNoIn(k) && log.slotsBefore[k] < file.slotCount())
      putBack = journal::putBack({{Commit::Step::Kind::Length,
                                   file.relative(),
                                   true,
                                   static_cast<std::uint64_t>(log.slotsBefore[k]) * file.slotLength(),
                                   {}}});
  }
  return putBack;
}

}  // namespace store
