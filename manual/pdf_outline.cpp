/*
 * Reads the whole PDF into memory, finds its trailer, catalog and pages by text search, and builds
 * the new objects as one block of bytes for the end of the file. In addOutline, references are
 * followed from the trailer to the catalog and down the page tree, which turns page indexes into
 * object numbers. A tree of Node then gives each entry its own number before anything is written,
 * so that entries can refer to later ones. Failures found before the append return a message and
 * leave the file untouched.
 */
#include "manual/pdf_outline.h"

#include <QByteArray>
#include <algorithm>
#include <QFile>
#include <QRegularExpression>
#include <functional>
#include <memory>

namespace manual {

namespace {

// The text of object N (what stands between "N 0 obj" and "endobj"), empty when absent.
// `text` is the file read as Latin-1, one character for each byte.
QByteArray objectText(const QByteArray& pdf, const QString& text, int n) {
  // The lookbehind keeps object 12 from being found inside "112 0 obj". Only generation 0 is
  // matched.
  const QRegularExpression head(QStringLiteral("(?<![0-9])%1 0 obj").arg(n));
  // The latest definition wins, as a reader takes it after incremental updates.
  QRegularExpressionMatch last;
  for (auto it = head.globalMatch(text); it.hasNext();) last = it.next();
  if (!last.hasMatch()) return {};
  // A position in `text` serves as a byte offset in `pdf` only because Latin-1 keeps one character
  // for each byte.
  const qsizetype start = last.capturedEnd();
  const qsizetype end = pdf.indexOf("endobj", start);
  return end < 0 ? QByteArray() : pdf.mid(start, end - start);
}

// Takes the object number out of "/Key N 0 R": "/Root 12 0 R" gives 12. 0 means not found, which
// is free for that use because a PDF never has a live object 0.
int referenceAfter(const QByteArray& dict, const char* key) {
  const QRegularExpression ref(QStringLiteral("/%1\\s+(\\d+)\\s+0\\s+R").arg(QLatin1String(key)));
  const auto m = ref.match(QString::fromLatin1(dict));
  return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// The page objects in the order of the pages, following the page tree from its root.
void collectPages(const QByteArray& pdf, const QString& whole, int node, std::vector<int>& pages,
                  int depth = 0) {
  const QByteArray text = objectText(pdf, whole, node);
  // The depth limit ends the recursion when a /Kids list leads back to one of its own ancestors.
  if (text.isEmpty() || depth > 32) return;
  // A node that is not /Pages counts as a page; "/Type /Page" lacks the final s and so does not
  // match.
  if (!QRegularExpression(QStringLiteral("/Type\\s*/Pages")).match(QString::fromLatin1(text)).hasMatch()) {
    pages.push_back(node);
    return;
  }
  const qsizetype kids = text.indexOf("/Kids");
  const qsizetype open = text.indexOf('[', kids);
  const qsizetype close = text.indexOf(']', open);
  if (kids < 0 || open < 0 || close < 0) return;
  const QString list = QString::fromLatin1(text.mid(open + 1, close - open - 1));
  static const QRegularExpression ref(QStringLiteral("(\\d+)\\s+0\\s+R"));
  for (auto it = ref.globalMatch(list); it.hasNext();)
    collectPages(pdf, whole, it.next().captured(1).toInt(), pages, depth + 1);
}

// Writes a PDF hex string: the byte order mark, then four digits for each UTF-16 unit, so "Aé"
// becomes <FEFF004100E9>. Parentheses and backslashes in a title need no escaping this way.
QByteArray utf16Text(const QString& s) {
  QByteArray out = "<FEFF";
  for (const QChar c : s) out += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
  return out + ">";
}

// A parent owns its children through unique_ptr, so a node keeps its address when the vector grows
// and the plain `parent` pointers stay valid.
struct Node {
  const OutlineEntry* entry = nullptr;
  int number = 0;
  Node* parent = nullptr;
  std::vector<std::unique_ptr<Node>> children;
};

}  // namespace

QString addOutline(const QString& path, const std::vector<OutlineEntry>& entries) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return file.errorString();
  const QByteArray pdf = file.readAll();
  file.close();

  const qsizetype startxref = pdf.lastIndexOf("startxref");
  const qsizetype trailerAt = pdf.lastIndexOf("trailer");
  if (startxref < 0 || trailerAt < 0 || trailerAt > startxref) return "no trailer";
  const QByteArray trailer = pdf.mid(trailerAt, startxref - trailerAt);
  // 9 is the length of "startxref"; the first word after it is the offset of the current xref
  // table.
  const QString afterStart = QString::fromLatin1(pdf.mid(startxref + 9, 32)).trimmed();
  const qint64 previousXref = afterStart.section(QRegularExpression("\\s+"), 0, 0).toLongLong();
  const auto sizeMatch =
      QRegularExpression(QStringLiteral("/Size\\s+(\\d+)")).match(QString::fromLatin1(trailer));
  const int size = sizeMatch.hasMatch() ? sizeMatch.captured(1).toInt() : 0;
  const int root = referenceAfter(trailer, "Root");
  const int info = referenceAfter(trailer, "Info");
  if (size == 0 || root == 0 || previousXref <= 0) return "no /Size, /Root or xref in the trailer";
  const QString whole = QString::fromLatin1(pdf);
  QByteArray catalog = objectText(pdf, whole, root).trimmed();
  if (!catalog.startsWith("<<") || !catalog.endsWith(">>")) return "no catalog";
  std::vector<int> pages;
  collectPages(pdf, whole, referenceAfter(catalog, "Pages"), pages);
  if (pages.empty()) return "no page";

