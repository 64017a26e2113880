#include "repro/repro_genealogie.h"

#include "base/convert.h"
#include "forms/runtime.h"
#include "repro/calf_pedigree.h"
#include "repro/repro_saisie.h"
#include "session/health.h"
#include "store/files.h"
#include "store/records.h"
#include "ui/shared_window.h"

namespace repro {

namespace {

constexpr const char* HealthIntervention = "Repro_Interventions";

}  // namespace

Repro_Généalogie::Repro_Généalogie()
    : PedigreeWindow(FormName, "Kelvane - TELMARO - Généalogie", ui::PedigreeSlotsStyle{}) {}

void Repro_Généalogie::Form_Load() {
  const auto current = store::CurrentAnimalFile::read();
  shownNo_ = current.ShownNationalNo;
  workNo_ = current.WorkNo;
  name_ = current.Name;
  // The calf its registration has just created: its number as written there, else the count.
  calfNo_ = base::valAs<std::int32_t>(current.AnimalNo);
  if (calfNo_ < 1) calfNo_ = store::readCounter(store::AnimalsCounterFile);
  // Only the sires are offered at first; the dam's "+" fills her lists.
  loadPedigree(shownNo_, workNo_, name_, false);
  showDam();
  // The dam's rank at this birth is the one of the calving just recorded.
  if (const auto rank = calvingRankOf(calfNo_)) slots.Text.setText(std::to_string(*rank));
  showSire();
}

void Repro_Généalogie::showDam() {
  DamRow dam;
  if (!readDamRow(dam)) return;
  damNo_ = dam.animalNo;
  slots.Frame(0).setCaption("Mère  " + dam.breed);
  slots.Combo(0).setText(dam.shownNo);
  slots.Combo(1).setText(dam.name);
  const store::RecordFile<store::GenealogyRecord> file(store::GenealogyFile);
  if (damNo_ > file.slotCount()) return;
  const store::GenealogyRecord g = file.read(damNo_);
  if (g.RecNo == 0) return;  // a slot never written holds no pedigree
  slots.graftAncestors(0, g.Ancestors);
}

void Repro_Généalogie::showSire() {
  const auto bull = lastServiceBull(damNo_);
  if (!bull) return;
  slots.Frame(2).setCaption("Père  " + bull->breed);
  slots.Combo(2).setText(bull->nationalNo);
  slots.Combo(3).setText(bull->name);
  if (const auto entry = breedingMaleShownAs(bull->nationalNo)) slots.graftAncestors(1, entry->Ancestors);
}

void Repro_Généalogie::Command1_Click() {
  if (calfNo_ < 1 || calfNo_ > store::MaxRecNo16) return;  // no calf to write
  store::GenealogyRecord g;
  if (!buildRecord(g, calfNo_, shownNo_, workNo_, name_)) return;
  if (!write(g, shownNo_)) return;
  // The intervention reads the event still chosen in the event entry: it opens first.
  if (session::g_WithHealthIntervention == -1) forms::rt().form(HealthIntervention).Show();
  ui::CloseIfOpen(Repro_Saisie::FormName);
  ui::CloseIfOpen("Repro_Entrées");
  Unload();
}

FORMS_REGISTER(Repro_Généalogie);

}  // namespace repro
