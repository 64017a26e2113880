// Every box of the program that can be typed into takes no more than the field it is saved into
// keeps: the check opens each window, walks its boxes and holds each typeable list box, text box
// and date box to the width of its field. A typeable box the check does not know, or one without
// its limit, is a fault: a new box cannot be added without saying where it is saved, or that it
// writes no text field of a record.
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
  // Window, control and index together form the key a walked box is looked up by, so the names
  // must match those of the running form to the letter, accents included.
  std::string window;
  std::string control;
  int index;  // -1 for a box outside a control array
  // Appears in the messages only; the comparison uses `width`.
  std::string field;
  // Comes from the record's own layout through store::textWidth, so a field that is widened
  // changes the expected limit without an edit to the tables below.
  std::size_t width;
  // The box keeps fewer characters by a rule of its own (a number's digits): its limit is at most
  // the field's width rather than exactly it.
  bool shorter = false;
};

using Known = std::map<std::tuple<std::string, std::string, int>, BoxField>;

// Turns a table into a map for lookup by key. Assignment through operator[] lets the last entry
// win when a box is listed twice, so list a box once.
Known knownOf(const std::vector<BoxField>& boxes) {
  Known k;
  for (const BoxField& b : boxes) k[{b.window, b.control, b.index}] = b;
  return k;
}

// The box as the messages show it: Combo1 with index 2 gives "Combo1(2)", index 0 gives
// "Combo1(0)", and a box outside an array, at -1, gives plain "Combo1".
std::string nameOf(const forms::Control& c) {
  return c.name() + (c.index() >= 0 ? "(" + std::to_string(c.index()) + ")" : "");
}

// The type is tested first because the cast is unchecked: reading `style` from a control of
// another type would be undefined behaviour. A drop-down list only lets the user pick an item, so
// it needs no limit.
bool typeable(const forms::Control& c) {
  return c.type() == forms::ControlType::ComboBox &&
         static_cast<const forms::ComboBox&>(c).style != forms::ComboBox::DropDownList;
}

// What is wrong with a box `where` that takes `max` characters (0 for any number) and is saved
// into `b`'s field: "" when nothing.
std::string limitFault(const std::string& where, int max, const BoxField& b) {
  // Made an int so that the comparisons with `max` below are between signed numbers.
  const auto width = static_cast<int>(b.width);
  // A missing limit has to be caught before the comparison: 0 is not more than the width, so a box
  // marked `shorter` would otherwise pass with no limit.
  if (max <= 0) return where + " takes any length; " + b.field + " keeps " + std::to_string(width) + "\n";
  // For a field of 10, a box marked `shorter` passes with 8 or 10 and fails with 11. Any other box
  // fails with 8 as well, since it would refuse text its field could keep.
  if (b.shorter ? max > width : max != width)
    return where + " holds " + std::to_string(max) + " characters; " + b.field + " keeps " +
           std::to_string(width) + "\n";
  return "";
}

// What is wrong with the typeable list boxes of `f`, one line each ("" when nothing); `seen`
// collects the known boxes the window has.
std::string listBoxFaults(const forms::Form& f, const Known& known,
                          std::set<std::tuple<std::string, std::string, int>>& seen) {
  std::string faults;
  for (const forms::Control* c : f.controls()) {
    const auto key = std::make_tuple(f.name(), c->name(), c->index());
    const auto it = known.find(key);
    // Recorded before the typing test, so a known box that no longer takes typing still counts as
    // found. The set answers whether the box exists, not whether its limit is right.
    if (it != known.end()) seen.insert(key);
    // Past this line the control is known to be a ComboBox, which the cast below depends on.
    if (!typeable(*c)) continue;
    const int max = static_cast<const forms::ComboBox&>(*c).maxLength;
    const std::string where = f.name() + "." + nameOf(*c);
    // An unknown box has no width to compare with, so it gets its own message and the walk goes
    // on: one run reports the faults of the whole form.
    if (it == known.end()) {
      faults += where + " takes typing, and the check does not know the field it is saved into\n";
      continue;
    }
    faults += limitFault(where, max, it->second);
  }
  return faults;
}

// Builds an entry whose width is read from the member itself. R is deduced from the pointer, so
// the caller names the record only once. The compiler cannot compare the `field` text with
// `member`; keep the two in step, or a fault will be reported under the wrong field. `shorter`
// keeps its default, false.
template <class R>
BoxField box(std::string window, std::string control, int index, const char* field, std::string R::*member) {
  return {std::move(window), std::move(control), index, field, store::textWidth(member)};
}

