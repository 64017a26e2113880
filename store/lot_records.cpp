#include "store/lot_records.h"

#include <algorithm>
#include <cstdint>

#include "base/convert.h"

namespace store {

const FieldTable<LotRecord>& LotRecord::fields() {
  static const FieldTable<LotRecord> table =
      TableBuilder<LotRecord>()
          .int16("RecNo", &LotRecord::RecNo)
          .int16("CurStayNo", &LotRecord::CurStayNo)
          .int16("LotNo", &LotRecord::LotNo)
          .text("Name", 40, &LotRecord::Name)
          .text("Location1", 40, &LotRecord::Location1)
          .text("Location2", 40, &LotRecord::Location2)
          .text("Since", 10, &LotRecord::Since)
          .text("Until", 10, &LotRecord::Until)
          .text("Note", 200, &LotRecord::Note)
          .int16("Reserved1", &LotRecord::Reserved1)
          .text("Reserved2", 10, &LotRecord::Reserved2)
          .text("Reserved3", 40, &LotRecord::Reserved3)
          .done();
  return table;
}

std::string LotLabel(std::int32_t lotNo, std::string_view name) {
  return base::format(lotNo, "0000") + " " + base::trim(name);
}

std::int32_t lotNoOfLabel(std::string_view label) {
  // Only the digits before the first blank: a lot named "12 x" is never read into its number.
  std::size_t at = 0;
  while (at < label.size() && label[at] == ' ') ++at;
  std::int64_t v = 0;
  for (; at < label.size() && label[at] >= '0' && label[at] <= '9'; ++at)
    v = std::min<std::int64_t>(v * 10 + (label[at] - '0'), INT32_MAX);
  return static_cast<std::int32_t>(v);
}

}  // namespace store
