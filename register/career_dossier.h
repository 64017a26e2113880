#pragma once
// The career dossier of one animal: every record the program holds on it, as lines of text — its
// identity and parents, origin, birth and exit, lot and locations, reproduction events, health
// interventions, milk aptitudes and lactations (dairy cows), meat aptitudes and weighings.
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <string>
#include <unordered_map>
#include <vector>

#include "store/records.h"

namespace herd {

// The section titles, each with its own colours in the dossier window.
enum class DossierTitle : std::uint8_t { None, Location, Reproduction, Health, Milk, Meat };

struct DossierLine {
  std::string text;  // as shown and printed: two blanks, then the line
  DossierTitle title = DossierTitle::None;
};
// Line 0 is "  IDENTITE"; the last line is the last one written (no spacer at the end).
using Dossier = std::vector<DossierLine>;

// The age between two "dd/mm/yyyy" dates (in either order): below 180 days the days ("179
// jours"), from 180 days the whole months of 30.5 days ("5 mois"); "" unless both dates begin with
// a positive number and make a day.
std::string ageText(const std::string& from, const std::string& to);

// The texts a file's records give in dossiers, grouped by a key (an animal number, or the number
// a shown number was given in the read), each group in record order. Each record's texts are
// written once, while its file is read, as pieces of one block of text, each piece with a kind
// telling the dossier where it goes.
class TextGroups {
 public:
  // Room for `records` records giving about `textPerRecord` bytes of text each.
  void reserve(std::size_t records, std::size_t textPerRecord);
  // Begins the next record, of group `group`; its pieces follow.
  void record(std::uint32_t group);
  // The block the next piece is appended to, then closed with `endPiece`.
  std::string& text() { return text_; }
  void endPiece(std::uint8_t kind);
  // True while the block can take more (its places are counted on 32 bits).
  bool roomLeft() const { return text_.size() < kMaxText; }
  // Groups the records once the file is read.
  void finish();

  // Hands each piece of the records of `group`, in record order, to `f(kind, text)`.
  template <class F>
  void each(std::uint32_t group, F f) const {
    if (std::size_t{group} + 1 >= groupStart_.size()) return;
    for (std::uint32_t i = groupStart_[group]; i < groupStart_[group + 1]; ++i) {
      const std::uint32_t r = order_[i];
      const std::uint32_t last =
          r + 1 < recordFirst_.size() ? recordFirst_[r + 1] : static_cast<std::uint32_t>(pieces_.size());
      for (std::uint32_t p = recordFirst_[r]; p < last; ++p) {
        const std::uint32_t begin = p == 0 ? 0 : pieces_[p - 1].end;
        f(pieces_[p].kind, std::string_view(text_).substr(begin, pieces_[p].end - begin));
      }
    }
  }

 private:
  static constexpr std::size_t kMaxText = 0xFFF00000u;
  struct Piece {
    std::uint32_t end;  // it begins where the one before ends
    std::uint8_t kind;
  };
  std::string text_;
  std::uint32_t mark_ = 0;
  std::vector<Piece> pieces_;
  std::vector<std::uint32_t> recordGroup_, recordFirst_;  // by record: its group, its first piece
  // Once finished: the records of group g are order_[groupStart_[g]] .. order_[groupStart_[g + 1] - 1].
  std::vector<std::uint32_t> groupStart_, order_;
};

// The records of the other files that dossiers list, grouped by animal: reproduction events and
// health interventions by animal number (never 0), milk aptitudes, lactations and weighings by
// shown number. Deleted records are never listed.
class CareerRecords {
 public:
  // Every record of the files, each file read once (the print of all dossiers).
  static CareerRecords all();
  // The records of one animal only (one dossier).
  static CareerRecords of(std::int32_t animalNo, const std::string& shownNo);

  TextGroups events;         // by animal number
  TextGroups interventions;  // by animal number
  TextGroups aptitudes;      // milk aptitudes only, by shown number
  TextGroups lactations;     // by shown number
  TextGroups weighings;      // by shown number

  // The key of a shown number in the groups of the last three.
  static std::string shownKey(const std::string& shownNo);
  // The group of a shown key in the last three; none when no record of theirs has it.
  std::optional<std::uint32_t> shownGroup(const std::string& key) const;

 private:
  template <class ByNumber, class ByShown>
  void read(ByNumber byNumber, ByShown byShown, bool everything);
  std::uint32_t groupOfShown(std::string_view key);
  std::unordered_map<std::string, std::uint32_t> shownGroups_;
};

// The dossier of animal `animalNo` from its three records, the grouped records and the reference
// date.
Dossier careerDossier(std::int32_t animalNo, const store::AnimalRecord& a, const store::GenealogyRecord& g,
                      const store::ExitRecord& e, const CareerRecords& records, const std::string& refDate);

// The animals that have a dossier: 1 to this number, the animal counter never taken past the
// records of the animal file.
std::int32_t dossierCount();

// The dossiers of animals 1 to `count`, in order, every file read once: `f` receives the animal
// number, its shown number and its dossier.
void forEachCareerDossier(std::int32_t count, const std::string& refDate,
                          const std::function<void(std::int32_t, const std::string&, const Dossier&)>& f);

// The dossier of animal `animalNo`, read from the files; `shownNo` receives its shown number.
Dossier careerDossierOf(std::int32_t animalNo, const std::string& refDate, std::string* shownNo = nullptr);

}  // namespace herd
