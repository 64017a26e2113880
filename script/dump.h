#pragma once
// The state of every open window as JSON, for writing new journeys: captions, controls with their
// texts, values, list items, grid cells and colours, the focus, menus, and the pending pop-up.
#include <ostream>
#include <string>
#include <string_view>

namespace script {

// A JSON string literal: UTF-8 passes through, control characters and bytes that are not valid
// UTF-8 become \u00XX escapes, so the output is always valid JSON.
std::string jsonString(std::string_view s);

// A colour as written in journeys: "R,G,B".
std::string colorText(unsigned color);

// Writes the state of the run time's loaded forms.
void dumpState(std::ostream& out);

}  // namespace script
