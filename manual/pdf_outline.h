#pragma once
// The outline of a PDF (the bookmarks a viewer shows beside the pages), added to a file that
// QPdfWriter wrote, whose writer offers none.
#include <QString>
#include <vector>

namespace manual {

struct OutlineEntry {
  QString title;
  int level = 1;   // 1: a chapter, 2: its section, 3: a part of a section
  int page = 0;    // from 0
  double top = 0;  // where the title stands, in points from the foot of its page
};

// Appends the entries, in the order of the pages, as the file's outline (an incremental update:
// the pages written stay byte for byte) and asks a viewer to show it. Returns what went wrong,
// empty when the outline was added.
QString addOutline(const QString& path, const std::vector<OutlineEntry>& entries);

}  // namespace manual
