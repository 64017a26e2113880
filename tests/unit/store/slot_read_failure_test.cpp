// A record read tells a file that cannot be read from a missing one (read as empty) and from a
// short one (zeros past its end): the bytes are zeros in each case, the error only in the first.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "store/files.h"
#include "tests/unit/support/temp_root.h"

namespace {

struct ReadCase {
  const char* name;
  const char* bytes;  // the file's bytes; nullptr: no file; "/": a folder in its place
  int slot;
  std::string expected;
  int error;
};

class SlotReadFailure : public TempRoot {};

TEST_F(SlotReadFailure, AFileThereButUnreadableIsToldApartFromAMissingOrShortOne) {
  const ReadCase cases[] = {
      {"missing", nullptr, 1, std::string(4, '\0'), 0},
      {"whole", "abcdefgh", 2, "efgh", 0},
      {"short", "abcdef", 2, std::string("ef\0\0", 4), 0},
      {"past its end", "abcd", 3, std::string(4, '\0'), 0},
      {"a folder in its place", "/", 1, std::string(4, '\0'), EISDIR},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = std::string("Cas/") + c.name + ".fic";
    if (c.bytes && std::string(c.bytes) == "/")
      std::filesystem::create_directories(store::pathOf(file));
    else if (c.bytes)
      put(file, c.bytes);
    int error = -1;
    EXPECT_EQ(store::SlotFile(file, 4).read(c.slot, &error), c.expected);
    EXPECT_EQ(error, c.error);
  }
}

}  // namespace
