// A print job finished by a handler is rendered page by page, here to a PDF file.
#include <QFile>
#include <QMessageBox>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <filesystem>

#include "support.h"

namespace {

using namespace shelltest;

// The form the tests below print from. A click on its only button draws two pages on the runtime's
// printer and ends the job, and by the time the click returns the shell has tried to write the PDF
// and told the person. The tests then compare three things: the box that was shown,
// `shell.lastPdf` and the file on disk.
class PrintForm : public forms::Form {
 public:
  static constexpr const char* FormName = "ShellPrintForm";
  forms::CommandButton& print = add<forms::CommandButton>("CommandImprimer");

  PrintForm() : Form(FormName) {
    print.setCaption("Imprimer");
    print.move(120, 120, 1500, 400);
    print.onClick = [] {
      forms::Printer& p = forms::rt().printer();
      // 2 turns the page to landscape; the page size check below relies on it, expecting the width
      // to be the larger side.
      p.orientation = 2;
      p.font = forms::Font{"Times New Roman", 14, true};
      p.currentX = 1440;
      p.currentY = 1440;
      p.print("Registre des bovins");
      p.font = forms::Font{"Courier New", 10};
      p.currentX = 1440;
      p.print("FR 1234567890  Marguerite  Née le 12/03/2021");
      p.line(1440, 2400, 10000, 2400);
      p.box(1440, 2600, 5000, 3200);
      // What is printed from here on belongs to page two, where the test looks for "Deuxième page"
      // and for no trace of "Marguerite".
      p.newPage();
      p.font = forms::Font{"Arial", 10};
      p.currentX = 1440;
      p.currentY = 1440;
      p.print("Deuxième page");
      p.endDoc();
    };
  }
};

// The output of a poppler tool, or "" when it is not installed.
QString poppler(const QString& tool, const QStringList& args) {
  // Callers take an empty result as "no tool": an empty answer from pdfinfo sends the test to
  // counting pages in the file's raw bytes.
  if (QStandardPaths::findExecutable(tool).isEmpty()) return {};
  QProcess p;
  p.start(tool, args);
  p.waitForFinished(20000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

// Printed to a PDF file, as the print dialog's printing to a file does: the two pages are in the
// file, and the person is told where it went, by its whole path, also for a name the dialog gave
// without its folder (the file is then written in the working folder).
TEST_F(ShellTest, APrintJobToAPdfFileHasItsTwoPagesAndThePersonIsToldItsWholePath) {
  TempFolder folder("telmaro-shell-print");
  const std::filesystem::path before = std::filesystem::current_path();
  // A bare name resolves against the working folder, so "print.pdf" must end up as `here` +
  // "/print.pdf".
  std::filesystem::current_path(folder.path());
  const QString here = QString::fromStdString(folder.path().string());
  const struct Case {
    const char* what;
    QString chosen;  // the file the dialog names
    QString whole;   // the file written, as the person is told it
    bool written;
  } cases[] = {
      {"a whole path", QString(TELMARO_SHELL_OUTPUT_DIR) + "/telmaro-print-test.pdf",
       QString(TELMARO_SHELL_OUTPUT_DIR) + "/telmaro-print-test.pdf", true},
      {"a name alone", "print.pdf", here + "/print.pdf", true},
      {"a folder that is a file", "not-a-folder/print.pdf", here + "/not-a-folder/print.pdf", false},
  };
  // A plain file stands where the third case needs a folder, so nothing can be created beneath it,
  // whatever rights the tests run with.
  folder.write("not-a-folder", "x");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString pdf = c.whole;
    // The first case writes outside the temporary folder, so a PDF left by an earlier run would
    // satisfy the existence check.
    QFile::remove(pdf);
    shell.printToPdf(c.chosen);
    PrintForm& f = showForm<PrintForm>();
    // The runtime's list of jobs grows from case to case, so only the difference counts.
    const std::size_t jobs = forms::rt().printJobs().size();
    // In place before the click, because the box opens while the click is being handled; a new one
    // for each case keeps `seen()[0]` this case's box.
    BoxAnswerer answerer;
    QTest::mouseClick(widgetOf<QPushButton>(f.print), Qt::LeftButton);
    // The job is recorded even in the case whose file can't be written.
    ASSERT_EQ(forms::rt().printJobs().size(), jobs + 1);
    ASSERT_EQ(answerer.seen().size(), 1u);
    EXPECT_EQ(answerer.seen()[0].title, "Impression");
    EXPECT_EQ(shell.lastPdf, pdf);
    if (!c.written) {
      EXPECT_EQ(answerer.seen()[0].icon, QMessageBox::Critical);
      EXPECT_EQ(answerer.seen()[0].text,
                "L'impression a échoué : le fichier PDF\n" + pdf + "\nn'a pas pu être écrit.");
      shell.input([&f] { f.Unload(); });
      continue;
    }
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(answerer.seen()[0].icon, QMessageBox::Information);
    EXPECT_EQ(answerer.seen()[0].text, "Le document a été enregistré au format PDF dans le fichier\n" + pdf);

    const QString info = poppler("pdfinfo", {pdf});
    if (!info.isEmpty()) {
      // The `\b` keeps 20 or 21 pages from passing as 2.
      EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+2\\b"))) << info.toStdString();
      // Landscape A4: 842 x 595 points.
      const auto size = QRegularExpression("Page size:\\s+([0-9.]+) x ([0-9.]+)").match(info);
      ASSERT_TRUE(size.hasMatch()) << info.toStdString();
      // 297 mm / 25.4 * 72 = 841.9 points, and 210 mm gives 595.3.
      EXPECT_NEAR(size.captured(1).toDouble(), 841.9, 1.0);
      EXPECT_NEAR(size.captured(2).toDouble(), 595.3, 1.0);
      // `-f` and `-l` limit the text to one page, and the final "-" sends it to standard output,
      // which `poppler` returns.
      const QString page1 = poppler("pdftotext", {"-f", "1", "-l", "1", pdf, "-"});
      const QString page2 = poppler("pdftotext", {"-f", "2", "-l", "2", pdf, "-"});
      EXPECT_TRUE(page1.contains("Registre des bovins")) << page1.toStdString();
      EXPECT_TRUE(page1.contains("Marguerite")) << page1.toStdString();
      EXPECT_TRUE(page2.contains("Deuxième page")) << page2.toStdString();
      EXPECT_FALSE(page2.contains("Marguerite"));
    } else {
      QFile file(pdf);
      ASSERT_TRUE(file.open(QIODevice::ReadOnly));
      const QByteArray bytes = file.readAll();
      // The `\b` leaves out the page tree's "/Type /Pages", so only the page objects count.
      EXPECT_EQ(QString::fromLatin1(bytes).count(QRegularExpression("/Type\\s*/Page\\b")), 2);
    }
    shell.input([&f] { f.Unload(); });
  }
  std::filesystem::current_path(before);
}

TEST_F(ShellTest, WithoutAPrinterThePersonIsToldWhereThePdfWentOrThatThePrintFailed) {
  // The message expected below opens with "Aucune imprimante", which needs a machine without a
  // default printer.
  if (!QPrinterInfo::defaultPrinter().isNull()) GTEST_SKIP() << "a printer is installed here";
  TempFolder folder("telmaro-shell-pdf");
  folder.write("not-a-folder", "x");
  struct Case {
    std::filesystem::path pdfFolder;
    // The test never creates "Documents" itself, yet expects a PDF in it.
    bool written;
  } cases[] = {{folder.path() / "Documents", true}, {folder.path() / "not-a-folder", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pdfFolder.string());
    shell.pdfFolder = QString::fromStdString(c.pdfFolder.string());
    PrintForm& f = showForm<PrintForm>();
    BoxAnswerer answerer;
    QTest::mouseClick(widgetOf<QPushButton>(f.print), Qt::LeftButton);
    ASSERT_EQ(answerer.seen().size(), 1u);
    const auto& told = answerer.seen()[0];
    EXPECT_EQ(told.title, "Impression");
    EXPECT_TRUE(told.text.contains(shell.lastPdf)) << told.text.toStdString();
    // Also rules out an empty `lastPdf`, which the text check above would accept, since every
    // string contains the empty one.
    EXPECT_TRUE(shell.lastPdf.startsWith(shell.pdfFolder));
    EXPECT_EQ(QFile::exists(shell.lastPdf), c.written);
    if (c.written) {
      EXPECT_TRUE(told.text.startsWith("Aucune imprimante")) << told.text.toStdString();
      EXPECT_EQ(told.icon, QMessageBox::Information);
    } else {
      EXPECT_TRUE(told.text.startsWith("L'impression a échoué")) << told.text.toStdString();
      EXPECT_EQ(told.icon, QMessageBox::Critical);
    }
    shell.input([&f] { f.Unload(); });
  }
}

}  // namespace
