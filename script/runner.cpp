/*
 * Plays a journey script against the program's windows and stops at the first line that cannot be
 * done or whose check is not met. Runner::run resets the run time and builds a State for the one
 * script; State::run lexes each line and execute finds its handler by name. Handlers turn names
 * into Targets, refuse what is out of reach and pass the input on through deliver or the driver.
 * What the program shows comes back through ScriptFrontend, whose records the expect checks read.
 * A refusal is thrown as Failure and becomes the Outcome; runMain is the command line around all
 * this.
 */
#include "script/runner.h"

#include <stdlib.h>

#include <algorithm>
#include <charconv>
#include <deque>
#include <fstream>
#include <ostream>
#include <map>
#include <sstream>
#include <system_error>

#include "session/session.h"
#include "app/program.h"
#include "forms/forms.h"
#include "script/cuts.h"
#include "script/dump.h"
#include "script/lexer.h"
#include "script/vocabulary.h"
#include "store/files.h"
#include "store/folder_lock.h"

namespace fs = std::filesystem;

namespace script {
namespace {

// A command that cannot be done or a check that is not met: ends the script at its line.
struct Failure {
  std::string message;
};
// Never returns, so functions such as openForm and yesNo can end in it without a value. Failure is
// not a std::exception, which lets State::run tell the script's own failures from exceptions
// thrown by the program.
[[noreturn]] void fail(std::string message) { throw Failure{std::move(message)}; }

std::string quote(std::string_view s) { return "\"" + escape(s) + "\""; }

// Set before each script, so that its dates do not depend on the day it is run. A today line
// without a time also goes back to DefaultTime.
const base::Date DefaultDate{2024, 3, 15};
const base::Time DefaultTime{10, 0, 0};

// ---- message box vocabulary ------------------------------------------------------------------

struct AnswerName {
  const char* name;
  int code;
};
// Read in both directions: cmdAnswer goes from name to code and answerName from code to name.
// cmdAnswer takes 0 for "not found", so an answer with code 0 could not be queued.
constexpr AnswerName Answers[] = {{"OK", forms::mb::OK},         {"Cancel", forms::mb::Cancel},
                                  {"Abort", forms::mb::Abort},   {"Retry", forms::mb::Retry},
                                  {"Ignore", forms::mb::Ignore}, {"Yes", forms::mb::Yes},
                                  {"No", forms::mb::No}};

// Changes A to Z only, whatever the locale; the bytes of UTF-8 characters stay as they are.
std::string lowerAscii(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return s;
}

const char* answerName(int code) {
  for (const auto& a : Answers)
    if (a.code == code) return a.name;
  return "?";
}

// The answers a box with those buttons can give.
std::vector<int> answersOf(int buttons) {
  using namespace forms::mb;
  switch (buttons) {
    case OKCancel: return {OK, Cancel};
    case AbortRetryIgnore: return {Abort, Retry, Ignore};
    case YesNoCancel: return {Yes, No, Cancel};
    case YesNo: return {Yes, No};
    case RetryCancel: return {Retry, Cancel};
    // Any other button code is treated as a box with OK alone.
    default: return {OK};
  }
}

template <std::size_t N>
int codeOf(const NamedCode (&table)[N], const std::string& name) {
  // Only the given name is lowered, so the table must hold its names in lower case. The result is
  // -1 when none matches.
  for (const auto& [n, code] : table)
    if (lowerAscii(name) == n) return code;
  return -1;
}

// ---- keys ------------------------------------------------------------------------------------

int keyCode(const std::string& name) {
  // Key names must match exactly, case included: Enter is found, enter is not.
  static const std::map<std::string, int> keys = {
      {"Enter", forms::key::Return},      {"Tab", forms::key::Tab},       {"Backspace", forms::key::Back},
      {"Delete", forms::key::Delete},     {"Escape", forms::key::Escape}, {"Up", forms::key::Up},
      {"Down", forms::key::Down},         {"Left", forms::key::Left},     {"Right", forms::key::Right},
      {"Home", forms::key::Home},         {"End", forms::key::End},       {"PageUp", forms::key::PageUp},
      {"PageDown", forms::key::PageDown}, {"Space", forms::key::Space}};
  auto it = keys.find(name);
  if (it != keys.end()) return it->second;
  // F1 to F12. The number must fill the rest of the name, so F1x is refused, as is F13 by the
  // range. F5 gives forms::key::F1 + 4, which relies on the codes of the function keys following
  // one another.
  if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
    int n = 0;
    auto [p, ec] = std::from_chars(name.data() + 1, name.data() + name.size(), n);
    if (ec == std::errc() && p == name.data() + name.size() && n >= 1 && n <= 12)
      return forms::key::F1 + n - 1;
  }
  return -1;
}

// ---- the front end of the runner -----------------------------------------------------------

struct QueuedAnswer {
  int code;
  // The line of the answer command, for the messages about an answer that does not fit or is never
  // used.
  int line;
};

struct ShownBox {
  forms::MessageBoxRequest request;
  int answer = 0;
};

// Answers at once what the program asks and records what it does. Faults found here are not thrown
// through the program's handler, which is still running; they go into problems, and State::run
// fails the script once the command is over.
class ScriptFrontend : public forms::Frontend {
 public:
  // Taken from the front by messageBox. State::run puts a saved copy back before each play of an
  // action, and answers left at the end fail the script.
  std::deque<QueuedAnswer> answers;
  std::vector<ShownBox> boxes;
  // Index of the next box expect msgbox will look at; the boxes before it have been checked. It
  // never passes the size of boxes.
  std::size_t checkedBoxes = 0;
  bool printerOk = true;
  std::vector<forms::PrintJob> jobs;
  // Counts from the start of the script; State::beepsChecked marks how many have been checked.
  int beeps = 0;
  std::vector<std::string> opened;
  std::vector<std::string> problems;  // what went wrong inside a handler, reported after the command
  // Set when the program ends by itself. cmdStart clears it, and programRunning reads it.
  bool ended = false;

