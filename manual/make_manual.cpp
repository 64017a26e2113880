// telmaro-manual SOURCE_FOLDER OUTPUT_PDF [EXAMPLE_FOLDER]: makes the user manual.
//
// The chapters (SOURCE_FOLDER/chapitres/*.md, in the order of their names) are laid out one after
// the other, each on a new page, and written as a PDF. The pictures they show are the program's
// own windows: the program is started offscreen on a new data folder, which then receives the
// files of EXAMPLE_FOLDER (an example farm) over those of the first start, and each window a
// chapter names as "![caption](fenetre:NAME)" is opened through the run time and photographed.
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextLayout>
#include <QTextTable>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextImageFormat>
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/program.h"
#include "forms/grid.h"
#include "forms/runtime.h"
#include "manual/pdf_outline.h"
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
  // A pop-up menu waits for the scene's next step to choose in it.
  void popupMenu(forms::Form&, forms::MenuItem&) override {}
  bool startProgram(forms::Program, const std::string&, const std::function<void()>&) override {
    return true;
  }
};

QString readText(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(f.readAll());
}

// The scenes of the pictures (SOURCE_FOLDER/photos.txt): "image NAME [FORM]" begins the steps
// that bring the window FORM (NAME itself when left out) on screen for the picture a chapter
// names "fenetre:NAME". A step is a person's action, written as in a journey:
//   click F.C | dblclick F.C [ROW COL] | rightclick F.C [ROW COL] | selectrows F.C ROW1 ROW2
//   choose F.C #N (a drive: choose F.C "NAME") | type F.C "TEXT" | clear F.C | focus F.C | popup "CAPTION"
//   drive "NAME"  (offers the drive lists a drive of that name, a folder beside the data folder)
// where F.C is a control (C(I) in a control array) or a menu item of the window F. A picture
// without a scene is its window, simply shown.
struct Step {
  std::vector<std::string> words;
  int line = 0;
};
struct Scene {
  std::string form;
  std::vector<Step> steps;
};

std::vector<std::string> wordsOf(const std::string& line) {
  std::vector<std::string> words;
  for (std::size_t i = 0; i < line.size();) {
    if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
      ++i;
    } else if (line[i] == '"') {
      const std::size_t end = line.find('"', i + 1);
      if (end == std::string::npos) throw std::runtime_error("a quote is not closed");
      words.push_back(line.substr(i + 1, end - i - 1));
      i = end + 1;
    } else {
      std::size_t end = line.find_first_of(" \t\r", i);
      if (end == std::string::npos) end = line.size();
      words.push_back(line.substr(i, end - i));
      i = end;
    }
  }
  return words;
}

std::map<QString, Scene> readScenes(const QString& path) {
  std::map<QString, Scene> scenes;
  const QStringList lines = readText(path).split('\n');
  Scene* current = nullptr;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const std::string line = lines[i].toStdString();
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> words = wordsOf(line);
    if (words.empty()) continue;
    if (words[0] == "image") {
      if (words.size() < 2 || words.size() > 3) throw std::runtime_error("image NAME [FORM]");
      current = &scenes[QString::fromStdString(words[1])];
      current->form = words.size() == 3 ? words[2] : words[1];
    } else if (current) {
      current->steps.push_back({std::move(words), static_cast<int>(i + 1)});
    } else {
      throw std::runtime_error("line " + std::to_string(i + 1) + ": a step before any image");
    }
  }
  return scenes;
}

struct Ref {
  forms::Control* control = nullptr;
  forms::MenuItem* menu = nullptr;
};

Ref resolve(const std::string& ref) {
  const std::size_t dot = ref.find('.');
  if (dot == std::string::npos) throw std::runtime_error("not a control: " + ref);
  forms::Form* form = forms::rt().find(ref.substr(0, dot));
  if (!form) throw std::runtime_error("the window " + ref.substr(0, dot) + " is not open");
  std::string name = ref.substr(dot + 1);
  int index = -1;
  if (const std::size_t open = name.find('('); open != std::string::npos) {
    index = std::stoi(name.substr(open + 1));
    name.resize(open);
  }
  Ref r{form->findControl(name, index), nullptr};
  if (!r.control) r.menu = form->findMenu(name, index);
  if (!r.control && !r.menu) throw std::runtime_error("no control " + ref);
  return r;
}

