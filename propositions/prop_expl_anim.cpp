/*
 * Computes a table of present animals by category and shows it in a grid. presentAnimalsRecap
 * reads the categories into rows with a parallel vector of counts, scans the animal file once to
 * add heads to those counts, then formats the rows and appends the totals. Form_Load calls it and
 * copies the result below the titles; nothing is written back.
 */
#include "propositions/prop_expl_anim.h"

#include <algorithm>
#include <unordered_map>

#include "base/codepage.h"
#include "base/convert.h"
#include "store/column.h"
#include "store/records.h"
#include "ui/window_common.h"

namespace propositions {

using namespace forms;

namespace {

constexpr const char* CategoriesFile = "Propos/Animaux/Catégories.fic";
constexpr const char* UnknownCategory = "Catégorie inconnue";

// A coefficient text is shown as a number when it is one.
bool isNumber(const std::string& text) {
  // Accepts one leading sign, at most one point and at least one digit: "0.85", "-2" and ".5"
  // pass, while "1,5", "1e3", "+" and an empty text do not. A rejected text is shown as stored
  // instead of being formatted.
  const std::string t = base::trim(text);
  if (t.empty()) return false;
  std::size_t i = (t[0] == '-' || t[0] == '+') ? 1 : 0;
  bool digit = false, point = false;
  for (; i < t.size(); ++i) {
    if (t[i] >= '0' && t[i] <= '9')
      digit = true;
    else if (t[i] == '.' && !point)
      point = true;
    else
      return false;
  }
  return digit;
}

// The four fields the recap reads of an animal, straight from its slot.
struct AnimalFields {
  const store::Column<store::AnimalRecord> nationalNo{"NationalNo"}, exitMarker{"ExitMarker"},
      headCount{"PurchaseHeadCount"}, category{"Category"};
};

}  // namespace

std::vector<RecapRow> presentAnimalsRecap() {
  std::vector<RecapRow> rows;
  std::vector<double> counts;
  std::unordered_map<std::string, std::size_t> firstRow;  // label -> its first row
  for (const auto& r : store::readList(CategoriesFile)) {
    RecapRow row;
    row.category = base::trim(r.Label);
    row.unitsPerAnimal = isNumber(r.Code) ? base::format(base::val(r.Code), "0.00") : r.Code;
    // emplace keeps the existing entry, so when a label occurs twice its animals are counted on
    // the first row and the second stays without a count.
    firstRow.emplace(row.category, rows.size());
    rows.push_back(std::move(row));
    counts.push_back(0);
  }

  // One pass over the animals, reading four fields of each slot. The category of an animal is
  // compared in the code page, as stored: each label is turned into it once.
  std::vector<std::pair<std::string, std::size_t>> stored;  // first row of each label
  stored.reserve(firstRow.size());
  for (const auto& [label, row] : firstRow) stored.emplace_back(base::toCp1252(label), row);
  double unknown = 0;
  const AnimalFields f;
  store::SlotFile animals(store::AnimalsFile, store::AnimalRecord::SlotLength);
  const std::int32_t n = store::countedRecords(store::AnimalsCounterFile, animals);
  if (n > 0)
    animals.scan(1, n, [&](std::int32_t, store::Slot slot) {
      // An animal counts as present when its exit marker is exactly one blank. The next test skips
      // slots whose national number has the value 0.
      if (f.exitMarker.raw(slot) != " ") return;
      if (base::val(f.nationalNo.raw(slot)) == 0) return;
      double heads = base::val(f.headCount.raw(slot));
      // A record can stand for several animals. A head count below 1 is taken as one, so 0 adds 1
      // and 12 adds 12.
      if (heads < 1) heads = 1;
      const std::string_view category = store::trimBlanks(f.category.raw(slot));
      for (const auto& [label, row] : stored)
        if (label == category) {
          counts[row] += heads;
          // Leaves the lambda, not the scan: the next slot follows. Without it the animal would
          // also be added to the unknown ones below.
          return;
        }
      unknown += heads;
    });

  double totalCount = 0, totalUnits = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // A category without animals keeps an empty count cell rather than "0".
    if (counts[i] > 0) rows[i].count = base::format(counts[i], "##0");
    // Units and totals are worked out from the formatted texts, so that TOTAL agrees with the
    // figures on screen. With 3 animals at "0.85" the row shows "2.55", and 2.55 is what goes into
    // the sum.
    const double units = base::val(rows[i].count) * base::val(rows[i].unitsPerAnimal);
    rows[i].units = base::format(units, "0.00");
    totalCount += base::val(rows[i].count);
    totalUnits += base::val(rows[i].units);
  }
  if (unknown > 0) {
    rows.push_back({UnknownCategory, base::format(unknown, "##0"), "", "0.00"});
    // Animals of unknown category enter the total count but add no units, having no coefficient.
    totalCount += base::val(rows.back().count);
  }
  rows.push_back({"TOTAL", base::format(totalCount, "##0"), "", base::format(totalUnits, "0.00")});
  return rows;
}

PropExplAnim::PropExplAnim()
    : Form(FormName), AnimRecapFrame(add<Frame>("AnimRecapFrame")), Grid1(add<FlexGrid>("Grid1")) {
  setCaption("Kelvane - TELMARO - Animaux sur l'exploitation");
  move(3000, 1800, 7200, 6000);
  maxButton = false;
  AnimRecapFrame.setCaption("Récapitulation automatique");
  AnimRecapFrame.move(120, 60, 6840, 5400);
  AnimRecapFrame.setFontBold(true);
  Grid1.setContainer(&AnimRecapFrame);
  Grid1.move(120, 300, 6600, 4980);
  Grid1.setCols(4);
  Grid1.setRows(2);
  Grid1.setFixedRows(1);
  Grid1.setFixedCols(0);
}

void PropExplAnim::Form_Load() {
  ui::KeepOnTop(*this);
  constexpr const char* titles[4] = {"Catégorie", "Nombre", "UGB/animal", "UGB total"};
  constexpr int widths[4] = {3500, 1000, 1000, 1000};
  for (int c = 0; c < 4; ++c) {
    Grid1.setColWidth(c, widths[c]);
    Grid1.setTextMatrix(0, c, titles[c]);
    Grid1.setCellAlign(0, c, Align::Center);
    if (c > 0) Grid1.setColAlignment(c, Align::Center);
  }
  const auto rows = presentAnimalsRecap();
  // One row more than the data, for the titles in row 0; entry i therefore goes to row i + 1.
  Grid1.setRows(static_cast<int>(rows.size()) + 1);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const int r = static_cast<int>(i) + 1;
    Grid1.setTextMatrix(r, 0, rows[i].category);
    Grid1.setTextMatrix(r, 1, rows[i].count);
    Grid1.setTextMatrix(r, 2, rows[i].unitsPerAnimal);
    Grid1.setTextMatrix(r, 3, rows[i].units);
    Grid1.setCellBack(r, 2, RGB(211, 211, 211));
  }
}

FORMS_REGISTER(PropExplAnim);

}  // namespace propositions
