// Writes the byte layout of every record type, as the record tables give it, for the scripts that
// build the journeys' data folders (tests/journeys/fixture_scripts.py reads it):
//   telmaro-layouts                  prints it (JSON)
//   telmaro-layouts --check FILE     exit 1, saying so, when FILE is not what it prints
#include <cxxabi.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <typeinfo>

#include "store/record_types.h"

namespace {

const char* kindName(store::FieldKind kind) {
  switch (kind) {
    case store::FieldKind::Int16: return "i16";
    case store::FieldKind::Int32: return "i32";
    case store::FieldKind::Single: return "f32";
    case store::FieldKind::Double: return "f64";
    case store::FieldKind::Text: return "text";
  }
  // Reached only by a value outside the cases above, which name no default so that a compiler can
  // warn of a kind left out.
  return "?";
}

template <class R>
std::string typeName() {
  int status = 0;
  // The demangler allocates its result with malloc, so the pointer releases it with free, not
  // delete.
  const std::unique_ptr<char, decltype(&std::free)> name(
      abi::__cxa_demangle(typeid(R).name(), nullptr, nullptr, &status), &std::free);
  // If demangling fails, the mangled name stands in.
  std::string s = status == 0 && name ? name.get() : typeid(R).name();
  if (s.starts_with("store::")) s.erase(0, 7);
  return s;
}

// Writes one record as a member of the JSON object. The separator goes before each entry but the
// first, so none trails; `first` belongs to the caller and carries over from one record to the
// next.
template <class R>
void describe(std::ostream& out, bool& first) {
  out << (first ? "" : ",\n") << "  \"" << typeName<R>() << "\": {\"length\": " << R::Length
      << ", \"slot\": " << R::SlotLength << ", \"fields\": [";
  first = false;
  bool firstField = true;
  for (const auto& f : R::fields()) {
    out << (firstField ? "\n" : ",\n") << "    [\"" << f.name << "\", \"" << kindName(f.kind) << "\", "
        << f.offset << ", " << f.width << "]";
    firstField = false;
  }
  out << "]}";
}

// Takes the record types as a pack, so store::EveryRecordType can supply them. The comma fold runs
// left to right: the output follows their order.
template <class... R>
struct Describe {
  static std::string text() {
    std::ostringstream out;
    bool first = true;
    out << "{\n";
    (describe<R>(out, first), ...);
    out << "\n}\n";
    return out.str();
  }
};

}  // namespace

int main(int argc, char** argv) {
  const std::string layouts = store::EveryRecordType<Describe>::text();
  if (argc == 3 && std::string(argv[1]) == "--check") {
    // Binary, so a changed line ending counts as a difference. A file that cannot be opened reads
    // as empty and never matches, since the layouts begin with a brace.
    std::ifstream in(argv[2], std::ios::binary);
    std::ostringstream held;
    held << in.rdbuf();
    if (held.str() == layouts) return 0;
    std::cerr << argv[2] << " is not the layout of the record tables: write it again with\n"
              << "  telmaro-layouts > " << argv[2] << "\n";
    return 1;
  }
  if (argc != 1) {
    std::cerr << "usage: telmaro-layouts [--check FILE]\n";
    // Kept apart from 1, which means a stale file; --check without FILE also ends here.
    return 2;
  }
  std::cout << layouts;
  return 0;
}