forms::MenuItem* findCaption(forms::MenuItem& m, const std::string& caption) {
  for (const auto& c : m.children()) {
    if (c->caption() == caption) return c.get();
    if (forms::MenuItem* inner = findCaption(*c, caption)) return inner;
  }
  return nullptr;
}

// Plays the steps of a scene through the front end, as a person's input.
void play(shell::Shell& frontend, const Scene& scene, const fs::path& keys) {
  auto& rt = forms::rt();
  for (const Step& step : scene.steps) {
    const auto& w = step.words;
    const std::string& verb = w[0];
    auto number = [&](std::size_t i) {
      if (i >= w.size()) throw std::runtime_error(verb + ": a number is missing");
      return std::stoi(w[i][0] == '#' ? w[i].substr(1) : w[i]);
    };
    try {
      if (verb == "drive") {
        if (w.size() != 2) throw std::runtime_error("drive \"NAME\"");
        fs::create_directories(keys);
        rt.offerDrive(w[1], keys);
        continue;
      }
      if (verb == "popup") {
        if (w.size() != 2) throw std::runtime_error("popup \"CAPTION\"");
        forms::MenuItem* menu = rt.pendingPopup();
        forms::MenuItem* item = menu ? findCaption(*menu, w[1]) : nullptr;
        if (!item) throw std::runtime_error("no pop-up menu item " + w[1]);
        frontend.input([&] { rt.click(*item); });
        continue;
      }
      if (w.size() < 2) throw std::runtime_error(verb + ": the control is missing");
      const Ref r = resolve(w[1]);
      auto* grid = dynamic_cast<forms::FlexGrid*>(r.control);
      if (verb == "click" && r.menu) {
        frontend.input([&] { rt.click(*r.menu); });
      } else if (!r.control) {
        throw std::runtime_error(verb + " of a menu item");
      } else if (verb == "click") {
        frontend.input([&] { rt.click(*r.control); });
      } else if (verb == "dblclick" && grid && w.size() == 4) {
        frontend.input([&] { rt.gridDblClick(*grid, number(2), number(3)); });
      } else if (verb == "dblclick") {
        frontend.input([&] { rt.dblClick(*r.control); });
      } else if (verb == "rightclick" && grid && w.size() == 4) {
        frontend.input([&] { rt.gridMouseDown(*grid, number(2), number(3), forms::RightButton); });
      } else if (verb == "rightclick") {
        frontend.input([&] { rt.mouseDown(*r.control, forms::RightButton); });
      } else if (verb == "selectrows" && grid) {
        frontend.input(
            [&] { rt.gridSelect(*grid, number(2), number(3), std::min(grid->fixedCols, grid->cols() - 1)); });
      } else if (verb == "choose") {
        if (auto* drives = dynamic_cast<forms::DriveList*>(r.control)) {
          // A drive is chosen by its name.
          const std::string wanted = w.size() == 3 ? w[2] : "";
          const auto at = std::find(drives->drives.begin(), drives->drives.end(), wanted);
          if (at == drives->drives.end()) throw std::runtime_error("no drive " + wanted);
          frontend.input([&] { rt.chooseDrive(*drives, static_cast<int>(at - drives->drives.begin())); });
        } else if (auto* list = dynamic_cast<forms::ListBox*>(r.control)) {
          frontend.input([&] { rt.choose(*list, number(2)); });
        } else {
          throw std::runtime_error("choose in a control that is no list");
        }
      } else if (verb == "type" && w.size() == 3) {
        frontend.input([&] { rt.typeText(*r.control, w[2]); });
      } else if (verb == "clear") {
        frontend.input([&] { rt.clearText(*r.control); });
      } else if (verb == "focus") {
        frontend.input([&] { rt.focus(*r.control); });
      } else {
        throw std::runtime_error("unknown step " + verb);
      }
    } catch (const std::exception& e) {
      throw std::runtime_error("photos.txt:" + std::to_string(step.line) + ": " + e.what());
    }
    QCoreApplication::processEvents();
  }
}

