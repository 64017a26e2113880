#include "health/sanitaire_carnet.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/convert.h"
#include "base/date_keys.h"
#include "health/health_register.h"
#include "health/withdrawal.h"
#include "session/herd.h"
#include "session/program.h"
#include "store/column.h"
#include "store/health_records.h"
#include "store/records.h"
#include "store/slot_block.h"
#include "ui/date_box.h"
#include "ui/grid_shading.h"
#include "ui/shared_window.h"

namespace health {

namespace {

constexpr int kCols = 12;
constexpr const char* kTitles[kCols] = {"",
                                        "",
                                        "  Date Inter",
                                        "      Fin",
                                        "   N° Ordo",
                                        "   Animal ou Lot",
                                        "          Produit",
                                        "                Prescription",
                                        "          Objet",
                                        "        Intervenant",
                                        "  Vte Lait",
                                        " Vte Viande"};
constexpr int kWidths[kCols] = {0, 0, 1000, 1000, 1000, 1500, 2000, 3100, 2000, 2000, 1000, 1000};

struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

}  // namespace

// The intervention date of a slot falls in the booklet's period.
bool Sanitaire_Carnet::inPeriod(store::Slot slot, std::string& scratch) const {
  static const store::Column<store::MedicRecord> date("InterventionDate");
  // Ten plain characters make a key of eight without a text built for it.
  const std::string key = base::dateKey(date.trimmed(slot, scratch));
  return !(key < PeriodStartKey || key > PeriodEndKey);
}

std::string dosageText(const std::string& qty, const std::string& unit, const std::string& per,
                       const std::string& timesPerDay, int frequencyMode, const std::string& days) {
  return base::trim(qty) + " " + base::trim(unit) + " /" + base::trim(per) + " " + base::trim(timesPerDay) +
         (frequencyMode == 0 ? " fois/jr pdt " : " fois/jr ts ") + " " + base::trim(days) + " jrs";
}

Sanitaire_Carnet::Sanitaire_Carnet()
    : forms::Form(FormName),
      Command0(add<forms::CommandButton>("Command0")),
      Grid1(add<forms::FlexGrid>("Grid1")),
      CommonDialog1(add<forms::CommonDialog>("CommonDialog1")),
      MenuFermer(addMenu("MenuFermer", "Fermer")),
      MenuImpr(addMenu("MenuImpr", "Impression")) {
  setCaption("Kelvane - TELMARO - Carnet sanitaire");
  move(0, 0, 15405, 11100);
  const char* labels[] = {" Du", " au"};
  for (int i = 0; i < 2; ++i) {
    auto& l = Label1.add(i);
    l.setCaption(labels[i]);
    l.move(2400 * i, 180, 435, 255);
    auto& box = MaskEdBoxDate.add(i);
    box.move(600 + 2280 * i, 120, 1095, 315);
    ui::SetupDateBox(box);
    ui::WireDateBox(box);
    box.onLostFocus = [this, i] { MaskEdBoxDate_LostFocus(i); };
    auto& button = CommandDate.add(i);
    button.setCaption("...");
    button.move(1680 + 2280 * i, 120, 315, 315);
    button.onClick = [this, i] { ui::CalendarFrameOpen(Calendar, i); };
  }
  Command0.setCaption("Consulter");
  Command0.move(4920, 120, 1335, 375);
  Command0.onClick = [this] { Command0_Click(); };
  Grid1.move(0, 600, 15405, 10500);
  Grid1.setCols(kCols);
  Grid1.setRows(2);
  Calendar = ui::BuildCalendarFrame(*this, 5640, 1200);
  ui::WireCalendarFrame(Calendar, MaskEdBoxDate);
  MenuFermer.onClick = [this] { MenuFermer_Click(); };
  MenuImpr.onClick = [this] { MenuImpr_Click(); };
  CommonDialog1.setVisible(false);

  // The booklet opens on its start date; Tab and Enter go on to its calendar button, the end date,
  // its calendar button and "Consulter", in the order they stand.
  setTabOrder({&MaskEdBoxDate(0), &CommandDate(0), &MaskEdBoxDate(1), &CommandDate(1), &Command0, &Grid1,
               Calendar.view, Calendar.today, Calendar.close});
}

void Sanitaire_Carnet::Form_Load() {
  ui::KeepOnTop(*this);
  setCaption(caption() + session::g_CaptionSuffix);
  MaskEdBoxDate(1).setText(session::g_RefDate);
  if (const auto ref = base::parseDate(session::g_RefDate)) {
    Calendar.view->setValue(*ref);
    MaskEdBoxDate(0).setText(base::formatDate(base::addDays(*ref, -364)));
  }
  PeriodStartKey = base::dateKey(MaskEdBoxDate(0).text());
  PeriodEndKey = base::dateKey(MaskEdBoxDate(1).text());
  Recharge();
}

void Sanitaire_Carnet::emptyBox(int index) { ui::DateBoxReset(MaskEdBoxDate(index)); }

void Sanitaire_Carnet::Command0_Click() {
  if (base::val(MaskEdBoxDate(1).text()) == 0) {
    forms::Beep();
    return;
  }
  PeriodStartKey = base::dateKey(MaskEdBoxDate(0).text());
  PeriodEndKey = base::dateKey(MaskEdBoxDate(1).text());
  if (PeriodStartKey <= PeriodEndKey) {
    Recharge();
    return;
  }
  forms::MsgBox("Dates non concordantes", forms::mb::Critical, "Carnet sanitaire - Dates Début et Fin");
  emptyBox(0);
}

// A date left in one box is checked against the date in the other; an empty other box (a start
// refused a moment ago, for instance) is no date to refuse it by, so a right end date is kept while
// the start is typed again.
void Sanitaire_Carnet::MaskEdBoxDate_LostFocus(int index) {
  const bool wasEmpty = MaskEdBoxDate(index).text() == "__/__/____";
  if (!ui::DateBoxValidate(MaskEdBoxDate(index))) return;
  if (wasEmpty) return;
  PeriodStartKey = base::dateKey(MaskEdBoxDate(0).text());
  PeriodEndKey = base::dateKey(MaskEdBoxDate(1).text());
  if (MaskEdBoxDate(1 - index).text() == "__/__/____") return;
  if (PeriodStartKey <= PeriodEndKey) return;
  forms::MsgBox("Dates non concordantes", forms::mb::Critical, "Carnet sanitaire - Dates Début et Fin");
  emptyBox(index);
}

void Sanitaire_Carnet::Recharge() {
  Grid1.clear();
  for (int c = 0; c < kCols; ++c) {
    Grid1.setColAlignment(c, forms::Align::Left);
    Grid1.setColWidth(c, kWidths[c]);
    Grid1.setTextMatrix(0, c, kTitles[c]);
  }
  Grid1.setRows(2);

  // The period's interventions in one pass over their file's bytes (only the deleted marker, the
  // date and the prescription number are looked at); then the prescription lines of their
  // numbers, grouped by number, in one pass over theirs. The rows are laid out from that alone
  // and each is written when first needed.
  using M = store::MedicRecord;
  using O = store::OrdoMedicRecord;
  struct Listed {
    std::size_t at;      // the intervention's slot in the layout's `medic` (0 first)
    std::string number;  // its prescription number, trimmed
  };
  struct Row {
    std::size_t at;      // the intervention's slot
    std::size_t listed;  // the intervention's place among those listed
    int lines = -1;      // its distinct prescription lines (index into `lines`), -1 for none
    int line = -1;       // the line shown on the row, -1 for none
    bool first = false;  // the intervention's own row
  };
  struct Sale {
    std::string milk, meat;  // the intervention's first days of sale, once worked out
    bool known = false;
  };
  struct Layout {
    store::SlotBytes medic, ordo;       // the slots of the period's interventions and of their distinct lines
    std::size_t medics = 0, ordos = 0;  // how many slots each holds
    std::vector<std::vector<std::size_t>> lines;  // each number's distinct lines (their slots in `ordo`)
    std::vector<Row> rows;                        // rows 1.. of the grid
    std::vector<Sale> sales;                      // of each listed intervention
    store::Slot medicSlot(std::size_t i) const {
      return store::SlotBlock(medic, M::SlotLength, 0).slot(static_cast<std::int32_t>(i));
    }
    store::Slot ordoSlot(std::size_t k) const {
      return store::SlotBlock(ordo, O::SlotLength, 0).slot(static_cast<std::int32_t>(k));
    }
  };
  auto layout = std::make_shared<Layout>();
  std::vector<Listed> listed;
  std::unordered_map<std::string, int, TextHash, std::equal_to<>> numbers;  // number -> its lines
  std::string text;
  {
    const store::SlotFile file(store::InterventionsFile, M::SlotLength);
    const std::int32_t n = store::countedRecords(store::InterventionCountFile, file);
    static const store::Column<M> shown("ShownNationalNo"), number("PrescriptionNo");
    const store::SlotBytes bytes = file.readBlock(1, n);
    const store::SlotBlock block(bytes, M::SlotLength);
    for (std::int32_t at = 1; at <= block.count(); ++at) {
      const store::Slot slot = block.slot(at);
      if (shown.marksDeleted(slot)) continue;
      if (!inPeriod(slot, text)) continue;
      const std::string_view kept = number.trimmed(slot, text);
      if (!kept.empty()) numbers.try_emplace(std::string(kept), -1);
      // The rows keep the slots they show alone, one after the other.
      listed.push_back({layout->medics++, std::string(kept)});
      layout->medic.append(slot);
    }
  }
  // Every distinct line carrying one of those numbers, in file order.
  if (!numbers.empty()) {
    const store::SlotFile file(store::PrescriptionLinesFile, O::SlotLength);
    const std::int32_t n = store::countedRecords(store::PrescriptionLineCountFile, file);
    static const store::Column<O> number("PrescriptionNo");
    const store::SlotBytes bytes = file.readBlock(1, n);
    const store::SlotBlock block(bytes, O::SlotLength);
    for (std::int32_t at = 1; at <= block.count(); ++at) {
      const store::Slot slot = block.slot(at);
      if (number.marksDeleted(slot)) continue;
      const std::string_view key = number.trimmed(slot, text);
      if (key.empty()) continue;
      const auto group = numbers.find(key);
      if (group == numbers.end()) continue;
      if (group->second < 0) {
        group->second = static_cast<int>(layout->lines.size());
        layout->lines.emplace_back();
      }
      auto& kept = layout->lines[static_cast<std::size_t>(group->second)];
      if (std::none_of(kept.begin(), kept.end(),
                       [&](std::size_t k) { return sameLineButNumber(layout->ordoSlot(k), slot); })) {
        kept.push_back(layout->ordos++);
        layout->ordo.append(slot);
      }
    }
  }
  // Each intervention's row, then a row for each further line, the line recorded last first.
  layout->rows.reserve(listed.size());
  layout->sales.resize(listed.size());
  for (std::size_t i = listed.size(); i-- > 0;) {
    const Listed& it = listed[i];
    const auto group = it.number.empty() ? numbers.end() : numbers.find(it.number);
    const int g = group == numbers.end() ? -1 : group->second;
    const int count = g < 0 ? 0 : static_cast<int>(layout->lines[static_cast<std::size_t>(g)].size());
    layout->rows.push_back({it.at, i, g, count > 0 ? count - 1 : -1, true});
    for (int k = count - 2; k >= 0; --k) layout->rows.push_back({it.at, i, g, k, false});
  }

  const int rows = static_cast<int>(layout->rows.size());
  if (rows + 1 > Grid1.rows()) Grid1.setRows(rows + 1);
  if (rows > 0) {
    Grid1.deferRows(1, rows, [this, layout](int row) {
      const Row& at = layout->rows[static_cast<std::size_t>(row - 1)];
      const M r = store::decode<M>(layout->medicSlot(at.at));
      if (at.first) {
        for (int c = 0; c < kCols; ++c) Grid1.setCellBack(row, c, ui::ShadeColour);
        Grid1.setTextMatrix(row, 2, r.InterventionDate);
        Grid1.setTextMatrix(row, 4, base::trim(r.PrescriptionNo));
        Grid1.setTextMatrix(row, 5, base::trim(r.ShownNationalNo));
        Grid1.setTextMatrix(row, 8, base::trim(r.Affection));
        Grid1.setTextMatrix(row, 9, base::trim(r.Practitioner));
      }
      if (at.line < 0) return;
      const std::size_t lineAt =
          layout->lines[static_cast<std::size_t>(at.lines)][static_cast<std::size_t>(at.line)];
      const O l = store::decode<O>(layout->ordoSlot(lineAt));
      Grid1.setTextMatrix(row, 3, l.TreatmentEnd);
      Grid1.setTextMatrix(row, 6, base::trim(l.ProductName));
      Grid1.setTextMatrix(
          row, 7,
          dosageText(l.DoseQty, l.DoseUnit, l.DosePer, l.TimesPerDay, l.FrequencyMode, l.FrequencyDays));
      // Every line of an intervention shows its one sale date: the latest of its lines.
      Sale& sale = layout->sales[at.listed];
      if (!sale.known) {
        static const store::Column<O> end("TreatmentEnd"), milk("MilkWithdrawalDays"),
            meat("MeatWithdrawalDays");
        LatestWithdrawal milkDays, meatDays;
        std::string scratch, days;
        for (const std::size_t k : layout->lines[static_cast<std::size_t>(at.lines)]) {
          const store::Slot slot = layout->ordoSlot(k);
          const std::string lineEnd(end.trimmed(slot, scratch));
          milkDays.add(lineEnd, r.InterventionDate, milk.trimmed(slot, days));
          meatDays.add(lineEnd, r.InterventionDate, meat.trimmed(slot, days));
        }
        sale = {milkDays.saleDate(), meatDays.saleDate(), true};
      }
      Grid1.setTextMatrix(row, 10, sale.milk);
      Grid1.setTextMatrix(row, 11, sale.meat);
    });
  }
  Grid1.setRow(1);
  Grid1.setCol(2);
}

void Sanitaire_Carnet::MenuFermer_Click() { ui::CloseWindowMenu(*this); }

FORMS_REGISTER(Sanitaire_Carnet);

}  // namespace health
