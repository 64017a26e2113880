// The day notepad: a day's entries, their deletion, and the day's rich-text note.
#include <gtest/gtest.h>

#include "app/bloc_notes.h"
#include "session/agenda.h"
#include "forms/richtext.h"
#include "program_fixture.h"
#include "store/agenda_records.h"
#include "tests/unit/support/saved_records.h"

namespace {

// Drives the day notepad with simulated clicks, keys and typing, then checks its grid, its message
// boxes and the files it leaves. The fixture saves five entries: four on 5 March 2024, one of them
// then deleted, and one on 6 March. The tests know them by their record numbers, 1 to 5. The
// window takes its day from session::g_AgendaDate, so that must be set before the form is shown.
store::AgendaRecord entry(const char* date, const char* module, const char* subject, const char* note = "") {
  store::AgendaRecord r;
  r.Date = date;
  r.Module = module;
  r.Subject = subject;
  r.Animal = "FR 1234567890";
  r.Note = note;
  return r;
}

class BlocNotesTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    start({2024, 3, 15});
    test::savedAgendaRecord(entry("05/03/2024", "Lait", "Contrôle", "  groupe 1 "));  // 1
    test::savedAgendaRecord(entry("06/03/2024", "Divers", "Livraison"));              // 2
    test::savedAgendaRecord(entry("05/03/2024", "Sanitaire", "Rappel"));              // 3
    test::savedAgendaRecord(entry("05/03/2024", "Divers", "Effacé"));                 // 4
    // The number 4 is the entry's place in the saving order, so the saves above cannot be
    // reordered. Deleting it before the fifth is saved leaves a dead record between live ones,
    // which the list has to step over.
    EXPECT_TRUE(committed([&](store::Commit& c) { return store::markAgendaDeleted(c, 4); }));
    test::savedAgendaRecord(entry("05/03/2024", "Repro", "Chaleurs"));  // 5
  }
  // Shows the window inside a runtime event, as a user action would. A test that closes the window
  // calls this again for a new reference.
  app::BlocNotes& open(const char* day) {
    session::g_AgendaDate = day;
    forms::rt().event([] { forms::rt().form<app::BlocNotes>().Show(); });
    return forms::rt().form<app::BlocNotes>();
  }
  // The key press names no row, so the click has to come first to make `row` the current one.
  void pressDeleteOn(app::BlocNotes& w, int row) {
    forms::rt().gridClick(w.Grid1, row, 1);
    forms::rt().keyDown(w.Grid1, forms::key::Delete);
  }
};

TEST_F(BlocNotesTest, ListsTheLiveEntriesOfTheDayInFileOrder) {
  auto& w = open("05/03/2024");
  EXPECT_EQ(w.caption(), "Kelvane - TELMARO - Bloc-Notes - Agenda");
  EXPECT_TRUE(w.keepOnTop());
  EXPECT_EQ(w.MaskEdBoxDate.text(), "05/03/2024");
  ASSERT_EQ(w.Grid1.rows(), 4);
  EXPECT_EQ(w.Grid1.textMatrix(1, 0), "1");
  // Module, subject and animal take a line each, then an empty line sets off the note, whose outer
  // spaces are gone.
  EXPECT_EQ(w.Grid1.textMatrix(1, 1), "Lait\r\nContrôle\r\nFR 1234567890\r\n\r\ngroupe 1\r\n");
  // Column 0 holds the record number, not the row: 2 belongs to another day and 4 is deleted, so
  // row 2 shows 3.
  EXPECT_EQ(w.Grid1.textMatrix(2, 0), "3");
  EXPECT_EQ(w.Grid1.textMatrix(3, 0), "5");
  EXPECT_EQ(w.Grid1.rowHeight(1), 1000);
  // The heading row has no height: it counts in rows() but is not seen.
  EXPECT_EQ(w.Grid1.rowHeight(0), 0);
}

TEST_F(BlocNotesTest, ADayWithoutEntriesShowsOneEmptyRowAndDeletesNothing) {
  auto& w = open("07/03/2024");
  ASSERT_EQ(w.Grid1.rows(), 2);
  EXPECT_EQ(w.Grid1.textMatrix(1, 1), "");
  const int beeps = forms::rt().beeps();
  pressDeleteOn(w, 1);
  // The empty row has no entry behind it, so the key gives a beep and no question.
  EXPECT_EQ(forms::rt().beeps(), beeps + 1);
  EXPECT_TRUE(forms::rt().messageBoxes().empty());
}

TEST_F(BlocNotesTest, ReproductionRemindersAreRefused) {
  auto& w = open("05/03/2024");
  // Row 3 holds entry 5, the one saved with the module "Repro".
  pressDeleteOn(w, 3);
  ASSERT_EQ(forms::rt().messageBoxes().size(), 1u);
  const auto& box = forms::rt().messageBoxes()[0];
  EXPECT_EQ(box.text,
            "Suppression d'un événement de Reproduction\rVous devez passer par le module "
            "REPRO\rSuppression impossible");
  EXPECT_EQ(box.icon, forms::mb::Critical);
  EXPECT_EQ(w.Grid1.rows(), 4);
  // Read from the file, not the grid, to show that the refusal left the stored record alone.
  EXPECT_TRUE(store::isLiveAgenda(store::RecordFile<store::AgendaRecord>(store::AgendaPath).read(5)));
}

