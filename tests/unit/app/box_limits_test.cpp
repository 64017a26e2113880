// Every list box of the program that can be typed into takes no more than the field it is saved
// into keeps: the check opens each window, walks its boxes and holds each typeable list box to
// the width of its field. A typeable list box the check does not know, or one without its limit,
// is a fault: a new list box cannot be added without saying where it is saved.
#include <gtest/gtest.h>

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "appointments/appointment_window.h"
#include "forms/form.h"
#include "forms/runtime.h"
#include "store/element_width.h"
#include "store/records.h"
#include "tests/unit/app/program_fixture.h"

namespace {

// A box of a window and the field it is saved into.
struct BoxField {
  std::string window;
  std::string control;
  int index;  // -1 for a box outside a control array
  std::string field;
  std::size_t width;
  // The box keeps fewer characters by a rule of its own (a number's digits): its limit is at most
  // the field's width rather than exactly it.
  bool shorter = false;
};

using Known = std::map<std::tuple<std::string, std::string, int>, BoxField>;

Known knownOf(const std::vector<BoxField>& boxes) {
  Known k;
  for (const BoxField& b : boxes) k[{b.window, b.control, b.index}] = b;
  return k;
}

std::string nameOf(const forms::Control& c) {
  return c.name() + (c.index() >= 0 ? "(" + std::to_string(c.index()) + ")" : "");
}

bool typeable(const forms::Control& c) {
  return c.type() == forms::ControlType::ComboBox &&
         static_cast<const forms::ComboBox&>(c).style != forms::ComboBox::DropDownList;
}

// What is wrong with the typeable list boxes of `f`, one line each ("" when nothing); `seen`
// collects the known boxes the window has.
std::string listBoxFaults(const forms::Form& f, const Known& known,
                          std::set<std::tuple<std::string, std::string, int>>& seen) {
  std::string faults;
  for (const forms::Control* c : f.controls()) {
    const auto key = std::make_tuple(f.name(), c->name(), c->index());
    const auto it = known.find(key);
    if (it != known.end()) seen.insert(key);
    if (!typeable(*c)) continue;
    const int max = static_cast<const forms::ComboBox&>(*c).maxLength;
    const std::string where = f.name() + "." + nameOf(*c);
    if (it == known.end()) {
      faults += where + " takes typing, and the check does not know the field it is saved into\n";
      continue;
    }
    const BoxField& b = it->second;
    const auto width = static_cast<int>(b.width);
    if (max <= 0)
      faults += where + " takes any length; " + b.field + " keeps " + std::to_string(width) + "\n";
    else if (b.shorter ? max > width : max != width)
      faults += where + " holds " + std::to_string(max) + " characters; " + b.field + " keeps " +
                std::to_string(width) + "\n";
  }
  return faults;
}

template <class R>
BoxField box(std::string window, std::string control, int index, const char* field, std::string R::*member) {
  return {std::move(window), std::move(control), index, field, store::textWidth(member)};
}

// The typeable list boxes of the program and the fields they are saved into.
std::vector<BoxField> programListBoxes() {
  using store::AnimalRecord, store::ExitRecord, store::MedicRecord, store::OrdoMedicRecord;
  std::vector<BoxField> v;
  // The entry of an animal, its correction and the calf of a calving share one design.
  for (const char* w : {"Ident_Entrées", "Ident_Entrées_Cons", "Repro_Entrées"}) {
    v.push_back(box(w, "Combo1", 0, "AnimalRecord.EntryType", &AnimalRecord::EntryType));
    v.push_back(box(w, "Combo1", 1, "AnimalRecord.Breed", &AnimalRecord::Breed));
    v.push_back(box(w, "Combo1", 2, "AnimalRecord.BirthAttendant", &AnimalRecord::BirthAttendant));
    v.push_back(box(w, "Combo1", 3, "AnimalRecord.BirthOrigin", &AnimalRecord::BirthOrigin));
    v.push_back(box(w, "Combo1", 4, "AnimalRecord.PurchaseOrigin", &AnimalRecord::PurchaseOrigin));
    v.push_back(box(w, "Combo1", 5, "AnimalRecord.Carrier", &AnimalRecord::Carrier));
    v.push_back(box(w, "Combo1", 6, "AnimalRecord.Category", &AnimalRecord::Category));
    v.push_back(box(w, "Combo1", 7, "AnimalRecord.Lot", &AnimalRecord::Lot));
  }
  BoxField calfNumber =
      box("Repro_Entrées", "ComboNb", 1, "AnimalRecord.NationalNo", &AnimalRecord::NationalNo);
  calfNumber.shorter = true;  // the digits the settings ask for
  v.push_back(calfNumber);
  for (const char* w : {"Ident_Sorties", "Ident_Sorties_Cons"}) {
    v.push_back(box(w, "Combo1", 0, "ExitRecord.ExitType", &ExitRecord::ExitType));
    v.push_back(box(w, "Combo1", 1, "ExitRecord.ExitDestination", &ExitRecord::ExitDestination));
    v.push_back(box(w, "Combo1", 2, "ExitRecord.Carrier", &ExitRecord::Carrier));
  }
  for (const char* w : {"Mouvements_Lots", "Mouvements_Lots_Cons", "PropAnimLots"}) {
    v.push_back(box(w, "Combo1", 0, "LotRecord.Location1", &store::LotRecord::Location1));
    v.push_back(box(w, "Combo1", 1, "LotRecord.Location2", &store::LotRecord::Location2));
  }
  for (const char* w : {"Repro_Saisie", "Repro_Saisie_Cons"})
    v.push_back(box(w, "Combo1", 0, "ReproRecord.Practitioner", &store::ReproRecord::Practitioner));
  for (const char* w : {"Sanitaire_Interventions", "Sanitaire_Interventions_Cons", "Repro_Interventions",
                        "Repro_Interventions_Cons"}) {
    v.push_back(box(w, "Combo1", 0, "MedicRecord.Practitioner", &MedicRecord::Practitioner));
    v.push_back(box(w, "Combo1", 1, "MedicRecord.Affection", &MedicRecord::Affection));
  }
  for (const char* w : {"Sanitaire_Prescriptions", "Sanitaire_Prescriptions_Cons", "Repro_Prescriptions",
                        "Repro_Prescriptions_Cons"}) {
    v.push_back(
        box(w, "Combo1", 0, "OrdoMedicRecord.AdministrationMode", &OrdoMedicRecord::AdministrationMode));
    v.push_back(box(w, "Combo1", 1, "OrdoMedicRecord.Packaging", &OrdoMedicRecord::Packaging));
    v.push_back(box(w, "Combo1", 2, "OrdoMedicRecord.DoseUnit", &OrdoMedicRecord::DoseUnit));
    v.push_back(box(w, "Combo1", 3, "OrdoMedicRecord.DosePer", &OrdoMedicRecord::DosePer));
    v.push_back(box(w, "Combo1", 4, "OrdoMedicRecord.Indication", &OrdoMedicRecord::Indication));
    v.push_back(box(w, "Combo1", 5, "OrdoMedicRecord.Supplier", &OrdoMedicRecord::Supplier));
  }
  v.push_back(box("Lait_Saisie", "Combo1", -1, "MilkControlRecord.Controller",
                  &store::MilkControlRecord::Controller));
  const appointments::AppointmentMember* members = appointments::appointmentMembers();
  for (int i = 0; i < appointments::AppointmentCount; ++i) {
    const char* w = members[i].formName;
    v.push_back(box(w, "Combo1", 0, "AgendaRecord.Subject", &store::AgendaRecord::Subject));
    v.push_back(box(w, "Combo1", 1, "AgendaRecord.Animal", &store::AgendaRecord::Animal));
    v.push_back(box(w, "Combo1", 2, "AgendaRecord.Lot", &store::AgendaRecord::Lot));
  }
  v.push_back(box("PropExplParc_Cultures", "Combo1", -1, "CropRotationRecord.Crop",
                  &store::CropRotationRecord::Crop));
  // The pedigrees: a number and a name for each ancestor.
  const std::size_t ancestorNo =
      store::textWidth(&store::GenealogyRecord::Ancestors, &store::AncestorEntry::NationalNo);
  const std::size_t ancestorName =
      store::textWidth(&store::GenealogyRecord::Ancestors, &store::AncestorEntry::Name);
  for (const char* w : {"Ident_Généalogie", "Ident_Généalogie_Cons", "Repro_Généalogie", "PropAnimReproFem",
                        "PropAnimReproMâles", "PropAnimReproFem2", "PropAnimReproMâles2"})
    for (int s = 0; s < store::AncestorCount; ++s) {
      v.push_back({w, "Combo", 2 * s, "AncestorEntry.NationalNo", ancestorNo});
      v.push_back({w, "Combo", 2 * s + 1, "AncestorEntry.Name", ancestorName});
    }
  for (const char* w :
       {"PropAnimReproFem", "PropAnimReproMâles", "PropAnimReproFem2", "PropAnimReproMâles2"}) {
    v.push_back(box(w, "Combo1", -1, "ReproducerRecord.Breed", &store::ReproducerRecord::Breed));
    v.push_back(box(w, "Combo2", -1, "ReproducerRecord.Origin", &store::ReproducerRecord::Origin));
  }
  return v;
}

class ListBoxLimits : public ProgramTest {};

TEST_F(ListBoxLimits, EveryTypeableListBoxOfEveryWindowStopsAtItsField) {
  start(base::Date{2024, 3, 15});
  const Known known = knownOf(programListBoxes());
  std::set<std::tuple<std::string, std::string, int>> seen;
  std::string faults;
  std::size_t walked = 0;
  for (const auto& [name, factory] : forms::registeredForms()) {
    const bool main = name == app::StartupForm;
    if (!main) forms::rt().event([n = name] { forms::rt().form(n).Show(); });
    if (const forms::Form* f = forms::rt().find(name)) {
      ++walked;
      faults += listBoxFaults(*f, known, seen);
    }
    if (!main)
      if (forms::Form* open = forms::rt().find(name)) forms::rt().event([open] { open->Unload(); });
  }
  EXPECT_EQ(faults, "");
  // Each box the check knows was walked: a window that no longer opens, or a box renamed, is said.
  for (const auto& [key, b] : known)
    EXPECT_TRUE(seen.count(key)) << b.window << "." << b.control << "(" << b.index << ") was not found";
  EXPECT_GT(walked, 100u);
}

// The check itself: a typeable list box planted without its limit, with a limit other than its
// field's, or without a known field is refused; one held to its field, or a list that takes no
// typing, passes.
TEST(ListBoxLimitCheck, RefusesAListBoxWithoutItsLimit) {
  const Known known =
      knownOf({box("Planted", "Combo1", 1, "MedicRecord.Affection", &store::MedicRecord::Affection),
               box("Planted", "Combo1", 0, "MedicRecord.Practitioner", &store::MedicRecord::Practitioner)});
  struct Case {
    const char* what;
    int index;
    int style;
    int maxLength;
    const char* fault;  // "" when the box passes
  } cases[] = {
      {"no limit", 1, forms::ComboBox::DropDownCombo, 0,
       "Planted.Combo1(1) takes any length; MedicRecord.Affection keeps 40\n"},
      {"a limit of its own", 1, forms::ComboBox::SimpleCombo, 60,
       "Planted.Combo1(1) holds 60 characters; MedicRecord.Affection keeps 40\n"},
      {"a box the check does not know", 2, forms::ComboBox::DropDownCombo, 40,
       "Planted.Combo1(2) takes typing, and the check does not know the field it is saved into\n"},
      {"held to its field", 0, forms::ComboBox::DropDownCombo, 40, ""},
      {"a list that takes no typing", 2, forms::ComboBox::DropDownList, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    forms::Form f("Planted");
    forms::ComboBox& combo = f.add<forms::ComboBox>("Combo1", c.index);
    combo.style = c.style;
    combo.maxLength = c.maxLength;
    std::set<std::tuple<std::string, std::string, int>> seen;
    EXPECT_EQ(listBoxFaults(f, known, seen), c.fault);
  }
}

}  // namespace
