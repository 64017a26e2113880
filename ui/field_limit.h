#pragma once
// A box takes no more than the field it is saved into keeps: its maximum length is the field's
// width as the record's table gives it, so that the box and its field cannot disagree.
//
//   ui::LimitToField(RichTextBox1, &store::AgendaRecord::Note);  // 120 characters
#include <string>

#include "store/codec.h"
#include "store/element_width.h"

namespace ui {

// Sets the maximum length of a text box, rich-text box or editable combo box to the width of the
// text field `field` of record type R.
template <class Box, class R>
void LimitToField(Box& box, std::string R::*field) {
  box.maxLength = static_cast<int>(store::textWidth(field));
}

// The same for a text member of the elements of an array member (an ancestor's name).
template <class Box, class R, class A, class E>
void LimitToField(Box& box, A R::*array, std::string E::*member) {
  box.maxLength = static_cast<int>(store::textWidth(array, member));
}

}  // namespace ui