// Plays each picture's scene (or shows its window) and keeps the picture; then every window but
// the main one is closed again. A picture that cannot be taken is said and left out (the manual
// is still made, its caption stays, and the program says it failed).
std::map<QString, QImage> photograph(const std::set<QString>& names, const std::map<QString, Scene>& scenes,
                                     const fs::path& example) {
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
      const auto scene = scenes.find(name);
      const std::string form = scene != scenes.end() ? scene->second.form : name.toStdString();
      try {
        if (scene != scenes.end())
          play(frontend, scene->second, folder.parent_path() / (folder.filename().string() + "-cle"));
        else
          frontend.input([&] { forms::rt().form(form).Show(); });
      } catch (const std::exception& e) {
        std::cerr << "telmaro-manual: " << name.toStdString() << ": " << e.what() << '\n';
      }
      // As a person sees them a moment after they open: the windows' clocks have ticked once
      // (the main window's line then names the whole day, "Mercredi").
      frontend.input([] {
        for (forms::Timer* t : forms::rt().runningTimers()) forms::rt().tick(*t);
      });
      QCoreApplication::processEvents();
      if (shell::FormWindow* w = frontend.windowOf(form))
        pictures[name] = w->grab().toImage();
      else
        std::cerr << "telmaro-manual: " << name.toStdString() << ": the window " << form << " is not open\n";
      frontend.input([] {
        forms::rt().dismissPopup();
        std::vector<std::string> open;
        for (const forms::Form* f : forms::rt().loadedForms()) open.push_back(f->name());
        for (auto it = open.rbegin(); it != open.rend(); ++it)
          if (forms::Form* f = forms::rt().find(*it); f && *it != "Agenda") f->Unload();
      });
    }
    forms::rt().setFrontend(nullptr);
  }
  fs::current_path(fs::temp_directory_path());
  fs::remove_all(folder, ec);
  fs::remove_all(folder.parent_path() / (folder.filename().string() + "-cle"), ec);
  return pictures;
}

// A chapter or section title of the manual and where it stands.
struct Heading {
  QString title;
  int level = 1;     // 1: a chapter, 2: a section, 3: a part of a section
  int position = 0;  // in the document
  int page = 0;      // from 0
  double top = 0;    // from the top of its page
};

bool samePages(const std::vector<Heading>& a, const std::vector<Heading>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].page != b[i].page) return false;
  return true;
}

// What a page's foot must not hold alone: a title without the text below it, a table's header
// without its first line. Each is counted in the order of the chapters (the n-th title, the n-th
// table) and begins a new page. And the rows the foot of a page would cut in two (the table's
// number, the row's): each begins a new page, under the table's header again.
struct KeepWithNext {
  std::set<int> headings;
  std::set<int> tables;
  std::set<std::pair<int, int>> rows;
  bool operator==(const KeepWithNext&) const = default;
};

// A table as laid out: the whole of a table of the chapters, or its part from a row on.
struct TablePart {
  QTextTable* table = nullptr;
  int number = 0;    // the table's number in the chapters
  int firstRow = 1;  // the row of the chapters' table its first row under the header is
};

// The tables of the document, in its order.
std::vector<QTextTable*> tablesOf(const QTextDocument& doc) {
  std::vector<QTextTable*> tables;
  for (QTextFrame* f : doc.rootFrame()->childFrames())
    if (auto* t = qobject_cast<QTextTable*>(f)) tables.push_back(t);
  return tables;
}

