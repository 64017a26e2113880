// The deletion of an animal: its three register slots blanked and marked, its acts marked in every
// per-animal file that knows the deleted marker, matched on the animal number where the file holds
// it and on the shown number otherwise, never the records of another animal; the reminders of its
// acts retired; and no later save written over its slots.
#include <gtest/gtest.h>

#include <cstring>

#include "register/identification_deletion.h"
#include "tests/unit/support/temp_root.h"
#include "tests/unit/support/test_farm.h"
#include "store/agenda_records.h"
#include "store/animal_acts.h"
#include "store/animal_records.h"
#include "base/codepage.h"
#include "store/files.h"
#include "tests/unit/support/saved_records.h"

namespace {

class DeletionTest : public TempRoot {
 protected:
  void SetUp() override {
    TempRoot::SetUp();
    for (const char* f : {"Identite", "Sanitaire", "Production"}) EXPECT_TRUE(store::makeFolder(f));
  }
  // Animal n, the next of the herd.
  void animal(std::int16_t n, const std::string& number) {
    EXPECT_EQ(farm_.add(TestFarm::animal("FR", number, "Bête " + std::to_string(n))), n);
  }
  // A record of `length` bytes: its number, the animal number where the file holds one, the shown
  // number, blanks after.
  static std::string act(const store::AnimalActsFile& f, std::int16_t n, std::int16_t key,
                         const std::string& shown) {
    std::string r(f.slotLength, ' ');
    std::memcpy(r.data(), &n, 2);
    if (f.holdsAnimalNo) std::memcpy(r.data() + 2, &key, 2);
    r.replace(f.shownNoOffset, 20, (shown + std::string(20, ' ')).substr(0, 20));
    return r;
  }
  std::string shownAt(const store::AnimalActsFile& f, int slot) {
    return get(f.path).substr(static_cast<std::size_t>(slot - 1) * f.slotLength + f.shownNoOffset, 20);
  }
  TestFarm farm_;
};

TEST_F(DeletionTest, RegisterSlotsBecomeBlankMarkedRecords) {
  animal(1, "1000000001");
  animal(2, "1000000002");
  herd::deleteAnimalRecords(2, "FR 1000000002");
  const std::string a = get(store::AnimalsFile).substr(1288, 1278);
  EXPECT_EQ(a.substr(0, 4), std::string(4, '\0'));
  EXPECT_EQ(a.substr(4, 20), "@@@" + std::string(17, ' '));
  EXPECT_EQ(a.substr(24), std::string(1278 - 24, '\0'));
  EXPECT_EQ(get(store::GenealogyFile).substr(1794 + 2, 10), "@@@       ");
  EXPECT_EQ(get(store::ExitsFile).substr(657 + 2, 20), "@@@" + std::string(17, ' '));
  EXPECT_EQ(get(store::AnimalsFile).substr(4, 10), "1000000001");
  EXPECT_EQ(get(store::AnimalsCounterFile), "2\r\n");
}

TEST_F(DeletionTest, EveryActsFileIsMarkedOnTheRightKey) {
  animal(1, "1000000001");
  animal(2, "1000000002");
  for (const auto& f : store::animalActsFiles()) {
    // Record 1: the deleted animal; 2: another animal; 3: the deleted animal's number written
    // with other blanks; 4: in a keyed file, the animal number with another shown number.
    put(f.path, act(f, 1, 1, "FR 1000000001") + act(f, 2, 2, "FR 1000000002") +
                    act(f, 3, 1, " FR 1000000001") + act(f, 4, 1, "FR 9999999999"));
    EXPECT_TRUE(store::writeCounter(f.counter, 4));
  }
  const auto result = herd::deleteAnimalRecords(1, "FR 1000000001");
  ASSERT_TRUE(result.failure) << result.failure.file() << " " << result.failure.reason();
  std::size_t i = 0;
  for (const auto& f : store::animalActsFiles()) {
    SCOPED_TRACE(f.path);
    const bool keyed = f.holdsAnimalNo;
    const std::string mark = "@@@" + std::string(17, ' ');
    EXPECT_EQ(shownAt(f, 1), mark);
    EXPECT_EQ(shownAt(f, 2), "FR 1000000002       ");
    // Matched on the trimmed number where the file has no animal number.
    EXPECT_EQ(shownAt(f, 3), mark);
    EXPECT_EQ(shownAt(f, 4), keyed ? mark : "FR 9999999999       ");
    EXPECT_EQ(result.marked[i++], keyed ? 3 : 2);
    EXPECT_EQ(get(f.counter), "4\r\n");
    // Other fields are written back unchanged.
    EXPECT_EQ(get(f.path).substr(f.shownNoOffset + 20, 10), std::string(10, ' '));
  }
}

TEST_F(DeletionTest, SharedNumberLeavesTheOtherAnimalsRecordsAlone) {
  animal(1, "1000000001");
  animal(2, "1000000001");
  for (const auto& f : store::animalActsFiles()) {
    put(f.path, act(f, 1, 1, "FR 1000000001") + act(f, 2, 2, "FR 1000000001"));
    EXPECT_TRUE(store::writeCounter(f.counter, 2));
  }
  herd::deleteAnimalRecords(1, "FR 1000000001");
  for (const auto& f : store::animalActsFiles()) {
    SCOPED_TRACE(f.path);
    const bool keyed = f.holdsAnimalNo;
    EXPECT_EQ(shownAt(f, 1), keyed ? "@@@                 " : "FR 1000000001       ");
    EXPECT_EQ(shownAt(f, 2), "FR 1000000001       ");
  }
}

TEST_F(DeletionTest, MissingFilesAndCountersBeyondTheFileAreNoFailure) {
  animal(1, "1000000001");
  const auto& lots = store::animalActsFiles().front();
  put(lots.path, act(lots, 1, 0, "FR 1000000001"));
  EXPECT_TRUE(store::writeCounter(lots.counter, 40));
  const auto result = herd::deleteAnimalRecords(1, "FR 1000000001");
  EXPECT_EQ(result.marked.front(), 1);
  EXPECT_EQ(get(lots.path).size(), lots.slotLength);
  EXPECT_FALSE(store::fileExists("Sanitaire/Medic.fic"));
}

TEST_F(DeletionTest, TheRemindersOfItsActsAreRetiredAndNoOthers) {
  animal(1, "1000000001");
  animal(2, "1000000002");
  const auto& files = store::animalActsFiles();
  for (const auto& f : files) {
    if (!f.reminderModule) continue;
    // Record 1 is the deleted animal's, 2 another animal's, 3 the deleted animal's again.
    put(f.path,
        act(f, 1, 1, "FR 1000000001") + act(f, 2, 2, "FR 1000000002") + act(f, 3, 1, "FR 1000000001"));
    EXPECT_TRUE(store::writeCounter(f.counter, 3));
  }
  struct Reminder {
    const char* module;
    std::int16_t source;
    bool retired;
  } reminders[] = {
      {"Sanitaire", 1, true}, {"Sanitaire", 2, false}, {"Repro", 1, true},      {"Repro", 2, false},
      {"Repro", 3, true},     {"Lait", 1, false},      {"Sanitaire", 0, false}, {"Sanitaire", 3, true},
  };
  EXPECT_TRUE(store::makeFolder("Agendas"));
  for (const auto& r : reminders) {
    store::AgendaRecord g;
    g.Date = "20/03/2024";
    g.Module = r.module;
    g.SourceRecNo = r.source;
    g.Subject = "Rappel";
    g.Animal = r.source == 2 ? "FR 1000000002" : "FR 1000000001";
    g.Note = "à voir";
    EXPECT_TRUE(test::savedAgendaRecord(g).ok());
  }
  const std::string before = get(store::AgendaPath);

  store::clearFault();
  const auto result = herd::deleteAnimalRecords(1, "FR 1000000001");
  ASSERT_TRUE(result.failure.ok());
  // The reminders of both modules are kept ahead with the acts and the register slots.
  EXPECT_EQ(store::operationCounts().journalWrites, 1);
  const std::string after = get(store::AgendaPath);
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t i = 0; i < std::size(reminders); ++i) {
    SCOPED_TRACE(i + 1);
    const std::string was = before.substr(i * 274, 274), is = after.substr(i * 274, 274);
    if (!reminders[i].retired) {
      EXPECT_EQ(is, was);
      continue;
    }
    // The module is marked; every other byte stays.
    EXPECT_EQ(is.substr(12, 20), "@@@" + std::string(17, ' '));
    EXPECT_EQ(is.substr(0, 12), was.substr(0, 12));
    EXPECT_EQ(is.substr(32), was.substr(32));
  }
  EXPECT_EQ(get(store::AgendaCounterPath), "8\r\n");
}

