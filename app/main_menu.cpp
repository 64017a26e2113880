#include "app/main_menu.h"

namespace app {
void buildMainMenu(Agenda&) {}
}  // namespace app
