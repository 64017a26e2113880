#pragma once
// A window of the test's own, shown by the run time with no data folder, for the tests that drive
// its boxes as a person does: the beeps and the message boxes counted from its showing.
#include <gtest/gtest.h>

#include <cstddef>

#include "forms/forms.h"
#include "session/session.h"

template <class F>
class BoxFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    forms::rt().end(false);
    forms::rt().setFrontend(nullptr);
    session::reset();
    forms::rt().registerForm<F>();
    forms::rt().event([] { forms::rt().form(F::FormName).Show(); });
    f = &forms::rt().form<F>();
    beeps0 = forms::rt().beeps();
    boxes0 = forms::rt().messageBoxes().size();
  }
  void TearDown() override { forms::rt().end(false); }
  int beeps() { return forms::rt().beeps() - beeps0; }
  std::size_t boxes() { return forms::rt().messageBoxes().size() - boxes0; }
  F* f = nullptr;
  int beeps0 = 0;
  std::size_t boxes0 = 0;
};
