/*
 * Pins the conversions between UTF-8 and Windows-1252, and the helpers that count, cut and change
 * case by code point rather than by byte. The expected texts are literals in UTF-8, so the source
 * must stay in that encoding.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/codepage.h"

using namespace base;

// Windows-1252 leaves five byte values unassigned (81, 8D, 8F, 90 and 9D in hexadecimal); they
// must come back unchanged too.
TEST(CodePage, EveryByteSurvivesARoundTrip) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(toCp1252(fromCp1252(all)), all);
}

TEST(CodePage, KnownCharacters) {
  struct Case {
    const char* utf8;
    const char* cp;
  };
  const Case cases[] = {
      {"é", "\xE9"},
      {"à", "\xE0"},
      {"ç", "\xE7"},
      {"É", "\xC9"},
      {"€", "\x80"},
      {"œ", "\x9C"},
      {"Œ", "\x8C"},
      {"’", "\x92"},
      {"°", "\xB0"},
      {"ÿ", "\xFF"},
      {"Prim' Holstein", "Prim' Holstein"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(toCp1252(c.utf8), c.cp) << c.utf8;
    EXPECT_EQ(fromCp1252(c.cp), c.utf8) << c.utf8;
  }
}

TEST(CodePage, WhatTheCodePageCannotHoldBecomesAQuestionMark) {
  // One mark replaces a whole character, not each of its bytes: the arrow takes three bytes in
  // UTF-8.
  EXPECT_EQ(toCp1252("a→b"), "a?b");
  EXPECT_EQ(toCp1252("牛"), "?");
  EXPECT_EQ(toCp1252("\xF0\x9F\x90\x84"), "?");  // a cow emoji
}

TEST(CodePage, StrayBytesAreTakenAsCodePageBytes) {
  EXPECT_EQ(toCp1252("G\xE9nisse"), "G\xE9nisse");  // already cp1252
  EXPECT_EQ(toCp1252("\xC3"), "\xC3");              // a sequence cut short
}

TEST(CodePage, CharactersCountCodePoints) {
  EXPECT_EQ(charCount("Génisses"), 8u);
  EXPECT_EQ(charCount(""), 0u);
  EXPECT_EQ(leftChars("Génisses", 2), "Gé");
  EXPECT_EQ(leftChars("ab", 5), "ab");
  EXPECT_EQ(midChars("Génisses", 1, 3), "éni");
  EXPECT_EQ(midChars("Génisses", 4), "sses");
  EXPECT_EQ(midChars("abc", 10, 2), "");
  EXPECT_EQ(firstChar("été"), U'é');
  EXPECT_EQ(firstChar(""), U'\0');
  EXPECT_EQ(utf8Of(U'€'), "€");
}

TEST(CodePage, CaseOfLatinLetters) {
  EXPECT_EQ(upper("génisse à lait œuf ÿ"), "GÉNISSE À LAIT ŒUF Ÿ");
  EXPECT_EQ(lower("GÉNISSE À LAIT ŒUF Ÿ"), "génisse à lait œuf ÿ");
  // A fixed shift of 32 between cases would turn ÷ (F7) into × (D7).
  EXPECT_EQ(upper("x÷y ß"), "X÷Y ß");
}
