// The agenda file: record layout, appending, the notepad's deletion, damaged files, note names.
#include <gtest/gtest.h>

#include "store/agenda_records.h"
#include "base/convert.h"
#include "temp_root.h"
#include "tests/unit/support/saved_records.h"

namespace {

// Fields not passed in keep their defaults, so RecNo is left for the append to assign.
store::AgendaRecord entry(const std::string& date, const std::string& module,
                          const std::string& subject = "Divers") {
  store::AgendaRecord r;
  r.Date = date;
  r.Module = module;
  r.Subject = subject;
  return r;
}

// The widths add up to the length: 2 + 10 + 20 + 2 + 40 + 40 + 40 + 120 = 274.
TEST(AgendaRecord, LayoutOf274Bytes) {
  store::AgendaRecord r;
  // 258 is 0x0102, two different non-zero bytes, so the check on "\x02\x01" below would catch a
  // swapped byte order; 1 or 0 in both bytes would not.
  r.RecNo = 258;
  r.Date = "05/03/2024";
  r.Module = "Sanitaire";
  r.SourceRecNo = -2;
  r.Subject = "Rémanence";
  r.Animal = "FR 1234567890";
  r.Lot = "0001 Génisses";
  r.Note = std::string(130, 'x');  // cut at 120

  const std::string b = store::encode(r);
  ASSERT_EQ(b.size(), 274u);
  EXPECT_EQ(b.substr(0, 2), std::string("\x02\x01", 2));
  EXPECT_EQ(b.substr(2, 10), "05/03/2024");
  EXPECT_EQ(b.substr(12, 20), "Sanitaire" + std::string(11, ' '));
  // -2 is 0xFFFE in two's complement, written low byte first.
  EXPECT_EQ(b.substr(32, 2), "\xFE\xFF");
  // The accented letter takes one code-page byte, so nine bytes of text need 31 blanks to fill 40.
  // Padding counted on the UTF-8 form would come out one blank short.
  EXPECT_EQ(b.substr(34, 40), "R\xE9manence" + std::string(31, ' '));
  EXPECT_EQ(b.substr(74, 40), "FR 1234567890" + std::string(27, ' '));
  EXPECT_EQ(b.substr(114, 40), "0001 G\xE9nisses" + std::string(27, ' '));
  EXPECT_EQ(b.substr(154, 120), std::string(120, 'x'));

  const auto back = store::decode<store::AgendaRecord>(b);
  EXPECT_EQ(back.RecNo, 258);
  EXPECT_EQ(back.SourceRecNo, -2);
  // Decoding keeps the padding blanks, so a text shorter than its field has to be trimmed before
  // comparing; Date fills its ten bytes and needs no trim.
  EXPECT_EQ(base::trim(back.Subject), "Rémanence");
  EXPECT_EQ(back.Date, "05/03/2024");
}

TEST(AgendaRecord, LiveUnlessModuleBeginsWithTheMarker) {
  EXPECT_TRUE(store::isLiveAgenda(entry("05/03/2024", "Lait")));
  EXPECT_FALSE(store::isLiveAgenda(entry("05/03/2024", "@@@")));
  EXPECT_FALSE(store::isLiveAgenda(entry("05/03/2024", "@@@sanitaire")));
  // The marker counts only at the very first character: one blank before it and the entry is live.
  EXPECT_TRUE(store::isLiveAgenda(entry("05/03/2024", " @@@")));
}

TEST(AgendaRecord, DayNoteNames) {
  // The name is the year, month and day picked out by position, with no check that they are
  // digits. An unfilled date mask therefore gives underscores, and an empty date leaves just the
  // extension.
  const std::pair<const char*, const char*> cases[] = {{"05/03/2024", "20240305.rtf"},
                                                       {"31/12/2023", "20231231.rtf"},
                                                       {"01/01/2025", "20250101.rtf"},
                                                       {"__/__/____", "________.rtf"},
                                                       {"", ".rtf"}};
  for (const auto& [date, name] : cases) EXPECT_EQ(store::dayNoteName(date), name) << date;
  EXPECT_EQ(store::dayNotePath("05/03/2024"), "Agendas/20240305.rtf");
}

// Each test starts with the folder and a counter of 0 but no agenda file, which the first append
// has to create.
class AgendaFile : public TempRoot {
 protected:
  void SetUp() override {
    TempRoot::SetUp();
    ASSERT_TRUE(store::makeFolder("Agendas"));
    ASSERT_TRUE(store::writeCounter(store::AgendaCounterPath, 0));
  }
};

TEST_F(AgendaFile, AppendNumbersRecordsAndCountsThem) {
  EXPECT_EQ(test::savedAgendaRecord(entry("05/03/2024", "Lait")).recNo, 1);
  EXPECT_EQ(test::savedAgendaRecord(entry("05/03/2024", "Divers", "Livraison")).recNo, 2);
  EXPECT_EQ(get("Agendas/CourAgenda.fic"), "2\r\n");
  EXPECT_EQ(get("Agendas/Agenda.fic").size(), 2u * 274);

  const auto all = store::readAgenda();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].RecNo, 1);
  EXPECT_EQ(all[1].RecNo, 2);
  EXPECT_EQ(base::trim(all[1].Subject), "Livraison");
}

