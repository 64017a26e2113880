#include "store/animal_acts.h"

#include "store/animal_records.h"

namespace store {

const FieldTable<NumberedActHead>& NumberedActHead::fields() {
  using R = NumberedActHead;
  static const FieldTable<R> table = TableBuilder<R>()
                                         .int16("RecNo", &R::RecNo)
                                         .int16("AnimalNo", &R::AnimalNo)
                                         .text("ShownNationalNo", 20, &R::ShownNationalNo)
                                         .done();
  return table;
}

const FieldTable<ActHead>& ActHead::fields() {
  using R = ActHead;
  static const FieldTable<R> table =
      TableBuilder<R>().int16("RecNo", &R::RecNo).text("ShownNationalNo", 20, &R::ShownNationalNo).done();
  return table;
}

const std::vector<AnimalActsFile>& animalActsFiles() {
  static const std::vector<AnimalActsFile> files = [] {
    const auto& lots = fieldNamed<AnimalLotRecord>("ShownNationalNo");
    const auto& numbered = fieldNamed<NumberedActHead>("ShownNationalNo");
    const auto& plain = fieldNamed<ActHead>("ShownNationalNo");
    return std::vector<AnimalActsFile>{
        {AnimalLotsFile, AnimalLotsCounterFile, AnimalLotRecord::SlotLength, lots.offset, lots.width, false},
        {"Sanitaire/Medic.fic", "Sanitaire/CourMedic.fic", 788, numbered.offset, numbered.width, true,
         "Sanitaire"},
        {"Sanitaire/Repro.fic", "Sanitaire/CourRepro.fic", 652, numbered.offset, numbered.width, true,
         "Repro"},
        {"Production/Viande.fic", "Production/CourViande.fic", 824, plain.offset, plain.width, false},
        {"Production/Lacta.fic", "Production/CourLacta.fic", 86, plain.offset, plain.width, false},
        {"Production/Lait.fic", "Production/CourLait.fic", 716, plain.offset, plain.width, false},
    };
  }();
  return files;
}

void AnimalActsFile::markDeleted(std::string& slot) const {
  codec_detail::encodeText(slot.data() + shownNoOffset, shownNoWidth, std::string(DeletedMarker));
}

}  // namespace store
