// The keys every text box answers to: Shift with the arrows, Home and End selects, Ctrl+A selects
// all, typing replaces the selection, Ctrl+C, Ctrl+X and Ctrl+V copy, cut and paste.
#include <gtest/gtest.h>

#include <optional>

#include "tests/unit/forms/test_forms.h"

using namespace forms;

namespace {

// Holds one box of each kind the editing keys are tried on, and a default button that counts its
// clicks. The references are bound before the constructor's body runs, so the body can set the
// controls up.
class EditForm : public Form {
 public:
  static constexpr const char* FormName = "EditForm";
  TextBox& Text1 = add<TextBox>("Text1");
  TextBox& Lines = add<TextBox>("Lines");
  MaskEdBox& Date = add<MaskEdBox>("Date");
  RichTextBox& Note = add<RichTextBox>("Note");
  ComboBox& Combo = add<ComboBox>("Combo");
  CommandButton& Ok = add<CommandButton>("Ok");
  int okClicks = 0;

  EditForm() : Form(FormName) {
    Lines.multiLine = true;
    // The mask has ten positions, the two slashes included, and carets count them all: 3 is the
    // first digit of the month, 6 the first digit of the year. An empty box reads "__/__/____".
    Date.setMask("##/##/####");
    // A line break taken for Enter would click this button, so okClicks staying at 0 shows that a
    // paste did not press it.
    Ok.isDefault = true;
    Ok.onClick = [this] { ++okClicks; };
  }
};

// A desktop clipboard: what the boxes copy lands there, and pastes read it.
class DeskClipboard : public Frontend {
 public:
  // Empty until a box copies something. A test may also set it directly, as another program's copy
  // would.
  std::optional<std::string> desk;
  bool writeClipboard(const std::string& text) override {
    desk = text;
    return true;
  }
  std::optional<std::string> readClipboard() override { return desk; }
};

class Editing : public ::testing::Test {
 protected:
  // The runtime is emptied before the form is registered and started, so nothing is left from an
  // earlier test. f points at the form the runtime holds: after another reset it must be taken
  // again, as CopyCutAndPaste does for each of its cases.
  void SetUp() override {
    formtest::resetRuntime();
    rt().registerForm(EditForm::FormName, [] { return std::make_unique<EditForm>(); });
    rt().start(EditForm::FormName);
    f = &static_cast<EditForm&>(rt().form(EditForm::FormName));
  }
  void TearDown() override { formtest::resetRuntime(); }

