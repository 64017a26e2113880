// The input-box, date-box, calendar, shading, clock and herd-filter behaviours that every window
// repeats, driven through the run time's input functions as a person drives them.
#include <gtest/gtest.h>

#include <memory>

#include "session/session.h"
#include "forms/forms.h"
#include "tests/unit/support/box_form_test.h"
#include "ui/calendar_frame.h"
#include "ui/caption_clock.h"
#include "ui/date_box.h"
#include "ui/focus_colours.h"
#include "ui/grid_shading.h"
#include "ui/herd_filter.h"
#include "ui/input_boxes.h"

namespace {

using forms::rt;

// A window with two date boxes (with a calendar frame), a numeric box, a country-code box and a
// plain text box, wired as the register wires its search boxes.
struct BoxForm : forms::Form {
  static constexpr const char* FormName = "UiBoxes";
  forms::ControlArray<forms::MaskEdBox> MaskEdBoxDate{*this, "MaskEdBoxDate"};
  forms::ControlArray<forms::TextBox> Text{*this, "Text"};
  // Set once in the constructor from the control that add makes, and dereferenced by the key
  // handler and the tests, so it is null only until that line has run.
  forms::TextBox* Nb = nullptr;
  ui::CalendarFrame Calendar;
  // Each box is captured through a reference, so its handlers refer to the control itself and stay
  // valid after the loop pass ends. The calendar handlers capture this, which ties them to this
  // one form object.
  BoxForm() : Form(FormName) {
    for (int i = 0; i < 2; ++i) {
      auto& box = MaskEdBoxDate.add(i);
      ui::SetupDateBox(box);
      box.onGotFocus = [&box] { ui::DateBoxFocusIn(box); };
      box.onLostFocus = [&box] { ui::DateBoxValidate(box); };
      // Key codes arrive by reference, so a handler can change the key before the box acts on it.
      // Enter is handled on key down, Backspace on key press.
      box.onKeyDown = [&box](int& k, int s) { ui::DateBoxEnterToTab(box, k, s); };
      box.onKeyPress = [&box](int& k) { ui::DateBoxBackspaceReset(box, k); };
    }
    Nb = &add<forms::TextBox>("TextNb");
    Nb->onKeyPress = [this](int& k) { ui::DigitBox(*Nb, k); };
    for (int i = 1; i <= 2; ++i) {
      auto& t = Text.add(i);
      t.onGotFocus = [&t] { ui::FocusColoursIn(t); };
      // The loop counter is captured by value because it is gone when a key arrives. Only box 1
      // passes true and gets the capitals-only rule.
      t.onKeyPress = [i](int& k) { ui::LetterCodeBox(k, i == 1); };
      t.onLostFocus = [&t, i] {
        if (i == 1)
          ui::CountryCodeCheck(t);
        else
          ui::FocusColoursOut(t);
      };
    }
    Text(1).maxLength = 2;
    Calendar = ui::BuildCalendarFrame(*this, 0, 0);
    // The target index is read when a day is clicked, not when the handler is wired, so one
    // calendar serves both date boxes. CalendarFrameOpen has to set the target first.
    Calendar.view->onDateClick = [this](const base::Date& d) {
      ui::CalendarFrameDay(Calendar, MaskEdBoxDate(session::g_CalendarTarget), d);
    };
    Calendar.today->onClick = [this] {
      ui::CalendarFrameToday(Calendar, MaskEdBoxDate(session::g_CalendarTarget));
    };
    Calendar.close->onClick = [this] { ui::CalendarFrameClose(Calendar); };
  }
};

class Behaviours : public BoxFormTest<BoxForm> {};

// An underscore is a position not yet filled in. The wholly unfilled mask passes as "no date",
// while a partly filled one such as "5_/07/2024" is refused, and so is an empty string without the
// mask. The pairs around 29 February and 1 January 1900 pin the leap-year rule and the lower
// limit.
TEST(DateBoxRule, OnlyRealCalendarDaysFrom1900Pass) {
  struct Case {
    const char* text;
    bool accepted;
  } cases[] = {
      {"__/__/____", true},  {"30/04/2024", true},  {"31/04/2024", false}, {"29/02/2024", true},
      {"29/02/2023", false}, {"30/02/2024", false}, {"00/05/2024", false}, {"__/05/2024", false},
      {"5_/07/2024", false}, {"05/07/2024", true},  {"15/13/2024", false}, {"15/12/1899", false},
      {"01/01/1900", true},  {"15/12/2___", false}, {"31/12/9999", true},  {"31/06/2024", false},
      {"31/07/2024", true},  {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(ui::IsAcceptedDate(c.text), c.accepted) << c.text;
}

TEST_F(Behaviours, RefusedDateBeepsOnceEmptiesTheBoxAndKeepsTheFocus) {
  auto& box = f->MaskEdBoxDate(0);
  rt().typeText(box, "31042024");
  EXPECT_EQ(box.text(), "31/04/2024");
  EXPECT_EQ(box.backColor(), ui::FocusBack);
  // Moving the focus is what runs the validation. The refusal has to bring the focus back to the
  // first box.
  rt().focus(f->MaskEdBoxDate(1));
  EXPECT_EQ(beeps(), 1);
  EXPECT_EQ(box.text(), "__/__/____");
  EXPECT_TRUE(box.hasFocus());
  EXPECT_EQ(box.backColor(), ui::FocusBack);  // focused again, so coloured again
  EXPECT_EQ(boxes(), 0u);                     // never a message
  // The second try starts from the emptied mask. Beep counts are running totals within a test, so
  // a total still at 1 shows that the valid date added none.
  rt().typeText(box, "30042024");
  rt().focus(f->MaskEdBoxDate(1));
  EXPECT_EQ(box.backColor(), ui::NormalBack);  // left: black on white
  EXPECT_EQ(box.foreColor(), ui::NormalFore);
  EXPECT_EQ(beeps(), 1);
}

TEST_F(Behaviours, AcceptedAndEmptyDatesLeaveQuietly) {
  auto& box = f->MaskEdBoxDate(0);
  rt().typeText(box, "30042024");
  rt().focus(f->MaskEdBoxDate(1));
  EXPECT_EQ(box.text(), "30/04/2024");
  rt().focus(box);
  // The key goes through to the key press handler as well, which is where the Backspace reset is
  // wired.
  rt().keyDown(box, forms::key::Back);
  EXPECT_EQ(beeps(), 1);  // Backspace beeps once and empties the whole box
  EXPECT_EQ(box.text(), "__/__/____");
  EXPECT_TRUE(box.hasFocus());
  rt().keyDown(box, forms::key::Return);  // Enter moves on; the empty box is accepted
  EXPECT_EQ(beeps(), 1);
  EXPECT_FALSE(box.hasFocus());
}

// Digits and points are kept, even a second point, and a comma turns into a point. Enter leaves
// the text alone. Other keys, Backspace included, empty the whole box: "12a" ends as "", while
// "a3" empties an already empty box and then keeps the 3.
TEST_F(Behaviours, DigitBoxKeyTable) {
  struct Case {
    const char* typed;
    const char* result;
  } cases[] = {
      {"12", "12"}, {"12,5", "12.5"}, {"1.2.3", "1.2.3"}, {"12a", ""},
      {"12-", ""},  {"12\b", ""},     {"a3", "3"},        {"12\r", "12"},
  };
  for (const auto& c : cases) {
    // typeText adds to what the box holds, so each case has to start from an empty one.
    rt().clearText(*f->Nb);
    rt().typeText(*f->Nb, c.typed);
    EXPECT_EQ(f->Nb->text(), c.result) << c.typed;
  }
}

// In box 1 a lower-case letter is raised to a capital, and a digit or accented letter is dropped
// without touching the rest: "F1" leaves "F" and "éB" leaves "B".
TEST_F(Behaviours, LetterCodeBoxTakesCapitalsOnlyInTheCountryCodeBox) {
  struct Case {
    int box;
    const char* typed;
    const char* result;
  } cases[] = {
      {1, "fr", "FR"},     {1, "F1", "F"}, {1, "éB", "B"}, {1, "BE\b", "BE"},  // Backspace dropped
      {2, "ab1é", "ab1é"},                                                     // other boxes: all
  };
  for (const auto& c : cases) {
    f->Text(c.box).setText("");
    rt().typeText(f->Text(c.box), c.typed);
    EXPECT_EQ(f->Text(c.box).text(), c.result) << c.typed;
  }
}

TEST_F(Behaviours, CountryCodeCheckWantsExactlyTwoCharacters) {
  auto& code = f->Text(1);
  rt().clearText(code);
  rt().typeText(code, "F");
  rt().focus(f->Text(2));
  ASSERT_EQ(boxes(), 1u);
  const auto& box = rt().messageBoxes().back();
  EXPECT_EQ(box.text, "NUMERO NATIONAL D'IDENTIFICATION - Code pays incorrect");
  EXPECT_EQ(box.icon, forms::mb::Critical);
  EXPECT_EQ(code.backColor(), ui::FocusBack);  // keeps its focus colours
  EXPECT_TRUE(f->Text(2).hasFocus());          // the focus goes where it was sent

  // Typing gives the box the focus again and adds to the "F" still there, making "FR". The next
  // move away therefore runs the check a second time, now without a message.
  rt().typeText(code, "R");
  rt().focus(f->Text(2));
  EXPECT_EQ(boxes(), 1u);
  EXPECT_EQ(code.backColor(), ui::NormalBack);
  EXPECT_EQ(code.foreColor(), ui::NormalFore);
}

TEST_F(Behaviours, CalendarFillsTheBoxItWasOpenedFor) {
  session::g_RefDate = "15/03/2024";
  ui::CalendarFrameOpen(f->Calendar, 1);
  EXPECT_TRUE(f->Calendar.frame->visible());
  ui::CalendarFrameOpen(f->Calendar, 0);  // open again for the other box: only the target moves
  EXPECT_EQ(session::g_CalendarTarget, 0);
  // The day is written day first, so 7 June 2024 becomes "07/06/2024", and only in box 0, the last
  // target set.
  rt().calendarClick(*f->Calendar.view, base::Date{2024, 6, 7});
  EXPECT_EQ(f->MaskEdBoxDate(0).text(), "07/06/2024");
  EXPECT_EQ(f->MaskEdBoxDate(1).text(), "__/__/____");
  EXPECT_FALSE(f->Calendar.frame->visible());

  ui::CalendarFrameOpen(f->Calendar, 1);
  rt().click(*f->Calendar.today);
  EXPECT_EQ(f->MaskEdBoxDate(1).text(), "15/03/2024");  // the reference date, not the clock's
  EXPECT_EQ(f->Calendar.view->value(), (base::Date{2024, 3, 15}));
  EXPECT_FALSE(f->Calendar.frame->visible());

  // Box 1 still holds the date from the step before, so an unchanged text shows that closing
  // writes nothing.
  ui::CalendarFrameOpen(f->Calendar, 1);
  rt().click(*f->Calendar.close);
  EXPECT_FALSE(f->Calendar.frame->visible());
  EXPECT_EQ(f->MaskEdBoxDate(1).text(), "15/03/2024");
  EXPECT_EQ(beeps(), 0);  // nothing is validated by the calendar
}

// With 2 as the start, rows 2 and 4 are shaded in all four columns and rows 1, 3 and 5 are not.
// Row 0 is left out of the check.
TEST(GridShading, AlternateRowsEveryColumn) {
  struct G : forms::Form {
    G() : Form("G") {}
  } form;
  auto& g = form.add<forms::FlexGrid>("Grid1");
  g.setCols(4);
  g.setRows(6);
  ui::ShadeAlternateRows(g, 2);
  for (int r = 1; r < 6; ++r)
    for (int c = 0; c < 4; ++c) {
      // A cell may have no entry of its own, in which case the pointer is null. That counts as
      // unshaded.
      const bool shaded = g.cell(r, c) && g.cell(r, c)->back == ui::ShadeColour;
      EXPECT_EQ(shaded, r % 2 == 0) << r << "," << c;
    }
}

// The clock is fixed so that the caption can be compared whole, with single-digit hours, minutes
// and seconds padded to two places. Two spaces are added after the day name's own trailing one.
TEST(CaptionClock, TitleWeekdayDateTimeAndSuffix) {
  struct W : forms::Form {
    W() : Form("W") {}
  } form;
  session::g_CaptionSuffix = " - Ferme - 12345 Ville - EDE : 99";
  forms::rt().setClock(base::Date{2024, 3, 18}, base::Time{9, 5, 7});
  ui::CaptionClock(form, "Titre  -  ", "Lundi ");
  EXPECT_EQ(form.caption(), "Titre  -  Lundi   18/03/2024 09:05:07 - Ferme - 12345 Ville - EDE : 99");
  // The clock and the suffix are shared by the whole process, so both are put back before other
  // tests run.
  forms::rt().useSystemClock();
  session::g_CaptionSuffix.clear();

  // Days run from 1 for Sunday to 7 for Saturday, and 0 and 8 give an empty name. An unfilled date
  // has weekday 0, so it ends as an empty day name rather than an error.
  const char* days[] = {"", "Dim", "Lun", "Mar", "Mer", "Jeu", "Ven", "Sam", ""};
  for (int d = 0; d <= 8; ++d) EXPECT_EQ(ui::JourSemaine(d), days[d]) << d;
  EXPECT_EQ(ui::FullDayName("Mer"), "Mercredi ");
  EXPECT_EQ(ui::FullDayName("Dim"), "Dimanche ");
  EXPECT_EQ(ui::FullDayName(""), "");
  EXPECT_EQ(ui::WeekdayOf("17/03/2024"), 1);  // a Sunday
  EXPECT_EQ(ui::WeekdayOf("__/__/____"), 0);
}

// A filter of 0 or -1 lets every herd type shown through. A positive filter n passes only type n -
// 1, so 2 passes type 1 and refuses types 0 and 5.
TEST(HerdFilter, TypePlusOneOrEverything) {
  struct Case {
    std::int16_t filter, herdType;
    bool passes;
  } cases[] = {{0, 0, true},  {0, 1, true}, {0, 5, true},  {-1, 1, true}, {1, 0, true},
               {1, 1, false}, {2, 1, true}, {2, 0, false}, {2, 5, false}, {3, 2, true}};
  for (const auto& c : cases) {
    session::g_HerdFilter = c.filter;
    EXPECT_EQ(ui::HerdFilterPasses(c.herdType), c.passes) << c.filter << " " << c.herdType;
  }
  // The option number is stored as it is, already in the plus-one form that the filter test
  // expects.
  ui::HerdFilterOption(2);
  EXPECT_EQ(session::g_HerdFilter, 2);
  // Back to 0, which passes everything, because the filter is session state that outlives this
  // test.
  session::g_HerdFilter = 0;
}

}  // namespace
