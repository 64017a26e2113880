#pragma once
// The registers of the lot movements over the period of the movements window: the stays lot by
// lot (Mvts_Lots_Histo), the occupation of the buildings (Mvts_Bat_Histo) and of the parcels
// (Mvts_Parc_Histo), and the head counts of the animals present by lot and category (Mvts_Categ).
// Each is built once when it opens and prints as a ruled register ("Impression").
#include <string>

#include "forms/forms.h"
#include "movements/movement_rules.h"

namespace movements {

class RegisterWindow : public forms::Form {
 public:
  RegisterWindow(const char* name, const char* caption, int gridWidth, int cols);

  forms::Frame& Frame1;
  forms::FlexGrid& Grid1;
  forms::ListBox& List0;
  forms::CommonDialog& CommonDialog1;
  forms::MenuItem& MenuImpr;

  void Form_Load() override;
  void MenuImpr_Click();

 protected:
  // Fills the grid; the period keys and texts are those of the movements window at load.
  virtual void build() = 0;
  virtual RegisterLayout layout() const = 0;
  // Clears the grid to its title row and one empty row, titles centred, columns 2000 wide.
  void resetGrid(const char* const* titles);
  // The next row: the grid grows when the row is its last.
  int addRow();
  // " du " start "  au  " end, as the period read when the register was built.
  std::string periodTitle() const;

  int gridWidth_;
  int current_ = 0;
  std::string startText_, endText_, startKey_, endKey_;
};

class Mvts_Lots_Histo : public RegisterWindow {
 public:
  static constexpr const char* FormName = "Mvts_Lots_Histo";
  Mvts_Lots_Histo();

 protected:
  void build() override;
  RegisterLayout layout() const override;
};

class Mvts_Bat_Histo : public RegisterWindow {
 public:
  static constexpr const char* FormName = "Mvts_Bat_Histo";
  Mvts_Bat_Histo();

 protected:
  void build() override;
  RegisterLayout layout() const override;
};

// Parcel register: one shaded row per crop period of the period, then the stays on the parcel
// (parcel_register.cpp).
class Mvts_Parc_Histo : public RegisterWindow {
 public:
  static constexpr const char* FormName = "Mvts_Parc_Histo";
  Mvts_Parc_Histo();

 protected:
  void build() override;
  RegisterLayout layout() const override;
};

class Mvts_Categ : public RegisterWindow {
 public:
  static constexpr const char* FormName = "Mvts_Categ";
  Mvts_Categ();

 protected:
  void build() override;
  RegisterLayout layout() const override;
};

}  // namespace movements
