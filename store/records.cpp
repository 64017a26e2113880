#include "store/records.h"

#include "base/convert.h"

namespace store {

bool isDeleted(const std::string& keyField) { return keyField.starts_with(DeletedMarker); }

const FieldTable<ReferenceListRecord>& ReferenceListRecord::fields() {
  using R = ReferenceListRecord;
  static const FieldTable<R> table = TableBuilder<R>()
                                         .text("Label", 40, &R::Label)
                                         .text("Code", 4, &R::Code)
                                         .int16("Number", &R::Number)
                                         .text("Label2", 40, &R::Label2)
                                         .int16("Number2", &R::Number2)
                                         .done();
  return table;
}

namespace {

// Whole records 1, 2, ... of a list file until `ends` says a record ends the list. An incomplete
// record at the end of a truncated file is not sound and ends the list too.
template <class Ends>
std::vector<ReferenceListRecord> readListUntil(std::string_view relative, Ends ends) {
  using R = ReferenceListRecord;
  std::vector<R> items;
  auto bytes = readFile(relative);
  if (!bytes) return items;
  std::string_view all(*bytes);
  for (std::size_t at = 0; at + R::SlotLength <= all.size(); at += R::SlotLength) {
    std::string_view record = all.substr(at, R::SlotLength);
    if (ends(record)) break;
    items.push_back(decode<R>(record));
  }
  return items;
}

}  // namespace

std::vector<ReferenceListRecord> readList(std::string_view relative) {
  // The label's first byte below "0": a blank, a control character, a zero byte (a record never
  // written) or punctuation such as "(" or "-".
  return readListUntil(relative, [](std::string_view record) {
    const auto& label = fieldNamed<ReferenceListRecord>("Label");
    return static_cast<unsigned char>(record[label.offset]) < static_cast<unsigned char>('0');
  });
}

std::vector<ReferenceListRecord> readEarTagList(std::string_view relative) {
  return readListUntil(relative, [](std::string_view record) {
    // The label is read from its code-page bytes: a number is plain ASCII either way.
    const auto& label = fieldNamed<ReferenceListRecord>("Label");
    return base::val(record.substr(label.offset, label.width)) < 1;
  });
}

std::vector<ReferenceListRecord> readListUpToZero(std::string_view relative) {
  return readListUntil(relative, [](std::string_view record) { return record[0] == '\0'; });
}

namespace {
std::string listBytes(const std::vector<ReferenceListRecord>& items) {
  std::string bytes;
  bytes.reserve(items.size() * ReferenceListRecord::SlotLength);
  for (const auto& item : items) {
    std::string record = encode(item);
    record.resize(ReferenceListRecord::SlotLength, '\0');
    bytes += record;
  }
  return bytes;
}
}  // namespace

WriteResult writeList(std::string_view relative, const std::vector<ReferenceListRecord>& items) {
  return replaceFile(relative, listBytes(items));
}

WriteResult writeList(Commit& commit, std::string_view relative,
                      const std::vector<ReferenceListRecord>& items) {
  return commit.replaceFile(relative, listBytes(items));
}

}  // namespace store
