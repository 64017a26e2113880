/*
 * Keeps the state of a form's controls and carries out edits on it. A typical setter stores its
 * value, calls touch() so that the control's version and the form both register the change, and
 * only then fires a handler, which therefore sees the new state. In the plain and rich text boxes
 * a key becomes a selection and a piece of text handed to setSelText(); masked and combo boxes
 * edit a copy of their text and store it. List boxes can hold a batch of items as a pending writer
 * until writeDeferred() makes rows of it. Text positions count characters, not bytes, except in
 * masks.
 */
#include "forms/controls.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include "forms/form.h"
#include "forms/index.h"
#include "forms/runtime.h"
#include "base/codepage.h"

namespace forms {

namespace {

// Calls an event handler through a copy, so a handler that replaces itself stays alive.
template <class Fn, class... Args>
void fire(const Fn& fn, Args&&... args) {
  if (fn) {
    Fn copy = fn;
    copy(std::forward<Args>(args)...);
  }
}

// Labels, frames, pictures, timers, charts, status bars and dialogs fall to the default: they
// never take the focus, whatever their visible, enabled or tab stop flags say.
bool focusableType(ControlType t) {
  switch (t) {
    case ControlType::TextBox:
    case ControlType::MaskEdBox:
    case ControlType::ListBox:
    case ControlType::ComboBox:
    case ControlType::CheckBox:
    case ControlType::OptionButton:
    case ControlType::CommandButton:
    case ControlType::HScrollBar:
    case ControlType::DriveList:
    case ControlType::FlexGrid:
    case ControlType::MonthView:
    case ControlType::RichTextBox: return true;
    default: return false;
  }
}

// The boxes count characters with ints (a caret, a selection): their number, the first n, and
// from a place on.
int chars(const std::string& s) { return int(base::charCount(s)); }
std::string leftPart(const std::string& s, int n) { return base::leftChars(s, toIndex(n)); }
std::string midPart(const std::string& s, int start, int n) {
  return base::midChars(s, toIndex(start), toIndex(n));
}
std::string restFrom(const std::string& s, int start) { return base::midChars(s, toIndex(start)); }

// What a box of at most `maxLength` characters (0: no limit) takes of `piece` when `kept`
// characters stay around it: the piece's first characters up to the room left, a line break
// ("\r\n") never split.
std::string fitting(const std::string& piece, int kept, int maxLength) {
  if (maxLength <= 0) return piece;
  // With maxLength 10 and 8 characters kept, the room is 2: "abc" is cut to "ab", and "a\r\nb" to
  // "a", because the second character would be half of a line break. When the kept text is already
  // too long the room is 0, not negative.
  const int room = std::max(0, maxLength - kept);
  if (chars(piece) <= room) return piece;
  std::string cut = leftPart(piece, room);
  if (!cut.empty() && cut.back() == '\r' && piece[cut.size()] == '\n') cut.pop_back();
  return cut;
}

// Own flag and every container's (the form itself left out).
bool visibleInForm(const Control& c) {
  // setContainer() only refuses a control as its own container, so two containers can still hold
  // each other; the limit of 64 levels ends the walk in that case.
  int guard = 0;
  for (const Control* p = &c; p && guard < 64; p = p->container(), ++guard)
    if (!p->visible()) return false;
  return true;
}

// Sort key of a list item: upper case in the code page, compared byte by byte.
std::string sortKey(const std::string& s) { return base::toCp1252(base::upper(s)); }

bool isDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

}  // namespace

const char* typeName(ControlType t) {
  switch (t) {
    case ControlType::Label: return "Label";
    case ControlType::TextBox: return "TextBox";
    case ControlType::MaskEdBox: return "MaskEdBox";
    case ControlType::ListBox: return "ListBox";
    case ControlType::ComboBox: return "ComboBox";
    case ControlType::CheckBox: return "CheckBox";
    case ControlType::OptionButton: return "OptionButton";
    case ControlType::CommandButton: return "CommandButton";
    case ControlType::Frame: return "Frame";
    case ControlType::Picture: return "Picture";
    case ControlType::Timer: return "Timer";
    case ControlType::HScrollBar: return "HScrollBar";
    case ControlType::DriveList: return "DriveList";
    case ControlType::FlexGrid: return "FlexGrid";
    case ControlType::MonthView: return "MonthView";
    case ControlType::RichTextBox: return "RichTextBox";
    case ControlType::Chart: return "Chart";
    case ControlType::StatusBar: return "StatusBar";
    case ControlType::CommonDialog: return "CommonDialog";
  }
  return "Control";
}

// ---- Control ---------------------------------------------------------------------------

Control::Control(Form& form, ControlType type, std::string name, int index)
    : form_(form), type_(type), name_(std::move(name)), index_(index) {}

Control::~Control() = default;

std::string Control::fullName() const {
  // A negative index leaves the name bare; index 2 turns "Cost" into "Cost(2)".
  return index_ >= 0 ? name_ + "(" + std::to_string(index_) + ")" : name_;
}

// The setters come here only when a value really differs, so an assignment of the present value
// leaves the version as it was.
void Control::touch() {
  ++version_;
  form_.touch();
}

void Control::setLeft(int v) { move(v, top_); }
void Control::setTop(int v) { move(left_, v); }
void Control::setWidth(int v) { move(left_, top_, v); }
void Control::setHeight(int v) { move(left_, top_, width_, v); }

void Control::move(int left, int top, int width, int height) {
  // A negative width or height means "keep the present one". All four values go in together, so a
  // move that also resizes counts as one change.
  if (width < 0) width = width_;
  if (height < 0) height = height_;
  if (left == left_ && top == top_ && width == width_ && height == height_) return;
  left_ = left, top_ = top, width_ = width, height_ = height;
  touch();
}

void Control::setContainer(Control* c) {
  if (c == this) c = nullptr;
  if (container_ == c) return;
  container_ = c;
  touch();
}

void Control::setVisible(bool v) {
  if (visible_ == v) return;
  visible_ = v;
  touch();
}

bool Control::shown() const { return form_.visible() && visibleInForm(*this); }

void Control::setEnabled(bool v) {
  if (enabled_ == v) return;
  enabled_ = v;
  touch();
}

// A disabled container makes everything inside it unusable, although the inner controls keep their
// own enabled flag and work again once the container does.
bool Control::usable() const {
  int guard = 0;
  for (const Control* p = this; p && guard < 64; p = p->container(), ++guard)
    if (!p->enabled()) return false;
  return true;
}

void Control::setCaption(const std::string& s) {
  if (text_ == s) return;
  text_ = s;
  touch();
}

void Control::setBackColor(Color c) {
  if (back_ == c) return;
  back_ = c;
  touch();
}

void Control::setForeColor(Color c) {
  if (fore_ == c) return;
  fore_ = c;
  touch();
}

void Control::setFont(const Font& f) {
  if (font_ == f) return;
  font_ = f;
  touch();
}

void Control::setFontSize(double s) {
  // The change is made on a copy and passed to setFont(), which compares whole fonts and so
  // decides whether anything has changed.
  Font f = font_;
  f.size = s;
  setFont(f);
}
void Control::setFontBold(bool b) {
  Font f = font_;
  f.bold = b;
  setFont(f);
}
void Control::setFontItalic(bool b) {
  Font f = font_;
  f.italic = b;
  setFont(f);
}
void Control::setFontUnderline(bool b) {
  Font f = font_;
  f.underline = b;
  setFont(f);
}

void Control::setAlignment(Align a) {
  if (align_ == a) return;
  align_ = a;
  touch();
}

void Control::setTabIndex(int i) {
  if (i < 0) throw RunTimeError("Invalid property value");
  // Each request takes the next number of a counter kept by the form, so of two controls asking
  // for the same index it stays known which asked later.
  tabSeq_ = ++form_.tabSeq_;
  if (!form_.loaded()) {
    // While the window builds itself the requests are kept as given; the order is settled when
    // the form loads, so an index may name a control created later.
    tabIndex_ = i;
    touch();
    return;
  }
  // On a loaded form the control is taken out, put in at its new place, and everyone is numbered
  // again from 0. With A, B, C in order, giving C index 0 makes C, A, B. Only controls whose
  // number differs are touched.
  std::vector<Control*> order = form_.tabOrder();
  order.erase(std::remove(order.begin(), order.end(), this), order.end());
  // An index past the end means last: with three controls, two remain after the removal, so 99
  // becomes 2.
  i = std::min<int>(i, int(order.size()));
  order.insert(order.begin() + i, this);
  int k = 0;
  for (Control* c : order) {
    if (c->tabIndex_ != k) {
      c->tabIndex_ = k;
      c->touch();
    }
    ++k;
  }
}

void Control::setTabStop(bool b) {
  if (tabStop_ == b) return;
  tabStop_ = b;
  touch();
}

// Stricter than SetFocus(): here the form itself must be visible too.
bool Control::canFocus() const { return focusableType(type_) && shown() && usable(); }

bool Control::hasFocus() const { return form_.activeControl() == this; }

void Control::SetFocus() {
  // Asks about the control and its containers but not the form, so a program may choose the
  // focused control while the form is still hidden.
  if (!focusableType(type_) || !visibleInForm(*this) || !usable())
    throw RunTimeError("Invalid procedure call or argument");
  rt().moveFocus(form_, this);
}

// ---- simple controls ---------------------------------------------------------------------

Label::Label(Form& f, std::string n, int i) : Control(f, ControlType::Label, std::move(n), i) {
  setBackColor(ButtonFace);
  setTabStop(false);
}

Frame::Frame(Form& f, std::string n, int i) : Control(f, ControlType::Frame, std::move(n), i) {
  setBackColor(ButtonFace);
  setTabStop(false);
}

Picture::Picture(Form& f, std::string n, int i) : Control(f, ControlType::Picture, std::move(n), i) {
  setBackColor(ButtonFace);
  setTabStop(false);
}

CommandButton::CommandButton(Form& f, std::string n, int i)
    : Control(f, ControlType::CommandButton, std::move(n), i) {
  setBackColor(ButtonFace);
}

CheckBox::CheckBox(Form& f, std::string n, int i) : Control(f, ControlType::CheckBox, std::move(n), i) {
  setBackColor(ButtonFace);
}

void CheckBox::setValue(int v) {
  if (v < 0 || v > 2) throw RunTimeError("Invalid property value");
  // Returning on an equal value means that no click is reported for it, and that a handler setting
  // the same value again does not call itself without end.
  if (v == value_) return;
  value_ = v;
  touch();
  fire(onClick);
}

OptionButton::OptionButton(Form& f, std::string n, int i)
    : Control(f, ControlType::OptionButton, std::move(n), i) {
  setBackColor(ButtonFace);
}

void OptionButton::setValue(bool v) {
  // Switching off is silent. Only switching on reports a click, and it does so even for a button
  // that was on already.
  if (!v) {
    if (value_) {
      value_ = false;
      touch();
    }
    return;
  }
  // Buttons with the same container form one group, and those placed directly on the form, with no
  // container, form another. The others are switched off first, without a click of their own, so
  // the handler below finds a single button on.
  for (Control* c : form().controls()) {
    if (c == this || c->type() != ControlType::OptionButton || c->container() != container()) continue;
    auto* o = static_cast<OptionButton*>(c);
    if (o->value_) {
      o->value_ = false;
      o->touch();
    }
  }
  if (!value_) {
    value_ = true;
    touch();
  }
  fire(onClick);
}

Timer::Timer(Form& f, std::string n, int i) : Control(f, ControlType::Timer, std::move(n), i) {
  setTabStop(false);
}

HScrollBar::HScrollBar(Form& f, std::string n, int i) : Control(f, ControlType::HScrollBar, std::move(n), i) {
  setBackColor(ButtonFace);
}

void HScrollBar::setValue(int v) {
  // The range may run backwards: with min 100 and max 0, the values 0 to 100 are still the ones
  // accepted.
  if (v < std::min(min, max) || v > std::max(min, max)) throw RunTimeError("Invalid property value");
  if (v == value_) return;
  value_ = v;
  touch();
  fire(onChange);
}

DriveList::DriveList(Form& f, std::string n, int i) : Control(f, ControlType::DriveList, std::move(n), i) {
  // The machine's root and its removable or mounted volumes.
  drives.push_back("/");
  // Each line starts with the device and then the mount point: "/dev/sdb1 /media/usb vfat ..."
  // adds "/media/usb". Where the file cannot be read the loop does not run and "/" remains.
  std::ifstream mounts("/proc/mounts");
  std::string line;
  while (std::getline(mounts, line)) {
    std::istringstream in(line);
    std::string device, point;
    in >> device >> point;
    if (point.rfind("/media/", 0) == 0 || point.rfind("/mnt/", 0) == 0 || point.rfind("/run/media/", 0) == 0)
      drives.push_back(point);
  }
  for (const auto& offered : rt().offeredDrives()) drives.push_back(offered.text);
  // "/" was added first, so there is always a front element. The member is set directly, so
  // building the control reports no change.
  drive_ = drives.front();
}

void DriveList::setDrive(const std::string& d) {
  if (d == drive_) return;
  drive_ = d;
  touch();
  fire(onChange);
}

MonthView::MonthView(Form& f, std::string n, int i) : Control(f, ControlType::MonthView, std::move(n), i) {}

void MonthView::setValue(const base::Date& d) {
  if (d == value_) return;
  value_ = d;
  touch();
}

Chart::Chart(Form& f, std::string n, int i) : Control(f, ControlType::Chart, std::move(n), i) {
  setTabStop(false);
}

// Rounded, not truncated, because the division can land just below a whole number: 0.3 / 0.1 gives
// 2.9999999999999996, which has to be 3 steps.
int ChartScale::steps() const { return static_cast<int>(std::lround((max - min) / step)); }

// Finds the smallest step of 1, 2 or 5 times a power of ten that covers lo to hi in at most
// maxSteps steps, with both ends on multiples of the step. For 0 to 87 in 5 steps the raw step is
// 17.4 and the power 10: a step of 10 needs 9 steps up to 90, a step of 20 needs 5 up to 100, so
// the scale is 0 to 100 by 20.
ChartScale roundScale(double lo, double hi, int maxSteps) {
  if (!std::isfinite(lo) || !std::isfinite(hi)) lo = 0, hi = 1;
  if (lo > hi) std::swap(lo, hi);
  if (hi - lo < 1e-9) {
    // One value: a step of its own size around it (or 0 to 1 for nothing but zeros).
    const double size = std::abs(hi) > 0 ? std::abs(hi) : 1;
    // The range is widened as far as zero: a lone 40 gives 0 to 40, a lone -40 gives -40 to 0.
    // Left at no width, it would make the raw step 0, which has no logarithm.
    if (hi > 0)
      lo = 0;
    else if (lo < 0)
      hi = 0;
    else
      hi = lo + size;
  }
  maxSteps = std::max(1, maxSteps);
  const double raw = (hi - lo) / maxSteps;
  double power = std::pow(10.0, std::floor(std::log10(raw)));
  ChartScale s;
  // The power starts at or below the raw step, so even five times it can be too small: a raw step
  // of 7 fails at 1, 2 and 5 and is met by 10 in the next round.
  for (int tries = 0; tries < 8; ++tries) {
    for (double m : {1.0, 2.0, 5.0}) {
      const double step = m * power;
      // A little tolerance so that 30 / 10 is 3 steps, not 4 for a rounding of the last bit.
      const double first = std::floor(lo / step + 1e-9) * step;
      const double last = std::ceil(hi / step - 1e-9) * step;
      if (std::lround((last - first) / step) <= maxSteps) {
        s.step = step;
        s.min = first == 0 ? 0 : first;  // no "-0"
        s.max = last;
        // The digits needed to write the step: 20 needs none, 0.5 one and 0.05 two. The small
        // addition keeps an exact power such as 0.001 from falling to the next digit through
        // rounding.
        s.decimals = std::max(0, static_cast<int>(-std::floor(std::log10(step) + 1e-9)));
        return s;
      }
    }
    power *= 10;
  }
  // When no round step fits within the tries, the whole range becomes a single step.
  s.min = lo, s.max = hi, s.step = hi - lo;
  return s;
}

StatusBar::StatusBar(Form& f, std::string n, int i) : Control(f, ControlType::StatusBar, std::move(n), i) {
  setBackColor(ButtonFace);
  setTabStop(false);
}

CommonDialog::CommonDialog(Form& f, std::string n, int i)
    : Control(f, ControlType::CommonDialog, std::move(n), i) {
  setTabStop(false);
  setVisible(false);
}

bool CommonDialog::showPrinter() {
  // The dialog works on a local count, so a cancelled one leaves copies as it was, and an accepted
  // count below 1 is stored as 1.
  int c = copies;
  if (!rt().printerDialog(c)) return false;
  copies = std::max(1, c);
  return true;
}

// ---- TextBox -----------------------------------------------------------------------------

TextBox::TextBox(Form& f, std::string n, int i) : Control(f, ControlType::TextBox, std::move(n), i) {}

// For derived boxes such as MaskEdBox, which share the editing but report a type of their own.
TextBox::TextBox(Form& f, ControlType t, std::string n, int i) : Control(f, t, std::move(n), i) {}

// Assigning the present text only drops the selection and reports no change. maxLength is not
// consulted here: it limits what is typed or put in through setSelText(), so an assigned text may
// be longer.
void TextBox::setText(const std::string& s) {
  if (s == text_) {
    if (selStart_ != 0 || selLength_ != 0) {
      selStart_ = selLength_ = 0;
      touch();
    }
    return;
  }
  text_ = s;
  selStart_ = selLength_ = 0;
  touch();
  fire(onChange);
}

void TextBox::setSelStart(int s) {
  s = std::clamp(s, 0, chars(text_));
  if (s == selStart_ && selLength_ == 0) return;
  selStart_ = s;
  selLength_ = 0;
  touch();
}

void TextBox::setSelLength(int n) {
  n = std::clamp(n, 0, chars(text_) - selStart_);
  if (n == selLength_) return;
  selLength_ = n;
  touch();
}

void TextBox::placeCaret(int start, int length) {
  // The start has to come first: setting it drops the selection, and the length is then cut to
  // what follows it. In "hello", a start of 3 with length 10 selects the last 2 characters.
  setSelStart(start);
  setSelLength(length);
}

std::string TextBox::selText() const { return midPart(text_, selStart_, selLength_); }

// Replaces the selection and leaves the caret after what was put in. With "abcdef", start 2,
// length 3 and maxLength 5, three characters stay, so "WXYZ" is cut to "WX": the text becomes
// "abWXf" and the caret 4. With an empty string it deletes the selection.
void TextBox::setSelText(const std::string& s) {
  const std::string put = fitting(s, chars(text_) - selLength_, maxLength);
  std::string before = leftPart(text_, selStart_);
  std::string after = restFrom(text_, selStart_ + selLength_);
  std::string next = before + put + after;
  int caret = selStart_ + chars(put);
  bool changed = next != text_;
  text_ = std::move(next);
  selStart_ = caret;
  selLength_ = 0;
  touch();
  if (changed) fire(onChange);
}

void TextBox::insertTyped(char32_t c) {
  if (locked) return;
  std::string piece;
  if (c == U'\r' || c == U'\n') {
    if (!multiLine) return;
    piece = "\r\n";
  } else if (c < 32 && c != U'\t') {
    return;
  } else {
    piece = base::utf8Of(c);
  }
  // A typed piece goes in whole or not at all, where setSelText() alone would cut it. A line break
  // therefore needs room for two characters, and the selected ones count as room because they are
  // replaced.
  if (maxLength > 0 && chars(text_) - selLength_ + chars(piece) > maxLength) return;
  setSelText(piece);
}

void TextBox::backspace() {
  if (locked) return;
  if (selLength_ == 0) {
    if (selStart_ == 0) return;
    int n = 1;
    // A line break is two characters but one press removes it. The stretch before the caret is
    // selected without touch(), as setSelText() below reports the whole change.
    if (selStart_ >= 2 && midPart(text_, selStart_ - 2, 2) == "\r\n") n = 2;
    selStart_ -= n;
    selLength_ = n;
  }
  setSelText("");
}

void TextBox::deleteForward() {
  if (locked) return;
  if (selLength_ == 0) {
    if (selStart_ >= chars(text_)) return;
    selLength_ = midPart(text_, selStart_, 2) == "\r\n" ? 2 : 1;
  }
  setSelText("");
}

// ---- MaskEdBox ---------------------------------------------------------------------------
// The masks in use are made of "#" places and ASCII literals, so a place is a byte position.

MaskEdBox::MaskEdBox(Form& f, std::string n, int i) : TextBox(f, ControlType::MaskEdBox, std::move(n), i) {}

namespace {
// "##/##" with the prompt '_' becomes "__/__"; the literals stay where they are.
std::string emptyMask(const std::string& mask, char prompt) {
  std::string s = mask;
  for (char& c : s)
    if (c == '#') c = prompt;
  return s;
}

// The mask's "#" places of [from, to) (cut to the mask) back to the prompt character.
void blankPlaces(std::string& text, const std::string& mask, int from, int to, char prompt) {
  for (std::size_t i = toIndex(from); i < std::min(toIndex(to), mask.size()); ++i)
    if (mask[i] == '#') text[i] = prompt;
}
}  // namespace

// A new mask throws away the present text and selection without reporting a change.
void MaskEdBox::setMask(const std::string& m) {
  mask_ = m;
  text_ = emptyMask(mask_, promptChar);
  selStart_ = selLength_ = 0;
  touch();
}

void MaskEdBox::setText(const std::string& s) {
  if (mask_.empty()) {
    TextBox::setText(s);
    return;
  }
  // Characters are laid over an empty mask by position, so a short text is allowed: for "##/##",
  // "12" gives "12/__". A prompt or a space leaves a place open. "1234" is refused, since '3'
  // stands where the mask has '/'. Nothing is stored until the whole text has passed.
  std::string next = emptyMask(mask_, promptChar);
  if (s.size() > mask_.size()) throw RunTimeError("Invalid property value");
  for (std::size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (mask_[i] == '#') {
      if (c >= '0' && c <= '9')
        next[i] = c;
      else if (c != promptChar && c != ' ')
        throw RunTimeError("Invalid property value");
    } else if (c != mask_[i]) {
      throw RunTimeError("Invalid property value");
    }
  }
  TextBox::setText(next);
}

// Only the filled places, without literals or prompts: "12/3_" under "##/##" gives "123".
std::string MaskEdBox::clipText() const {
  if (mask_.empty()) return text_;
  std::string out;
  for (std::size_t i = 0; i < mask_.size() && i < text_.size(); ++i)
    if (mask_[i] == '#' && text_[i] != promptChar) out += text_[i];
  return out;
}

bool MaskEdBox::isEmpty() const {
  if (mask_.empty()) return text_.empty();
  return clipText().empty();
}

void MaskEdBox::insertTyped(char32_t c) {
  if (mask_.empty()) {
    TextBox::insertTyped(c);
    return;
  }
  if (locked || !isDigit(c)) return;
  // The edit is made on a copy because the search below may find no place left; the box then keeps
  // its text and its selection, including what was just blanked.
  std::string next = text_;
  if (selLength_ > 0) blankPlaces(next, mask_, selStart_, selStart_ + selLength_, promptChar);
  std::size_t place = toIndex(selStart_);
  while (place < mask_.size() && mask_[place] != '#') ++place;
  if (place >= mask_.size()) return;
  next[place] = char(c);
  // The caret skips literals, ready for the next digit. In "##/##", a digit typed at 1 leaves the
  // caret at 3, past the '/'; after the last place it stands at the end of the mask.
  std::size_t after = place + 1;
  while (after < mask_.size() && mask_[after] != '#') ++after;
  bool changed = next != text_;
  text_ = next;
  selStart_ = int(after);
  selLength_ = 0;
  touch();
  if (changed) fire(onChange);
}

void MaskEdBox::placeCaret(int start, int length) {
  if (mask_.empty() || !isEmpty()) {
    TextBox::placeCaret(start, length);
    return;
  }
  // While nothing is filled in, the caret goes to the first place wherever it was asked for: under
  // "(###)" that is position 1.
  const auto first = mask_.find('#');
  TextBox::placeCaret(first == std::string::npos ? 0 : int(first), 0);
  if (start != selStart_ || length != 0) touch();  // the view shows the caret where it went
}

void MaskEdBox::backspace() {
  if (mask_.empty()) {
    TextBox::backspace();
    return;
  }
  if (locked) return;
  // Nothing moves up to fill the gap, since every place has its fixed position. In "12/__" with
  // the caret at 3, the search steps over the '/', blanks the 2 and leaves the caret at 1, giving
  // "1_/__".
  std::string next = text_;
  int caret;
  if (selLength_ > 0) {
    blankPlaces(next, mask_, selStart_, selStart_ + selLength_, promptChar);
    caret = selStart_;
  } else {
    // The nearest "#" place before the caret.
    std::size_t place = toIndex(selStart_);
    while (place > 0 && mask_[place - 1] != '#') --place;
    if (place == 0) return;
    --place;
    next[place] = promptChar;
    caret = int(place);
  }
  bool changed = next != text_;
  text_ = next;
  selStart_ = caret;
  selLength_ = 0;
  touch();
  if (changed) fire(onChange);
}

void MaskEdBox::deleteForward() {
  if (mask_.empty()) {
    TextBox::deleteForward();
    return;
  }
  if (locked) return;
  std::string next = text_;
  // Without a selection only the position at the caret is blanked. If a literal stands there
  // nothing changes, and the caret stays where it is.
  blankPlaces(next, mask_, selStart_, selStart_ + std::max(selLength_, 1), promptChar);
  bool changed = next != text_;
  text_ = next;
  selLength_ = 0;
  touch();
  if (changed) fire(onChange);
}

// ---- ListBox / ComboBox ------------------------------------------------------------------

ListBox::ListBox(Form& f, std::string n, int i) : Control(f, ControlType::ListBox, std::move(n), i) {}

void ListBox::addItem(const std::string& text, int index) {
  int count = int(held().size());
  // -1 asks for the end of the list, or for the sorted place in a sorted one. An index given
  // outright is obeyed even in a sorted list.
  if (index > count || index < -1) throw RunTimeError("Invalid procedure call or argument");
  int at = index;
  if (at < 0) {
    at = count;
    if (sorted) {
      std::string key = sortKey(text);
      // upper_bound puts an item after those with an equal key, so entries that differ only in
      // case keep the order in which they were added.
      at = int(
          std::upper_bound(held().begin(), held().end(), key,
                           [](const std::string& k, const ListItem& it) { return k < sortKey(it.text); }) -
          held().begin());
    }
  }
  ListItem item;
  // Takes over a string left by clear(), so that refilling a list can reuse its memory; the assign
  // below replaces the old contents.
  if (!spare_.empty()) {
    item.text = std::move(spare_.back());
    spare_.pop_back();
  }
  item.text.assign(text);
  if (at == count)
    held().push_back(std::move(item));
  else
    held().insert(held().begin() + at, std::move(item));
  newIndex_ = at;
  // The selection follows its item: with item 2 selected, an insertion at 1 makes it 3. With no
  // selection, -1 is below every position and stays.
  if (listIndex_ >= at) ++listIndex_;
  touch();
}

// Adds count items whose texts the writer supplies. In an unsorted list the writer is only stored
// and runs later, so whatever it refers to must live until then; clear() may drop it without
// running it.
void ListBox::deferItems(int count, ItemWriter item) {
  if (count <= 0) return;
  if (sorted) {
    // A sorted list places each item by its text.
    std::string text;
    std::int32_t data = 0;
    for (int i = 0; i < count; ++i) {
      text.clear();
      data = 0;
      item(i, text, data);
      addItem(text);
      // addItem() has just left the place it chose in newIndex_, which is the only way to know
      // where a sorted item went.
      setItemData(newIndex_, data);
    }
    return;
  }
  // Only one batch can be pending, so an earlier one becomes rows first, which also keeps the
  // items in the order they were given.
  if (deferredCount_ > 0) writeDeferred();
  // The index the last item will have once written: 3 rows and a batch of 4 give 6.
  newIndex_ = int(items_.size()) + count - 1;
  deferred_ = std::move(item);
  deferredCount_ = count;
  touch();
}

void ListBox::writeDeferred() const {
  // The batch is taken out of the members before the writer runs, so a call back into this method
  // from there finds nothing pending and does not write the items twice.
  const ItemWriter item = std::exchange(deferred_, nullptr);
  const int count = std::exchange(deferredCount_, 0);
  items_.reserve(items_.size() + size_t(count));
  for (int i = 0; i < count; ++i) {
    ListItem it;
    if (!spare_.empty()) {
      it.text = std::move(spare_.back());
      spare_.pop_back();
      // The writer receives an empty string, though one that may still own memory from an earlier
      // item.
      it.text.clear();
    }
    item(i, it.text, it.itemData);
    items_.push_back(std::move(it));
  }
}

void ListBox::removeItem(int index) {
  if (index < 0 || index >= int(held().size())) throw RunTimeError("Invalid procedure call or argument");
  held().erase(held().begin() + index);
  // Removing the selected item leaves nothing selected; removing one above it moves the index down
  // so that it still names the same item. Neither counts as a click.
  if (listIndex_ == index)
    listIndex_ = -1;
  else if (listIndex_ > index)
    --listIndex_;
  touch();
  listChanged(false);
}

void ListBox::clear() {
  // A pending batch is dropped unwritten. The texts of the existing rows go to spare_ before the
  // rows are erased, for later items to reuse.
  deferred_ = nullptr;
  deferredCount_ = 0;
  spare_.reserve(spare_.size() + items_.size());
  for (ListItem& it : items_) spare_.push_back(std::move(it.text));
  items_.clear();
  listIndex_ = -1;
  newIndex_ = -1;
  topIndex = 0;
  touch();
  listChanged(true);
}

const std::string& ListBox::list(int i) const {
  static const std::string empty;
  // An index outside the list reads as an empty text here, while itemAt() throws for it.
  return i >= 0 && i < int(held().size()) ? itemAt(i).text : empty;
}

ListItem& ListBox::itemAt(int i) {
  if (i < 0 || i >= int(held().size())) throw RunTimeError("Invalid property array index");
  return held()[toIndex(i)];
}

const ListItem& ListBox::itemAt(int i) const {
  if (i < 0 || i >= int(held().size())) throw RunTimeError("Invalid property array index");
  return held()[toIndex(i)];
}

int ListBox::indexOf(const std::string& s) const {
  // An exact match with case respected, unlike the sort order; among duplicates the first is
  // found.
  auto found = std::find_if(held().begin(), held().end(), [&](const ListItem& it) { return it.text == s; });
  return found == held().end() ? -1 : int(found - held().begin());
}

void ListBox::setList(int i, const std::string& s) {
  ListItem& item = itemAt(i);
  if (item.text == s) return;
  item.text = s;
  touch();
  listChanged(false);
}

std::int32_t ListBox::itemData(int i) const { return itemAt(i).itemData; }

void ListBox::setItemData(int i, std::int32_t d) { itemAt(i).itemData = d; }

bool ListBox::selected(int i) const {
  const ListItem& item = itemAt(i);
  return multiSelect ? item.selected : i == listIndex_;
}

void ListBox::setSelected(int i, bool s) {
  ListItem& item = itemAt(i);
  // In a single-choice list, deselecting an item that is not the selected one does nothing.
  if (!multiSelect) {
    if (s)
      setListIndex(i);
    else if (i == listIndex_)
      setListIndex(-1);
    return;
  }
  // With multiple choice the item becomes the current one and a click is reported, even when it is
  // being deselected.
  item.selected = s;
  listIndex_ = i;
  touch();
  fire(onClick);
}

int ListBox::selCount() const {
  if (!multiSelect) return listIndex_ >= 0 ? 1 : 0;
  return int(std::count_if(held().begin(), held().end(), [](const ListItem& it) { return it.selected; }));
}

void ListBox::setListIndex(int i) {
  if (i < -1 || i >= int(held().size())) throw RunTimeError("Invalid property value");
  if (i != listIndex_) {
    listIndex_ = i;
    touch();
  }
  // Choosing the item already selected still reports a click; only the touch() depends on a
  // change.
  fire(onClick);
}

const std::string& ListBox::text() const {
  static const std::string empty;
  return listIndex_ >= 0 && listIndex_ < int(held().size()) ? itemAt(listIndex_).text : empty;
}

ListBox::ListBox(Form& f, ControlType t, std::string n, int i) : Control(f, t, std::move(n), i) {}

// ---- ComboBox ----------------------------------------------------------------------------

ComboBox::ComboBox(Form& f, std::string n, int i) : ListBox(f, ControlType::ComboBox, std::move(n), i) {}

void ComboBox::setText(const std::string& s) {
  if (style == DropDownList) {
    // A drop-down list takes only the text of one of its items, or an empty text, and reports no
    // change. The editable styles below take anything, and the list index follows the text, -1
    // when no item equals it.
    const int match = indexOf(s);
    if (match < 0 && !s.empty()) throw RunTimeError("'Text' property is read-only");
    if (match == listIndex_ && comboText_ == s) return;
    listIndex_ = match;
    comboText_ = s;
    touch();
    return;
  }
  const int match = indexOf(s);
  bool changed = s != comboText_;
  comboText_ = s;
  listIndex_ = match;
  selStart = selLength = 0;
  touch();
  if (changed) fire(onChange);
}

void ComboBox::setListIndex(int i) {
  if (i < -1 || i >= int(held().size())) throw RunTimeError("Invalid property value");
  listIndex_ = i;
  comboText_ = i >= 0 ? itemAt(i).text : std::string();
  selStart = 0;
  // The whole text is left selected, so in an editable box the next typed character replaces it.
  selLength = chars(comboText_);
  touch();
  fire(onClick);
}

// Called after items are removed, replaced or cleared. A drop-down list shows the text of its
// selected item again, while an editable box keeps what it has until the list is cleared.
void ComboBox::listChanged(bool cleared) {
  if (cleared) {
    comboText_.clear();
    selStart = selLength = 0;
  } else if (style == DropDownList) {
    comboText_ = listIndex_ >= 0 ? itemAt(listIndex_).text : std::string();
  }
}

namespace {
// Replaces [start, start+len) of an edit text; returns the new caret.
int replaceRange(std::string& text, int start, int len, const std::string& piece) {
  int n = chars(text);
  // The range is cut to the text first, as the caller's selection may reach past its end. In
  // "abcd", replacing 2 characters from 1 with "X" gives "aXd" and the caret 2.
  start = std::clamp(start, 0, n);
  len = std::clamp(len, 0, n - start);
  text = leftPart(text, start) + piece + restFrom(text, start + len);
  return start + chars(piece);
}
}  // namespace

void ComboBox::insertTyped(char32_t c) {
  if (style == DropDownList || c < 32) return;
  std::string piece = base::utf8Of(c);
  if (maxLength > 0 && chars(comboText_) - selLength + 1 > maxLength) return;
  std::string next = comboText_;
  selStart = replaceRange(next, selStart, selLength, piece);
  selLength = 0;
  comboText_ = next;
  // Typed text is no longer a choice from the list, even if it happens to equal an item.
  listIndex_ = -1;
  touch();
  fire(onChange);
}

void ComboBox::backspace() {
  if (style == DropDownList) return;
  if (selLength == 0) {
    if (selStart <= 0) return;
    --selStart;
    selLength = 1;
  }
  std::string next = comboText_;
  selStart = replaceRange(next, selStart, selLength, "");
  selLength = 0;
  bool changed = next != comboText_;
  comboText_ = next;
  // The choice is given up only when a character really went.
  if (changed) listIndex_ = -1;
  touch();
  if (changed) fire(onChange);
}

void ComboBox::deleteForward() {
  if (style == DropDownList) return;
  if (selLength == 0) {
    if (selStart >= chars(comboText_)) return;
    selLength = 1;
  }
  std::string next = comboText_;
  selStart = replaceRange(next, selStart, selLength, "");
  selLength = 0;
  bool changed = next != comboText_;
  comboText_ = next;
  if (changed) listIndex_ = -1;
  touch();
  if (changed) fire(onChange);
}

// ---- RichTextBox -------------------------------------------------------------------------

namespace {
// The format of every character, and back to runs.
std::vector<CharFormat> formatsOf(const RichDoc& d) {
  // One entry per character, the default format where no run applies. An edit can then insert or
  // erase entries without having to split or shift runs.
  std::vector<CharFormat> v(base::charCount(d.text));
  for (const FormatRun& r : d.runs)
    for (std::size_t i = r.start; i < r.start + r.length && i < v.size(); ++i) v[i] = r.format;
  return v;
}

void setFormats(RichDoc& d, const std::vector<CharFormat>& v) {
  d.runs.clear();
  // Equal neighbours are joined, and stretches in the default format get no run: bold, bold,
  // plain, bold becomes a run of 2 at 0 and a run of 1 at 3.
  for (std::size_t i = 0; i < v.size();) {
    std::size_t j = i;
    while (j < v.size() && v[j] == v[i]) ++j;
    if (!(v[i] == CharFormat{})) d.runs.push_back(FormatRun{i, j - i, v[i]});
    i = j;
  }
}
}  // namespace

RichTextBox::RichTextBox(Form& f, std::string n, int i)
    : Control(f, ControlType::RichTextBox, std::move(n), i) {}

void RichTextBox::setText(const std::string& plain) {
  // Losing the formatting counts as a change even when the text is the same.
  bool changed = plain != doc_.text || !doc_.runs.empty();
  doc_.text = plain;
  doc_.runs.clear();
  selStart = selLength = 0;
  typingSet_ = false;
  touch();
  if (changed) fire(onChange);
}

std::string RichTextBox::textRTF() const { return writeRtf(doc_); }

void RichTextBox::setTextRTF(const std::string& rtf) { assignDoc(readRtf(rtf)); }

CharFormat RichTextBox::insertFormat() const {
  // A format chosen without a selection holds only while the caret stays where it was chosen.
  // Elsewhere new text takes the format of the character before the caret, or at the very start
  // that of the first one.
  if (typingSet_ && typingAt_ == selStart) return typing_;
  return doc_.formatAt(selStart > 0 ? std::size_t(selStart - 1) : 0);
}

template <class F>
void RichTextBox::changeSelFormat(F change) {
  int n = chars(doc_.text);
  selStart = std::clamp(selStart, 0, n);
  selLength = std::clamp(selLength, 0, n - selStart);
  if (selLength == 0) {
    // With nothing selected the change is kept for the next text put in. It starts from
    // insertFormat(), so bold followed by italic at the same caret gives both.
    typing_ = insertFormat();
    change(typing_);
    typingSet_ = true;
    typingAt_ = selStart;
    touch();
    return;
  }
  std::vector<CharFormat> v = formatsOf(doc_);
  for (std::size_t i = toIndex(selStart); i < toIndex(selStart + selLength); ++i) change(v[i]);
  setFormats(doc_, v);
  // A change of format alone redraws but reports no change to onChange.
  touch();
}

void RichTextBox::setSelBold(bool b) {
  changeSelFormat([b](CharFormat& f) { f.bold = b; });
}
void RichTextBox::setSelItalic(bool b) {
  changeSelFormat([b](CharFormat& f) { f.italic = b; });
}
void RichTextBox::setSelUnderline(bool b) {
  changeSelFormat([b](CharFormat& f) { f.underline = b; });
}
void RichTextBox::setSelColor(Color c) {
  changeSelFormat([c](CharFormat& f) { f.color = c; });
}

bool RichTextBox::selBold() const { return selFormat().bold; }

CharFormat RichTextBox::selFormat() const {
  // The first selected character speaks for a selection of mixed formats.
  return selLength > 0 ? doc_.formatAt(std::size_t(selStart)) : insertFormat();
}

void RichTextBox::setSelText(const std::string& s) {
  int n = chars(doc_.text);
  selStart = std::clamp(selStart, 0, n);
  selLength = std::clamp(selLength, 0, n - selStart);
  const std::string put = fitting(s, n - selLength, maxLength);
  // Read before the edit, while the positions still fit: the new text takes the format of the
  // first character it replaces, or the one set for typing.
  CharFormat f = selLength > 0 ? doc_.formatAt(std::size_t(selStart)) : insertFormat();
  std::vector<CharFormat> v = formatsOf(doc_);
  // The formats are cut and filled at the same character positions as the text below; if the two
  // differed, every format after the caret would slide.
  v.erase(v.begin() + selStart, v.begin() + selStart + selLength);
  v.insert(v.begin() + selStart, base::charCount(put), f);
  std::string next = leftPart(doc_.text, selStart) + put + restFrom(doc_.text, selStart + selLength);
  bool changed = next != doc_.text;
  doc_.text = std::move(next);
  setFormats(doc_, v);
  selStart += chars(put);
  selLength = 0;
  // The chosen format moves along with the caret, otherwise it would apply to the first typed
  // character only.
  if (typingSet_) typingAt_ = selStart, typing_ = f;
  touch();
  if (changed) fire(onChange);
}

void RichTextBox::insertTyped(char32_t c) {
  if (locked) return;
  std::string piece;
  if (c == U'\r' || c == U'\n')
    piece = "\r\n";
  else if (c >= 32 || c == U'\t')
    piece = base::utf8Of(c);
  else
    return;
  const int n = chars(doc_.text), sel = std::clamp(selLength, 0, n);
  if (maxLength > 0 && n - sel + chars(piece) > maxLength) return;
  setSelText(piece);
}

void RichTextBox::backspace() {
  if (locked) return;
  if (selLength == 0) {
    if (selStart <= 0) return;
    int k = selStart >= 2 && midPart(doc_.text, selStart - 2, 2) == "\r\n" ? 2 : 1;
    selStart -= k;
    selLength = k;
  }
  setSelText("");
}

void RichTextBox::deleteForward() {
  if (locked) return;
  if (selLength == 0) {
    if (selStart >= chars(doc_.text)) return;
    selLength = midPart(doc_.text, selStart, 2) == "\r\n" ? 2 : 1;
  }
  setSelText("");
}

namespace {
// UTF-8 bytes after the first of a character have the form 10xxxxxx: in C3 A9 the second byte
// masks to 80, the first to C0.
bool continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
}  // namespace

// Cuts what an edit added to what maxLength allows and returns the caret after it. From "abcd" to
// "abXYZcd" with maxLength 6, "ab" and "cd" are common, so "XYZ" has room for 2: the text becomes
// "abXYcd" and the caret 4.
int RichTextBox::keepFitting(RichDoc& d) const {
  // What the edit put in is what lies between the part both texts begin with and the part both
  // end with (whole characters).
  const std::string& was = doc_.text;
  const std::string& is = d.text;
  std::size_t head = 0;
  while (head < was.size() && head < is.size() && was[head] == is[head]) ++head;
  // The comparison goes by bytes and can stop inside a character: C3 A9 and C3 A8 share their
  // first byte. Stepping back to a character's start keeps the pieces valid UTF-8.
  while (head > 0 &&
         ((head < is.size() && continuation(is[head])) || (head < was.size() && continuation(was[head]))))
    --head;
  std::size_t tail = 0;
  // The end may not reach into the part already matched at the front, or repeated letters would
  // count twice: from "aa" to "aaa" the front takes 2, the end 0, and the added text is "a".
  while (tail < was.size() - head && tail < is.size() - head &&
         was[was.size() - 1 - tail] == is[is.size() - 1 - tail])
    ++tail;
  while (tail > 0 && continuation(is[is.size() - tail])) --tail;
  const std::string put = is.substr(head, is.size() - tail - head);
  const int before = chars(is.substr(0, head)), after = chars(is.substr(is.size() - tail));
  const std::string kept = fitting(put, before + after, maxLength);
  // The formats are spread out while d still holds the whole text, because the positions erased
  // next are counted in it.
  std::vector<CharFormat> v = formatsOf(d);
  v.erase(v.begin() + before + chars(kept), v.begin() + before + chars(put));
  d.text = is.substr(0, head) + kept + is.substr(is.size() - tail);
  setFormats(d, v);
  return before + chars(kept);
}

void RichTextBox::replaceDoc(RichDoc d) {
  d.normalise();
  // The editor's text beyond the maximum length: only what fits of what it put in is kept, and
  // the caret stands after it.
  int caret = -1;
  // Only an edit that makes the text longer is cut. A text that was assigned beyond the limit can
  // still be shortened step by step without losing more than the user removed.
  if (maxLength > 0 && chars(d.text) > maxLength && chars(d.text) > chars(doc_.text)) caret = keepFitting(d);
  assignDoc(std::move(d), caret);
}

void RichTextBox::assignDoc(RichDoc d, int caret) {
  d.normalise();
  bool changed = d.text != doc_.text || d.runs.size() != doc_.runs.size();
  // Same text and same number of runs: each run is compared, so a change of format alone is
  // reported here, unlike through the setSel methods.
  if (!changed)
    for (std::size_t i = 0; i < d.runs.size(); ++i)
      if (d.runs[i].start != doc_.runs[i].start || d.runs[i].length != doc_.runs[i].length ||
          !(d.runs[i].format == doc_.runs[i].format))
        changed = true;
  doc_ = std::move(d);
  // A caret of -1 keeps the present position, moved back to the end if the new text is shorter.
  // The selection and any format chosen for typing are dropped, since they belonged to the old
  // document.
  selStart = std::clamp(caret >= 0 ? caret : selStart, 0, chars(doc_.text));
  selLength = 0;
  typingSet_ = false;
  touch();
  if (changed) fire(onChange);
}

}  // namespace forms
