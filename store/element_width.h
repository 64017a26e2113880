#pragma once
// The width of a text member of the elements of an array member (the ancestors of a genealogy or
// catalogue record), asked of the record's table as store::textWidth asks it of a plain field.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <variant>

#include "store/codec.h"

namespace store {

// The first element's width: every element of an array is laid out alike. std::out_of_range when
// R's table has no such element field.
template <class R, class A, class E>
std::size_t textWidth(A R::*array, std::string E::*member) {
  R probe{};
  const std::string* wanted = &((probe.*array)[0].*member);
  for (const auto& f : R::fields())
    if (f.kind == FieldKind::Text && f.element && std::get<std::string*>(f.element->in(probe)) == wanted)
      return f.width;
  throw std::out_of_range("no such text field in this record's elements");
}

}  // namespace store
