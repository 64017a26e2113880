/*
 * Builds the ten search panels of an animal list and turns what the user enters there into a test
 * on one animal. A column number drives the whole path: open shows the column's panel, check tests
 * the entries, criterion reads them into a SearchCriterion, and searchMatches compares an animal's
 * records with it. Several columns share a panel, so the column numbers in these methods and in
 * the two helpers below have to agree. The constructor makes the panels and their fields; wire
 * then adds the search and close buttons and sets the calendar handler.
 */
#include "ui/animal_search_panels.h"

#include <algorithm>

#include "base/codepage.h"
#include "base/convert.h"
#include "ui/animal_list.h"
#include "session/program.h"
#include "ui/date_box.h"
#include "ui/focus_colours.h"
#include "ui/input_boxes.h"

namespace herd {

namespace {

// Columns whose criterion is a set of items selected in panel 5. A column added here also needs a
// case in open, which fills the list, and in searchMatches, or it would have no panel or match no
// animal.
bool isPickListColumn(int col) {
  switch (col) {
    case 5:
    case 6:
    case 9:
    case 12:
    case 19:
    case 21:
    case 28:
    case 30: return true;
    default: return false;
  }
}

// Columns searched by a start and an end date in panel 8; open and searchMatches list the same six
// numbers.
bool isPeriodColumn(int col) {
  switch (col) {
    case 20:
    case 23:
    case 24:
    case 29:
    case 31:
    case 32: return true;
    default: return false;
  }
}

// Takes the first option that is set, in the order of the array's indexes, and gives empty text
// when none is.
std::string chosenCaption(const forms::ControlArray<forms::OptionButton>& options) {
  for (int i : options.indexes())
    if (options(i).value()) return base::trim(options(i).caption());
  return "";
}

}  // namespace

bool searchMatches(const SearchCriterion& c, const store::AnimalRecord& a, const store::GenealogyRecord& g,
                   const store::ExitRecord& e, const std::string& refDate) {
  using ui::equalTrimmed;
  using ui::oneOf;
  auto inPeriod = [&c](const std::string& date) { return ui::inPeriod(c.startKey, c.endKey, date); };
  const auto& dam = g.Ancestors[store::DamSlot];
  const auto& sire = g.Ancestors[store::SireSlot];
  switch (c.column) {
    // Panel 1 gives one text for columns 1, 7 and 10. Here the country code and a blank go before
    // the number, while the dam's and sire's NationalNo is compared as stored.
    case 1: return equalTrimmed(a.CountryCode + " " + base::trim(a.NationalNo), c.text);
    case 7: return equalTrimmed(dam.NationalNo, c.text);
    case 10: return equalTrimmed(sire.NationalNo, c.text);
    // The number is padded to four digits before the comparison: 27 is compared as "0027".
    case 2: return equalTrimmed(base::format(a.WorkNo, "0000"), c.text);
    case 3: return equalTrimmed(a.Name, c.text);
    case 8: return equalTrimmed(dam.Name, c.text);
    case 11: return equalTrimmed(sire.Name, c.text);
    // Only as many leading characters of Sex are compared as the criterion has, so a longer stored
    // text matches on its beginning.
    case 4: return equalTrimmed(base::leftChars(a.Sex, base::charCount(c.text)), c.text);
    case 5: return oneOf(a.Breed, c.items);
    case 9: return oneOf(dam.Breed, c.items);
    case 12: return oneOf(sire.Breed, c.items);
    case 6: return oneOf(a.Category, c.items);
    case 19: return oneOf(a.EntryType, c.items);
    // One origin among the selected items is enough, whether that of birth or that of purchase.
    case 21: return oneOf(a.BirthOrigin, c.items) || oneOf(a.PurchaseOrigin, c.items);
    case 28: return oneOf(e.ExitType, c.items);
    case 30: return oneOf(e.ExitDestination, c.items);
    // These words must stay spelled as in criterion, which produces the text they are compared
    // with; the same holds for the herd type below.
    case 13: return equalTrimmed(a.Destination != 0 ? "Engraissement" : "Reproduction", c.text);
    case 14: return equalTrimmed(a.HerdType != 0 ? "Allaitant" : "Laitier", c.text);
    // All three columns open the lots panel and compare the animal's lot.
    case 16:
    case 17:
    case 18: return equalTrimmed(a.Lot, c.text);
    case 20: return inPeriod(a.EntryDate);
    case 23: return inPeriod(a.BirthDate);
    case 24: return inPeriod(a.NotificationDate);
    case 29: return inPeriod(e.ExitDate);
    case 31: return inPeriod(e.ExitNotificationDate);
    case 32: return inPeriod(e.PassportDate);
    case 27: {
      const auto days = base::ageDays(a.BirthDate, refDate);
      // An animal whose age cannot be worked out matches no age search, however wide the bounds.
      if (!days) return false;
      const double d = static_cast<double>(*days);
      return c.lowerDays <= d && d <= c.upperDays;
    }
    default: return false;
  }
}

SearchPanels::SearchPanels(forms::Form& form, const SearchPanelLayout& places, ui::LotOrder lotOrder,
                           const SearchPanelLabels& labels)
    : FrameRecherche(form, "FrameRecherche"),
      CommandChercher(form, "CommandChercher"),
      CommandFermer(form, "CommandFermer"),
      Text(form, "Text"),
      TextNb(form, "TextNb"),
      MaskEdBoxDate(form, "MaskEdBoxDate"),
      CommandDate8(form, "CommandDate8"),
      LabelPeriod(form, labels.period),
      LabelAge(form, labels.age),
      Option4(form, "Option4"),
      Option6(form, "Option6"),
      Option7(form, "Option7"),
      Option9(form, "Option9"),
      ListeRecherches(form.add<forms::ListBox>("ListeRecherches")),
      Grid10(form.add<forms::FlexGrid>("Grid10")),
      lotOrder_(lotOrder) {
  // The frames come first because each control below is placed inside one of them.
  ui::AddSearchPanels(FrameRecherche, places);
  auto in = [this](forms::Control& c, int panel, int left, int top, int width, int height) {
    ui::PlaceInPanel(c, FrameRecherche(panel), left, top, width, height);
  };
  FrameRecherche(4).setCaption("Sexe");
  FrameRecherche(6).setCaption("Destination");
  FrameRecherche(7).setCaption("Troupeau");
  FrameRecherche(9).setCaption("Age");

  // Panels 1, 2 and 3: country code and number, work number, a name.
  ui::AddModuleSearchBoxes(FrameRecherche, Text, TextNb, nullptr);
  // Panel 4: sex.
  for (int i = 0; i < 8; ++i) {
    auto& o = Option4.add(i);
    in(o, 4, 240, 300 + 330 * i, 1095, 255);
    // The caption is also the search value: criterion returns the chosen option's caption as the
    // text to match.
    o.setCaption(store::SexCodes[static_cast<std::size_t>(i)]);
  }
  // One option is set from the start so that chosenCaption has a sex to return.
  Option4(0).setValue(true);
  // Panel 5: pick list.
  in(ListeRecherches, 5, 120, 300, 2655, std::min(3420, FrameRecherche(5).height() - 855));
  ListeRecherches.multiSelect = true;
  // Panels 6 and 7: destination and herd type.
  const char* destinations[] = {"Reproduction", "Engraissement"};
  const char* herdTypes[] = {"Laitier", "Allaitant"};
  // Option 0 of each pair stands for a zero in the animal's record, option 1 for any other value.
  // criterion looks at option 0 alone and takes the second word when it is not set.
  for (int i = 0; i < 2; ++i) {
    auto& d = Option6.add(i);
    in(d, 6, 240, 360 + 420 * i, 1695, 255);
    d.setCaption(destinations[i]);
    auto& h = Option7.add(i);
    in(h, 7, 240, 360 + 420 * i, 1695, 255);
    h.setCaption(herdTypes[i]);
  }
  Option6(0).setValue(true);
  Option7(0).setValue(true);
  // Panel 8: period, each box followed by its calendar button.
  ui::AddPeriodBoxes(
      FrameRecherche(8),
      [this, &labels](int i) -> forms::Label& { return LabelPeriod.add(labels.periodFirst + i); },
      MaskEdBoxDate, CommandDate8,
      [this](int i) {
        // calendar_ is looked up at the click, so the handler given later to wire is used and a
        // click before that does nothing. The lambda holds this object's address, so the object
        // must stay in place while the button can fire.
        if (calendar_) calendar_(i);
      });
  for (int i = 0; i < 2; ++i) wireDateBox(i);
  // Panel 9: age bounds and unit.
  const char* ageLabels[] = {" De", " à"};
  for (int i = 0; i < 2; ++i) {
    // By default the period and age labels share one control name; starting at index 2 keeps these
    // apart from the period's 0 and 1.
    auto& l = LabelAge.add(labels.ageFirst + i);
    in(l, 9, 120 + 1320 * i, 420, 375, 255);
    l.setCaption(ageLabels[i]);
    // The bounds are TextNb 9 and 10, the indexes that open and criterion use directly.
    auto& box = TextNb.add(9 + i);
    in(box, 9, 480 + 1320 * i, 360, 735, 315);
    box.maxLength = 4;
  }
  const char* units[] = {"Années", "Mois", "Jours"};
  for (int i = 0; i < 3; ++i) {
    auto& o = Option9.add(i);
    in(o, 9, 240 + 1200 * i, 960, 1095, 255);
    o.setCaption(units[i]);
  }
  Option9(2).setValue(true);
  // Panel 10: the lots.
  ui::PlaceLotGrid(FrameRecherche(10), Grid10, 120, 300, 11055,
                   std::min(3120, FrameRecherche(10).height() - 900));

  // Focus colours, Enter to the next field and the key filters of the boxes.
  ui::WireSearchTextBoxes(Text);
  // The index is captured by value because keys arrive after the loop has ended; only box 1 passes
  // true.
  for (int i : Text.indexes()) Text(i).onKeyPress = [i](int& k) { ui::LetterCodeBox(k, i == 1); };
  ui::WireSearchNumberBoxes(TextNb);
}

void SearchPanels::wire(std::function<void(int)> chercher, std::function<void(int)> fermer,
                        std::function<void(int)> calendar) {
  // Each panel's "Chercher" and "X" (X's index: the panel's number, 0 for panel 9, 9 for 10).
  for (int p = 1; p <= 10; ++p) {
    // The ten results are 0 to 9, each used once, so no two close buttons share an index.
    const int x = p <= 8 ? p : p == 9 ? 0 : 9;
    // Each handler holds its own copy of the window's function, since the parameters are gone once
    // wire returns.
    ui::AddSearchButtons(
        FrameRecherche, CommandChercher, CommandFermer, p, x, [chercher, p] { chercher(p); },
        [fermer, x] { fermer(x); });
  }
  calendar_ = std::move(calendar);
}

void SearchPanels::wireDateBox(int index) {
  // The three handlers refer to the box itself, which must therefore outlive them.
  auto& box = MaskEdBoxDate(index);
  box.onLostFocus = [&box] { ui::DateBoxValidate(box); };
  box.onKeyDown = [&box](int& k, int s) { ui::DateBoxEnterToTab(box, k, s); };
  box.onKeyPress = [&box](int& k) { ui::DateBoxBackspaceReset(box, k); };
}

void SearchPanels::hide() { ui::HideSearchPanels(FrameRecherche); }

// Adds to whatever the list holds, so open empties it first.
void SearchPanels::fillPickListFromBook(const store::AddressBookFiles& book) {
  for (const auto& card : store::listAddressCards(book)) ListeRecherches.addItem(base::trim(card.Title));
}

// Gathers the controls for the shared search functions. Only open passes a pick list; check and
// criterion leave it null because they read a list that is already filled.
ui::SearchPanelSet SearchPanels::panelSet(const char* pickList) {
  return {.frames = FrameRecherche,
          .text = Text,
          .textNb = TextNb,
          .dates = &MaskEdBoxDate,
          .lots = {Grid10, lotOrder_},
          .list = &ListeRecherches,
          .pickList = pickList,
          .periodTitle = "Consultations - Dates Début et Fin",
          .trimmedCriterion = true};
}

void SearchPanels::open(forms::FlexGrid& grid, int column) {
  // Panel 5 serves eight columns, so the items of the previous search must go before others are
  // loaded.
  ListeRecherches.clear();
  grid.setRow(0);
  grid.setCol(column);
  const std::string title = grid.textMatrix(0, column);
  auto show = [&](int panel, const char* pickList = nullptr) {
    ui::OpenSearchPanel(panelSet(pickList), panel, title);
  };
  // These two columns list the titles of address cards instead of a reference file, so panel 5 is
  // titled, shown and filled here without ui::OpenSearchPanel.
  auto showBook = [&](const store::AddressBookFiles& book) {
    FrameRecherche(5).setCaption(title);
    FrameRecherche(5).setVisible(true);
    fillPickListFromBook(book);
  };
  switch (column) {
    case 1:
    case 7:
    case 10: show(1); break;
    case 2: show(2); break;
    case 3:
    case 8:
    case 11: show(3); break;
    // Panels 4, 6 and 7 are only made visible: their options are not reset here.
    case 4: FrameRecherche(4).setVisible(true); break;
    case 5:
    case 9:
    case 12: show(5, "Propos/Animaux/Races.fic"); break;
    case 6: show(5, "Propos/Animaux/Catégories.fic"); break;
    case 19: show(5, "Propos/Animaux/Entrées.fic"); break;
    case 28: show(5, "Propos/Animaux/Sorties.fic"); break;
    case 21: showBook(store::AnimalSuppliersBook); break;
    case 30: showBook(store::AnimalBuyersBook); break;
    case 13: FrameRecherche(6).setVisible(true); break;
    case 14: FrameRecherche(7).setVisible(true); break;
    case 16:
    case 17:
    case 18: show(10); break;
    case 20:
    case 23:
    case 24:
    case 29:
    case 31:
    case 32: show(8); break;
    case 27:
      // The frame is shown first so that the lower bound's box is visible when it takes the focus.
      FrameRecherche(9).setVisible(true);
      TextNb(9).SetFocus();
      break;
    default: break;  // no panel for this column
  }
}

bool SearchPanels::check(int index) { return ui::SearchPanelCheck(panelSet(), index); }

// Reads the controls as they stand without judging the entries, so check belongs before it.
std::optional<SearchCriterion> SearchPanels::criterion(int column) {
  SearchCriterion c;
  c.column = column;
  const int col = column;
  if (col == 1 || col == 7 || col == 10) {
    c.text = ui::SearchCriterion(panelSet(), 1);
  } else if (col == 2) {
    c.text = ui::SearchCriterion(panelSet(), 2);
  } else if (col == 3 || col == 8 || col == 11) {
    c.text = ui::SearchCriterion(panelSet(), 3);
  } else if (col == 4) {
    c.text = chosenCaption(Option4);
  } else if (isPickListColumn(col)) {
    const ui::SearchAsked asked = ui::ReadSearch(panelSet(), 5);
    // searchMatches tests the items alone for these columns; the text is not part of the match.
    c.items = asked.picked;
    c.text = asked.criterion;
  } else if (col == 13) {
    c.text = Option6(0).value() ? "Reproduction" : "Engraissement";
  } else if (col == 14) {
    c.text = Option7(0).value() ? "Laitier" : "Allaitant";
  } else if (col == 16 || col == 17 || col == 18) {
    c.text = ui::SearchCriterion(panelSet(), 10);
  } else if (isPeriodColumn(col)) {
    const ui::SearchAsked asked = ui::ReadSearch(panelSet(), 8);
    c.startKey = asked.startKey;
    c.endKey = asked.endKey;
  } else if (col == 27) {
    // Both bounds become days, with a year counted as 360 and a month as 30.5. From 2 to 3 years
    // gives 720 to 1080 days, and 6 months gives 183.
    const double unit = Option9(0).value() ? 360 : Option9(1).value() ? 30.5 : 1;
    c.lowerDays = base::val(TextNb(9).text()) * unit;
    const double upper = base::val(TextNb(10).text());
    // An upper bound read as 0 means 7200 days whatever the unit, so "from 2 years" with 0 above
    // covers 720 to 7200 days.
    c.upperDays = upper == 0 ? 7200 : upper * unit;
  } else {
    // The columns for which open shows no panel end here, so the caller has to test the result
    // before using it.
    return std::nullopt;
  }
  return c;
}

}  // namespace herd
