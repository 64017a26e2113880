// The time boxes and the text and national-number boxes of the entry windows, driven through
// the run time's input functions as a person drives them.
#include <gtest/gtest.h>

#include "session/session.h"
#include "forms/forms.h"
#include "tests/unit/support/box_form_test.h"
#include "ui/entry_boxes.h"
#include "ui/focus_colours.h"
#include "ui/time_box.h"

namespace {

using forms::rt;

// A time box, a text box, and a national-number box with its work-number box.
struct TimeForm : forms::Form {
  static constexpr const char* FormName = "EntriesTimeBoxes";
  forms::ControlArray<forms::MaskEdBox> MaskEdBoxHeure{*this, "MaskEdBoxHeure"};
  forms::ControlArray<forms::TextBox> Text{*this, "Text"};
  forms::ControlArray<forms::TextBox> TextNb{*this, "TextNb"};
  TimeForm() : Form(FormName) {
    ui::WireTimeBox(MaskEdBoxHeure.add(0));
    auto& name = Text.add(1);
    name.onKeyDown = [&name](int& k, int s) { ui::EnterToTabErase(name, k, s); };
    auto& number = TextNb.add(1);
    number.maxLength = 10;
    auto& work = TextNb.add(2);
    number.onGotFocus = [&number] { ui::FocusColoursIn(number); };
    number.onLostFocus = [&number, &work] { ui::EntryNationalNumberCheck(number, work); };
  }
};

class EntryBoxes : public BoxFormTest<TimeForm> {
 protected:
  forms::MaskEdBox& time() { return f->MaskEdBoxHeure(0); }
};

TEST_F(EntryBoxes, TimeIsTestedWhenTheBoxIsLeft) {
  struct Case {
    const char* typed;
    const char* after;  // the box once left
    int beeps;
    bool focusBack;
  };
  const Case cases[] = {
      {"2359", "23:59", 0, false}, {"0000", "00:00", 0, false}, {"", "__:__", 0, false},
      {"7", "7_:__", 0, false},    {"73", "__:__", 1, true},    {"2400", "__:__", 1, true},
      {"1260", "__:__", 1, true},  {"9999", "__:__", 1, true},  {"12", "12:__", 0, false},
  };
  for (const auto& c : cases) {
    rt().clearText(time());
    rt().typeText(time(), c.typed);
    beeps0 = rt().beeps();
    rt().focus(f->Text(1));
    EXPECT_EQ(time().text(), c.after) << c.typed;
    EXPECT_EQ(beeps(), c.beeps) << c.typed;
    EXPECT_EQ(time().hasFocus(), c.focusBack) << c.typed;
    EXPECT_EQ(time().foreColor(), c.focusBack ? ui::FocusFore : ui::NormalFore) << c.typed;
  }
  EXPECT_EQ(boxes(), 0u);  // never a message
}

TEST_F(EntryBoxes, TimeBoxKeys) {
  rt().typeText(time(), "1245");
  EXPECT_EQ(time().backColor(), ui::FocusBack);
  // Backspace empties the whole box with a beep and keeps the focus.
  rt().keyDown(time(), forms::key::Back);
  EXPECT_EQ(time().text(), "__:__");
  EXPECT_EQ(beeps(), 1);
  EXPECT_TRUE(time().hasFocus());
  // Enter in a box holding 25:00 moves on, which tests it: a beep, and the focus comes back.
  rt().typeText(time(), "2500");
  rt().keyDown(time(), forms::key::Return);
  EXPECT_EQ(time().text(), "__:__");
  EXPECT_EQ(beeps(), 2);
  EXPECT_TRUE(time().hasFocus());
  // Enter after a right time moves on.
  rt().typeText(time(), "0815");
  rt().keyDown(time(), forms::key::Return);
  EXPECT_FALSE(time().hasFocus());
  EXPECT_EQ(time().text(), "08:15");
  EXPECT_EQ(time().backColor(), ui::NormalBack);
}

TEST_F(EntryBoxes, BackspaceOrDeleteEmptiesTheWholeText) {
  for (int key : {forms::key::Back, forms::key::Delete}) {
    rt().typeText(f->Text(1), "Marguerite");
    rt().keyDown(f->Text(1), key);
    EXPECT_EQ(f->Text(1).text(), "") << key;
  }
}

TEST_F(EntryBoxes, NationalNumberOfTheRightLengthGivesTheWorkNumber) {
  forms::TextBox& number = f->TextNb(1);
  forms::TextBox& work = f->TextNb(2);
  rt().typeText(work, "55");
  // Too short, or empty: the message, and the work number stays.
  for (const char* typed : {"123456789", ""}) {
    rt().clearText(number);
    rt().typeText(number, typed);
    const std::size_t before = boxes();
    rt().focus(f->Text(1));
    ASSERT_EQ(boxes(), before + 1) << typed;
    EXPECT_EQ(rt().messageBoxes().back().text, "NUMERO NATIONAL D'IDENTIFICATION - Nombre incorrect");
    EXPECT_EQ(rt().messageBoxes().back().icon, forms::mb::Critical);
    EXPECT_EQ(work.text(), "55") << typed;
    EXPECT_EQ(number.backColor(), ui::FocusBack) << typed;  // keeps its focused colours
  }
  // The right length: the last four characters, over what the work number held.
  rt().clearText(number);
  rt().typeText(number, "12345678901");  // the eleventh digit is not taken
  EXPECT_EQ(number.text(), "1234567890");
  const std::size_t before = boxes();
  rt().focus(f->Text(1));
  EXPECT_EQ(boxes(), before);
  EXPECT_EQ(work.text(), "7890");
  EXPECT_EQ(number.backColor(), ui::NormalBack);
}

}  // namespace
