#pragma once
// The label rules of every reference list: what may be stored without ending the list when it is
// read back, and the duplicate check of the list-editing core.
#include <string>
#include <string_view>
#include <vector>

namespace ui {

// A label ends its list when it is read back if its first character is below "0" (a blank, a
// control character, a bracket, a dash...) or when it is empty.
bool EndsList(std::string_view label);

// A typed label made fit to store: leading blanks removed. Empty when what remains is empty or
// would still end the list (the caller refuses it with its own message).
std::string StorableLabel(std::string_view typed);

// Index of the first item equal to `label` once both are trimmed of blanks; -1 when none.
int FindTrimmed(const std::vector<std::string>& items, std::string_view label);

}  // namespace ui