  int messageBox(const forms::MessageBoxRequest& r) override {
    // With no answer queued, or one the box cannot give, the box gets its default answer and the
    // program goes on. A script needs an answer line only where it wants another button.
    int answer = r.defaultAnswer();
    if (!answers.empty()) {
      // An answer that does not fit the box stays for the next one (a start played again after a
      // cut first says the save it took back, then asks the question the answer was queued for).
      const QueuedAnswer a = answers.front();
      auto possible = answersOf(r.buttons);
      if (std::find(possible.begin(), possible.end(), a.code) != possible.end()) {
        answers.pop_front();
        answer = a.code;
      } else {
        problems.push_back("the answer " + std::string(answerName(a.code)) + " (line " +
                           std::to_string(a.line) + ") does not fit the message box " + quote(r.text) +
                           " with buttons " + nameOf(ButtonNames, r.buttons));
      }
    }
    // Recorded whatever the answer was, in the order shown, which is the order expect msgbox goes
    // through them.
    boxes.push_back({r, answer});
    return answer;
  }
  bool printerDialog(int& copies) override {
    (void)copies;
    // The number of copies stays as the program passed it; only the printer command decides
    // between ok and cancel.
    return printerOk;
  }
  // Every printout of a journey is also checked for a spoilt page: texts drawn over one
  // another, crossed by a rule or running off the sheet fail the journey.
  void printJob(const forms::PrintJob& job) override {
    jobs.push_back(job);
    for (const std::string& fault : forms::pageFaults(job)) problems.push_back("printed " + fault);
  }
  void beep() override { ++beeps; }
  // Another program is never really started from a journey: the document or link it would have
  // opened is recorded as opened.
  bool startProgram(forms::Program program, const std::string& argument,
                    const std::function<void()>& failedLater) override {
    (void)program, (void)failedLater;
    opened.push_back(argument);
    return true;
  }
  void programEnded() override { ended = true; }
};

// ---- names -----------------------------------------------------------------------------------

struct Name {
  std::string form;
  std::string control;  // empty: the form itself
  // -1 when no index was written.
  int index = -1;
  std::string text;  // as written
};

// Reads a whole number that must fill the text: "+5" gives 5, while "5x" and an empty text fail.
// from_chars does not take a plus sign, so it is skipped by hand. The value is read as long long
// first, so one that does not fit 32 bits is refused instead of being cut.
int parseInt(const std::string& s, const char* what) {
  long long v = 0;
  const char* b = s.data();
  const char* e = s.data() + s.size();
  if (b != e && *b == '+') ++b;
  auto [p, ec] = std::from_chars(b, e, v);
  if (s.empty() || ec != std::errc() || p != e || v < INT32_MIN || v > INT32_MAX)
    fail(std::string("expected ") + what + ", found " + quote(s));
  return int(v);
}

// Splits at the first dot: Main.Cell(3) gives form Main, control Cell and index 3, and Main alone
// leaves the control empty. Callers must test for an empty control themselves, since some want it
// and some refuse it.
Name parseName(const Word& w) {
  Name n;
  n.text = w.plain;
  if (w.quoted) fail("expected a window or control name, found the quoted string " + quote(w.plain));
  auto dot = w.plain.find('.');
  n.form = w.plain.substr(0, dot);
  if (n.form.empty()) fail("expected a window name before the dot in " + quote(w.plain));
  if (dot == std::string::npos) return n;
  std::string rest = w.plain.substr(dot + 1);
  auto paren = rest.find('(');
  if (paren != std::string::npos) {
    // The second test refuses empty parentheses. For A() paren is 1 and the size 3, so 3 > 2
    // fails; for A(0) the size is 4, and 3 > 3 lets it pass.
    if (rest.back() != ')' || paren + 2 > rest.size() - 1)
      fail("a control index is written NAME(INDEX), found " + quote(w.plain));
    n.index = parseInt(rest.substr(paren + 1, rest.size() - paren - 2), "a control index");
    rest = rest.substr(0, paren);
  }
  // The index is already cut off, so a dot or parenthesis found now is one too many.
  if (rest.empty() || rest.find_first_of(".()") != std::string::npos)
    fail("expected FORM.CONTROL or FORM.CONTROL(INDEX), found " + quote(w.plain));
  n.control = rest;
  return n;
}

// resolveIn sets exactly one of control and menu, so code that finds no control may use the menu
// item. The pointers are looked up again for each command and must not be kept, as a window may be
// unloaded in between.
struct Target {
  forms::Form* form = nullptr;
  forms::Control* control = nullptr;
  forms::MenuItem* menu = nullptr;
  std::string ref;
};

// A loaded form by name; a form that is not loaded is never loaded by the runner.
forms::Form& openForm(const std::string& name) {
  auto& rt = forms::rt();
  // find knows the loaded windows and isRegistered the names the program has, so a misspelt name
  // and a closed window get different messages.
  if (forms::Form* f = rt.find(name)) return *f;
  if (!rt.isRegistered(name)) fail("the program has no window named " + quote(name));
  fail("window " + name + " is not open");
}

Target resolveIn(forms::Form& f, const Name& n) {
  Target t;
  t.form = &f;
  t.ref = n.text;
  // Controls are looked up first, so a control hides a menu item of the same name and index.
  t.control = f.findControl(n.control, n.index);
  if (!t.control) t.menu = f.findMenu(n.control, n.index);
  if (!t.control && !t.menu) {
    std::string what = n.control + (n.index >= 0 ? "(" + std::to_string(n.index) + ")" : "");
    fail("window " + n.form + " has no control or menu item " + what);
  }
  return t;
}

// For commands that act on something inside a window; a window name alone is refused here.
Target resolve(const Word& w) {
  Name n = parseName(w);
  if (n.control.empty()) fail("expected FORM.CONTROL, found the window name " + quote(w.plain));
  return resolveIn(openForm(n.form), n);
}

bool menuReachable(const forms::MenuItem& m) {
  forms::MenuItem* popup = forms::rt().pendingPopup();
  // Climbs from the item through the menus above it, each of which must be visible and enabled.
  // The topmost node, the one without a parent, is not tested. On reaching the shown pop-up the
  // climb stops before testing it, so a pop-up menu that is itself hidden does not put its items
  // out of reach.
  for (const forms::MenuItem* p = &m; p && p->parent(); p = p->parent()) {
    if (p == popup) return true;  // the items of a shown pop-up menu are within reach
    if (!p->visible() || !p->enabled()) return false;
  }
  return true;
}

// Gives the control as T when its type is one of those listed. The cast itself is not checked, so
// each listed type must be T or derive from it, as ComboBox does from ListBox in cmdChoose.
template <class T>
T& as(const Target& t, std::initializer_list<forms::ControlType> types, const char* what) {
  if (t.control)
    for (auto ty : types)
      if (t.control->type() == ty) return static_cast<T&>(*t.control);
  std::string found = t.control ? forms::typeName(t.control->type()) : "menu item";
  fail(t.ref + " is a " + found + ", not " + what);
}

forms::FlexGrid& grid(const Target& t) {
  return as<forms::FlexGrid>(t, {forms::ControlType::FlexGrid}, "a grid");
}

// Rows and columns count from 0, fixed ones included, so in a grid of 4 rows the last is row 3.
// Handlers call this before they read or click a cell.
void checkCell(const forms::FlexGrid& g, const std::string& ref, int row, int col) {
  if (row < 0 || row >= g.rows())
    fail("row " + std::to_string(row) + " is outside " + ref + ", which has " + std::to_string(g.rows()) +
         " rows");
  if (col < 0 || col >= g.cols())
    fail("column " + std::to_string(col) + " is outside " + ref + ", which has " + std::to_string(g.cols()) +
         " columns");
}

// A grid's column as a journey names it: its number, or its title in quotes (the column whose
// title row reads it; a title no column or several columns have fails).
int parseColumn(const forms::FlexGrid& g, const std::string& ref, const Word& w) {
  // A number is not compared with the grid's size here; callers follow up with checkCell.
  if (!w.quoted) return parseInt(w.plain, "a column number");
  int found = -1, titled = 0;
  for (int c = 0; c < g.cols(); ++c)
    if (g.rows() > 0 && g.textMatrix(0, c) == w.utf8()) {
      if (found < 0) found = c;
      ++titled;
    }
  if (titled == 0) fail("no column of " + ref + " is titled " + quote(w.utf8()));
  if (titled > 1) fail(std::to_string(titled) + " columns of " + ref + " are titled " + quote(w.utf8()));
  return found;
}

// A person can only act on what is on screen and enabled.
forms::Control& actionable(const Target& t) {
  // Past these tests the control is not null, is shown and is enabled. cmdClick deals with menu
  // items before it gets this far.
  if (!t.control) fail(t.ref + " is a menu item; only click reaches menu items");
  if (!t.control->shown()) fail("cannot reach " + t.ref + ": it is not visible");
  if (!t.control->usable()) fail("cannot reach " + t.ref + ": it is disabled");
  return *t.control;
}

bool yesNo(const Word& w) {
  std::string v = lowerAscii(w.plain);
  if (v == "yes") return true;
  if (v == "no") return false;
  fail("expected yes or no, found " + quote(w.plain));
}

std::string windowText(const Target& t) {
  using T = forms::ControlType;
  // Menu items, and controls without a case below, are read by their caption. The target must hold
  // a menu item or a control, as resolveIn guarantees.
  if (t.menu) return t.menu->caption();
  const forms::Control& c = *t.control;
  switch (c.type()) {
    case T::TextBox:
    case T::MaskEdBox: return static_cast<const forms::TextBox&>(c).text();
    case T::ComboBox: return static_cast<const forms::ComboBox&>(c).text();
    case T::ListBox: return static_cast<const forms::ListBox&>(c).text();
    case T::RichTextBox: return static_cast<const forms::RichTextBox&>(c).text();
    case T::DriveList: return static_cast<const forms::DriveList&>(c).drive();
    case T::FlexGrid: return static_cast<const forms::FlexGrid&>(c).text();
    case T::MonthView: {
      auto d = static_cast<const forms::MonthView&>(c).value();
      return d.year ? base::formatDate(d) : "";
    }
    default: return c.caption();
  }
}

// Puts each item in quotes with a blank between; an empty list reads "nothing", so the message
// still says what was found.
std::string listText(const std::vector<std::string>& items) {
  std::string s;
  for (const auto& i : items) s += (s.empty() ? "" : " ") + quote(i);
  return s.empty() ? "nothing" : s;
}

// The visible items in menu order, with "-" for a separator. expect popup compares with this list,
// so its line must write the separators too.
std::vector<std::string> popupItems(const forms::MenuItem& m) {
  std::vector<std::string> items;
  for (const auto& c : m.children())
    if (c->visible()) items.push_back(c->isSeparator() ? "-" : c->caption());
  return items;
}

forms::Color parseColor(const std::string& s) {
  int parts[3];
  std::size_t pos = 0;
  for (int k = 0; k < 3; ++k) {
    // The first two parts end at a comma and the third takes all that is left. "1,2" fails for
    // want of a comma, and "1,2,3,4" fails because "3,4" is not a number.
    std::size_t end = k < 2 ? s.find(',', pos) : s.size();
    if (end == std::string::npos) fail("a colour is written R,G,B, found " + quote(s));
    parts[k] = parseInt(s.substr(pos, end - pos), "a colour R,G,B");
    if (parts[k] < 0 || parts[k] > 255) fail("colour components go from 0 to 255, found " + quote(s));
    pos = end + 1;
  }
  return forms::RGB(parts[0], parts[1], parts[2]);
}

}  // namespace

// ---- the runner --------------------------------------------------------------------------

