#pragma once
// A box takes no more than the field it is saved into keeps: its maximum length is the field's
// width as the record's table gives it, so that the box and its field cannot disagree.
//
//   ui::LimitToField(RichTextBox1, &store::AgendaRecord::Note);  // 120 characters
#include <string>

#include "store/codec.h"

namespace ui {

// Sets the maximum length of a text box, rich-text box or editable combo box to the width of the
// text field `field` of record type R.
template <class Box, class R>
void LimitToField(Box& box, std::string R::*field) {
  box.maxLength = static_cast<int>(store::textWidth(field));
}

}  // namespace ui