// Moves the rows of `table` from `row` on into a new table just after it, on a new page, under a
// copy of the header row. Returns the new table.
QTextTable* splitBefore(QTextDocument& doc, QTextTable* table, int row) {
  QTextTableFormat format = table->format();
  format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
  QTextCursor at(&doc);
  at.setPosition(table->lastPosition() + 1);
  const int rows = table->rows(), columns = table->columns();
  QTextTable* part = at.insertTable(1 + rows - row, columns, format);
  for (int to = 0; to < part->rows(); ++to) {
    const int from = to == 0 ? 0 : row + to - 1;
    for (int c = 0; c < columns; ++c) {
      const QTextTableCell source = table->cellAt(from, c);
      QTextCursor copy = source.firstCursorPosition();
      copy.setPosition(source.lastCursorPosition().position(), QTextCursor::KeepAnchor);
      QTextTableCell target = part->cellAt(to, c);
      target.setFormat(source.format());
      QTextCursor into = target.firstCursorPosition();
      into.setBlockFormat(source.firstCursorPosition().blockFormat());
      into.insertFragment(copy.selection());
    }
  }
  table->removeRows(row, rows - row);
  return part;
}

// Lays out, anew, the contents page and then the chapters, each on a new page, with the pictures
// no wider than the text column. `known` gives the contents their chapters, sections and pages
// (none at the first layout). Returns the titles of the chapters and sections, in order.
std::vector<Heading> compose(QTextDocument& doc, const QStringList& texts,
                             const std::map<QString, QImage>& pictures, const std::vector<Heading>& known,
                             const KeepWithNext& keep, double column, std::vector<TablePart>& parts) {
  doc.clear();
  QFont body("Liberation Sans");
  body.setPointSizeF(10.5);
  doc.setDefaultFont(body);
  for (const auto& [name, image] : pictures)
    doc.addResource(QTextDocument::ImageResource, QUrl("fenetre:" + name), image);
  QTextCursor cursor(&doc);

  QTextCharFormat contentsTitle;
  contentsTitle.setFontPointSize(20);
  contentsTitle.setFontWeight(QFont::Bold);
  QTextBlockFormat titleBlock;
  titleBlock.setBottomMargin(18);
  cursor.setBlockFormat(titleBlock);
  cursor.insertText(QString::fromUtf8("Table des matières"), contentsTitle);
  for (const Heading& h : known) {
    QTextBlockFormat line;
    line.setTabPositions({QTextOption::Tab(column - (h.level - 1) * 24.0 - 8, QTextOption::RightTab)});
    line.setLeftMargin((h.level - 1) * 24.0);
    line.setTopMargin(h.level == 1 ? 8 : 1);
    QTextCharFormat text;
    text.setFontWeight(h.level == 1 ? QFont::Bold : QFont::Normal);
    cursor.insertBlock(line, text);
    cursor.insertText(h.title + "\t" + QString::number(h.page + 1), text);
  }

  std::vector<int> chapterStarts;
  for (const QString& t : texts) {
    QTextDocument chapter;
    chapter.setMarkdown(t);
    // The chapter's first block (its title) keeps its own format, on a new page.
    QTextBlockFormat first = chapter.begin().blockFormat();
    first.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    cursor.insertBlock(first, chapter.begin().charFormat());
    chapterStarts.push_back(cursor.position());
    cursor.insertFragment(QTextDocumentFragment(&chapter));
    QTextCursor(doc.findBlock(chapterStarts.back())).setBlockFormat(first);
  }

  // The tables: the header row is drawn again at the top of every page a table runs onto; a table
  // whose header would stand alone begins a new page, and so does a row the page end would cut.
  // (Split before the titles are found: a split moves what follows.)
  const std::vector<QTextTable*> tables = tablesOf(doc);
  parts.clear();
  for (int n = 0; n < static_cast<int>(tables.size()); ++n) {
    QTextTable* t = tables[static_cast<std::size_t>(n)];
    QTextTableFormat format = t->format();
    if (t->rows() > 1) format.setHeaderRowCount(1);
    if (keep.tables.contains(n)) format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    t->setFormat(format);
    std::vector<int> cuts;
    for (const auto& [table, row] : keep.rows)
      if (table == n && row > 1 && row < t->rows()) cuts.push_back(row);
    parts.push_back({t, n, 1});
    std::vector<TablePart> later;
    for (auto row = cuts.rbegin(); row != cuts.rend(); ++row)
      later.insert(later.begin(), {splitBefore(doc, t, *row), n, *row});
    parts.insert(parts.end(), later.begin(), later.end());
  }

  std::vector<Heading> headings;
  for (QTextBlock b = doc.findBlock(chapterStarts.empty() ? 0 : chapterStarts.front()); b.isValid();
       b = b.next()) {
    const int level = b.blockFormat().headingLevel();
    if (level >= 1 && level <= 3 && !b.text().trimmed().isEmpty()) {
      if (keep.headings.contains(static_cast<int>(headings.size()))) {
        QTextBlockFormat f = b.blockFormat();
        f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        QTextCursor(b).setBlockFormat(f);
      }
      headings.push_back({b.text().trimmed(), level, b.position()});
    }
    // The pictures: each window's photograph, no wider than the text column.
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
  }
  return headings;
}

