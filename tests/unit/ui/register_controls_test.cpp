// The controls the module registers share: the pop-up menu of their grid, built from its head,
// and the "Détails" marker.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "forms/forms.h"
#include "session/session.h"
#include "ui/register_controls.h"

namespace {

using forms::rt;

// A small form the menu can be built on. Each handler only appends its own word to `clicked`, so
// the calls made by the menu can be compared with a list, in order. No test calls these methods
// itself: `BuildRegisterPopup` is given the window and the items reach them, so their names have
// to stay as they are.
struct Window : forms::Form {
  static constexpr const char* FormName = "UiRegisterPopup";
  // Both references are bound through the form's own `addMenu` and `add`, which can be called
  // because the `Form` base is built before the members.
  forms::MenuItem& MenuFlot;
  forms::Label& Label0;
  std::vector<std::string> clicked;
  Window()
      : Form(FormName), MenuFlot(addMenu("MenuFlot", "MenuFlottant")), Label0(add<forms::Label>("Label0")) {}
  void MenuFlotTriPlus_Click() { clicked.push_back("TriPlus"); }
  void MenuFlotTriMoins_Click() { clicked.push_back("TriMoins"); }
  void MenuFlotRecherche_Click() { clicked.push_back("Recherche"); }
  void MenuFlotEnsemble_Click() { clicked.push_back("Ensemble"); }
};

using Items = std::vector<std::pair<std::string, std::string>>;  // name, caption

// Reads the direct children only, top to bottom, separators included. As name and caption travel
// in pairs, one comparison checks the names, the words, the order and the number of items.
Items itemsOf(const forms::MenuItem& menu) {
  Items items;
  for (const auto& child : menu.children()) items.emplace_back(child->name(), child->caption());
  return items;
}

class RegisterControls : public ::testing::Test {
 protected:
  void SetUp() override {
    // The runtime is shared by the tests, so it is ended before each one as well as after: what an
    // earlier test left must not reach this one.
    rt().end(false);
    rt().setFrontend(nullptr);
    session::reset();
  }
  void TearDown() override { rt().end(false); }
};

// The menu as a register with a sheet, an erase, both or neither shows it: the head, then the
// sorts, the search and the whole herd, each group after a separator numbered from 0.
TEST_F(RegisterControls, PopupMenuHeadThenSortsWithNumberedSeparators) {
  // `sheet` and `erase` choose the head. `menu` lists the separators while `handlers` leaves them
  // out, so the two lists differ in length.
  struct Case {
    bool sheet, erase;
    Items menu;
    std::vector<std::string> handlers;  // the handlers of the items, top to bottom
  };
  // The separators are numbered by their place, not by what they part. With no head, the one above
  // the search is MenuSepar0; with one head item it is MenuSepar1, with two MenuSepar2. A menu
  // thus has two separators plus one for each head item.
  const Case cases[] = {
      {false,
       false,
       {{"MenuFlotTriPlus", "Tri croissant"},
        {"MenuFlotTriMoins", "Tri décroissant"},
        {"MenuSepar0", "-"},
        {"MenuFlotRecherche", "Recherche"},
        {"MenuSepar1", "-"},
        {"MenuFlotEnsemble", "Ensemble du Troupeau"}},
       {"TriPlus", "TriMoins", "Recherche", "Ensemble"}},
      {false,
       true,
       {{"MenuFlotEffacer", "Effacer l'enregistrement"},
        {"MenuSepar0", "-"},
        {"MenuFlotTriPlus", "Tri croissant"},
        {"MenuFlotTriMoins", "Tri décroissant"},
        {"MenuSepar1", "-"},
        {"MenuFlotRecherche", "Recherche"},
        {"MenuSepar2", "-"},
        {"MenuFlotEnsemble", "Ensemble du Troupeau"}},
       {"Effacer", "TriPlus", "TriMoins", "Recherche", "Ensemble"}},
      {true,
       false,
       {{"MenuFlotFiche", "Voir la Fiche complète"},
        {"MenuSepar0", "-"},
        {"MenuFlotTriPlus", "Tri croissant"},
        {"MenuFlotTriMoins", "Tri décroissant"},
        {"MenuSepar1", "-"},
        {"MenuFlotRecherche", "Recherche"},
        {"MenuSepar2", "-"},
        {"MenuFlotEnsemble", "Ensemble du Troupeau"}},
       {"Fiche", "TriPlus", "TriMoins", "Recherche", "Ensemble"}},
      {true,
       true,
       {{"MenuFlotFiche", "Voir la Fiche complète"},
        {"MenuSepar0", "-"},
        {"MenuFlotEffacer", "Effacer l'enregistrement"},
        {"MenuSepar1", "-"},
        {"MenuFlotTriPlus", "Tri croissant"},
        {"MenuFlotTriMoins", "Tri décroissant"},
        {"MenuSepar2", "-"},
        {"MenuFlotRecherche", "Recherche"},
        {"MenuSepar3", "-"},
        {"MenuFlotEnsemble", "Ensemble du Troupeau"}},
       {"Fiche", "Effacer", "TriPlus", "TriMoins", "Recherche", "Ensemble"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "sheet " << c.sheet << " erase " << c.erase);
    Window w;
    // A head action left unset leaves out its item and the separator that follows it. The actions
    // capture `w` by reference, so they may run only while this turn's window lives.
    ui::PopupHead head;
    if (c.sheet) head.sheet = [&w] { w.clicked.push_back("Fiche"); };
    if (c.erase) head.erase = [&w] { w.clicked.push_back("Effacer"); };
    (void)ui::BuildRegisterPopup(w, w.MenuFlot, "MenuSepar", head);
    EXPECT_EQ(itemsOf(w.MenuFlot), c.menu);
    // Building the menu must not show it.
    EXPECT_FALSE(w.MenuFlot.visible());

    // Each item runs its own handler; a separator runs none.
    for (const auto& child : w.MenuFlot.children())
      if (child->onClick) child->onClick();
    EXPECT_EQ(w.clicked, c.handlers);
  }
}

// A register whose first item opens another window names and words that item; the rest of the
// menu is the same.
TEST_F(RegisterControls, AHeadItemMayBeNamedAndWordedByItsRegister) {
  Window w;
  // The prefix of the separators comes from the caller too: here "MenuFlotSepar" gives
  // MenuFlotSepar0 to MenuFlotSepar2. `erase` is not set, so the numbering is that of a menu with
  // one head item.
  const auto items = ui::BuildRegisterPopup(w, w.MenuFlot, "MenuFlotSepar",
                                            {.sheet = [&w] { w.clicked.push_back("Suivi"); },
                                             .sheetItem = "MenuFlotSuivi",
                                             .sheetCaption = "Suivi Animal"});
  EXPECT_EQ(itemsOf(w.MenuFlot), (Items{{"MenuFlotSuivi", "Suivi Animal"},
                                        {"MenuFlotSepar0", "-"},
                                        {"MenuFlotTriPlus", "Tri croissant"},
                                        {"MenuFlotTriMoins", "Tri décroissant"},
                                        {"MenuFlotSepar1", "-"},
                                        {"MenuFlotRecherche", "Recherche"},
                                        {"MenuFlotSepar2", "-"},
                                        {"MenuFlotEnsemble", "Ensemble du Troupeau"}}));
  EXPECT_TRUE(items.sheet->enabled());
  // The returned pointer leads to the item itself, so the caller can enable or run it without
  // looking it up by name.
  items.sheet->onClick();
  EXPECT_EQ(w.clicked, std::vector<std::string>{"Suivi"});
}

// The toggle is given the label and two actions but no flag, so the label is what tells it which
// action is due. Starting from green, the first click hides and the second shows.
TEST_F(RegisterControls, DetailsMarkerTurnsRedToHideAndGreenToShowAgain) {
  Window w;
  forms::CommandButton& details = w.add<forms::CommandButton>("CommandDétails");
  std::vector<std::string> done;
  // The last argument becomes the click of the "Détails" button. It captures `done` and `w` by
  // reference, and both outlive the clicks below.
  ui::BuildDetailsMarker(w.Label0, {14160, 0, 210, 330}, details, {13200, 0, 855, 330}, [&] {
    ui::ToggleDetailsMarker(
        w.Label0, [&] { done.push_back("hide"); }, [&] { done.push_back("show"); });
  });
  EXPECT_EQ(w.Label0.backColor(), ui::MarkerGreen);
  EXPECT_EQ(details.caption(), "Détails");
  details.onClick();
  EXPECT_EQ(w.Label0.backColor(), ui::MarkerRed);
  details.onClick();
  EXPECT_EQ(w.Label0.backColor(), ui::MarkerGreen);
  EXPECT_EQ(done, (std::vector<std::string>{"hide", "show"}));
}

}  // namespace
