#pragma once
// What the calf's pedigree finds on file when it opens: the bull of the dam's last service and
// the breeding-male catalogue's entry for him, whose own parents and grandparents become the
// calf's paternal ancestors.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "store/records.h"

namespace repro {

// The bull of an insemination, natural service or embryo transfer, as the event keeps him.
struct ServiceBull {
  std::int32_t eventNo = 0;  // the event's record number
  std::string nationalNo;    // trimmed
  std::string name;          // trimmed
  std::string breed;         // trimmed
};

// The dam's last service: of her live events of those three kinds, the one with the highest
// record number, whatever its date; nothing when she has none. A last service recorded without a
// bull gives blank texts (no earlier service is looked at).
std::optional<ServiceBull> lastServiceBull(std::int32_t damNo);

// The dam's calving rank at the birth of calf `calfNo`, as her live calving that names the calf
// keeps it (the last one, should two name it); nothing when no calving names it.
std::optional<std::int16_t> calvingRankOf(std::int32_t calfNo);

// The first live entry of the breeding-male catalogue, in record order, shown as `shownNo`
// (country code, a blank, the trimmed number; compared trimmed). Deleted entries keep their number
// but carry no pedigree: they are passed over. Nothing for a blank number or when none matches.
std::optional<store::ReproducerRecord> breedingMaleShownAs(std::string_view shownNo);

}  // namespace repro
