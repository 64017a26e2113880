// The first-run flag, the data tree the first start builds, and the farm identity in captions.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "app/first_run.h"
#include "app/installation.h"
#include "session/herd.h"
#include "base/codepage.h"
#include "store/files.h"
#include "tests/unit/support/temp_root.h"

namespace {

class FirstRunTest : public TempRoot {};

// Each of these must hold a lone zero after a set-up. Identite/CourAnimal.fic is left out because
// it gets five empty quoted fields instead, and Sanitaire/CourProvMedic.fic because the set-up
// must not create it at all.
const char* const Counters[] = {"Sanitaire/CourMedic.fic",
                                "Sanitaire/CourProvOrdo.fic",
                                "Sanitaire/CourOrdo.fic",
                                "Sanitaire/CourRepro.fic",
                                "Identite/CourIdentites.fic",
                                "Identite/CourLots.fic",
                                "Identite/CourMvtLots.fic",
                                "Identite/CourAnimLots.fic",
                                "Identite/CourRotCultures.fic",
                                "Production/CourViande.fic",
                                "Production/CourLait.fic",
                                "Production/CourLacta.fic",
                                "Production/CourPerf.fic",
                                "Agendas/CourAgenda.fic",
                                "Propos/Admin/PropTiersFournAnim.fic",
                                "Propos/Admin/PropTiersCliAnim.fic",
                                "Propos/Admin/PropTiersSanit.fic",
                                "Propos/Admin/PropTiersFournAlim.fic",
                                "Propos/Admin/PropTiersFournDiv.fic",
                                "Propos/Admin/PropTiersAdmin.fic",
                                "Propos/Admin/PropTiersDiv.fic",
                                "Propos/Admin/PropExplParcelles.fic",
                                "Propos/Admin/PropExplBat.fic",
                                "Propos/Animaux/PropAnimReproMâles.fic",
                                "Propos/Animaux/PropAnimReproFem.fic",
                                "Propos/Sanitaire/PropSanitMedic.fic"};

TEST_F(FirstRunTest, FreshRootGetsTheWholeTree) {
  // Both values start non-zero so that the zeros expected at the end can only come from the
  // set-up, which resets the session state along with the files.
  session::g_HerdFilter = 2;
  session::g_ShowExited = 1;
  store::clearFault();
  app::InitialiseDataTree();
  // Its folders and the old bytes of every file it writes go to the journal in one write.
  EXPECT_EQ(store::operationCounts().journalWrites, 1);

  for (const char* c : Counters) EXPECT_EQ(get(c), "0\r\n") << c;
  // Eighteen commas separate nineteen empty fields: a blank farm record is a full line, not an
  // empty file.
  EXPECT_EQ(get("ExplAdmin.fic"), std::string(18, ',') + "\r\n");
  EXPECT_EQ(get("Identite/CourAnimal.fic"), "\"\",\"\",\"\",\"\",\"\"\r\n");
  EXPECT_EQ(get("Identite/IdentParamètres.fic"), "0\r\n");
  EXPECT_EQ(get("Propos/Paramètres/Affichages.fic"), "1,10,1,1,68,1,0,0,8\r\n");
  // A list file is a run of 88-byte records with no header, so its size gives the number of
  // entries: 24 entries make 2112 bytes.
  EXPECT_EQ(get("Propos/Animaux/Races.fic").size(), 24u * 88);
  EXPECT_EQ(get("Propos/Agendas/Lait.fic").size(), 2u * 88);
  // Record files without content are left absent rather than created empty. Init.fic is in the
  // list because building the tree does not mark the set-up done; app::FirstStart does that.
  for (const char* absent :
       {"Sanitaire/TotBat.fic", "Sanitaire/CourProvMedic.fic", "Propos/Sanitaire/Batiments.fic",
        "Agendas/Agenda.fic", "Identite/Identites.fic", "Init.fic"})
    EXPECT_FALSE(exists(absent)) << absent;
  EXPECT_EQ(session::g_HerdFilter, 0);
  EXPECT_EQ(session::g_ShowExited, 0);
}

// The emptying is by folder and not recursive: it takes files lying directly in the record and
// list folders, whether or not the set-up writes a file of that name. Files at the data root,
// directly under Propos or in Propos/Paramètres stay unless the set-up writes them itself.
TEST_F(FirstRunTest, ExistingTreeIsEmptiedExceptRootParametersAndSubfolders) {
  put("Identite/Identites.fic", "animal");
  put("Agendas/20240305.rtf", "{\\rtf1 note}");
  put("Agendas/Sauve.bat", "xcopy");
  put("Propos/Admin/PropTiers.fic", "card");
  put("Propos/Animaux/PropReproFem.fic", "cow");
  put("Propos/Sanitaire/Batiments.fic", "old list");
  put("Propos/Agendas/Autre.fic", "x");
  put("Agendas/Archives/keep.fic", "kept");  // a subfolder stays with its content
  put("Propos/Paramètres/Autre.fic", "kept");
  put("Propos/Autre.fic", "kept");
  put("Sauvegarde.txt", "kept");
  // A counter that is already there is rewritten, not removed: 57 must come back as 0.
  put("Agendas/CourAgenda.fic", "57\r\n");

  store::clearFault();
  app::InitialiseDataTree();
  // The deletions share the single journal write with the new files, so emptying and rebuilding
  // are undone together or not at all.
  EXPECT_EQ(store::operationCounts().journalWrites, 1);

  for (const char* gone :
       {"Identite/Identites.fic", "Agendas/20240305.rtf", "Agendas/Sauve.bat", "Propos/Admin/PropTiers.fic",
        "Propos/Animaux/PropReproFem.fic", "Propos/Sanitaire/Batiments.fic", "Propos/Agendas/Autre.fic"})
    EXPECT_FALSE(exists(gone)) << gone;
  EXPECT_EQ(get("Agendas/Archives/keep.fic"), "kept");
  EXPECT_EQ(get("Propos/Paramètres/Autre.fic"), "kept");
  EXPECT_EQ(get("Propos/Autre.fic"), "kept");
  EXPECT_EQ(get("Sauvegarde.txt"), "kept");
  EXPECT_EQ(get("Agendas/CourAgenda.fic"), "0\r\n");
}

// A first start that cannot write one of its files (a folder, or a file where a folder should be)
// writes nothing, its flag included: the next start sets the folder up again and, once the
// obstacle is gone, sets it up whole.
TEST_F(FirstRunTest, AFirstStartThatFailsAnywhereIsTakenBackWhole) {
  // The first obstacle is a file named like a folder the set-up needs; the second, by creating x,
  // turns Races.fic into a folder where a file must go.
  for (const char* obstacle : {"Production", "Propos/Animaux/Races.fic/x"}) {
    // Each obstacle gets a bare root, otherwise the one from the previous pass would still block
    // the set-up and hide which of them made it fail.
    std::filesystem::remove_all(store::root());
    std::filesystem::create_directories(store::root());
    put("Init.fic", "0\r\n");
    put(obstacle, "in the way");
    EXPECT_FALSE(app::FirstStart()) << obstacle;
    EXPECT_EQ(get("Init.fic"), "0\r\n") << obstacle;
    // One file from a record folder, one at the root and one from the lists, so that a partial
    // undo in any of these places shows.
    for (const char* absent : {"Identite/CourIdentites.fic", "ExplAdmin.fic", "Propos/Agendas/Ident.fic"})
      EXPECT_FALSE(exists(absent)) << obstacle << " " << absent;
    // A journal still present would mean the undo had not been completed and was left for a later
    // start.
    EXPECT_TRUE(store::journalsLeft().empty()) << obstacle;
  }
  // The last pass leaves Races.fic as a folder. Removing only that makes the next call a retry in
  // the same data folder, with the flag still at 0.
  std::filesystem::remove_all(store::pathOf("Propos/Animaux/Races.fic"));
  ASSERT_TRUE(app::FirstStart());
  EXPECT_EQ(get("Init.fic"), "1\r\n");
  EXPECT_EQ(get("Identite/CourIdentites.fic"), "0\r\n");
  EXPECT_EQ(get("Propos/Agendas/Ident.fic").size(), 3u * 88);
}

TEST_F(FirstRunTest, PhasesTouchOnlyTheirOwnFiles) {
  app::InitialiseDataTree();
  put("Identite/Identites.fic", "animal");
  put("Propos/Admin/PropTiers.fic", "card");
  app::ResetPropositions();
  EXPECT_EQ(get("Identite/Identites.fic"), "animal");
  EXPECT_FALSE(exists("Propos/Admin/PropTiers.fic"));

  // The card is written again because the reset of the lists just deleted it; it now has to
  // survive the reset of the records.
  put("Propos/Admin/PropTiers.fic", "card");
  // The farm record lies at the root but belongs to the records phase, which blanks it instead of
  // deleting it.
  put("ExplAdmin.fic", "\"Ferme\",,,,,,,,,,,,,,,,,,\r\n");
  app::ResetRecordFiles();
  EXPECT_FALSE(exists("Identite/Identites.fic"));
  EXPECT_EQ(get("Propos/Admin/PropTiers.fic"), "card");
  EXPECT_EQ(get("ExplAdmin.fic"), std::string(18, ',') + "\r\n");
}

TEST_F(FirstRunTest, EveryInstalledListAndSettingsFileIsWritten) {
  app::InitialiseDataTree();
  // Sizes are worked out from the installed tables, so adding an entry to a list needs no change
  // here.
  for (const auto& l : app::installedLists()) EXPECT_EQ(get(l.path).size(), l.items.size() * 88) << l.path;
  std::vector<app::InstalledSettings> settings = app::installedDisplaySettings();
  settings.push_back(app::installedHerdReferenceValues());
  settings.push_back(app::installedMeatReferenceValues());
  for (const auto& s : settings) {
    const std::string line = get(s.path);
    // A line of n values has n - 1 commas, so nine values give eight. The count holds only while
    // no value contains a comma itself.
    EXPECT_EQ(std::count(line.begin(), line.end(), ','), static_cast<long>(s.values.size()) - 1) << s.path;
  }
}

TEST_F(FirstRunTest, FlagValues) {
  struct Case {
    const char* content;  // nullptr: no file
    app::FirstRun expected;
  };
  // Only the first field counts, blanks around it ignored, and it is read as a leading number:
  // "1abc" gives 1, while "Bonjour" gives 0 and so asks for the set-up. Any non-zero number, even
  // negative, means done; a missing file or a blank first line is Missing, not zero.
  const Case cases[] = {
      {nullptr, app::FirstRun::Missing},        {"", app::FirstRun::Missing},
      {"\r\n", app::FirstRun::Missing},         {"0\r\n", app::FirstRun::Initialise},
      {"0", app::FirstRun::Initialise},         {"Bonjour\r\n", app::FirstRun::Initialise},
      {" 0 ,7\r\n", app::FirstRun::Initialise}, {"1\r\n", app::FirstRun::Done},
      {"2\r\n", app::FirstRun::Done},           {"-1\r\n", app::FirstRun::Done},
      {"1abc\r\n", app::FirstRun::Done},
  };
  for (const auto& c : cases) {
    // Removing a file that is not there must also succeed: the pass after the nullptr case finds
    // no Init.fic.
    EXPECT_TRUE(store::removeFile("Init.fic"));
    if (c.content) put("Init.fic", c.content);
    EXPECT_EQ(app::readFirstRunFlag(), c.expected) << (c.content ? c.content : "(none)");
  }
  // The last case left "1abc" in the file, so this also checks that the old content is replaced
  // whole.
  ASSERT_TRUE(app::writeFirstRunDone());
  EXPECT_EQ(get("Init.fic"), "1\r\n");
  EXPECT_EQ(app::readFirstRunFlag(), app::FirstRun::Done);
}

// What makes a folder one that holds a farm, whose set-up the start asks about first: what the
// farmer typed and the set-up would empty, not what the set-up writes anyway.
TEST_F(FirstRunTest, AFolderHoldsRecordsWhenTheSetUpWouldEmptyWhatWasTyped) {
  struct Case {
    const char* file;  // nullptr: the folder as set up
    const char* bytes;
    bool holds;
  };
  // A file counts when it has content, and the farm record only when some field is more than
  // blanks. Agendas/Sauve.bat does not count although the set-up deletes it.
  const Case cases[] = {
      {nullptr, "", false},
      {"ExplAdmin.fic", "\"GAEC des Prés\",,,,,,,,,,,,,,,,,,\r\n", true},
      {"ExplAdmin.fic", " , ,,,,,,,,,,,,,,,,,\r\n", false},
      {"Identite/Identites.fic", "animal", true},
      {"Identite/Identites.fic", "", false},
      {"Sanitaire/Repro.fic", "event", true},
      {"Production/Lait.fic", "control", true},
      {"Agendas/Agenda.fic", "reminder", true},
      {"Agendas/20240305.rtf", "{\\rtf1 note}", true},
      {"Propos/Admin/PropTiers.fic", "card", true},
      {"Propos/Sanitaire/PropMedic.fic", "medicine", true},
      {"Agendas/Sauve.bat", "xcopy", false},
      {"Identite/CourIdentites.fic", "12\r\n", false},    // a counter the set-up writes anyway
      {"Propos/Animaux/Races.fic", "changed", false},     // a list the set-up writes anyway
      {"Agendas/notes.txt", "not the program's", false},  // not a file of the program
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file ? c.file : "(as set up)");
    std::filesystem::remove_all(store::root());
    std::filesystem::create_directories(store::root());
    EXPECT_FALSE(app::HoldsRecords());  // a new folder
    ASSERT_TRUE(app::InitialiseDataTree());
    // The file is laid over a complete set-up, which holds no records by itself, so the answer
    // depends on this one file.
    if (c.file) put(c.file, c.bytes);
    EXPECT_EQ(app::HoldsRecords(), c.holds);
  }
}

