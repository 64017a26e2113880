// Every window name the window code uses is the name of a window the program registers: a
// misspelt name would only fail when a person reaches it ("Form '...' not found").
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "appointments/appointment_window.h"
#include "app/program.h"
#include "forms/runtime.h"
#include "propositions/address_books.h"
#include "ui/module_menu.h"

namespace {

namespace fs = std::filesystem;

// The folders of the window code.
const char* const kWindowDirs[] = {"ui",     "app",        "register",     "movements",    "repro",
                                   "health", "production", "appointments", "propositions", "utilities"};

// Calls that take a window name as their first argument.
const std::set<std::string> kWindowCalls = {
    "form",          "find",        "isLoaded",       "CloseIfOpen",   "CloseAllIfOpen",
    "closeChildren", "openForPick", "openListWindow", "openSecondary", "showWindow",
    "show",          "moduleMenu",  "showOnly"};
// Calls that take it as their last argument.
const std::set<std::string> kLastArgWindowCalls = {"windowItem", "topWindowItem"};
// Members of the window tables that hold a window name.
const std::set<std::string> kWindowMembers = {"window", "lineWindow", "editor", "formName", "opener"};

// The cast matters: accented letters in the sources are bytes that can be negative as a plain
// char, and std::isalnum is undefined for those.
bool identChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The source without its comments; string and character literals kept whole.
std::string withoutComments(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '"' || s[i] == '\'') {
      const char q = s[i];
      out += s[i++];
      while (i < s.size() && s[i] != q) {
        // A backslash is copied together with the character after it, so an escaped quote does not
        // end the literal.
        if (s[i] == '\\' && i + 1 < s.size()) out += s[i++];
        out += s[i++];
      }
      if (i < s.size()) out += s[i];
    } else if (s.compare(i, 2, "//") == 0) {
      while (i < s.size() && s[i] != '\n') ++i;
      // The line break stays in place of the comment, so the words on either side of it do not run
      // together.
      out += '\n';
    } else if (s.compare(i, 2, "/*") == 0) {
      const std::size_t end = s.find("*/", i + 2);
      // The index is left on the closing slash and the loop steps past it; a comment that never
      // closes drops the rest of the text.
      i = end == std::string::npos ? s.size() : end + 1;
    } else {
      out += s[i];
    }
  }
  return out;
}

// The index just past the literal or the bracket group that starts at `open`.
std::size_t groupEnd(const std::string& s, std::size_t open) {
  // One depth serves all three kinds of bracket, and brackets inside literals are not counted. For
  // `("a)", x)` starting at 0, the bracket in the literal is passed over and the result is 9, just
  // past the last one.
  int depth = 0;
  for (std::size_t i = open; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '"' || c == '\'') {
      for (++i; i < s.size() && s[i] != c; ++i)
        if (s[i] == '\\') ++i;
      // At depth 0 the literal is itself the group asked for; deeper, it is only content to step
      // over.
      if (depth == 0) return i + 1;
    } else if (c == '(' || c == '{' || c == '[') {
      ++depth;
    } else if (c == ')' || c == '}' || c == ']') {
      if (--depth == 0) return i + 1;
    }
  }
  // Nothing closed the group: the end of the text is returned, which also ends the callers' loops.
  return s.size();
}

bool opensGroup(char c) { return c == '"' || c == '\'' || c == '(' || c == '{' || c == '['; }

