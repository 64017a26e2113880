/*
 * Lists the births and movements still to be notified in two grids laid under a drawn copy of the
 * official form, and marks them as notified once they have been printed. Recharge scans the animal
 * file and fills the grids, putting the animal number in a hidden last column. MenuFermer_Click
 * reads those numbers back, with MovementKinds telling what each movement row stands for, and
 * marks the lines in a single commit. DocumentPrinted links the two: while it is 0, closing marks
 * nothing. The same width tables size the grid columns and place the titles above them.
 */
#include "register/ident_notification.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>

#include "base/codepage.h"
#include "base/convert.h"
#include "register/record_keys.h"
#include "session/program.h"
#include "store/records.h"
#include "ui/save_failure.h"

namespace herd {

namespace {

// The last width is 0, which hides the animal number. The others add up to 14503 and fit the
// grid's width of 14655.
constexpr int kBirthWidths[BirthCols] = {2450, 1060, 390, 413, 413, 413, 413, 413, 413,
                                         2830, 2830, 393, 393, 393, 393, 393, 500, 0};
// These add up to 14652, so a column can hardly be widened without narrowing another one.
constexpr int kMovementWidths[MovementCols] = {2850, 660, 390, 412, 412, 412, 412,  412, 412,
                                               2150, 480, 480, 510, 330, 330, 4000, 0};

constexpr int kEmbryoTransfer = static_cast<int>(store::ReproEventKind::EmbryoTransfer);
constexpr int kReturn = static_cast<int>(store::ReproEventKind::ReturnToHeat);

// Day, month and two-digit year of a "dd/mm/yyyy" text, by position.
std::array<std::string, 3> dateBoxes(const std::string& date) {
  // "05/03/2024" gives "05", "03" and "24". A text shorter than two characters is taken whole for
  // the year, since counting back two from its end would give a negative start.
  return {base::midChars(date, 0, 2), base::midChars(date, 3, 2),
          base::charCount(date) >= 2 ? base::midChars(date, base::charCount(date) - 2) : date};
}

std::string breedType(const std::string& breed) { return base::leftChars(base::trim(breed), 2); }

std::string firstChar(const std::string& s) { return base::leftChars(s, 1); }

// The birth weight's whole kilograms; nothing for a blank weight.
std::string wholeKilograms(const std::string& weight) {
  // A blank weight leaves the box empty instead of showing a 0 that nobody entered.
  if (base::trim(weight).empty()) return {};
  return std::to_string(base::saturating<long long>(base::val(weight)));
}

// With no fixed rows or columns, cell (0, 0) is already data and grid row r is line r of the list.
// The widths array must hold at least cols values.
void prepare(forms::FlexGrid& g, int rows, int cols, const int* widths) {
  g.clear();
  g.setFixedRows(0);
  g.setFixedCols(0);
  g.setRows(rows);
  g.setCols(cols);
  for (int c = 0; c < cols; ++c) g.setColWidth(c, widths[c]);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) g.setTextMatrix(r, c, "");
}

// The records are held as copies because the scan in Recharge decodes every animal into the same
// variable.
struct PendingBirth {
  std::int32_t n;
  store::AnimalRecord a;
  store::GenealogyRecord g;
};

// The embryo-transfer answer of each birth line, from the dams' events: the reproduction file is
// read once for all the lines.
std::vector<std::string> embryoTransferAnswers(const std::vector<PendingBirth>& births) {
  // Starting at "N" covers the births whose dam has no number, as well as those whose dam has no
  // event on file.
  std::vector<std::string> answers(births.size(), "N");
  std::unordered_map<std::string, std::vector<DamEvent>> events;  // by the dam's number
  // The wanted dams are entered first with empty event lists, so the scan can drop the events of
  // other animals. The keys are in Windows-1252 to match the text taken straight from the slots.
  for (const auto& b : births) {
    const std::string dam = base::trim(b.g.Ancestors[store::DamSlot].NationalNo);
    if (!dam.empty()) events[base::toCp1252(dam)];
  }
  if (events.empty()) return answers;
  const TextKey<store::ReproRecord> key("ShownNationalNo");
  const store::SlotFile slots(store::ReproFile, store::ReproRecord::SlotLength);
  const std::int32_t count = store::countedRecords(store::ReproCounter, slots);
  slots.scan(1, count, [&](std::int32_t, store::Slot slot) {
    // The dam's number is compared before the record is decoded, so the cost of decoding is paid
    // just for the dams looked for.
    const auto it = events.find(std::string(key.of(slot)));
    if (it == events.end()) return;
    const auto r = store::decode<store::ReproRecord>(slot);
    // Events are appended in scan order, which embryoTransferAnswer relies on when it walks back
    // from the last one.
    it->second.push_back({r.EventKind, r.EventDate});
  });
  // The number is trimmed and converted exactly as in the first loop, or the lookup would miss.
  // Two calves of one dam share her event list, but each is judged by its own birth date.
  for (std::size_t i = 0; i < births.size(); ++i) {
    const std::string dam = base::toCp1252(base::trim(births[i].g.Ancestors[store::DamSlot].NationalNo));
    if (const auto it = events.find(dam); it != events.end())
      answers[i] = embryoTransferAnswer(it->second, births[i].a.BirthDate);
  }
  return answers;
}

// The title of each box of the official form, over the grid column that holds its value; the
// first box also names its section.
constexpr const char* kBirthTitles[BirthCols - 1] = {"NAISSANCES : N° national du veau",
                                                     "Nom (facultatif)",
                                                     "Sexe",
                                                     "Race père",
                                                     "Race mère",
                                                     "Race veau",
                                                     "Jour naiss.",
                                                     "Mois naiss.",
                                                     "An naiss.",
                                                     "N° national de la mère",
                                                     "N° national du père",
                                                     "T.E. O/N",
                                                     "Cond. 1 à 5",
                                                     "Avort. O/N",
                                                     "Jum. O/N",
                                                     "Rang vêl.",
                                                     "Poids kg"};

// One title per visible column, in column order; the hidden animal number has none, hence the size
// of one less than the column count.
constexpr const char* kMovementTitles[MovementCols - 1] = {
    "ENTRÉES ET SORTIES : pays et N° national",
    "N° travail",
    "Sexe",
    "Race père",
    "Race mère",
    "Race bovin",
    "Jour naiss.",
    "Mois naiss.",
    "An naiss.",
    "Exploitation de naissance",
    "Jour mouv.",
    "Mois mouv.",
    "An mouv.",
    "Ent.",
    "Sort.",
    "Vendeur ou acheteur : N° d'exploitation, ou nom et adresse"};

// The titles stand in the band between the two grids, so both sections have titles this high.
constexpr int kTitlesHeight = 465;
constexpr forms::Color kSectionBack = forms::RGB(214, 234, 214);
constexpr forms::Color kBoxBack = forms::RGB(240, 248, 240);

// Lines of the text wrapped at its blanks to the width; 0 when a word is wider than the width.
int wrappedLines(const std::string& text, const forms::Font& font, double width) {
  // Words are placed greedily. With a width of 100 and a blank of 5, words of 60, 30 and 40 give
  // 60 + 5 + 30 = 95 on the first line; adding 40 would make 140, so it starts a second line and
  // the result is 2.
  const double space = forms::textWidth(font, " ");
  double line = 0;
  int lines = 1;
  // The test is <= so that an empty text passes once and counts as one line. After the last word,
  // start becomes size + 1 and the loop ends.
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t end = std::min(text.find(' ', start), text.size());
    const double word = forms::textWidth(font, text.substr(start, end - start));
    if (word > width) return 0;
    if (line > 0 && line + space + word > width)
      ++lines, line = word;
    else
      line += (line > 0 ? space : 0) + word;
    start = end + 1;
  }
  return lines;
}

