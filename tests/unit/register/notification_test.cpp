// The notifications still to send: the pending rule, the marking of printed lines, the
// embryo-transfer answer of a birth line.
#include <gtest/gtest.h>

#include "forms/runtime.h"
#include "register/ident_notification.h"
#include "register/notification_rules.h"
#include "session/program.h"
#include "store/records.h"
#include "tests/unit/support/temp_root.h"
#include "tests/unit/support/test_farm.h"

namespace {

store::AnimalRecord animalWith(const std::string& number, std::int16_t notified) {
  store::AnimalRecord a;
  a.CountryCode = "FR";
  a.NationalNo = number;
  a.IdentNotifEntrée = notified;
  return a;
}

store::ExitRecord exitWith(const std::string& date, std::int16_t notified) {
  store::ExitRecord e;
  e.ExitDate = date;
  e.ExitNotified = notified;
  return e;
}

// The pending rule, case by case: the number, the entry's flag, the exit's date and flag, and what
// is pending.
struct PendingCase {
  const char* number;
  std::int16_t entryNotified;
  const char* exitDate;
  std::int16_t exitNotified;
  bool entry, exit;
};
const PendingCase kPendingCases[] = {
    {"1000000001", 0, "__/__/____", 0, true, false},      // present, not notified
    {"1000000002", 1, "__/__/____", 0, false, false},     // notified, present
    {"1000000003", 0, "10/03/2024", 0, true, true},       // both pending
    {"1000000004", 1, "10/03/2024", 0, false, true},      // entry notified, exit still pending
    {"1000000005", 1, "10/03/2024", 1, false, false},     // both notified
    {"1000000006", 0, "10/03/2024", 1, true, false},      // exit notified alone
    {"1000000007", 1, "          ", 0, false, false},     // blank exit date
    {"@@@", 0, "10/03/2024", 0, false, false},            // deleted
    {"          ", 0, "10/03/2024", 0, false, false},     // no number yet
    {"ABC", 0, "10/03/2024", 0, false, false},            // a number of value 0
    {"1000000011", 2, "10/03/2024", 0, false, true},      // any flag above 0 is notified
    {"1000000012", -1, "10/03/2024", -1, true, false},    // a flag below 0: entry pending, exit not
    {"  1000000013", 0, "00/00/0000", 0, true, false},    // leading blanks; a date of value 0
    {"1000000014É", 0, "1é/03/2024", 0, true, true},      // accents after the digits
    {"É1000000015", 0, "10/03/2024", 0, false, false},    // an accent before them: value 0
    {"@@@1000000016", 0, "10/03/2024", 0, false, false},  // deleted, its number kept after the mark
};

TEST(PendingRule, TableOfFlagsAndDates) {
  for (const PendingCase& c : kPendingCases) {
    const store::SlotBytes animal = store::slotOf(animalWith(c.number, c.entryNotified));
    const store::SlotBytes exit = store::slotOf(exitWith(c.exitDate, c.exitNotified));
    const auto p = herd::pendingNotice(animal.slot(), exit.slot());
    EXPECT_EQ(p.entry, c.entry) << c.number;
    EXPECT_EQ(p.exit, c.exit) << c.number;
  }
}

TEST(PendingRule, MovementCodes) {
  EXPECT_EQ(herd::entryCauseCode("A  Entrée Achat"), "A");
  EXPECT_EQ(herd::entryCauseCode("L  Entrée Location"), "L");
  EXPECT_EQ(herd::entryCauseCode("B  Sortie Boucherie"), "");
  EXPECT_EQ(herd::entryCauseCode(""), "");
  EXPECT_EQ(herd::exitCauseCode("L  Sortie Location"), "L");
  EXPECT_EQ(herd::exitCauseCode("M  Sortie Mort"), "M");
  EXPECT_EQ(herd::exitCauseCode("Z  Sortie inconnue"), "");
  EXPECT_EQ(herd::exitCauseCode("A  Entrée Achat"), "");
}

TEST(EmbryoTransferScan, LastDecidingEventBeforeTheBirth) {
  using herd::DamEvent;
  struct Case {
    std::vector<DamEvent> events;
    const char* answer;
  };
  const Case cases[] = {
      {{}, "N"},
      {{{4, "10/05/2023"}}, "O"},
      // Later pregnancy checks and the calving do not change a transfer.
      {{{4, "10/05/2023"}, {6, "10/07/2023"}, {9, "02/03/2024"}}, "O"},
      // A heat after the birth says nothing of this calf.
      {{{4, "10/05/2023"}, {1, "20/03/2024"}}, "O"},
      // An insemination after the transfer, before the birth, decides.
      {{{4, "10/05/2023"}, {2, "01/06/2023"}}, "N"},
      {{{5, "10/05/2023"}}, "N"},
      {{{2, "10/05/2023"}, {4, "20/05/2023"}, {7, "01/09/2023"}}, "O"},
      // An event without a date is taken as it stands.
      {{{4, "10/05/2023"}, {1, "__/__/____"}}, "N"},
      {{{10, "10/05/2023"}, {8, "10/06/2023"}}, "N"},
  };
  for (const Case& c : cases) EXPECT_EQ(herd::embryoTransferAnswer(c.events, "02/03/2024"), c.answer);
  // A calf without a birth date passes over no event.
  EXPECT_EQ(herd::embryoTransferAnswer({{4, "10/05/2023"}, {1, "20/03/2024"}}, "__/__/____"), "N");
}

class NotificationFiles : public TempRoot {
 protected:
  void SetUp() override {
    TempRoot::SetUp();
    EXPECT_TRUE(store::makeFolder("Identite"));
  }
  // The next animal and its exit.
  void animal(const store::AnimalRecord& a, const store::ExitRecord& e) {
    farm_.add(a);
    farm_.add(e);
  }
  store::AnimalRecord readAnimal(std::int32_t n) {
    return store::RecordFile<store::AnimalRecord>(store::AnimalsFile).read(n);
  }
  store::ExitRecord readExit(std::int32_t n) {
    return store::RecordFile<store::ExitRecord>(store::ExitsFile).read(n);
  }
  TestFarm farm_;
};

TEST_F(NotificationFiles, CountOverTheHerd) {
  animal(animalWith("1000000001", 0), exitWith("__/__/____", 0));  // 1
  animal(animalWith("1000000002", 0), exitWith("10/03/2024", 0));  // 2
  animal(animalWith("1000000003", 1), exitWith("10/03/2024", 0));  // 1
  animal(animalWith("@@@", 0), exitWith("10/03/2024", 0));         // 0
  animal(animalWith("1000000005", 1), exitWith("10/03/2024", 1));  // 0
  EXPECT_EQ(herd::PendingNotificationCount(), 4);
  // The counter bounds the herd: an orphan slot beyond it counts nothing.
  EXPECT_TRUE(store::writeCounter(store::AnimalsCounterFile, 2));
  EXPECT_EQ(herd::PendingNotificationCount(), 3);
}

// The count over the files finds, case by case, what the rule finds for each animal.
TEST_F(NotificationFiles, CountReadInTheFilesFollowsTheRule) {
  // Each case added to the herd adds what the rule finds pending for it.
  int expected = 0;
  for (const PendingCase& c : kPendingCases) {
    SCOPED_TRACE(c.number);
    animal(animalWith(c.number, c.entryNotified), exitWith(c.exitDate, c.exitNotified));
    expected += (c.entry ? 1 : 0) + (c.exit ? 1 : 0);
    EXPECT_EQ(herd::PendingNotificationCount(), expected);
  }
}

TEST_F(NotificationFiles, CountOfAnEmptyOrTruncatedHerd) {
  EXPECT_EQ(herd::PendingNotificationCount(), 0);
  animal(animalWith("1000000001", 0), exitWith("10/03/2024", 0));
  // The exit file lost its record: the animal still counts its birth or entry.
  put(store::ExitsFile, "");
  EXPECT_EQ(herd::PendingNotificationCount(), 1);
}

TEST_F(NotificationFiles, EachLineMarksOnlyWhatItShows) {
  store::AnimalRecord a = animalWith("1000000001", 0);
  a.NotificationDate = "__/__/____";
  a.ExitMarker = " ";
  a.Name = "Rosette";
  store::ExitRecord e = exitWith("10/03/2024", 0);
  e.ExitType = "Z  Sortie inconnue";
  e.ExitNotificationDate = "__/__/____";
  animal(a, e);

  const auto mark = [](herd::NoticeKind kind, const char* date) {
    store::Commit commit(store::SaveWords("un essai"));
    if (store::WriteResult w = herd::markNotified(commit, 1, kind, date); !w) return w;
    return commit.finish();
  };
  ASSERT_TRUE(mark(herd::NoticeKind::Exit, "15/03/2024"));
  EXPECT_EQ(readAnimal(1).IdentNotifEntrée, 0);
  EXPECT_EQ(readAnimal(1).NotificationDate, "__/__/____");
  EXPECT_EQ(readAnimal(1).ExitMarker, "Z");
  EXPECT_EQ(readExit(1).ExitNotified, 1);
  EXPECT_EQ(readExit(1).ExitNotificationDate, "15/03/2024");

  ASSERT_TRUE(mark(herd::NoticeKind::Entry, "16/03/2024"));
  const auto after = readAnimal(1);
  EXPECT_EQ(after.IdentNotifEntrée, 1);
  EXPECT_EQ(after.NotificationDate, "16/03/2024");
  EXPECT_EQ(after.ExitMarker, "Z");
  EXPECT_EQ(base::trim(after.Name), "Rosette");
  EXPECT_EQ(readExit(1).ExitNotificationDate, "15/03/2024");
  EXPECT_EQ(herd::PendingNotificationCount(), 0);
}

}  // namespace

