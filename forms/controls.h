#pragma once
// The controls of the window run time. Every property setter bumps the control's change counter
// (version()), so a front end redraws only what changed. Events are public std::function members
// named after the event (onClick, onKeyPress, ...); a form wires them to its handlers.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "forms/richtext.h"
#include "base/convert.h"

namespace forms {

class Form;

using Color = std::uint32_t;  // 0x00RRGGBB
constexpr Color RGB(int r, int g, int b) {
  return (Color(r & 255) << 16) | (Color(g & 255) << 8) | Color(b & 255);
}
constexpr int redOf(Color c) { return int((c >> 16) & 255); }
constexpr int greenOf(Color c) { return int((c >> 8) & 255); }
constexpr int blueOf(Color c) { return int(c & 255); }
inline constexpr Color Black = RGB(0, 0, 0);
inline constexpr Color White = RGB(255, 255, 255);
inline constexpr Color ButtonFace = RGB(212, 208, 200);
inline constexpr Color WindowBack = RGB(255, 255, 255);

struct Font {
  std::string name = "MS Sans Serif";
  double size = 8.25;
  bool bold = false, italic = false, underline = false;
  friend bool operator==(const Font&, const Font&) = default;
};

// Key codes (KeyDown) and mouse buttons.
namespace key {
inline constexpr int Back = 8, Tab = 9, Return = 13, Escape = 27, Space = 32, PageUp = 33, PageDown = 34,
                     End = 35, Home = 36, Left = 37, Up = 38, Right = 39, Down = 40, Delete = 46, F1 = 112;
// The letter keys a text box answers to with Ctrl held: select all, copy, paste, cut.
inline constexpr int A = 65, C = 67, V = 86, X = 88;
// The shift state of KeyDown and KeyUp.
inline constexpr int ShiftMask = 1, CtrlMask = 2, AltMask = 4;
}  // namespace key
inline constexpr int LeftButton = 1, RightButton = 2;

enum class ControlType {
  Label,
  TextBox,
  MaskEdBox,
  ListBox,
  ComboBox,
  CheckBox,
  OptionButton,
  CommandButton,
  Frame,
  Picture,
  Timer,
  HScrollBar,
  DriveList,
  FlexGrid,
  MonthView,
  RichTextBox,
  Chart,
  StatusBar,
  CommonDialog
};
const char* typeName(ControlType t);

enum class Align { Left, Right, Center };

class Control {
 public:
  Control(Form& form, ControlType type, std::string name, int index);
  virtual ~Control();
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  Form& form() const { return form_; }
  ControlType type() const { return type_; }
  const std::string& name() const { return name_; }
  int index() const { return index_; }  // -1 when not part of a control array
  std::string fullName() const;         // "Grid1(3)" or "Grid1"

  // Geometry in twips, relative to the container (the form or a frame/picture).
  int left() const { return left_; }
  int top() const { return top_; }
  int width() const { return width_; }
  int height() const { return height_; }
  void setLeft(int v);
  void setTop(int v);
  void setWidth(int v);
  void setHeight(int v);
  void move(int left, int top, int width = -1, int height = -1);

  // A frame or picture this control sits in (nullptr: the form itself).
  Control* container() const { return container_; }
  void setContainer(Control* c);

  bool visible() const { return visible_; }  // own flag
  void setVisible(bool v);
  bool shown() const;  // own flag and every container's, and the form shown
  bool enabled() const { return enabled_; }
  void setEnabled(bool v);
  bool usable() const;  // enabled and every container enabled

  // Caption (labels, buttons, frames, check and option boxes) or text (boxes). Both names reach
  // the same string; each control type documents which it shows.
  const std::string& caption() const { return text_; }
  virtual void setCaption(const std::string& s);

  Color backColor() const { return back_; }
  Color foreColor() const { return fore_; }
  void setBackColor(Color c);
  void setForeColor(Color c);
  const Font& font() const { return font_; }
  void setFont(const Font& f);
  void setFontSize(double s);
  void setFontBold(bool b);
  void setFontItalic(bool b);
  void setFontUnderline(bool b);
  Align alignment() const { return align_; }
  void setAlignment(Align a);

