#include "register/ident_entrees.h"

#include <limits>

#include "session/herd.h"
#include "session/program.h"
#include "base/convert.h"
#include "store/files.h"
#include "store/records.h"
#include "ui/date_box.h"
#include "ui/grid_shading.h"
#include "ui/pick_list.h"
#include "ui/shared_window.h"

namespace herd {

namespace {

constexpr const char* PedigreeWindow = "Ident_Généalogie";
constexpr std::int32_t MaxRecordNo = std::numeric_limits<std::int16_t>::max();

// A Yes/No question with the warning icon and No as the default button; true on Yes.
bool confirm(const std::string& text, const std::string& title) {
  return forms::MsgBox(text, forms::mb::YesNo | forms::mb::Exclamation | forms::mb::DefaultButton2,
                       title) == forms::mb::Yes;
}


}  // namespace

Ident_Entrées::Ident_Entrées() : EntryFormBase(FormName) {
  // Until the pedigree window is part of the program, the direct save is the only way on.
  Command1(0).setEnabled(forms::rt().isRegistered(PedigreeWindow));
}

void Ident_Entrées::Form_Load() {
  ui::KeepOnTop(*this);
  if (const auto d = base::parseDate(session::g_RefDate)) calendar.view->setValue(*d);
  try {
    MaskEdBoxDate(0).setText(session::g_RefDate);
  } catch (const forms::RunTimeError&) {
    ui::DateBoxReset(MaskEdBoxDate(0));
  }
  setCaption(caption() + session::g_CaptionSuffix);

  const auto settings = store::readValues("Propos/Paramètres/Affichages.fic", 9);
  nationalNoDigits_ = base::saturating<int>(settings[1].asNumber());
  TextNb(1).maxLength = nationalNoDigits_;
  (settings[6].asNumber() == 0 ? Option1(0) : Option1(1)).setValue(true);
  (settings[7].asNumber() == 0 ? Option0(0) : Option0(1)).setValue(true);

  fillEntryTypes(false);
  Combo1(0).setText(Combo1(0).listCount() > 0 ? Combo1(0).list(0) : std::string());
  fillBreeds(base::saturating<int>(settings[4].asNumber()), false);
  fillBirthAttendants();
  fillSuppliers(true);
  fillCarriers();
  fillCategories();
  // No lot is chosen: the lot frame stays empty until one is.
  fillLots();

  Text(0).setText("FR");
  TextNb(4).setText("1");
  Option3(0).setValue(true);
}

void Ident_Entrées::Command1_Click(int index) {
  EntryValues v;
  if (!checkEntry(v)) return;

  // The numbers the new records take: after every record on file, so that a record an
  // interrupted save left beyond its counter is never overwritten. Each must fit its 16-bit field.
  const std::int32_t animals = store::readCounter(store::AnimalsCounterFile);
  const std::int32_t animalNo = store::nextRecordNo(
      store::AnimalsCounterFile, store::SlotFile(store::AnimalsFile, store::AnimalRecord::SlotLength));
  const std::int32_t lotHistoryNo = store::nextRecordNo(
      store::AnimalLotsCounterFile, store::SlotFile(store::AnimalLotsFile, store::AnimalLotRecord::SlotLength));
  const std::int32_t weighingNo = store::nextRecordNo(
      store::WeighingCounter, store::SlotFile(store::WeighingFile, store::WeighingRecord::SlotLength));
  if (animalNo < 1 || animalNo > MaxRecordNo) {
    entryRefusal("NOMBRE D'ANIMAUX\rLe registre ne peut pas compter plus de 32767 animaux\r"
                 "Enregistrement impossible");
    return;
  }
  if (lotHistoryNo < 1 || lotHistoryNo > MaxRecordNo || weighingNo < 1 || weighingNo > MaxRecordNo) {
    entryRefusal("ENREGISTREMENT\rLe fichier des lots des animaux ou des pesées est plein\r"
                 "Enregistrement impossible");
    return;
  }

  if (base::val(MaskEdBoxDate(3).text()) == 0 &&
      !confirm("Attention ! Sans Date de naissance certaines opérations seront impossibles\r"
               "Confirmer l'enregistrement sans Date de naissance ?",
               "Date de Naissance"))
    return;
  if (base::val(TextNb(3).text()) == 0 &&
      !confirm("Attention ! Sans Poids de naissance certaines opérations seront impossibles\r"
               "Confirmer l'enregistrement sans Poids de naissance ?",
               "Poids de Naissance"))
    return;

  // The animals already in the file, deleted ones included.
  {
    store::RecordFile<store::AnimalRecord> file(store::AnimalsFile);
    const std::string country = base::trim(Text(0).text());
    const std::string number = base::trim(TextNb(1).text());
    const double workNo = base::val(TextNb(2).text());
    for (const auto& a : file.readAll(std::min(animals, file.slotCount()))) {
      if (country == base::trim(a.CountryCode) && number == base::trim(a.NationalNo)) {
        entryRefusal("NUMERO NATIONAL D'IDENTIFICATION\rCe numéro existe déjà\r"
                     "Enregistrement impossible");
        return;
      }
      if (workNo == a.WorkNo &&
          !confirm("Attention : Ce Numéro existe déjà\r OUI pour confirmer l'enregistrement\r"
                   "NON pour modifier",
                   "NUMERO DE TRAVAIL"))
        return;
      if (v.nameText == base::trim(a.Name) &&
          !confirm("Attention : Ce Nom existe déjà\r OUI pour confirmer l'enregistrement\r"
                   "NON pour modifier",
                   "NOM DE L'ANIMAL"))
        return;
    }
  }

  if (!createAnimal(v, static_cast<std::int16_t>(animalNo), static_cast<std::int16_t>(lotHistoryNo),
                    static_cast<std::int16_t>(weighingNo)))
    return;

  openMaleCatalogue();

  if (index == 0) {
    if (forms::rt().isRegistered(PedigreeWindow)) forms::rt().form(PedigreeWindow).Show();
    return;
  }
  addRegisterRow(static_cast<std::int16_t>(animalNo));
  session::g_CurAnimalNo = 0;
  Unload();
}

bool Ident_Entrées::createAnimal(const EntryValues& v, std::int16_t animalNo,
                                 std::int16_t lotHistoryNo, std::int16_t weighingNo) {
  const std::string lot = Combo1(7).text();

  store::AnimalRecord kept;
  kept.RecNo = animalNo;
  kept.ExitMarker = store::ExitMarkerPresent;
  const store::AnimalRecord a = animalFromBoxes(v, kept);

  const store::EtatRecord state = store::EtatRecord::forNewAnimal(
      animalNo, v.shownNo, v.workNo, v.nameText, a.Destination, a.HerdType);

  store::GenealogyRecord g;
  g.RecNo = animalNo;
  g.ShownNationalNo = store::genealogyShownNationalNo(v.shownNo);
  g.WorkNo = v.workNo;
  g.Name = v.nameText;

  store::ExitRecord e;
  e.RecNo = animalNo;
  e.ShownNationalNo = v.shownNo;
  e.WorkNo = v.workNo;
  e.Name = v.nameText;
  e.Breed = Combo1(1).text();

  const store::AnimalLotRecord l = lotEntryFromBoxes(v, lotHistoryNo);

  const store::WeighingRecord w = store::WeighingRecord::birthWeighing(
      weighingNo, v.shownNo, v.workNo, Text(1).text(), Combo1(6).text(), lot,
      MaskEdBoxDate(3).text(), TextNb(3).text());

  // The records first, the counters after them, nothing after a write that failed. The three
  // counters are replaced all or none; when the save fails, the records it appended are taken
  // back, so that a new try starts from the same state.
  struct Appended {
    store::SlotFile file;
    std::int32_t before;  // the slots the file held
    std::int32_t no;      // the record written
  };
  std::vector<Appended> written;
  auto failed = [&](const store::WriteResult& r, const std::vector<std::string>& countersLeft) {
    std::string left;
    for (auto& appended : written)
      if (!appended.file.cut(appended.before))
        left += " " + store::shownPath(appended.file.relative()) + " n°" + std::to_string(appended.no);
    for (const auto& c : countersLeft) left += " " + c;
    std::string detail = "L'animal n'est pas enregistré.";
    if (!left.empty()) detail += "\rRestés écrits :" + left;
    entryWriteFailure(r, detail);
    return false;
  };
  auto append = [&](const char* file, std::size_t slotLength, std::int32_t no, const auto& record) {
    store::SlotFile slots(file, slotLength);
    const std::int32_t before = slots.slotCount();
    store::WriteResult r = slots.write(no, store::encode(record));
    if (r) written.push_back({slots, before, no});
    return r;
  };
  if (auto r = append(store::AnimalsFile, store::AnimalRecord::SlotLength, animalNo, a); !r)
    return failed(r, {});
  if (auto r = append(store::EtatFile, store::EtatRecord::SlotLength, animalNo, state); !r)
    return failed(r, {});
  if (auto r = append(store::GenealogyFile, store::GenealogyRecord::SlotLength, animalNo, g); !r)
    return failed(r, {});
  if (auto r = append(store::ExitsFile, store::ExitRecord::SlotLength, animalNo, e); !r)
    return failed(r, {});
  if (auto r = append(store::AnimalLotsFile, store::AnimalLotRecord::SlotLength, lotHistoryNo, l); !r)
    return failed(r, {});
  if (auto r = append(store::WeighingFile, store::WeighingRecord::SlotLength, weighingNo, w); !r)
    return failed(r, {});
  std::vector<std::string> notPutBack;
  if (auto r = store::writeCounters({{store::AnimalLotsCounterFile, lotHistoryNo},
                                     {store::WeighingCounter, weighingNo},
                                     {store::AnimalsCounterFile, animalNo}},
                                    &notPutBack);
      !r)
    return failed(r, notPutBack);

  rememberCurrentAnimal(animalNo, v, "L'animal n°" + std::to_string(animalNo) + " est enregistré.");
  session::g_CurAnimalNo = animalNo;
  return true;
}

void Ident_Entrées::addRegisterRow(std::int16_t animalNo) {
  forms::FlexGrid* grid = registerGrid();
  if (!grid || grid->rows() < 1) return;
  grid->setRow(grid->rows() - 1);
  grid->setCol(std::min(1, grid->cols() - 1));
  if (!base::trim(grid->text()).empty()) grid->setRows(grid->rows() + 1);
  grid->setRow(grid->rows() - 1);
  const auto a = store::RecordFile<store::AnimalRecord>(store::AnimalsFile).read(animalNo);
  const auto g = store::RecordFile<store::GenealogyRecord>(store::GenealogyFile).read(animalNo);
  writeRegisterRow(*grid, grid->row(), animalNo, a, g);
  ui::shadeAlternateRows(*grid, 1);
  if (grid->rows() > 1) grid->setRow(1);
  grid->setCol(std::min(1, grid->cols() - 1));
}

FORMS_REGISTER(Ident_Entrées);

}  // namespace herd
