// The saves of a reproduction event and of a calf with its calving under a failing system:
// whichever write fails, the files are as they were before the save; under a power cut, no counter
// names a record that is not there and no reminder points at an event that is not counted; and a
// power cut anywhere in the calf's save, or in the start's repair after it, leaves the calf and
// its calving both saved or neither.
#include <gtest/gtest.h>

#include "store/commit.h"

#include <functional>
#include <iostream>
#include <map>
#include <string>

#include "base/convert.h"
#include "register/animal_saves.h"
#include "repro/event_save.h"
#include "store/agenda_records.h"
#include "store/animal_records.h"
#include "store/entry_records.h"
#include "store/files.h"
#include "store/records.h"
#include "store/repro_records.h"
#include "store/reproducer_records.h"
#include "tests/unit/support/committed.h"
#include "tests/unit/support/cut_restart.h"
#include "tests/unit/repro/dam_fixture.h"
#include "tests/unit/support/whole_saves.h"
#include "tests/unit/support/fault_sweep.h"

namespace {

using namespace repro;

constexpr const char* EarTags = "Propos/Animaux/Boucles.fic";

std::vector<store::ReferenceListRecord> tagStock(const std::vector<std::string>& labels) {
  std::vector<store::ReferenceListRecord> out;
  for (const auto& l : labels) {
    store::ReferenceListRecord t;
    t.Label = l;
    t.Code = std::string(4, '\0');
    t.Number = static_cast<std::int16_t>(out.size() + 1);
    out.push_back(t);
  }
  return out;
}

class EventSaveFaults : public DamLactation {
 protected:
  // A dairy cow in lactation since 10/03/2024, two live reminders of hers ("Retour" and
  // "Tarissement") and an insemination of hers expecting a calving.
  void herd() {
    freshFemale();
    {  // one save at a time: this one closed before the farm makes its own
      store::Commit commit(store::SaveWords("un essai"));
      calvedOn10March(commit);
      ASSERT_TRUE(appendReminder({"01/04/2024", "Retour", Dam, "", "", 0}, commit).ok());
      ASSERT_TRUE(appendReminder({"01/01/2025", "Tarissement", Dam, "", "", 0}, commit).ok());
      store::ReproRecord insemination = inseminationOfHers();
      ASSERT_TRUE(appendEvent(insemination, commit).ok());
      ASSERT_TRUE(commit.finish());
    }
    ASSERT_TRUE(store::writeList(EarTags, tagStock({"1234567891", "1234567892"})));
    // Her other records, so that each file a calf is appended to is there before it.
    farm_.add(store::GenealogyRecord{});
    farm_.add(store::ExitRecord{});
    store::AnimalLotRecord entry;
    entry.ShownNationalNo = Dam;
    farm_.add(entry);
    store::WeighingRecord weighing;
    weighing.ShownNationalNo = Dam;
    farm_.add(weighing);
  }