struct Runner::State {
  // The Runner owns this State and outlives it. Its hooks (driver, starter, aroundAction) are
  // looked at each time they are needed.
  Runner& runner;
  // The run time or the driver refers to this object while the script plays, so Runner::run must
  // take the front end away before it drops the State.
  ScriptFrontend fe;
  // folder copy starts from here; for a script read from a file this is the folder it lies in.
  fs::path baseDir;
  fs::path folder;                // the data folder of `start` and of file commands
  std::vector<fs::path> folders;  // every folder this script made
  // Set by cmdStart, cleared by cmdEnd or by a start that returns false. It stays true when the
  // program ends by itself, so ask programRunning instead.
  bool running = false;
  // The value of fe.beeps at the last expect beeps; the next one counts from here.
  int beepsChecked = 0;
  // How many entries of the run time's error list collectErrors has already taken.
  std::size_t errorsSeen = 0;
  std::vector<std::string> newErrors;  // reported by the last command, not yet expected
  // The line that left run-time errors behind. The failure is noticed only at a later line or at
  // the end, but is reported here.
  int errorLine = 0;
  // The line being played, counted from 1. It goes into the Outcome when a Failure is caught, so
  // code that blames an earlier line must set it before calling fail.
  int line = 0;

  explicit State(Runner& r) : runner(r) {}

  using Words = std::vector<Word>;
  using Handler = void (State::*)(const Words&);

  // One input of a person: through the driver's desktop when there is one, else at once.
  void deliver(const std::function<void()>& action) {
    // The handlers pass lambdas that refer to their local variables, so a driver must have run the
    // action by the time input returns. cmdStart even reads a result from it.
    if (runner.driver)
      runner.driver->input(action);
    else
      action();
  }

  // Counts the words after the first. A check receives its words from its own name on, so its
  // limits leave out the word expect.
  static void arity(const Words& w, std::size_t min, std::size_t max, const char* usage) {
    std::size_t n = w.size() - 1;
    if (n < min || n > max) fail(std::string("usage: ") + usage);
  }

