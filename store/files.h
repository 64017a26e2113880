#pragma once
// The data tree: paths, whole small files (counters, value lines), random-access record files.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace store {

// The data root is the working directory when the program starts (set once by main, by the
// journey runner for each data folder, and by tests). Every path of the program is relative to it.
void setRoot(const std::filesystem::path& root);
const std::filesystem::path& root();
// "Identite/Identites.fic" (UTF-8, "/" or "\" separators, leading separator allowed) -> root/...
std::filesystem::path pathOf(std::string_view relative);

// ---- whole files -------------------------------------------------------------------------
// The bytes of a file; nullopt when it is missing or unreadable.
std::optional<std::string> readFile(std::string_view relative);
// Replaces a file atomically: writes a temporary file in the same folder, then renames it over
// the old one, so a crash never leaves a truncated file. Creates nothing but the file (the folder
// must exist). Returns false when it could not be written (the old file is then untouched).
bool replaceFile(std::string_view relative, std::string_view bytes);
bool fileExists(std::string_view relative);   // a file (not a folder) of that name exists
bool removeFile(std::string_view relative);   // true when no such file remains (a missing one too)

// ---- value lines -------------------------------------------------------------------------
// One line of values: texts in double quotes, bare numbers, commas, CR LF, in the code page.
struct Value {
  std::string text;     // UTF-8; for a number, its text as written ("12.5")
  bool quoted = false;  // written between double quotes
  static Value number(double x);         // written as numberText(x)
  static Value string(std::string text);  // written "text"
  static Value empty();                   // written as nothing
  double asNumber() const;                // val(text); 0 for an empty value
};

// Parses one value line (cp1252 bytes). A quoted value is the text between the quotes (commas
// inside belong to it; a missing closing quote runs to the end of the line); any other value runs
// to the next comma or line end, blanks around it removed. Only the first line is read; a blank
// line holds no value, and a comma at the end of the line is followed by one empty value.
std::vector<Value> parseValueLine(std::string_view bytes);
// cp1252 bytes with CR LF. A double quote inside a text is written as "'" and a line break as a
// blank, since either would shift the values after it when read back.
std::string formatValueLine(const std::vector<Value>& values);

// Reads the values of a value-line file, always `count` of them: values missing from a short or
// missing file read as empty (and as 0). `found` (optional) receives how many were really there
// (at most `count`).
std::vector<Value> readValues(std::string_view relative, std::size_t count,
                              std::size_t* found = nullptr);
bool writeValues(std::string_view relative, const std::vector<Value>& values);

// ---- counters ----------------------------------------------------------------------------
// A counter file holds one number: missing, empty or unreadable reads 0; letters read 0; a negative
// number reads 0 and a fraction is rounded half to even.
std::int32_t readCounter(std::string_view relative);
bool writeCounter(std::string_view relative, std::int32_t count);  // "n" CR LF, atomically

// ---- random-access files ---------------------------------------------------------------
// Slots of fixed length, slot 1 first. A missing file reads as empty; the first write creates it.
// A slot beyond the end of the file, or the incomplete tail of a truncated file, reads as zero
// bytes.
class SlotFile {
 public:
  SlotFile(std::string_view relative, std::size_t slotLength);
  std::size_t slotLength() const { return slotLength_; }
  // Number of whole or partial slots the file holds (0 when missing).
  std::int32_t slotCount() const;
  std::string read(std::int32_t slot) const;  // slotLength bytes; zeros where nothing was written
  // Writes `bytes` (at most slotLength, longer is cut) at slot `slot` >= 1; the rest of the slot is
  // left as it is. A new slot, or the incomplete tail of a truncated file, is written whole with
  // zeros after `bytes`, and the file is extended with zero bytes when needed. False on failure.
  bool write(std::int32_t slot, std::string_view bytes);
  // Reads slots first..first+count-1 in one pass (always `count` slots, zeros where nothing was
  // written).
  std::vector<std::string> readRange(std::int32_t first, std::int32_t count) const;
  // The same slots handed one by one to `f` (slot number, slotLength bytes valid during the call),
  // read in one pass without keeping the whole range in memory.
  void scan(std::int32_t first, std::int32_t count,
            const std::function<void(std::int32_t, std::string_view)>& f) const;

 private:
  std::filesystem::path path_;
  std::size_t slotLength_;
};

// ---- folders -----------------------------------------------------------------------------
bool makeFolder(std::string_view relative);   // creates it (and parents); true when it exists
// Deletes every file directly inside the folder (subfolders stay). False when the folder could
// not be reached or a file could not be deleted.
bool emptyFolder(std::string_view relative);
// Names (UTF-8) of the files directly inside a folder.
std::vector<std::string> listFiles(std::string_view relative);

}  // namespace store
