#pragma once
// The milk and meat production windows share one design: a list of aptitudes edited like a
// simple reference list (label only), and whole-number boxes holding the herd's reference values.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "forms/forms.h"
#include "ui/list_editor.h"

namespace propositions {

class AptitudeWindow : public forms::Form {
 public:
  void Command1_Click();
  void List1_MouseDown();
  void List1_DblClick();
  void List1_KeyDown(int& keyCode);
  void Text1_KeyDown(int& keyCode, int shift);
  void Text1_KeyPress(int& keyAscii);
  void TextInteger_KeyDown(int index, int& keyCode, int shift);
  void TextInteger_KeyPress(int index, int& keyAscii);
  virtual void TextInteger_LostFocus(int index) = 0;

  forms::Frame& PropReproFrame;
  forms::Frame& PropCroissFrame;
  forms::Frame& PropPerfFrame;
  forms::ListBox& List1;  // aptitudes, each with its number attached
  forms::Label& PropPerfLabel;
  forms::TextBox& Text1;  // aptitude label
  forms::CommandButton& Command1;
  forms::ControlArray<forms::TextBox> TextInteger;

  std::int16_t EnEffacement = 0;

 protected:
  AptitudeWindow(const char* formName, const char* aptitudeFile, const char* valueFile,
                 std::vector<int> valueBoxes, std::vector<int> installedValues);
  // Adds value box `index` inside `frame` at the given place.
  forms::TextBox& addValueBox(int index, forms::Control& frame, int left, int top, int maxLength);
  forms::Label& addLabel(const std::string& name, const std::string& caption, forms::Control& frame, int left,
                         int top, int width);
  // Whether Enter in value box `index` may go on to the save of the aptitude list.
  virtual bool valueBoxAccepts(int index) {
    (void)index;
    return true;
  }
  // The value a box holds as stored at closing.
  virtual std::int64_t valueToStore(std::size_t position);

  void loadAptitudes();
  void loadValues();
  // Writes the aptitude list, the reference values and `more` (the meat window's growth table,
  // the whole files `moreFiles`) as one save said as `words`, all or none; a failure is said.
  void writeOnClose(const store::SaveWords& words,
                    const std::function<store::WriteResult(store::Commit&)>& more = {},
                    const std::vector<std::string>& moreFiles = {});

  std::string aptitudeFile_;
  std::string valueFile_;
  std::vector<int> valueBoxes_;       // TextInteger indexes, in file order
  std::vector<int> installedValues_;  // what a missing value reads as
  std::vector<std::int64_t> valuesAtOpening_;
  ui::ListEditor editor_;
};

// "Kelvane - TELMARO - Production Lait": milk aptitudes and the herd reference values.
class PropAnimLait : public AptitudeWindow {
 public:
  static constexpr const char* FormName = "PropAnimLait";
  PropAnimLait();
  void Form_Load() override;
  void Form_Unload(int& cancel) override;
  void TextInteger_LostFocus(int index) override;

 protected:
  bool valueBoxAccepts(int index) override;
  std::int64_t valueToStore(std::size_t position) override;
};

// "Kelvane - TELMARO - Production viande": meat aptitudes, the standard growth table and the
// meat reference values.
class PropAnimViande : public AptitudeWindow {
 public:
  static constexpr const char* FormName = "PropAnimViande";
  PropAnimViande();
  void Form_Load() override;
  void Form_Unload(int& cancel) override;
  void TextInteger_LostFocus(int index) override;

  void List0_Click();
  void List0_KeyDown(int& keyCode);
  void Command0_Click();
  void Command2_Click();
  void Command3_Click();

  forms::Label& PropCroissLabel1;
  forms::ListBox& List0;  // ages, in ascending order of their values
  forms::CommandButton& Command0;
  forms::Label& PropCroissLabel2;
  forms::Label& PropCroissLabel3;
  forms::Frame& PropCroissFrameEnreg;
  forms::CommandButton& Command2;
  forms::CommandButton& Command3;

 private:
  store::WriteResult writeGrowthTable(store::Commit& commit) const;
  std::vector<std::int16_t> weights_;  // row i of the table is item i of List0
  std::vector<std::int16_t> gains_;
};

}  // namespace propositions
