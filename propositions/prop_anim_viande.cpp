/*
 * Builds a window with three blocks: reference values in numbered boxes, a growth table, and the
 * performance list laid out on top of its AptitudeWindow base. A growth row is split over three
 * places that share one index: the age as text in List0, the weight in weights_, the gain in
 * gains_. Form_Load sorts the rows and fills the three, Command2_Click inserts a row,
 * List0_KeyDown removes one, and List0_Click shows the selected row in boxes 3 and 4. These edits
 * stay in memory until Form_Unload, which hands writeGrowthTable to the base's closing save.
 */
#include "propositions/aptitude_window.h"
#include "propositions/list_logic.h"
#include "ui/list_window.h"
#include "base/convert.h"
#include "store/files.h"
#include "store/records.h"
#include "ui/window_common.h"

namespace propositions {

using namespace forms;

namespace {
constexpr const char* kGrowthFile = "Propos/Animaux/CroissViande.fic";
}

// Boxes 0, 1, 2 and 10 handed to the base are the ones placed in PropReproFrame below. The other
// boxes, 3 to 7, belong to the growth table and are read and filled by this class itself.
PropAnimViande::PropAnimViande()
    : AptitudeWindow(FormName, "Propos/Animaux/PerfViande.fic", "Propos/Animaux/PropViande.fic",
                     {0, 1, 2, 10}, {280, 330, 12, 20}),
      PropCroissLabel1(add<Label>("PropCroissLabel1")),
      List0(add<ListBox>("List0")),
      Command0(add<CommandButton>("Command0")),
      PropCroissLabel2(add<Label>("PropCroissLabel2")),
      PropCroissLabel3(add<Label>("PropCroissLabel3")),
      PropCroissFrameEnreg(add<Frame>("PropCroissFrameEnreg")),
      Command2(add<CommandButton>("Command2")),
      Command3(add<CommandButton>("Command3")) {
  setCaption("Kelvane - TELMARO - Production viande");
  move(10350, 2325, 4500, 7320);
  PropCroissFrame.setCaption("Croissance");
  PropReproFrame.move(60, 60, 4380, 1515);
  PropCroissFrame.move(60, 1635, 4380, 1995);
  PropPerfFrame.move(60, 3690, 4380, 3555);

  addLabel("Label1", " Durée gestation", PropReproFrame, 120, 330, 1455);
  addValueBox(0, PropReproFrame, 1620, 300, 3);
  addLabel("Label2", " I V V", PropReproFrame, 2400, 330, 675);
  addValueBox(1, PropReproFrame, 3120, 300, 3);
  addLabel("Label3", " Age repro (mois)", PropReproFrame, 120, 720, 1455);
  addValueBox(2, PropReproFrame, 1620, 690, 2);
  addLabel("Label4", " Retour chaleurs", PropReproFrame, 120, 1110, 1455);
  addValueBox(10, PropReproFrame, 1620, 1080, 2);
  addLabel("Label5", " jours", PropReproFrame, 2280, 1110, 600);

  PropCroissLabel1.setContainer(&PropCroissFrame);
  PropCroissLabel1.setCaption(" Ages pesées (jours)");
  PropCroissLabel1.move(120, 330, 1695, 255);
  List0.setContainer(&PropCroissFrame);
  List0.move(1860, 300, 1275, 900);
  Command0.setContainer(&PropCroissFrame);
  Command0.setCaption("+");
  Command0.move(3195, 300, 375, 375);
  PropCroissLabel2.setContainer(&PropCroissFrame);
  PropCroissLabel2.setCaption(" Poids type à cet âge (kg)");
  PropCroissLabel2.move(120, 1290, 2235, 255);
  TextBox& weight = addValueBox(3, PropCroissFrame, 2400, 1260, 3);
  PropCroissLabel3.setContainer(&PropCroissFrame);
  PropCroissLabel3.setCaption(" GMQ type à cet âge (gr)");
  PropCroissLabel3.move(120, 1650, 2235, 255);
  TextBox& gain = addValueBox(4, PropCroissFrame, 2400, 1620, 4);
  // Boxes 3 and 4 display the row chosen in List0 and nothing reads them back. They are locked and
  // taken out of the tab order so that typing there cannot suggest a change to the table.
  for (TextBox* b : {&weight, &gain}) {
    b->locked = true;
    b->setTabStop(false);
  }

  List1.move(120, 270, 2730, 2475);
  Command1.move(2940, 2325, 1215, 420);
  PropPerfLabel.move(120, 2970, 795, 255);
  Text1.move(960, 2940, 3315, 315);

  PropCroissFrameEnreg.setCaption("Croissance (enregistrement)");
  // The entry frame has the same left, top and width as PropPerfFrame, so it lies over the upper
  // 1950 units of it while shown. It therefore starts hidden and is hidden again after a save or a
  // cancel.
  PropCroissFrameEnreg.move(60, 3690, 4380, 1950);
  PropCroissFrameEnreg.setVisible(false);
  addLabel("Label8", " Age pesée (jours)", PropCroissFrameEnreg, 120, 360, 2235);
  addValueBox(5, PropCroissFrameEnreg, 2400, 330, 4);
  addLabel("Label9", " Poids type à cet âge (kg)", PropCroissFrameEnreg, 120, 750, 2235);
  addValueBox(6, PropCroissFrameEnreg, 2400, 720, 3);
  addLabel("Label10", " GMQ type à cet âge (gr)", PropCroissFrameEnreg, 120, 1140, 2235);
  addValueBox(7, PropCroissFrameEnreg, 2400, 1110, 4);
  Command2.setContainer(&PropCroissFrameEnreg);
  Command2.setCaption("Enregistrer");
  Command2.move(3120, 1440, 1215, 420);
  Command3.setContainer(&PropCroissFrameEnreg);
  Command3.setCaption("X");
  Command3.move(4020, 150, 300, 285);

  // The counter follows the order of entry, and the locked boxes 3 and 4 are left out. Boxes 0, 1,
  // 2 and 10 get 0 to 3, List0 gets 4, boxes 5 to 7 get 5 to 7, and Command0 ends at 13.
  int tab = 0;
  for (int i : {0, 1, 2, 10}) TextInteger(i).setTabIndex(tab++);
  List0.setTabIndex(tab++);
  for (int i : {5, 6, 7}) TextInteger(i).setTabIndex(tab++);
  Command2.setTabIndex(tab++);
  List1.setTabIndex(tab++);
  Text1.setTabIndex(tab++);
  Command1.setTabIndex(tab++);
  Command3.setTabIndex(tab++);
  Command0.setTabIndex(tab++);

  List0.onClick = [this] { List0_Click(); };
  List0.onKeyDown = [this](int& k, int) { List0_KeyDown(k); };
  Command0.onClick = [this] { Command0_Click(); };
  Command2.onClick = [this] { Command2_Click(); };
  Command3.onClick = [this] { Command3_Click(); };
}

void PropAnimViande::Form_Load() {
  ui::KeepOnTop(*this);
  loadAptitudes();
  loadValues();
  // The growth table: at most 11 rows, kept in ascending order of their ages' values.
  std::vector<propositions::GrowthRow> rows;
  for (const auto& r : store::readList(kGrowthFile)) {
    if (rows.size() == propositions::MaxGrowthRows) break;
    rows.push_back({r.Label, r.Number, r.Number2});
  }
  // Sorting comes before List0 and the two vectors are filled, so that the three start in the same
  // order. Command2_Click then looks for an insertion place among ages already in order.
  propositions::sortGrowthRows(rows);
  List0.clear();
  weights_.clear();
  gains_.clear();
  for (const auto& row : rows) {
    List0.addItem(row.age);
    weights_.push_back(row.weight);
    gains_.push_back(row.gain);
  }
  if (List0.listCount() > 0) List0.setListIndex(0);
}

void PropAnimViande::Form_Unload(int&) {
  ui::RestoreOnClose(ui::AnimalListSet(), name());
  writeOnClose(store::SaveWords("les propositions de la production viande et la croissance"),
               [this](store::Commit& commit) { return writeGrowthTable(commit); }, {kGrowthFile});
}

// Rebuilds the file's records from List0 and the two vectors, row by row. The indexing is
// unchecked: it relies on weights_ and gains_ being exactly as long as List0, so a change to one
// must be made to the three together.
store::WriteResult PropAnimViande::writeGrowthTable(store::Commit& commit) const {
  std::vector<store::ReferenceListRecord> items;
  for (int i = 0; i < List0.listCount(); ++i) {
    store::ReferenceListRecord r;
    r.Label = List0.list(i);
    r.Code = "    ";
    r.Number = weights_[static_cast<std::size_t>(i)];
    r.Number2 = gains_[static_cast<std::size_t>(i)];
    items.push_back(std::move(r));
  }
  return store::writeList(commit, kGrowthFile, items);
}

void PropAnimViande::TextInteger_LostFocus(int index) {
  // Only the age box is formatted; the reference values have no bound here.
  if (index == 5) TextInteger(5).setText(propositions::growthAge(TextInteger(5).text()));
}

void PropAnimViande::List0_Click() {
  const int sel = List0.listIndex();
  // The index is negative when no row is selected. The upper bound covers a click raised while
  // List0 already holds an item whose weight is not yet in the vector, as can happen while the
  // list is being filled.
  if (sel < 0 || sel >= static_cast<int>(weights_.size())) return;
  TextInteger(3).setText(base::numberText(weights_[static_cast<std::size_t>(sel)]));
  TextInteger(4).setText(base::numberText(gains_[static_cast<std::size_t>(sel)]));
}

void PropAnimViande::List0_KeyDown(int& keyCode) {
  if (!ui::IsEraseKey(keyCode)) return;
  const int sel = List0.listIndex();
  if (sel < 0) return;
  if (!ui::ConfirmDeletion()) return;
  // The same index is taken out of the list and of both vectors. Leaving one out would shift the
  // later rows: with row 1 of 4 removed from List0 alone, the age now at 1 would show the weight
  // of the deleted one.
  List0.removeItem(sel);
  weights_.erase(weights_.begin() + sel);
  gains_.erase(gains_.begin() + sel);
  TextInteger(3).setText("");
  TextInteger(4).setText("");
}

void PropAnimViande::Command0_Click() {
  PropCroissFrameEnreg.setVisible(true);
  TextInteger(5).SetFocus();
}

// Both refusals come before the first change, so a refused entry leaves the table as it was and
// the frame open with its texts. After a successful insertion the three boxes are emptied and the
// frame is hidden.
void PropAnimViande::Command2_Click() {
  // An empty age would end the table when it is read back: it is never stored.
  const std::string age = propositions::growthAge(TextInteger(5).text());
  if (age.empty()) {
    ui::RefuseSave("Veuillez renseigner l'âge de la pesée");
    TextInteger(5).SetFocus();
    return;
  }
  // The test is made before the insertion: with 10 rows an eleventh is accepted, with 11 the entry
  // is refused.
  if (static_cast<std::size_t>(List0.listCount()) >= propositions::MaxGrowthRows) {
    ui::RefuseSave("La table de croissance compte déjà 11 âges, enregistrement impossible");
    return;
  }
  // The position is looked up by age, so the temporary rows carry zeros for weight and gain.
  std::vector<propositions::GrowthRow> rows;
  rows.reserve(static_cast<std::size_t>(List0.listCount()));
  for (int i = 0; i < List0.listCount(); ++i) rows.push_back({List0.list(i), 0, 0});
  const std::size_t p = propositions::growthInsertPosition(rows, age);
  // A position inside the list is passed as it is, and one at its end becomes -1, which appends.
  // With 3 ages, p = 1 inserts before the second, while p = 3 gives -1. The vectors need no such
  // case, since begin() + 3 is then their end, a valid place to insert.
  List0.addItem(age, static_cast<int>(p) < List0.listCount() ? static_cast<int>(p) : -1);
  weights_.insert(weights_.begin() + static_cast<std::ptrdiff_t>(p),
                  ui::ToInt16(base::valAs<std::int32_t>(TextInteger(6).text())));
  gains_.insert(gains_.begin() + static_cast<std::ptrdiff_t>(p),
                ui::ToInt16(base::valAs<std::int32_t>(TextInteger(7).text())));
  for (int i : {5, 6, 7}) TextInteger(i).setText("");
  PropCroissFrameEnreg.setVisible(false);
}

// Abandons the entry: List0 and the vectors are untouched, and the boxes are emptied so that the
// next "+" starts blank.
void PropAnimViande::Command3_Click() {
  for (int i : {5, 6, 7}) TextInteger(i).setText("");
  PropCroissFrameEnreg.setVisible(false);
}

FORMS_REGISTER(PropAnimViande);

}  // namespace propositions
