#pragma once
// A herd written into the record files of the data root, for the tests that need animals with
// their states, exits, pedigrees, lots, interventions, weighings, events, reminders, lactations or
// controls: each record is appended as the next of its file, numbered, and the file's counter
// follows it, in one save (a commit) for each record. The farm it writes is sound: a test that plants a fault
// (a damaged counter, a record beyond its counter, a slot cut short) writes that fault itself.
//
//   TestFarm farm;
//   store::AnimalRecord a = TestFarm::animal("FR", "1000000001", "Belle");
//   a.Lot = "Lot A";
//   farm.add(a);                                  // animal 1, counted
//   store::MedicRecord m;
//   m.AnimalKey = 1;
//   m.ShownNationalNo = "FR 1000000001";
//   farm.add(m);                                  // intervention 1, counted
//   farm.add(stay, TestFarm::LotStays);           // a lot record kept in the stays' file
//   farm.addAt(3, exit);                          // animal 3's exit, animals 1 and 2 having none
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <type_traits>

#include "store/commit.h"
#include "store/files.h"
#include "store/records.h"
#include "tests/unit/support/committed.h"

// A record file and its counter (none: the file is numbered as the animals).
struct TestFarmFile {
  const char* file;
  const char* counter;
};

// The file a record type is kept in (none: a type kept in several files).
template <class R>
constexpr TestFarmFile testFarmFile() {
  using namespace store;
  using std::is_same_v;
  if constexpr (is_same_v<R, AnimalRecord>) return {AnimalsFile, AnimalsCounterFile};
  if constexpr (is_same_v<R, EtatRecord>) return {EtatFile, nullptr};
  if constexpr (is_same_v<R, ExitRecord>) return {ExitsFile, nullptr};
  if constexpr (is_same_v<R, GenealogyRecord>) return {GenealogyFile, nullptr};
  if constexpr (is_same_v<R, AnimalLotRecord>) return {AnimalLotsFile, AnimalLotsCounterFile};
  if constexpr (is_same_v<R, LotRecord>) return {LotsFile, LastLotNoFile};
  if constexpr (is_same_v<R, MedicRecord>) return {InterventionsFile, InterventionCountFile};
  if constexpr (is_same_v<R, WeighingRecord>) return {WeighingFile, WeighingCounter};
  if constexpr (is_same_v<R, ReproRecord>) return {ReproFile, ReproCounter};
  if constexpr (is_same_v<R, AgendaRecord>) return {AgendaPath, AgendaCounterPath};
  if constexpr (is_same_v<R, LactationRecord>) return {LactationFile, LactationCounter};
  if constexpr (is_same_v<R, MilkControlRecord>) return {MilkControlFile, MilkControlCounter};
  if constexpr (is_same_v<R, PerformanceRecord>) return {PerformanceFile, PerformanceCounter};
  return {nullptr, nullptr};
}

class TestFarm {
 public:
  // The lots' stays, kept as lot records in a file of their own.
  static constexpr TestFarmFile LotStays{store::LotStaysFile, store::LotStayCountFile};

  // Appends `r` as the next record of its file (or of `where`, for a type kept in several files),
  // its RecNo set to that number, and counts it; returns the number.
  template <class R>
  std::int16_t add(const R& r) {
    static_assert(testFarmFile<R>().file != nullptr, "a record type kept in several files names its file");
    return add(r, testFarmFile<R>());
  }
  template <class R>
  std::int16_t add(R r, TestFarmFile where) {
    const std::int16_t n = ++last_[where.file];
    r.RecNo = n;
    EXPECT_TRUE(committed([&](store::Commit& commit) {
      if (store::WriteResult w = store::RecordFile<R>(where.file).write(commit, n, r); !w) return w;
      return where.counter != nullptr ? commit.writeCounter(where.counter, n) : store::WriteResult{};
    })) << where.file;
    return n;
  }
  // Appends the records in their order.
  template <class R>
  void add(std::initializer_list<R> records) {
    for (const R& r : records) add(r);
  }
  // Writes `r` as record `n` of a file numbered as the animals (a state, an exit, a pedigree),
  // for an animal that has one while those before it have none.
  template <class R>
  void addAt(std::int16_t n, R r) {
    constexpr TestFarmFile where = testFarmFile<R>();
    static_assert(where.file != nullptr && where.counter == nullptr, "a counted file is appended to");
    r.RecNo = n;
    EXPECT_TRUE(committedWrite(store::RecordFile<R>(where.file), n, r)) << where.file;
    if (last_[where.file] < n) last_[where.file] = n;
  }
  // An animal of the farm: its country code, national number and name, present, work number 0.
  static store::AnimalRecord animal(const std::string& country, const std::string& national,
                                    const std::string& name = "") {
    store::AnimalRecord a;
    a.CountryCode = country;
    a.NationalNo = national;
    a.Name = name;
    a.ExitMarker = " ";
    return a;
  }

 private:
  std::map<std::string, std::int16_t> last_;
};