// The typeable list boxes of the program and the fields they are saved into.
std::vector<BoxField> programListBoxes() {
  using store::AnimalRecord, store::ExitRecord, store::MedicRecord, store::OrdoMedicRecord;
  // The order of the entries has no meaning, as knownOf sorts them into a map.
  std::vector<BoxField> v;
  // The entry of an animal, its correction and the calf of a calving share one design.
  for (const char* w : {"Ident_Entrées", "Ident_Entrées_Cons", "Repro_Entrées"}) {
    // Combo1 is a control array, and the index alone tells which field a box is saved into. The
    // same index means another field in another window: 0 is the entry type here and the
    // practitioner in the intervention windows.
    v.push_back(box(w, "Combo1", 0, "AnimalRecord.EntryType", &AnimalRecord::EntryType));
    v.push_back(box(w, "Combo1", 1, "AnimalRecord.Breed", &AnimalRecord::Breed));
    v.push_back(box(w, "Combo1", 2, "AnimalRecord.BirthAttendant", &AnimalRecord::BirthAttendant));
    v.push_back(box(w, "Combo1", 3, "AnimalRecord.BirthOrigin", &AnimalRecord::BirthOrigin));
    v.push_back(box(w, "Combo1", 4, "AnimalRecord.PurchaseOrigin", &AnimalRecord::PurchaseOrigin));
    v.push_back(box(w, "Combo1", 5, "AnimalRecord.Carrier", &AnimalRecord::Carrier));
    v.push_back(box(w, "Combo1", 6, "AnimalRecord.Category", &AnimalRecord::Category));
    v.push_back(box(w, "Combo1", 7, "AnimalRecord.Lot", &AnimalRecord::Lot));
  }
  // The calving window takes the calf's number in this list box. The two other entry windows take
  // it in TextNb(1), which programTextBoxes lists.
  BoxField calfNumber =
      box("Repro_Entrées", "ComboNb", 1, "AnimalRecord.NationalNo", &AnimalRecord::NationalNo);
  calfNumber.shorter = true;  // the digits the settings ask for
  v.push_back(calfNumber);
  for (const char* w : {"Ident_Sorties", "Ident_Sorties_Cons"}) {
    v.push_back(box(w, "Combo1", 0, "ExitRecord.ExitType", &ExitRecord::ExitType));
    v.push_back(box(w, "Combo1", 1, "ExitRecord.ExitDestination", &ExitRecord::ExitDestination));
    v.push_back(box(w, "Combo1", 2, "ExitRecord.Carrier", &ExitRecord::Carrier));
  }
  // The settings window for lots shares the two location boxes of the stay windows, so the three
  // are held to the same fields.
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
  // Index -1: this Combo1 stands alone and is not part of a control array.
  v.push_back(box("Lait_Saisie", "Combo1", -1, "MilkControlRecord.Controller",
                  &store::MilkControlRecord::Controller));
  // The window names are taken from the program's own table, so an appointment window added there
  // is checked here without an edit. AppointmentCount is the bound of that table.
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
  // The two-pointer form of textWidth goes through the array of ancestors to a field of one entry.
  // The helper box() takes a single member pointer, so these entries are built by hand below.
  const std::size_t ancestorName =
      store::textWidth(&store::GenealogyRecord::Ancestors, &store::AncestorEntry::Name);
  for (const char* w : {"Ident_Généalogie", "Ident_Généalogie_Cons", "Repro_Généalogie", "PropAnimReproFem",
                        "PropAnimReproMâles", "PropAnimReproFem2", "PropAnimReproMâles2"})
    for (int s = 0; s < store::AncestorCount; ++s) {
      // Each ancestor takes two neighbouring boxes, the number at the even index and the name at
      // the odd one: ancestor 0 has Combo(0) and Combo(1), ancestor 3 has Combo(6) and Combo(7).
      v.push_back({w, "Combo", 2 * s, "AncestorEntry.NationalNo", ancestorNo});
      v.push_back({w, "Combo", 2 * s + 1, "AncestorEntry.Name", ancestorName});
    }
  for (const char* w :
       {"PropAnimReproFem", "PropAnimReproMâles", "PropAnimReproFem2", "PropAnimReproMâles2"}) {
    // These four windows also carry the pedigree boxes listed above. Combo1 and Combo2 are
    // separate controls beside that Combo array, hence the index -1.
    v.push_back(box(w, "Combo1", -1, "ReproducerRecord.Breed", &store::ReproducerRecord::Breed));
    v.push_back(box(w, "Combo2", -1, "ReproducerRecord.Origin", &store::ReproducerRecord::Origin));
  }
  return v;
}

// ---- text boxes ---------------------------------------------------------------------------------

// A text box that writes no text field of a record, and why: the check knows it, so that a new
// box it does not know still fails.
struct BoxOutside {
  std::string window;
  std::string control;
  int index;
  // Printed when the same box turns out to have a field in the other table as well.
  const char* why;
};

using Key = std::tuple<std::string, std::string, int>;

// A text or masked box takes typing unless it is locked (no window unlocks one).
bool typeableText(const forms::Control& c) {
  // The cast serves both types, so it needs MaskEdBox to be a kind of TextBox. The type test has
  // to stay in front of it.
  return (c.type() == forms::ControlType::TextBox || c.type() == forms::ControlType::MaskEdBox) &&
         !static_cast<const forms::TextBox&>(c).locked;
}

// The characters a box takes: a masked box its mask's places and literals, another its maximum
// length (0 for no limit).
int textLimit(const forms::Control& c) {
  // A mask fixes the length by itself: "##/##/####" has eight places and two literals, so the box
  // takes 10 characters whatever its maximum length says.
  if (c.type() == forms::ControlType::MaskEdBox) {
    const auto& m = static_cast<const forms::MaskEdBox&>(c);
    if (!m.mask().empty()) return static_cast<int>(m.mask().size());
  }
  // A masked box without a mask ends here too. With no maximum length set it gives 0, which
  // limitFault reports as taking any length.
  return static_cast<const forms::TextBox&>(c).maxLength;
}

// What is wrong with the typeable text boxes of `f`, one line each ("" when nothing); `seen`
// collects the boxes of either table the window has.
std::string textBoxFaults(const forms::Form& f, const Known& known, const std::set<Key>& outside,
                          std::set<Key>& seen) {
  std::string faults;
  for (const forms::Control* c : f.controls()) {
    const Key key{f.name(), c->name(), c->index()};
    const auto it = known.find(key);
    const bool isOutside = outside.count(key) > 0;
    // Boxes of both tables go into one set, because the walk later asks for the boxes of both.
    if (it != known.end() || isOutside) seen.insert(key);
    // A locked box passes even when neither table knows it. A box listed as outside passes
    // whatever its limit, so a wrong entry in that table would switch the width check off for its
    // box.
    if (!typeableText(*c) || isOutside) continue;
    const std::string where = f.name() + "." + nameOf(*c);
    if (it == known.end()) {
      faults += where + " takes typing, and the check does not know the field it is saved into\n";
      continue;
    }
    // The limit comes from textLimit and not from maxLength directly, so that date and time boxes
    // are measured by their masks.
    faults += limitFault(where, textLimit(*c), it->second);
  }
  return faults;
}

// A box held to at most its field's width: its own rule (a number's digits, a code's length, a
// label the window keeps shorter) takes fewer.
BoxField shorter(BoxField b) {
  // The entry is passed by value and handed back, so the call can wrap box() inside a push_back.
  b.shorter = true;
  return b;
}

