// The farm data of the large farm: the category list the present animals recap counts by.
#include <cstdlib>
#include <vector>

#include "bench/support/large_farm.h"
#include "store/records.h"

namespace bench_support {

void writeLargeFarmCategories() {
  if (!store::makeFolder("Propos/Animaux")) std::abort();
  std::vector<store::ReferenceListRecord> list;
  const char* labels[][2] = {{"Vaches", "1"},   {"Génisses", "0.6"}, {"Taurillons", "0.6"},
                             {"Veaux", "0.45"}, {"Taureaux", "1"},   {"Boeufs", "0.8"}};
  for (const auto& [label, coefficient] : labels) {
    store::ReferenceListRecord r;
    r.Label = label;
    r.Code = coefficient;
    list.push_back(r);
  }
  if (!store::writeList("Propos/Animaux/Catégories.fic", list)) std::abort();
}

}  // namespace bench_support
