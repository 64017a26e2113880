// The six appointment windows and the six editors of their object lists, each built from one
// row of its table: opened as a person opens them, the row's caption, colours, list file,
// module text and focus order must all show.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "appointments/object_list_editor.h"
#include "appointments/appointment_window.h"
#include "base/convert.h"
#include "forms/forms.h"
#include "session/session.h"
#include "store/agenda_records.h"
#include "store/files.h"
#include "store/records.h"
#include "tests/unit/support/queued_answers.h"
#include "tests/unit/support/run_time_test.h"

using namespace forms;

namespace {

struct Row {
  const char* window;
  const char* caption;
  Color background;
  const char* file;
  const char* module;
  const char* editor;
  const char* editorCaption;
  Color editorFrame;
  Color editorLabel;
  bool dateFirst;  // the focus starts in the date box, and Enter there goes to the calendar button
};

const Row kRows[] = {
    {"Ident_Agenda", "Kelvane - TELMARO - Agenda Identification", RGB(0, 100, 150),
     "Propos/Agendas/Ident.fic", "Identification", "PropAgendaIdent", "Kelvane - TELMARO - Ident - Agenda",
     RGB(0, 0, 128), RGB(0, 0, 255), true},
    {"Mvts_Agenda", "Kelvane - TELMARO - Agenda Mouvements de Lots", RGB(220, 255, 220),
     "Propos/Agendas/Mvts.fic", "Mouvements", "PropAgendaMvts", "Kelvane - TELMARO - Mouvements - Agenda",
     RGB(192, 255, 192), RGB(0, 192, 0), false},
    {"Sanitaire_Agenda", "Kelvane - TELMARO - Agenda Sanitaire", RGB(0, 100, 150),
     "Propos/Agendas/Sanitaire.fic", "Sanitaire", "PropAgendaSanitaire",
     "Kelvane - TELMARO - Sanitaire - Agenda", RGB(0, 0, 128), RGB(0, 0, 255), false},
    {"Lait_Agenda", "Kelvane - TELMARO - Agenda Lait", RGB(255, 255, 220), "Propos/Agendas/Lait.fic", "Lait",
     "PropAgendaLait", "Kelvane - TELMARO - Lait - Agenda", RGB(255, 255, 220), RGB(213, 180, 159), false},
    {"Viande_Agenda", "Kelvane - TELMARO - Agenda Viande", RGB(128, 0, 0), "Propos/Agendas/Viande.fic",
     "Viande", "PropAgendaViande", "Kelvane - TELMARO - Viande - Agenda", RGB(192, 0, 0), RGB(128, 0, 0),
     false},
    {"Divers_Agenda", "Kelvane - TELMARO - Agenda Divers", RGB(64, 64, 64), "Propos/Agendas/Divers.fic",
     "Divers", "PropAgendaDivers", "Kelvane - TELMARO - Divers - Agenda", RGB(64, 64, 64), RGB(0, 0, 0),
     false},
};

store::ReferenceListRecord item(const std::string& label) {
  store::ReferenceListRecord r;
  r.Label = label;
  return r;
}

class AgendaWindows : public RunTimeTest {
 protected:
  AgendaWindows() : RunTimeTest({.frontend = &answers_}) {}
  void SetUp() override {
    RunTimeTest::SetUp();
    ASSERT_TRUE(store::makeFolder("Agendas"));
    ASSERT_TRUE(store::writeCounter(store::AgendaCounterPath, 0));
    ASSERT_TRUE(store::makeFolder("Propos/Agendas"));
    // Each list holds an item that names its file, so that a window reading another's list shows.
    for (const Row& row : kRows)
      ASSERT_TRUE(store::writeList(row.file, {item(std::string("Objet ") + row.module), item("Divers")}));
  }
  appointments::AppointmentWindow& open(const Row& row) {
    rt().start(row.window);
    return dynamic_cast<appointments::AppointmentWindow&>(rt().form(row.window));
  }
  QueuedAnswers answers_;
};

TEST_F(AgendaWindows, EachAppointmentWindowIsItsRow) {
  for (std::size_t i = 0; i < std::size(kRows); ++i) {
    const Row& row = kRows[i];
    SCOPED_TRACE(row.window);
    // The main window's button i and this row name the same window, in the same order.
    EXPECT_STREQ(appointments::appointmentMembers()[i].formName, row.window);
    auto& w = open(row);
    EXPECT_EQ(w.caption(), row.caption);
    EXPECT_EQ(w.Frame1.backColor(), row.background);
    EXPECT_EQ(w.MaskEdBoxDate(0).text(), "15/03/2024");
    EXPECT_EQ(base::trim(w.Combo1(0).text()), std::string("Objet ") + row.module);
    // The focus order: where the window opens, and where Enter in the date box leads.
    EXPECT_EQ(w.activeControl(), row.dateFirst ? static_cast<Control*>(&w.MaskEdBoxDate(0)) : &w.Command1);
    rt().focus(w.MaskEdBoxDate(0));
    rt().keyDown(w.MaskEdBoxDate(0), key::Return);
    EXPECT_EQ(w.activeControl(), row.dateFirst ? static_cast<Control*>(&w.CommandDate(0)) : &w.RichTextBox1);
    // "+" opens the row's editor on the row's list.
    rt().click(w.CommandPlus(0));
    auto& editor = dynamic_cast<appointments::AgendaListEditor&>(rt().form(row.editor));
    EXPECT_EQ(editor.caption(), row.editorCaption);
    EXPECT_EQ(editor.Frame1.backColor(), row.editorFrame);
    EXPECT_EQ(editor.Label1.backColor(), row.editorLabel);
    ASSERT_EQ(editor.List1.listCount(), 2);
    EXPECT_EQ(base::trim(editor.List1.list(0)), std::string("Objet ") + row.module);
    rt().close(editor);
    // The save writes the row's module text.
    rt().activate(w);
    rt().click(w.Command1);
    EXPECT_FALSE(rt().find(row.window));
    const auto entries = store::readAgenda();
    ASSERT_EQ(entries.size(), i + 1);
    EXPECT_EQ(base::trim(entries.back().Module), row.module);
    EXPECT_EQ(base::trim(entries.back().Subject), std::string("Objet ") + row.module);
    rt().end(false);
  }
}

TEST_F(AgendaWindows, TheEditorsFlagsFollowEachEvent) {
  auto& w = open(kRows[3]);
  rt().click(w.CommandPlus(0));
  auto& e = rt().form<appointments::PropAgendaLait>();
  auto flags = [&e] { return std::pair<int, int>(e.EnInsertion(), e.EnModif()); };
  using F = std::pair<int, int>;
  EXPECT_EQ(flags(), F(0, 0));  // opening

  struct Step {
    const char* what;
    std::function<void()> act;
    F after;
  };
  const std::vector<Step> steps = {
      {"press in the list", [&] { rt().choose(e.List1, 1); }, {-1, 0}},
      {"double click", [&] { rt().dblClick(e.List1); }, {0, -1}},
      {"change declined",
       [&] {
         answers_.queue = {mb::No};
         rt().click(e.Command1);
       },
       {0, 0}},
      {"press again", [&] { rt().choose(e.List1, 0); }, {-1, 0}},
      {"save refused, empty label", [&] { rt().click(e.Command1); }, {-1, 0}},
      {"save refused, duplicate",
       [&] {
         rt().typeText(e.Text1, " Divers ");
         rt().click(e.Command1);
       },
       {-1, 0}},
      {"deletion declined",
       [&] {
         answers_.queue = {mb::No};
         rt().keyDown(e.List1, key::Delete);
       },
       {0, 0}},
      {"delete key without a press does nothing", [&] { rt().keyDown(e.List1, key::Delete); }, {0, 0}},
      {"double click, then a press",
       [&] {
         rt().dblClick(e.List1);
         rt().choose(e.List1, 0);
       },
       {-1, 0}},
      {"insertion",
       [&] {
         rt().typeText(e.Text1, "Tarissement");
         rt().click(e.Command1);
       },
       {0, 0}},
      {"press, deletion confirmed",
       [&] {
         rt().choose(e.List1, 0);
         answers_.queue = {mb::Yes};
         rt().keyDown(e.List1, key::Delete);
       },
       {0, 0}},
  };
  for (const Step& s : steps) {
    s.act();
    EXPECT_EQ(flags(), s.after) << s.what;
  }
  // "Tarissement" went before the first item, which the confirmed deletion then removed.
  ASSERT_EQ(e.List1.listCount(), 2);
  EXPECT_EQ(base::trim(e.List1.list(0)), "Objet Lait");
  EXPECT_EQ(base::trim(e.List1.list(1)), "Divers");
}

}  // namespace
