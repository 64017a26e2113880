// The per-animal record files the deletion of an animal reads and marks: each described as its
// record type lays it out, and the head the deletion decodes is the head its records begin with.
#include "store/animal_acts.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "store/animal_records.h"
#include "store/entry_records.h"
#include "store/health_records.h"
#include "store/milk_records.h"
#include "store/repro_records.h"

namespace {

TEST(AnimalActs, EveryFileAsItsRecordsLieOnDisk) {
  struct Expected {
    std::string path, counter;
    std::size_t slotLength, shownAt;
    bool numbered;
    std::string module;  // "" when no reminder names a record of the file
  } expected[] = {
      {"Identite/AnimLots.fic", "Identite/CourAnimLots.fic", 205, 2, false, ""},
      {"Sanitaire/Medic.fic", "Sanitaire/CourMedic.fic", 788, 4, true, "Sanitaire"},
      {"Sanitaire/Repro.fic", "Sanitaire/CourRepro.fic", 652, 4, true, "Repro"},
      {"Production/Viande.fic", "Production/CourViande.fic", 824, 2, false, ""},
      {"Production/Lacta.fic", "Production/CourLacta.fic", 86, 2, false, ""},
      {"Production/Lait.fic", "Production/CourLait.fic", 716, 2, false, ""},
  };
  const auto& files = store::animalActsFiles();
  ASSERT_EQ(files.size(), std::size(expected));
  for (std::size_t i = 0; i < files.size(); ++i) {
    const auto& f = files[i];
    const auto& e = expected[i];
    EXPECT_EQ(f.path, e.path);
    EXPECT_EQ(f.counter, e.counter) << e.path;
    EXPECT_EQ(f.slotLength, e.slotLength) << e.path;
    EXPECT_EQ(f.shownNoOffset, e.shownAt) << e.path;
    EXPECT_EQ(f.shownNoWidth, 20u) << e.path;
    EXPECT_EQ(f.holdsAnimalNo, e.numbered) << e.path;
    EXPECT_EQ(f.reminderModule ? f.reminderModule : "", e.module) << e.path;
  }
}

// A record of each file's type, written by its own codec, read back through the head the deletion
// decodes and through the place of the shown number.
template <class R>
void expectHeadReads(const store::AnimalActsFile& f) {
  R r{};
  r.RecNo = 31;
  r.ShownNationalNo = "FR 4401234567";
  if constexpr (requires { r.AnimalKey; }) r.AnimalKey = 1234;
  std::string slot = store::encode(r);
  slot.resize(f.slotLength, '\0');

  EXPECT_EQ(slot.substr(f.shownNoOffset, f.shownNoWidth), "FR 4401234567       ") << f.path;
  if (f.holdsAnimalNo) {
    const auto head = store::decode<store::NumberedActHead>(slot);
    EXPECT_EQ(head.RecNo, 31) << f.path;
    EXPECT_EQ(head.AnimalNo, 1234) << f.path;
    EXPECT_EQ(head.ShownNationalNo, r.ShownNationalNo + std::string(7, ' ')) << f.path;
  } else {
    const auto head = store::decode<store::ActHead>(slot);
    EXPECT_EQ(head.RecNo, 31) << f.path;
    EXPECT_EQ(head.ShownNationalNo, r.ShownNationalNo + std::string(7, ' ')) << f.path;
  }
}

TEST(AnimalActs, TheHeadTheDeletionReadsIsTheRecordsOwn) {
  // In the order of animalActsFiles().
  using Types = std::tuple<store::AnimalLotRecord, store::MedicRecord, store::ReproRecord,
                           store::WeighingRecord, store::LactationRecord, store::MilkControlRecord>;
  const auto& files = store::animalActsFiles();
  ASSERT_EQ(files.size(), std::tuple_size_v<Types>);
  [&]<std::size_t... I>(std::index_sequence<I...>) {
    (expectHeadReads<std::tuple_element_t<I, Types>>(files[I]), ...);
  }
  (std::make_index_sequence<std::tuple_size_v<Types>>());
}

}  // namespace