  // ---- data folder ------------------------------------------------------------------------
  fs::path makeFolder() {
    const char* tmp = getenv("TMPDIR");
    std::string templ = (tmp && *tmp ? std::string(tmp) : std::string("/tmp")) + "/telmaro-journey-XXXXXX";
    // mkdtemp writes the name it chose over the six X, so it needs a writable copy that ends in a
    // zero byte.
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) fail("cannot create a temporary folder from " + templ);
    fs::path p(buf.data());
    // The list is for Runner::run, which removes or keeps the folders at the end. folder is always
    // the latest one, so file commands and checks move to it after another folder line.
    folders.push_back(p);
    folder = p;
    return p;
  }

  // Takes a path relative to the data folder, with either kind of slash: \Data\a.txt becomes
  // Data/a.txt under the folder. The leading slashes must go, since joining an absolute path with
  // / would replace the folder instead of extending it.
  fs::path dataPath(const Word& w) const {
    if (folder.empty()) fail("no data folder yet: write folder new, folder bare or folder copy first");
    std::string rel = w.plain;
    std::replace(rel.begin(), rel.end(), '\\', '/');
    while (!rel.empty() && rel.front() == '/') rel.erase(rel.begin());
    if (rel.empty()) fail("expected a file path, found " + quote(w.plain));
    return folder / fs::path(rel);
  }

  std::string readData(const Word& w) const {
    fs::path p = dataPath(w);
    std::error_code ec;
    if (!fs::is_regular_file(p, ec)) fail("file " + w.plain + " does not exist");
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    // An empty file sets the fail bit of ss, not that of in, so it is read as an empty text and
    // not reported as unreadable.
    if (!in) fail("cannot read file " + w.plain);
    return ss.str();
  }

  void cmdFolder(const Words& w) {
    arity(w, 1, 2, "folder new | folder bare | folder copy DIR");
    const std::string& kind = w[1].plain;
    if (kind == "new" || kind == "bare") {
      arity(w, 1, 1, "folder new | folder bare");
      fs::path p = makeFolder();
      // This file is the whole difference between new and bare, which leaves the folder empty.
      if (kind == "new") {
        std::ofstream out(p / "Init.fic", std::ios::binary);
        out << "0\r\n";
        if (!out) fail("cannot write Init.fic in " + p.string());
      }
    } else if (kind == "copy") {
      arity(w, 2, 2, "folder copy DIR");
      // An absolute DIR replaces baseDir, by the rule of the path operator. The source is tested
      // before makeFolder, so a wrong name leaves no empty folder behind.
      fs::path src = baseDir / fs::path(w[2].plain);
      std::error_code ec;
      if (!fs::is_directory(src, ec)) fail("folder " + src.string() + " does not exist");
      fs::path p = makeFolder();
      fs::copy(src, p, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
      if (ec) fail("cannot copy " + src.string() + ": " + ec.message());
    } else {
      fail("usage: folder new | folder bare | folder copy DIR; found " + quote(kind));
    }
  }

  void cmdFile(const Words& w) {
    arity(w, 2, 2, "file PATH \"content\"");
    fs::path p = dataPath(w[1]);
    std::error_code ec;
    // Lets PATH name a subfolder that does not exist yet. The error code is not looked at, because
    // the file below cannot be opened without its folder and that is reported.
    fs::create_directories(p.parent_path(), ec);
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    // The content goes out in the code page, with \xHH bytes as written, the same conversion
    // expect file uses.
    std::string bytes = w[2].bytes();
    out.write(bytes.data(), std::streamsize(bytes.size()));
    if (!out) fail("cannot write file " + w[1].plain);
  }

  void cmdToday(const Words& w) {
    arity(w, 1, 2, "today DD/MM/YYYY [HH:MM:SS]");
    auto d = base::parseDate(w[1].plain);
    if (!d) fail("expected a date DD/MM/YYYY, found " + quote(w[1].plain));
    base::Time t = DefaultTime;
    if (w.size() == 3) {
      const std::string& s = w[2].plain;
      // The length is tested first and each later test is skipped once ok is false, so a shorter
      // text is never read past its end. 09:05:00 gives 9, 5 and 0; the ranges are tested after
      // the digits.
      bool ok = s.size() == 8 && s[2] == ':' && s[5] == ':';
      for (unsigned k : {0u, 1u, 3u, 4u, 6u, 7u}) ok = ok && s[k] >= '0' && s[k] <= '9';
      if (ok)
        t = {(s[0] - '0') * 10 + s[1] - '0', (s[3] - '0') * 10 + s[4] - '0', (s[6] - '0') * 10 + s[7] - '0'};
      if (!ok || t.hour > 23 || t.minute > 59 || t.second > 59)
        fail("expected a time HH:MM:SS, found " + quote(s));
    }
    forms::rt().setClock(*d, t);
  }

  // All three must hold: the script started the program, the front end was not told of its end,
  // and the run time has not ended. After the program closes itself a new start is allowed without
  // an end line.
  bool programRunning() const { return running && !fe.ended && !forms::rt().ended(); }

  void cmdStart(const Words& w) {
    arity(w, 0, 0, "start");
    if (folder.empty()) fail("no data folder yet: write folder new, folder bare or folder copy first");
    if (programRunning()) fail("the program is already running; write end before starting it again");
    // As the program does, the data folder is reached through store/ alone (not as the working
    // directory).
    store::setRoot(folder);
    store::unlockDataFolder();  // an earlier run is over: its process is gone
    // Cleared before the start and not after it, so a program that ends itself while starting is
    // still seen as ended.
    fe.ended = false;
    errorsSeen = 0;  // a start forgets the errors of an earlier run
    running = true;
    bool started = true;
    // A starter set on the Runner takes the place of app::startProgram and counts as started,
    // since it gives no result.
    deliver([&] {
      if (runner.starter)
        runner.starter(folder);
      else
        started = app::startProgram(folder);
    });
    // A start that returns false does not fail the script: it goes on without a running program,
    // so a check can look at what was shown and another start may follow.
    if (!started) running = false;
  }

  // A kill: nothing runs, and the folder's lock goes with the process.
  void cmdEnd(const Words& w) {
    arity(w, 0, 0, "end");
    deliver([&] { forms::rt().end(false); });
    // The runner's own process lives on after the program's end, so the lock has to be given back
    // by hand or the next start would meet it.
    store::unlockDataFolder();
    running = false;
  }

  // ---- acting -----------------------------------------------------------------------------
  void cmdClick(const Words& w) {
    // Four words name a grid cell. Any other count goes on to arity, where a row without a column
    // gets the usage text.
    if (w.size() == 4) {
      Target t = resolve(w[1]);
      forms::FlexGrid* g = nullptr;
      int row = 0, col = 0;
      cellArgs(w, 2, t, g, row, col);
      deliver([&] { forms::rt().gridClick(*g, row, col); });
      return;
    }
    arity(w, 1, 1, "click FORM.CONTROL [ROW COL]");
    Target t = resolve(w[1]);
    if (t.menu) {
      // The reason is sought on the item first: when it is itself visible and enabled, the hidden
      // or disabled one must be a menu above it.
      if (!menuReachable(*t.menu))
        fail("cannot click " + t.ref + ": the menu item is " +
             (t.menu->visible() && t.menu->enabled() ? "inside a hidden or disabled menu"
              : t.menu->visible()                    ? "disabled"
                                                     : "hidden"));
      deliver([&] { forms::rt().click(*t.menu); });
      return;
    }
    forms::Control& c = actionable(t);
    deliver([&] { forms::rt().click(c); });
  }

  // Reads ROW and COL from w[at] on and checks them against the grid. Without them g stays null,
  // which tells the caller to act on the control as a whole. The caller must have tested the word
  // count, since w[at + 1] is read without asking.
  void cellArgs(const Words& w, std::size_t at, const Target& t, forms::FlexGrid*& g, int& row, int& col) {
    g = nullptr;
    if (w.size() <= at) return;
    g = &grid(t);
    row = parseInt(w[at].plain, "a row number");
    col = parseColumn(*g, t.ref, w[at + 1]);
    checkCell(*g, t.ref, row, col);
  }

  void cmdDblClick(const Words& w) {
    // arity only knows a range, and a row without its column, three words, must be refused.
    if (w.size() != 2 && w.size() != 4) fail("usage: dblclick CONTROL [ROW COL]");
    Target t = resolve(w[1]);
    forms::Control& c = actionable(t);
    forms::FlexGrid* g;
    int row = 0, col = 0;
    cellArgs(w, 2, t, g, row, col);
    if (g)
      deliver([&] { forms::rt().gridDblClick(*g, row, col); });
    else
      deliver([&] { forms::rt().dblClick(c); });
  }

  // Sends the press of the right button only. A pop-up menu the program shows in answer stays
  // pending, for popup to pick from or expect popup to check.
  void cmdRightClick(const Words& w) {
    if (w.size() != 2 && w.size() != 4) fail("usage: rightclick CONTROL [ROW COL]");
    Target t = resolve(w[1]);
    forms::Control& c = actionable(t);
    forms::FlexGrid* g;
    int row = 0, col = 0;
    cellArgs(w, 2, t, g, row, col);
    if (g)
      deliver([&] { forms::rt().gridMouseDown(*g, row, col, forms::RightButton); });
    else
      deliver([&] { forms::rt().mouseDown(c, forms::RightButton); });
  }

  void cmdSelectRows(const Words& w) {
    arity(w, 3, 4, "selectrows CONTROL ROW1 ROW2 [COL]");
    Target t = resolve(w[1]);
    actionable(t);
    forms::FlexGrid& g = grid(t);
    int r1 = parseInt(w[2].plain, "a row number");
    int r2 = parseInt(w[3].plain, "a row number");
    // Without COL the first column after the fixed ones is used, or the last one when all are
    // fixed: 2 fixed of 5 gives column 2, and 3 fixed of 3 also gives 2.
    int col = w.size() == 5 ? parseColumn(g, t.ref, w[4]) : std::min(g.fixedCols, g.cols() - 1);
    // The rows may come in either order; with both ends inside the grid, the rows between are
    // inside too.
    checkCell(g, t.ref, r1, col);
    checkCell(g, t.ref, r2, col);
    deliver([&] { forms::rt().gridSelect(g, r1, r2, col); });
  }

  void cmdChoose(const Words& w) {
    arity(w, 2, 2, "choose CONTROL \"item\" | choose CONTROL #N");
    Target t = resolve(w[1]);
    actionable(t);
    // A drive list keeps its entries in drives and has its own input call, so it branches off
    // before as, which would refuse it.
    if (t.control && t.control->type() == forms::ControlType::DriveList) {
      chooseDrive(static_cast<forms::DriveList&>(*t.control), w[2], t.ref);
      return;
    }
    auto& l = as<forms::ListBox>(t, {forms::ControlType::ListBox, forms::ControlType::ComboBox},
                                 "a list or combo box");
    int index = -1;
    // #N counts from 0 and must be unquoted: "#2" in quotes is looked for as the text of an item,
    // and so is a # alone.
    if (!w[2].quoted && w[2].plain.size() > 1 && w[2].plain[0] == '#') {
      index = parseInt(w[2].plain.substr(1), "an item number after #");
      if (index < 0 || index >= l.listCount())
        fail("item #" + std::to_string(index) + " is outside " + t.ref + ", which has " +
             std::to_string(l.listCount()) + " items");
    } else {
      // The first item with this text is taken; a later one that reads the same can be reached
      // only by #N.
      for (int i = 0; i < l.listCount(); ++i)
        if (l.list(i) == w[2].plain) {
          index = i;
          break;
        }
      if (index < 0) {
        std::vector<std::string> items;
        for (const auto& it : l.items()) items.push_back(it.text);
        fail(t.ref + " has no item " + quote(w[2].plain) + "; its items: " + listText(items));
      }
    }
    deliver([&] { forms::rt().choose(l, index); });
  }

  // Follows the rules of cmdChoose on the names in drives: an unquoted #N from 0, or the first
  // drive with exactly this text.
  void chooseDrive(forms::DriveList& d, const Word& item, const std::string& ref) {
    int index = -1;
    const int count = static_cast<int>(d.drives.size());
    if (!item.quoted && item.plain.size() > 1 && item.plain[0] == '#') {
      index = parseInt(item.plain.substr(1), "an item number after #");
      if (index < 0 || index >= count)
        fail("item #" + std::to_string(index) + " is outside " + ref + ", which has " +
             std::to_string(count) + " drives");
    } else {
      for (int i = 0; i < count && index < 0; ++i)
        if (d.drives[std::size_t(i)] == item.plain) index = i;
      if (index < 0)
        fail(ref + " offers no drive " + quote(item.plain) + "; its drives: " + listText(d.drives));
    }
    deliver([&] { forms::rt().chooseDrive(d, index); });
  }

  // drive "TEXT" DIR: the drive lists offer a drive shown as TEXT whose root is DIR of the data
  // folder (not created).
  void cmdDrive(const Words& w) {
    arity(w, 2, 2, "drive \"TEXT\" DIR");
    if (w[1].plain.empty()) fail("a drive is shown as a text that is not empty");
    // The path is worked out now, so a folder line must come before this one, and a later folder
    // line does not move the drive. Runner::run clears the offered drives before and after each
    // script.
    forms::rt().offerDrive(w[1].utf8(), dataPath(w[2]));
  }

  void cmdType(const Words& w) {
    arity(w, 2, 2, "type CONTROL \"text\"");
    forms::Control& c = actionable(resolve(w[1]));
    deliver([&] { forms::rt().typeText(c, w[2].utf8()); });
  }

  void cmdClear(const Words& w) {
    arity(w, 1, 1, "clear CONTROL");
    forms::Control& c = actionable(resolve(w[1]));
    deliver([&] { forms::rt().clearText(c); });
  }

  // key CONTROL NAME, the name after "Shift+" or "Ctrl+" when the key is pressed with it
  // (Shift+Home selects to the start of a box, Ctrl+A selects its whole text).
  void cmdKey(const Words& w) {
    arity(w, 2, 2, "key CONTROL NAME");
    std::string name = w[2].plain;
    int shift = 0;
    // One prefix is taken off: Shift+F5 leaves F5 with ShiftMask. A second prefix stays in the
    // name, which is then unknown.
    if (name.starts_with("Shift+")) {
      shift = forms::key::ShiftMask;
      name.erase(0, 6);
    } else if (name.starts_with("Ctrl+")) {
      shift = forms::key::CtrlMask;
      name.erase(0, 5);
    }
    int code = keyCode(name);
    // A letter is a key only after Ctrl+, and only in upper case. Its code is its character value,
    // so Ctrl+A sends 65.
    if (shift == forms::key::CtrlMask && name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z')
      code = static_cast<unsigned char>(name[0]);
    if (code < 0)
      fail("unknown key " + quote(w[2].plain) +
           "; keys: Enter Tab Backspace Delete Escape Up Down Left Right Home End PageUp PageDown Space "
           "F1..F12, each also after Shift+ or Ctrl+, and Ctrl+ a letter");
    forms::Control& c = actionable(resolve(w[1]));
    if (runner.driver)
      runner.driver->key(c, code, shift);
    else
      forms::rt().keyDown(c, code, shift);
  }

  // paste CONTROL "text": the text goes onto the clipboard and Ctrl+V pastes it into the box.
  void cmdPaste(const Words& w) {
    arity(w, 2, 2, "paste CONTROL \"text\"");
    forms::Control& c = actionable(resolve(w[1]));
    // The clipboard must be filled before the key goes out, since the key press is what reads it.
    // It is set directly, as it is not an input to the window.
    forms::rt().setClipboardText(w[2].utf8());
    deliver([&] { forms::rt().keyDown(c, forms::key::V, forms::key::CtrlMask); });
  }

  void cmdFocus(const Words& w) {
    arity(w, 1, 1, "focus CONTROL");
    Target t = resolve(w[1]);
    forms::Control& c = actionable(t);
    // A control can be shown and enabled and still not take the focus, so this is asked on top of
    // actionable.
    if (!c.canFocus()) fail(t.ref + " cannot take the focus");
    deliver([&] { forms::rt().focus(c); });
  }

  void cmdScroll(const Words& w) {
    arity(w, 2, 2, "scroll CONTROL VALUE");
    Target t = resolve(w[1]);
    actionable(t);
    auto& s = as<forms::HScrollBar>(t, {forms::ControlType::HScrollBar}, "a scroll bar");
    int v = parseInt(w[2].plain, "a scroll value");
    // The bar's min may be larger than its max, so the two are put in order before the test.
    if (v < std::min(s.min, s.max) || v > std::max(s.min, s.max))
      fail("value " + std::to_string(v) + " is outside " + t.ref + "'s range " + std::to_string(s.min) +
           " to " + std::to_string(s.max));
    deliver([&] { forms::rt().scroll(s, v); });
  }

  void cmdTick(const Words& w) {
    arity(w, 1, 2, "tick CONTROL [N]");
    Target t = resolve(w[1]);
    // A timer is not put through actionable, since nobody has to reach it on screen; what counts
    // is running(), tested below.
    auto& timer = as<forms::Timer>(t, {forms::ControlType::Timer}, "a timer");
    int n = w.size() == 3 ? parseInt(w[2].plain, "a number of ticks") : 1;
    if (n < 1) fail("tick needs at least one tick, found " + std::to_string(n));
    // The limit keeps a mistyped number from holding up the run.
    if (n > 100000) fail("tick takes at most 100000 ticks at once, found " + std::to_string(n));
    if (!timer.running()) fail("timer " + t.ref + " is stopped (disabled or without interval)");
    deliver([&] { forms::rt().tick(timer, n); });
  }

  // For commands that take a window: the name must have no control part, and the window must be
  // loaded and visible. Each miss has a message of its own.
  forms::Form& shownForm(const Word& w) {
    Name n = parseName(w);
    if (!n.control.empty()) fail("expected a window name, found " + quote(w.plain));
    forms::Form& f = openForm(n.form);
    if (!f.visible()) fail("window " + n.form + " is loaded but not shown");
    return f;
  }

  void cmdActivate(const Words& w) {
    arity(w, 1, 1, "activate FORM");
    forms::Form& f = shownForm(w[1]);
    if (runner.driver)
      runner.driver->activate(f);
    else
      forms::rt().activate(f);
  }

  void cmdClose(const Words& w) {
    arity(w, 1, 1, "close FORM");
    forms::Form& f = shownForm(w[1]);
    if (runner.driver)
      runner.driver->close(f);
    else
      forms::rt().close(f);
  }

  void cmdPopup(const Words& w) {
    arity(w, 1, 1, "popup \"item\"");
    forms::MenuItem* p = forms::rt().pendingPopup();
    if (!p) fail("no pop-up menu is shown");
    for (const auto& c : p->children()) {
      // Hidden items and separators are passed over. The first item left with this caption
      // decides, and if it is disabled the command fails without looking further.
      if (!c->visible() || c->isSeparator() || c->caption() != w[1].plain) continue;
      if (!c->enabled()) fail("the pop-up menu item " + quote(w[1].plain) + " is disabled");
      if (runner.driver)
        runner.driver->choosePopup(*c);
      else
        forms::rt().click(*c);
      // The loop is left at once, because the click runs the program's code, which may change the
      // menu being walked.
      return;
    }
    fail("the pop-up menu has no item " + quote(w[1].plain) + "; its items: " + listText(popupItems(*p)));
  }

  void cmdCalendar(const Words& w) {
    arity(w, 2, 2, "calendar FORM DD/MM/YYYY");
    forms::Form& f = shownForm(w[1]);
    auto d = base::parseDate(w[2].plain);
    if (!d) fail("expected a date DD/MM/YYYY, found " + quote(w[2].plain));
    forms::MonthView* m = nullptr;
    // The command names only the window, so the first calendar shown on it is the one clicked.
    for (forms::Control* c : f.controls())
      if (c->type() == forms::ControlType::MonthView && c->shown()) {
        m = static_cast<forms::MonthView*>(c);
        break;
      }
    if (!m) fail("window " + f.name() + " shows no calendar");
    if (!m->usable()) fail("the calendar of window " + f.name() + " is disabled");
    deliver([&] { forms::rt().calendarClick(*m, *d); });
  }

  void cmdAnswer(const Words& w) {
    if (w.size() < 2) fail("usage: answer WORD... (Yes No OK Cancel Retry Ignore Abort)");
    // Several answers on one line are queued in the order written, as if each had its own line.
    for (std::size_t i = 1; i < w.size(); ++i) {
      int code = 0;
      for (const auto& a : Answers)
        if (lowerAscii(a.name) == lowerAscii(w[i].plain)) code = a.code;
      if (!code)
        fail("unknown answer " + quote(w[i].plain) + "; answers: Yes No OK Cancel Retry Ignore Abort");
      fe.answers.push_back({code, line});
    }
  }

  void cmdPrinter(const Words& w) {
    arity(w, 1, 1, "printer ok | printer cancel");
    std::string v = lowerAscii(w[1].plain);
    if (v != "ok" && v != "cancel") fail("usage: printer ok | printer cancel");
    // Holds for each later print dialog until another printer line; a script starts with ok.
    fe.printerOk = v == "ok";
  }

  // ---- checking ---------------------------------------------------------------------------
  void cmdExpect(const Words& w) {
    if (w.size() < 2) fail("usage: expect WHAT ...");
    static const std::map<std::string, Handler> checks = {
        {"caption", &State::expCaption},   {"text", &State::expText},         {"value", &State::expValue},
        {"cell", &State::expCell},         {"rows", &State::expRows},         {"color", &State::expColor},
        {"selected", &State::expSelected}, {"list", &State::expList},         {"open", &State::expOpen},
        {"visible", &State::expVisible},   {"enabled", &State::expEnabled},   {"focus", &State::expFocus},
        {"msgbox", &State::expMsgbox},     {"nomsgbox", &State::expNoMsgbox}, {"beeps", &State::expBeeps},
        {"popup", &State::expPopup},       {"file", &State::expFile},         {"size", &State::expSize},
        {"nofile", &State::expNoFile},     {"bytes", &State::expBytes},       {"int16", &State::expInt16},
        {"int32", &State::expInt32},       {"pages", &State::expPages},       {"printed", &State::expPrinted},
        {"error", &State::expError}};
    auto it = checks.find(w[1].plain);
    if (it == checks.end()) fail("unknown check expect " + quote(w[1].plain));
    // The words are passed on from the check's own name, so in each exp method w[1] is the first
    // argument.
    Words rest(w.begin() + 1, w.end());
    (this->*(it->second))(rest);
  }

  void expCaption(const Words& w) {
    arity(w, 2, 2, "expect caption FORM \"text\"");
    Name n = parseName(w[1]);
    if (!n.control.empty()) fail("expect caption takes a window name, found " + quote(w[1].plain));
    forms::Form& f = openForm(n.form);
    if (f.caption() != w[2].utf8())
      fail("expected caption " + quote(w[2].utf8()) + ", found " + quote(f.caption()));
  }

  void expText(const Words& w) {
    arity(w, 2, 2, "expect text CONTROL \"text\"");
    Target t = resolve(w[1]);
    std::string found = windowText(t);
    if (found != w[2].utf8())
      fail("expected " + t.ref + " to read " + quote(w[2].utf8()) + ", found " + quote(found));
  }

  void expValue(const Words& w) {
    arity(w, 2, 2, "expect value CONTROL N");
    Target t = resolve(w[1]);
    // Check boxes and scroll bars compare with their own number; option buttons and menu items
    // count as 1 when set and 0 when not.
    int expected = parseInt(w[2].plain, "a value");
    int found = 0;
    using T = forms::ControlType;
    if (t.menu)
      found = t.menu->checked() ? 1 : 0;
    else if (t.control->type() == T::CheckBox)
      found = static_cast<forms::CheckBox&>(*t.control).value();
    else if (t.control->type() == T::OptionButton)
      found = static_cast<forms::OptionButton&>(*t.control).value() ? 1 : 0;
    else if (t.control->type() == T::HScrollBar)
      found = static_cast<forms::HScrollBar&>(*t.control).value();
    else
      fail(t.ref + " is a " + forms::typeName(t.control->type()) + ", which has no value");
    if (found != expected)
      fail("expected " + t.ref + " to have value " + std::to_string(expected) + ", found " +
           std::to_string(found));
  }

  void expCell(const Words& w) {
    arity(w, 4, 4, "expect cell CONTROL ROW COL \"text\"");
    Target t = resolve(w[1]);
    forms::FlexGrid& g = grid(t);
    int row = parseInt(w[2].plain, "a row number"), col = parseColumn(g, t.ref, w[3]);
    checkCell(g, t.ref, row, col);
    const std::string& found = g.textMatrix(row, col);
    if (found != w[4].utf8())
      fail("expected cell " + std::to_string(row) + "," + std::to_string(col) + " of " + t.ref + " to read " +
           quote(w[4].utf8()) + ", found " + quote(found));
  }

  void expRows(const Words& w) {
    arity(w, 2, 2, "expect rows CONTROL N");
    Target t = resolve(w[1]);
    forms::FlexGrid& g = grid(t);
    int n = parseInt(w[2].plain, "a row count");
    // Fixed rows are counted too: a grid with one title row and three rows of data has 4.
    if (g.rows() != n)
      fail("expected " + t.ref + " to have " + std::to_string(n) + " rows, found " +
           std::to_string(g.rows()));
  }

  // expect selected CONTROL ROW1 ROW2: the rows a grid's selection spans, in either order.
  void expSelected(const Words& w) {
    arity(w, 3, 3, "expect selected CONTROL ROW1 ROW2");
    Target t = resolve(w[1]);
    forms::FlexGrid& g = grid(t);
    const int r1 = parseInt(w[2].plain, "a row number"), r2 = parseInt(w[3].plain, "a row number");
    // row and rowSel are the two ends of the selection, and one made upwards has them the other
    // way round. Both sides are put in order, so 5 to 2 equals 2 to 5.
    const int from = std::min(g.row(), g.rowSel()), to = std::max(g.row(), g.rowSel());
    if (from != std::min(r1, r2) || to != std::max(r1, r2))
      fail("expected rows " + std::to_string(std::min(r1, r2)) + " to " + std::to_string(std::max(r1, r2)) +
           " of " + t.ref + " selected, found rows " + std::to_string(from) + " to " + std::to_string(to));
  }

  // expect color CONTROL ROW COL back|fore R,G,B (a grid cell), or CONTROL back|fore R,G,B.
  void expColor(const Words& w) {
    if (w.size() != 6 && w.size() != 4) fail("usage: expect color CONTROL [ROW COL] back|fore R,G,B");
    Target t = resolve(w[1]);
    // The side and the colour are the last two words with or without a cell, so both are taken
    // from the end.
    const Word& which = w[w.size() - 2];
    bool back = which.plain == "back";
    if (!back && which.plain != "fore") fail("expected back or fore, found " + quote(which.plain));
    forms::Color expected = parseColor(w.back().plain);
    forms::Color found;
    std::string what;
    if (w.size() == 6) {
      forms::FlexGrid& g = grid(t);
      int row = parseInt(w[2].plain, "a row number"), col = parseColumn(g, t.ref, w[3]);
      checkCell(g, t.ref, row, col);
      found = back ? g.cellBack(row, col) : g.cellFore(row, col);
      what = "cell " + std::to_string(row) + "," + std::to_string(col) + " of " + t.ref;
    } else {
      if (!t.control) fail(t.ref + " is a menu item, which has no colour");
      found = back ? t.control->backColor() : t.control->foreColor();
      what = t.ref;
    }
    if (found != expected)
      fail("expected " + what + " " + which.plain + " colour " + colorText(expected) + ", found " +
           colorText(found));
  }

  void expList(const Words& w) {
    // The items may be left out altogether, which demands an empty list.
    arity(w, 1, 100000, "expect list CONTROL \"item\" ...");
    Target t = resolve(w[1]);
    std::vector<std::string> expected, found;
    for (std::size_t i = 2; i < w.size(); ++i) expected.push_back(w[i].utf8());
    if (t.control && t.control->type() == forms::ControlType::DriveList) {
      found = static_cast<const forms::DriveList&>(*t.control).drives;
    } else {
      auto& l = as<forms::ListBox>(t, {forms::ControlType::ListBox, forms::ControlType::ComboBox},
                                   "a list or combo box");
      for (const auto& it : l.items()) found.push_back(it.text);
    }
    // Number and order must agree, not just the set of items.
    if (expected != found)
      fail("expected the items of " + t.ref + " to be " + listText(expected) + ", found " + listText(found));
  }

  void expOpen(const Words& w) {
    arity(w, 2, 2, "expect open FORM yes|no");
    Name n = parseName(w[1]);
    if (!n.control.empty()) fail("expect open takes a window name, found " + quote(w[1].plain));
    bool expected = yesNo(w[2]);
    auto& rt = forms::rt();
    // An unknown name fails even when "no" is expected, so that a misspelt window does not pass as
    // a closed one.
    if (!rt.isRegistered(n.form) && !rt.find(n.form))
      fail("the program has no window named " + quote(n.form));
    bool found = rt.find(n.form) != nullptr;
    if (found != expected)
      fail("expected window " + n.form + (expected ? " to be open" : " to be closed") + ", found it " +
           (found ? "open" : "closed"));
  }

  void expVisible(const Words& w) {
    arity(w, 2, 2, "expect visible FORM|CONTROL yes|no");
    Name n = parseName(w[1]);
    bool expected = yesNo(w[2]);
    auto& rt = forms::rt();
    forms::Form* f = rt.find(n.form);
    if (!f && !rt.isRegistered(n.form)) fail("the program has no window named " + quote(n.form));
    // Stays false when the window is not open. Expecting "no" then passes, for a control too,
    // whose name cannot be looked up; expecting "yes" gets a message that names the closed window.
    bool found = false;
    if (n.control.empty()) {
      found = f && f->visible();
    } else if (f) {
      Target t = resolveIn(*f, n);
      // visible() is asked again because menuReachable accepts the pop-up menu itself without
      // testing it.
      found = t.control ? t.control->shown() : menuReachable(*t.menu) && t.menu->visible();
    } else if (expected) {
      fail("window " + n.form + " is not open");
    }
    if (found != expected)
      fail("expected " + n.text + " to be " + (expected ? "visible" : "hidden") + ", found it " +
           (found ? "visible" : "hidden"));
  }

  void expEnabled(const Words& w) {
    arity(w, 2, 2, "expect enabled CONTROL yes|no");
    Target t = resolve(w[1]);
    bool expected = yesNo(w[2]);
    // For a menu item only its own flag counts here; a disabled menu above it matters to click,
    // through menuReachable.
    bool found = t.control ? t.control->usable() : t.menu->enabled();
    if (found != expected)
      fail("expected " + t.ref + " to be " + (expected ? "enabled" : "disabled") + ", found it " +
           (found ? "enabled" : "disabled"));
  }

  void expFocus(const Words& w) {
    arity(w, 1, 1, "expect focus CONTROL");
    Target t = resolve(w[1]);
    if (!t.control) fail(t.ref + " is a menu item, which never holds the focus");
    forms::Form* active = forms::rt().activeForm();
    if (!active) fail("expected the focus on " + t.ref + ", found no active window");
    // Each window keeps an active control of its own, so the window must be the active one before
    // its control says where the focus is.
    if (active != t.form)
      fail("expected the focus on " + t.ref + ", found window " + active->name() + " active");
    forms::Control* c = active->activeControl();
    if (c != t.control)
      fail("expected the focus on " + t.ref + ", found it on " +
           (c ? active->name() + "." + c->fullName() : std::string("no control")));
  }

  void expMsgbox(const Words& w) {
    // "contains" written bare before the text: the box's text need only hold it.
    const bool contains = w.size() >= 2 && !w[1].quoted && w[1].plain == "contains";
    // Where the text stands: after "contains" when that word is there. In quotes, "contains" is
    // itself the text looked for.
    const std::size_t textAt = contains ? 2 : 1;
    if (w.size() < textAt + 1)
      fail("usage: expect msgbox [contains] \"text\" [title \"t\"] [buttons B] [icon I] [default N]");
    const std::string text = w[textAt].utf8();
    const std::string what =
        contains ? "a message box containing " + quote(text) : "the message box " + quote(text);
    if (fe.checkedBoxes >= fe.boxes.size()) fail("expected " + what + ", found no message box shown");
    const forms::MessageBoxRequest& r = fe.boxes[fe.checkedBoxes].request;
    // Each expect msgbox uses up one box, the oldest not yet checked, so the lines must follow the
    // order in which the boxes were shown.
    ++fe.checkedBoxes;
    if (contains ? r.text.find(text) == std::string::npos : r.text != text)
      fail("expected " + what + ", found " + quote(r.text));
    // The options follow the text in pairs of name and value and may come in any order; those not
    // named are not compared.
    for (std::size_t i = textAt + 1; i < w.size(); i += 2) {
      const std::string& opt = w[i].plain;
      if (i + 1 >= w.size()) fail("expect msgbox: " + quote(opt) + " needs a value");
      const Word& v = w[i + 1];
      if (opt == "title") {
        if (r.title != v.utf8())
          fail("expected the message box title " + quote(v.utf8()) + ", found " + quote(r.title));
      } else if (opt == "buttons" || opt == "icon") {
        bool buttons = opt == "buttons";
        int code = buttons ? codeOf(ButtonNames, v.plain) : codeOf(IconNames, v.plain);
        if (code < 0) fail("unknown message box " + opt + " " + quote(v.plain));
        int found = buttons ? r.buttons : r.icon;
        if (found != code)
          fail("expected the message box " + opt + " " + lowerAscii(v.plain) + ", found " +
               (buttons ? nameOf(ButtonNames, found) : nameOf(IconNames, found)));
      } else if (opt == "default") {
        int n = parseInt(v.plain, "a default button 1, 2 or 3");
        if (r.defaultButton != n)
          fail("expected default button " + std::to_string(n) + ", found " + std::to_string(r.defaultButton));
      } else {
        fail("unknown message box check " + quote(opt) + " (title, buttons, icon, default)");
      }
    }
  }

  void expNoMsgbox(const Words& w) {
    arity(w, 0, 0, "expect nomsgbox");
    // Looks only at boxes no expect msgbox has used up, so it also fails for one shown many lines
    // earlier. Without this check, boxes nobody asked about do not fail the script.
    if (fe.checkedBoxes < fe.boxes.size())
      fail("expected no message box, found " + quote(fe.boxes[fe.checkedBoxes].request.text));
  }

  void expBeeps(const Words& w) {
    arity(w, 1, 1, "expect beeps N");
    int n = parseInt(w[1].plain, "a number of beeps");
    // Counts since the last expect beeps: with 3 checked before and 5 in all, 2 are found. The
    // mark moves even when the check then fails.
    int found = fe.beeps - beepsChecked;
    beepsChecked = fe.beeps;
    if (found != n) fail("expected " + std::to_string(n) + " beeps, found " + std::to_string(found));
  }

  // No word count is tested, since each word after popup is an item, separators included as "-".
  void expPopup(const Words& w) {
    forms::MenuItem* p = forms::rt().pendingPopup();
    std::vector<std::string> expected;
    for (std::size_t i = 1; i < w.size(); ++i) expected.push_back(w[i].utf8());
    if (!p) fail("expected the pop-up menu " + listText(expected) + ", found no pop-up menu shown");
    auto found = popupItems(*p);
    if (found != expected)
      fail("expected the pop-up menu " + listText(expected) + ", found " + listText(found));
  }

  void expFile(const Words& w) {
    arity(w, 2, 2, "expect file PATH \"content\"");
    std::string found = readData(w[1]);
    std::string expected = w[2].bytes();
    if (found == expected) return;
    std::size_t i = 0;
    while (i < found.size() && i < expected.size() && found[i] == expected[i]) ++i;
    // The first difference may lie at the end of the shorter text: expected "abc" against a file
    // holding "ab" differs at offset 2, where the file has no byte to show.
    auto byteAt = [](const std::string& s, std::size_t k) {
      return k < s.size() ? quote(s.substr(k, 1)) : std::string("the end of the file");
    };
    fail("file " + w[1].plain + " differs at offset " + std::to_string(i) + ": expected " +
         byteAt(expected, i) + ", found " + byteAt(found, i) + " (expected " +
         std::to_string(expected.size()) + " bytes " + quote(expected) + ", found " +
         std::to_string(found.size()) + " bytes " + quote(found) + ")");
  }

  void expSize(const Words& w) {
    arity(w, 2, 2, "expect size PATH N");
    std::string found = readData(w[1]);
    long long n = parseInt(w[2].plain, "a size in bytes");
    if (static_cast<long long>(found.size()) != n)
      fail("expected file " + w[1].plain + " to hold " + std::to_string(n) + " bytes, found " +
           std::to_string(found.size()));
  }

  void expNoFile(const Words& w) {
    arity(w, 1, 1, "expect nofile PATH");
    std::error_code ec;
    // A folder of that name counts as found too, since only existence is asked.
    if (fs::exists(dataPath(w[1]), ec)) fail("expected no file " + w[1].plain + ", found one");
  }

  // Shared by the checks that take PATH OFFSET as their first two words; returns exactly count
  // bytes or fails.
  std::string bytesAt(const Words& w, std::size_t count) {
    std::string data = readData(w[1]);
    int offset = parseInt(w[2].plain, "an offset");
    // The sign is tested before the cast, which would turn a negative offset into a huge one.
    if (offset < 0 || std::size_t(offset) + count > data.size())
      fail("file " + w[1].plain + " holds " + std::to_string(data.size()) + " bytes; " +
           std::to_string(count) + " bytes at offset " + std::to_string(offset) + " are beyond its end");
    return data.substr(std::size_t(offset), count);
  }

  void expBytes(const Words& w) {
    arity(w, 3, 3, "expect bytes PATH OFFSET \"content\"");
    std::string expected = w[3].bytes();
    std::string found = bytesAt(w, expected.size());
    if (found != expected)
      fail("expected " + quote(expected) + " at offset " + w[2].plain + " of " + w[1].plain + ", found " +
           quote(found));
  }

  void expInt(const Words& w, std::size_t size) {
    std::string bits = std::to_string(size * 8);
    arity(w, 3, 3, size == 2 ? "expect int16 PATH OFFSET N" : "expect int32 PATH OFFSET N");
    long long expected = parseInt(w[3].plain, "a number");
    std::string b = bytesAt(w, size);
    unsigned long long u = 0;
    // Puts the bytes together with the lowest first, whatever the machine's own order. The cast
    // below restores the sign: FF FF gives 65535, which as an int16 is -1.
    for (std::size_t k = 0; k < size; ++k)
      u |= static_cast<unsigned long long>(static_cast<unsigned char>(b[k])) << (8 * k);
    long long found = size == 2 ? static_cast<std::int16_t>(u) : static_cast<std::int32_t>(u);
    if (found != expected)
      fail("expected the int" + bits + " " + std::to_string(expected) + " at offset " + w[2].plain + " of " +
           w[1].plain + ", found " + std::to_string(found));
  }
  void expInt16(const Words& w) { expInt(w, 2); }
  void expInt32(const Words& w) { expInt(w, 4); }

  // The print checks look at the latest job only. With none printed this fails, so the reference
  // returned always names a real job.
  const forms::PrintJob& lastJob() {
    if (fe.jobs.empty()) fail("expected a print job, found nothing printed");
    return fe.jobs.back();
  }

  void expPages(const Words& w) {
    arity(w, 1, 1, "expect pages N");
    int n = parseInt(w[1].plain, "a page count");
    const auto& job = lastJob();
    if (int(job.pages.size()) != n)
      fail("expected the last print job to have " + std::to_string(n) + " pages, found " +
           std::to_string(job.pages.size()));
  }

  void expPrinted(const Words& w) {
    arity(w, 2, 2, "expect printed PAGE \"text\"");
    int page = parseInt(w[1].plain, "a page number");
    const auto& job = lastJob();
    // Pages count from 1 in a script, hence the minus one when the page is read below.
    if (page < 1 || page > int(job.pages.size()))
      fail("expected page " + std::to_string(page) + ", found a print job of " +
           std::to_string(job.pages.size()) + " pages");
    const std::string text = w[2].utf8();
    // The text must lie within a single run; words the program drew as two separate texts are not
    // found as one.
    for (const auto& run : job.pages[std::size_t(page - 1)].texts)
      if (run.text.find(text) != std::string::npos) return;
    fail("expected " + quote(text) + " printed on page " + std::to_string(page) +
         ", found it nowhere on that page");
  }

  void expError(const Words& w) {
    arity(w, 1, 1, "expect error \"text\"");
    if (newErrors.empty())
      fail("expected the run-time error " + quote(w[1].utf8()) + ", found none reported");
    // Only the newest error is compared, but all are cleared, so one expect error line answers for
    // everything the last command reported.
    std::string last = newErrors.back();
    newErrors.clear();
    if (last.find(w[1].utf8()) == std::string::npos)
      fail("expected a run-time error holding " + quote(w[1].utf8()) + ", found " + quote(last));
  }

  // ---- one line ----------------------------------------------------------------------------
  void execute(const Words& w) {
    static const std::map<std::string, Handler> commands = {{"folder", &State::cmdFolder},
                                                            {"file", &State::cmdFile},
                                                            {"today", &State::cmdToday},
                                                            {"start", &State::cmdStart},
                                                            {"end", &State::cmdEnd},
                                                            {"click", &State::cmdClick},
                                                            {"dblclick", &State::cmdDblClick},
                                                            {"rightclick", &State::cmdRightClick},
                                                            {"selectrows", &State::cmdSelectRows},
                                                            {"choose", &State::cmdChoose},
                                                            {"type", &State::cmdType},
                                                            {"clear", &State::cmdClear},
                                                            {"key", &State::cmdKey},
                                                            {"paste", &State::cmdPaste},
                                                            {"focus", &State::cmdFocus},
                                                            {"scroll", &State::cmdScroll},
                                                            {"tick", &State::cmdTick},
                                                            {"activate", &State::cmdActivate},
                                                            {"close", &State::cmdClose},
                                                            {"popup", &State::cmdPopup},
                                                            {"calendar", &State::cmdCalendar},
                                                            {"drive", &State::cmdDrive},
                                                            {"answer", &State::cmdAnswer},
                                                            {"printer", &State::cmdPrinter},
                                                            {"expect", &State::cmdExpect}};
    // Without this test a quoted "start" would be found in the table like the bare word.
    if (w[0].quoted) fail("a line starts with a command, found the quoted string " + quote(w[0].plain));
    auto it = commands.find(w[0].plain);
    if (it == commands.end()) fail("unknown command " + quote(w[0].plain));
    (this->*(it->second))(w);
  }

  // Whether a line reaches the program (Action): checks, answers, the clock and the runner's own
  // files do not.
  static bool isAction(const Words& w) {
    // The list names the exceptions, so a command missing from it counts as an action and goes
    // through aroundAction when one is set. A new command that does not reach the program has to
    // be added here.
    static const char* const notActions[] = {"expect", "answer", "today", "printer",
                                             "folder", "file",   "drive"};
    return std::none_of(std::begin(notActions), std::end(notActions),
                        [&](const char* c) { return w[0].plain == c; });
  }

  // Run-time errors the program reported during the last command.
  void collectErrors() {
    const auto& errors = forms::rt().errors();
    if (errors.size() < errorsSeen) errorsSeen = 0;  // the run time started afresh
    // Takes only what is new: with 2 seen and 3 in the list, errors[2] is copied.
    for (std::size_t i = errorsSeen; i < errors.size(); ++i) newErrors.push_back(errors[i]);
    errorsSeen = errors.size();
  }

  // Plays the lines in order and turns the first Failure into the Outcome, so nothing after a
  // failed line is run. The program is left as it stands, for Runner::run to dump and end.
  Outcome run(std::string_view text) {
    Outcome o;
    auto lines = splitLines(text);
    try {
      for (std::size_t i = 0; i < lines.size(); ++i) {
        // Set before the line is read, so that a lexing error carries its line number as well.
        line = int(i) + 1;
        LexResult lx = lexLine(lines[i]);
        if (!lx.error.empty()) fail(lx.error);
        if (lx.words.empty()) continue;
        bool expectsError =
            lx.words.size() >= 2 && lx.words[0].plain == "expect" && lx.words[1].plain == "error";
        // A run-time error must be answered by the very next line that is not blank or a comment.
        // The test stands before the line is played, so nothing more is done to a program that
        // reported an error nobody expected.
        if (!newErrors.empty() && !expectsError) {
          line = errorLine;
          fail("unexpected run-time error " + quote(newErrors.back()));
        }
        // Separates two kinds of trouble: a Failure goes on as it is, and a standard exception
        // that escaped from the program becomes a failure carrying its text.
        try {
          if (runner.aroundAction && isAction(lx.words))
            // Each play of the action (a replay after a cut, the start played again after it) meets
            // the answers queued for it, as the farmer answers the same question again.
            runner.aroundAction(Action{line, lines[i], folder, [this, &lx, queued = fe.answers] {
                                         fe.answers = queued;
                                         execute(lx.words);
                                       }});
          else
            execute(lx.words);
        } catch (const Failure&) {
          throw;
        } catch (const std::exception& e) {
          collectErrors();
          fail(std::string("the program failed: ") + e.what());
        }
        collectErrors();
        if (!newErrors.empty() && !expectsError) errorLine = line;
        if (runner.driver)
          for (std::string& p : runner.driver->takeProblems()) fe.problems.push_back(std::move(p));
        // Misfit answers, spoilt printouts and what the driver noticed end up in the same list.
        // The first one ends the script, so each command begins with the list empty.
        if (!fe.problems.empty()) fail(fe.problems.front());
      }
      // No line is left to notice an error that the last command reported, so it is looked for
      // once more.
      if (!newErrors.empty()) {
        line = errorLine;
        fail("unexpected run-time error " + quote(newErrors.back()));
      }
      // An unused answer means the program asked less than the script expected. It is blamed on
      // the answer's own line, not on the last one played.
      if (!fe.answers.empty()) {
        line = fe.answers.front().line;
        fail("the answer " + std::string(answerName(fe.answers.front().code)) +
             " was never used: no message box asked for it");
      }
      o.passed = true;
    } catch (const Failure& f) {
      o.passed = false;
      o.line = line;
      o.message = f.message;
    }
    return o;
  }
};

// Sends the key press as one input, with the same keyDown that cmdKey calls when there is no
// driver.
void Driver::key(forms::Control& c, int code, int shift) {
  input([&] { forms::rt().keyDown(c, code, shift); });
}

// Both stand here because deleting what s_ holds needs the full type of State, which is defined in
// this file.
Runner::Runner() = default;
Runner::~Runner() = default;

Outcome Runner::run(std::string_view text, const fs::path& baseDir, std::ostream* dumpTo) {
  auto& rt = forms::rt();
  std::error_code ec;

  // A fresh program for every script.
  rt.end(false);
  rt.dismissPopup();
  rt.clearOfferedDrives();
  session::reset();
  rt.setClock(DefaultDate, DefaultTime);
  s_ = std::make_unique<State>(*this);
  s_->baseDir = baseDir;
  // Starts at the present length of the list, so that errors left by an earlier script are not
  // charged to this one.
  s_->errorsSeen = rt.errors().size();
  // A driver is handed the script's front end and returns the one the run time is to talk to.
  rt.setFrontend(driver ? &driver->begin(s_->fe) : &s_->fe);

  Outcome o = s_->run(text);

  // Must come before the program is ended, while its windows still stand. A failed script is
  // dumped as well, which shows the state it stopped in.
  if (dumpTo) dumpState(*dumpTo);
  // The order matters: the program ends while its front end is still in place, then the front end
  // is taken away and the driver finished, and only at the bottom is the State they refer to
  // destroyed.
  s_->deliver([&] { rt.end(false); });
  rt.dismissPopup();
  rt.clearOfferedDrives();
  rt.setFrontend(nullptr);
  if (driver) driver->end();
  for (const auto& f : s_->folders) {
    // A script that passed has its folders deleted; after a failure those still there are kept and
    // named in the result line. The error code keeps a folder that cannot be removed from
    // throwing.
    if (o.passed)
      fs::remove_all(f, ec);
    else if (fs::exists(f, ec))
      o.keptFolders.push_back(f.string());
  }
  s_.reset();
  return o;
}

Outcome Runner::runFile(const fs::path& file, std::ostream* dumpTo) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  // An unreadable script gives an Outcome with a message and no exception, so runMain goes on to
  // the next file. The dump is still written, so --dump prints JSON in this case too.
  if (!in) {
    Outcome o;
    o.message = "cannot read the script " + file.string();
    if (dumpTo) dumpState(*dumpTo);
    return o;
  }
  std::error_code ec;
  // A bare file name has an empty parent path. Made absolute it yields the folder the script lies
  // in, where folder copy looks for its source.
  fs::path abs = fs::absolute(file, ec);
  return run(ss.str(), (ec ? file : abs).parent_path(), dumpTo);
}

