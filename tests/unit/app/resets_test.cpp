// The resets report what they could not do: a reset that went through leaves nothing to report,
// a counter that could not be written or a file that could not be deleted is named.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "app/first_run.h"
#include "app/agenda_resets.h"
#include "tests/unit/support/temp_root.h"

namespace {

class ResetsTest : public TempRoot {};

bool names(const std::vector<std::string>& v, const std::string& path) {
  return std::find(v.begin(), v.end(), path) != v.end();
}

TEST_F(ResetsTest, CleanResetsReportNothing) {
  app::InitialiseDataTree();
  EXPECT_TRUE(app::recordFilesNotReset().empty());
  EXPECT_TRUE(app::propositionsNotReset().empty());
  put("Agendas/Archives/keep.fic", "kept");  // a subfolder is no file of the folder
  EXPECT_TRUE(app::recordFilesNotReset().empty());
}

TEST_F(ResetsTest, WhatWasNotDoneIsNamed) {
  app::InitialiseDataTree();
  put("Identite/Identites.fic", "left behind");
  put("Production/CourLait.fic", "7\r\n");
  put("Propos/Animaux/Races.fic", "changed");
  put("ExplAdmin.fic", "\"Ferme\"\r\n");
  const auto records = app::recordFilesNotReset();
  EXPECT_TRUE(names(records, "Identite/Identites.fic"));
  EXPECT_TRUE(names(records, "Production/CourLait.fic"));
  EXPECT_TRUE(names(records, "ExplAdmin.fic"));
  EXPECT_TRUE(names(app::propositionsNotReset(), "Propos/Animaux/Races.fic"));
}

TEST_F(ResetsTest, AResetThatCannotWriteACounterWritesNothingAndIsReported) {
  app::InitialiseDataTree();
  put("Identite/Identites.fic", "animal");
  put("Agendas/CourAgenda.fic", "7\r\n");
  // A folder in the place of the counter: the reset cannot write it, and takes back all it wrote.
  std::filesystem::remove(store::pathOf("Identite/CourIdentites.fic"));
  std::filesystem::create_directories(store::pathOf("Identite/CourIdentites.fic"));
  EXPECT_FALSE(app::ResetRecordFiles());
  EXPECT_EQ(get("Identite/Identites.fic"), "animal");
  EXPECT_EQ(get("Agendas/CourAgenda.fic"), "7\r\n");
  const auto wrong = app::recordFilesNotReset();
  EXPECT_TRUE(names(wrong, "Identite/CourIdentites.fic"));
  EXPECT_TRUE(names(wrong, "Identite/Identites.fic"));
}

}  // namespace