TEST_F(DeletionTest, NoSaveWritesIntoTheSlotsOfADeletedAnimal) {
  animal(1, "1000000001");
  animal(2, "1000000002");
  ASSERT_TRUE(herd::deleteAnimalRecords(1, "FR 1000000001").failure.ok());
  const std::string animals = get(store::AnimalsFile), exits = get(store::ExitsFile),
                    pedigrees = get(store::GenealogyFile);

  // An entry window, an exit window or a pedigree window still open on the animal saves it.
  store::AnimalRecord a;
  a.RecNo = 1;
  a.CountryCode = "FR";
  a.NationalNo = "1000000001";
  store::ExitRecord e;
  e.RecNo = 1;
  e.ShownNationalNo = "FR 1000000001";
  store::GenealogyRecord g;
  g.RecNo = 1;
  g.ShownNationalNo = "FR 100000";
  const store::WriteResult refused[] = {
      committedWrite(store::RecordFile<store::AnimalRecord>(store::AnimalsFile), 1, a),
      committedWrite(store::RecordFile<store::ExitRecord>(store::ExitsFile), 1, e),
      committedWrite(store::RecordFile<store::GenealogyRecord>(store::GenealogyFile), 1, g)};
  for (const auto& r : refused) {
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.error(), store::DeletedRecordError);
    EXPECT_EQ(r.reason(), "cette fiche a été effacée");
  }
  EXPECT_EQ(refused[0].file(), "Identite/Identites.fic");
  EXPECT_EQ(get(store::AnimalsFile), animals);
  EXPECT_EQ(get(store::ExitsFile), exits);
  EXPECT_EQ(get(store::GenealogyFile), pedigrees);

  // The other animal is saved as before, and a new animal takes a new slot.
  a.RecNo = 2;
  a.NationalNo = "1000000002";
  a.Name = "Rosette";
  EXPECT_TRUE(committedWrite(store::RecordFile<store::AnimalRecord>(store::AnimalsFile), 2, a));
  EXPECT_EQ(get(store::AnimalsFile).substr(1288 + 26, 7), "Rosette");
  a.RecNo = 3;
  a.NationalNo = "1000000003";
  EXPECT_TRUE(committedWrite(store::RecordFile<store::AnimalRecord>(store::AnimalsFile), 3, a));
}

}  // namespace