// The largest size, 7 points or less, in which the title holds in two lines of its box.
forms::Font titleFont(const std::string& text, int width, bool bold) {
  forms::Font font{"Arial", 7, bold};
  // Sizes 7, 6.5, 6 and 5.5 are tried in turn. If none fits, the loop ends at 5, which is returned
  // without being measured.
  for (; font.size > 5; font.size -= 0.5) {
    // 60 units of the box are kept free, so a title in a box 390 wide has 330 to fit in. A result
    // of 0 means that a single word is too wide, and a smaller size is tried.
    const int lines = wrappedLines(text, font, width - 60);
    if (lines > 0 && lines <= 2) break;
  }
  return font;
}

}  // namespace

// The grids and Label1 must already be placed, and the grids' columns counted, because the boxes
// are positioned from them. One index runs through all the labels: 0 to 16 for births, 17 to 32
// for movements and 33 for the date.
void Ident_Notification::drawOutline() {
  int index = 0;
  auto titles = [&](const forms::FlexGrid& grid, const int* widths, const char* const* texts) {
    int x = grid.left();
    // Stopping one short of the column count skips the hidden number column, for which the title
    // tables have no entry.
    for (int c = 0; c + 1 < grid.cols(); ++c) {
      forms::Label& l = LabelCase.add(index++);
      // The second band starts at 5880 - 465 = 5415, exactly where Grid1 ends (3480 + 1935).
      // Changing the height or moving a grid makes them overlap or leaves a gap.
      l.move(x, grid.top() - kTitlesHeight, widths[c], kTitlesHeight);
      l.setCaption(texts[c]);
      l.border = true;
      l.wordWrap = true;
      l.setAlignment(forms::Align::Center);
      l.setFont(titleFont(texts[c], widths[c], c == 0));
      l.setBackColor(c == 0 ? kSectionBack : kBoxBack);
      x += widths[c];
    }
  };
  titles(Grid1, kBirthWidths, kBirthTitles);
  titles(Grid2, kMovementWidths, kMovementTitles);
  forms::Label& date = LabelCase.add(index++);
  // The box runs from 240 to 60 short of Label1: 1800 - 240 - 60 = 1500 wide.
  date.move(240, Label1.top(), Label1.left() - 240 - 60, Label1.height());
  date.setCaption("Date et signature :");
  date.autoSize = true;  // one line, as the date beside it
  date.setFont(titleFont(date.caption(), date.width(), false));
  date.setAlignment(forms::Align::Right);
}

