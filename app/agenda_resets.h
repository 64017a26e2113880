#pragma once
// The two resets of the "Initialisation" menu: the record files (two questions) and the reference
// lists (one question), each the corresponding phase of the first start behind its confirmations.
// Once it has run, each reset checks what it left on disk: when a folder could not be emptied or
// a file could not be written it says so, instead of reporting success.
#include <string>
#include <vector>

namespace app {

// What is not as the reset should have left it (relative paths); empty when all is well.
std::vector<std::string> recordFilesNotReset();
std::vector<std::string> propositionsNotReset();

}  // namespace app
