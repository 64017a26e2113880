#pragma once
// The animal register's record files under Identite/: the animal (Identites.fic), its exit
// (Sorties.fic), its pedigree (Généa.fic) — three parallel files whose slot N belongs to animal N —
// and the lot history of all animals (AnimLots.fic). Also the codes stored in them and the text
// form of a national number that other files use to refer to an animal.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "store/codec.h"

namespace store {

// ---- files -------------------------------------------------------------------------------
inline constexpr const char* AnimalsFile = "Identite/Identites.fic";
inline constexpr const char* AnimalsCounterFile = "Identite/CourIdentites.fic";
inline constexpr const char* GenealogyFile = "Identite/Généa.fic";
inline constexpr const char* ExitsFile = "Identite/Sorties.fic";
inline constexpr const char* AnimalLotsFile = "Identite/AnimLots.fic";
inline constexpr const char* AnimalLotsCounterFile = "Identite/CourAnimLots.fic";

// ---- AnimalRecord: slot N of Identites.fic is animal N (1288-byte slots, 1278 bytes used) ------
struct AnimalRecord {
  std::int16_t RecNo = 0;   // the animal number (the slot number)
  std::string CountryCode;  // 2
  std::string NationalNo;   // 20; "@@@" in a deleted record
  std::int16_t WorkNo = 0;
  std::string Name;                   // 40
  std::string Breed;                  // 40
  std::int16_t Destination = 0;       // DestinationFlag
  std::int16_t HerdType = 0;          // HerdType
  std::string EntryType;              // 40
  std::string ExitMarker;             // 1: blank while present, the exit cause's code letter once left
  std::string EntryDate;              // 10
  std::string EntryTime;              // 5
  std::string EntryWeight;            // 10
  std::int16_t IdentNotifEntrée = 0;  // 1 when the entry or birth was notified
  std::string NotificationDate;       // 10
  std::int16_t PassportFlag = 0;
  std::string PassportDate;    // 10
  std::string BirthDate;       // 10
  std::string BirthTime;       // 5
  std::string BirthWeight;     // 10
  std::string BirthAttendant;  // 40
  std::string BirthNote;       // 200
  std::int16_t BirthReserved = 0;
  std::string BirthOrigin;  // 40
  std::string Sex;          // 3, SexCode
  std::int16_t CalvingEase = 0;
  std::string PurchaseOrigin;       // 40
  std::string Carrier;              // 40
  std::string Vehicle;              // 15
  std::string Invoice;              // 15
  std::string PurchaseHeadCount;    // 10
  std::string PurchaseTotalWeight;  // 10
  std::string PurchaseUnitWeight;   // 10
  std::string PurchaseTotalPrice;   // 10
  std::string PurchaseUnitPrice;    // 10
  std::string EntryNote;            // 200
  std::string Category;             // 40
  std::int16_t State = 0;
  std::string Lot;        // 40, LotLabel
  std::string Location1;  // 40
  std::string Location2;  // 40
  std::string LotSince;   // 10
  std::string LotUntil;   // 10
  std::string LotNote;    // 80
  std::string PhotoRef;   // 40
  std::int16_t Reserved1 = 0;
  std::int16_t Reserved2 = 0;
  std::string Reserved3;  // 10
  std::string Reserved4;  // 10
  std::string Reserved5;  // 40
  std::string Reserved6;  // 40
  static constexpr std::size_t Length = 1278;
  static constexpr std::size_t SlotLength = 1288;
  static constexpr const char* DeletedKey = "NationalNo";  // a deleted animal stays deleted
  static const FieldTable<AnimalRecord>& fields();
};

// ---- ExitRecord: slot N of Sorties.fic is the exit of animal N (657 bytes) ---------------
struct ExitRecord {
  std::int16_t RecNo = 0;
  std::string ShownNationalNo;  // 20; "@@@" in a deleted record
  std::int16_t WorkNo = 0;
  std::string Name;                // 40
  std::string Breed;               // 40
  std::string ExitType;            // 40
  std::string ExitDestination;     // 40
  std::string ExitDate;            // 10
  std::string ExitTime;            // 5
  std::string Carrier;             // 40
  std::string Vehicle;             // 15
  std::string HeadCount;           // 10
  std::string TotalLiveWeight;     // 10
  std::string TotalCarcassWeight;  // 10
  std::string TotalPrice;          // 10
  std::string Invoice;             // 15
  std::string CarcassGrade;        // 10
  std::string Score;               // 10
  std::int16_t ExitNotified = 0;
  std::string ExitNotificationDate;  // 10
  std::int16_t PassportFlag = 0;
  std::string PassportDate;  // 10
  std::string Note;          // 200
  std::int16_t Reserved1 = 0;
  std::int16_t Reserved2 = 0;
  std::string Reserved3;  // 10
  std::string Reserved4;  // 10
  std::string Reserved5;  // 40
  std::string Reserved6;  // 40
  static constexpr std::size_t Length = 657;
  static constexpr std::size_t SlotLength = 657;
  static constexpr const char* DeletedKey = "ShownNationalNo";  // a deleted animal stays deleted
  static const FieldTable<ExitRecord>& fields();
};

// ---- GenealogyRecord: slot N of Généa.fic is the pedigree of animal N (1794-byte slots) ----
// One ancestor (102 bytes); the same block makes up the reproducer catalogues' pedigrees.
struct AncestorEntry {
  std::string Breed;  // 40
  std::int16_t HerdBookFlag = 0;
  std::string NationalNo;  // 20
  std::string Name;        // 40
  static constexpr std::size_t Length = 102;
};

// Slot 0 is the dam, slot 1 the sire; the parents of slot s are slots 2s+2 (dam) and 2s+3 (sire).
inline constexpr int DamSlot = 0, SireSlot = 1, AncestorCount = 14;
constexpr int damOf(int slot) { return 2 * slot + 2; }
constexpr int sireOf(int slot) { return 2 * slot + 3; }

struct GenealogyRecord {
  std::int16_t RecNo = 0;
  std::string ShownNationalNo;  // 10: the first 10 characters of the animal's; "@@@" when deleted
  std::int16_t WorkNo = 0;
  std::string Name;  // 40
  std::int16_t Reserved0 = 0;
  std::array<AncestorEntry, AncestorCount> Ancestors;  // slot 0 at 56, slots 1..13 from 160
  std::int16_t DamCalvingRank = 0;                     // between slot 0 and slot 1
  std::string Note;                                    // 200
  std::int16_t Reserved1 = 0;
  std::int16_t Reserved2 = 0;
  std::string Reserved3;  // 10
  std::string Reserved4;  // 10
  std::string Reserved5;  // 40
  std::string Reserved6;  // 40
  static constexpr std::size_t Length = 1790;
  static constexpr std::size_t SlotLength = 1794;
  static constexpr const char* DeletedKey = "ShownNationalNo";  // a deleted animal stays deleted
  static const FieldTable<GenealogyRecord>& fields();
};

// ---- AnimalLotRecord: one entry of an animal into a lot, AnimLots.fic (205 bytes) ----------
struct AnimalLotRecord {
  std::int16_t RecNo = 0;       // its own record number
  std::string ShownNationalNo;  // 20; "@@@" once the animal is deleted
  std::string Lot;              // 40, LotLabel
  std::string Kind;             // 1, AnimalLotKind
  std::string Date;             // 10
  std::string Location1;        // 40
  std::string Location2;        // 40
  std::int16_t Reserved1 = 0;
  std::string Reserved2;  // 10
  std::string Reserved3;  // 40
  static constexpr std::size_t Length = 205;
  static constexpr std::size_t SlotLength = 205;
  static const FieldTable<AnimalLotRecord>& fields();
};

// ---- codes -------------------------------------------------------------------------------
// SexCode: the captions of the entry window's eight sex options, in option order. The first
// character gives the sex: "M" male, "F" female.
inline constexpr std::array<const char*, 8> SexCodes{"M", "F", "MM", "FF", "MF", "FM", "MA", "FA"};

// DestinationFlag: 0 breeding, anything else fattening.
inline constexpr std::int16_t DestinationReproduction = 0, DestinationFattening = 1;
std::string destinationText(std::int16_t destination);  // "Reproduction" / "Engraissement"

// HerdType: 0 dairy, anything else suckler. The herd filter's value for a type is the type + 1.
inline constexpr std::int16_t HerdDairy = 0, HerdSuckler = 1;
std::string herdTypeText(std::int16_t herdType);  // "Laitier" / "Allaitant"

// ExitMarker: a blank while the animal is present; any other character means it has left.
inline constexpr const char* ExitMarkerPresent = " ";
bool hasLeft(const AnimalRecord& a);

// CalvingEase: index 0 to 4 of these choices (also in the reproduction record).
inline constexpr std::array<const char*, 5> CalvingEaseChoices{
    "1- Sans aide", "2- Aide facile", "3- Aide difficile", "4- Césarienne", "5- Embryotomie"};

// AnimalLotKind: "E" the animal enters a lot, "N" it is born into one.
inline constexpr const char* AnimalLotEnters = "E";
inline constexpr const char* AnimalLotBirth = "N";

// ShownNationalNo: the country code, a blank, the national number without its trailing blanks,
// the whole without surrounding blanks ("FR 1234567890"). Other files refer to an animal by it.
std::string shownNationalNo(std::string_view countryCode, std::string_view nationalNo);
std::string shownNationalNo(const AnimalRecord& a);
// The genealogy record keeps only its first 10 characters.
std::string genealogyShownNationalNo(std::string_view shown);

// The animal lists skip every animal whose national number has the numeric value 0: a deleted
// record ("@@@"), a blank number, a number that does not begin with a digit.
bool isListedNationalNo(std::string_view nationalNo);

}  // namespace store