TEST_F(AgendaFile, NotepadDeletionKeepsTheCountAndTheSlot) {
  test::savedAgendaRecord(entry("05/03/2024", "Lait"));
  test::savedAgendaRecord(entry("06/03/2024", "Divers"));
  ASSERT_TRUE(committed([&](store::Commit& c) { return store::markAgendaDeleted(c, 1); }));

  // Deletion zeroes the whole slot, RecNo and Date included, then writes the marker and 17 blanks
  // into Module at offset 12. Address cards differ: they keep their number when deleted.
  std::string expected(274, '\0');
  expected.replace(12, 20, "@@@" + std::string(17, ' '));
  EXPECT_EQ(get("Agendas/Agenda.fic").substr(0, 274), expected);
  EXPECT_EQ(get("Agendas/CourAgenda.fic"), "2\r\n");
  const auto all = store::readAgenda();
  // readAgenda() returns deleted slots too, so callers must filter with isLiveAgenda(). The
  // position in the list plus one still gives the slot, which the zeroed RecNo no longer can.
  ASSERT_EQ(all.size(), 2u);
  EXPECT_FALSE(store::isLiveAgenda(all[0]));
  EXPECT_TRUE(store::isLiveAgenda(all[1]));
  // The next entry goes after the count, never into the freed slot.
  EXPECT_EQ(test::savedAgendaRecord(entry("07/03/2024", "Lait")).recNo, 3);
  EXPECT_FALSE(committed([&](store::Commit& c) { return store::markAgendaDeleted(c, 0); }));
}

TEST_F(AgendaFile, DamagedCounterOrFileReadsWhatIsThere) {
  test::savedAgendaRecord(entry("05/03/2024", "Lait"));
  test::savedAgendaRecord(entry("06/03/2024", "Lait"));
  // A counter far beyond the file reads the records the file holds.
  ASSERT_TRUE(store::writeCounter(store::AgendaCounterPath, 2000000000));
  EXPECT_EQ(store::readAgenda().size(), 2u);
  // A truncated last record reads as far as it goes.
  put("Agendas/Agenda.fic", get("Agendas/Agenda.fic").substr(0, 274 + 12));
  // The cut leaves 12 bytes of record 2, its number (2) and its date (10), which is why Date can
  // still be checked.
  auto all = store::readAgenda();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[1].Date, "06/03/2024");
  // Letters in the counter, or no counter, read no record.
  put("Agendas/CourAgenda.fic", "abc\r\n");
  EXPECT_TRUE(store::readAgenda().empty());
  // The counter file is removed outright, and the read must give an empty list rather than fail.
  EXPECT_TRUE(store::removeFile("Agendas/CourAgenda.fic"));
  EXPECT_TRUE(store::readAgenda().empty());
  // Appending without a counter writes the first record: the records no counter counts are never
  // read, and the new one is the only one shown.
  EXPECT_EQ(test::savedAgendaRecord(entry("07/03/2024", "Lait")).recNo, 1);
  EXPECT_EQ(store::readAgenda().size(), 1u);
}

TEST_F(AgendaFile, AFullAgendaRefusesTheAppendAndWritesNothing) {
  // A record's own number is 16-bit: the 32,767th record is the last one.
  ASSERT_TRUE(store::writeCounter(store::AgendaCounterPath, 32766));
  // The number is the counter plus one, 32766 + 1 = 32767, which still fits. The record goes to
  // its own slot although the ones before it were never written.
  const auto last = test::savedAgendaRecord(entry("05/03/2024", "Lait"));
  EXPECT_EQ(last.recNo, 32767);
  EXPECT_FALSE(last.full());
  const std::string before = get("Agendas/Agenda.fic");
  const auto refused = test::savedAgendaRecord(entry("06/03/2024", "Lait"));
  EXPECT_TRUE(refused.full());
  EXPECT_FALSE(refused.ok());
  EXPECT_EQ(get("Agendas/CourAgenda.fic"), "32767\r\n");
  // The refusal must come before either file is touched: the counter stays at 32767 and the agenda
  // keeps the same bytes.
  EXPECT_EQ(get("Agendas/Agenda.fic"), before);
  store::RecordFile<store::AgendaRecord> file(store::AgendaPath);
  // read() takes a record number counted from 1, not a zero-based index.
  EXPECT_EQ(file.read(32767).RecNo, 32767);
}

}  // namespace