std::string embryoTransferAnswer(const std::vector<DamEvent>& events, const std::string& birthDate) {
  const auto birth = base::parseDate(birthDate);
  // Walking backwards makes the last event in the file decide, whatever the order of the dates. A
  // transfer followed by a return to heat before the birth therefore answers "N".
  for (auto it = events.rbegin(); it != events.rend(); ++it) {
    if (birth) {
      // An event on the day of birth still counts, and so does one whose date cannot be read. If
      // the birth date itself cannot be read, no event is passed over for its date.
      const auto when = base::parseDate(it->date);
      if (when && *when > *birth) continue;  // after the calf's birth: says nothing of it
    }
    if (it->kind == kEmbryoTransfer) return "O";
    // The kinds are compared by number: those below the transfer, and the return to heat, settle
    // the answer as "N". Other kinds fall through to the event before.
    if (it->kind < kEmbryoTransfer || it->kind == kReturn) return "N";
  }
  return "N";
}

Ident_Notification::Ident_Notification()
    : forms::Form(FormName),
      Grid1(add<forms::FlexGrid>("Grid1")),
      Grid2(add<forms::FlexGrid>("Grid2")),
      Label1(add<forms::Label>("Label1")),
      CommonDialog1(add<forms::CommonDialog>("CommonDialog1")),
      MenuFermer(addMenu("MenuFermer", "Fermer")),
      MenuImprimer(addMenu("MenuImprimer", "Imprimer")) {
  setCaption(Title);
  move(0, 0, 15000, 10230);
  setBackColor(forms::RGB(255, 255, 255));
  Grid1.move(240, 3480, 14655, 1935);
  Grid2.move(240, 5880, 14655, 3255);
  Label1.move(1800, 9720, 1455, 255);
  for (forms::FlexGrid* g : {&Grid1, &Grid2}) {
    g->selectionMode = forms::FlexGrid::ByRow;
    g->highLight = false;
    // The form's boxes hold their five and nine lines whole: nothing to scroll, and no scroll bar
    // to take the room of a line.
    g->scrollBars = false;
  }
  // Five rows of 380 take 1900 of the 1935 available here, and nine rows of 355 take 3195 of 3255
  // in Grid2. Larger rows would push the last line out of sight, as there is no scroll bar.
  Grid1.defaultRowHeight = 380;
  Grid2.defaultRowHeight = 355;
  // The grids' column widths are set here already, so that the outline stands over them.
  prepare(Grid1, BirthRows, BirthCols, kBirthWidths);
  prepare(Grid2, MovementRows, MovementCols, kMovementWidths);
  // The outline is drawn once, here and not in Recharge, since drawing it again would add the
  // labels a second time.
  drawOutline();
  MenuFermer.onClick = [this] { MenuFermer_Click(); };
  MenuImprimer.onClick = [this] { MenuImprimer_Click(); };
}

