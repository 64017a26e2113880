#pragma once
// The number boxes of a medicine card and of a prescription line, which fill the same text fields
// of their records: the dose, the frequency, the withdrawals, the unit cost and the total quantity.
#include <array>

#include "ui/entry_boxes.h"

namespace health {

// Box index in the window's array of number boxes, the record field, and how a refusal names it.
template <class R>
constexpr std::array<ui::NumberField<R>, 8> treatmentNumbers() {
  return {{{0, &R::DoseQty, "Qté"},
           {1, &R::TimesPerDay, "Fréquence"},
           {2, &R::FrequencyDays, "Fréquence (jours)"},
           {3, &R::MilkWithdrawalDays, "Rémanence lait (jours)"},
           {4, &R::MeatWithdrawalDays, "Rémanence viande (jours)"},
           {5, &R::MilkingsDiscarded, "Traites éliminées"},
           {6, &R::UnitCost, "Coût unitaire"},
           {7, &R::TotalQty, "Qté totale"}}};
}

}  // namespace health
