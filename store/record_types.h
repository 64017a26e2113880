#pragma once
// Every record type of the data folder, in one list: the table test checks each against its
// documented length, and the layout description the journeys' fixture scripts read is written
// from it. A new record type is added here, one line.
#include "store/address_books.h"
#include "store/animal_acts.h"
#include "store/records.h"

namespace store {

// `List` of every record type, e.g. `EveryRecordType<std::tuple>`.
template <template <class...> class List>
using EveryRecordType =
    List<ReferenceListRecord, AnimalRecord, ExitRecord, GenealogyRecord, AnimalLotRecord, LotRecord,
         MedicineRecord, EtatRecord, WeighingRecord, AgendaRecord, NumberedActHead, ActHead,
         AddressCardRecord, ReproducerRecord, CropRotationRecord, ReproRecord, LactationRecord, MedicRecord,
         OrdoMedicRecord, BatimentsRecord, MilkControlRecord, PerformanceRecord>;

}  // namespace store
