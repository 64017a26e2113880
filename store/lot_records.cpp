#include "store/lot_records.h"

#include "base/convert.h"

namespace store {

const FieldTable<LotRecord>& LotRecord::fields() {
  static const FieldTable<LotRecord> table =
      TableBuilder<LotRecord>()
          .int16("RecNo", [](LotRecord& r) { return &r.RecNo; })
          .int16("CurStayNo", [](LotRecord& r) { return &r.CurStayNo; })
          .int16("LotNo", [](LotRecord& r) { return &r.LotNo; })
          .text("Name", 40, [](LotRecord& r) { return &r.Name; })
          .text("Location1", 40, [](LotRecord& r) { return &r.Location1; })
          .text("Location2", 40, [](LotRecord& r) { return &r.Location2; })
          .text("Since", 10, [](LotRecord& r) { return &r.Since; })
          .text("Until", 10, [](LotRecord& r) { return &r.Until; })
          .text("Note", 200, [](LotRecord& r) { return &r.Note; })
          .int16("Reserved1", [](LotRecord& r) { return &r.Reserved1; })
          .text("Reserved2", 10, [](LotRecord& r) { return &r.Reserved2; })
          .text("Reserved3", 40, [](LotRecord& r) { return &r.Reserved3; })
          .done();
  return table;
}

std::string LotLabel(std::int32_t lotNo, std::string_view name) {
  return base::format(lotNo, "0000") + " " + base::trim(name);
}

std::int32_t lotNoOfLabel(std::string_view label) {
  const double v = base::val(label);
  if (!(v > 0)) return 0;
  if (v > 2147483647.0) return 2147483647;
  return static_cast<std::int32_t>(v);
}

}  // namespace store