// The typeable text boxes of the program and the text fields they are saved into.
std::vector<BoxField> programTextBoxes() {
  using store::AnimalRecord, store::ExitRecord, store::MedicineRecord, store::OrdoMedicRecord,
      store::MedicRecord, store::ReferenceListRecord, store::AddressCardRecord;
  // Built like the list-box table, but looked up apart from it: textBoxFaults searches this one
  // and listBoxFaults the other.
  std::vector<BoxField> v;
  // The entry of an animal, its correction and the calf of a calving share one design.
  for (const char* w : {"Ident_Entrées", "Ident_Entrées_Cons", "Repro_Entrées"}) {
    v.push_back(box(w, "Text", 0, "AnimalRecord.CountryCode", &AnimalRecord::CountryCode));
    v.push_back(box(w, "Text", 1, "AnimalRecord.Name", &AnimalRecord::Name));
    v.push_back(box(w, "Text", 2, "AnimalRecord.Vehicle", &AnimalRecord::Vehicle));
    v.push_back(box(w, "Text", 3, "AnimalRecord.Invoice", &AnimalRecord::Invoice));
    v.push_back(box(w, "Text", 4, "AnimalRecord.Location1", &AnimalRecord::Location1));
    v.push_back(box(w, "Text", 5, "AnimalRecord.Location2", &AnimalRecord::Location2));
    v.push_back(box(w, "TextNb", 0, "AnimalRecord.EntryWeight", &AnimalRecord::EntryWeight));
    // TextNb jumps from 0 to 3 on purpose. TextNb(1) holds the national number and follows after
    // this loop, for two of the three windows; TextNb(2) is a whole number and stands in
    // programBoxesOutside.
    v.push_back(box(w, "TextNb", 3, "AnimalRecord.BirthWeight", &AnimalRecord::BirthWeight));
    v.push_back(box(w, "TextNb", 4, "AnimalRecord.PurchaseHeadCount", &AnimalRecord::PurchaseHeadCount));
    v.push_back(box(w, "TextNb", 5, "AnimalRecord.PurchaseTotalWeight", &AnimalRecord::PurchaseTotalWeight));
    v.push_back(box(w, "TextNb", 6, "AnimalRecord.PurchaseUnitWeight", &AnimalRecord::PurchaseUnitWeight));
    v.push_back(box(w, "TextNb", 7, "AnimalRecord.PurchaseTotalPrice", &AnimalRecord::PurchaseTotalPrice));
    v.push_back(box(w, "TextNb", 8, "AnimalRecord.PurchaseUnitPrice", &AnimalRecord::PurchaseUnitPrice));
    // Date and time boxes are measured by their masks, so the field must be exactly as wide as the
    // mask is long, separators included.
    v.push_back(box(w, "MaskEdBoxDate", 0, "AnimalRecord.EntryDate", &AnimalRecord::EntryDate));
    v.push_back(box(w, "MaskEdBoxDate", 1, "AnimalRecord.NotificationDate", &AnimalRecord::NotificationDate));
    v.push_back(box(w, "MaskEdBoxDate", 2, "AnimalRecord.PassportDate", &AnimalRecord::PassportDate));
    v.push_back(box(w, "MaskEdBoxDate", 3, "AnimalRecord.BirthDate", &AnimalRecord::BirthDate));
    v.push_back(box(w, "MaskEdBoxDate", 4, "AnimalRecord.LotSince", &AnimalRecord::LotSince));
    v.push_back(box(w, "MaskEdBoxHeure", 0, "AnimalRecord.EntryTime", &AnimalRecord::EntryTime));
    v.push_back(box(w, "MaskEdBoxHeure", 1, "AnimalRecord.BirthTime", &AnimalRecord::BirthTime));
  }
  // Repro_Entrées is absent because its TextNb(1) is hidden and listed as outside; the number is
  // typed in ComboNb(1) there.
  for (const char* w : {"Ident_Entrées", "Ident_Entrées_Cons"})  // the digits the settings ask for
    v.push_back(shorter(box(w, "TextNb", 1, "AnimalRecord.NationalNo", &AnimalRecord::NationalNo)));
  for (const char* w : {"Ident_Sorties", "Ident_Sorties_Cons"}) {
    v.push_back(box(w, "Text", 0, "ExitRecord.Vehicle", &ExitRecord::Vehicle));
    v.push_back(box(w, "Text", 1, "ExitRecord.Invoice", &ExitRecord::Invoice));
    v.push_back(box(w, "Text", 2, "ExitRecord.CarcassGrade", &ExitRecord::CarcassGrade));
    v.push_back(box(w, "Text", 3, "ExitRecord.Score", &ExitRecord::Score));
    v.push_back(box(w, "TextNb", 0, "ExitRecord.HeadCount", &ExitRecord::HeadCount));
    v.push_back(box(w, "TextNb", 1, "ExitRecord.TotalLiveWeight", &ExitRecord::TotalLiveWeight));
    // Of the TextNb boxes of an exit, 0, 1, 3 and 5 are saved. The others, 2, 4, 6, 7 and 8, are
    // listed as outside because their figures are not kept.
    v.push_back(box(w, "TextNb", 3, "ExitRecord.TotalCarcassWeight", &ExitRecord::TotalCarcassWeight));
    v.push_back(box(w, "TextNb", 5, "ExitRecord.TotalPrice", &ExitRecord::TotalPrice));
    v.push_back(box(w, "MaskEdBoxDate", 0, "ExitRecord.ExitDate", &ExitRecord::ExitDate));
    v.push_back(
        box(w, "MaskEdBoxDate", 1, "ExitRecord.ExitNotificationDate", &ExitRecord::ExitNotificationDate));
    v.push_back(box(w, "MaskEdBoxDate", 2, "ExitRecord.PassportDate", &ExitRecord::PassportDate));
    v.push_back(box(w, "MaskEdBoxHeure", 0, "ExitRecord.ExitTime", &ExitRecord::ExitTime));
  }
  const appointments::AppointmentMember* members = appointments::appointmentMembers();
  for (int i = 0; i < appointments::AppointmentCount; ++i)
    v.push_back(
        box(members[i].formName, "MaskEdBoxDate", 0, "AgendaRecord.Date", &store::AgendaRecord::Date));
  // The lists of labels: the windows keep a label shorter than its field.
  for (const char* w :
       {"PropAgendaDivers", "PropAgendaIdent", "PropAgendaLait", "PropAgendaMvts", "PropAgendaSanitaire",
        "PropAgendaViande", "PropAnimBoucles", "PropAnimCateg", "PropAnimEntrées", "PropAnimEspèces",
        "PropAnimRaces", "PropAnimSorties", "PropAnimLait", "PropAnimViande", "PropExplAdmin",
        "PropExplCultures", "PropSanitAffections", "PropSanitBatiments", "PropSanitProphylaxie"})
    v.push_back(shorter(box(w, "Text1", -1, "ReferenceListRecord.Label", &ReferenceListRecord::Label)));
  // This window's code box must match the field exactly, while the four windows of the next loop
  // may keep fewer characters.
  v.push_back(box("PropAnimCateg", "Text2", -1, "ReferenceListRecord.Code", &ReferenceListRecord::Code));
  for (const char* w : {"PropAnimEntrées", "PropAnimEspèces", "PropAnimRaces", "PropAnimSorties"})
    v.push_back(shorter(box(w, "Text2", -1, "ReferenceListRecord.Code", &ReferenceListRecord::Code)));
  // The four boxes of this window go to the same field, but 0 and 1 may stop earlier while 2 and 3
  // must use its full width.
  for (int i : {0, 1})
    v.push_back(shorter(
        box("PropSanitAdministration", "Text", i, "ReferenceListRecord.Label", &ReferenceListRecord::Label)));
  for (int i : {2, 3})
    v.push_back(
        box("PropSanitAdministration", "Text", i, "ReferenceListRecord.Label", &ReferenceListRecord::Label));
  // The books of third parties share one card.
  for (const char* w : {"PropTiersFournAnim", "PropTiersCliAnim", "PropTiersSanit", "PropTiersFournAlim",
                        "PropTiersFournDiv", "PropTiersAdmin", "PropTiersDiv"}) {
    v.push_back(box(w, "Text", 0, "AddressCardRecord.Title", &AddressCardRecord::Title));
    v.push_back(box(w, "Text", 1, "AddressCardRecord.Reference", &AddressCardRecord::Reference));
    v.push_back(box(w, "Text", 2, "AddressCardRecord.Name", &AddressCardRecord::Name));
    v.push_back(box(w, "Text", 3, "AddressCardRecord.Address", &AddressCardRecord::Address));
    // Marked `shorter`: the box may stop before the field is full, but it must still have a limit.
    v.push_back(shorter(box(w, "Text", 4, "AddressCardRecord.PostCode", &AddressCardRecord::PostCode)));
    v.push_back(box(w, "Text", 5, "AddressCardRecord.Town", &AddressCardRecord::Town));
    v.push_back(box(w, "Text", 6, "AddressCardRecord.Phone1", &AddressCardRecord::Phone1));
    v.push_back(box(w, "Text", 7, "AddressCardRecord.Phone2", &AddressCardRecord::Phone2));
    v.push_back(box(w, "Text", 8, "AddressCardRecord.Mobile", &AddressCardRecord::Mobile));
    v.push_back(box(w, "Text", 9, "AddressCardRecord.Fax", &AddressCardRecord::Fax));
    v.push_back(box(w, "Text", 10, "AddressCardRecord.Email", &AddressCardRecord::Email));
  }
  // The buildings and the parcels are cards of the same book.
  v.push_back(box("PropExplBat", "Text", 0, "AddressCardRecord.Title", &AddressCardRecord::Title));
  v.push_back(box("PropExplBat", "Text", 1, "AddressCardRecord.Reference", &AddressCardRecord::Reference));
  v.push_back(box("PropExplBat", "Text", 2, "AddressCardRecord.Name", &AddressCardRecord::Name));
  v.push_back(box("PropExplBat", "Text", 3, "AddressCardRecord.Address", &AddressCardRecord::Address));
  v.push_back(
      shorter(box("PropExplBat", "Text", 4, "AddressCardRecord.PostCode", &AddressCardRecord::PostCode)));
  v.push_back(box("PropExplBat", "Text", 5, "AddressCardRecord.Town", &AddressCardRecord::Town));
  // The parcel window numbers its boxes in its own way: 3 is the post code, 4 the town and 5 the
  // address, where the building window has the address at 3, the post code at 4 and the town at 5.
  // Do not copy the indexes from one to the other.
  v.push_back(box("PropExplParc", "Text", 0, "AddressCardRecord.Title", &AddressCardRecord::Title));
  v.push_back(
      shorter(box("PropExplParc", "Text", 1, "AddressCardRecord.Reference", &AddressCardRecord::Reference)));
  v.push_back(box("PropExplParc", "Text", 2, "AddressCardRecord.Name", &AddressCardRecord::Name));
  v.push_back(
      shorter(box("PropExplParc", "Text", 3, "AddressCardRecord.PostCode", &AddressCardRecord::PostCode)));
  v.push_back(box("PropExplParc", "Text", 4, "AddressCardRecord.Town", &AddressCardRecord::Town));
  v.push_back(box("PropExplParc", "Text", 5, "AddressCardRecord.Address", &AddressCardRecord::Address));
  // The end of the previous period and the new period.
  for (int i : {1, 3})
    v.push_back(box("PropExplParc_Cultures", "MaskEdBoxDate", i, "CropRotationRecord.Until",
                    &store::CropRotationRecord::Until));
  // Boxes 1 and 3 are both ends and share a field; box 2 between them is the start of the new
  // period.
  v.push_back(box("PropExplParc_Cultures", "MaskEdBoxDate", 2, "CropRotationRecord.Since",
                  &store::CropRotationRecord::Since));
  // The lots and their stays.
  v.push_back(shorter(box("PropAnimLots", "Text1", -1, "LotRecord.Name", &store::LotRecord::Name)));
  v.push_back(box("PropAnimLots", "MaskEdBoxDate", 0, "LotRecord.Since", &store::LotRecord::Since));
  // Box 1 is listed for this window alone; the loop below adds boxes 2 and 3 for it and for the
  // _Cons window.
  v.push_back(box("Mouvements_Lots", "MaskEdBoxDate", 1, "LotRecord.Until", &store::LotRecord::Until));
  for (const char* w : {"Mouvements_Lots", "Mouvements_Lots_Cons"}) {
    v.push_back(box(w, "MaskEdBoxDate", 2, "LotRecord.Since", &store::LotRecord::Since));
    v.push_back(box(w, "MaskEdBoxDate", 3, "LotRecord.Until", &store::LotRecord::Until));
  }
  // Boxes 0 and 1 of the same array are the search period, listed as outside. Box 2 is the date
  // that gets saved.
  for (const char* w : {"Mouvements_Lot", "Mouvements_Lot0"})
    v.push_back(box(w, "MaskEdBoxDate", 2, "AnimalLotRecord.Date", &store::AnimalLotRecord::Date));
  // The breeding animals' catalogues.
  for (const char* w :
       {"PropAnimReproFem", "PropAnimReproMâles", "PropAnimReproFem2", "PropAnimReproMâles2"}) {
    // Text1 is a control array in these windows, while in the label windows above it is a single
    // control at -1.
    v.push_back(box(w, "Text1", 0, "ReproducerRecord.Name", &store::ReproducerRecord::Name));
    v.push_back(box(w, "Text1", 1, "ReproducerRecord.Country", &store::ReproducerRecord::Country));
    v.push_back(
        shorter(box(w, "Text1", 2, "ReproducerRecord.NationalNo", &store::ReproducerRecord::NationalNo)));
  }
  // The medicines and the prescription lines: the invoice box keeps fewer than its field.
  using Med = MedicineRecord;
  v.push_back(box("PropSanitMédicaments", "Text", 0, "MedicineRecord.ProductName", &Med::ProductName));
  v.push_back(
      box("PropSanitMédicaments", "Text", 1, "MedicineRecord.ActiveSubstance", &Med::ActiveSubstance));
  v.push_back(shorter(box("PropSanitMédicaments", "Text", 2, "MedicineRecord.Invoice", &Med::Invoice)));
  v.push_back(
      box("PropSanitMédicaments", "MaskEdBoxDate", 0, "MedicineRecord.PurchaseDate", &Med::PurchaseDate));
  v.push_back(box("PropSanitMédicaments", "MaskEdBoxDate", 1, "MedicineRecord.ExpiryDate", &Med::ExpiryDate));
  // The position in this array is the index of the TextQte box: element 5, the discarded milkings,
  // belongs to TextQte(5). Moving a line changes which field a box is held to.
  const std::pair<const char*, std::string Med::*> medicineNumbers[] = {
      {"MedicineRecord.DoseQty", &Med::DoseQty},
      {"MedicineRecord.TimesPerDay", &Med::TimesPerDay},
      {"MedicineRecord.FrequencyDays", &Med::FrequencyDays},
      {"MedicineRecord.MilkWithdrawalDays", &Med::MilkWithdrawalDays},
      {"MedicineRecord.MeatWithdrawalDays", &Med::MeatWithdrawalDays},
      {"MedicineRecord.MilkingsDiscarded", &Med::MilkingsDiscarded},
      {"MedicineRecord.UnitCost", &Med::UnitCost},
      {"MedicineRecord.TotalQty", &Med::TotalQty}};
  // The bound is written out, so it has to change along with the length of the array.
  for (int i = 0; i < 8; ++i)
    v.push_back(
        box("PropSanitMédicaments", "TextQte", i, medicineNumbers[i].first, medicineNumbers[i].second));
  using Line = OrdoMedicRecord;
  // The same eight figures in the same order as for a medicine, but with the widths of the
  // prescription line's record. Here the boxes are named TextNb.
  const std::pair<const char*, std::string Line::*> lineNumbers[] = {
      {"OrdoMedicRecord.DoseQty", &Line::DoseQty},
      {"OrdoMedicRecord.TimesPerDay", &Line::TimesPerDay},
      {"OrdoMedicRecord.FrequencyDays", &Line::FrequencyDays},
      {"OrdoMedicRecord.MilkWithdrawalDays", &Line::MilkWithdrawalDays},
      {"OrdoMedicRecord.MeatWithdrawalDays", &Line::MeatWithdrawalDays},
      {"OrdoMedicRecord.MilkingsDiscarded", &Line::MilkingsDiscarded},
      {"OrdoMedicRecord.UnitCost", &Line::UnitCost},
      {"OrdoMedicRecord.TotalQty", &Line::TotalQty}};
  // The position is the index of the MaskEdBoxDate box, from 0, the purchase, to 4, the recall.
  const std::pair<const char*, std::string Line::*> lineDates[] = {
      {"OrdoMedicRecord.PurchaseDate", &Line::PurchaseDate},
      {"OrdoMedicRecord.ExpiryDate", &Line::ExpiryDate},
      {"OrdoMedicRecord.TreatmentStart", &Line::TreatmentStart},
      {"OrdoMedicRecord.TreatmentEnd", &Line::TreatmentEnd},
      {"OrdoMedicRecord.RecallDate", &Line::RecallDate}};
  // Three texts, eight figures and five dates for each of the four windows make 64 entries.
  for (const char* w : {"Sanitaire_Prescriptions", "Sanitaire_Prescriptions_Cons", "Repro_Prescriptions",
                        "Repro_Prescriptions_Cons"}) {
    v.push_back(box(w, "Text", 0, "OrdoMedicRecord.ProductName", &Line::ProductName));
    v.push_back(box(w, "Text", 1, "OrdoMedicRecord.ActiveSubstance", &Line::ActiveSubstance));
    v.push_back(shorter(box(w, "Text", 2, "OrdoMedicRecord.Invoice", &Line::Invoice)));
    for (int i = 0; i < 8; ++i) v.push_back(box(w, "TextNb", i, lineNumbers[i].first, lineNumbers[i].second));
    for (int i = 0; i < 5; ++i)
      v.push_back(box(w, "MaskEdBoxDate", i, lineDates[i].first, lineDates[i].second));
  }
  for (const char* w : {"Sanitaire_Interventions", "Sanitaire_Interventions_Cons", "Repro_Interventions",
                        "Repro_Interventions_Cons"}) {
    // The prescription number is held as text of the intervention's own record, so it is checked
    // like any other text.
    v.push_back(box(w, "Text", 0, "MedicRecord.PrescriptionNo", &MedicRecord::PrescriptionNo));
    v.push_back(box(w, "TextNb", 1, "MedicRecord.Cost", &MedicRecord::Cost));
    v.push_back(box(w, "MaskEdBoxDate", 0, "MedicRecord.InterventionDate", &MedicRecord::InterventionDate));
  }
  v.push_back(
      box("Sanitaire_Bat_Enr", "MaskEdBoxDate", 0, "BatimentsRecord.Date", &store::BatimentsRecord::Date));
  v.push_back(box("Sanitaire_Bat_Enr", "TextNb", 0, "BatimentsRecord.Cost", &store::BatimentsRecord::Cost));
  // The reproduction events.
  using store::ReproRecord;
  for (const char* w : {"Repro_Saisie", "Repro_Saisie_Cons"}) {
    v.push_back(box(w, "MaskEdBoxDate", 0, "ReproRecord.EventDate", &ReproRecord::EventDate));
    v.push_back(box(w, "MaskEdBoxDate", 1, "ReproRecord.CheckDate", &ReproRecord::CheckDate));
    v.push_back(box(w, "MaskEdBoxDate", 2, "ReproRecord.DueDate", &ReproRecord::DueDate));
  }
  // The milk control: the figures pass through grey copies into their fields.
  using store::MilkControlRecord;
  v.push_back(box("Lait_Saisie", "MaskEdBoxDate", 0, "MilkControlRecord.PeriodStart",
                  &MilkControlRecord::PeriodStart));
  v.push_back(box("Lait_Saisie", "MaskEdBoxDate", 1, "MilkControlRecord.ControlDate",
                  &MilkControlRecord::ControlDate));
  v.push_back(box("Lait_Saisie", "Text1", 1, "MilkControlRecord.Reference", &MilkControlRecord::Reference));
  // Element i belongs to TextNb(i) of the milk window. The boxes 20 to 25 of the same array are
  // whole numbers and stand in programBoxesOutside.
  const std::pair<const char*, std::string MilkControlRecord::*> milkFigures[] = {
      {"MilkControlRecord.Quantity", &MilkControlRecord::Quantity},
      {"MilkControlRecord.FatRate", &MilkControlRecord::FatRate},
      {"MilkControlRecord.ProteinRate", &MilkControlRecord::ProteinRate},
      {"MilkControlRecord.Germs", &MilkControlRecord::Germs},
      {"MilkControlRecord.CellCount", &MilkControlRecord::CellCount},
      {"MilkControlRecord.Spores", &MilkControlRecord::Spores},
      {"MilkControlRecord.Lipolysis", &MilkControlRecord::Lipolysis},
      {"MilkControlRecord.Inhibitors", &MilkControlRecord::Inhibitors}};
  for (int i = 0; i < 8; ++i)
    v.push_back(box("Lait_Saisie", "TextNb", i, milkFigures[i].first, milkFigures[i].second));
  v.push_back(
      box("Lait_Aptitudes", "MaskEdBoxDate", 0, "PerformanceRecord.Date", &store::PerformanceRecord::Date));
  // The weighing.
  using store::WeighingRecord;
  v.push_back(
      box("Viande_Pesée", "MaskEdBoxDate", 0, "WeighingRecord.WeighingDate", &WeighingRecord::WeighingDate));
  v.push_back(
      box("Viande_Pesée", "MaskEdBoxDate", 1, "WeighingRecord.TargetDate", &WeighingRecord::TargetDate));
  v.push_back(box("Viande_Pesée", "MaskEdBoxDate", 2, "WeighingRecord.TargetWeightDate",
                  &WeighingRecord::TargetWeightDate));
  // TextNb(0) to TextNb(2) are saved as text; TextNb(3), the level, is a whole number and is
  // listed as outside.
  v.push_back(box("Viande_Pesée", "TextNb", 0, "WeighingRecord.TotalWeight", &WeighingRecord::TotalWeight));
  v.push_back(
      box("Viande_Pesée", "TextNb", 1, "WeighingRecord.TargetDailyGain", &WeighingRecord::TargetDailyGain));
  v.push_back(box("Viande_Pesée", "TextNb", 2, "WeighingRecord.TargetWeight", &WeighingRecord::TargetWeight));
  return v;
}

