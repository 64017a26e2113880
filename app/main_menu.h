#pragma once
// The main window's menu bar: every module, the Propositions windows, the tools and the manual.
namespace app {
class Agenda;
// Creates the menu items of the main window and wires their handlers. Called by the main
// window's constructor.
void buildMainMenu(Agenda& agenda);
}  // namespace app
