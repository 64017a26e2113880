/*
 * Builds and wires the controls that registers share, from places and handlers given by the
 * caller. The functions keep no state of their own: the marker's colour says whether columns are
 * hidden, and the session's calendar target says which date box receives a day. A pop-up menu is
 * built from its head down, with one separator count passed from BuildRegisterPopup to
 * AddPopupSortItems so that the names follow on.
 */
#include "ui/register_controls.h"

#include <utility>

#include "forms/runtime.h"
#include "session/herd.h"
#include "ui/date_box.h"
#include "ui/shared_window.h"

namespace ui {

namespace {

void PlaceControl(forms::Control& c, const Place& at) { c.move(at.left, at.top, at.width, at.height); }

}  // namespace

void BuildHerdFilterFrame(forms::Frame& frame, forms::CheckBox& exited,
                          forms::ControlArray<forms::OptionButton>& options, const HerdFilterPlaces& at,
                          std::function<void()> exitedClick, const std::function<void(int)>& optionClick) {
  PlaceControl(frame, at.frame);
  exited.setContainer(&frame);
  exited.setCaption("Sortis");
  PlaceControl(exited, at.exited);
  exited.onClick = std::move(exitedClick);
  const char* herds[] = {"Ensemble", "Laitier", "Allaitant"};
  for (int i = 0; i < 3; ++i) {
    auto& o = options.add(i);
    o.setContainer(&frame);
    o.setCaption(herds[i]);
    // The options stand in one row: a first left of 120 and a step of 1000 put them at 120, 1120
    // and 2120.
    o.move(at.firstOption.left + at.optionStep * i, at.firstOption.top, at.firstOption.width,
           at.firstOption.height);
  }
  // Done while the options have no handler, so this first selection cannot run optionClick.
  if (at.selectWholeHerd) options(0).setValue(true);
  // Each handler holds its own copy of `optionClick` and of the index, since the reference may not
  // outlive this call.
  for (int i = 0; i < 3; ++i) options(i).onClick = [optionClick, i] { optionClick(i); };
}

void BuildDetailsMarker(forms::Label& marker, Place markerAt, forms::CommandButton& details, Place detailsAt,
                        std::function<void()> detailsClick) {
  PlaceControl(marker, markerAt);
  marker.setBackColor(MarkerGreen);
  details.setCaption("Détails");
  PlaceControl(details, detailsAt);
  details.onClick = std::move(detailsClick);
}

void ToggleDetailsMarker(forms::Label& marker, const std::function<void()>& HideColumns,
                         const std::function<void()>& showColumns) {
  // The colour is the state itself. Whatever is not exactly MarkerGreen counts as hidden, so a
  // marker given another colour shows the columns at the next click.
  if (marker.backColor() == MarkerGreen) {
    marker.setBackColor(MarkerRed);
    HideColumns();
  } else {
    marker.setBackColor(MarkerGreen);
    showColumns();
  }
}

void BuildPeriodBox(forms::MaskEdBox& box, Place boxAt, forms::CommandButton& button, Place buttonAt) {
  PlaceControl(box, boxAt);
  SetupDateBox(box);
  PlaceControl(button, buttonAt);
  button.setCaption("...");
}

void CalendarFrameDayToTarget(const CalendarFrame& cal, forms::ControlArray<forms::MaskEdBox>& boxes,
                              const base::Date& day) {
  // The target index is shared by the whole session and may name a box this window does not have;
  // the day is then dropped.
  if (boxes.exists(session::g_CalendarTarget)) CalendarFrameDay(cal, boxes(session::g_CalendarTarget), day);
}

void CalendarFrameTodayToTarget(const CalendarFrame& cal, forms::ControlArray<forms::MaskEdBox>& boxes) {
  if (boxes.exists(session::g_CalendarTarget)) CalendarFrameToday(cal, boxes(session::g_CalendarTarget));
}

PopupSortItems AddPopupSortItems(forms::MenuItem& menu, const std::string& itemPrefix,
                                 const std::string& separatorPrefix, int separatorNo,
                                 PopupSortHandlers handlers) {
  PopupSortItems items;
  items.ascending =
      AddPopupItem(menu, itemPrefix + "TriPlus", "Tri croissant", std::move(handlers.ascending));
  items.descending =
      AddPopupItem(menu, itemPrefix + "TriMoins", "Tri décroissant", std::move(handlers.descending));
  // Takes separatorNo and the number after it, so the caller must leave both free.
  menu.add(separatorPrefix + std::to_string(separatorNo), "-");
  items.search = AddPopupItem(menu, itemPrefix + "Recherche", "Recherche", std::move(handlers.search));
  menu.add(separatorPrefix + std::to_string(separatorNo + 1), "-");
  items.wholeHerd =
      AddPopupItem(menu, itemPrefix + "Ensemble", "Ensemble du Troupeau", std::move(handlers.wholeHerd));
  return items;
}

RegisterPopupItems BuildRegisterPopup(forms::MenuItem& menu, const std::string& separatorPrefix,
                                      PopupHead head, PopupSortHandlers sorts) {
  RegisterPopupItems items;
  menu.setVisible(false);
  int separatorNo = 0;
  // An empty handler means no item and no separator, and the item's pointer stays null, so callers
  // must test it before use.
  if (head.sheet) {
    items.sheet = AddPopupItem(menu, head.sheetItem, head.sheetCaption, std::move(head.sheet));
    menu.add(separatorPrefix + std::to_string(separatorNo++), "-");
  }
  if (head.erase) {
    items.erase = AddPopupItem(menu, "MenuFlotEffacer", "Effacer l'enregistrement", std::move(head.erase));
    menu.add(separatorPrefix + std::to_string(separatorNo++), "-");
  }
  // With both head items the separators 0 and 1 are taken and the sort items get 2 and 3; with
  // neither they get 0 and 1.
  items.sorts = AddPopupSortItems(menu, "MenuFlot", separatorPrefix, separatorNo, std::move(sorts));
  return items;
}

forms::MenuItem* AddPopupItem(forms::MenuItem& menu, const std::string& name, const std::string& caption,
                              std::function<void()> onClick) {
  forms::MenuItem& item = menu.add(name, caption);
  item.onClick = std::move(onClick);
  // The pointer refers to the item the menu holds; the caller does not own it.
  return &item;
}

void CloseAllIfOpen(std::initializer_list<const char*> names) {
  for (const char* name : names) CloseIfOpen(name);
}

}  // namespace ui
