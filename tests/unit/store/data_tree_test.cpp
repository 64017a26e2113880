// The table of the folders the resets make anew: each file lies in its own folder once, and a
// file counts as reset only with the very bytes the reset writes.
#include "store/data_tree.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "store/entry_records.h"
#include "store/files.h"
#include "tests/unit/store/temp_root.h"

namespace {

using store::ResetContent;
using store::ResetFile;

class DataTree : public store_test::TempRoot {};

TEST_F(DataTree, EveryFileLiesDirectlyInItsFolderAndIsNamedOnce) {
  // Both sets are shared by the two tables, so a folder or file named once in each table fails
  // just as one named twice in the same table does.
  std::set<std::string> folders, files;
  for (const auto* table : {&store::recordFolders(), &store::propositionFolders()})
    for (const store::ResetFolder& f : *table) {
      EXPECT_TRUE(folders.insert(f.path).second) << f.path;
      for (const ResetFile& file : f.files) {
        const std::string path = file.path, folder = std::string(f.path) + "/";
        // The slash added to the folder keeps "Identite2/a.fic" from passing as a file of
        // "Identite", and the search for a further slash rejects "Identite/Sub/a.fic".
        EXPECT_TRUE(path.starts_with(folder) && path.find('/', folder.size()) == std::string::npos) << path;
        EXPECT_TRUE(files.insert(path).second) << path;
      }
    }
}

TEST_F(DataTree, AFileIsAsResetOnlyWithTheBytesTheResetWrites) {
  const ResetFile counter{"Identite/CourIdentites.fic", ResetContent::Counter};
  const ResetFile current{store::CurrentAnimalFile::Path, ResetContent::NoCurrentAnimal};
  ASSERT_TRUE(store::makeFolder("Identite"));
  for (const ResetFile& f : {counter, current}) {
    SCOPED_TRACE(f.path);
    EXPECT_FALSE(store::isAsReset(f));  // missing
    ASSERT_TRUE(store::writeAsReset(f));
    EXPECT_TRUE(store::isAsReset(f));
  }
  EXPECT_EQ(get(counter.path), "0\r\n");
  EXPECT_EQ(get(current.path), "\"\",\"\",\"\",\"\",\"\"\r\n");

  struct Case {
    // A reference, not a copy: `counter` and `current` must outlive the table.
    const ResetFile& file;
    const char* bytes;
  };
  // Besides files holding real data, these are near misses: "0" lacks its line end, "00" also
  // counts zero, and ",,,," has five empty values but no quotes. Comparing parsed values instead
  // of bytes would let them through.
  const Case left[] = {
      {counter, "7\r\n"},    {counter, "0"},
      {counter, "00\r\n"},   {current, "\"1\",\"FR 1234567890\",\"7890\",\"Belle\",\r\n"},
      {current, ",,,,\r\n"},
  };
  for (const Case& c : left) {
    put(c.file.path, c.bytes);
    EXPECT_FALSE(store::isAsReset(c.file)) << c.file.path << " " << c.bytes;
  }
}

}  // namespace
