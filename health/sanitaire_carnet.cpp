#include "health/sanitaire_carnet.h"

#include <map>
#include <set>

#include "base/convert.h"
#include "health/health_register.h"
#include "session/herd.h"
#include "session/program.h"
#include "store/codec.h"
#include "store/health_records.h"
#include "store/records.h"
#include "ui/date_box.h"
#include "ui/grid_shading.h"
#include "ui/shared_window.h"

namespace health {

namespace {

constexpr int kCols = 12;
constexpr const char* kTitles[kCols] = {
    "", "", "  Date Inter", "      Fin", "   N° Ordo", "   Animal ou Lot", "          Produit",
    "                Prescription", "          Objet", "        Intervenant", "  Vte Lait",
    " Vte Viande"};
constexpr int kWidths[kCols] = {0, 0, 1000, 1000, 1000, 1500, 2000, 3100, 2000, 2000, 1000, 1000};

// Year, month and day digits of a date box; eight "_" for an empty box (after every date).
std::string periodKeyOf(const std::string& text) { return base::dateKey(text); }

}  // namespace

std::string dosageText(const std::string& qty, const std::string& unit, const std::string& per,
                       const std::string& timesPerDay, int frequencyMode, const std::string& days) {
  return base::trim(qty) + " " + base::trim(unit) + " /" + base::trim(per) + " " +
         base::trim(timesPerDay) + (frequencyMode == 0 ? " fois/jr pdt " : " fois/jr ts ") + " " +
         base::trim(days) + " jrs";
}

std::string firstSaleDate(const std::string& baseDate, const std::string& withdrawalDays) {
  const auto m = static_cast<std::int64_t>(base::val(withdrawalDays));
  if (m + 1 <= 0) return {};
  const auto base = base::parseDate(base::trim(baseDate));
  if (!base) return {};
  return base::formatDate(base::addDays(*base, m + 1));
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
    ui::setupDateBox(box);
    ui::wireDateBox(box);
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
  Calendar = ui::buildCalendarFrame(*this, 5640, 1200);
  ui::wireCalendarFrame(Calendar, MaskEdBoxDate);
  MenuFermer.onClick = [this] { MenuFermer_Click(); };
  MenuImpr.onClick = [this] { MenuImpr_Click(); };
  CommonDialog1.setVisible(false);
}

void Sanitaire_Carnet::Form_Load() {
  ui::KeepOnTop(*this);
  setCaption(caption() + session::g_CaptionSuffix);
  MaskEdBoxDate(1).setText(session::g_RefDate);
  if (const auto ref = base::parseDate(session::g_RefDate)) {
    Calendar.view->setValue(*ref);
    MaskEdBoxDate(0).setText(base::formatDate(base::addDays(*ref, -364)));
  }
  PeriodStartKey = periodKeyOf(MaskEdBoxDate(0).text());
  PeriodEndKey = periodKeyOf(MaskEdBoxDate(1).text());
  Recharge();
}

void Sanitaire_Carnet::emptyBox(int index) { ui::DateBoxReset(MaskEdBoxDate(index)); }

void Sanitaire_Carnet::Command0_Click() {
  if (base::val(MaskEdBoxDate(1).text()) == 0) {
    forms::Beep();
    return;
  }
  PeriodStartKey = periodKeyOf(MaskEdBoxDate(0).text());
  PeriodEndKey = periodKeyOf(MaskEdBoxDate(1).text());
  if (PeriodStartKey <= PeriodEndKey) {
    Recharge();
    return;
  }
  forms::MsgBox("Dates non concordantes", forms::mb::Critical,
                "Carnet sanitaire - Dates Début et Fin");
  emptyBox(0);
}

void Sanitaire_Carnet::MaskEdBoxDate_LostFocus(int index) {
  const bool wasEmpty = MaskEdBoxDate(index).text() == "__/__/____";
  if (!ui::DateBoxValidate(MaskEdBoxDate(index))) return;
  if (wasEmpty) return;
  PeriodStartKey = periodKeyOf(MaskEdBoxDate(0).text());
  PeriodEndKey = periodKeyOf(MaskEdBoxDate(1).text());
  if (PeriodStartKey <= PeriodEndKey) return;
  forms::MsgBox("Dates non concordantes", forms::mb::Critical,
                "Carnet sanitaire - Dates Début et Fin");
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

  // The period's interventions in one pass over their file, only those decoded whole; then the
  // prescription lines of their numbers, grouped by number, in one pass over theirs.
  std::vector<store::MedicRecord> medic;
  std::set<std::string> numbers;
  {
    using M = store::MedicRecord;
    const store::SlotFile file(store::InterventionsFile, M::SlotLength);
    const std::int32_t n = std::min(store::readCounter(store::InterventionCountFile), file.slotCount());
    static const auto& shown = store::fieldNamed<M>("ShownNationalNo");
    static const auto& date = store::fieldNamed<M>("InterventionDate");
    static const auto& number = store::fieldNamed<M>("PrescriptionNo");
    std::string text;
    file.scan(1, n, [&](std::int32_t, std::string_view slot) {
      if (slot.substr(shown.offset, 3) == store::DeletedMarker) return;
      store::codec_detail::decodeText(text, slot.data() + date.offset, date.width);
      const std::string key = base::dateKey(base::trim(text));
      if (key < PeriodStartKey || key > PeriodEndKey) return;
      store::codec_detail::decodeText(text, slot.data() + number.offset, number.width);
      numbers.insert(base::trim(text));
      medic.push_back(store::decode<M>(slot));
    });
  }
  std::map<std::string, std::vector<store::OrdoMedicRecord>> byNumber;
  {
    using O = store::OrdoMedicRecord;
    const store::SlotFile file(store::PrescriptionLinesFile, O::SlotLength);
    const std::int32_t n = std::min(store::readCounter(store::PrescriptionLineCountFile), file.slotCount());
    static const auto& number = store::fieldNamed<O>("PrescriptionNo");
    std::string text;
    file.scan(1, n, [&](std::int32_t, std::string_view slot) {
      if (slot.substr(number.offset, 3) == store::DeletedMarker) return;
      store::codec_detail::decodeText(text, slot.data() + number.offset, number.width);
      std::string key = base::trim(text);
      if (!numbers.contains(key)) return;
      byNumber[std::move(key)].push_back(store::decode<O>(slot));
    });
  }

  int row = 0;
  auto nextRow = [&] {
    ++row;
    if (row >= Grid1.rows()) Grid1.setRows(row + 1);
  };
  for (auto it = medic.rbegin(); it != medic.rend(); ++it) {
    const auto& r = *it;
    nextRow();
    for (int c = 0; c < kCols; ++c) Grid1.setCellBack(row, c, ui::ShadeColour);
    Grid1.setTextMatrix(row, 2, r.InterventionDate);
    Grid1.setTextMatrix(row, 4, base::trim(r.PrescriptionNo));
    Grid1.setTextMatrix(row, 5, base::trim(r.ShownNationalNo));
    Grid1.setTextMatrix(row, 8, base::trim(r.Affection));
    Grid1.setTextMatrix(row, 9, base::trim(r.Practitioner));

    // Every distinct line carrying the intervention's number, the one recorded last first.
    const std::string number = base::trim(r.PrescriptionNo);
    const auto group = byNumber.find(number);
    if (group == byNumber.end()) continue;
    auto lines = prescriptionLinesOf(group->second, number);
    int n = 0;
    for (auto l = lines.rbegin(); l != lines.rend(); ++l) {
      if (n > 0) nextRow();
      Grid1.setTextMatrix(row, 3, l->TreatmentEnd);
      Grid1.setTextMatrix(row, 6, base::trim(l->ProductName));
      Grid1.setTextMatrix(row, 7, dosageText(l->DoseQty, l->DoseUnit, l->DosePer, l->TimesPerDay,
                                             l->FrequencyMode, l->FrequencyDays));
      const std::string baseDate =
          base::val(l->TreatmentEnd) > 0 ? l->TreatmentEnd : r.InterventionDate;
      Grid1.setTextMatrix(row, 10, firstSaleDate(baseDate, l->MilkWithdrawalDays));
      Grid1.setTextMatrix(row, 11, firstSaleDate(baseDate, l->MeatWithdrawalDays));
      ++n;
    }
  }
  Grid1.setRow(1);
  Grid1.setCol(2);
}

void Sanitaire_Carnet::MenuFermer_Click() { ui::CloseWindowMenu(*this); }

FORMS_REGISTER(Sanitaire_Carnet);

}  // namespace health
