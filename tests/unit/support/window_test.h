#pragma once
// The set-up of the tests that drive a window through the run time: a data tree as a first start
// leaves it, the reference date set, and the run time started on an empty window of the test's
// own, as the program starts on its main window; the run time ended after the test.
#include <gtest/gtest.h>

#include "app/first_run.h"
#include "base/convert.h"
#include "forms/forms.h"
#include "session/session.h"
#include "tests/unit/support/temp_root.h"

class WindowTest : public TempRoot {
 protected:
  // What is set before the run time starts: the reference date (none: left empty), whether the clock stands
  // at 15/03/2024 10:00, and the front end that answers the boxes and dialogs (none: the run time's).
  struct Start {
    const char* refDate = "15/03/2024";
    bool clock = false;
    forms::Frontend* frontend = nullptr;
  };
  WindowTest() = default;
  explicit WindowTest(Start start) : start_(start) {}

  class Blank : public forms::Form {
   public:
    static constexpr const char* FormName = "WindowTestBlank";
    Blank() : Form(FormName) {}
  };

  void SetUp() override {
    forms::rt().end(false);
    TempRoot::SetUp();
    session::reset();
    app::InitialiseDataTree();
    if (start_.refDate != nullptr) session::g_RefDate = start_.refDate;
    if (start_.clock) forms::rt().setClock(base::Date{2024, 3, 15}, base::Time{10, 0, 0});
    if (start_.frontend != nullptr) forms::rt().setFrontend(start_.frontend);
    forms::rt().registerForm<Blank>();
    forms::rt().start(Blank::FormName);
  }
  void TearDown() override {
    forms::rt().end(false);
    if (start_.frontend != nullptr) forms::rt().setFrontend(nullptr);
    TempRoot::TearDown();
  }

  // Window `W` shown, as a click shows it.
  template <class W>
  static W& show() {
    forms::rt().event([] { forms::rt().form(W::FormName).Show(); });
    return forms::rt().form<W>();
  }

 private:
  Start start_;
};