namespace {

// The extent of a control, in twips.
struct Box {
  int l, t, r, b;
  bool meets(const Box& o) const { return l < o.r && o.l < r && t < o.b && o.t < b; }
};
Box boxOf(const forms::Control& c) { return {c.left(), c.top(), c.left() + c.width(), c.top() + c.height()}; }

TEST(NotificationOutline, EveryBoxTitledOverItsColumnsReadableAndClearOfTheValues) {
  herd::Ident_Notification form;
  const std::vector<int> indexes = form.LabelCase.indexes();
  ASSERT_FALSE(indexes.empty());
  // Every column that shows a value has a title right above it, in each grid.
  for (const forms::FlexGrid* grid : {&form.Grid1, &form.Grid2}) {
    SCOPED_TRACE(grid->name());
    int x = grid->left();
    for (int c = 0; c < grid->cols(); ++c) {
      const int w = grid->colWidth(c);
      if (w == 0) continue;  // the hidden animal number
      int over = 0;
      for (int i : indexes) {
        const Box b = boxOf(form.LabelCase(i));
        over += b.l <= x && x + w <= b.r && b.b == grid->top() && !form.LabelCase(i).caption().empty();
      }
      EXPECT_EQ(over, 1) << "column " << c;
      x += w;
    }
  }
  for (std::size_t k = 0; k < indexes.size(); ++k) {
    const forms::Label& l = form.LabelCase(indexes[k]);
    SCOPED_TRACE(l.caption());
    const Box b = boxOf(l);
    EXPECT_GE(b.l, 0);
    EXPECT_LE(b.r, form.width());
    for (const forms::Control* values :
         std::initializer_list<const forms::Control*>{&form.Grid1, &form.Grid2, &form.Label1})
      EXPECT_FALSE(b.meets(boxOf(*values))) << values->name();
    for (std::size_t j = k + 1; j < indexes.size(); ++j)
      EXPECT_FALSE(b.meets(boxOf(form.LabelCase(indexes[j])))) << form.LabelCase(indexes[j]).caption();
    // Its words fit its width, and its lines (wrapped at blanks) its height.
    const std::string& text = l.caption();
    const double room = l.width() - 40, space = forms::textWidth(l.font(), " ");
    double line = 0;
    int lines = 1;
    std::size_t start = 0;
    while (start <= text.size()) {
      std::size_t end = std::min(text.find(' ', start), text.size());
      const double word = forms::textWidth(l.font(), text.substr(start, end - start));
      EXPECT_LE(word, room) << text.substr(start, end - start);
      if (line > 0 && line + space + word > room)
        ++lines, line = word;
      else
        line += (line > 0 ? space : 0) + word;
      start = end + 1;
    }
    EXPECT_LE(lines * forms::textHeight(l.font()), l.height() + 1) << lines << " lines";
    EXPECT_GE(l.font().size, 5.5);
  }
}

// On the printed form, a farm of birth wider than its box (from 8000 twips to the movement day at
// 9500) is printed smaller, and over two lines of its box when one line is not enough: never cut,
// never over its neighbours.
TEST(NotificationPrint, TheFarmOfBirthPrintsWholeInItsBox) {
  struct Case {
    std::string farm;
    double size;
    std::vector<std::string> lines;
  } cases[] = {
      {"53421234", 14, {"53421234"}},
      {"Ferme des Landes", 7, {"Ferme des Landes"}},
      {"GAEC de la Haie 53421234", 7, {"GAEC de la Haie", "53421234"}},
      // Forty characters whose words make three lines: the lines are full ones instead.
      {"Groupement des Eleveurs du Val 53421234", 6, {"Groupement des Eleve", "urs du Val 53421234"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.farm);
    forms::rt().end(false);
    session::g_RefDate = "15/03/2024";
    herd::Ident_Notification form;
    form.Grid2.setTextMatrix(0, 0, "FR1000000004");
    form.Grid2.setTextMatrix(0, 1, "4");
    form.Grid2.setTextMatrix(0, 9, c.farm);
    for (int col = 10; col <= 12; ++col) form.Grid2.setTextMatrix(0, col, "09");
    form.Grid2.setTextMatrix(0, 14, "E");
    const std::size_t jobs = forms::rt().printJobs().size();
    form.MenuImprimer_Click();
    ASSERT_EQ(forms::rt().printJobs().size(), jobs + 1);
    const forms::PrintJob& job = forms::rt().printJobs().back();
    EXPECT_EQ(forms::pageFaults(job), std::vector<std::string>{});
    // The page's printable area begins where the number, printed at 140, stands.
    double left = 0;
    for (const forms::TextRun& run : job.pages.at(0).texts)
      if (run.text == "FR1000000004") left = run.x - 140;
    std::vector<std::string> printed;
    for (const forms::TextRun& run : job.pages.at(0).texts) {
      if (run.x != left + 8000 || run.text.find_first_not_of(' ') == std::string::npos) continue;
      printed.push_back(run.text);
      EXPECT_EQ(run.font.size, c.size);
      EXPECT_LE(forms::textWidth(run.font, run.text), 1500);
    }
    EXPECT_EQ(printed, c.lines);
  }
  forms::rt().end(false);
}

}  // namespace