TEST_F(BlocNotesTest, DeletionAsksAndKeepsTheWindowAndItsNote) {
  auto& w = open("05/03/2024");
  forms::rt().typeText(w.Texte, "Appeler le vétérinaire");

  // No, the default answer: nothing changes.
  pressDeleteOn(w, 1);
  ASSERT_EQ(forms::rt().messageBoxes().size(), 1u);
  EXPECT_EQ(forms::rt().messageBoxes()[0].text, "CONFIRMATION DE LA SUPPRESSION ?");
  EXPECT_EQ(forms::rt().messageBoxes()[0].title, "Suppression d'un élément de la liste");
  EXPECT_EQ(forms::rt().messageBoxes()[0].defaultButton, 2);
  EXPECT_EQ(w.Grid1.rows(), 4);

  // Yes on the first row: the entry is deleted, the window stays open with its note.
  frontend_.queue = {forms::mb::Yes};
  pressDeleteOn(w, 1);
  // The first record takes bytes 0 to 273. Deletion overwrites it in place, so the counter stays
  // at 5 and the later entries keep their numbers.
  auto first = store::readFile(store::AgendaPath)->substr(0, 274);
  EXPECT_EQ(first.substr(12, 20), "@@@" + std::string(17, ' '));
  EXPECT_EQ(first.substr(34, 40), std::string(40, '\0'));
  EXPECT_EQ(store::readCounter(store::AgendaCounterPath), 5);
  ASSERT_TRUE(forms::rt().isLoaded("BlocNotes"));
  EXPECT_EQ(w.Grid1.rows(), 3);
  EXPECT_EQ(w.Grid1.textMatrix(1, 0), "3");
  // The note is not saved yet at this point; refilling the grid must not reload or clear it.
  EXPECT_EQ(w.Texte.text(), "Appeler le vétérinaire");

  // The last deletable entry: the window keeps one empty row.
  frontend_.queue = {forms::mb::Yes};
  pressDeleteOn(w, 1);
  frontend_.queue = {};
  // With entries 1 and 3 gone, the heading and entry 5 remain.
  EXPECT_EQ(w.Grid1.rows(), 2);
  EXPECT_EQ(w.Grid1.textMatrix(1, 0), "5");
}

TEST_F(BlocNotesTest, TheNoteIsSavedUnderTheDayItWasOpenedFor) {
  auto& w = open("05/03/2024");
  forms::rt().click(w.Label1);  // bold on
  forms::rt().typeText(w.Texte, "Gras");
  forms::rt().click(w.Label1);  // bold off
  forms::rt().click(w.Labelcolor(1));
  forms::rt().typeText(w.Texte, " rouge");
  EXPECT_FALSE(w.Label1.border);
  EXPECT_TRUE(w.Labelcolor(1).border);
  forms::rt().clearText(w.MaskEdBoxDate);
  // Another day typed into the date box must not change the file the note goes to.
  forms::rt().typeText(w.MaskEdBoxDate, "01012030");
  forms::rt().click(w.Command1);

  EXPECT_FALSE(forms::rt().isLoaded("BlocNotes"));
  EXPECT_FALSE(store::fileExists("Agendas/20300101.rtf"));
  EXPECT_FALSE(store::fileExists("Agendas/________.rtf"));
  auto saved = store::readFile("Agendas/20240305.rtf");
  ASSERT_TRUE(saved);
  const forms::RichDoc doc = forms::readRtf(*saved);
  EXPECT_EQ(doc.text, "Gras rouge");
  EXPECT_TRUE(doc.formatAt(0).bold);
  // In "Gras rouge" position 4 is the space, 5 the "r" and 6 the "o", all typed after bold went
  // off.
  EXPECT_FALSE(doc.formatAt(5).bold);
  EXPECT_EQ(doc.formatAt(6).color, forms::RGB(255, 0, 0));

  // Opened again, the notepad shows the saved note.
  auto& again = open("05/03/2024");
  EXPECT_EQ(again.Texte.text(), "Gras rouge");
}

TEST_F(BlocNotesTest, TextOutsideTheCodePageIsSavedAsUnicodeAndReadBack) {
  auto& w = open("05/03/2024");
  forms::rt().typeText(w.Texte, "vache \U0001F404\r牛 é");
  forms::rt().click(w.Command1);
  auto saved = store::readFile("Agendas/20240305.rtf");
  ASSERT_TRUE(saved);
  // The cow is a surrogate pair, the ox one unit; é stays in the code page.
  EXPECT_NE(saved->find("vache \\u-10179?\\u-9212?"), std::string::npos) << *saved;
  EXPECT_NE(saved->find("\\u29275?"), std::string::npos) << *saved;
  EXPECT_NE(saved->find("\\'e9"), std::string::npos) << *saved;

  auto& again = open("05/03/2024");
  // The single carriage return that was typed comes back as a carriage return and a line feed.
  EXPECT_EQ(again.Texte.text(), "vache \U0001F404\r\n牛 é");
}

TEST_F(BlocNotesTest, AnEmptyNoteStillWritesTheDaysFile) {
  auto& w = open("06/03/2024");
  // Nothing is typed before the save, so the file must exist and still read as valid, empty rich
  // text.
  forms::rt().click(w.Command1);
  auto saved = store::readFile("Agendas/20240306.rtf");
  ASSERT_TRUE(saved);
  EXPECT_EQ(forms::readRtf(*saved).text, "");
}

}  // namespace
