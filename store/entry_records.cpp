#include "store/entry_records.h"

#include <sstream>
#include <utility>

#include "store/files.h"

namespace store {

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
  r.LactationState = LactationState::NotLactating;
  r.LactationRank = 0;
  return r;
}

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
std::vector<Value> currentAnimalValues(const CurrentAnimalFile& f) {
  return {Value::string(f.AnimalNo), Value::string(f.ShownNationalNo), Value::string(f.WorkNo),
          Value::string(f.Name), Value::empty()};
}
}  // namespace

WriteResult CurrentAnimalFile::write() const { return writeValues(Path, currentAnimalValues(*this)); }

WriteResult CurrentAnimalFile::write(Commit& commit) const {
  return commit.writeValues(Path, currentAnimalValues(*this));
}

std::string CurrentAnimalFile::emptyLine() {
  return formatValueLine(std::vector<Value>(5, Value::string("")));
}

WriteResult CurrentAnimalFile::writeEmpty() { return replaceFile(Path, emptyLine()); }

// ---- a creation that a power cut must not leave half done ----------------------------------

namespace {
constexpr const char* kCreationTag = "TELMARO-NVANIMAL";
}  // namespace

std::string creationLogLine(const CreationLog& log) {
  std::string text = kCreationTag;
  for (const std::int32_t n : {log.animalNo, log.lotHistoryNo, log.weighingNo, log.animalsCounted,
                               log.lotEntriesCounted, log.weighingsCounted})
    text += " " + std::to_string(n);
  for (const std::int32_t n : log.slotsBefore) text += " " + std::to_string(n);
  return text + "\r\n";
}

WriteResult writeCreationLog(const CreationLog& log) {
  return replaceFile(CreationLogFile, creationLogLine(log) + log.alongside.encode());
}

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
  for (std::int32_t& n : log.slotsBefore)
    if (!(in >> n) || n < 0) return std::nullopt;
  std::string rest;
  if (in >> rest) return std::nullopt;
  for (const std::int32_t n : {log.animalNo, log.lotHistoryNo, log.weighingNo})
    if (n < 1) return std::nullopt;
  for (const std::int32_t n : {log.animalsCounted, log.lotEntriesCounted, log.weighingsCounted})
    if (n < 0) return std::nullopt;
  std::optional<Undo> alongside = Undo::decode(std::string_view(*bytes).substr(end + 2));
  if (!alongside || !alongside->namesOnlyKeptFiles()) return std::nullopt;
  log.alongside = std::move(*alongside);
  return log;
}

}  // namespace store