std::string trimmed(const std::string& s) {
  // A text of blanks only is answered separately, since there is then no first character to cut
  // from.
  const auto b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

// The top-level elements of the bracket group at `open`, trimmed.
std::vector<std::string> elements(const std::string& s, std::size_t open) {
  const std::size_t end = groupEnd(s, open);
  std::vector<std::string> items;
  std::size_t start = open + 1;
  for (std::size_t i = open + 1; i + 1 < end; ++i) {
    if (opensGroup(s[i])) {
      // The index goes to the last character of the nested group and the loop steps past it, so
      // the commas inside do not split: `{"A, b", {1, 2}}` gives two elements, `"A, b"` and `{1,
      // 2}`.
      i = groupEnd(s, i) - 1;
    } else if (s[i] == ',') {
      items.push_back(trimmed(s.substr(start, i - start)));
      start = i + 1;
    }
  }
  // What follows the last comma is added only if it is not empty, so a trailing comma or an empty
  // group `()` adds no element. An empty element between two commas is kept, because rows are
  // matched to members by position.
  const std::string last = trimmed(s.substr(start, end - 1 - start));
  if (!last.empty()) items.push_back(last);
  return items;
}

// Whether an element is one string literal, and its text.
bool literal(const std::string& e, std::string& text) {
  if (e.size() < 2 || e.front() != '"' || e.back() != '"') return false;
  text = e.substr(1, e.size() - 2);
  // A quote left inside means more than one literal, as in `"a" "b"`, or an escaped quote; both
  // are refused. `text` may have been written by then, so callers use it only when the result is
  // true.
  return text.find('"') == std::string::npos;
}

// Gives an empty string when the character just before `end` is not part of an identifier.
// Qualifiers are left out: before the bracket of `ui::CloseIfOpen(` it gives "CloseIfOpen".
std::string identBefore(const std::string& s, std::size_t end) {
  std::size_t b = end;
  while (b > 0 && identChar(s[b - 1])) --b;
  return s.substr(b, end - b);
}

// The window names a source uses: the literal arguments of the calls that open, find or close a
// window, and the names they reach through the file's constants and tables; the window members
// of table rows, given by position (`structs`: the members of every table row type) or by name;
// every FormName constant.
struct Scan {
  std::map<std::string, std::vector<std::string>> structs;  // row type -> its members in order

  // Records the members of every struct the source defines.
  void learnStructs(const std::string& src) {
    // The search goes on right after the keyword, not after the body, so a struct defined inside
    // another gets its own entry too.
    for (std::size_t at = src.find("struct "); at != std::string::npos; at = src.find("struct ", at + 7)) {
      std::size_t i = at + 7;
      while (i < src.size() && src[i] == ' ') ++i;
      std::size_t e = i;
      while (e < src.size() && identChar(src[e])) ++e;
      const std::string name = src.substr(i, e - i);
      while (e < src.size() && src[e] == ' ') ++e;
      // Only a name followed directly by its body counts: forward declarations, uses such as
      // `struct X* p` and structs with a base are passed over.
      if (name.empty() || e >= src.size() || src[e] != '{') continue;
      std::vector<std::string> members;
      const std::size_t end = groupEnd(src, e);
      std::size_t start = e + 1;
      for (std::size_t k = e + 1; k + 1 < end; ++k) {
        if (opensGroup(src[k])) {
          // While `start` is npos the text up to the next `;` or function body is not recorded. A
          // constructor or method therefore takes no place in the list, and the positions still
          // match those of a row's values.
          if (src[k] == '(') start = std::string::npos;  // a function, not a member
          k = groupEnd(src, k) - 1;
          // A function body needs no `;` after it, so the next member starts right behind its
          // closing brace.
          if (src[k] == '}' && start == std::string::npos) start = k + 1;
        } else if (src[k] == ';') {
          if (start != std::string::npos) {
            std::string decl = src.substr(start, k - start);
            // The initialiser is cut off first, so that the last identifier is the member's name:
            // `const char* window = nullptr` gives "window", and `int n{0}` gives "n".
            decl = decl.substr(0, decl.find('='));
            decl = decl.substr(0, decl.find('{'));
            decl = trimmed(decl);
            members.push_back(identBefore(decl, decl.size()));
          }
          start = k + 1;
        }
      }
      structs[name] = members;
    }
  }

  // What the identifiers of a source stand for: the literals given to them, and the identifiers
  // they take their value from (`window = PlusWindows[i]`, `for (w : kOpenOrder)`, a function
  // returning a name).
  struct Values {
    // Both maps hold lists, because one identifier may stand for several names: a table of them,
    // or a function choosing between two. Aliases are only noted here; namesIn follows them.
    std::map<std::string, std::vector<std::string>> literals, aliases;
    void addExpression(const std::string& ident, const std::string& expr) {
      std::string text;
      // `f ? "A" : "B"` gives two literals and the alias `f`; `Plus[i]` gives the aliases `Plus`
      // and `i`. Parameters, indexes and numbers noted this way do no harm: when nothing is known
      // about them they resolve to no name.
      for (std::size_t i = 0; i < expr.size(); ++i) {
        if (expr[i] == '"') {
          const std::size_t end = groupEnd(expr, i);
          if (literal(expr.substr(i, end - i), text)) literals[ident].push_back(text);
          i = end - 1;
        } else if (identChar(expr[i]) && (i == 0 || !identChar(expr[i - 1]))) {
          std::size_t e = i;
          while (e < expr.size() && identChar(expr[e])) ++e;
          const bool member = i > 0 && (expr[i - 1] == '.' || expr[i - 1] == '>' || expr[i - 1] == ':');
          std::size_t n = e;
          while (n < expr.size() && expr[n] == ' ') ++n;
          // A function called stands for what it returns; an object whose member is taken, for nothing.
          const bool object =
              n < expr.size() && (expr[n] == '.' || expr[n] == ':' || expr.compare(n, 2, "->") == 0);
          if (!member && !object) aliases[ident].push_back(expr.substr(i, e - i));
          i = e - 1;
        }
      }
    }
  };

  // Stops at the first `;`, `,` or closing bracket outside any group. The comma in `pick(a, b)`
  // does not end the expression, since the bracket group is jumped over whole.
  static std::size_t expressionEnd(const std::string& src, std::size_t k) {
    while (k < src.size() && src[k] != ';' && src[k] != ',' && src[k] != ')' && src[k] != '}')
      k = opensGroup(src[k]) ? groupEnd(src, k) : k + 1;
    return k;
  }

  // The values of a source's identifiers; the rows of its tables of windows added to `names`.
  Values valuesIn(const std::string& src, std::vector<std::string>& names) const {
    Values values;
    // Pairs a row's values with the members of its type by position. With the members menu,
    // caption, window, the row `{"MenuA", "A, b", "PropExplBatt"}` gives only its third value. A
    // type that learnStructs did not record gives nothing, so the structs have to be learnt before
    // this runs; a row shorter than its type is read as far as it goes.
    auto addRow = [&](const std::string& type, std::size_t open) {
      auto s = structs.find(type);
      if (s == structs.end()) return;
      const std::vector<std::string> row = elements(src, open);
      std::string text;
      for (std::size_t k = 0; k < row.size() && k < s->second.size(); ++k)
        if (kWindowMembers.count(s->second[k]) && literal(row[k], text)) names.push_back(text);
    };
    // Without this list `if (x) { return "A"; }` would be read as a function named `if` that
    // returns "A".
    static const std::set<std::string> kKeywords = {"if", "while", "switch", "catch", "return", "sizeof"};
    for (std::size_t i = 0; i < src.size(); ++i) {
      if (src[i] == '"' || src[i] == '\'') {
        i = groupEnd(src, i) - 1;
        continue;
      }
      // Only the first character of an identifier goes further. The index itself is not moved past
      // what is recognised, so the arguments of a call and the body of a function are visited in
      // their turn.
      if (!identChar(src[i]) || (i > 0 && identChar(src[i - 1]))) continue;
      std::size_t e = i;
      while (e < src.size() && identChar(src[e])) ++e;
      const std::string ident = src.substr(i, e - i);
      std::size_t k = e;
      auto skipBlanks = [&] {
        while (k < src.size() && std::isspace(static_cast<unsigned char>(src[k]))) ++k;
      };
      skipBlanks();
      if (k >= src.size()) break;
      if (src[k] == '(' && ident == "for") {
        // `for (decl var : range)`
        const std::size_t end = groupEnd(src, k);
        // The text between the brackets, without the brackets themselves.
        const std::string head = src.substr(k + 1, end - k - 2);
        std::size_t colon = std::string::npos;
        // Looks for the single colon of a range loop at the top level; the double colon of a
        // qualified name is not it. A counting loop has none and is left, its parts being read as
        // the scan moves on.
        for (std::size_t c = 0; c < head.size(); ++c) {
          if (opensGroup(head[c]))
            c = groupEnd(head, c) - 1;
          else if (head[c] == ':' && (c + 1 >= head.size() || head[c + 1] != ':') &&
                   (c == 0 || head[c - 1] != ':')) {
            colon = c;
            break;
          }
        }
        if (colon == std::string::npos) continue;
        const std::string var = trimmed(head.substr(0, colon));
        // The loop variable takes on all that the range stands for: `w : kOrder` makes `w` an
        // alias of `kOrder`, while `w : {"A", "B"}` gives it both literals.
        values.addExpression(identBefore(var, var.size()), head.substr(colon + 1));
        continue;
      }
      if (src[k] == '(' && !kKeywords.count(ident)) {
        // A function whose body returns a name: `const char* f(...) const { return ...; }`.
        k = groupEnd(src, k);
        skipBlanks();
        // Each qualifier is tried once, in this order. A plain call is followed by no body and
        // falls through without recording anything.
        for (const char* q : {"const", "override", "noexcept", "final"})
          if (src.compare(k, std::strlen(q), q) == 0) {
            k += std::strlen(q);
            skipBlanks();
          }
        if (k < src.size() && src[k] == '{') {
          ++k;
          skipBlanks();
          // Only a body whose first statement is the return is taken; its expression becomes the
          // value of the function's name, which is how `form(pick(true))` reaches the names `pick`
          // returns.
          if (src.compare(k, 7, "return ") == 0)
            values.addExpression(ident, src.substr(k + 7, expressionEnd(src, k + 7) - k - 7));
        }
        continue;
      }
      // Steps over the dimension or index, so that `Plus[] = {` is read like `Plus = {`.
      if (src[k] == '[') {
        k = groupEnd(src, k);
        skipBlanks();
      }
      bool assigned = false;
      // A comparison is no assignment: `==` must not give the identifier a value.
      if (k < src.size() && src[k] == '=' && src.compare(k, 2, "==") != 0) {
        ++k;
        assigned = true;
        skipBlanks();
      }
      if (k >= src.size()) break;
      std::string text;
      if (assigned && src[k] != '{') {
        const std::string expr = src.substr(k, expressionEnd(src, k) - k);
        values.addExpression(ident, expr);
        // Each window class has its own constant of this name, so its text goes straight to the
        // names found instead of being looked up by identifier later.
        if (ident == "FormName" && literal(trimmed(expr), text)) names.push_back(text);
      } else if (src[k] == '{') {
        // The declared row type: the identifier before the table's name (`Type Name[...]`), or
        // the element type of `std::array<Type, N> Name`.
        std::size_t t = i;
        while (t > 0 && std::isspace(static_cast<unsigned char>(src[t - 1]))) --t;
        std::string type = identBefore(src, t);
        // The type read is empty when a `>` stands before the name, which marks a template such as
        // `std::array<Item, 1> kItems`. The row type is then the first template argument, here
        // `Item`.
        const bool array = type.empty() && t > 0 && src[t - 1] == '>';
        if (array) {
          const std::size_t lt = src.rfind('<', t);
          if (lt != std::string::npos) {
            std::string inside = src.substr(lt + 1, t - 1 - lt);
            inside = trimmed(inside.substr(0, inside.find(',')));
            type = identBefore(inside, inside.size());
          }
        }
        std::vector<std::string> items = elements(src, k);
        // A known row type whose first value is not itself in braces is a single row, so the whole
        // group is handed over. `Kind Buildings{"PropExplBatt", 3}` is one; a table of rows starts
        // with another brace and goes on below.
        if (!array && structs.count(type) && (items.empty() || items[0].empty() || items[0].front() != '{')) {
          addRow(type, k);  // one row: `Row name{...}`
          continue;
        }
        // `{{{"MenuA", "Calcull"}}}` first gives one element, `{{"MenuA", "Calcull"}}`; opening
        // that one gives the row itself.
        if (array && items.size() == 1 && !items[0].empty() && items[0].front() == '{')
          items = elements(src, src.find('{', k + 1));  // std::array's double braces
        // addRow needs a place in the source, while the elements are copies, so each is searched
        // for again from where the one before it ended. Moving `p` on keeps two identical rows
        // from being found at the same place.
        std::size_t p = k + 1;
        for (const std::string& item : items) {
          p = src.find(item, p);
          if (!item.empty() && item.front() == '{') {
            addRow(type, p);
          } else if (literal(item, text)) {
            // A plain list of names: they are kept under the table's identifier and count as used
            // only when a call reaches that identifier.
            values.literals[ident].push_back(text);
          }
          p += item.size();
        }
      }
    }
    // Designated members: `.window = "..."`.
    for (const std::string& member : kWindowMembers) {
      const std::string key = "." + member;
      for (std::size_t at = src.find(key); at != std::string::npos; at = src.find(key, at + 1)) {
        std::size_t k = at + key.size();
        // Leaves out longer members that merely begin the same way, such as `.windowItem` for
        // `.window`.
        if (k < src.size() && identChar(src[k])) continue;
        while (k < src.size() && (src[k] == ' ' || src[k] == '=')) ++k;
        std::string text;
        if (k < src.size() && src[k] == '"' && literal(src.substr(k, groupEnd(src, k) - k), text))
          names.push_back(text);
      }
    }
    // A design handed to a constructor in braces: `Window({...})` where Window(const Row& ...).
    for (const auto& [type, members] : structs) {
      // The identifier in front of such a parameter is taken as the constructor, and each `Name({`
      // in the same source then holds a row of that type. In `W({FormName, 3,
      // "Repro_Prescription"})` the first value is no literal and is passed over, and the third
      // falls on `lineWindow`.
      const std::string param = "(const " + type + "&";
      for (std::size_t at = src.find(param); at != std::string::npos; at = src.find(param, at + 1)) {
        const std::string ctor = identBefore(src, at);
        const std::string call = ctor + "({";
        for (std::size_t c = src.find(call); c != std::string::npos; c = src.find(call, c + 1))
          if (c == 0 || !identChar(src[c - 1])) addRow(type, c + ctor.size() + 1);
      }
    }
    return values;
  }

  // The window names a source uses; `shared`: the values the headers give.
  std::vector<std::string> namesIn(const std::string& src, const Values& shared = {}) const {
    std::vector<std::string> names;
    // This call also adds the names written in table rows, designated members and FormName
    // constants; the loop below adds those that reach a call. Duplicates stay in the result,
    // because the caller counts uses.
    const Values values = valuesIn(src, names);
    std::set<std::string> seen;
    std::function<void(const std::string&)> resolve = [&](const std::string& ident) {
      // FormName is not followed: it means a different window in each class, and valuesIn has
      // already listed each one. The set of identifiers seen ends the recursion when two of them
      // take their value from each other.
      if (ident == "FormName" || !seen.insert(ident).second) return;
      // The file's own values come first and hide those of the headers: once an identifier is
      // known here, the shared ones are not consulted.
      for (const Values* v : {&values, &shared}) {
        if (!v->literals.count(ident) && !v->aliases.count(ident)) continue;
        if (auto l = v->literals.find(ident); l != v->literals.end())
          names.insert(names.end(), l->second.begin(), l->second.end());
        if (auto a = v->aliases.find(ident); a != v->aliases.end())
          for (const std::string& next : a->second) resolve(next);
        return;
      }
    };
    for (std::size_t i = 0; i < src.size(); ++i) {
      if (src[i] == '"' || src[i] == '\'') {
        i = groupEnd(src, i) - 1;
        continue;
      }
      // Every opening bracket outside a literal is a possible call; the identifier before it
      // decides. A caption such as "form(Nowhere)" is never looked into.
      if (src[i] != '(' || i == 0) continue;
      std::size_t e = i;
      while (e > 0 && src[e - 1] == ' ') --e;
      const std::string fn = identBefore(src, e);
      const bool first = kWindowCalls.count(fn) > 0, last = kLastArgWindowCalls.count(fn) > 0;
      if (!first && !last) continue;
      // A string's own find is no window's.
      if (fn == "find" && (e < fn.size() + 5 || src.compare(e - fn.size() - 5, 5, "rt().") != 0)) continue;
      const std::vector<std::string> args = elements(src, i);
      if (args.empty()) continue;
      // Which end of the list holds the name depends on the call: `windowItem(menu, "MenuX",
      // "Caption", "Sauvee")` names its window last.
      std::string arg = first ? args.front() : args.back();
      std::string text;
      if (literal(arg, text)) {
        names.push_back(text);
      } else if (arg.front() == '{') {
        for (const std::string& item : elements(arg, 0))
          if (literal(item, text)) names.push_back(text);
      } else if (const std::size_t data = arg.find(".data()"); data != std::string::npos) {
        // The set is emptied before each call, so a constant used in two calls is resolved, and
        // counted, twice.
        seen.clear();
        resolve(identBefore(arg, data));  // a table handed over as a range
      } else if (arg.find('.') == std::string::npos && arg.find("->") == std::string::npos) {
        // Cuts the index or the arguments off: `Plus[i]` resolves `Plus`, and `pick(true)`
        // resolves `pick`. An argument reached through `.` or `->`, such as `item.window`, does
        // not come here; the names in table rows are collected by valuesIn.
        arg = trimmed(arg.substr(0, std::min(arg.find('['), arg.find('('))));
        seen.clear();
        resolve(identBefore(arg, arg.size()));
      }
    }
    return names;
  }
};

// Comments are removed on reading, so a window named only in a comment counts nowhere. Binary mode
// keeps the bytes as they are in the file.
std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return withoutComments(s.str());
}