// A failure reads FAIL NAME:LINE: MESSAGE, followed by the data folders that were kept, if any.
std::string resultLine(const std::string& name, const Outcome& o) {
  if (o.passed) return "ok " + name;
  std::string s = "FAIL " + name + ":" + std::to_string(o.line) + ": " + o.message;
  if (!o.keptFolders.empty()) {
    s += o.keptFolders.size() == 1 ? " (data folder kept: " : " (data folders kept: ";
    for (std::size_t i = 0; i < o.keptFolders.size(); ++i) s += (i ? ", " : "") + o.keptFolders[i];
    s += ")";
  }
  return s;
}

// Returns 0 when every script passed, 1 when one failed and 2 when the command line is wrong;
// --cuts returns what runCuts gives.
int runMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, Driver* driver) {
  const char* usage =
      "usage: telmaro-journey FILE...\n       telmaro-journey --dump FILE\n"
      "       telmaro-journey --cuts [--pending LIST] [--starts-uncut] FILE...\n";
  bool dump = false, cuts = false, startsUncut = false;
  std::string pending;
  std::vector<std::string> files;
  // Options and files may be mixed in any order. --pending as the last word has no list to take,
  // so it falls through to the unknown options, while a lone "-" counts as a file name.
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--dump")
      dump = true;
    else if (a == "--cuts")
      cuts = true;
    else if (a == "--starts-uncut")
      startsUncut = true;
    else if (a == "--pending" && i + 1 < args.size())
      pending = args[++i];
    else if (a == "--help" || a == "-h") {
      out << usage;
      return 0;
    } else if (a.size() > 1 && a[0] == '-') {
      err << "telmaro-journey: unknown option " << a << "\n" << usage;
      return 2;
    } else
      files.push_back(a);
  }
  // --dump takes exactly one file and does not go with --cuts; --pending and --starts-uncut mean
  // something only with --cuts.
  if (files.empty() || (dump && (cuts || files.size() != 1)) ||
      ((!pending.empty() || startsUncut) && !cuts)) {
    err << usage;
    return 2;
  }
  if (cuts) return runCuts(files, pending, out, !startsUncut);
  Runner runner;
  runner.driver = driver;
  int passed = 0, failed = 0;
  // With --dump the standard output carries the JSON alone, so the result lines go to the error
  // stream.
  std::ostream& lines = dump ? err : out;
  // One Runner serves all files, since Runner::run resets the run time and builds a new State for
  // each.
  for (const auto& f : files) {
    Outcome o = runner.runFile(f, dump ? &out : nullptr);
    (o.passed ? passed : failed)++;
    lines << resultLine(f, o) << "\n";
    // Shows each result as soon as its script is over, and keeps it if a later script brings the
    // process down.
    lines.flush();
  }
  lines << passed << " passed, " << failed << " failed\n";
  return failed == 0 ? 0 : 1;
}

}  // namespace script
