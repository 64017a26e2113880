#pragma once
// A front end that answers the message boxes from a queue, the default button once it is empty.
#include <deque>

#include "forms/forms.h"

class QueuedAnswers : public forms::Frontend {
 public:
  std::deque<int> queue;
  int messageBox(const forms::MessageBoxRequest& r) override {
    if (queue.empty()) return r.defaultAnswer();
    const int a = queue.front();
    queue.pop_front();
    return a;
  }
};
