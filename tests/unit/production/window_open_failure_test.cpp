// A window of the meat or milk register that fails while it opens: the failure is reported as any
// failing handler's is (a message box with its reason), not passed over in silence.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "production/lait.h"
#include "production/viande.h"
#include "tests/unit/app/program_fixture.h"

namespace {

// A window whose opening fails.
class Failing : public forms::Form {
 public:
  explicit Failing(const std::string& name) : Form(name) {}
  void Form_Load() override { throw forms::RunTimeError("Fichier inaccessible : " + name()); }
};

struct OpeningCase {
  const char* opener;  // the register
  const char* window;  // the window it opens
  std::function<void(forms::Form&)> act;
};

class WindowOpenFailure : public ProgramTest {
 protected:
  void TearDown() override {
    for (const auto& [name, factory] : forms::registeredForms()) forms::rt().registerForm(name, factory);
    ProgramTest::TearDown();
  }
};

TEST_F(WindowOpenFailure, TheRegisterSaysWhatFailedToOpen) {
  const OpeningCase cases[] = {
      {"Viande", "Viande_Paramètres",
       [](forms::Form& f) { forms::rt().click(static_cast<production::Viande&>(f).MenuAffichage); }},
      {"Viande", "Viande_ListeTroupeau",
       [](forms::Form& f) { forms::rt().click(static_cast<production::Viande&>(f).Command0(0)); }},
      {"Lait", "Lait_ListeTroupeau",
       [](forms::Form& f) { forms::rt().click(static_cast<milk::Lait&>(f).Command0(0)); }},
  };
  start({2024, 3, 15});
  for (const OpeningCase& c : cases) {
    SCOPED_TRACE(c.window);
    forms::rt().event([&] { forms::rt().form(c.opener).Show(); });
    const std::size_t errors = forms::rt().errors().size();
    forms::rt().registerForm(c.window,
                             [name = std::string(c.window)] { return std::make_unique<Failing>(name); });
    const std::size_t boxes = forms::rt().messageBoxes().size();

    c.act(*forms::rt().find(c.opener));
    const std::string reason = std::string("Fichier inaccessible : ") + c.window;
    ASSERT_EQ(forms::rt().errors().size(), errors + 1);
    EXPECT_EQ(forms::rt().errors().back(), reason);
    ASSERT_EQ(forms::rt().messageBoxes().size(), boxes + 1);
    EXPECT_EQ(forms::rt().messageBoxes().back().text, reason);

    forms::rt().event([&] { forms::rt().find(c.opener)->Unload(); });
    forms::rt().registerForm(c.window, forms::registeredForms().at(c.window));
  }
}

}  // namespace