void append(std::vector<std::string>& to, const std::vector<std::string>& more) {
  to.insert(to.end(), more.begin(), more.end());
}

bool registered(const std::string& name) { return forms::registeredForms().count(name) > 0; }

TEST(WindowNames, EveryWindowNameTheCodeUsesIsRegistered) {
  std::map<fs::path, std::string> sources;
  // Only the files directly in each folder are read, not those in folders below it. A folder of
  // the list that does not exist makes the iterator throw, which fails the test.
  for (const char* dir : kWindowDirs)
    for (const auto& entry : fs::directory_iterator(fs::path(TELMARO_SOURCE_DIR) / dir)) {
      const auto ext = entry.path().extension();
      if (ext == ".cpp" || ext == ".h") sources[entry.path()] = readAll(entry.path());
    }
  // Guards against a pass over nothing: with too few files read, the checks below would have
  // little or nothing to object to.
  ASSERT_GT(sources.size(), 100u);
  Scan scan;
  // A separate pass over all the sources, finished before any values are read: a table in one file
  // may have its row type declared in another.
  for (const auto& [path, src] : sources) scan.learnStructs(src);
  // What the headers declare is seen by every file.
  Scan::Values shared;
  for (const auto& [path, src] : sources) {
    if (path.extension() != ".h") continue;
    // The names found here are dropped because the last loop scans the headers as well and would
    // otherwise report them twice.
    std::vector<std::string> ignored;
    const Scan::Values v = scan.valuesIn(src, ignored);
    // Values are appended, not replaced: an identifier given a value in several headers stands for
    // all of them.
    for (const auto& [k, l] : v.literals) append(shared.literals[k], l);
    for (const auto& [k, a] : v.aliases) append(shared.aliases[k], a);
  }
  std::size_t uses = 0;
  for (const auto& [path, src] : sources)
    for (const std::string& name : scan.namesIn(src, shared)) {
      ++uses;
      EXPECT_TRUE(registered(name)) << fs::relative(path, TELMARO_SOURCE_DIR).string()
                                    << " uses the window \"" << name << "\", which the program does not have";
    }
  // The scan finds the names: far more uses than windows.
  EXPECT_GT(uses, forms::registeredForms().size());
}

