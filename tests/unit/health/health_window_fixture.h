#pragma once
// The set-up of the health tests that drive a window through the run time: a data tree as a first
// start leaves it, the reference date set, and the run time started on an empty window.
#include <gtest/gtest.h>

#include "app/first_run.h"
#include "forms/forms.h"
#include "session/session.h"
#include "tests/unit/support/temp_root.h"

class HealthWindowTest : public TempRoot {
 protected:
  explicit HealthWindowTest(const char* refDate = "15/03/2024") : refDate_(refDate) {}

  class Blank : public forms::Form {
   public:
    static constexpr const char* FormName = "HealthTestBlank";
    Blank() : Form(FormName) {}
  };

  void SetUp() override {
    forms::rt().end(false);
    TempRoot::SetUp();
    session::reset();
    app::InitialiseDataTree();
    session::g_RefDate = refDate_;
    forms::rt().registerForm<Blank>();
    forms::rt().start(Blank::FormName);
  }
  void TearDown() override {
    forms::rt().end(false);
    TempRoot::TearDown();
  }

 private:
  const char* refDate_;
};