  int tabIndex() const { return tabIndex_; }
  void setTabIndex(int i);  // renumbers like the platform: others shift to keep indexes unique
  bool tabStop() const { return tabStop_; }
  void setTabStop(bool b);
  bool canFocus() const;  // a focusable type, shown, usable
  bool hasFocus() const;  // the active control of its form
  // Moves the focus here (LostFocus of the previous control first). On a form that is not shown
  // yet (Form_Load) the control becomes the one that gets the focus when the form is shown; a
  // hidden or disabled control raises RunTimeError, as on the platform.
  void SetFocus();

  std::string toolTip;
  std::string tag;

  std::uint64_t version() const { return version_; }
  void touch();  // bumps the change counter (and the form's)

  // Events common to most controls.
  std::function<void()> onClick, onDblClick, onGotFocus, onLostFocus, onChange;
  std::function<void(int&keyCode, int shift)> onKeyDown, onKeyUp;
  std::function<void(int& keyAscii)> onKeyPress;
  std::function<void(int button, int shift, double x, double y)> onMouseDown, onMouseUp;

 protected:
  std::string text_;

 private:
  Form& form_;
  ControlType type_;
  std::string name_;
  int index_;
  int left_ = 0, top_ = 0, width_ = 1200, height_ = 300;
  Control* container_ = nullptr;
  bool visible_ = true, enabled_ = true, tabStop_ = true;
  Color back_ = WindowBack, fore_ = Black;
  Font font_;
  Align align_ = Align::Left;
  int tabIndex_ = 0;
  unsigned tabSeq_ = 0;  // when the tab index was last set, to order equal requests
  std::uint64_t version_ = 1;
  friend class Form;
};

class Label : public Control {
 public:
  Label(Form& f, std::string n, int i);
  bool autoSize = false, wordWrap = false, transparent = false, border = false;
};

class Frame : public Control {
 public:
  Frame(Form& f, std::string n, int i);
  bool border = true;
};

// Picture / Image: a clickable area showing an image file of the program's resources.
class Picture : public Control {
 public:
  Picture(Form& f, std::string n, int i);
  std::string picture;  // resource name, e.g. "exit.png"; empty for none
  bool border = false;
};

class CommandButton : public Control {
 public:
  CommandButton(Form& f, std::string n, int i);
  bool isDefault = false, isCancel = false;
  std::string picture;  // resource name of the picture the button shows ("calendar.png"), or none
};

class CheckBox : public Control {
 public:
  CheckBox(Form& f, std::string n, int i);
  int value() const { return value_; }  // 0 unchecked, 1 checked, 2 grayed
  void setValue(int v);                 // fires onClick when the value changes
 private:
  int value_ = 0;
};

class OptionButton : public Control {
 public:
  OptionButton(Form& f, std::string n, int i);
  bool value() const { return value_; }
  // Setting true clears the other option buttons of the same container and fires onClick
  // (also when it was already true, as a click on a selected option does).
  void setValue(bool v);

 private:
  friend class Runtime;
  bool value_ = false;
};

class TextBox : public Control {
 public:
  TextBox(Form& f, std::string n, int i);
  const std::string& text() const { return text_; }
  // Fires onChange when the text changes (also by code); the caret goes back to the start.
  virtual void setText(const std::string& s);
  void setCaption(const std::string& s) override { setText(s); }
  int maxLength = 0;  // characters; 0 = no limit. Typing and pasting stop there; setText keeps all
  bool locked = false, multiLine = false, password = false;
  // Selection and caret, in characters.
  int selStart() const { return selStart_; }
  int selLength() const { return selLength_; }
  void setSelStart(int s);
  void setSelLength(int n);
  std::string selText() const;
  // Replaces the selection (fires onChange) with as much of `s` as maxLength leaves room for.
  void setSelText(const std::string& s);
  // Typing: what the run time does after KeyPress let a character through (respects maxLength
  // and locked) and after KeyDown let Backspace/Delete through.
  virtual void insertTyped(char32_t c);
  virtual void backspace();
  virtual void deleteForward();
  // The caret or the selection a click or a drag of the mouse leaves in the box.
  virtual void placeCaret(int start, int length);

