/*
 * Writes the state of the running windows as one JSON document. dumpState walks the run time from
 * the active window through forms, controls and menus, then adds the pending pop-up, the message
 * boxes, the last print job and the run-time errors. It writes through Writer, which streams
 * straight to the output and remembers only the levels still open, so calls must come in document
 * order and each begin needs its end. Colours pass through colorText, which the runner's messages
 * use as well.
 */
#include "script/dump.h"

#include <cstdio>
#include <vector>

#include "forms/forms.h"
#include "script/vocabulary.h"

namespace script {

// Goes through the bytes once. ASCII is settled byte by byte; a byte of 0x80 or more is first
// tried as the start of a whole UTF-8 sequence and escaped alone when that fails.
std::string jsonString(std::string_view s) {
  std::string out = "\"";
  std::size_t i = 0;
  // Callers pass the value of one byte, so the escape is six characters and a terminator, which
  // fits the buffer.
  auto hex = [&out](unsigned v) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "\\u%04X", v);
    out += buf;
  };
  while (i < s.size()) {
    auto b = static_cast<unsigned char>(s[i]);
    if (b == '"' || b == '\\') {
      out += '\\';
      out += char(b);
      ++i;
    } else if (b == '\n') {
      out += "\\n", ++i;
    } else if (b == '\r') {
      out += "\\r", ++i;
    } else if (b == '\t') {
      out += "\\t", ++i;
    } else if (b < 0x20 || b == 0x7F) {
      hex(b), ++i;
    } else if (b < 0x80) {
      out += char(b), ++i;
    } else {
      // The lead byte gives the length: 0xC3 gives 2, 0xE2 gives 3, 0xF0 gives 4. 0xC0 and 0xC1
      // could only start overlong forms of ASCII, and lead bytes above 0xF4 lie past the last
      // Unicode character, so they get 0, as does a continuation byte standing alone.
      std::size_t n = (b & 0xE0) == 0xC0 && b >= 0xC2   ? 2
                      : (b & 0xF0) == 0xE0              ? 3
                      : (b & 0xF8) == 0xF0 && b <= 0xF4 ? 4
                                                        : 0;
      // The size test comes first, so a text that stops inside a character is not read past its
      // end. Its lead byte is then escaped and the bytes after it are looked at one by one.
      bool ok = n > 0 && i + n <= s.size();
      for (std::size_t k = 1; ok && k < n; ++k) ok = (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
      if (ok) {
        out += s.substr(i, n);
        i += n;
      } else {
        hex(b), ++i;  // a stray byte, shown as the code page's character of that value
      }
    }
  }
  out += '"';
  return out;
}

// Red comes first, the order parseColor reads, so a dumped colour can be copied into an expect
// color line.
std::string colorText(unsigned color) {
  return std::to_string(forms::redOf(color)) + "," + std::to_string(forms::greenOf(color)) + "," +
         std::to_string(forms::blueOf(color));
}

namespace {

// A small pretty-printing JSON writer: objects and arrays nest, commas are placed for us.
class Writer {
 public:
  explicit Writer(std::ostream& o) : o_(o) {}
  void beginObject(std::string_view key = {}) { open(key, '{'); }
  void endObject() { close('}'); }
  void beginArray(std::string_view key = {}) { open(key, '['); }
  void endArray() { close(']'); }
  // item writes the comma, the line break and the key; the comma operator guarantees that this
  // happens before the value goes out.
  void str(std::string_view key, std::string_view v) { item(key), o_ << jsonString(v); }
  void num(std::string_view key, long long v) { item(key), o_ << v; }
  void boolean(std::string_view key, bool v) { item(key), o_ << (v ? "true" : "false"); }
  void null(std::string_view key) { item(key), o_ << "null"; }

