#pragma once
// The records that the creation of an animal writes besides its register records: its state
// (Identite/Etat.fic), its weighings (Production/Viande.fic) and the current-animal file
// (Identite/CourAnimal.fic) that the pedigree windows read.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "store/codec.h"
#include "store/commit.h"

namespace store {

// Lactation state of an animal, in EtatRecord.LactationState.
namespace LactationState {
inline constexpr std::int16_t NotLactating = 0;
inline constexpr std::int16_t Lactating = 1;
inline constexpr std::int16_t DriedOff = -1;
}  // namespace LactationState

// Record N of Identite/Etat.fic is the current state of animal N (246 bytes). No counter of its
// own: the animal counter bounds it. Its identity fields keep the values of the creation.
struct EtatRecord {
  std::int16_t RecNo = 0;
  std::string ShownNationalNo;  // 20
  std::int16_t WorkNo = 0;
  std::string Name;              // 40
  std::int16_t Destination = 0;  // 0 reproduction, 1 fattening
  std::int16_t HerdType = 0;     // 0 dairy, 1 suckler
  std::int16_t LactationState = 0;
  std::int16_t LactationRank = 0;
  std::string LactationDate;      // 10
  std::string HealthSubject;      // 40
  std::string HealthDate;         // 10
  std::string MilkWithdrawalEnd;  // 10
  std::int16_t Reserved1 = 0;
  std::int16_t Reserved2 = 0;
  std::string Reserved3;  // 10
  std::string Reserved4;  // 10
  std::string Reserved5;  // 40
  std::string Reserved6;  // 40
  static constexpr std::size_t Length = 246;
  static constexpr std::size_t SlotLength = 246;
  static const FieldTable<EtatRecord>& fields();

  // The state of a new animal: its identity and flags, not lactating, rank 0, the rest blank.
  static EtatRecord forNewAnimal(std::int16_t animalNo, const std::string& shownNationalNo,
                                 std::int16_t workNo, const std::string& name, std::int16_t destination,
                                 std::int16_t herdType);
};

// One weighing of one animal in Production/Viande.fic (824 bytes), numbered through
// Production/CourViande.fic. "@@@" at the start of ShownNationalNo marks a deleted weighing.
struct WeighingRecord {
  std::int16_t RecNo = 0;
  std::string ShownNationalNo;  // 20
  std::int16_t WorkNo = 0;
  std::string Name;      // 20 (cut from the animal's 40)
  std::string Category;  // 40
  std::string Lot;       // 40
  std::string Aptitude;  // 40
  std::int16_t Level = 0;
  std::string Reserved1;     // 200
  std::string Reserved2;     // 20
  std::string WeighingDate;  // 10
  std::int16_t AgeDays = 0;
  std::string BirthWeight;  // 10
  std::string TotalWeight;  // 10
  std::int16_t GroupSize = 0;
  std::string Weight;              // 10
  std::string DailyGain;           // 10
  std::string DailyGainDeviation;  // 10
  std::string GainSinceBirth;      // 10
  std::string WeightDeviation;     // 10
  std::string Observation;         // 200
  std::string TargetDailyGain;     // 10
  std::string TargetDate;          // 10
  std::string WeightAtTargetDate;  // 10
  std::string TargetWeight;        // 10
  std::string TargetWeightDate;    // 10
  std::int16_t Reserved3 = 0;
  std::int16_t Reserved4 = 0;
  std::string Reserved5;  // 10
  std::string Reserved6;  // 10
  std::string Reserved7;  // 40
  std::string Reserved8;  // 40
  static constexpr std::size_t Length = 824;
  static constexpr std::size_t SlotLength = 824;
  static const FieldTable<WeighingRecord>& fields();

  // The birth weighing that the creation of an animal writes at record `recNo`: weighed on its
  // birth date, aged 1 day, alone, its three weights the birth weight (as typed).
  static WeighingRecord birthWeighing(std::int16_t recNo, const std::string& shownNationalNo,
                                      std::int16_t workNo, const std::string& name,
                                      const std::string& category, const std::string& lot,
                                      const std::string& birthDate, const std::string& birthWeight);
  // A birth weighing carries its weight, character for character, as its birth weight.
  bool isBirthWeighing() const { return Weight == BirthWeight; }
};

inline constexpr const char* EtatFile = "Identite/Etat.fic";
inline constexpr const char* WeighingFile = "Production/Viande.fic";
inline constexpr const char* WeighingCounter = "Production/CourViande.fic";

// Identite/CourAnimal.fic: one line of five values naming the animal last created or corrected.
struct CurrentAnimalFile {
  std::string AnimalNo;  // the animal number as text
  std::string ShownNationalNo;
  std::string WorkNo;  // as it stood in the work-number box, trimmed
  std::string Name;    // trimmed
  std::string Spare;   // written as an empty value
  static constexpr const char* Path = "Identite/CourAnimal.fic";

  // Reads the five values in order (missing ones read empty).
  static CurrentAnimalFile read();
  // Rewrites the file whole: four quoted texts and an empty fifth value. False on failure.
  WriteResult write() const;
  // The same, as one write of a save (store/commit.h).
  WriteResult write(Commit& commit) const;
  // The content written at first run and at the reset of the record files: five empty texts.
  static WriteResult writeEmpty();
  static std::string emptyLine();  // the bytes writeEmpty writes
};

// ---- a creation an earlier version left stopped -----------------------------------------------
// Earlier versions of the program saved the creation of an animal with a log of their own: the
// numbers it takes and what the files held before, written before its first write and removed
// once it was over, with the steps of a save made with it (the calving of a calf) after its line.
// Such a log left by a power cut is still taken back at the next start (register/animal_saves.h);
// no save writes one any more (store/commit.h).
inline constexpr const char* CreationLogFile = "Identite/NvAnimal.jnl";
struct CreationLog {
  std::int32_t animalNo = 0, lotHistoryNo = 0, weighingNo = 0;  // the numbers the creation takes
  // The three counters before it: the animals, the lot history, the weighings.
  std::int32_t animalsCounted = 0, lotEntriesCounted = 0, weighingsCounted = 0;
  // The slots of the six files before it, in the order it appends: the animals, their states,
  // pedigrees and exits, the lot history, the weighings.
  std::array<std::int32_t, 6> slotsBefore{};
  // What the save made with it wrote, as the steps that put it back (store/journal.h).
  std::vector<Commit::Step> alongside;
};
// The stopped creation's log; nullopt when there is none, or the file is not one whole log, or it
// names a file the program does not keep.
std::optional<CreationLog> readCreationLog();
// Takes back the creation `log` names when it stopped after its animal's record was written and
// before its animal was counted (else it wrote nothing or was taken back already): each counter it
// replaced, what was written with it, and each file it appended to (`created`: the six files in
// the order it appends to them) are put back as they were, the last write first. A power cut while
// it is leaves the log, and the next start puts back what is left. Written (ok) when nothing was
// left to take back; else the put-back that failed.
WriteResult takeBackStoppedCreation(const CreationLog& log, const std::vector<SlotFile>& created);

}  // namespace store