  // The name must be that of a control on the form, since the result of findControl is
  // dereferenced unchecked.
  Control& box(const std::string& name) { return *f->findControl(name); }
  // Puts a text in the box with the caret (and selection) where a case wants it.
  void prepare(Control& c, const std::string& text, int start, int length) {
    // The change runs as one runtime event. The text is set first, so that the start and length
    // given next refer to the new text.
    rt().event([&] {
      switch (c.type()) {
        case ControlType::RichTextBox: {
          auto& r = static_cast<RichTextBox&>(c);
          r.setText(text);
          r.selStart = start, r.selLength = length;
          break;
        }
        case ControlType::ComboBox: {
          auto& b = static_cast<ComboBox&>(c);
          b.setText(text);
          b.selStart = start, b.selLength = length;
          break;
        }
        // Text1, Lines and Date all come here, the masked box being handled as a TextBox. A
        // control of another family needs a case of its own here, in textOf and in selectionOf, or
        // the cast would be wrong.
        default: {
          auto& t = static_cast<TextBox&>(c);
          t.setText(text);
          t.setSelStart(start);
          t.setSelLength(length);
        }
      }
    });
  }
  static std::string textOf(Control& c) {
    switch (c.type()) {
      case ControlType::RichTextBox: return static_cast<RichTextBox&>(c).text();
      case ControlType::ComboBox: return static_cast<ComboBox&>(c).text();
      default: return static_cast<TextBox&>(c).text();
    }
  }
  // Gives start and length, the start being the left end whichever way the selection was made. It
  // hides that the rich text and combo boxes keep the two as fields, while a text box gives them
  // through methods.
  static std::pair<int, int> selectionOf(Control& c) {
    switch (c.type()) {
      case ControlType::RichTextBox: {
        auto& r = static_cast<RichTextBox&>(c);
        return {r.selStart, r.selLength};
      }
      case ControlType::ComboBox: {
        auto& b = static_cast<ComboBox&>(c);
        return {b.selStart, b.selLength};
      }
      default: {
        auto& t = static_cast<TextBox&>(c);
        return {t.selStart(), t.selLength()};
      }
    }
  }
  EditForm* f = nullptr;
};

struct Press {
  int key, shift;
};
constexpr int Shift = key::ShiftMask, Ctrl = key::CtrlMask;

// Each case sets a text and a selection, presses the keys, checks the selection, then types over
// it. The anchor stays put while the other end moves: in "abcd" from 1, Shift+Right twice and
// Shift+Left once take the moving end to 2, 3 and 2, which leaves (1, 1) selected, and "X" gives
// "aXcd".
TEST_F(Editing, SelectionKeysThenTypingReplacesTheSelection) {
  struct Case {
    const char* name;
    const char* box;
    std::string text;
    // start and length are the selection before the keys; selStart and selLength are the one
    // expected after them, before anything is typed.
    int start, length;
    std::vector<Press> keys;
    int selStart, selLength;
    std::string typed, expected;
  } cases[] = {
      {"Shift+Home from the end", "Text1", "1234", 4, 0, {{key::Home, Shift}}, 0, 4, "9", "9"},
      {"Shift+Left twice", "Text1", "abcd", 4, 0, {{key::Left, Shift}, {key::Left, Shift}}, 2, 2, "X", "abX"},
      {"Shift+Left shrinks what Shift+Right grew",
       "Text1",
       "abcd",
       1,
       0,
       {{key::Right, Shift}, {key::Right, Shift}, {key::Left, Shift}},
       1,
       1,
       "X",
       "aXcd"},
      {"Shift+End from the caret", "Text1", "abcd", 1, 0, {{key::End, Shift}}, 1, 3, "Z", "aZ"},
      {"Shift+End after Shift+Home passes the anchor",
       "Text1",
       "abcd",
       2,
       0,
       {{key::Home, Shift}, {key::End, Shift}},
       2,
       2,
       "-",
       "ab-"},
      {"a mouse selection grows from its start",
       "Text1",
       "abcdef",
       1,
       2,
       {{key::Right, Shift}},
       1,
       3,
       "",
       "abcdef"},
      {"Ctrl+A", "Text1", "abcd", 2, 0, {{key::A, Ctrl}}, 0, 4, "q", "q"},
      {"Left collapses a selection to its start",
       "Text1",
       "abcd",
       0,
       4,
       {{key::Left, 0}},
       0,
       0,
       "x",
       "xabcd"},
      {"Right collapses a selection to its end",
       "Text1",
       "abcd",
       0,
       4,
       {{key::Right, 0}},
       4,
       0,
       "x",
       "abcdx"},
      {"a line break is one step", "Lines", "ab\r\ncd", 4, 0, {{key::Left, Shift}}, 2, 2, "-", "ab-cd"},
      {"date box: Shift+Home then a digit",
       "Date",
       "12/03/2024",
       10,
       0,
       {{key::Home, Shift}},
       0,
       10,
       "0",
       "0_/__/____"},
      {"date box: Ctrl+A then a digit",
       "Date",
       "12/03/2024",
       3,
       0,
       {{key::A, Ctrl}},
       0,
       10,
       "3",
       "3_/__/____"},
      {"rich text", "Note", "Gras", 4, 0, {{key::Home, Shift}}, 0, 4, "N", "N"},
      {"combo box", "Combo", "abc", 3, 0, {{key::Left, Shift}}, 2, 1, "X", "abX"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Control& b = box(c.box);
    // Focus comes before prepare, so that whatever taking the focus does to the selection is
    // overwritten by the case's own.
    rt().focus(b);
    prepare(b, c.text, c.start, c.length);
    for (const Press& p : c.keys) rt().keyDown(b, p.key, p.shift);
    // Checked before typing, which replaces the selection. With "ab\r\ncd" and the caret at 4, one
    // Shift+Left must give (2, 2): both characters of the line break at once.
    EXPECT_EQ(selectionOf(b), std::make_pair(c.selStart, c.selLength));
    rt().typeText(b, c.typed);
    EXPECT_EQ(textOf(b), c.expected);
  }
}

// In a list box that takes typing, the arrows across, Home and End move the caret in its text,
// as in a text box, and typing goes where the caret is; Up and Down go through its items. A list
// that takes no typing goes through its items with all of them.
// A click (or a drag) of the mouse into an empty date box puts the caret on its first place,
// wherever it lands, so that the eight digits typed next make the whole date; in a box that
// holds a date, the caret stays where the click put it and a digit replaces the one there.
TEST_F(Editing, AClickIntoAnEmptyMaskedBoxStartsTheTypingAtItsFirstPlace) {
  struct Case {
    const char* name;
    std::string text;
    // The click values are where the mouse lands; caret and selLength are what the box should make
    // of them.
    int clickStart, clickLength;
    int caret, selLength;
    std::string typed, expected;
  } cases[] = {
      {"empty, clicked in its right half", "", 9, 0, 0, 0, "20052024", "20/05/2024"},
      {"empty, clicked one character in", "", 1, 0, 0, 0, "20052024", "20/05/2024"},
      {"empty, clicked on a slash", "", 2, 0, 0, 0, "2", "2_/__/____"},
      {"empty, a drag over its middle", "", 3, 4, 0, 0, "07", "07/__/____"},
      {"a date, clicked before the year", "12/03/2024", 6, 0, 6, 0, "1999", "12/03/1999"},
      {"a date, clicked one character in", "12/03/2024", 1, 0, 1, 0, "5", "15/03/2024"},
      {"a date, a drag over its month", "12/03/2024", 3, 2, 3, 2, "0", "12/0_/2024"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prepare(f->Date, c.text, 0, 0);
    // In an empty box a click at 9 ends at 0, and the eight digits then fill the places, stepping
    // over the slashes. In "12/03/2024" a click at 6 stays, and "1999" overwrites the year. A drag
    // over the month followed by "0" blanks both its digits first, giving "12/0_/2024".
    rt().event([&] { f->Date.placeCaret(c.clickStart, c.clickLength); });
    EXPECT_EQ(f->Date.selStart(), c.caret);
    EXPECT_EQ(f->Date.selLength(), c.selLength);
    rt().typeText(f->Date, c.typed);
    EXPECT_EQ(f->Date.text(), c.expected);
  }
  // A box without a mask keeps the caret where the click put it, empty or not.
  prepare(f->Text1, "", 0, 0);
  // Without a mask typing inserts: "X" at 1 in "ab" pushes the "b" along instead of replacing it.
  rt().event([&] { f->Text1.placeCaret(0, 0); });
  rt().typeText(f->Text1, "ab");
  rt().event([&] { f->Text1.placeCaret(1, 0); });
  rt().typeText(f->Text1, "X");
  EXPECT_EQ(f->Text1.text(), "aXb");
}

TEST_F(Editing, AListBoxThatTakesTypingMovesItsCaretAcrossItsText) {
  f->Combo.addItem("Génisses");
  f->Combo.addItem("Vaches");
  struct Case {
    const char* name;
    int style;
    std::vector<int> keys;
    std::string text;
    int selStart, selLength;
  } cases[] = {
      {"Home", ComboBox::DropDownCombo, {key::Home}, "Vaches", 0, 0},
      {"End then Left", ComboBox::DropDownCombo, {key::End, key::Left}, "Vaches", 5, 0},
      {"Home then Right", ComboBox::DropDownCombo, {key::Home, key::Right}, "Vaches", 1, 0},
      {"Up chooses the item above", ComboBox::DropDownCombo, {key::Up}, "Génisses", 0, 8},
      {"a list that takes no typing", ComboBox::DropDownList, {key::Home}, "Génisses", 0, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    f->Combo.style = c.style;
    rt().focus(f->Combo);
    // Each case starts on "Vaches", item 1, six characters long: End then Left puts the caret at
    // 5. Up moves to item 0 and selects its whole text, eight characters with the accented letter
    // counted as one.
    rt().event([this] { f->Combo.setListIndex(1); });
    for (int k : c.keys) rt().keyDown(f->Combo, k);
    EXPECT_EQ(f->Combo.text(), c.text);
    EXPECT_EQ(f->Combo.selStart, c.selStart);
    EXPECT_EQ(f->Combo.selLength, c.selLength);
  }
  // The last case left the style that takes no typing, so it is put back before the caret and
  // typing are tried together.
  f->Combo.style = ComboBox::DropDownCombo;
  rt().event([this] { f->Combo.setListIndex(1); });
  rt().keyDown(f->Combo, key::End);
  rt().keyDown(f->Combo, key::Left);
  rt().typeText(f->Combo, "X");
  EXPECT_EQ(f->Combo.text(), "VacheXs");
}

TEST_F(Editing, KeyDownSeesTheShiftStateAndCanStopTheSelection) {
  std::vector<int> shifts;
  // The code comes by reference, and setting it to 0 cancels the key. The shift state is noted
  // first, so the cancelled End is recorded too.
  f->Text1.onKeyDown = [&](int& code, int shift) {
    shifts.push_back(shift);
    if (code == key::End) code = 0;
  };
  prepare(f->Text1, "abcd", 2, 0);
  // From caret 2, Shift+Home selects "ab". The stopped Shift+End leaves that selection alone, so
  // Ctrl+C copies "ab".
  rt().keyDown(f->Text1, key::Home, Shift);
  rt().keyDown(f->Text1, key::End, Shift);
  rt().keyDown(f->Text1, key::C, Ctrl);
  EXPECT_EQ(shifts, (std::vector<int>{Shift, Shift, Ctrl}));
  EXPECT_EQ(selectionOf(f->Text1), std::make_pair(0, 2));  // End was stopped
  EXPECT_EQ(rt().clipboard, "ab");
}

TEST_F(Editing, CopyCutAndPaste) {
  struct Case {
    const char* name;
    const char* box;
    std::string text;
    int start, length;
    // Sets limits or handlers on the fresh form before the text goes in; null when the case needs
    // none.
    std::function<void(EditForm&)> setUp;
    int key;
    std::string clipboardBefore, expected, clipboardAfter;
  } cases[] = {
      {"copy", "Text1", "abcd", 1, 2, nullptr, key::C, "", "abcd", "bc"},
      {"cut", "Text1", "abcd", 1, 2, nullptr, key::X, "", "ad", "bc"},
      {"cut from a locked box only copies", "Text1", "abcd", 1, 2, [](EditForm& w) { w.Text1.locked = true; },
       key::X, "", "abcd", "bc"},
      {"a password box gives nothing", "Text1", "abcd", 0, 4, [](EditForm& w) { w.Text1.password = true; },
       key::C, "old", "abcd", "old"},
      {"nothing selected copies nothing", "Text1", "abcd", 2, 0, nullptr, key::C, "old", "abcd", "old"},
      {"paste replaces the selection", "Text1", "abcd", 1, 2, nullptr, key::V, "XY", "aXYd", "XY"},
      {"paste stops at the box's length", "Text1", "abc", 3, 0, [](EditForm& w) { w.Text1.maxLength = 5; },
       key::V, "12345", "abc12", "12345"},
      {"paste over a selection in a full box", "Text1", "abcde", 1, 3,
       [](EditForm& w) { w.Text1.maxLength = 5; }, key::V, "123456", "a123e", "123456"},
      {"paste passes the box's KeyPress", "Text1", "", 0, 0,
       [](EditForm& w) {
         // Pasted characters pass through this handler as typed ones do, and a 0 drops the
         // character: "a1b2" leaves "12".
         w.Text1.onKeyPress = [](int& k) {
           if (k < '0' || k > '9') k = 0;
         };
       },
       key::V, "a1b2", "12", "a1b2"},
      {"a one-line box takes the first line", "Text1", "", 0, 0, nullptr, key::V, "one\r\ntwo", "one",
       "one\r\ntwo"},
      {"a multi-line box keeps the lines", "Lines", "", 0, 0, nullptr, key::V, "one\ntwo", "one\r\ntwo",
       "one\ntwo"},
      {"a date box takes the digits", "Date", "__/__/____", 0, 0, nullptr, key::V, "12/03/2024", "12/03/2024",
       "12/03/2024"},
      {"rich text paste at the caret", "Note", "ab", 1, 0, nullptr, key::V, "X\r\nY", "aX\r\nYb", "X\r\nY"},
      {"rich text cut", "Note", "abc", 0, 2, nullptr, key::X, "", "c", "ab"},
      {"combo box cut", "Combo", "abc", 1, 1, nullptr, key::X, "", "ac", "b"},
      {"combo box paste stops at the box's length", "Combo", "abc", 3, 0,
       [](EditForm& w) { w.Combo.maxLength = 5; }, key::V, "12345", "abc12", "12345"},
      {"combo box paste over a selection in a full box", "Combo", "abcde", 0, 5,
       [](EditForm& w) { w.Combo.maxLength = 5; }, key::V, "1234567", "12345", "1234567"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a new form, because a lock, password, length limit or handler set by one case
    // would otherwise carry over to the next.
    formtest::resetRuntime();
    rt().registerForm(EditForm::FormName, [] { return std::make_unique<EditForm>(); });
    rt().start(EditForm::FormName);
    f = &static_cast<EditForm&>(rt().form(EditForm::FormName));
    if (c.setUp) c.setUp(*f);
    Control& b = box(c.box);
    prepare(b, c.text, c.start, c.length);
    rt().clipboard = c.clipboardBefore;
    // A paste removes the selection before it measures the room left: with a limit of 5, "abcde"
    // loses "bcd", so three characters of "123456" fit and give "a123e". The clipboard keeps its
    // full text.
    rt().keyDown(b, c.key, Ctrl);
    EXPECT_EQ(textOf(b), c.expected);
    EXPECT_EQ(rt().clipboard, c.clipboardAfter);
    EXPECT_EQ(f->okClicks, 0);  // a pasted line break is no Enter
  }
}

TEST_F(Editing, TheDesktopClipboardIsTheOneUsed) {
  DeskClipboard desk;
  // From here copies and pastes go through desk, a local object. It has to be detached at the end
  // of the test, because TearDown runs after desk is gone.
  rt().setFrontend(&desk);
  prepare(f->Text1, "abcd", 0, 2);
  rt().keyDown(f->Text1, key::C, Ctrl);
  EXPECT_EQ(desk.desk, "ab");
  // Changed behind the runtime's back: the paste must read the desktop again rather than reuse the
  // "ab" copied just before.
  desk.desk = "copied elsewhere";
  rt().keyDown(f->Lines, key::V, Ctrl);
  EXPECT_EQ(f->Lines.text(), "copied elsewhere");
  rt().setFrontend(nullptr);
}

TEST_F(Editing, PasteStopsWhenAHandlerMovesTheFocusOn) {
  // A box that passes the focus on once it holds three characters.
  f->Text1.onChange = [this] {
    // Fires only at exactly three characters, so emptying the box in prepare does not move the
    // focus.
    if (f->Text1.text().size() == 3) f->Lines.SetFocus();
  };
  prepare(f->Text1, "", 0, 0);
  rt().clipboard = "123456";
  // The change handler runs during the paste, after the "3". The remaining "456" is dropped: it
  // goes neither into the box that lost the focus nor into the one that took it.
  rt().keyDown(f->Text1, key::V, Ctrl);
  EXPECT_EQ(f->Text1.text(), "123");
  EXPECT_EQ(f->Lines.text(), "");
  EXPECT_EQ(f->activeControl(), &f->Lines);
}

}  // namespace
