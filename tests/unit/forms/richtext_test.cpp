// Rich text: the RTF writer and reader, damaged input, and the rich text box.
#include <gtest/gtest.h>

#include "tests/unit/forms/test_forms.h"

using namespace forms;

namespace {

RichDoc sampleDoc() {
  RichDoc d;
  d.text = "Vêlage difficile\r\nVeau {mâle} 45 kg \\ 100 €\r\nĞ→ fin";
  d.apply(0, 6, CharFormat{true, false, false, 0});           // "Vêlage" bold
  d.apply(18, 4, CharFormat{false, false, false, 0xFF0000});  // "Veau" red
  d.apply(23, 6, CharFormat{false, true, true, 0x0000FF});    // "{mâle}" italic, underlined, blue
  return d;
}

TEST(RichText, RoundTripKeepsTextAndFormats) {
  RichDoc d = sampleDoc();
  std::string rtf = writeRtf(d);
  EXPECT_EQ(rtf.rfind("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil Arial;}}{\\colortbl ;", 0), 0u);
  EXPECT_NE(rtf.find("\\'ea"), std::string::npos);    // ê in the code page
  EXPECT_NE(rtf.find("\\'80"), std::string::npos);    // €
  EXPECT_NE(rtf.find("\\u286?"), std::string::npos);  // Ğ is outside it
  EXPECT_NE(rtf.find("\\{m"), std::string::npos);
  EXPECT_NE(rtf.find("\\par"), std::string::npos);
  for (char c : rtf) EXPECT_LT(static_cast<unsigned char>(c), 0x80);  // pure ASCII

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
  EXPECT_EQ(d.formatAt(9), green);  // "visite"
  EXPECT_EQ(d.formatAt(8), CharFormat{});
  EXPECT_TRUE(d.formatAt(27).italic);  // "fin"
}

// A note as a word processor saves it: a font table whose first font is not the text's, a style
// sheet and a default font of another size, paragraphs reset by \pard\plain, a table and
// underlines of every style.
const char* const kWordNote =
    "{\\rtf1\\ansi\\ansicpg1252\\uc1\\deff0\\deflang1036{\\fonttbl{\\f0\\froman\\fcharset0\\fprq2"
    "{\\*\\panose 02020603050405020304}Times New Roman;}{\\f1\\fswiss\\fcharset0\\fprq2 Arial;}}\r\n"
    "{\\colortbl;\\red0\\green0\\blue0;\\red255\\green0\\blue0;}\r\n"
    "{\\stylesheet{\\ql \\li0\\ri0\\widctlpar\\f0\\fs24\\lang1036 \\snext0 Normal;}"
    "{\\*\\cs10 \\additive \\ssemihidden Default Paragraph Font;}}\r\n"
    "{\\info{\\title Note}{\\author Jean}}\\paperw11906\\paperh16838\\margl1417\\margr1417\r\n"
    "\\pard\\plain \\ltrpar\\ql \\li0\\ri0\\widctlpar\\f1\\fs20\\lang1036 Visite du \\cf2 v\\'e9t\\cf0 \\par\r\n"
    "\\trowd \\trgaph108\\trleft-108\\cellx3070\\cellx6140\\cellx9210\\pard\\plain \\intbl\\f1\\fs20 "
    "Case A\\cell Case B\\cell Case C\\cell \\pard\\plain \\intbl\\f1\\fs20 \\trowd \\trgaph108"
    "\\cellx3070\\cellx6140\\cellx9210\\row \\pard\\plain \\intbl\\f1\\fs20 1\\cell 2\\cell \\cell "
    "\\pard\\plain \\intbl\\f1\\fs20 \\row \\pard\\plain \\ltrpar\\f1\\fs20 "
    "{\\ulwave vague} {\\ulth gras} {\\ulldash tirets} {\\uld points} {\\uldb double} "
    "{\\ulhwave h} {\\ululdbwave dd} {\\ulthdashdd t} {\\ulw mots} {\\ul0 non}\\par\r\n}";

TEST(RichText, AWordProcessorNoteComesBackWhole) {
  const RichDoc d = readRtf(kWordNote);
  EXPECT_EQ(d.text,
            "Visite du vét\r\nCase A\tCase B\tCase C\r\n1\t2\t\r\n"
            "vague gras tirets points double h dd t mots non\r\n");
  // The text's own font and size, not the default font's nor the style sheet's.
  EXPECT_EQ(d.fontName, "Arial");
  EXPECT_EQ(d.fontSize, 10);
  EXPECT_EQ(d.formatAt(10).color, 0xFF0000u);  // "vét"
  // Every underline style reads as underline; "\ul0" and the blanks between are not.
  const std::string words = "vague gras tirets points double h dd t mots";
  const std::size_t line = 43;  // the first character of the last line (in characters)
  for (std::size_t i = 0; i < words.size(); ++i)
    EXPECT_EQ(d.formatAt(line + i).underline, words[i] != ' ') << i;
  EXPECT_FALSE(d.formatAt(line + words.size() + 1).underline);  // "non"

  // Saved back, it reads the same: Arial 10, the cells and the underlines kept.
  const std::string saved = writeRtf(d);
  EXPECT_NE(saved.find("{\\fonttbl{\\f0\\fnil Arial;}}"), std::string::npos) << saved;
  EXPECT_NE(saved.find("\\fs20 "), std::string::npos) << saved;
  const RichDoc again = readRtf(saved);
  EXPECT_EQ(again.text, d.text);
  EXPECT_EQ(again.fontName, "Arial");
  EXPECT_EQ(again.fontSize, 10);
  RichDoc normal = d;
  normal.normalise();
  ASSERT_EQ(again.runs.size(), normal.runs.size());
  for (std::size_t i = 0; i < again.runs.size(); ++i) EXPECT_EQ(again.runs[i].format, normal.runs[i].format);
}

TEST(RichText, TheFontAndSizeAreThoseOfTheText) {
  struct Case {
    const char* rtf;
    const char* font;
    double size;
  };
  const Case cases[] = {
      // The default font and no size: the default font, the box's size.
      {"{\\rtf1\\deff1{\\fonttbl{\\f0 Courier;}{\\f1 Verdana;}} texte}", "Verdana", 10},
      // \plain gives back the default font at 12 points.
      {"{\\rtf1\\deff0{\\fonttbl{\\f0 Times New Roman;}{\\f1 Arial;}}\\f1\\fs16\\plain texte}",
       "Times New Roman", 12},
      // A size or font given in the style sheet or a skipped group is not the text's.
      {"{\\rtf1{\\fonttbl{\\f0 Calibri;}{\\f1 Arial;}}{\\stylesheet{\\f0\\fs36 Normal;}}{\\*\\x\\f0\\fs8}\\f1\\fs22 a}",
       "Arial", 11},
      // Empty paragraphs before the text do not decide.
      {"{\\rtf1{\\fonttbl{\\f0 Calibri;}{\\f1 Arial;}}\\f0\\fs30\\par\\f1\\fs20 a}", "Arial", 10},
      // A font number missing from the table: the default font.
      {"{\\rtf1\\deff0{\\fonttbl{\\f0 Tahoma;}}\\f7 a}", "Tahoma", 10},
  };
  for (const Case& c : cases) {
    const RichDoc d = readRtf(c.rtf);
    EXPECT_EQ(d.fontName, c.font) << c.rtf;
    EXPECT_EQ(d.fontSize, c.size) << c.rtf;
  }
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
                          std::string("{\\rtf1 \\u-99999999999999? \\'"), std::string("\0\xff\x80{\\", 6)}) {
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
