#pragma once
// The milk module's records: the milk controls (Production/Lait.fic, one record per animal and
// control, a deleted one keeps its slot) and the aptitude assessments
// (Production/Performances.fic, only ever appended), each with its counter beside it.
#include <cstdint>
#include <string>
#include <vector>

#include "store/codec.h"
#include "store/files.h"

namespace store {

inline constexpr const char* MilkControlFile = "Production/Lait.fic";
inline constexpr const char* MilkControlCounter = "Production/CourLait.fic";
inline constexpr const char* PerformanceFile = "Production/Performances.fic";
inline constexpr const char* PerformanceCounter = "Production/CourPerf.fic";
// The farmer's list of milk aptitudes (a simple reference list).
inline constexpr const char* MilkAptitudeList = "Propos/Animaux/PerfLait.fic";

// One milk control of one animal (716 bytes): the milk over a period ending on the control date,
// the laboratory results, the herd figures of the control and copies of the animal's identity and
// lactation as they stood that day. Quantities and results are texts ("41.25"); dates
// "dd/mm/yyyy". "@@@" at the start of ShownNationalNo marks a deleted control.
struct MilkControlRecord {
  std::int16_t RecNo = 0;
  std::string ShownNationalNo;  // 20
  std::int16_t WorkNo = 0;
  std::string Name;  // 20
  std::string Age;   // 10, the age on the control date
  std::string Lot;   // 40
  std::int16_t AnimalsInControl = 0;
  std::string CalvingDate;  // 10, the calving that opened the lactation
  std::int16_t LactationNo = 0;
  std::string PeriodStart;      // 10
  std::string ControlDate;      // 10, last day of the period
  std::int16_t PeriodDays = 0;  // at least 1
  std::int16_t ControlNo = 0;   // number of the control within the lactation
  std::string Reference;        // 10
  std::string Controller;       // 40
  std::int16_t CowsControlled = 0;
  std::int16_t CowsLactating = 0;
  std::int16_t CowsExcluded = 0;
  std::int16_t DaysExcluded = 0;
  std::int16_t CowsDry = 0;
  std::string Quantity;           // 10, this animal's milk over the period
  std::string CumulatedQuantity;  // 10, the lactation's total with this control
  std::string DailyYield;         // 10, a whole number
  std::string FatRate;            // 10
  std::string ProteinRate;        // 10
  std::string Germs;              // 10
  std::string CellCount;          // 10, in thousands
  std::string Spores;             // 10
  std::string Lipolysis;          // 10
  std::string Inhibitors;         // 10
  std::string MastitisDate;       // 10, blanks unless the current health event is a mastitis
  std::string Reserved1;          // 10, blanks
  std::string Observation;        // 300
  std::int16_t Reserved2 = 0;
  std::int16_t Reserved3 = 0;
  std::string Reserved4;  // 10, blanks
  std::string Reserved5;  // 10, blanks
  std::string Reserved6;  // 40, blanks
  std::string Reserved7;  // 40, blanks
  static constexpr std::size_t Length = 716;
  static constexpr std::size_t SlotLength = 716;
  static const FieldTable<MilkControlRecord>& fields();

  bool deleted() const;  // "@@@" at the start of ShownNationalNo
};

// What a performance record assesses; only milk aptitudes are written.
inline constexpr std::int16_t PerformanceKindMilkAptitude = 1;

// One assessment of one aptitude of one animal (380 bytes), identified by its shown national
// number only. Records are only appended.
struct PerformanceRecord {
  std::int16_t RecNo = 0;
  std::string ShownNationalNo;  // 20
  std::int16_t Kind = 0;        // 1: a milk aptitude
  std::string Date;             // 10, "dd/mm/yyyy" (or "__/__/____")
  std::string Aptitude;         // 40, a label of the aptitude list
  std::int16_t Level = 0;
  std::string Observation;  // 200
  std::int16_t Reserved1 = 0;
  std::int16_t Reserved2 = 0;
  std::string Reserved3;  // 10, blanks
  std::string Reserved4;  // 10, blanks
  std::string Reserved5;  // 40, blanks
  std::string Reserved6;  // 40, blanks
  static constexpr std::size_t Length = 380;
  static constexpr std::size_t SlotLength = 380;
  static const FieldTable<PerformanceRecord>& fields();
};

// Both files number their records in a 16-bit field.
inline constexpr std::int32_t MaxMilkControlNo = MaxRecNo16;
inline constexpr std::int32_t MaxPerformanceNo = MaxRecNo16;

// Appends one set of assessments (one per animal, in order) at the next record numbers, then the
// counter, as writes of `commit`: the whole set or nothing once the commit is finished. A set that
// would pass the last number is refused whole (`full`) before anything is written. Each record's
// RecNo receives its number; `recNo` of the result is the last one.
AppendResult appendPerformances(Commit& commit, std::vector<PerformanceRecord>& set);

}  // namespace store