  // The agenda's reminders of module "Repro" still live, by subject.
  std::map<std::string, std::int16_t> liveReminders() {
    std::map<std::string, std::int16_t> out;
    store::RecordFile<store::AgendaRecord> agenda(store::AgendaPath);
    for (std::int32_t n = 1; n <= store::readCounter(store::AgendaCounterPath); ++n) {
      const auto r = agenda.read(n);
      if (store::isLiveAgenda(r)) out[base::trim(r.Subject)] = r.SourceRecNo;
    }
    return out;
  }
};

// Her calving of calf 2, whose tag "1234567891" leaves the stock.
CalvingEntry calvingOf() {
  CalvingEntry entry;
  entry.event.ShownNationalNo = Dam;
  entry.event.EventKind = static_cast<std::int16_t>(store::ReproEventKind::Calving);
  entry.event.EventLabel = "Vêlage";
  entry.event.EventDate = "01/09/2025";
  entry.event.CalfNo = 2;
  entry.rank = "4";
  entry.observation = "Note";
  entry.damNo = 1;
  entry.earTagsFile = EarTags;
  entry.earTags = tagStock({"1234567892"});
  return entry;
}

// Her calf "FR 1234567891", numbered as its files say.
herd::NewAnimal calfOf() {
  herd::NewAnimal calf;
  EXPECT_TRUE(herd::numberNewAnimal(calf.numbers));
  const std::int16_t no = calf.numbers.animalNo;
  const std::string shown = "FR 1234567891";
  calf.animal.RecNo = no;
  calf.animal.CountryCode = "FR";
  calf.animal.NationalNo = "1234567891";
  calf.animal.Name = "Veau";
  calf.animal.ExitMarker = store::ExitMarkerPresent;
  calf.state = store::EtatRecord::forNewAnimal(no, shown, 0, "Veau", 0, 0);
  calf.genealogy.RecNo = no;
  calf.exit.RecNo = no;
  calf.exit.ShownNationalNo = shown;
  calf.lotEntry.RecNo = calf.numbers.lotHistoryNo;
  calf.lotEntry.ShownNationalNo = shown;
  calf.lotEntry.Kind = store::AnimalLotBirth;
  calf.weighing = store::WeighingRecord::birthWeighing(calf.numbers.weighingNo, shown, 0, "Veau",
                                                       "Génisses < 1 an", "", "01/09/2025", "40");
  return calf;
}

// The calf and her calving, one save.
bool calve() {
  return herd::createAnimal(calfOf(), store::SaveWords("un vêlage"), calvingWrites(calvingOf())).ok();
}

struct Save {
  const char* name;
  std::function<bool()> run;  // true when the save went through
};
const Save kSaves[] = {
    // her reminders retired and appended, her expected calving cancelled
    {"insemination",
     [] { return whole::saveEvent(eventOfHers(store::ReproEventKind::Insemination, "Insémination")).ok(); }},
    // her category, lactation and state
    {"abortion",
     [] { return whole::saveEvent(eventOfHers(store::ReproEventKind::Abortion, "Avortement")).ok(); }},
    // her lactation rewritten, her state
    {"drying-off",
     [] { return whole::saveEvent(eventOfHers(store::ReproEventKind::DryingOff, "Tarissement")).ok(); }},
    // the calf's records and counters, all of the dam's files, the catalogue, the event and the
    // ear-tag stock
    {"calf and calving", calve},
};

TEST_F(EventSaveFaults, ACleanSaveWritesTheEventThenTheRemindersThatPointAtIt) {
  herd();
  const EventSaved saved = whole::saveEvent(eventOfHers(store::ReproEventKind::Insemination, "Insémination"));
  ASSERT_TRUE(saved.ok());
  EXPECT_EQ(saved.recNo, 2);
  EXPECT_EQ(store::readCounter(store::ReproCounter), 2);
  // Her earlier insemination lost its expected calving; her "Retour" went, her drying-off stays.
  EXPECT_EQ(store::RecordFile<store::ReproRecord>(store::ReproFile).read(1).DueDate, store::UnsetDate);
  const auto live = liveReminders();
  EXPECT_EQ(live.size(), 3U);
  EXPECT_EQ(live.count("Tarissement"), 1U);
  EXPECT_EQ(live.at("Retour"), 2);
  EXPECT_EQ(live.at("Vêlage"), 2);
}

TEST_F(EventSaveFaults, ACleanCalvingListsTheDamAndUsesTheCalfsTag) {
  herd();
  store::clearFault();
  ASSERT_TRUE(calve());
  // Her reminders it retires are kept ahead with the calf's files: one journal write.
  EXPECT_EQ(store::operationCounts().journalWrites, 1);
  EXPECT_EQ(store::readCounter(store::AnimalsCounterFile), 2);
  EXPECT_FALSE(exists(store::CreationLogFile));
  EXPECT_EQ(store::readCounter(store::ReproCounter), 2);
  EXPECT_EQ(store::RecordFile<store::ReproRecord>(store::ReproFile).read(2).CalfNo, 2);
  EXPECT_EQ(store::readCounter(store::BreedingFemalesCounterFile), 1);
  EXPECT_EQ(store::currentLactation(Dam)->CalvingDate, "01/09/2025");
  const auto live = liveReminders();
  EXPECT_EQ(live.count("Retour"), 0U);
  EXPECT_EQ(live.count("Tarissement"), 1U);
  const auto stock = store::readEarTagList(EarTags);
  ASSERT_EQ(stock.size(), 1U);
  EXPECT_EQ(base::trim(stock[0].Label), "1234567892");
}

TEST_F(EventSaveFaults, AFailedWriteLeavesNothingOfTheSaveBehind) {
  for (const Save& save : kSaves) {
    std::map<std::string, std::string> before;
    int tried = 0;
    sweepWriteFaults(
        save.name,
        [&] {
          herd();
          before = files();
        },
        save.run,
        [&](bool saved) {
          ++tried;
          EXPECT_FALSE(saved);
          EXPECT_EQ(files(), before);
        });
    // More than two writes, each failed and made short.
    EXPECT_GT(tried, 2 * 2) << save.name;
  }
}

TEST_F(EventSaveFaults, APowerCutLeavesNoCounterAheadOfItsRecords) {
  for (const Save& save : kSaves) {
    sweepPowerCuts(
        save.name, [&] { herd(); }, save.run,
        [&] {
          const std::int32_t events = store::readCounter(store::ReproCounter);
          EXPECT_LE(events, store::SlotFile(store::ReproFile, store::ReproRecord::SlotLength).slotCount());
          EXPECT_LE(store::readCounter(store::AgendaCounterPath),
                    store::SlotFile(store::AgendaPath, store::AgendaRecord::SlotLength).slotCount());
          EXPECT_LE(store::readCounter(store::LactationCounter),
                    store::SlotFile(store::LactationFile, store::LactationRecord::SlotLength).slotCount());
          EXPECT_LE(
              store::readCounter(store::BreedingFemalesCounterFile),
              store::SlotFile(store::BreedingFemalesFile, store::ReproducerRecord::SlotLength).slotCount());
          for (const auto& [subject, event] : liveReminders()) EXPECT_LE(event, events) << subject;
        });
  }
}

// A power cut at any write of the calf's save, and at any write of the start's repair after it:
// once the program has started again, every file is as it was before the save or as the whole
// save leaves it. No calf is counted without its calving, and the calf entered again is saved.
TEST_F(EventSaveFaults, APowerCutLeavesTheCalfAndItsCalvingBothSavedOrNeither) {
  herd();
  const auto before = files();
  ASSERT_TRUE(calve());
  const auto whole = files();
  int taken = 0, kept = 0;
  sweepPowerCutsAndRestarts(
      "calf and calving", [&] { herd(); }, calve,
      [] {
        (void)store::removeInterruptedTemporaries();  // the restart
        (void)store::repairJournal();
        herd::finishStoppedCreation();
      },
      [&] {
        const auto now = files();
        const bool saved = now == whole;
        EXPECT_TRUE(saved || now == before);
        // The calf counted has its calving counted, naming it.
        const std::int32_t calves = store::readCounter(store::AnimalsCounterFile) - 1;
        EXPECT_EQ(store::readCounter(store::ReproCounter), 1 + calves);
        if (calves == 1) {
          EXPECT_EQ(store::RecordFile<store::ReproRecord>(store::ReproFile).read(2).CalfNo, 2);
        }
        ++(saved ? kept : taken);
        if (!saved) {
          EXPECT_TRUE(calve());
          EXPECT_EQ(files(), whole);
        }
      });
  // Cuts fall both before the commit and after it.
  EXPECT_GT(taken, 0);
  EXPECT_GT(kept, 0);
}

// The calving cut during its save after the calf's records were written, before any counter
// counted them, its journal then damaged: the start refuses the journal, the register shows no
// calf, and the calving typed again gives one calf, its records written over those the cut left
// beyond the counters, never a second calf made visible by a counter moved past them.
TEST_F(EventSaveFaults, ACalvingTypedAgainAfterARefusedJournalGivesOneCalf) {
  herd();
  const std::int32_t events = store::readCounter(store::ReproCounter);
  ASSERT_TRUE(calve());
  const int steps = store::operationCounts().steps();
  int refusedWithOrphans = 0;
  for (int n = 1; n <= steps; ++n) {
    SCOPED_TRACE("cut after step " + std::to_string(n));
    herd();
    store::injectFault(store::Fault::Cut, n, EIO);
    (void)calve();
    store::clearFault();
    const store::SlotFile animals(store::AnimalsFile, store::AnimalRecord::SlotLength);
    const std::vector<std::string> journals = store::journalsLeft();
    // The calf's record written beyond the counter, the journal that guards it left.
    if (journals.size() != 1 || store::readCounter(store::AnimalsCounterFile) != 1 || animals.slotCount() < 2)
      continue;
    std::string journal = get(journals[0]);
    journal.back() = static_cast<char>(journal.back() ^ 0x55);  // a byte of its last piece
    put(journals[0], journal);
    (void)store::removeInterruptedTemporaries();  // the restart
    ASSERT_EQ(store::repairJournal().outcome, store::JournalRepair::Outcome::Refused);
    herd::finishStoppedCreation();
    // A counter the cut left moved: a half save the box names, to be corrected, not typed again.
    if (store::readCounter(store::AnimalsCounterFile) != 1 ||
        store::readCounter(store::ReproCounter) != events)
      continue;
    ++refusedWithOrphans;
    ASSERT_TRUE(calve());
    EXPECT_EQ(store::readCounter(store::AnimalsCounterFile), 2);
    EXPECT_EQ(animals.slotCount(), 2);  // the calf over the record the cut left, none beyond
    EXPECT_EQ(store::readCounter(store::ReproCounter), events + 1);
    int calves = 0;
    store::RecordFile<store::AnimalRecord> file(store::AnimalsFile);
    for (std::int32_t no = 1; no <= store::countedRecords(store::AnimalsCounterFile, animals); ++no)
      calves += base::trim(file.read(no).NationalNo) == "1234567891";
    EXPECT_EQ(calves, 1);
    EXPECT_EQ(store::RecordFile<store::ReproRecord>(store::ReproFile).read(events + 1).CalfNo, 2);
  }
  EXPECT_GT(refusedWithOrphans, 0);
}

TEST_F(EventSaveFaults, AFullFileRefusesTheEventBeforeAnyWrite) {
  struct Case {
    store::ReproEventKind kind;
    const char* label;
    const char* counter;
    std::int32_t count;  // what the counter says
    const char* file;    // the file named full
  };
  const Case cases[] = {
      {store::ReproEventKind::Insemination, "Insémination", store::ReproCounter, store::MaxRecNo16,
       store::ReproFile},
      // One number left: the event takes one, its two reminders would need two.
      {store::ReproEventKind::Insemination, "Insémination", store::AgendaCounterPath, store::MaxRecNo16 - 1,
       store::AgendaPath},
      // An abortion opens a lactation.
      {store::ReproEventKind::Abortion, "Avortement", store::LactationCounter, store::MaxRecNo16,
       store::LactationFile},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.counter);
    herd();
    ASSERT_TRUE(store::writeCounter(c.counter, c.count));
    const auto before = files();
    const EventSaved saved = whole::saveEvent(eventOfHers(c.kind, c.label));
    EXPECT_EQ(saved.outcome, EventOutcome::FileFull);
    EXPECT_TRUE(saved.written.full());
    EXPECT_EQ(saved.written.file(), c.file);
    EXPECT_EQ(files(), before);
  }
}