// Where a block's first line stands (a block the page end pushes down moves its lines, not
// itself).
double topOf(const QTextDocument& doc, const QTextBlock& block) {
  double y = doc.documentLayout()->blockBoundingRect(block).top();
  if (block.layout() && block.layout()->lineCount() > 0) y += block.layout()->lineAt(0).y();
  return y;
}

// Where the last line of a block ends.
double bottomOf(const QTextDocument& doc, const QTextBlock& block) {
  const double top = doc.documentLayout()->blockBoundingRect(block).top();
  const QTextLayout* layout = block.layout();
  if (!layout || layout->lineCount() == 0) return top;
  const QTextLine last = layout->lineAt(layout->lineCount() - 1);
  return top + last.y() + last.height();
}

// The titles and table headers of the laid out document that stand alone at a page's foot, and
// the table rows its page ends cut in two, with those already kept whole.
KeepWithNext loneAtFoot(const QTextDocument& doc, const std::vector<Heading>& headings,
                        const std::vector<TablePart>& parts, KeepWithNext keep, double pageHeight) {
  auto page = [&](double y) { return static_cast<int>(y / pageHeight); };
  for (std::size_t i = 0; i < headings.size(); ++i) {
    const QTextBlock block = doc.findBlock(headings[i].position);
    const QTextBlock next = block.next();
    if (!next.isValid()) continue;
    if (page(topOf(doc, next)) > page(topOf(doc, block))) keep.headings.insert(static_cast<int>(i));
  }
  for (const TablePart& part : parts) {
    const QTextTable* t = part.table;
    if (t->rows() < 2) continue;
    if (part.firstRow == 1) {
      const QTextBlock header = t->cellAt(0, 0).firstCursorPosition().block();
      const QTextBlock first = t->cellAt(1, 0).firstCursorPosition().block();
      if (page(topOf(doc, first)) > page(topOf(doc, header))) keep.tables.insert(part.number);
    }
    for (int r = 1; r < t->rows(); ++r) {
      double top = -1, bottom = 0;
      for (int c = 0; c < t->columns(); ++c) {
        const QTextTableCell cell = t->cellAt(r, c);
        const double cellTop = topOf(doc, cell.firstCursorPosition().block());
        top = top < 0 ? cellTop : std::min(top, cellTop);
        bottom = std::max(bottom, bottomOf(doc, cell.lastCursorPosition().block()));
      }
      if (page(bottom - 0.5) == page(top)) continue;
      // A first row cut: the whole table goes to the next page.
      if (r == 1 && part.firstRow == 1)
        keep.tables.insert(part.number);
      else if (r > 1)
        keep.rows.insert({part.number, part.firstRow + r - 1});
    }
  }
  return keep;
}

