// The creation of an animal, called directly under a failing system: a clean save numbers the new
// records after every record on file and counts them, a full file refuses it before any write, a
// failed write leaves the files as they were, and a power cut followed by a restart leaves the six
// files agreeing, with the creation made again giving the animal once.
#include <gtest/gtest.h>

#include "store/commit.h"

#include <cerrno>
#include <string>

#include "base/convert.h"
#include "register/animal_saves.h"
#include "store/agenda_records.h"
#include "store/animal_records.h"
#include "store/codec.h"
#include "store/entry_records.h"
#include "store/files.h"
#include "store/records.h"
#include "tests/unit/support/fault_sweep.h"
#include "tests/unit/support/temp_root.h"

namespace {

using namespace herd;

// The six records of animal FR `number`, numbered as `n` says.
NewAnimal animalOf(const std::string& number, const NewAnimalNumbers& n) {
  const std::string shown = "FR " + number;
  NewAnimal a;
  a.numbers = n;
  a.animal.RecNo = n.animalNo;
  a.animal.CountryCode = "FR";
  a.animal.NationalNo = number;
  a.animal.Name = "Belle";
  a.animal.ExitMarker = store::ExitMarkerPresent;
  a.state = store::EtatRecord::forNewAnimal(n.animalNo, shown, 7, "Belle", 0, 0);
  a.genealogy.RecNo = n.animalNo;
  a.genealogy.ShownNationalNo = store::genealogyShownNationalNo(shown);
  a.genealogy.Name = "Belle";
  a.exit.RecNo = n.animalNo;
  a.exit.ShownNationalNo = shown;
  a.exit.Name = "Belle";
  a.lotEntry.RecNo = n.lotHistoryNo;
  a.lotEntry.ShownNationalNo = shown;
  a.lotEntry.Kind = store::AnimalLotEnters;
  a.lotEntry.Date = "01/03/2024";
  a.weighing = store::WeighingRecord::birthWeighing(n.weighingNo, shown, 7, "Belle", "Génisses", "",
                                                    "01/03/2024", "40");
  return a;
}

// Numbers the animal and saves it; true when it went through.
bool create(const std::string& number) {
  NewAnimalNumbers n;
  if (!numberNewAnimal(n)) return false;
  return createAnimal(animalOf(number, n), store::SaveWords("une entrée")).ok();
}

class AnimalSaves : public TempRoot {
 protected:
  // One animal on file, FR 1000000001, with its six records counted.
  void herd() {
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    ASSERT_TRUE(store::makeFolder("Identite"));
    ASSERT_TRUE(store::makeFolder("Production"));
    ASSERT_TRUE(create("1000000001"));
  }