TEST_F(FirstRunTest, CaptionSuffix) {
  struct Case {
    const char* content;  // nullptr: no file
    const char* suffix;
  };
  // The suffix takes fields 0, 4, 5 and 11 of the line, counted from zero and trimmed: name,
  // postcode, town and EDE number. Separators stay when fields are empty, and a missing file or a
  // line cut short reads as empty fields.
  const Case cases[] = {
      {",,,,,,,,,,,,,,,,,,\r\n",
       " - "
       " - "
       " "
       " - "
       "EDE : "},
      {nullptr, " -  -   - EDE : "},
      {"\"  GAEC du Pré  \",\"123\",\"\",\"\",\" 35000 \",\"  Rennes\",\"\",\"\",\"\",\"\",\"\","
       "\" 035123456 \",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n",
       " - GAEC du Pré - 35000 Rennes - EDE : 035123456"},
      // A damaged line: only the farm name survived.
      {"\"Les Chênes\"", " - Les Chênes -   - EDE : "},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(store::removeFile("ExplAdmin.fic"));
    // The file is stored in code page 1252 while the expected suffix is compared unconverted, so
    // the accents also check that reading converts the text back.
    if (c.content) put("ExplAdmin.fic", base::toCp1252(c.content));
    EXPECT_EQ(app::readCaptionSuffix(), c.suffix);
  }
}

}  // namespace
