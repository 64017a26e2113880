#include "production/shown_number_index.h"

#include <cstring>

namespace production {

std::uint64_t ShownNumberIndex::hashOf(std::string_view key) {
  char padded[InPlace] = {};
  std::memcpy(padded, key.data(), key.size());
  std::uint64_t h = key.size();
  for (std::size_t i = 0; i < InPlace; i += 8) {
    std::uint64_t w;
    std::memcpy(&w, padded + i, 8);
    h = (h ^ w) * 0x9E3779B97F4A7C15ull;
    h ^= h >> 29;
  }
  return h ^ (h >> 32);
}

bool ShownNumberIndex::holds(const Entry& e, std::string_view key) {
  return e.used && e.length == key.size() && std::memcmp(e.key, key.data(), key.size()) == 0;
}

void ShownNumberIndex::put(std::string_view key, std::size_t value) {
  if (key.size() > InPlace) {
    long_[std::string(key)] = value;
    return;
  }
  if ((count_ + 1) * 2 > entries_.size()) grow();
  const std::size_t mask = entries_.size() - 1;
  for (std::size_t i = hashOf(key) & mask;; i = (i + 1) & mask) {
    Entry& e = entries_[i];
    if (!e.used) {
      std::memcpy(e.key, key.data(), key.size());
      e.length = static_cast<std::uint32_t>(key.size());
      e.used = true;
      e.value = value;
      ++count_;
      return;
    }
    if (holds(e, key)) {
      e.value = value;
      return;
    }
  }
}

const std::size_t* ShownNumberIndex::find(std::string_view key) const {
  if (key.size() > InPlace) {
    const auto it = long_.find(std::string(key));
    return it == long_.end() ? nullptr : &it->second;
  }
  if (entries_.empty()) return nullptr;
  const std::size_t mask = entries_.size() - 1;
  for (std::size_t i = hashOf(key) & mask;; i = (i + 1) & mask) {
    const Entry& e = entries_[i];
    if (!e.used) return nullptr;
    if (holds(e, key)) return &e.value;
  }
}

void ShownNumberIndex::grow() {
  std::vector<Entry> old(entries_.empty() ? 1024 : entries_.size() * 2, Entry{});
  old.swap(entries_);
  count_ = 0;
  for (const Entry& e : old)
    if (e.used) put(std::string_view(e.key, e.length), e.value);
}

}  // namespace production
