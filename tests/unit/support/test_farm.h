#pragma once
// A herd written straight into the record files of the data root, for the tests that need animals
// with their interventions, weighings, events, lactations or controls: each record is appended as
// the next of its file, numbered, and the file's counter follows it.
//
//   TestFarm farm;
//   store::AnimalRecord a = TestFarm::animal("FR", "1000000001", "Belle");
//   a.Lot = "Lot A";
//   farm.add(a);                                  // animal 1, counted
//   store::MedicRecord m;
//   m.AnimalKey = 1;
//   m.ShownNationalNo = "FR 1000000001";
//   farm.add(m);                                  // intervention 1, counted
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>

#include "store/files.h"
#include "store/records.h"

template <class R>
struct TestFarmFile;  // the file a record type is kept in, and its counter (none: numbered as the animal)
template <>
struct TestFarmFile<store::AnimalRecord> {
  static constexpr const char* file = store::AnimalsFile;
  static constexpr const char* counter = store::AnimalsCounterFile;
};
template <>
struct TestFarmFile<store::EtatRecord> {
  static constexpr const char* file = store::EtatFile;
  static constexpr const char* counter = nullptr;
};
template <>
struct TestFarmFile<store::AnimalLotRecord> {
  static constexpr const char* file = store::AnimalLotsFile;
  static constexpr const char* counter = store::AnimalLotsCounterFile;
};
template <>
struct TestFarmFile<store::MedicRecord> {
  static constexpr const char* file = store::InterventionsFile;
  static constexpr const char* counter = store::InterventionCountFile;
};
template <>
struct TestFarmFile<store::WeighingRecord> {
  static constexpr const char* file = store::WeighingFile;
  static constexpr const char* counter = store::WeighingCounter;
};
template <>
struct TestFarmFile<store::ReproRecord> {
  static constexpr const char* file = store::ReproFile;
  static constexpr const char* counter = store::ReproCounter;
};
template <>
struct TestFarmFile<store::LactationRecord> {
  static constexpr const char* file = store::LactationFile;
  static constexpr const char* counter = store::LactationCounter;
};
template <>
struct TestFarmFile<store::MilkControlRecord> {
  static constexpr const char* file = store::MilkControlFile;
  static constexpr const char* counter = store::MilkControlCounter;
};
template <>
struct TestFarmFile<store::PerformanceRecord> {
  static constexpr const char* file = store::PerformanceFile;
  static constexpr const char* counter = store::PerformanceCounter;
};

class TestFarm {
 public:
  // Appends `r` as the next record of its file, its RecNo set to that number, and counts it;
  // returns the number.
  template <class R>
  std::int16_t add(R r) {
    using F = TestFarmFile<R>;
    const std::int16_t n = ++last_[F::file];
    r.RecNo = n;
    EXPECT_TRUE(store::RecordFile<R>(F::file).write(n, r)) << F::file;
    if constexpr (F::counter != nullptr) {
      EXPECT_TRUE(store::writeCounter(F::counter, n)) << F::counter;
    }
    return n;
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
