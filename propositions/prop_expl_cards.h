#pragma once
// The farm's buildings and parcels: the card window of the address books on designs of their
// own. The buildings window is the plain cycle; the parcels window also reloads at every
// activation, formats the block number, and hands a parcel to the crop rotation window.
#include "propositions/address_book_window.h"

namespace propositions {

extern const AddressBookKind BuildingsKind;
extern const AddressBookKind ParcelsKind;

class PropExplBat : public AddressBookWindow {
 public:
  static constexpr const char* FormName = "PropExplBat";
  PropExplBat();
};

class PropExplParc : public AddressBookWindow {
 public:
  static constexpr const char* FormName = "PropExplParc";
  PropExplParc();

  void Form_Activate() override;
  void Text_LostFocus(int index) override;
  void CommandPlus_Click();
  // Empties the boxes, ends any correction and lists the cards again.
  void Recharge();

  forms::CommandButton& CommandPlus;

 private:
  void afterSave(bool newCard) override;
  // A deleted parcel keeps its crop.
  store::WriteResult deleteCard() override;
  // Shows the crop rotation window and hands it the parcel of the boxes.
  void handOver();
};

}  // namespace propositions
