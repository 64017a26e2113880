// The register's 35 columns as the farmer sees them: each column's title, width and alignment,
// the text and the sort key it gives of an animal, the search panel its "Recherche" opens, the
// columns the settings hide, and the 14 columns of the printout.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/forms.h"
#include "register/identification_print.h"
#include "store/address_books.h"
#include "store/animal_records.h"
#include "ui/animal_list.h"

namespace {

struct GridForm : forms::Form {
  GridForm() : Form("RegisterColumnsForm"), grid(add<forms::FlexGrid>("Grid1")) {
    // One column for each entry of kColumns. Row 0 takes the titles and row 1 one animal, so a
    // test that writes a second animal must raise the row count first.
    grid.setCols(ui::AnimalListCols);
    grid.setRows(2);
  }
  forms::FlexGrid& grid;
};

// An animal with every field the register shows written.
struct Animal {
  store::AnimalRecord a;
  store::GenealogyRecord g;
  store::ExitRecord e;
  Animal() {
    a.RecNo = 7;
    a.CountryCode = "FR";
    // The blanks around the number, the name, the sex and the breed are there to be trimmed: "
    // Belle  " must show as "Belle", and the number follows the country code as "FR 1234567890".
    a.NationalNo = "1234567890  ";
    a.WorkNo = 890;
    a.Name = " Belle  ";
    a.Sex = "F ";
    a.Breed = "38 Charolaise ";
    a.Category = "Génisses";
    // Destination, herd type and state are stored as numbers. The first two show as words, here
    // "Reproduction" for 0 and "Allaitant" for 1, but sort on the number; the state shows its bare
    // digit.
    a.Destination = 0;
    a.HerdType = 1;
    a.State = 2;
    a.Lot = "0003 Génisses";
    a.Location1 = "Pré";
    a.Location2 = "Étable";
    a.EntryType = "N  Entrée Naissance";
    a.EntryDate = "17/09/2023";
    a.BirthOrigin = "GAEC Martin";
    a.EntryNote = "Née au pré";
    a.BirthDate = "17/09/2023";
    a.NotificationDate = "20/09/2023";
    // The notification date shows only while this flag is set. With 0 the cell is empty even
    // though the date is still stored, as the next test checks.
    a.IdentNotifEntrée = 1;
    a.BirthAttendant = "Vêlage aidé";
    a.BirthNote = "Jumelle";
    a.PhotoRef = "photo";
    // Each ancestor gives a breed, a number, a shown national number and a name. The dam fills
    // columns 7 to 9 and the sire columns 10 to 12.
    g.Ancestors[store::DamSlot] = {"56 Montbéliarde", 0, "FR 2222222222", "Mama"};
    g.Ancestors[store::SireSlot] = {"38 Charolaise", 0, "FR 3333333333", "Papa"};
    e.ExitType = "B  Boucherie";
    e.ExitDate = "05/03/2024";
    e.ExitDestination = "Abattoir";
    e.ExitNotificationDate = "06/03/2024";
    e.PassportDate = "07/03/2024";
    e.Note = "Vendue";
  }
};

// What one register column must give for the animal above. An entry's position in kColumns is its
// column number, so the order matters. In the table, the entries with panel 5 carry either a
// pick-list file or an address book, never both; the others carry neither.
struct Column {
  const char* title;
  int width;
  const char* cell;
  const char* key;  // nullptr: no sort; "" with absent
  bool absent;
  int panel;
  const char* pickList;
  const store::AddressBookFiles* pickBook;
};

const char* Races = "Propos/Animaux/Races.fic";
// Date keys are turned round to year, month, day, so that sorting them as text is chronological:
// "17/09/2023" gives "20230917". The photo column shows "*" but sorts on the stored reference.
const Column kColumns[] = {
    {"", 0, "7", nullptr, false, 0, nullptr, nullptr},
    {"N° national", 1300, "FR 1234567890", "FR 1234567890", false, 1, nullptr, nullptr},
    {"Trav", 500, "0890", "0890", false, 2, nullptr, nullptr},
    {"Nom", 1300, "Belle", "Belle", false, 3, nullptr, nullptr},
    {"Sexe", 450, "F", "F", false, 4, nullptr, nullptr},
    {"Race", 1300, "38 Charolaise", "38 Charolaise", false, 5, Races, nullptr},
    {"Catégorie", 1300, "Génisses", "Génisses", false, 5, "Propos/Animaux/Catégories.fic", nullptr},
    {"N° Mère", 1300, "FR 2222222222", "FR 2222222222", false, 1, nullptr, nullptr},
    {"Nom Mère", 1300, "Mama", "Mama", false, 3, nullptr, nullptr},
    {"Race Mère", 1300, "56 Montbéliarde", "56 Montbéliarde", false, 5, Races, nullptr},
    {"N°Père", 1300, "FR 3333333333", "FR 3333333333", false, 1, nullptr, nullptr},
    {"Nom Père", 1300, "Papa", "Papa", false, 3, nullptr, nullptr},
    {"Race Père", 1300, "38 Charolaise", "38 Charolaise", false, 5, Races, nullptr},
    {"Destination", 1300, "Reproduction", "0", false, 6, nullptr, nullptr},
    {"Laitier/Allait", 1300, "Allaitant", "1", false, 7, nullptr, nullptr},
    {"Etat", 0, "2", "2", false, 0, nullptr, nullptr},
    {"Lot", 1300, "0003 Génisses", "0003 Génisses", false, 10, nullptr, nullptr},
    {"Localisation 1", 1300, "Pré", "Pré", false, 10, nullptr, nullptr},
    {"Localisation 2", 1300, "Étable", "Étable", false, 10, nullptr, nullptr},
    {"Entrée", 1300, "N  Entrée Naissance", "N  Entrée Naissance", false, 5, "Propos/Animaux/Entrées.fic",
     nullptr},
    {"Date Entrée", 1000, "17/09/2023", "20230917", false, 8, nullptr, nullptr},
    {"Origine", 1300, "GAEC Martin", "GAEC Martin", false, 5, nullptr, &store::AnimalSuppliersBook},
    {"Observation", 1300, "Née au pré", "Née au pré", false, 0, nullptr, nullptr},
    {"Naissance", 1000, "17/09/2023", "20230917", false, 8, nullptr, nullptr},
    {"Notification", 1000, "20/09/2023", "20230920", false, 8, nullptr, nullptr},
    {"Intervention", 1300, "Vêlage aidé", "Vêlage aidé", false, 0, nullptr, nullptr},
    {"Observation", 1300, "Jumelle", "Jumelle", false, 0, nullptr, nullptr},
    {"Age", 700, "5 mois", "10000180", false, 9, nullptr, nullptr},
    {"Sortie", 1000, "B  Boucherie", "B  Boucherie", false, 5, "Propos/Animaux/Sorties.fic", nullptr},
    {"Date Sortie", 1300, "05/03/2024", "20240305", false, 8, nullptr, nullptr},
    {"Destination", 1300, "Abattoir", "Abattoir", false, 5, nullptr, &store::AnimalBuyersBook},
    {"Notification", 1000, "06/03/2024", "20240306", false, 8, nullptr, nullptr},
    {"Passeport", 1000, "07/03/2024", "20240307", false, 8, nullptr, nullptr},
    {"Observation", 1300, "Vendue", "Vendue", false, 0, nullptr, nullptr},
    {"*", 200, "*", "photo", false, 0, nullptr, nullptr},
};
// The tests index this table with every column number below AnimalListCols, so a column added
// without its entry here must stop the build rather than read past the end.
static_assert(std::size(kColumns) == ui::AnimalListCols);

TEST(RegisterColumns, EachColumnsTitleWidthCellKeyAndPanel) {
  GridForm f;
  ui::ApplyAnimalListDefaultWidths(f.grid);
  ui::WriteAnimalListTitles(f.grid);
  const Animal x;
  // The age depends on this date. From 17/09/2023 to 15/03/2024 five months are complete, hence "5
  // mois", and 180 days have passed, hence the key "10000180": the leading 1 and zeros keep the
  // length fixed, so text order follows the number of days.
  const char* ref = "15/03/2024";
  for (int c = 0; c < ui::AnimalListCols; ++c) {
    const Column& want = kColumns[c];
    EXPECT_EQ(f.grid.textMatrix(0, c), want.title) << c;
    EXPECT_EQ(f.grid.colWidth(c), want.width) << c;
    EXPECT_EQ(ui::AnimalListDefaultWidth(c), want.width) << c;
    EXPECT_EQ(f.grid.colAlignment(c), forms::Align::Center) << c;
    EXPECT_EQ(ui::AnimalListCell(c, x.a, x.g, x.e, ref), want.cell) << c;
    const auto key = ui::AnimalListKey(c, x.a, x.g, x.e, ref);
    // Only column 0, the animal number, has no key at all. An empty key is a different answer from
    // none.
    ASSERT_EQ(key.has_value(), want.key != nullptr) << c;
    if (key) {
      EXPECT_EQ(key->text, want.key) << c;
      EXPECT_EQ(key->absent, want.absent) << c;
    }
    const ui::ColumnPanel panel = ui::AnimalSearchPanel(c);
    EXPECT_EQ(panel.panel, want.panel) << c;
    // A null pick list is compared as an empty string, while the address book below must be the
    // very same object.
    EXPECT_STREQ(panel.pickList ? panel.pickList : "", want.pickList ? want.pickList : "") << c;
    EXPECT_EQ(panel.pickBook, want.pickBook) << c;
  }
  // 35 is one past the last column: it must answer with no panel and an empty text.
  EXPECT_EQ(ui::AnimalSearchPanel(35).panel, 0);
  EXPECT_EQ(ui::AnimalListCell(35, x.a, x.g, x.e, ref), "");

  // A whole row written: every cell that holds something.
  ui::FillAnimalListRow(f.grid, 1, x.a, x.g, x.e, ref);
  // The columns of width 0 are written too, so the row keeps the animal number, 7, in its hidden
  // column 0.
  for (int c = 0; c < ui::AnimalListCols; ++c) EXPECT_EQ(f.grid.textMatrix(1, c), kColumns[c].cell) << c;
}

// The texts a column leaves out: a date not yet given, a notification not yet made, no photo.
TEST(RegisterColumns, CellsLeftEmptyAndKeysKeptLast) {
  Animal x;
  x.a.IdentNotifEntrée = 0;
  x.a.PhotoRef = "   ";
  // A birth date not filled in is shown as it stands, unlike the other dates below, whose cells
  // are empty. It also leaves the age, column 27, empty and without a value to sort on.
  x.a.BirthDate = "__/__/____";
  x.a.EntryDate = "          ";
  x.e.ExitDate = "00/00/0000";
  x.e.ExitNotificationDate = "__/__/____";
  x.e.PassportDate = "";
  // The sign comes before the four padded digits: -5 gives "-0005", as 890 gives "0890".
  x.a.WorkNo = -5;
  const char* ref = "15/03/2024";
  struct Case {
    int col;
    const char* cell;
    const char* key;
    // Tells a missing value from an empty key: the dates and the age are absent here, but an
    // animal without a photo has the key "" and is not absent.
    bool absent;
  } cases[] = {
      {2, "-0005", "-0005", false}, {20, "", "", true}, {23, "__/__/____", "", true},
      {24, "", "20230920", false},  {27, "", "", true}, {29, "", "", true},
      {31, "", "", true},           {32, "", "", true}, {34, "", "", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ui::AnimalListCell(c.col, x.a, x.g, x.e, ref), c.cell) << c.col;
    const auto key = ui::AnimalListKey(c.col, x.a, x.g, x.e, ref);
    ASSERT_TRUE(key) << c.col;
    EXPECT_EQ(key->text, c.key) << c.col;
    EXPECT_EQ(key->absent, c.absent) << c.col;
  }
}

TEST(RegisterColumns, SettingsHideTheColumnsSetToNothing) {
  GridForm f;
  ui::ApplyAnimalListDefaultWidths(f.grid);
  // One element more than the settings, so that a setting's number is its index and, up to 34,
  // also its column number.
  std::array<int, ui::IdentSettingsCount + 1> values{};
  values.fill(1);
  // Nothing is hidden, so the answer is false. Columns 0 and 15 keep their width of 0: a setting
  // of 1 does not widen a column.
  EXPECT_FALSE(ui::HideColumns(f.grid, values));
  for (int c = 0; c < ui::AnimalListCols; ++c) EXPECT_EQ(f.grid.colWidth(c), kColumns[c].width) << c;
  values[3] = 0;   // "Nom"
  values[34] = 0;  // "Photo"
  values[35] = 0;  // "Voir les animaux sortis": no column
  EXPECT_TRUE(ui::HideColumns(f.grid, values));
  for (int c = 0; c < ui::AnimalListCols; ++c)
    EXPECT_EQ(f.grid.colWidth(c), c == ui::AnimalListName || c == ui::AnimalListPhoto ? 0 : kColumns[c].width)
        << c;
}

TEST(RegisterColumns, PrintedInFourteenColumns) {
  GridForm f;
  ui::WriteAnimalListTitles(f.grid);
  f.grid.setRows(3);
  Animal x;
  ui::FillAnimalListRow(f.grid, 1, x.a, x.g, x.e, "15/03/2024");
  x.a.Name = "Noiraude";
  // A breed without a name prints whole, where "38 Charolaise" prints only "38". The entry cause
  // is shortened the same way, to "N", and an empty one stays empty.
  x.a.Breed = "5";
  x.a.EntryType = "";
  x.a.HerdType = 0;
  ui::FillAnimalListRow(f.grid, 2, x.a, x.g, x.e, "15/03/2024");
  // The table is built from the grid alone, so both rows must be filled before this call.
  const ui::PrintTable t = herd::identificationPrintTable(f.grid);
  EXPECT_EQ(t.tableWidth, 14685);
  EXPECT_EQ(t.widths, (std::vector<int>{1500, 600, 1500, 500, 500, 1500, 1500, 1500, 1500, 500, 1500, 400,
                                        1000, 1000}));
  // The first row holds the printout's own titles, with their leading blanks, not those of the
  // grid.
  const std::vector<std::vector<std::string>> rows{
      {"     N° NATIONAL", "TRAV", "        NOM", "SEXE", "RACE", "     CATEGORIE", "     N° MERE",
       "     NOM MERE", "     NOM PERE", "L/Al", "            LOT", "CAUSE", "   ENTREE", "NAISSANCE"},
      {"FR 1234567890", "0890", "Belle", "F", "38", "Génisses", "FR 2222222222", "Mama", "Papa", "Allaitant",
       "0003 Génisses", "N", "17/09/2023", "17/09/2023"},
      {"FR 1234567890", "0890", "Noiraude", "F", "5", "Génisses", "FR 2222222222", "Mama", "Papa", "Laitier",
       "0003 Génisses", "", "17/09/2023", "17/09/2023"}};
  EXPECT_EQ(t.rows, rows);
}

}  // namespace
