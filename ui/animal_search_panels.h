#pragma once
// The ten search panels of the animal lists, carried by the register, the lot lists and the herd
// list: the search panels of ui/search_panels.h with four more (sex, destination, herd type and
// age) and the animals' own pick lists. The panels with their boxes, options, pick list and lots
// grid; the opening of the panel of a double-clicked column; the checks of "Chercher"; the
// criterion the panel holds and whether an animal meets it. What a "Chercher" does with the animals found
// (narrow the list shown, or search the whole animal file) stays with each window.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "forms/forms.h"
#include "store/animal_records.h"
#include "store/address_books.h"
#include "ui/search_panels.h"

namespace herd {

// The criterion of one search, as read from the panel of the search column.
struct SearchCriterion {
  int column = 0;
  std::string text;                     // the text shown by " Rien en fichier"
  std::vector<std::string> items;       // pick-list columns: the selected items, trimmed
  std::string startKey, endKey;         // period columns
  double lowerDays = 0, upperDays = 0;  // age column
};

// Whether an animal meets the criterion (refDate: the reference date for ages).
bool searchMatches(const SearchCriterion& c, const store::AnimalRecord& a, const store::GenealogyRecord& g,
                   const store::ExitRecord& e, const std::string& refDate);

// Where a window puts its panels 1 to 10, in that order.
using SearchPanelLayout = std::array<ui::SearchPanelPlace, 10>;
// Where the animal register and the herd's movements register put them.
inline constexpr SearchPanelLayout RegisterSearchPanelLayout{{{1, 1320, 960, 3855, 975},
                                                              {2, 2160, 1200, 3855, 975},
                                                              {3, 3000, 1440, 4815, 975},
                                                              {4, 3720, 1800, 1935, 3135},
                                                              {5, 5760, 2280, 2895, 4215},
                                                              {6, 6600, 1320, 3735, 1455},
                                                              {7, 7080, 2640, 3735, 1455},
                                                              {8, 5760, 3960, 4575, 1455},
                                                              {9, 9480, 1560, 3975, 2055},
                                                              {10, 960, 4560, 11295, 3975}}};

// The names and first indexes of the period panel's labels (" Du", " au") and of the age panel's
// labels (" De", " à").
struct SearchPanelLabels {
  const char* period = "LabelRecherche";
  int periodFirst = 0;
  const char* age = "LabelRecherche";
  int ageFirst = 2;
};

class SearchPanels {
 public:
  // Adds the panels to `form`, hidden, at the places given; the lots grid lists the lots in
  // `lotOrder`. `chercher` and `fermer` are the window's handlers of the buttons (given the
  // button's index); `calendar` opens the window's calendar for period box 0 or 1.
  SearchPanels(forms::Form& form, const SearchPanelLayout& places, ui::LotOrder lotOrder,
               const SearchPanelLabels& labels = {});
  void wire(std::function<void(int)> chercher, std::function<void(int)> fermer,
            std::function<void(int)> calendar);

  forms::ControlArray<forms::Frame> FrameRecherche;
  forms::ControlArray<forms::CommandButton> CommandChercher;
  forms::ControlArray<forms::CommandButton> CommandFermer;
  forms::ControlArray<forms::TextBox> Text;
  forms::ControlArray<forms::TextBox> TextNb;
  // Boxes 0 and 1: the period; a window may add its own boxes to the array (with the same
  // behaviours through wireDateBox).
  forms::ControlArray<forms::MaskEdBox> MaskEdBoxDate;
  forms::ControlArray<forms::CommandButton> CommandDate8;
  forms::ControlArray<forms::Label> LabelPeriod;
  forms::ControlArray<forms::Label> LabelAge;
  forms::ControlArray<forms::OptionButton> Option4;
  forms::ControlArray<forms::OptionButton> Option6;
  forms::ControlArray<forms::OptionButton> Option7;
  forms::ControlArray<forms::OptionButton> Option9;
  forms::ListBox& ListeRecherches;
  forms::FlexGrid& Grid10;

  // "Recherche" for `column` of `grid`: the title cell becomes current, the pick list is emptied,
  // and the column's panel (if any) is shown and prepared.
  void open(forms::FlexGrid& grid, int column);
  // "X": every panel hidden.
  void hide();
  // The check of the panel whose "Chercher" was pressed; false (after telling) stops the search.
  bool check(int index);
  // The criterion of `column` from its panel; nullopt for a column without one.
  std::optional<SearchCriterion> criterion(int column);

  // The date box behaviours (leaving checks the date, Enter moves on, Backspace empties).
  void wireDateBox(int index);

 private:
  void fillPickListFromBook(const store::AddressBookFiles& book);
  // The panels as the shared search panels see them; `pickList` the reference list of panel 5.
  ui::SearchPanelSet panelSet(const char* pickList = nullptr);
  ui::LotOrder lotOrder_;
  std::function<void(int)> calendar_;
};

// Key of a date text for the period searches (shared with the other search panels).
using ui::periodKey;

}  // namespace herd
