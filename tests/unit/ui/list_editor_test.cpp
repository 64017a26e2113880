// The list-editing core on a small window of its own: a coded list with official items, driven
// through the run time's input functions as a person drives it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/convert.h"
#include "forms/forms.h"
#include "ui/list_editor.h"
#include "ui/list_window.h"
#include "store/records.h"
#include "tests/unit/support/queued_answers.h"
#include "tests/unit/support/run_time_test.h"

using namespace forms;

namespace {

constexpr const char* kFile = "Propos/Essai.fic";

class CodedList : public Form {
 public:
  static constexpr const char* FormName = "ListEditorTestWindow";
  ListBox& List1 = add<ListBox>("List1");
  ListBox& List2 = add<ListBox>("List2");
  TextBox& Text1 = add<TextBox>("Text1");
  TextBox& Text2 = add<TextBox>("Text2");
  CommandButton& Command1 = add<CommandButton>("Command1");
  ui::ListEditor editor{*this, List1, Text1,
                        ui::ListEditor::Setup(kFile)
                            .withCodes(List2, Text2)
                            .officialItems(false, ui::ListEditor::Official::Locked)};
  CodedList() : Form(FormName) {
    List2.setVisible(false);
    Command1.onClick = [this] {
      if (editor.refusedAsOfficial()) return;
      const std::string label = Text2.text() + " " + Text1.text();
      if (editor.refusedAsDuplicate(label)) return;
      editor.save(label, Text2.text());
    };
    List1.onDblClick = [this] {
      editor.edit([this](int sel) {
        Text1.setText(base::trim(List1.list(sel).substr(2)));
        Text2.setText(base::trim(List2.list(sel)));
      });
    };
    ui::WireListPress(
        List1, [this] { editor.press(); }, [this](int& k, int) { editor.keyDown(k); });
  }
  void Form_Load() override { editor.load(); }
  void Form_Unload(int&) override { editor.write(); }
};

constexpr const char* kOtherFile = "Propos/Autre.fic";

// A second list window, its label box only.
class PlainList : public Form {
 public:
  static constexpr const char* FormName = "ListEditorTestPlainWindow";
  ListBox& List1 = add<ListBox>("List1");
  TextBox& Text1 = add<TextBox>("Text1");
  CommandButton& Command1 = add<CommandButton>("Command1");
  ui::ListEditor editor{*this, List1, Text1, ui::ListEditor::Setup(kOtherFile)};
  PlainList() : Form(FormName) {
    Command1.onClick = [this] { editor.saveLabel(); };
  }
  void Form_Load() override { editor.load(); }
  void Form_Unload(int&) override { editor.write(); }
};

store::ReferenceListRecord item(const std::string& label, const std::string& code, std::int16_t number) {
  store::ReferenceListRecord r;
  r.Label = label;
  r.Code = code;
  r.Number = number;
  return r;
}

class ListEditorTest : public RunTimeTest {
 protected:
  ListEditorTest() : RunTimeTest({.refDate = nullptr, .frontend = &answers_}) {}
  void SetUp() override {
    RunTimeTest::SetUp();
    ASSERT_TRUE(store::makeFolder("Propos"));
    ASSERT_TRUE(store::writeList(kFile, {item("A Achat", "A", 1), item("F Ferme", "F", 0)}));
    rt().registerForm<CodedList>();
    rt().registerForm<PlainList>();
    rt().start(CodedList::FormName);
  }
  CodedList& w() { return rt().form<CodedList>(); }
  // The labels as shown, without the blanks that pad a label read from the file.
  std::vector<std::string> labels() {
    std::vector<std::string> out;
    for (const auto& l : ui::ItemsOf(w().List1)) out.push_back(base::trim(l));
    return out;
  }
  void add(const std::string& code, const std::string& text) {
    rt().typeText(w().Text2, code);
    rt().typeText(w().Text1, text);
    rt().click(w().Command1);
  }
  std::string lastBox() { return rt().messageBoxes().empty() ? "" : rt().messageBoxes().back().text; }
  QueuedAnswers answers_;
};

TEST_F(ListEditorTest, InsertsReplacesAndDeletesAsTheListWindowsDo) {
  EXPECT_EQ(labels(), (std::vector<std::string>{"A Achat", "F Ferme"}));
  // A new item goes to the end; after a press on an item, before it.
  add("Z", "Zoo");
  rt().choose(w().List1, 1);
  add("B", "Bis");
  EXPECT_EQ(labels(), (std::vector<std::string>{"A Achat", "B Bis", "F Ferme", "Z Zoo"}));
  EXPECT_EQ(w().List2.list(1), "B");
  // A label already listed is refused and the boxes emptied.
  add("Z", "Zoo");
  EXPECT_EQ(lastBox(), "Ce Libellé existe déjà, enregistrement impossible");
  EXPECT_EQ(w().Text1.text(), "");
  EXPECT_EQ(labels().size(), 4u);
  // A double click fills the boxes; the save replaces the item once confirmed.
  rt().choose(w().List1, 2);
  rt().dblClick(w().List1);
  EXPECT_EQ(w().Text1.text(), "Ferme");
  rt().clearText(w().Text1);
  rt().typeText(w().Text1, "Fermier");
  answers_.queue = {mb::Yes};
  rt().click(w().Command1);
  EXPECT_EQ(labels()[2], "F Fermier");
  // An official item is neither modified nor deleted.
  rt().choose(w().List1, 0);
  rt().dblClick(w().List1);
  rt().click(w().Command1);
  EXPECT_EQ(lastBox(), "NOMENCLATURE OFFICIELLE - Modification impossible");
  rt().choose(w().List1, 0);
  rt().keyDown(w().List1, key::Delete);
  EXPECT_EQ(lastBox(), "NOMENCLATURE OFFICIELLE - Suppression impossible");
  // A farm item is deleted once confirmed, with its code.
  rt().choose(w().List1, 1);
  answers_.queue = {mb::Yes};
  rt().keyDown(w().List1, key::Delete);
  EXPECT_EQ(labels(), (std::vector<std::string>{"A Achat", "F Fermier", "Z Zoo"}));
  EXPECT_EQ(base::trim(w().List2.list(1)), "F");
  // Closing writes the list whole, each item with its code and its number.
  rt().close(w());
  const auto written = store::readList(kFile);
  ASSERT_EQ(written.size(), 3u);
  EXPECT_EQ(base::trim(written[1].Label), "F Fermier");
  EXPECT_EQ(base::trim(written[1].Code), "F");
  EXPECT_EQ(written[0].Number, 1);
  EXPECT_EQ(written[2].Number, 0);
}

TEST_F(ListEditorTest, AListThatCannotBeWrittenIsSaidWhenTheWindowCloses) {
  add("Z", "Zoo");
  ASSERT_TRUE(store::removeFile(kFile));
  ASSERT_TRUE(store::makeFolder(kFile));  // a folder holds the list's name
  const std::size_t before = rt().messageBoxes().size();
  rt().close(w());
  ASSERT_EQ(rt().messageBoxes().size(), before + 1);
  EXPECT_EQ(
      lastBox(),
      "ENREGISTREMENT IMPOSSIBLE\rLe fichier Propos/Essai.fic n'a pas été enregistré : un dossier porte ce nom.");
  EXPECT_FALSE(rt().isLoaded(CodedList::FormName));
}

TEST_F(ListEditorTest, ListsClosedTogetherAreWrittenAllOrNone) {
  struct Case {
    const char* name;
    bool otherBlocked;  // a folder holds the second list's name
  };
  // The refused case last: its folder stays.
  for (const Case c : {Case{"both written", false}, Case{"the second refused", true}}) {
    SCOPED_TRACE(c.name);
    rt().end(false);
    ASSERT_TRUE(store::writeList(kFile, {item("A Achat", "A", 1)}));
    ASSERT_TRUE(store::writeList(kOtherFile, {item("Pré", "", 0)}));
    rt().start(CodedList::FormName);
    const std::string firstBefore = store::readFile(kFile).value_or("");
    const std::string otherBefore = store::readFile(kOtherFile).value_or("");
    add("Z", "Zoo");
    auto& other = rt().form<PlainList>();
    other.Show();
    rt().typeText(other.Text1, "Lande");
    rt().click(other.Command1);
    if (c.otherBlocked) {
      ASSERT_TRUE(store::removeFile(kOtherFile));
      ASSERT_TRUE(store::makeFolder(kOtherFile));
    }
    const std::size_t before = rt().messageBoxes().size();
    {
      ui::ListsSavedTogether lists(store::SaveWords("un essai"));
      rt().close(w());
      rt().close(other);
      EXPECT_EQ(lists.finish(), !c.otherBlocked);
    }
    if (c.otherBlocked) {
      // One message, and the first list as it was: nothing of the closing is kept.
      ASSERT_EQ(rt().messageBoxes().size(), before + 1);
      EXPECT_EQ(
          lastBox(),
          "ENREGISTREMENT IMPOSSIBLE\rLe fichier Propos/Autre.fic n'a pas été enregistré : un dossier porte "
          "ce nom.");
      EXPECT_EQ(store::readFile(kFile).value_or(""), firstBefore);
    } else {
      EXPECT_EQ(rt().messageBoxes().size(), before);
      EXPECT_NE(store::readFile(kFile).value_or(""), firstBefore);
      EXPECT_NE(store::readFile(kOtherFile).value_or(""), otherBefore);
      EXPECT_EQ(store::readList(kOtherFile).size(), 2u);
    }
    // Lists closed afterwards are written alone again.
    rt().start(CodedList::FormName);
    add("Y", "Yack");
    rt().close(w());
    EXPECT_EQ(store::readList(kFile).size(), c.otherBlocked ? 2u : 3u);
  }
}

}  // namespace