// French quotation marks hold to the words they enclose: the blank after « and before » does
// not break the line.
QString holdQuotationMarks(QString text) {
  static const QRegularExpression opening(QString::fromUtf8("«[ \\t\\n]+"));
  static const QRegularExpression closing(QString::fromUtf8("[ \\t\\n]+»"));
  text.replace(opening, QString::fromUtf8("«\u00A0"));
  text.replace(closing, QString::fromUtf8("\u00A0»"));
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  const QString screen = shell::useDesktopSizedOffscreenScreen();  // windows photographed whole
  QApplication qapp(argc, argv);
  if (!screen.isEmpty()) QFile::remove(screen);  // read by now
  shell::useProgramStyle();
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
    texts << holdQuotationMarks(text);
    for (auto it = picture.globalMatch(text); it.hasNext();) windows.insert(it.next().captured(1));
  }
  std::map<QString, Scene> scenes;
  try {
    scenes = readScenes(source + "/photos.txt");
  } catch (const std::exception& e) {
    std::cerr << "telmaro-manual: photos.txt: " << e.what() << '\n';
    return 1;
  }
  const auto pictures = photograph(windows, scenes, argc == 4 ? fs::path(argv[3]) : fs::path());

  // The pages: A4 in the pixels of a screen (96 to the inch), which the PDF scales, with a
  // margin of 2 cm all round and the page number in the bottom margin.
  const double pageWidth = 210.0 / 25.4 * 96.0;
  const double pageHeight = 297.0 / 25.4 * 96.0;
  const double margin = 20.0 / 25.4 * 96.0;
  const double column = pageWidth - 2 * margin;

  // Laid out twice: the contents page gives the page of each chapter and section, which the
  // first layout finds (the contents page keeps its length, so the chapters keep their pages).
  std::vector<Heading> headings;
  KeepWithNext keep;
  QTextDocument doc;
  std::vector<TablePart> parts;
  for (int pass = 0; pass < 8; ++pass) {
    std::vector<Heading> found = compose(doc, texts, pictures, headings, keep, column, parts);
    doc.setPageSize(QSizeF(pageWidth, pageHeight));
    QTextFrameFormat frame = doc.rootFrame()->frameFormat();
    frame.setMargin(margin);
    doc.rootFrame()->setFrameFormat(frame);
    for (Heading& h : found) {
      const double y = topOf(doc, doc.findBlock(h.position));
      h.page = static_cast<int>(y / pageHeight);
      h.top = y - h.page * pageHeight;
    }
    const KeepWithNext lone = loneAtFoot(doc, found, parts, keep, pageHeight);
    const bool settled = pass > 0 && samePages(found, headings) && lone == keep;
    headings = std::move(found);
    keep = lone;
    if (settled) break;
  }
  if (headings.empty()) {
    std::cerr << "telmaro-manual: the chapters have no title\n";
    return 1;
  }

  QPdfWriter pdf(output);
  pdf.setTitle("TELMARO - Manuel d'utilisation");
  pdf.setCreator("TELMARO");
  pdf.setPageSize(QPageSize(QPageSize::A4));
  pdf.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
  pdf.setResolution(300);
  const int pages = doc.pageCount();
  {
    QPainter painter(&pdf);
    const double scale = pdf.width() / pageWidth;
    QFont numberFont = doc.defaultFont();
    numberFont.setPixelSize(12);  // in the pixels of the page, as the text
    for (int page = 0; page < pages; ++page) {
      if (page > 0) pdf.newPage();
      painter.save();
      painter.scale(scale, scale);
      painter.translate(0, -page * pageHeight);
      QAbstractTextDocumentLayout::PaintContext context;
      context.clip = QRectF(0, page * pageHeight, pageWidth, pageHeight);
      doc.documentLayout()->draw(&painter, context);
      painter.restore();
      painter.save();
      painter.scale(scale, scale);
      painter.setFont(numberFont);
      painter.drawText(QRectF(0, pageHeight - margin, pageWidth, margin / 2), Qt::AlignCenter,
                       QString::number(page + 1));
      painter.restore();
    }
  }

  // The outline: every chapter and section at its place (in points from the foot of its page).
  std::vector<manual::OutlineEntry> outline;
  const double points = 72.0 / 96.0;
  outline.reserve(headings.size());
  for (const Heading& h : headings)
    outline.push_back({h.title, h.level, h.page, (pageHeight - h.top) * points + 4});
  if (const QString failed = manual::addOutline(output, outline); !failed.isEmpty()) {
    std::cerr << "telmaro-manual: no outline in " << output.toStdString() << ": " << failed.toStdString()
              << '\n';
    return 1;
  }

  std::cout << "telmaro-manual: " << chapters.size() << " chapters, " << pages << " pages, "
            << pictures.size() << " pictures of windows\n";
  return pictures.size() == windows.size() ? 0 : 1;
}