 private:
  // Runs before each value, nested ones included. The outermost value gets nothing in front; a
  // member gets a comma unless it is the first of its level, then a new line with two spaces for
  // each open level.
  void item(std::string_view key) {
    if (!first_.empty()) {
      if (!first_.back()) o_ << ',';
      first_.back() = false;
      o_ << '\n' << std::string(2 * first_.size(), ' ');
    }
    if (!key.empty()) o_ << jsonString(key) << ": ";
  }
  // The bracket is a member of the level around it, so item must run before the new level is
  // pushed.
  void open(std::string_view key, char c) {
    item(key);
    o_ << c;
    first_.push_back(true);
  }
  // The level is popped before indenting, so the bracket lines up with the line that opened it; a
  // level without members closes on the same line as {} or []. There must be an open level, since
  // back() of an empty vector is undefined.
  void close(char c) {
    bool empty = first_.back();
    first_.pop_back();
    if (!empty) o_ << '\n' << std::string(2 * first_.size(), ' ');
    o_ << c;
    if (first_.empty()) o_ << '\n';
  }
  std::ostream& o_;
  // One entry for each open object or array, true until its first member is written. The size is
  // the indentation depth.
  std::vector<bool> first_;
};

std::string refOf(const forms::Control& c) { return c.form().name() + "." + c.fullName(); }

// An item with a negative index is written without parentheses; index 2 gives FORM.NAME(2), which
// parseName reads back.
std::string menuRef(const forms::MenuItem& m) {
  std::string r = m.form().name() + "." + m.name();
  if (m.index() >= 0) r += "(" + std::to_string(m.index()) + ")";
  return r;
}

// Combo boxes are passed here too, which works because ComboBox derives from ListBox.
void writeItems(Writer& w, const forms::ListBox& l) {
  w.beginArray("items");
  for (const auto& it : l.items()) w.str({}, it.text);
  w.endArray();
  w.num("listIndex", l.listIndex());
}

void writeGrid(Writer& w, const forms::FlexGrid& g) {
  w.num("rows", g.rows());
  w.num("cols", g.cols());
  w.num("fixedRows", g.fixedRows);
  w.num("fixedCols", g.fixedCols);
  w.num("row", g.row());
  w.num("col", g.col());
  w.num("rowSel", g.rowSel());
  w.num("colSel", g.colSel());
  w.beginArray("cells");
  for (int r = 0; r < g.rows(); ++r)
    for (int c = 0; c < g.cols(); ++c) {
      const forms::Cell* cell = g.cell(r, c);
      if (!cell) continue;
      // Cells with neither text nor a colour of their own are left out. A cell missing from the
      // list is therefore an empty one, and rows and cols still give the full size.
      if (cell->text.empty() && !cell->back && !cell->fore) continue;
      w.beginObject();
      w.num("row", r);
      w.num("col", c);
      w.str("text", cell->text);
      // A cell listed for its text may have no colour of its own, so the colours are asked of the
      // grid and not read from the cell.
      w.str("back", colorText(g.cellBack(r, c)));
      w.str("fore", colorText(g.cellFore(r, c)));
      w.endObject();
    }
  w.endArray();
}

// Writes what controls have in common, then what the type adds. The casts rely on type() naming
// the real class, so a new case must pair each type with its own class or a base of it.
void writeControl(Writer& w, const forms::Control& c) {
  using T = forms::ControlType;
  w.beginObject();
  w.str("ref", refOf(c));
  w.str("type", forms::typeName(c.type()));
  w.str("name", c.name());
  w.num("index", c.index());
  w.boolean("visible", c.shown());
  w.boolean("enabled", c.usable());
  w.str("back", colorText(c.backColor()));
  w.str("fore", colorText(c.foreColor()));
  // Written only when true, like locked and a menu's checked: a missing key means no.
  if (c.hasFocus()) w.boolean("focus", true);
  switch (c.type()) {
    case T::TextBox:
    case T::MaskEdBox: {
      auto& t = static_cast<const forms::TextBox&>(c);
      w.str("text", t.text());
      if (c.type() == T::MaskEdBox) w.str("mask", static_cast<const forms::MaskEdBox&>(c).mask());
      if (t.locked) w.boolean("locked", true);
      break;
    }
    case T::ComboBox: {
      auto& b = static_cast<const forms::ComboBox&>(c);
      w.str("text", b.text());
      writeItems(w, b);
      break;
    }
    case T::ListBox: {
      auto& l = static_cast<const forms::ListBox&>(c);
      w.str("text", l.text());
      writeItems(w, l);
      break;
    }
    case T::CheckBox:
      w.str("caption", c.caption());
      w.num("value", static_cast<const forms::CheckBox&>(c).value());
      break;
    case T::OptionButton:
      w.str("caption", c.caption());
      // Written as 1 or 0, the numbers expect value compares with.
      w.num("value", static_cast<const forms::OptionButton&>(c).value() ? 1 : 0);
      break;
    case T::HScrollBar: {
      auto& s = static_cast<const forms::HScrollBar&>(c);
      w.num("value", s.value());
      w.num("min", s.min);
      w.num("max", s.max);
      break;
    }
    case T::Timer: {
      auto& t = static_cast<const forms::Timer&>(c);
      w.num("interval", t.interval);
      w.boolean("running", t.running());
      break;
    }
    case T::FlexGrid: writeGrid(w, static_cast<const forms::FlexGrid&>(c)); break;
    case T::MonthView: {
      auto d = static_cast<const forms::MonthView&>(c).value();
      // A date with year 0 is written as an empty text, as windowText does for expect text.
      w.str("value", d.year ? base::formatDate(d) : "");
      break;
    }
    case T::RichTextBox: w.str("text", static_cast<const forms::RichTextBox&>(c).text()); break;
    case T::DriveList: w.str("text", static_cast<const forms::DriveList&>(c).drive()); break;
    case T::StatusBar: {
      w.beginArray("panels");
      for (const auto& p : static_cast<const forms::StatusBar&>(c).panels) w.str({}, p);
      w.endArray();
      break;
    }
    case T::Chart: {
      auto& ch = static_cast<const forms::Chart&>(c);
      w.str("title", ch.title);
      w.beginArray("labels");
      for (const auto& l : ch.labels) w.str({}, l);
      w.endArray();
      w.beginArray("series");
      for (const auto& s : ch.series) {
        w.beginObject();
        w.str("legend", s.legend);
        w.beginArray("values");
        // The values go out as strings made by numberText, not as JSON numbers.
        for (double v : s.values) w.str({}, base::numberText(v));
        w.endArray();
        w.endObject();
      }
      w.endArray();
      break;
    }
    case T::Picture:
      w.str("caption", c.caption());
      w.str("picture", static_cast<const forms::Picture&>(c).picture);
      break;
    default: w.str("caption", c.caption()); break;
  }
  w.endObject();
}

// Calls itself for the items below. Hidden items are written too, with visible telling them apart.
void writeMenu(Writer& w, const forms::MenuItem& m) {
  w.beginObject();
  w.str("ref", menuRef(m));
  w.str("name", m.name());
  w.num("index", m.index());
  w.str("caption", m.caption());
  w.boolean("visible", m.visible());
  w.boolean("enabled", m.enabled());
  if (m.checked()) w.boolean("checked", true);
  if (!m.children().empty()) {
    w.beginArray("items");
    for (const auto& child : m.children()) writeMenu(w, *child);
    w.endArray();
  }
  w.endObject();
}

}  // namespace