  // How many counted, not deleted records of each file name FR `number`.
  struct Found {
    int animals = 0, states = 0, pedigrees = 0, exits = 0, lotEntries = 0, weighings = 0;
  };
  Found found(const std::string& number) {
    const std::string shown = "FR " + number;
    Found f;
    const std::int32_t animals = store::countedRecords(
        store::AnimalsCounterFile, store::SlotFile(store::AnimalsFile, store::AnimalRecord::SlotLength));
    for (std::int32_t k = 1; k <= animals; ++k) {
      if (base::trim(store::RecordFile<store::AnimalRecord>(store::AnimalsFile).read(k).NationalNo) != number)
        continue;
      ++f.animals;
      f.states +=
          base::trim(store::RecordFile<store::EtatRecord>(store::EtatFile).read(k).ShownNationalNo) == shown;
      f.pedigrees += store::RecordFile<store::GenealogyRecord>(store::GenealogyFile).read(k).RecNo == k;
      f.exits +=
          base::trim(store::RecordFile<store::ExitRecord>(store::ExitsFile).read(k).ShownNationalNo) == shown;
    }
    store::RecordFile<store::AnimalLotRecord> lots(store::AnimalLotsFile);
    for (const auto& e : lots.readAll(store::countedRecords(store::AnimalLotsCounterFile, lots.slots())))
      f.lotEntries += base::trim(e.ShownNationalNo) == shown;
    store::RecordFile<store::WeighingRecord> weighings(store::WeighingFile);
    for (const auto& w : weighings.readAll(store::countedRecords(store::WeighingCounter, weighings.slots())))
      f.weighings += base::trim(w.ShownNationalNo) == shown;
    return f;
  }
  // Each record of FR `number` counted `times` times, in every file.
  void expectCounted(const std::string& number, int times) {
    const Found f = found(number);
    EXPECT_EQ(f.animals, times) << number;
    EXPECT_EQ(f.states, times) << number;
    EXPECT_EQ(f.pedigrees, times) << number;
    EXPECT_EQ(f.exits, times) << number;
    EXPECT_EQ(f.lotEntries, times) << number;
    EXPECT_EQ(f.weighings, times) << number;
  }
};

TEST_F(AnimalSaves, ACreationWritesItsSixRecordsAtTheCountersNextNumbersAndCountsThem) {
  herd();
  // A weighing a stopped save left beyond its counter was never counted: written over, never shown.
  const std::string stray(store::WeighingRecord::SlotLength, 'x');
  put(store::WeighingFile, get(store::WeighingFile) + stray);
  NewAnimalNumbers n;
  ASSERT_TRUE(numberNewAnimal(n));
  EXPECT_EQ(n.animalNo, 2);
  EXPECT_EQ(n.lotHistoryNo, 2);
  EXPECT_EQ(n.weighingNo, 2);
  ASSERT_TRUE(createAnimal(animalOf("1000000002", n), store::SaveWords("une entrée")).ok());
  EXPECT_EQ(store::readCounter(store::AnimalsCounterFile), 2);
  EXPECT_EQ(store::readCounter(store::AnimalLotsCounterFile), 2);
  EXPECT_EQ(store::readCounter(store::WeighingCounter), 2);
  const store::SlotFile weighings(store::WeighingFile, store::WeighingRecord::SlotLength);
  EXPECT_EQ(weighings.slotCount(), 2);
  EXPECT_FALSE(weighings.read(2) == stray);
  expectCounted("1000000001", 1);
  expectCounted("1000000002", 1);
}

TEST_F(AnimalSaves, AFullFileRefusesTheCreationBeforeAnyWrite) {
  for (const char* counter :
       {store::AnimalsCounterFile, store::AnimalLotsCounterFile, store::WeighingCounter}) {
    SCOPED_TRACE(counter);
    herd();
    ASSERT_TRUE(store::writeCounter(counter, store::MaxRecNo16));
    const auto before = files();
    NewAnimalNumbers n;
    const store::WriteResult room = numberNewAnimal(n);
    EXPECT_TRUE(room.full());
    EXPECT_EQ(n.animalNo, 0);
    EXPECT_EQ(files(), before);
  }
}

TEST_F(AnimalSaves, AFailedWriteLeavesNothingOfTheCreationBehind) {
  std::map<std::string, std::string> before;
  sweepWriteFaults(
      "creation of an animal",
      [&] {
        herd();
        before = files();
      },
      [] { return create("1000000002"); },
      [&](bool saved) {
        EXPECT_FALSE(saved);
        EXPECT_EQ(files(), before);
        // Made again, it gives the animal the numbers the failed try would have.
        NewAnimalNumbers n;
        ASSERT_TRUE(numberNewAnimal(n));
        EXPECT_EQ(n.animalNo, 2);
        EXPECT_EQ(n.lotHistoryNo, 2);
        EXPECT_EQ(n.weighingNo, 2);
      });
}

TEST_F(AnimalSaves, APowerCutAndARestartLeaveTheFilesAgreeingAndTheAnimalOnce) {
  sweepPowerCuts(
      "creation of an animal", [&] { herd(); }, [] { return create("1000000002"); },
      [&] {
        (void)store::repairJournal();  // the restart
        finishStoppedCreation();
        for (const auto& [counter, file, length] :
             {std::tuple{store::AnimalsCounterFile, store::AnimalsFile, store::AnimalRecord::SlotLength},
              std::tuple{store::AnimalLotsCounterFile, store::AnimalLotsFile,
                         store::AnimalLotRecord::SlotLength},
              std::tuple{store::WeighingCounter, store::WeighingFile, store::WeighingRecord::SlotLength}})
          EXPECT_LE(store::readCounter(counter), store::SlotFile(file, length).slotCount()) << counter;
        // The animal is in every file or in none.
        const Found f = found("1000000002");
        EXPECT_TRUE(f.lotEntries == f.animals && f.weighings == f.animals && f.states == f.animals &&
                    f.exits == f.animals && f.pedigrees == f.animals)
            << f.animals << f.states << f.pedigrees << f.exits << f.lotEntries << f.weighings;
        expectCounted("1000000001", 1);
        // The farmer, not seeing it, enters it again: it is there once.
        if (f.animals == 0) {
          ASSERT_TRUE(create("1000000002"));
        }
        expectCounted("1000000002", 1);
      });
}

// A creation an earlier version left stopped before its animal's counter, with a calving written
// beside it (the dam's state rewritten, a reminder appended to an agenda it created): its log
// takes every file back at the next start, and a log naming a file outside the folder is none.
TEST_F(AnimalSaves, ACreationLogLeftByAnEarlierVersionIsTakenBackWhole) {
  herd();
  ASSERT_TRUE(store::makeFolder("Agendas"));
  const auto before = files();
  const std::string damBefore = before.at(store::EtatFile).substr(0, store::EtatRecord::SlotLength);
  NewAnimalNumbers n;
  ASSERT_TRUE(numberNewAnimal(n));
  ASSERT_TRUE(createAnimal(animalOf("1000000002", n), store::SaveWords("une entrée"),
                           {.keepAhead = {},
                            .write =
                                [](store::Commit& commit) {
                                  store::RecordFile<store::EtatRecord> states(store::EtatFile);
                                  store::EtatRecord dam = states.read(1);
                                  dam.LactationState = 1;
                                  store::AgendaRecord reminder;
                                  reminder.Subject = "Tarissement";
                                  if (auto w = states.write(commit, 1, dam); !w) return w;
                                  return store::appendCounted(commit, store::AgendaPath,
                                                              store::AgendaCounterPath, reminder)
                                      .written;
                                }})
                  .ok());
  ASSERT_TRUE(store::writeCounter(store::AnimalsCounterFile, 1));  // where the power went
  const auto text = [](std::string_view t) { return std::to_string(t.size()) + "\n" + std::string(t); };
  const auto logWith = [&](std::string_view damFile) {
    return "TELMARO-NVANIMAL 2 2 2 1 1 1 1 1 1 1 1 1\r\n"
           // the dam's state rewritten: slot 1 of two
           "U 1 1 0 0 2 0 " +
           std::to_string(store::EtatRecord::SlotLength) + " 0\n" + text(damFile) + text("") +
           text(damBefore) +
           // a reminder appended to an agenda and a counter that were not there
           "U 0 0 0 0 0 0 " + std::to_string(store::AgendaRecord::SlotLength) + " 0\n" +
           text(store::AgendaPath) + text(store::AgendaCounterPath) + text("");
  };
  put(store::CreationLogFile, logWith("../Etat.fic"));
  EXPECT_FALSE(store::readCreationLog().has_value());
  put(store::CreationLogFile, logWith(store::EtatFile));
  ASSERT_TRUE(store::readCreationLog().has_value());
  finishStoppedCreation();
  EXPECT_EQ(files(), before);
}

}  // namespace
