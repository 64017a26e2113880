// Rich text: the RTF writer and reader, damaged input, and the rich text box.
#include <gtest/gtest.h>

#include "tests/unit/forms/test_forms.h"

using namespace forms;

namespace {

RichDoc sampleDoc() {
  RichDoc d;
  d.text = "Vêlage difficile\r\nVeau {mâle} 45 kg \\ 100 €\r\nĞ→ fin";
  d.apply(0, 6, CharFormat{true, false, false, 0});                  // "Vêlage" bold
  d.apply(18, 4, CharFormat{false, false, false, 0xFF0000});         // "Veau" red
  d.apply(23, 6, CharFormat{false, true, true, 0x0000FF});           // "{mâle}" italic, underlined, blue
  return d;
}

TEST(RichText, RoundTripKeepsTextAndFormats) {
  RichDoc d = sampleDoc();
  std::string rtf = writeRtf(d);
  EXPECT_EQ(rtf.rfind("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil Arial;}}{\\colortbl ;", 0), 0u);
  EXPECT_NE(rtf.find("\\'ea"), std::string::npos);  // ê in the code page
  EXPECT_NE(rtf.find("\\'80"), std::string::npos);  // €
  EXPECT_NE(rtf.find("\\u286?"), std::string::npos);  // Ğ is outside it
  EXPECT_NE(rtf.find("\\{m"), std::string::npos);
  EXPECT_NE(rtf.find("\\par"), std::string::npos);
  for (unsigned char c : rtf) EXPECT_LT(c, 0x80);  // pure ASCII

  RichDoc back = readRtf(rtf);
  EXPECT_EQ(back.text, d.text);
  d.normalise();
  ASSERT_EQ(back.runs.size(), d.runs.size());
  for (std::size_t i = 0; i < d.runs.size(); ++i) {
    EXPECT_EQ(back.runs[i].start, d.runs[i].start);
    EXPECT_EQ(back.runs[i].length, d.runs[i].length);
    EXPECT_EQ(back.runs[i].format, d.runs[i].format);
  }
  EXPECT_EQ(back.fontName, "Arial");
  EXPECT_EQ(back.fontSize, 10);
}

TEST(RichText, ReadsWordProcessorOutput) {
  const char* rtf =
      "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1036{\\fonttbl{\\f0\\fswiss\\fcharset0"
      "{\\*\\panose 020b0604020202020204}Tahoma;}{\\f1\\froman Times;}}\r\n"
      "{\\colortbl ;\\red0\\green128\\blue0;}\r\n"
      "{\\stylesheet{ Normal;}}{\\info{\\author Jean}}{\\*\\generator Msftedit 5.41;}"
      "\\viewkind4\\uc1\\pard\\f0\\fs24 Premi\\'e8re \\cf1\\b visite\\b0\\cf0\\line "
      "prix\\tab 12\\u8364?\\par\r\n"
      "{\\i fin}\\~!\\par\r\n}";
  RichDoc d = readRtf(rtf);
  EXPECT_EQ(d.text, "Première visite\r\nprix\t12€\r\nfin\u00a0!\r\n");
  EXPECT_EQ(d.fontName, "Tahoma");
  EXPECT_EQ(d.fontSize, 12);
  CharFormat green{true, false, false, 0x008000};
  EXPECT_EQ(d.formatAt(9), green);   // "visite"
  EXPECT_EQ(d.formatAt(8), CharFormat{});
  EXPECT_TRUE(d.formatAt(27).italic);  // "fin"
}

TEST(RichText, DamagedInputGivesWhatCouldBeRead) {
  RichDoc d = sampleDoc();
  std::string rtf = writeRtf(d);
  // Every truncation reads without failing and gives a beginning of the text.
  for (std::size_t n = 0; n <= rtf.size(); ++n) {
    RichDoc part = readRtf(std::string_view(rtf).substr(0, n));
    ASSERT_EQ(d.text.compare(0, part.text.size(), part.text), 0) << "cut at " << n;
  }
  // Stray braces, bad escapes, absurd nesting and binary noise do not throw.
  for (std::string bad : {std::string("}}}{\\rtf1 a\\'zzb}"), std::string(10000, '{') + "x",
                          std::string("{\\rtf1 \\u-99999999999999? \\'"),
                          std::string("\0\xff\x80{\\", 6)}) {
    EXPECT_NO_THROW(readRtf(bad));
  }
  EXPECT_EQ(readRtf("}}}{\\rtf1 a\\'zzb}").text, "azzb");
}

TEST(RichText, RichTextBoxSelectionFormatsAndRtf) {
  formtest::resetRuntime();
  rt().start("A");
  RichTextBox& r = formtest::logForm("A").add<RichTextBox>("RichTextBox1");
  int changes = 0;
  r.onChange = [&] { ++changes; };
  r.setText("Hello world");
  r.selStart = 0;
  r.selLength = 5;
  r.setSelBold(true);
  EXPECT_TRUE(r.selBold());
  r.selStart = 6;
  r.selLength = 0;
  EXPECT_FALSE(r.selBold());
  r.selStart = 11;
  r.setSelColor(RGB(255, 0, 0));
  r.setSelText("!");
  EXPECT_EQ(r.text(), "Hello world!");
  EXPECT_EQ(r.doc().formatAt(11).color, RGB(255, 0, 0));
  EXPECT_NE(r.textRTF().find("\\b Hello\\b0"), std::string::npos);
  rt().typeText(r, "\r");
  rt().keyDown(r, key::Back);
  EXPECT_EQ(r.text(), "Hello world!");

  // What the box writes, it reads back with its formats.
  const std::string saved = r.textRTF();
  r.setText("");
  r.setTextRTF(saved);
  EXPECT_EQ(r.text(), "Hello world!");
  EXPECT_TRUE(r.doc().formatAt(0).bold);
  EXPECT_EQ(r.doc().formatAt(11).color, RGB(255, 0, 0));
  EXPECT_GT(changes, 3);
  formtest::resetRuntime();
}

}  // namespace
