// The notifications still to send: the pending rule, the marking of printed lines, the
// embryo-transfer answer of a birth line.
#include <gtest/gtest.h>

#include "register/ident_notification.h"
#include "register/notification_rules.h"
#include "store/records.h"
#include "tests/unit/support/temp_root.h"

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

TEST(PendingRule, TableOfFlagsAndDates) {
  struct Case {
    const char* number;
    std::int16_t entryNotified;
    const char* exitDate;
    std::int16_t exitNotified;
    bool entry, exit;
  };
  const Case cases[] = {
      {"1000000001", 0, "__/__/____", 0, true, false},   // present, not notified
      {"1000000002", 1, "__/__/____", 0, false, false},  // notified, present
      {"1000000003", 0, "10/03/2024", 0, true, true},    // both pending
      {"1000000004", 1, "10/03/2024", 0, false, true},   // entry notified, exit still pending
      {"1000000005", 1, "10/03/2024", 1, false, false},  // both notified
      {"1000000006", 0, "10/03/2024", 1, true, false},   // exit notified alone
      {"1000000007", 1, "          ", 0, false, false},  // blank exit date
      {"@@@", 0, "10/03/2024", 0, false, false},         // deleted
      {"          ", 0, "10/03/2024", 0, false, false},  // no number yet
      {"ABC", 0, "10/03/2024", 0, false, false},         // a number of value 0
      {"1000000011", 2, "10/03/2024", 0, false, true},   // any flag above 0 is notified
  };
  for (const Case& c : cases) {
    const auto p = herd::pendingNotice(animalWith(c.number, c.entryNotified), exitWith(c.exitDate, c.exitNotified));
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
  void animal(std::int32_t n, store::AnimalRecord a, store::ExitRecord e) {
    a.RecNo = static_cast<std::int16_t>(n);
    EXPECT_TRUE(store::RecordFile<store::AnimalRecord>(store::AnimalsFile).write(n, a));
    EXPECT_TRUE(store::RecordFile<store::ExitRecord>(store::ExitsFile).write(n, e));
    if (n > store::readCounter(store::AnimalsCounterFile)) {
      EXPECT_TRUE(store::writeCounter(store::AnimalsCounterFile, n));
    }
  }
  store::AnimalRecord readAnimal(std::int32_t n) {
    return store::RecordFile<store::AnimalRecord>(store::AnimalsFile).read(n);
  }
  store::ExitRecord readExit(std::int32_t n) { return store::RecordFile<store::ExitRecord>(store::ExitsFile).read(n); }
};

TEST_F(NotificationFiles, CountOverTheHerd) {
  animal(1, animalWith("1000000001", 0), exitWith("__/__/____", 0));  // 1
  animal(2, animalWith("1000000002", 0), exitWith("10/03/2024", 0));  // 2
  animal(3, animalWith("1000000003", 1), exitWith("10/03/2024", 0));  // 1
  animal(4, animalWith("@@@", 0), exitWith("10/03/2024", 0));         // 0
  animal(5, animalWith("1000000005", 1), exitWith("10/03/2024", 1));  // 0
  EXPECT_EQ(herd::PendingNotificationCount(), 4);
  // The counter bounds the herd: an orphan slot beyond it counts nothing.
  EXPECT_TRUE(store::writeCounter(store::AnimalsCounterFile, 2));
  EXPECT_EQ(herd::PendingNotificationCount(), 3);
}

TEST_F(NotificationFiles, CountOfAnEmptyOrTruncatedHerd) {
  EXPECT_EQ(herd::PendingNotificationCount(), 0);
  animal(1, animalWith("1000000001", 0), exitWith("10/03/2024", 0));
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
  animal(1, a, e);

  ASSERT_TRUE(herd::markNotified(1, herd::NoticeKind::Exit, "15/03/2024"));
  EXPECT_EQ(readAnimal(1).IdentNotifEntrée, 0);
  EXPECT_EQ(readAnimal(1).NotificationDate, "__/__/____");
  EXPECT_EQ(readAnimal(1).ExitMarker, "Z");
  EXPECT_EQ(readExit(1).ExitNotified, 1);
  EXPECT_EQ(readExit(1).ExitNotificationDate, "15/03/2024");

  ASSERT_TRUE(herd::markNotified(1, herd::NoticeKind::Entry, "16/03/2024"));
  const auto after = readAnimal(1);
  EXPECT_EQ(after.IdentNotifEntrée, 1);
  EXPECT_EQ(after.NotificationDate, "16/03/2024");
  EXPECT_EQ(after.ExitMarker, "Z");
  EXPECT_EQ(base::trim(after.Name), "Rosette");
  EXPECT_EQ(readExit(1).ExitNotificationDate, "15/03/2024");
  EXPECT_EQ(herd::PendingNotificationCount(), 0);
}

}  // namespace