// The typeable text boxes that write no text field of a record.
std::vector<BoxOutside> programBoxesOutside() {
  // A box belongs either here or in programTextBoxes, not in both; the walk over the windows
  // checks that.
  std::vector<BoxOutside> v;
  // Adds one entry per index with the same reason. A single control is written as {-1}, since an
  // empty list would add nothing.
  auto add = [&v](const char* w, const char* control, std::initializer_list<int> indexes, const char* why) {
    for (int i : indexes) v.push_back({w, control, i, why});
  };
  // The search panels over the animal lists.
  for (const char* w : {"Identification", "Lait", "Mouvements_Lot", "Mouvements_Lot0", "Mouvements_Troupeau",
                        "Repro", "Sanitaire", "Sanitaire_ListeTroupeau", "Viande", "Viande_ListeTroupeau"}) {
    add(w, "Text", {1, 3}, "a search box");
    add(w, "TextNb", {1, 2}, "a search box");
  }
  // The same windows as above but for Viande_ListeTroupeau, which has no search period listed. A
  // name added without need fails the test, because each listed box must be found.
  for (const char* w : {"Identification", "Lait", "Mouvements_Lot", "Mouvements_Lot0", "Mouvements_Troupeau",
                        "Repro", "Sanitaire", "Sanitaire_ListeTroupeau", "Viande"})
    add(w, "MaskEdBoxDate", {0, 1}, "a search period");
  for (const char* w : {"Identification", "Mouvements_Lot", "Mouvements_Lot0", "Mouvements_Troupeau"})
    add(w, "TextNb", {9, 10}, "a search box");
  // In these windows the date boxes 0 and 1 are the search period and 2 and 3 the register's, all
  // in one control array.
  for (const char* w : {"Repro", "Sanitaire", "Viande"})
    add(w, "MaskEdBoxDate", {2, 3}, "the register's period");
  // The milk window keeps the register's period in a control array of another name, so it cannot
  // join the loop above.
  add("Lait", "MaskEdBox", {0, 1}, "the register's period");
  add("Mouvements", "MaskEdBoxDate", {0, 1}, "the register's period");
  add("Sanitaire_Carnet", "MaskEdBoxDate", {0, 1}, "the booklet's period");
  add("Agenda", "Année", {-1}, "the planner's year");
  add("BlocNotes", "MaskEdBoxDate", {-1}, "the day whose note is shown");
  add("Mail", "Text1", {-1}, "the address a mail goes to, never stored");
  add("Paramètres", "Text1", {-1}, "a settings file");
  add("Paramètres", "Text2", {-1}, "a settings file");
  add("PropAnimLait", "TextInteger", {0, 1, 2, 3, 4, 5, 6, 7}, "a settings file");
  // The indexes have gaps. If a typeable box exists at a missing index, such as 3, the walk
  // reports it as unknown.
  add("PropAnimViande", "TextInteger", {0, 1, 2, 5, 6, 7, 10}, "a settings file");
  add("PropExplAdmin", "Text", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16},
      "the farm identity file");
  // Whole numbers, checked at "Enregistrer" and stored as numbers.
  for (const char* w : {"Ident_Entrées", "Ident_Entrées_Cons", "Repro_Entrées"})
    add(w, "TextNb", {2}, "a whole number (the work number)");
  // Text is a single control here, at -1, unlike the Text arrays of the entry windows.
  for (const char* w : {"Ident_Généalogie", "Ident_Généalogie_Cons", "Repro_Généalogie", "PropAnimReproFem",
                        "PropAnimReproMâles", "PropAnimReproFem2", "PropAnimReproMâles2"})
    add(w, "Text", {-1}, "a whole number (the calving rank)");
  for (const char* w : {"Repro_Saisie", "Repro_Saisie_Cons"})
    add(w, "TextRg", {-1}, "a whole number (the calving rank)");
  // These indexes lie apart from 0 to 7 of the same array, which are saved as text.
  add("Lait_Saisie", "TextNb", {20, 21, 22, 23, 24, 25}, "a whole number (a count)");
  add("Lait_Aptitudes", "TextNb", {0}, "a whole number (the level)");
  add("Viande_Pesée", "TextNb", {3}, "a whole number (the level)");
  // Boxes the window fills, never typed into, or whose text is not kept.
  add("Repro_Entrées", "TextNb", {1}, "hidden: the calf's number is typed in its list box");
  for (const char* w : {"Ident_Sorties", "Ident_Sorties_Cons"}) {
    add(w, "TextGris", {0, 1, 2, 3, 4}, "filled from the animal, not typed into");
    // These are the indexes that programTextBoxes leaves out for the same two windows; together
    // the two lists cover TextNb(0) to TextNb(8).
    add(w, "TextNb", {2, 4, 6, 7, 8}, "a figure per head or per kilo, not kept");
  }
  for (const char* w : {"Mouvements_Lot", "Mouvements_Lot0"})
    add(w, "TextF1", {0, 1, 2, 3}, "shows the animal and its lot; the save takes them from the list");
  // In this window Text2 is a number the window fills. The Text2 of the category, breed and
  // similar windows is a typed code and has a field.
  add("PropAnimLots", "Text2", {-1}, "the lot's number, filled by the window");
  add("PropExplParc_Cultures", "Text1", {-1}, "hidden: the parcel's card number");
  add("Sanitaire_Bat_Enr", "TextGris", {0, 1}, "filled from the lists, not typed into");
  for (const char* w : {"Repro_Saisie", "Repro_Saisie_Cons"})
    add(w, "Text0", {0, 1, 2, 3}, "the event and its bull, filled by the window, not typed into");
  add("Viande_Pesée", "TextGris0", {0, 1, 2, 3, 4, 5, 6, 7}, "worked out by the window, not typed into");
  add("Viande_Pesée", "TextGris1", {0, 1}, "worked out by the window, not typed into");
  add("Viande_Pesée", "TextGris2", {0}, "worked out by the window, not typed into");
  return v;
}

