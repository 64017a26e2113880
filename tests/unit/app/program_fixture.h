#pragma once
// A started program on a private data root, with a front end whose answers, started programs
// and opened documents the test controls.
#include "app/program.h"
#include "forms/runtime.h"
#include "tests/unit/support/queued_answers.h"
#include "tests/unit/support/temp_root.h"

class TestFrontend : public QueuedAnswers {
 public:
  // What each program of the closed list was started on.
  std::vector<std::pair<forms::Program, std::string>> started;
  std::vector<std::string> opened;  // the arguments alone
  bool canOpen = true;
  // A viewer that fails after it was asked is told by `failLater`, which the test calls.
  std::function<void()> failLater;
  bool startProgram(forms::Program program, const std::string& argument,
                    const std::function<void()>& failedLater) override {
    started.emplace_back(program, argument);
    opened.push_back(argument);
    failLater = failedLater;
    return canOpen;
  }
};

// A front end that keeps every message box it is asked, those before the main window included.
struct Recording : TestFrontend {
  std::vector<forms::MessageBoxRequest> asked;
  int messageBox(const forms::MessageBoxRequest& r) override {
    asked.push_back(r);
    return TestFrontend::messageBox(r);
  }
};

class ProgramTest : public TempRoot {
 protected:
  void SetUp() override {
    TempRoot::SetUp();
    forms::rt().setFrontend(&frontend_);
    put("Init.fic", "0\r\n");
  }
  void TearDown() override {
    forms::rt().end(false);
    forms::rt().setFrontend(nullptr);
    forms::rt().useSystemClock();
    TempRoot::TearDown();
  }
  void start(const base::Date& today) {
    forms::rt().setClock(today, base::Time{10, 0, 0});
    app::startProgram(dir_);
    ASSERT_TRUE(forms::rt().errors().empty()) << forms::rt().errors().front();
  }
  TestFrontend frontend_;
};
