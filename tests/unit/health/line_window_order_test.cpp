// The four prescription line windows share one design but not one tab order: after "Enregistrer"
// and the medicine list, each takes the list's "+", the calendar buttons, the frequency buttons and
// the uses in its own order, the product name and the substance last.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "forms/forms.h"
#include "health/prescription_line.h"
#include "tests/unit/support/window_test.h"

using namespace forms;

namespace {

class LineWindowOrder : public WindowTest {};

std::string nameOf(const Control& c) {
  return c.index() < 0 ? c.name() : c.name() + "(" + std::to_string(c.index()) + ")";
}

const std::vector<std::string> Plus = {"Commandplus0"};
const std::vector<std::string> Calendars = {"CommandDate(0)", "CommandDate(1)", "CommandDate(2)",
                                            "CommandDate(3)", "CommandDate(4)"};
const std::vector<std::string> Options = {"Option1(0)", "Option1(1)"};
const std::vector<std::string> Checks = {"Check1(0)", "Check1(1)"};

std::vector<std::string> joined(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all = {"Command1", "List0"};
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  all.insert(all.end(), {"Text(0)", "Text(1)"});
  return all;
}

TEST_F(LineWindowOrder, EachWindowTakesTheStopsAfterTheMedicineListInItsOwnOrder) {
  struct Case {
    const char* window;
    std::vector<std::string> order;
  };
  const Case cases[] = {
      {health::Sanitaire_Prescriptions::FormName, joined({Plus, Options, Checks, Calendars})},
      {health::Sanitaire_Prescriptions_Cons::FormName, joined({Plus, Options, Checks, Calendars})},
      // The calendar buttons right after the list's "+", so that "Curatif" leads to " Nom".
      {health::Repro_Prescriptions::FormName, joined({Plus, Calendars, Options, Checks})},
      {health::Repro_Prescriptions_Cons::FormName, joined({Options, Checks, Plus, Calendars})},
  };
  for (const Case& k : cases) {
    rt().event([&] { rt().form(k.window).Show(); });
    Form& f = rt().form(k.window);
    // The controls named above and every other stop, in tab order, from "Enregistrer" on: no other
    // stop comes between them.
    std::vector<const Control*> stops;
    for (const Control* c : f.controls())
      if (c->canFocus() || std::find(k.order.begin(), k.order.end(), nameOf(*c)) != k.order.end())
        stops.push_back(c);
    std::sort(stops.begin(), stops.end(),
              [](const Control* a, const Control* b) { return a->tabIndex() < b->tabIndex(); });
    std::vector<std::string> names;
    bool after = false;
    for (const Control* c : stops) {
      after = after || nameOf(*c) == "Command1";
      if (after) names.push_back(nameOf(*c));
    }
    EXPECT_EQ(names, k.order) << k.window;
    rt().event([&] { f.Unload(); });
  }
}

}  // namespace