// Keeps the keys and drops the reasons, which is enough for the lookup in textBoxFaults. The
// caller holds on to the full table for its messages.
std::set<Key> keysOf(const std::vector<BoxOutside>& boxes) {
  std::set<Key> k;
  for (const BoxOutside& b : boxes) k.insert({b.window, b.control, b.index});
  return k;
}

// Adds nothing to ProgramTest; the name groups the tests that need the running program. The checks
// on planted boxes below use plain TEST, as they build their forms by hand.
class ListBoxLimits : public ProgramTest {};

TEST_F(ListBoxLimits, EveryTypeableBoxOfEveryWindowStopsAtItsField) {
  start(base::Date{2024, 3, 15});
  const Known lists = knownOf(programListBoxes());
  const Known texts = knownOf(programTextBoxes());
  const std::vector<BoxOutside> outsideBoxes = programBoxesOutside();
  const std::set<Key> outside = keysOf(outsideBoxes);
  // One set for each table, as each check marks only the boxes its own lookup knows.
  std::set<Key> seenLists, seenTexts;
  std::string faults;
  std::size_t walked = 0;
  for (const auto& [name, factory] : forms::registeredForms()) {
    // The startup form is up once start() has run, so it is walked as it stands and is neither
    // shown again nor closed.
    const bool main = name == app::StartupForm;
    // The name is copied into the lambda under a new name because C++17 does not let a lambda
    // capture a structured binding directly.
    if (!main) forms::rt().event([n = name] { forms::rt().form(n).Show(); });
    // The form is looked up after the event and may be missing if the window did not stay open. It
    // is then skipped here, and its boxes are reported as not found further down.
    if (const forms::Form* f = forms::rt().find(name)) {
      ++walked;
      faults += listBoxFaults(*f, lists, seenLists);
      faults += textBoxFaults(*f, texts, outside, seenTexts);
    }
    // The window is looked up again and closed within an event before the next one opens, so that
    // the windows do not pile up.
    if (!main)
      if (forms::Form* open = forms::rt().find(name)) forms::rt().event([open] { open->Unload(); });
  }
  // Comparing the gathered text with "" prints every fault line of the run at once instead of
  // stopping at the first window.
  EXPECT_EQ(faults, "");
  // Each box the check knows was walked: a window that no longer opens, or a box renamed, is said.
  for (const auto& [key, b] : lists)
    EXPECT_TRUE(seenLists.count(key)) << b.window << "." << b.control << "(" << b.index << ") was not found";
  for (const auto& [key, b] : texts)
    EXPECT_TRUE(seenTexts.count(key)) << b.window << "." << b.control << "(" << b.index << ") was not found";
  for (const BoxOutside& b : outsideBoxes) {
    EXPECT_TRUE(seenTexts.count({b.window, b.control, b.index}))
        << b.window << "." << b.control << "(" << b.index << ") was not found";
    // textBoxFaults skips an outside box before comparing widths, so a box in both tables would
    // have its field's width go unchecked.
    EXPECT_FALSE(texts.count({b.window, b.control, b.index}))
        << b.window << "." << b.control << "(" << b.index << ") has a field, yet is listed as " << b.why;
  }
  // A lower bound on the walk itself: with few windows opened, an empty fault text would prove
  // little.
  EXPECT_GT(walked, 100u);
}

