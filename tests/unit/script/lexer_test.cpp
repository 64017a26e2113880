/*
 * Checks how one script line becomes words, how a script becomes lines, and how text is escaped
 * for messages. Malformed input is expected to come back as text in the result's error field, so
 * the tests look at that field before they trust the words. Most cases sit in tables that pair an
 * input with its expected outcome.
 */
#include "script/lexer.h"

#include <gtest/gtest.h>

namespace script {
namespace {

std::vector<std::string> plains(const LexResult& r) {
  std::vector<std::string> v;
  for (const auto& w : r.words) v.push_back(w.plain);
  return v;
}

TEST(Lexer, SplitsWordsAndQuotedStrings) {
  struct Case {
    const char* line;
    std::vector<std::string> words;
  };
  const Case cases[] = {
      {"", {}},
      {"   \t ", {}},
      {"# a comment \"not closed", {}},
      {"   # an indented comment", {}},
      {"start", {"start"}},
      {"  click   Agenda.Command1(3)  ", {"click", "Agenda.Command1(3)"}},
      {"choose Saisie.Combo1 #2", {"choose", "Saisie.Combo1", "#2"}},
      {"type Ident_Entrées.Text1(2) \"Zoé et \\\"Léa\\\"\"",
       {"type", "Ident_Entrées.Text1(2)", "Zoé et \"Léa\""}},
      {"expect msgbox \"a\\rb\\nc\\td\\\\e\"", {"expect", "msgbox", "a\rb\nc\td\\e"}},
      {"expect text X \"\"", {"expect", "text", "X", ""}},
      {"expect list X \"un  deux\" \"#trois\"", {"expect", "list", "X", "un  deux", "#trois"}},
  };
  for (const auto& c : cases) {
    LexResult r = lexLine(c.line);
    EXPECT_EQ(r.error, "") << c.line;
    EXPECT_EQ(plains(r), c.words) << c.line;
  }
}

TEST(Lexer, KeepsRawBytesApartFromText) {
  LexResult r = lexLine("file A.fic \"Zoé\\x00\\xE9\\x0d\\x0A!\"");
  ASSERT_EQ(r.error, "");
  ASSERT_EQ(r.words.size(), 3u);
  const Word& w = r.words[2];
  EXPECT_TRUE(w.quoted);
  // The explicit length keeps the embedded NUL, which would otherwise end the literal. The plain
  // form has 9 bytes because é takes two in UTF-8; the code page form has 8.
  EXPECT_EQ(w.plain, std::string("Zoé\0\xE9\r\n!", 9));
  // The text goes to the code page (é is one byte E9); raw bytes stay as they are.
  EXPECT_EQ(w.bytes(), std::string("Zo\xE9\0\xE9\r\n!", 8));
  // The text before the escapes, four escapes of one piece each, and the final "!" make six.
  ASSERT_EQ(w.pieces.size(), 6u);
  EXPECT_FALSE(w.pieces[0].raw);
  EXPECT_TRUE(w.pieces[1].raw);
  EXPECT_FALSE(w.pieces[5].raw);
  // An unquoted word converts whole.
  EXPECT_EQ(r.words[1].bytes(), "A.fic");
  // The literal is cut after \xE9 because a following "e" or "a" would be read as another hex
  // digit.
  EXPECT_EQ(lexLine("x Données/Généa.fic").words[1].bytes(),
            "Donn\xE9"
            "es/G\xE9n\xE9"
            "a.fic");
}

TEST(Lexer, ReportsMalformedLines) {
  struct Case {
    const char* line;
    const char* error;
  };
  const Case cases[] = {
      {"type X \"abc", "not closed"},
      {"type X \"abc\\", "backslash ends the line"},
      {"type X \"a\\qb\"", "unknown escape \\q"},
      {"type X \"a\\x4\"", "two hexadecimal digits"},
      {"type X \"a\\xG1\"", "two hexadecimal digits"},
      {"type X \"ab\"cd", "a blank must follow"},
      {"type X ab\"cd\"", "a quote inside a word"},
  };
  for (const auto& c : cases) {
    LexResult r = lexLine(c.line);
    EXPECT_NE(r.error.find(c.error), std::string::npos) << c.line << " -> " << r.error;
  }
}

TEST(Lexer, SplitsLinesOfEitherEnding) {
  // The byte order mark is dropped, and the blank line between b and c is kept as an empty entry.
  EXPECT_EQ(splitLines("\xEF\xBB\xBF"
                       "a\r\nb\n\nc"),
            (std::vector<std::string>{"a", "b", "", "c"}));
  EXPECT_EQ(splitLines("a\n"), (std::vector<std::string>{"a"}));
  EXPECT_TRUE(splitLines("").empty());
}

TEST(Lexer, EscapesForMessages) {
  EXPECT_EQ(escape("Zoé \"x\"\r\n\\"), "Zoé \\\"x\\\"\\r\\n\\\\");
  EXPECT_EQ(escape(std::string("\x00\xE9\x7F", 3)), "\\x00\\xE9\\x7F");
}

}  // namespace
}  // namespace script
