// The day an animal coming to the farm enters its lot.
#include <gtest/gtest.h>

#include "store/lot_entry.h"

namespace {

TEST(LotEntryDate, NoAnimalEntersItsLotBeforeItCame) {
  struct Case {
    const char* stay;
    const char* entry;
    const char* birth;
    bool born;
    const char* date;
  };
  const Case cases[] = {
      {"01/11/2023", "15/03/2024", "01/03/2020", false, "15/03/2024"},  // bought after the stay began
      {"01/11/2023", "25/03/2024", "20/03/2024", true, "20/03/2024"},   // a calf: its birth day
      {"05/02/2024", "01/02/2024", "01/03/2022", false, "05/02/2024"},  // came before the stay
      {"20/03/2024", "20/03/2024", "20/03/2024", true, "20/03/2024"},   // the same day
      {"31/12/2023", "01/01/2024", "01/01/2020", false, "01/01/2024"},  // the day after, a year on
      {"01/11/2023", "15/03/2024", "__/__/____", true, "15/03/2024"},   // no birth date: the entry
      {"01/11/2023", "__/__/____", "20/03/2024", false, "01/11/2023"},  // no day it came: the stay
      {"__/__/____", "15/03/2024", "20/03/2024", true, "__/__/____"},   // no lot date stays none
      {"          ", "15/03/2024", "20/03/2024", false, "          "},
      {"31/04/2023", "15/03/2024", "20/03/2024", false, "31/04/2023"},  // not a day: as it stands
  };
  for (const auto& c : cases)
    EXPECT_EQ(store::lotEntryDate(c.stay, c.entry, c.birth, c.born), c.date)
        << c.stay << " " << c.entry << " " << c.birth;
}

TEST(LotEntryDate, TheBirthOnTheFarmIsTheEntryCauseN) {
  EXPECT_TRUE(store::entryIsBirth("N  Entrée Naissance"));
  EXPECT_TRUE(store::entryIsBirth("N Entrée Naissance"));  // as the calf's entry writes it
  EXPECT_TRUE(store::entryIsBirth(" N  Entrée Naissance                     "));
  EXPECT_FALSE(store::entryIsBirth("A  Entrée Achat"));
  EXPECT_FALSE(store::entryIsBirth("Naissance"));
  EXPECT_FALSE(store::entryIsBirth(""));
}

}  // namespace
