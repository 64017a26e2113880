#pragma once
// The notification document: the births, entries and exits the farm has not yet notified, laid
// over the boxes of the official form (five birth lines, nine entry or exit lines), printed onto
// the pre-printed form, and marked as notified when the window is closed after a print.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "forms/forms.h"
#include "register/notification_rules.h"

namespace herd {

// Columns of the two grids; the last one of each holds the animal number, hidden.
inline constexpr int BirthRows = 5, BirthCols = 18, MovementRows = 9, MovementCols = 17;

// One event of a dam, as the embryo-transfer answer needs it.
struct DamEvent {
  int kind = 0;      // ReproEventKind
  std::string date;  // "dd/mm/yyyy"
};
// "O" when the dam's last event of kinds 1 to 5 dated on or before the calf's birth is an embryo
// transfer, "N" otherwise. `events` are the dam's events in file order; pregnancies, abortions,
// dryings off, calvings and other events are passed over, and so are events dated after the birth.
std::string embryoTransferAnswer(const std::vector<DamEvent>& events, const std::string& birthDate);

class Ident_Notification : public forms::Form {
 public:
  static constexpr const char* FormName = "Ident_Notification";
  static constexpr const char* Title =
      "Kelvane - TELMARO - Document de Notification : Naissances, Entrées, Sorties";
  Ident_Notification();

  forms::FlexGrid& Grid1;  // births
  forms::FlexGrid& Grid2;  // entries and exits
  forms::Label& Label1;    // the reference date
  // The outline of the official form drawn behind the values: the name of each section and the
  // title of each box, over the grid columns that hold the boxes' values.
  forms::ControlArray<forms::Label> LabelCase{*this, "LabelCase"};
  forms::CommonDialog& CommonDialog1;
  forms::MenuItem& MenuFermer;
  forms::MenuItem& MenuImprimer;

  // 1 once the lines now shown have been printed.
  int DocumentPrinted = 0;
  // What each line of Grid2 notifies, kept with the line (row r of Grid2).
  std::array<NoticeKind, MovementRows> MovementKinds{};

  // Empties both lists and fills them again from the animal files.
  void Recharge();

  void Form_Load() override;
  void MenuFermer_Click();
  void MenuImprimer_Click();  // ident_notification_print.cpp

 private:
  void drawOutline();
};

}  // namespace herd