// Checks the compiled tables themselves, through their members, so it does not depend on how the
// source scan reads their text.
TEST(WindowNames, TheSharedTablesNameRegisteredWindows) {
  EXPECT_TRUE(registered(app::StartupForm)) << app::StartupForm;
  for (const auto& item : ui::ModuleMenuItems) EXPECT_TRUE(registered(item.window)) << item.window;
  for (const auto& kind : propositions::AddressBookKinds) EXPECT_TRUE(registered(kind.window)) << kind.window;
  // The members come as a bare pointer, so AppointmentCount is what bounds the loop. Each one
  // names two windows, its form and its editor, and both are checked.
  const appointments::AppointmentMember* members = appointments::appointmentMembers();
  for (int i = 0; i < appointments::AppointmentCount; ++i) {
    EXPECT_TRUE(registered(members[i].formName)) << members[i].formName;
    EXPECT_TRUE(registered(members[i].editor)) << members[i].editor;
  }
}

// The scan finds a name in each of the ways the code writes one.
TEST(WindowNames, TheScanFindsEachWayOfNamingAWindow) {
  const struct {
    const char* what;
    const char* source;
    std::vector<std::string> names;
  } cases[] = {
      {"a call", R"(void f() { forms::rt().form("Lait_Saisiee").Show(); })", {"Lait_Saisiee"}},
      {"a call of the last argument", R"(windowItem(menu, "MenuX", "Caption", "Sauvee");)", {"Sauvee"}},
      {"a constant",
       "constexpr const char* Picker = \"Repro_ListeTaurau\";\nvoid f() { show(Picker); }",
       {"Repro_ListeTaurau"}},
      {"a list",
       "const char* const Plus[] = {\"PropAnimRaxes\", \"PropAnimRacse\"};\n"
       "void f(int i) { openForPick(Plus[i]); }",
       {"PropAnimRaxes", "PropAnimRacse"}},
      {"a range over a list",
       "const char* const kOrder[] = {\"PropAnimRaxe\"};\n"
       "void f() { for (const char* w : kOrder) rt().form(w).Show(); }",
       {"PropAnimRaxe"}},
      {"a range over names",
       R"(for (const char* w : {"Repro_Saisi", "Repro_Entree"}) CloseIfOpen(w);)",
       {"Repro_Saisi", "Repro_Entree"}},
      {"a local copy",
       "const char* const Plus[] = {\"PropTierz\"};\n"
       "void f(int i) { const std::string window = Plus[i]; rt().form(window).Show(); }",
       {"PropTierz"}},
      {"a function returning the name",
       "const char* pick(bool f) { return f ? \"PropAnimReproFemm\" : \"PropAnimReproMale\"; }\n"
       "void g() { rt().form(pick(true)).Show(); }",
       {"PropAnimReproFemm", "PropAnimReproMale"}},
      {"a list of names",
       R"(ui::CloseAllIfOpen({"Lait_Saisiee", "Lait_Aptitude"});)",
       {"Lait_Saisiee", "Lait_Aptitude"}},
      {"a table handed over as a range",
       "constexpr std::array<const char*, 1> kChain{\"Repro_Entree\"};\n"
       "void g() { closeChildren(kChain.data(), kChain.data() + kChain.size()); }",
       {"Repro_Entree"}},
      {"one row",
       "struct Kind { const char* window; int left; };\nconst Kind Buildings{\"PropExplBatt\", 3};",
       {"PropExplBatt"}},
      {"a table row",
       "struct Item { const char* menu; const char* caption; const char* window; };\n"
       "const Item kItems[] = {{\"MenuA\", \"A, b\", \"PropExplBatt\"}};",
       {"PropExplBatt"}},
      {"an array of rows",
       "struct Item { const char* menu; const char* window; };\n"
       "constexpr std::array<Item, 1> kItems{{{\"MenuA\", \"Calcull\"}}};",
       {"Calcull"}},
      {"a design handed to a constructor",
       "struct Design { const char* formName; int n; const char* lineWindow; };\n"
       "struct W { explicit W(const Design& d); };\nX::X() : W({FormName, 3, \"Repro_Prescription\"}) {}",
       {"Repro_Prescription"}},
      {"a designated member",
       R"(Line({.formName = "Sanitaire_Prescription", .caption = "x"});)",
       {"Sanitaire_Prescription"}},
      {"a window's own name",
       "struct W { static constexpr const char* FormName = \"Viande_Pesee\"; };",
       {"Viande_Pesee"}},
      {"the run time's find", R"(if (rt().find("Ident_Entree")) line.find("NON COPIÉ");)", {"Ident_Entree"}},
      {"no window in a comment or a caption", "// form(\"Nowhere\")\nsetCaption(\"form(Nowhere)\");", {}},
  };
  // Each sample is scanned as a whole source of its own, with its own structs and no shared values
  // from headers, so a case has to contain every declaration it relies on.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string src = withoutComments(c.source);
    Scan scan;
    scan.learnStructs(src);
    std::vector<std::string> found = scan.namesIn(src);
    // Names come out in the order of the scan, tables before calls, and may repeat. Both sides are
    // sorted, and the repeats removed from what was found, so only the set of names is compared.
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    std::vector<std::string> expected = c.names;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(found, expected);
    for (const std::string& name : found) EXPECT_FALSE(registered(name)) << name;
  }
}

}  // namespace
