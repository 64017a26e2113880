/*
 * Builds the calculator window and carries its key clicks to the arithmetic. Each click takes the
 * same path: panel reads the display and the memory indicator from the controls, a Calculator made
 * on the spot over session::g_Calculator changes that Panel, and show writes it back. The number
 * being typed therefore lives in the controls, while the pending operation, the memory and the
 * currency live in the session values.
 */
#include "utilities/calcul.h"

#include <string>

#include "session/utilities.h"
#include "ui/shared_window.h"

namespace utilities {

namespace {

// The command number picks both the handler in press and the slot in Command; row and column count
// cells of the keypad from 0.
struct KeyPlace {
  int command;
  const char* caption;
  int row, column;
};

// The keypad, row by row; the memory indicator takes the first place of the first row.
constexpr KeyPlace kKeys[] = {
    {21, "MC", 0, 1},  {22, "C", 0, 2}, {23, "CE", 0, 3}, {17, "MRC", 1, 0}, {18, "M -", 1, 1},
    {19, "M +", 1, 2}, {20, "%", 1, 3}, {7, "7", 2, 0},   {8, "8", 2, 1},    {9, "9", 2, 2},
    {16, "/", 2, 3},   {4, "4", 3, 0},  {5, "5", 3, 1},   {6, "6", 3, 2},    {15, "*", 3, 3},
    {1, "1", 4, 0},    {2, "2", 4, 1},  {3, "3", 4, 2},   {14, "-", 4, 3},   {10, "0", 5, 0},
    {11, ".", 5, 1},   {12, "=", 5, 2}, {13, "+", 5, 3},
};

// Keys of 600 at a pitch of 720 leave gaps of 120. Key "5", at row 3 and column 1, lands at left
// 135 + 720 = 855 and top 1830 + 3 * 720 = 3990.
constexpr int KeySide = 600, KeyPitch = 720, PadLeft = 135, PadTop = 1830;

}  // namespace

// Any number outside 1 to 22 ends in the default and acts as "CE", so a key added to the table
// needs its own case here.
void Calcul::press(int command) {
  switch (command) {
    case 1: Command1_Click(); break;
    case 2: Command2_Click(); break;
    case 3: Command3_Click(); break;
    case 4: Command4_Click(); break;
    case 5: Command5_Click(); break;
    case 6: Command6_Click(); break;
    case 7: Command7_Click(); break;
    case 8: Command8_Click(); break;
    case 9: Command9_Click(); break;
    case 10: Command10_Click(); break;
    case 11: Command11_Click(); break;
    case 12: Command12_Click(); break;
    case 13: Command13_Click(); break;
    case 14: Command14_Click(); break;
    case 15: Command15_Click(); break;
    case 16: Command16_Click(); break;
    case 17: Command17_Click(); break;
    case 18: Command18_Click(); break;
    case 19: Command19_Click(); break;
    case 20: Command20_Click(); break;
    case 21: Command21_Click(); break;
    case 22: Command22_Click(); break;
    default: Command23_Click(); break;
  }
}

Calcul::Calcul()
    : forms::Form(FormName),
      Frame1(add<forms::Frame>("Frame1")),
      Text1(add<forms::TextBox>("Text1")),
      Text2(add<forms::TextBox>("Text2")),
      Option1(add<forms::OptionButton>("Option1")),
      Option2(add<forms::OptionButton>("Option2")),
      Label1(add<forms::Label>("Label1")) {
  setCaption("Kelvane - Calculatrice");
  move(0, 0, 3030, 6285);
  maxButton = false;
  minButton = false;

  Frame1.move(0, 0, 3030, 6285);
  Frame1.setBackColor(forms::Black);
  Frame1.border = false;

  for (forms::TextBox* box : {&Text1, &Text2}) {
    box->setContainer(&Frame1);
    box->setAlignment(forms::Align::Right);
    box->locked = true;  // the keys alone write into them
    box->setTabStop(false);
  }
  Text1.move(120, 120, 2790, 495);
  Text1.setBackColor(forms::RGB(128, 255, 128));
  Text1.setFontSize(12);
  Text1.onChange = [this] { Text1_Change(); };
  Text2.move(120, 705, 2790, 375);
  Text2.setBackColor(forms::RGB(94, 117, 140));

  Option1.setCaption("Francs");
  Option2.setCaption("Euros");
  Option1.move(240, 1230, 1095, 375);
  Option2.move(1800, 1230, 1095, 375);
  for (forms::OptionButton* o : {&Option1, &Option2}) {
    o->setContainer(&Frame1);
    o->setBackColor(forms::Black);
    o->setForeColor(forms::White);
  }
  Option1.onClick = [this] { Option1_Click(); };
  Option2.onClick = [this] { Option2_Click(); };

  Label1.setContainer(&Frame1);
  Label1.setCaption(" M");
  Label1.setBackColor(forms::Black);
  Label1.setForeColor(forms::White);
  Label1.setFontBold(true);
  Label1.move(PadLeft, PadTop + 120, KeySide, 375);
  Label1.setVisible(false);

  for (const KeyPlace& k : kKeys) {
    auto& b = add<forms::CommandButton>("Command" + std::to_string(k.command));
    b.setContainer(&Frame1);
    b.setCaption(k.caption);
    b.setFontBold(true);
    b.move(PadLeft + k.column * KeyPitch, PadTop + k.row * KeyPitch, KeySide, KeySide);
    Command[static_cast<std::size_t>(k.command)] = &b;
    // The command number is copied into the handler, because k is gone once the loop ends.
    b.onClick = [this, c = k.command] { press(c); };
  }
}

Panel Calcul::panel() const { return {Text1.text(), Label1.visible()}; }

// A refused operator returns before anything is written, so the number on display survives the
// message. An error takes the normal path, since the panel already holds its text.
void Calcul::show(const Panel& p, Outcome outcome) {
  if (outcome == Outcome::Refused) {
    forms::MsgBox("Vous devez cliquer sur le signe égal entre deux opérations", forms::mb::Critical,
                  "Calculatrice");
    return;
  }
  Text1.setText(p.display);
  Label1.setVisible(p.memoryLit);
}

// A session already in euros is left alone by changeCurrency, so opening the window again does not
// convert the amounts twice.
void Calcul::Form_Load() {
  ui::KeepOnTop(*this);
  // Opening in euros converts what a calculator closed in francs still holds.
  Option2.setValue(true);
}

// Key 10 is the zero: 10 % 10 gives '0', while 7 % 10 gives '7'. A digit is never refused, hence
// the fixed Done.
void Calcul::Digit_Click(int key) {
  Panel p = panel();
  Calculator(session::g_Calculator).digit(p, static_cast<char>('0' + key % 10));
  show(p, Outcome::Done);
}

void Calcul::Key_Click(Key key) {
  Panel p = panel();
  const Outcome outcome = Calculator(session::g_Calculator).press(p, key);
  show(p, outcome);
}

void Calcul::Option1_Click() { Key_Click(Key::Francs); }
void Calcul::Option2_Click() { Key_Click(Key::Euros); }

// The direction of the conversion comes from the session's currency mode. Key_Click lets the
// arithmetic switch that mode before show writes the new display, so the two amounts agree.
void Calcul::Text1_Change() { Text2.setText(Calculator(session::g_Calculator).equivalent(Text1.text())); }

FORMS_REGISTER(Calcul);

}  // namespace utilities
