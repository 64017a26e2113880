#pragma once
// A private data root for the tests that drive the run time: the session's globals reset, the
// reference date set, and the run time ended before the test and after it.
#include <gtest/gtest.h>

#include "base/convert.h"
#include "forms/forms.h"
#include "session/session.h"
#include "tests/unit/support/temp_root.h"

class RunTimeTest : public TempRoot {
 protected:
  // What is set before the test: the reference date (none: left empty), whether the clock stands
  // at 15/03/2024 10:00, and the front end that answers the boxes and dialogs (none: the run
  // time's).
  struct Start {
    const char* refDate = "15/03/2024";
    bool clock = false;
    forms::Frontend* frontend = nullptr;
  };
  RunTimeTest() = default;
  explicit RunTimeTest(Start start) : start_(start) {}

  void SetUp() override {
    forms::rt().end(false);
    TempRoot::SetUp();
    session::reset();
    if (start_.refDate != nullptr) session::g_RefDate = start_.refDate;
    if (start_.clock) forms::rt().setClock(base::Date{2024, 3, 15}, base::Time{10, 0, 0});
    if (start_.frontend != nullptr) forms::rt().setFrontend(start_.frontend);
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