  // The tree of the entries: a chapter holds the sections that follow it, and so on.
  Node top;
  // /Size is one above the highest object number, hence the first free one. With /Size 120 the
  // outline root becomes 120 and the first entry 121.
  int next = size;
  top.number = next++;
  Node* last = &top;
  for (const OutlineEntry& e : entries) {
    // Climbs from the entry before until the parent is shallower than the new level: a level 2
    // entry after a level 3 one passes depths 3 and 2 and lands under the chapter.
    Node* parent = last;
    auto depth = [](const Node* n) {
      int d = 0;
      for (; n->parent; n = n->parent) ++d;
      return d;
    };
    while (parent != &top && depth(parent) >= e.level) parent = parent->parent;
    auto node = std::make_unique<Node>();
    node->entry = &e;
    node->parent = parent;
    node->number = next++;
    last = node.get();
    parent->children.push_back(std::move(node));
  }

  QByteArray update = "\n";
  std::vector<std::pair<int, qint64>> offsets;  // object number, where it begins
  const qint64 base = pdf.size();
  auto object = [&](int number, const QByteArray& body) {
    // The offset must be taken before the body is appended, and counts from the start of the file,
    // hence `base`.
    offsets.emplace_back(number, base + update.size());
    update += QByteArray::number(number) + " 0 obj\n" + body + "\nendobj\n";
  };
  auto ref = [](int n) { return QByteArray::number(n) + " 0 R"; };

  std::function<void(const Node&)> write = [&](const Node& n) {
    QByteArray body = "<<";
    if (n.entry) {
      const auto& e = *n.entry;
      // Out of range pages go to the nearest end: with 200 pages, 250 becomes 199 and -1 becomes
      // 0. This needs `pages` not to be empty, as checked above.
      const int page = std::clamp(e.page, 0, static_cast<int>(pages.size()) - 1);
      body += " /Title " + utf16Text(e.title) + " /Parent " + ref(n.parent->number);
      const auto& siblings = n.parent->children;
      for (std::size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() != &n) continue;
        if (i > 0) body += " /Prev " + ref(siblings[i - 1]->number);
        if (i + 1 < siblings.size()) body += " /Next " + ref(siblings[i + 1]->number);
      }
      body += " /Dest [" + ref(pages[static_cast<std::size_t>(page)]) + " /XYZ 0 " +
              QByteArray::number(e.top, 'f', 1) + " null]";
    } else {
      body += " /Type /Outlines";
    }
    if (!n.children.empty()) {
      body += " /First " + ref(n.children.front()->number) + " /Last " + ref(n.children.back()->number);
      // The chapters are shown, their sections folded under them.
      const auto count = static_cast<qsizetype>(n.children.size());
      // A negative /Count marks a closed item: a chapter with 3 sections gets -3, while the root
      // with 8 chapters gets 8.
      body += " /Count " + QByteArray::number(n.entry ? -count : count);
    }
    object(n.number, body + " >>");
    for (const auto& c : n.children) write(*c);
  };
  write(top);
  // Removes the closing ">>", which the check on the catalog guaranteed, so that keys can be
  // added. The catalog keeps its number and this later definition replaces the earlier one.
  catalog.chop(2);
  object(root, catalog + " /Outlines " + ref(top.number) + " /PageMode /UseOutlines >>");

  const qint64 xref = base + update.size();
  // Subsections need ascending numbers. With catalog 1 and new objects 120 to 123, the loop writes
  // the subsections "1 1" and "120 4".
  std::sort(offsets.begin(), offsets.end());
  update += "xref\n";
  for (std::size_t i = 0; i < offsets.size();) {
    std::size_t j = i;
    while (j + 1 < offsets.size() && offsets[j + 1].first == offsets[j].first + 1) ++j;
    const std::size_t run = j - i + 1;  // objects of consecutive numbers: one subsection
    update += QByteArray::number(offsets[i].first) + " " + QByteArray::number(run) + "\n";
    // Each entry must be exactly 20 bytes, the space before the line end included, since readers
    // find entries by multiplication.
    for (std::size_t k = i; k <= j; ++k)
      update += QByteArray::number(offsets[k].second).rightJustified(10, '0') + " 00000 n \n";
    i = j + 1;
  }
  update += "trailer\n<< /Size " + QByteArray::number(next) + " /Root " + ref(root);
  if (info) update += " /Info " + ref(info);
  // /Prev leads to the former table, through which the objects not rewritten here are still found.
  update += " /Prev " + QByteArray::number(previousXref) + " >>\nstartxref\n" + QByteArray::number(xref) +
            "\n%%EOF\n";

  if (!file.open(QIODevice::Append)) return file.errorString();
  if (file.write(update) != update.size()) return file.errorString();
  file.close();
  return {};
}

}  // namespace manual