// The check itself: a typeable list box planted without its limit, with a limit other than its
// field's, or without a known field is refused; one held to its field, or a list that takes no
// typing, passes.
TEST(ListBoxLimitCheck, RefusesAListBoxWithoutItsLimit) {
  // Indexes 0 and 1 are known and 2 is left out on purpose, for the cases that need an unknown
  // box. The 40 in the expected messages is the width read from the record, so it changes if the
  // field does.
  const Known known =
      knownOf({box("Planted", "Combo1", 1, "MedicRecord.Affection", &store::MedicRecord::Affection),
               box("Planted", "Combo1", 0, "MedicRecord.Practitioner", &store::MedicRecord::Practitioner)});
  // Every case plants one box on a fresh form; `what` names the case in the failure output.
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
    // A bare form, built without the runtime and not shown. Its name must be "Planted", as that is
    // the window part of the keys above.
    forms::Form f("Planted");
    forms::ComboBox& combo = f.add<forms::ComboBox>("Combo1", c.index);
    combo.style = c.style;
    combo.maxLength = c.maxLength;
    // The check needs a set to fill, but these cases look only at the text it returns.
    std::set<std::tuple<std::string, std::string, int>> seen;
    EXPECT_EQ(listBoxFaults(f, known, seen), c.fault);
  }
}

