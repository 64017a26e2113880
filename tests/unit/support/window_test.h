#pragma once
// The set-up of the tests that drive a window through the run time: a data tree as a first start
// leaves it, and the run time started on an empty window of the test's own, as the program starts
// on its main window.
#include <gtest/gtest.h>

#include "app/first_run.h"
#include "forms/forms.h"
#include "tests/unit/support/run_time_test.h"

class WindowTest : public RunTimeTest {
 protected:
  using RunTimeTest::RunTimeTest;

  class Blank : public forms::Form {
   public:
    static constexpr const char* FormName = "WindowTestBlank";
    Blank() : Form(FormName) {}
  };

  void SetUp() override {
    RunTimeTest::SetUp();
    app::InitialiseDataTree();
    forms::rt().registerForm<Blank>();
    forms::rt().start(Blank::FormName);
  }
};
