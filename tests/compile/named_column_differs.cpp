// Must not compile: the ctest `names/differs` compiles it and looks in the compiler's message for
// the name that differs. A column has been put in before "Obs" without its name following, so
// the check stops on `RegisterObservation`, the first name whose column has another title, and
// names it.
#include "ui/named_columns.h"

namespace fixture {

struct Column {
  const char* title;
};
enum Names : int { RegisterRecNo, RegisterNationalNo, RegisterObservation, RegisterPractitioner };
constexpr Column Columns[] = {{""}, {"N° national"}, {"Diag"}, {"Obs"}, {"Nom Inter"}};

static_assert(ui::NamesMatchTitles(Columns, {ui::Named<RegisterRecNo>(""),
                                             ui::Named<RegisterNationalNo>("N° national"),
                                             ui::Named<RegisterObservation>("Obs"),
                                             ui::Named<RegisterPractitioner>("Nom Inter")}));

}  // namespace fixture