void Ident_Notification::Form_Load() {
  DocumentPrinted = 0;
  setCaption(caption() + session::g_CaptionSuffix);
  Recharge();
}

// Works in three steps: flag the pending exits, scan the animals to choose the lines, then write
// the births once their embryo-transfer answers are known. It leaves DocumentPrinted alone, so its
// callers reset that first.
void Ident_Notification::Recharge() {
  prepare(Grid1, BirthRows, BirthCols, kBirthWidths);
  prepare(Grid2, MovementRows, MovementCols, kMovementWidths);
  // The kinds are cleared along with the rows, so a line from the previous fill cannot lend its
  // kind to a new one.
  MovementKinds.fill(NoticeKind::None);
  Label1.setCaption(session::g_RefDate);

  const store::SlotFile animalSlots(store::AnimalsFile, store::AnimalRecord::SlotLength);
  // The animals on file (a damaged counter sizes nothing beyond them).
  const std::int32_t count = store::countedRecords(store::AnimalsCounterFile, animalSlots);
  if (count <= 0) return;
  const store::SlotFile exitSlots(store::ExitsFile, store::ExitRecord::SlotLength);
  const store::RecordFile<store::GenealogyRecord> pedigrees(store::GenealogyFile);
  const store::RecordFile<store::ExitRecord> exits(store::ExitsFile);

  // The exits dated and not notified, in one pass over the exit file.
  std::vector<bool> exitPending(static_cast<std::size_t>(count) + 1, false);
  // Exit slot n belongs to animal n. The smaller of the two counts keeps the scan inside both the
  // vector and the exit file; animals beyond the end of that file stay without a pending exit.
  exitSlots.scan(1, std::min(count, exitSlots.slotCount()), [&](std::int32_t n, store::Slot b) {
    exitPending[static_cast<std::size_t>(n)] = exitDatedUnnotified(b);
  });

  std::vector<PendingBirth> births;
  int movements = 0;

  // Fills seven columns in a row from `first`: sex, breeds of sire, dam and animal, then day,
  // month and year of birth. Both grids pass 2, so their columns 2 to 8 must keep the same order.
  auto fillCommon = [](forms::FlexGrid& grid, int row, int first, const store::AnimalRecord& a,
                       const store::GenealogyRecord& g) {
    grid.setTextMatrix(row, first, firstChar(a.Sex));
    grid.setTextMatrix(row, first + 1, breedType(g.Ancestors[store::SireSlot].Breed));
    grid.setTextMatrix(row, first + 2, breedType(g.Ancestors[store::DamSlot].Breed));
    grid.setTextMatrix(row, first + 3, base::leftChars(a.Breed, 2));
    const auto born = dateBoxes(a.BirthDate);
    for (int i = 0; i < 3; ++i) grid.setTextMatrix(row, first + 4 + i, born[static_cast<std::size_t>(i)]);
  };

  auto movementLine = [&](std::int32_t n, const store::AnimalRecord& a, const store::GenealogyRecord& g,
                          NoticeKind kind) {
    // The counter gives the row and then moves on. There is no limit check here: the scan below
    // makes sure that a row is free before calling.
    const int row = movements++;
    MovementKinds[static_cast<std::size_t>(row)] = kind;
    Grid2.setTextMatrix(row, 0, a.CountryCode + base::trim(a.NationalNo));
    Grid2.setTextMatrix(row, 1, std::to_string(a.WorkNo));
    fillCommon(Grid2, row, 2, a, g);
    Grid2.setTextMatrix(row, 9, base::trim(a.BirthOrigin));
    // Exits and entries share the date and address columns but take them from different records.
    // The cause goes to column 14 for an exit and 13 for an entry, and the other box stays blank.
    if (kind == NoticeKind::Exit) {
      const store::ExitRecord e = exits.read(n);
      const auto when = dateBoxes(e.ExitDate);
      for (int i = 0; i < 3; ++i) Grid2.setTextMatrix(row, 10 + i, when[static_cast<std::size_t>(i)]);
      Grid2.setTextMatrix(row, 14, exitCauseCode(e.ExitType));
      Grid2.setTextMatrix(row, 15, base::trim(e.ExitDestination));
    } else {
      const auto when = dateBoxes(a.EntryDate);
      for (int i = 0; i < 3; ++i) Grid2.setTextMatrix(row, 10 + i, when[static_cast<std::size_t>(i)]);
      Grid2.setTextMatrix(row, 13, entryCauseCode(a.EntryType));
      Grid2.setTextMatrix(row, 15, base::trim(a.PurchaseOrigin));
    }
    // MenuFermer_Click reads this number back to know which animal to mark.
    Grid2.setTextMatrix(row, 16, std::to_string(n));
  };

  // Only an animal with something pending is decoded.
  store::AnimalRecord a;
  animalSlots.scan(1, count, [&](std::int32_t n, store::Slot b) {
    // Both lists must be full before the remaining animals are passed over; one full list still
    // lets the other fill up.
    if (births.size() >= BirthRows && movements >= MovementRows) return;
    if (!hasNotifiableNumber(b)) return;
    const bool entry = entryPending(b);
    const bool exit = exitPending[static_cast<std::size_t>(n)];
    if (!entry && !exit) return;
    store::decodeInto(a, b);
    const bool birth = entry && isBirth(a);
    const bool entryLine = entry && !isBirth(a) && movements < MovementRows;
    // An animal can need both an entry and an exit line, so the entry is counted first. With 8
    // movements already placed, the entry takes the ninth row and the exit is left for a later
    // document.
    const bool exitLine = exit && movements + (entryLine ? 1 : 0) < MovementRows;
    const bool birthLine = birth && births.size() < BirthRows;
    if (!birthLine && !entryLine && !exitLine) return;
    // The pedigree is read from the file just for animals that have obtained a line.
    const store::GenealogyRecord g = pedigrees.read(n);
    // Births are set aside rather than written at once, so that one pass over the reproduction
    // file can serve them all.
    if (birthLine) births.push_back({n, a, g});
    if (entryLine) movementLine(n, a, g, NoticeKind::Entry);
    if (exitLine) movementLine(n, a, g, NoticeKind::Exit);
  });

  const std::vector<std::string> transfers = embryoTransferAnswers(births);
  for (std::size_t row = 0; row < births.size(); ++row) {
    const auto& [n, b, g] = births[row];
    const int r = static_cast<int>(row);
    Grid1.setTextMatrix(r, 0, b.NationalNo);
    Grid1.setTextMatrix(r, 1, base::leftChars(b.Name, 10));
    fillCommon(Grid1, r, 2, b, g);
    Grid1.setTextMatrix(r, 9, g.Ancestors[store::DamSlot].NationalNo);
    Grid1.setTextMatrix(r, 10, g.Ancestors[store::SireSlot].NationalNo);
    Grid1.setTextMatrix(r, 11, transfers[row]);
    // The stored ease counts from 0 and the form's box from 1, so a stored 0 is shown as 1 and a 4
    // as 5.
    Grid1.setTextMatrix(r, 12, std::to_string(b.CalvingEase + 1));
    const std::string sex = base::trim(b.Sex);
    // The sex text carries more than the sex: a final A fills the abortion box, and an M or F in
    // second place fills the twin box. "MF" gives N and O, "MA" gives O and N.
    Grid1.setTextMatrix(r, 13, !sex.empty() && sex.back() == 'A' ? "O" : "N");
    const char twin = b.Sex.size() > 1 ? b.Sex[1] : ' ';
    Grid1.setTextMatrix(r, 14, twin == 'M' || twin == 'F' ? "O" : "N");
    Grid1.setTextMatrix(r, 15, std::to_string(g.DamCalvingRank));
    Grid1.setTextMatrix(r, 16, wholeKilograms(b.BirthWeight));
    Grid1.setTextMatrix(r, 17, std::to_string(n));
  }
}

