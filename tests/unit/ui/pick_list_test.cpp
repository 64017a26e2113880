// The "+" beside a pick list: the list window it opens, the name it leaves for the caller, and
// whether that window closes itself once it has saved.
#include <gtest/gtest.h>

#include "forms/forms.h"
#include "session/propositions.h"
#include "session/session.h"
#include "ui/pick_list.h"

namespace {

using forms::rt;

struct ListWindow : forms::Form {
  static constexpr const char* FormName = "PickListTestList";
  ListWindow() : Form(FormName) {}
};

class PickList : public ::testing::Test {
 protected:
  void SetUp() override {
    rt().end(false);
    session::reset();
    rt().registerForm<ListWindow>();
  }
  void TearDown() override { rt().end(false); }
  // The list window saves a new item.
  bool saved() {
    bool closed = false;
    rt().event([&] { closed = ui::CloseAfterSave(rt().form(ListWindow::FormName)); });
    return closed;
  }
};

TEST_F(PickList, EachWayOfOpeningLeavesItsNameAndClosesOrNotAfterTheSave) {
  struct Case {
    const char* what;
    void (*open)();
    std::string pending;  // the name left for the caller
    bool closesAfterSave;
  };
  const Case cases[] = {
      {"for pick", [] { ui::OpenForPick(ListWindow::FormName); }, ListWindow::FormName, true},
      {"for pick of one of its lists", [] { ui::OpenForPick(ListWindow::FormName, "PickListTestListOne"); },
       "PickListTestListOne", false},
      {"without pick", [] { ui::OpenListWindow(ListWindow::FormName); }, "", false},
  };
  for (const Case& c : cases) {
    session::reset();
    rt().event([&] { c.open(); });
    ASSERT_TRUE(rt().isLoaded(ListWindow::FormName)) << c.what;
    EXPECT_TRUE(rt().form(ListWindow::FormName).visible()) << c.what;
    EXPECT_EQ(session::g_PropListToReload, c.pending) << c.what;
    EXPECT_EQ(ui::ReloadPending(ListWindow::FormName), c.pending == ListWindow::FormName) << c.what;
    EXPECT_EQ(saved(), c.closesAfterSave) << c.what;
    EXPECT_EQ(rt().isLoaded(ListWindow::FormName), !c.closesAfterSave) << c.what;
    if (rt().isLoaded(ListWindow::FormName)) rt().event([] { rt().form(ListWindow::FormName).Unload(); });
  }
}

}  // namespace