TEST_F(EventSaveFaults, ACalvingIsRefusedWholeWhenAnyFileItAppendsToIsFull) {
  struct Case {
    const char* counter;
    const char* file;
  };
  const Case cases[] = {
      {store::ReproCounter, store::ReproFile},
      {store::LactationCounter, store::LactationFile},
      {store::AgendaCounterPath, store::AgendaPath},  // her drying-off reminder
      {store::BreedingFemalesCounterFile, store::BreedingFemalesFile},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.counter);
    herd();
    ASSERT_TRUE(store::writeCounter(c.counter, store::MaxRecNo16));
    const store::WriteResult room = roomForCalving(Dam, 1);
    EXPECT_TRUE(room.full());
    EXPECT_EQ(room.file(), c.file);
    const auto before = files();
    const herd::AnimalCreated saved =
        herd::createAnimal(calfOf(), store::SaveWords("un vêlage"), calvingWrites(calvingOf()));
    EXPECT_EQ(saved.written.file(), c.file);
    EXPECT_FALSE(saved.putBackFailed);
    EXPECT_EQ(files(), before);
  }
  // A dam already listed takes no room in a full catalogue.
  herd();
  ASSERT_TRUE(committed([](store::Commit& c) { return AddDamToFemaleCatalogue(1, "3", nullptr, c); }));
  ASSERT_TRUE(store::writeCounter(store::BreedingFemalesCounterFile, store::MaxRecNo16));
  EXPECT_TRUE(roomForCalving(Dam, 1));
}

}  // namespace

// Each event's save (the drying-off's journal in several pieces, a reminder written between them)
// cut at each of its steps, on each disk: after the restart the folder is as before the save or as
// after it, and no journal is refused.
TEST_F(EventSaveFaults, ACutEventIsWholeOrNothingAfterTheRestart) {
  const CutCounts start = cutCounts();
  const std::map<std::string, CutCounts> startByWay = cutCountsByWay();
  for (const Save& save : kSaves)
    if (std::string(save.name) != "calf and calving")  // its own restart finishes its creation log
      expectWholeOrNothingAtEveryCut(
          save.name, [&] { herd(); }, [&] { (void)save.run(); }, [&] { return files(); });
  const CutCounts& end = cutCounts();
  std::cout << "events: " << end.cuts - start.cuts << " cuts, " << end.half - start.half << " half, "
            << end.refused - start.refused << " refused, " << end.saidWrong - start.saidWrong
            << " said wrong\n"
            << cutCountsSince(startByWay);
}