// The text-box check itself: a box planted without its limit, with a limit other than its field's,
// with more than its own rule allows, or unknown is refused; a box held to its field, a masked
// date box, a box that takes no typing and a box listed outside any field pass.
TEST(TextBoxLimitCheck, RefusesATextBoxThatTakesMoreThanItsField) {
  using store::MedicRecord;
  // One box held exactly to a field of 10, one that may stay below its field of 20, and one date
  // box with a field of 10. Text(2) is in neither table.
  const Known known =
      knownOf({box("Planted", "Text", 0, "MedicRecord.Cost", &MedicRecord::Cost),
               shorter(box("Planted", "Text", 1, "MedicRecord.PrescriptionNo", &MedicRecord::PrescriptionNo)),
               box("Planted", "MaskEdBoxDate", 0, "MedicRecord.Recall", &MedicRecord::Recall)});
  const std::set<Key> outside = keysOf({{"Planted", "Text", 3, "a search box"}});
  // Chooses the control to plant: a text box, open or locked, or a date box, with or without its
  // mask.
  enum Kind { Plain, Locked, Masked, Unmasked };
  struct Case {
    const char* what;
    Kind kind;
    int index;
    int maxLength;
    const char* fault;  // "" when the box passes
  } cases[] = {
      {"no limit", Plain, 0, 0, "Planted.Text(0) takes any length; MedicRecord.Cost keeps 10\n"},
      {"a limit of its own", Plain, 0, 30,
       "Planted.Text(0) holds 30 characters; MedicRecord.Cost keeps 10\n"},
      {"fewer than its field", Plain, 0, 8,
       "Planted.Text(0) holds 8 characters; MedicRecord.Cost keeps 10\n"},
      {"held to its field", Plain, 0, 10, ""},
      {"fewer by a rule of its own", Plain, 1, 10, ""},
      {"more than its field by a rule of its own", Plain, 1, 21,
       "Planted.Text(1) holds 21 characters; MedicRecord.PrescriptionNo keeps 20\n"},
      {"a box the check does not know", Plain, 2, 10,
       "Planted.Text(2) takes typing, and the check does not know the field it is saved into\n"},
      {"a box that takes no typing", Locked, 2, 0, ""},
      {"a box outside any field", Plain, 3, 0, ""},
      {"a date box with its mask", Masked, 0, 0, ""},
      {"a date box without its mask", Unmasked, 0, 0,
       "Planted.MaskEdBoxDate(0) takes any length; MedicRecord.Recall keeps 10\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    forms::Form f("Planted");
    if (c.kind == Masked || c.kind == Unmasked) {
      forms::MaskEdBox& date = f.add<forms::MaskEdBox>("MaskEdBoxDate", c.index);
      // The mask is ten characters long, the width of the Recall field. Without it the limit falls
      // back to the maximum length, which is not set here, and the box is refused.
      if (c.kind == Masked) date.setMask("##/##/####");
    } else {
      forms::TextBox& t = f.add<forms::TextBox>("Text", c.index);
      t.maxLength = c.maxLength;
      // The locked case uses the unknown index 2 with no limit and still passes, since a box that
      // takes no typing is skipped before its missing entry is reported.
      t.locked = c.kind == Locked;
    }
    std::set<Key> seen;
    EXPECT_EQ(textBoxFaults(f, known, outside, seen), c.fault);
  }
}

// Typing into a box stops where its field does: what the box shows is what is saved. The date of
// a milk aptitude once took any text and was stored cut; the figures of a medicine and of a
// prescription line took thirty characters for fields of ten.
TEST_F(ListBoxLimits, TypingStopsWhereTheFieldDoes) {
  start(base::Date{2024, 3, 15});
  // `kept` is what the box shows after the typing. In a date box the digits fill the places in
  // turn: "1503202499" stops after eight, and "1/3/2024" gives 1, 3, 2, 0, 2, 4, hence
  // "13/20/24__" with two places left open. In the number boxes twelve digits are cut to ten.
  struct Case {
    const char* window;
    const char* control;
    int index;
    const char* typed;
    const char* kept;
  } cases[] = {
      {"Lait_Aptitudes", "MaskEdBoxDate", 0, "1503202499", "15/03/2024"},
      {"Lait_Aptitudes", "MaskEdBoxDate", 0, "1/3/2024", "13/20/24__"},
      {"Sanitaire_Prescriptions", "TextNb", 0, "123456789012", "1234567890"},
      {"Repro_Prescriptions_Cons", "TextNb", 6, "123456789012", "1234567890"},
      {"PropSanitMédicaments", "TextQte", 5, "123456789012", "1234567890"},
      {"Ident_Sorties", "TextNb", 1, "123456789012", "1234567890"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.window) + "." + c.control + " " + c.typed);
    forms::rt().event([&c] { forms::rt().form(c.window).Show(); });
    forms::Form* f = forms::rt().find(c.window);
    // Fatal, as the pointer is used straight after; the same goes for the box found below.
    ASSERT_NE(f, nullptr);
    forms::Control* box = nullptr;
    // Name and index are both needed: the name alone would match each box of a control array.
    for (forms::Control* k : f->controls())
      if (k->name() == c.control && k->index() == c.index) box = k;
    ASSERT_NE(box, nullptr);
    // A text the window put in the box when it opened would take up part of the limit, so the box
    // is emptied first.
    forms::rt().clearText(*box);
    forms::rt().typeText(*box, c.typed);
    // Holds for the masked date boxes too, on the same ground as the cast in typeableText.
    EXPECT_EQ(static_cast<forms::TextBox*>(box)->text(), c.kept);
    // Closed after each case so that the next one starts from a newly opened window;
    // Lait_Aptitudes is used twice in a row.
    forms::rt().event([f] { f->Unload(); });
  }
}

}  // namespace