void dumpState(std::ostream& out) {
  auto& rt = forms::rt();
  Writer w(out);
  w.beginObject();
  if (rt.activeForm())
    w.str("active", rt.activeForm()->name());
  else
    w.null("active");
  w.beginArray("forms");
  // Windows that are loaded but not shown are listed as well, with visible false.
  for (forms::Form* f : rt.loadedForms()) {
    w.beginObject();
    w.str("name", f->name());
    w.str("caption", f->caption());
    w.boolean("visible", f->visible());
    w.boolean("active", f == rt.activeForm());
    if (f->activeControl())
      w.str("focus", refOf(*f->activeControl()));
    else
      w.null("focus");
    w.beginArray("controls");
    for (const forms::Control* c : f->controls()) writeControl(w, *c);
    w.endArray();
    w.beginArray("menus");
    for (const auto& m : f->menuBar().children()) writeMenu(w, *m);
    w.endArray();
    w.endObject();
  }
  w.endArray();
  if (forms::MenuItem* p = rt.pendingPopup()) {
    w.beginArray("popup");
    // Hidden items are skipped and a separator becomes "-", the form popupItems gives, so the list
    // can be copied into an expect popup line.
    for (const auto& item : p->children())
      if (item->visible()) w.str({}, item->isSeparator() ? "-" : item->caption());
    w.endArray();
  } else {
    w.null("popup");
  }
  // Every message box since the start, and the texts of the last print job, to copy into checks.
  w.beginArray("messageBoxes");
  for (const auto& b : rt.messageBoxes()) {
    w.beginObject();
    w.str("text", b.text);
    w.str("title", b.title);
    w.str("buttons", nameOf(ButtonNames, b.buttons));
    w.str("icon", nameOf(IconNames, b.icon));
    w.num("default", b.defaultButton);
    w.endObject();
  }
  w.endArray();
  if (!rt.printJobs().empty()) {
    w.beginArray("printed");
    for (const auto& page : rt.printJobs().back().pages) {
      w.beginArray();
      for (const auto& run : page.texts) w.str({}, run.text);
      w.endArray();
    }
    w.endArray();
  } else {
    w.null("printed");
  }
  w.beginArray("errors");
  for (const auto& e : rt.errors()) w.str({}, e);
  w.endArray();
  w.endObject();
}

}  // namespace script
