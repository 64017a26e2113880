#pragma once
// A started program on a private data root, with a front end whose answers, started programs
// and opened documents the test controls.
#include "app/program.h"
#include "forms/runtime.h"
#include "tests/unit/support/queued_answers.h"
#include "tests/unit/support/temp_root.h"

class TestFrontend : public QueuedAnswers {
 public:
  std::vector<std::pair<std::string, std::vector<std::string>>> started;
  std::vector<std::string> opened;
  bool canStart = true;
  bool canOpen = true;
  bool startProgram(const std::string& program, const std::vector<std::string>& args) override {
    started.emplace_back(program, args);
    return canStart;
  }
  // A viewer that fails after it was asked is told by `failLater`, which the test calls.
  std::function<void()> failLater;
  bool openDocument(const std::string& path, const std::function<void()>& failedLater) override {
    opened.push_back(path);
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
