#pragma once
// The controls every module register lays out the same way: the herd filter frame ("Sortis",
// "Ensemble", "Laitier", "Allaitant"), the column marker beside "Détails", the period boxes with
// their "..." calendar buttons, and the sort and search items that end the grid's pop-up menu.
// Each register keeps its own places; these functions only build and wire the controls.
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>

#include "forms/controls.h"
#include "forms/form.h"
#include "ui/calendar_frame.h"

namespace ui {

// A control's place: left, top, width, height (twips).
struct Place {
  int left = 0, top = 0, width = 0, height = 0;
};

// The marker beside "Détails": green while every column shows, red while the settings hide one.
inline constexpr forms::Color MarkerGreen = forms::RGB(0, 255, 0);
inline constexpr forms::Color MarkerRed = forms::RGB(255, 0, 0);

struct HerdFilterPlaces {
  Place frame;
  Place exited;        // the "Sortis" box, inside the frame
  Place firstOption;   // "Ensemble", inside the frame; "Laitier" and "Allaitant" follow it
  int optionStep = 0;  // from one option's left to the next one's
  // "Ensemble" is selected before the buttons are wired (the load then shows the shared choice).
  bool selectWholeHerd = true;
};

// The herd filter frame: the "Sortis" box and the three options 0 "Ensemble", 1 "Laitier",
// 2 "Allaitant" in `frame`, wired to `exitedClick` and `optionClick(index)`.
void BuildHerdFilterFrame(forms::Frame& frame, forms::CheckBox& exited,
                          forms::ControlArray<forms::OptionButton>& options, const HerdFilterPlaces& at,
                          std::function<void()> exitedClick, const std::function<void(int)>& optionClick);

// The green marker and its "Détails" button, wired to `detailsClick`.
void BuildDetailsMarker(forms::Label& marker, Place markerAt, forms::CommandButton& details, Place detailsAt,
                        std::function<void()> detailsClick);

// A click on "Détails": a green marker turns red and `HideColumns` runs; a red one turns green
// and `showColumns` gives every column its width again.
void ToggleDetailsMarker(forms::Label& marker, const std::function<void()>& HideColumns,
                         const std::function<void()>& showColumns);

// A period date box (date mask and look of every date box) with its "..." calendar button;
// the box's own events are left to the window.
void BuildPeriodBox(forms::MaskEdBox& box, Place boxAt, forms::CommandButton& button, Place buttonAt);

// The calendar frame's day and "Date du Jour" for a window whose date boxes form one control
// array: they go to the box the calendar was opened for (g_CalendarTarget), when it has one.
void CalendarFrameDayToTarget(const CalendarFrame& cal, forms::ControlArray<forms::MaskEdBox>& boxes,
                              const base::Date& day);
void CalendarFrameTodayToTarget(const CalendarFrame& cal, forms::ControlArray<forms::MaskEdBox>& boxes);

// The items that end a register's pop-up menu, in this order: "Tri croissant", "Tri décroissant",
// "-", "Recherche", "-", "Ensemble du Troupeau". Items are named `itemPrefix` + "TriPlus",
// "TriMoins", "Recherche", "Ensemble"; the separators `separatorPrefix` + separatorNo and + the next number.
struct PopupSortHandlers {
  std::function<void()> ascending{}, descending{}, search{}, wholeHerd{};
};
struct PopupSortItems {
  forms::MenuItem* ascending = nullptr;
  forms::MenuItem* descending = nullptr;
  forms::MenuItem* search = nullptr;
  forms::MenuItem* wholeHerd = nullptr;
};
PopupSortItems AddPopupSortItems(forms::MenuItem& menu, const std::string& itemPrefix,
                                 const std::string& separatorPrefix, int separatorNo,
                                 PopupSortHandlers handlers);

// The head of a register's pop-up menu: "Voir la Fiche complète" when `sheet` is set, "Effacer
// l'enregistrement" when `erase` is set. A register whose first item opens another window than the
// animal's sheet names it and words it in `sheetItem` and `sheetCaption`.
struct PopupHead {
  std::function<void()> sheet{};
  std::function<void()> erase{};
  const char* sheetItem = "MenuFlotFiche";
  const char* sheetCaption = "Voir la Fiche complète";
};
struct RegisterPopupItems {
  forms::MenuItem* sheet = nullptr;
  forms::MenuItem* erase = nullptr;
  PopupSortItems sorts;
};
// The pop-up menu of a register's grid, kept off the menu bar: the head's items, each followed by
// a separator, then the sort items; separators are `separatorPrefix` + 0, 1, 2 ...
RegisterPopupItems BuildRegisterPopup(forms::MenuItem& menu, const std::string& separatorPrefix,
                                      PopupHead head, PopupSortHandlers sorts);
// The same, the sort items wired to the window's MenuFlotTriPlus_Click, MenuFlotTriMoins_Click,
// MenuFlotRecherche_Click and MenuFlotEnsemble_Click.
template <class Window>
RegisterPopupItems BuildRegisterPopup(Window& w, forms::MenuItem& menu, const std::string& separatorPrefix,
                                      PopupHead head) {
  return BuildRegisterPopup(menu, separatorPrefix, std::move(head),
                            {[&w] { w.MenuFlotTriPlus_Click(); }, [&w] { w.MenuFlotTriMoins_Click(); },
                             [&w] { w.MenuFlotRecherche_Click(); }, [&w] { w.MenuFlotEnsemble_Click(); }});
}

// Adds an item wired to `onClick` and gives it back.
forms::MenuItem* AddPopupItem(forms::MenuItem& menu, const std::string& name, const std::string& caption,
                              std::function<void()> onClick);

// Closes each named window that is open (the secondary windows of a register being unloaded).
void CloseAllIfOpen(std::initializer_list<const char*> names);

}  // namespace ui