 protected:
  TextBox(Form& f, ControlType t, std::string n, int i);  // for the masked box
  int selStart_ = 0, selLength_ = 0;
};

// Masked box: mask characters "#" take a digit; other mask characters are literals shown as
// they stand. Empty places show the prompt character. text() is the full masked text
// ("__/__/____" when empty); clipText() only the typed characters.
class MaskEdBox : public TextBox {
 public:
  MaskEdBox(Form& f, std::string n, int i);
  const std::string& mask() const { return mask_; }
  void setMask(const std::string& m);  // resets the text to the empty mask
  char promptChar = '_';
  std::string clipText() const;
  bool isEmpty() const;  // no place filled
  // setText accepts a text matching the mask: "" or a text shorter than the mask fills the places
  // from the start and leaves the rest empty; a character that does not fit its place (a letter
  // in a "#" place, a wrong literal, a text longer than the mask) raises RunTimeError, as the
  // platform does.
  void setText(const std::string& s) override;
  void insertTyped(char32_t c) override;  // a digit into the next place from the caret; others ignored
  void backspace() override;
  void deleteForward() override;
  // A click or a drag into a box with no place filled puts the caret on its first place, so that
  // what is typed next fills the box from its start; in a filled box the caret stays where placed.
  void placeCaret(int start, int length) override;

 private:
  std::string mask_;
};

struct ListItem {
  std::string text;
  std::int32_t itemData = 0;
  bool selected = false;
};

class ListBox : public Control {
 public:
  ListBox(Form& f, std::string n, int i);
  bool sorted = false;  // AddItem without index inserts in case-insensitive order
  bool multiSelect = false;
  void addItem(const std::string& text, int index = -1);  // sets newIndex()
  // `count` items appended as addItem would (newIndex() the last), each written by
  // `item(i, text, itemData)` only when the list is first read or changed: a hidden list of one
  // item per register row costs nothing until something reads it. Not for a sorted list.
  using ItemWriter = std::function<void(int i, std::string& text, std::int32_t& itemData)>;
  void deferItems(int count, ItemWriter item);
  void removeItem(int index);
  void clear();
  int listCount() const { return int(held().size()); }
  const std::string& list(int i) const;
  void setList(int i, const std::string& s);
  std::int32_t itemData(int i) const;
  void setItemData(int i, std::int32_t d);
  bool selected(int i) const;
  void setSelected(int i, bool s);
  int selCount() const;
  int newIndex() const { return newIndex_; }
  int listIndex() const { return listIndex_; }
  // -1 for none; fires onClick (even when unchanged, as the platform). An index out of range
  // raises RunTimeError.
  virtual void setListIndex(int i);
  virtual const std::string& text() const;  // the selected item's text, "" for none
  int topIndex = 0;
  const std::vector<ListItem>& items() const { return held(); }

 protected:
  ListBox(Form& f, ControlType t, std::string n, int i);  // for the combo box
  // Called after the items changed under the selection (clear, removeItem, setList).
  virtual void listChanged(bool cleared) { (void)cleared; }
  // The item at i; outside the list raises RunTimeError.
  ListItem& itemAt(int i);
  const ListItem& itemAt(int i) const;
  int indexOf(const std::string& s) const;  // the first item of exactly that text, -1 for none
  // The items, those deferred written first.
  std::vector<ListItem>& held() const {
    if (deferredCount_ > 0) writeDeferred();
    return items_;
  }
  int listIndex_ = -1, newIndex_ = -1;

 private:
  mutable std::vector<ListItem> items_;
  mutable ItemWriter deferred_;
  mutable int deferredCount_ = 0;
  void writeDeferred() const;
  // Texts of the items a clear() dropped, kept with their storage for the next items: a hidden
  // list refilled with one item per register row at each refresh allocates nothing again.
  mutable std::vector<std::string> spare_;
};

class ComboBox : public ListBox {
 public:
  ComboBox(Form& f, std::string n, int i);
  enum Style { DropDownCombo = 0, SimpleCombo = 1, DropDownList = 2 };
  int style = DropDownCombo;
  const std::string& text() const override { return comboText_; }
  // Editable styles: fires onChange; the list index follows an item of exactly that text. The
  // drop-down list style only takes the text of an item (or ""), else RunTimeError.
  void setText(const std::string& s);
  void setListIndex(int i) override;  // sets the text to the item's and fires onClick
  int maxLength = 0;
  std::function<void()> onDropDown;
  void insertTyped(char32_t c);  // typing into the edit part (editable styles)
  void backspace();
  void deleteForward();
  int selStart = 0, selLength = 0;

