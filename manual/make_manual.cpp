// telmaro-manual SOURCE_FOLDER OUTPUT_PDF [EXAMPLE_FOLDER]: makes the user manual.
//
// The chapters (SOURCE_FOLDER/chapitres/*.md, in the order of their names) are laid out one after
// the other, each on a new page, and written as a PDF. The pictures they show are the program's
// own windows: the program is started offscreen on a new data folder, which then receives the
// files of EXAMPLE_FOLDER (an example farm) over those of the first start, and each window a
// chapter names as "![caption](fenetre:NAME)" is opened through the run time and photographed.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextImageFormat>
#include <filesystem>
#include <iostream>
#include <map>
#include <set>

#include "app/program.h"
#include "forms/runtime.h"
#include "shell/form_window.h"
#include "shell/shell.h"

namespace {

namespace fs = std::filesystem;

// A shell that answers every message box with its default button and prints nothing: the
// program runs unattended while its windows are photographed.
class Photographer : public shell::Shell {
 public:
  using Shell::Shell;
  int messageBox(const forms::MessageBoxRequest& r) override { return r.defaultAnswer(); }
  bool printerDialog(int&) override { return false; }
  bool openDocument(const std::string&, const std::function<void()>&) override { return true; }
  bool startProgram(const std::string&, const std::vector<std::string>&) override { return true; }
};

QString readText(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(f.readAll());
}

// Opens each named window and keeps its picture. A window that cannot be opened has no picture
// (the manual is still made; its caption stays).
std::map<QString, QImage> photograph(const std::set<QString>& names, const fs::path& example) {
  std::map<QString, QImage> pictures;
  const fs::path folder =
      fs::temp_directory_path() / ("telmaro-manual-" + std::to_string(QCoreApplication::applicationPid()));
  std::error_code ec;
  fs::remove_all(folder, ec);
  fs::create_directories(folder);
  {
    QFile init(QString::fromStdString((folder / "Init.fic").string()));
    if (init.open(QIODevice::WriteOnly)) init.write("0\r\n");
  }
  fs::current_path(folder);
  forms::rt().setClock(base::Date{2024, 3, 20}, base::Time{10, 0, 0});

  {
    Photographer frontend("Agenda");
    frontend.onProgramEnded = [] {};
    forms::rt().setFrontend(&frontend);
    frontend.input([&] { app::startProgram(folder); });  // the data tree of a first start
    if (!example.empty() && fs::is_directory(example, ec)) {
      frontend.input([] { forms::rt().end(false); });
      fs::copy(example, folder, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
      if (ec) std::cerr << "telmaro-manual: " << example.string() << ": " << ec.message() << '\n';
      frontend.input([&] { app::startProgram(folder); });
    }
    for (const QString& name : names) {
      const std::string n = name.toStdString();
      try {
        frontend.input([&] { forms::rt().form(n).Show(); });
      } catch (const std::exception& e) {
        std::cerr << "telmaro-manual: " << n << ": " << e.what() << '\n';
        continue;
      }
      QCoreApplication::processEvents();
      if (shell::FormWindow* w = frontend.windowOf(n)) pictures[name] = w->grab().toImage();
      if (n != "Agenda")
        frontend.input([&] {
          if (forms::Form* f = forms::rt().find(n)) f->Unload();
        });
    }
    forms::rt().setFrontend(nullptr);
  }
  fs::current_path(fs::temp_directory_path());
  fs::remove_all(folder, ec);
  return pictures;
}

}  // namespace

int main(int argc, char** argv) {
  const QString screen = shell::useDesktopSizedOffscreenScreen();  // windows photographed whole
  QApplication qapp(argc, argv);
  if (!screen.isEmpty()) QFile::remove(screen);  // read by now
  QApplication::setStyle("Fusion");
  if (argc != 3 && argc != 4) {
    std::cerr << "usage: telmaro-manual SOURCE_FOLDER OUTPUT_PDF [EXAMPLE_FOLDER]\n";
    return 2;
  }
  const QString source = QString::fromLocal8Bit(argv[1]);
  const QString output = QString::fromLocal8Bit(argv[2]);

  QStringList chapters = QDir(source + "/chapitres").entryList({"*.md"}, QDir::Files, QDir::Name);
  if (chapters.isEmpty()) {
    std::cerr << "telmaro-manual: no chapter in " << source.toStdString() << "/chapitres\n";
    return 1;
  }
  QStringList texts;
  std::set<QString> windows;
  static const QRegularExpression picture(R"(\]\(fenetre:([^)\s]+)\))");
  for (const QString& c : chapters) {
    const QString text = readText(source + "/chapitres/" + c);
    texts << text;
    for (auto it = picture.globalMatch(text); it.hasNext();) windows.insert(it.next().captured(1));
  }
  const auto pictures = photograph(windows, argc == 4 ? fs::path(argv[3]) : fs::path());

  QPdfWriter pdf(output);
  pdf.setTitle("TELMARO - Manuel d'utilisation");
  pdf.setCreator("TELMARO");
  pdf.setPageSize(QPageSize(QPageSize::A4));
  pdf.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
  pdf.setResolution(300);

  QTextDocument doc;
  QFont body("Liberation Sans");
  body.setPointSizeF(10.5);
  doc.setDefaultFont(body);
  QTextCursor cursor(&doc);
  for (qsizetype i = 0; i < texts.size(); ++i) {
    QTextDocument chapter;
    chapter.setMarkdown(texts[i]);
    QTextDocumentFragment fragment(&chapter);
    if (i > 0) {
      QTextBlockFormat breakBefore;
      breakBefore.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
      cursor.insertBlock(breakBefore);
    }
    cursor.insertFragment(fragment);
  }

  // The pictures: each window's photograph, no wider than the text column (in the pixels of a
  // screen, which the printing scales; the pages keep a margin of 2 cm on either side).
  const double column = (210.0 - 2 * 20.0) / 25.4 * 96.0;
  for (const auto& [name, image] : pictures)
    doc.addResource(QTextDocument::ImageResource, QUrl("fenetre:" + name), image);
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      QTextFragment f = it.fragment();
      if (!f.charFormat().isImageFormat()) continue;
      QTextImageFormat img = f.charFormat().toImageFormat();
      auto found = pictures.find(img.name().mid(QString("fenetre:").size()));
      if (found == pictures.end()) continue;
      double w = found->second.width();
      double h = found->second.height();
      if (w > column) h *= column / w, w = column;
      img.setWidth(w);
      img.setHeight(h);
      QTextCursor c(&doc);
      c.setPosition(f.position());
      c.setPosition(f.position() + f.length(), QTextCursor::KeepAnchor);
      c.setCharFormat(img);
    }

  doc.print(&pdf);  // laid out on the pages with their numbers at the foot
  std::cout << "telmaro-manual: " << chapters.size() << " chapters, " << pictures.size()
            << " pictures of windows\n";
  return pictures.size() == windows.size() ? 0 : 1;
}
