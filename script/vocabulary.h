#pragma once
// The words journeys use for message box buttons and icons, with the run time's values.
#include <string>
#include <utility>

#include "forms/runtime.h"

namespace script {

using NamedCode = std::pair<const char*, int>;

inline constexpr NamedCode ButtonNames[] = {{"ok", forms::mb::OKOnly},
                                            {"okcancel", forms::mb::OKCancel},
                                            {"abortretryignore", forms::mb::AbortRetryIgnore},
                                            {"yesnocancel", forms::mb::YesNoCancel},
                                            {"yesno", forms::mb::YesNo},
                                            {"retrycancel", forms::mb::RetryCancel}};

inline constexpr NamedCode IconNames[] = {{"none", 0},
                                          {"critical", forms::mb::Critical},
                                          {"question", forms::mb::Question},
                                          {"exclamation", forms::mb::Exclamation},
                                          {"information", forms::mb::Information}};

// The word of a value (the number itself when the table lacks it).
template <std::size_t N>
std::string nameOf(const NamedCode (&table)[N], int v) {
  for (const auto& [n, code] : table)
    if (code == v) return n;
  return std::to_string(v);
}

}  // namespace script