 private:
  void listChanged(bool cleared) override;
  std::string comboText_;
};

class Timer : public Control {
 public:
  Timer(Form& f, std::string n, int i);
  int interval = 0;  // milliseconds; 0 stops it
  std::function<void()> onTimer;
  bool running() const { return enabled() && interval > 0; }
};

class HScrollBar : public Control {
 public:
  HScrollBar(Form& f, std::string n, int i);
  int min = 0, max = 32767, smallChange = 1, largeChange = 1;
  int value() const { return value_; }
  void setValue(int v);  // fires onChange when it changes; out of min..max raises RunTimeError
  std::function<void()> onScroll;

 private:
  int value_ = 0;
};

class DriveList : public Control {
 public:
  DriveList(Form& f, std::string n, int i);
  std::vector<std::string> drives;  // the machine's mount points, then the drives the run time offers
  std::string drive() const { return drive_; }
  void setDrive(const std::string& d);  // fires onChange
 private:
  std::string drive_;
};

class MonthView : public Control {
 public:
  MonthView(Form& f, std::string n, int i);
  base::Date value() const { return value_; }
  void setValue(const base::Date& d);
  std::function<void(const base::Date&)> onDateClick;

 private:
  base::Date value_{};
};

class RichTextBox : public Control {
 public:
  RichTextBox(Form& f, std::string n, int i);
  const RichDoc& doc() const { return doc_; }
  std::string text() const { return doc_.text; }
  void setText(const std::string& plain);  // plain text in the default format; fires onChange
  std::string textRTF() const;
  void setTextRTF(const std::string& rtf);
  int selStart = 0, selLength = 0;
  // Format of the selection (or, with an empty selection, of what is typed next).
  void setSelBold(bool b);
  void setSelItalic(bool b);
  void setSelUnderline(bool b);
  void setSelColor(Color c);
  bool selBold() const;
  // The format of the selection's first character, or of what is typed next at the caret.
  CharFormat selFormat() const;
  // Replaces the selection with as much of `s` as the maximum length leaves room for.
  void setSelText(const std::string& s);
  bool locked = false;
  // Characters of the plain text ("\r\n" counts two), 0 for no limit. Typing, pasting and the
  // shell's editor stop there; a text set by code is kept whole.
  int maxLength = 0;
  void insertTyped(char32_t c);
  void backspace();
  void replaceDoc(RichDoc d);  // what the shell's editor hands back after the user's editing
  void deleteForward();

 private:
  void assignDoc(RichDoc d, int caret = -1);  // caret: where the caret goes, -1 where it was
  // Cuts what an edit of the shell's editor put into `d` to what the maximum length leaves room
  // for; the character position after what is kept.
  int keepFitting(RichDoc& d) const;
  template <class F>
  void changeSelFormat(F change);
  CharFormat insertFormat() const;
  RichDoc doc_;
  CharFormat typing_;
  bool typingSet_ = false;  // typing_ was chosen at the caret position typingAt_
  int typingAt_ = 0;
};

struct ChartSeries {
  std::string legend;
  std::vector<double> values;
};
class Chart : public Control {
 public:
  Chart(Form& f, std::string n, int i);
  enum Kind { Line = 0, Bar = 1, Points = 2 };
  int kind = Line;
  std::string title, xTitle, yTitle;
  std::vector<std::string> labels;  // one per point
  std::vector<ChartSeries> series;
  bool showLegend = true;
  // Points left out of a series' line: missing[s][i] for point i of series s (a point beyond
  // these vectors is drawn).
  std::vector<std::vector<bool>> missing;
  bool isMissing(std::size_t s, std::size_t i) const {
    return s < missing.size() && i < missing[s].size() && missing[s][i];
  }
};

// A value axis a person reads at a glance: from `min` to `max` in steps of 1, 2 or 5 times a
// power of ten (0, 10, 20, 30 rather than 7.9, 15.8, 23.6), at most `maxSteps` steps, holding
// every value from lo to hi; `decimals` is what a step's label needs (0 for whole steps).
struct ChartScale {
  double min = 0, max = 1, step = 1;
  int decimals = 0;
  int steps() const;
};
ChartScale roundScale(double lo, double hi, int maxSteps = 6);

class StatusBar : public Control {
 public:
  StatusBar(Form& f, std::string n, int i);
  std::vector<std::string> panels;
};

// The printer dialog of a window. showPrinter() asks the front end; false when cancelled.
class CommonDialog : public Control {
 public:
  CommonDialog(Form& f, std::string n, int i);
  bool showPrinter();
  int copies = 1;
};

}  // namespace forms