void Ident_Notification::MenuFermer_Click() {
  // Nothing has been printed for these lines, so they stay pending and will be listed again next
  // time.
  if (DocumentPrinted == 0) {
    Unload();
    return;
  }
  const std::string& date = session::g_RefDate;
  // Every line of the document marked as one save: all of them or none.
  store::Commit commit(store::SaveWords("le marquage des animaux notifiés le " + date));
  auto saved = [&](const store::WriteResult& w) {
    return ui::Saved(commit, w, "Aucune ligne du document n'est marquée comme notifiée.");
  };
  // A commit that is refused from the start is reported before any line is marked. From here on,
  // the first failure clears ok, which stops both loops and skips finish.
  bool ok = saved(commit.refusal());
  for (int r = 0; r < BirthRows && ok; ++r) {
    const auto n = base::valAs<std::int32_t>(Grid1.textMatrix(r, BirthCols - 1));
    // Rows are filled from the top without gaps, so the first one without an animal number ends
    // the list.
    if (n <= 0) break;
    ok = saved(markNotified(commit, n, NoticeKind::Birth, date));
  }
  for (int r = 0; r < MovementRows && ok; ++r) {
    const auto n = base::valAs<std::int32_t>(Grid2.textMatrix(r, MovementCols - 1));
    if (n <= 0) break;
    // The kind comes from the row and not from the animal, because one animal may have an entry
    // and an exit on the same document, each marked separately.
    ok = saved(markNotified(commit, n, MovementKinds[static_cast<std::size_t>(r)], date));
  }
  if (ok) ok = saved(commit.finish());
  if (!ok) return;  // the window stays open with the lines as printed
  // More lines may be pending than the form can hold: of 12 movements, 9 fit on one document and 3
  // wait for the next.
  const int pending = PendingNotificationCount();
  if (pending <= 0) {
    Unload();
    return;
  }
  const int answer = forms::MsgBox("Vous avez " + base::str(pending) + " notifications à expédier",
                                   forms::mb::YesNo, "NOTIFICATIONS (Naissances, Entrées, Sorties)");
  if (answer != forms::mb::Yes) {
    Unload();
    return;
  }
  // The lines shown next have not been printed yet.
  DocumentPrinted = 0;
  // The window stays open on the next lines, and closing it will mark them just if they are
  // printed in their turn.
  Recharge();
}

FORMS_REGISTER(Ident_Notification);

}  // namespace herd
