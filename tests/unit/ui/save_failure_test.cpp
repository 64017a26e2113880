// How a window says that a save failed.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "forms/forms.h"
#include "session/program.h"
#include "store/commit.h"
#include "tests/unit/support/temp_root.h"
#include "ui/save_failure.h"

namespace {

using forms::rt;

// The window a save was made in is named as the manual shows it: the title alone, without the
// program's name, the farm the captions end with, nor the clock a register ticks in its title.
TEST(SaveFailure, AWindowIsNamedByItsTitleWithoutTheClock) {
  // The suffix is a global of the program, so it is kept here and put back at the end. The checks
  // in the loop are `EXPECT`, which do not leave the test when they fail, so the restoring line is
  // reached.
  const std::string suffix = session::g_CaptionSuffix;
  session::g_CaptionSuffix = " - Ferme - 12345 Ville - EDE : 99";
  // Only the clock or the version is dropped after the title. In "Propositions -  Animaux" the
  // second part belongs to the name and stays, with its double space made single. The captions
  // without the farm, without "TELMARO" or without any prefix show that each part is removed only
  // where it is present; an empty caption gives an empty name.
  struct Case {
    const char* caption;
    const char* name;
  } cases[] = {
      {"Kelvane - TELMARO - Registre Reproduction -  Mercredi   20/03/2024 10:32:05 - Ferme - 12345 Ville - EDE : 99",
       "Registre Reproduction"},
      {"Kelvane - TELMARO - Registre d'Identification des animaux  -  Lundi   18/03/2024 09:00:00 - Ferme - 12345 "
       "Ville - EDE : 99",
       "Registre d'Identification des animaux"},
      {"Kelvane - TELMARO - Entrée d'un animal (Naissance) - Ferme - 12345 Ville - EDE : 99",
       "Entrée d'un animal (Naissance)"},
      {"Kelvane - TELMARO - Agenda  -  Version 1.14 - Ferme - 12345 Ville - EDE : 99", "Agenda"},
      {"Kelvane - TELMARO - Propositions -  Animaux", "Propositions - Animaux"},
      {"Kelvane - TELMARO -  Exploitation", "Exploitation"},
      {"Kelvane - Calendrier", "Calendrier"},
      {"Premier démarrage", "Premier démarrage"},
      {"", ""},
  };
  // One form serves all the captions: the name is worked out from the caption at the moment of the
  // call.
  forms::Form form("Fenetre");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    form.setCaption(c.caption);
    EXPECT_EQ(ui::WindowName(form), c.name);
  }
  session::g_CaptionSuffix = suffix;
}

TEST(SaveFailure, SaysTheFileAndTheReasonOnlyWhenAWriteFailed) {
  // The runtime keeps the boxes of earlier tests, so the count is compared with its value before
  // the call and not with zero.
  const std::size_t before = rt().messageBoxes().size();
  // A default `WriteResult` means success: `Saved` returns true and stays silent.
  EXPECT_TRUE(ui::Saved(store::WriteResult{}));
  EXPECT_EQ(rt().messageBoxes().size(), before);

  // The path is given the way the program writes it, with a leading backslash; the message shows
  // it with slashes and without the first one. The error number chooses the reason: `EISDIR`
  // becomes "un dossier porte ce nom".
  EXPECT_FALSE(ui::Saved(store::WriteResult::failure("\\Propos\\Animaux\\Boucles.fic", EISDIR)));
  // This one is an `ASSERT` because `back()` below needs a box, and one made by this call.
  ASSERT_EQ(rt().messageBoxes().size(), before + 1);
  const auto& box = rt().messageBoxes().back();
  EXPECT_EQ(box.text,
            "ENREGISTREMENT IMPOSSIBLE\rLe fichier Propos/Animaux/Boucles.fic n'a pas été enregistré : "
            "un dossier porte ce nom.");
  EXPECT_EQ(box.icon, forms::mb::Critical);
  // No title was passed, so this is the default one. The full-file test below passes its own.
  EXPECT_EQ(box.title, "TELMARO");

  // The second argument is what the caller adds about the state of the data. It comes on a line of
  // its own after the reason, separated by "\r".
  EXPECT_FALSE(ui::Saved(store::WriteResult::failure("Identite/CourIdentites.fic", ENOSPC),
                         "L'animal n°4 est enregistré ; son compteur ne l'est pas."));
  EXPECT_EQ(
      rt().messageBoxes().back().text,
      "ENREGISTREMENT IMPOSSIBLE\rLe fichier Identite/CourIdentites.fic n'a pas été enregistré : "
      "il n'y a plus de place sur le disque.\rL'animal n°4 est enregistré ; son compteur ne l'est pas.");

  // A record longer than its slot is refused rather than cut.
  EXPECT_FALSE(ui::Saved(store::WriteResult::failure("Identite/Identites.fic", EMSGSIZE)));
  EXPECT_EQ(
      rt().messageBoxes().back().text,
      "ENREGISTREMENT IMPOSSIBLE\rLe fichier Identite/Identites.fic n'a pas été enregistré : la fiche est "
      "trop longue pour ce fichier.");
}

TEST(SaveFailure, AFullFileIsSaidInItsOwnWordsWithWhatCannotBeDone) {
  // `detail` empty adds no line to the message. `refused` names the action that the sentence calls
  // "impossible".
  struct Case {
    const char* file;
    const char* detail;
    const char* refused;  // nullptr: the common "enregistrement"
    const char* text;
  };
  // The file chooses the sentence: the notebook, the agenda, the lots of the animals and the lot
  // movements have their own, and any other file gets the general one with its path. The agenda's
  // path has backslashes to show that the choice does not depend on how the path is written.
  // MvtLots.fic comes twice, with and without `refused`, to show that only the last words change.
  const Case cases[] = {
      {"Propos/Admin/PropFournAnim.fic", "", nullptr,
       "Le carnet est plein (32767 fiches), enregistrement impossible"},
      {"\\Agendas\\Agenda.fic", "L'événement est enregistré, son rappel ne l'est pas.", nullptr,
       "L'agenda est plein (32767 rendez-vous), enregistrement impossible\r"
       "L'événement est enregistré, son rappel ne l'est pas."},
      {"Identite/AnimLots.fic", "", "changement de lot",
       "Le fichier des lots des animaux est plein (32767 entrées), changement de lot impossible"},
      {"Identite/MvtLots.fic", "", "déplacement",
       "Le fichier des mouvements de lots est complet (32767 séjours) : déplacement impossible"},
      {"Identite/MvtLots.fic", "", nullptr,
       "Le fichier des mouvements de lots est complet (32767 séjours) : enregistrement impossible"},
      {"Divers/Autre.fic", "", nullptr,
       "Le fichier Divers/Autre.fic est plein (32767 fiches), enregistrement impossible"},
  };
  for (const auto& c : cases) {
    // A full file has its own kind of result, made without an error number, which is how `Saved`
    // can word it apart from a disk error.
    const auto full = store::WriteResult::fileFull(c.file);
    // Without `refused` the shorter call is made, so that the default word of `Saved` is what gets
    // tested; passing the null pointer on would not test it.
    EXPECT_FALSE(c.refused ? ui::Saved(full, c.detail, "Enregistrement", c.refused)
                           : ui::Saved(full, c.detail, "Enregistrement"));
    const auto& box = rt().messageBoxes().back();
    // The file's name is added to a failed check because the rows have no name of their own.
    EXPECT_EQ(box.text, c.text) << c.file;
    EXPECT_EQ(box.title, "Enregistrement");
    EXPECT_EQ(box.icon, forms::mb::Critical);
  }
}

// What the start says of a journal an interrupted save left, once: the save taken back in its
// own words, a refused journal with the files its save may have left half done, one that could
// not be taken back; each with what to do: the save to look at (named when the journal gives its
// words, else the last ones made before the stop), a backup first, the set-aside journal kept.
TEST(SaveFailure, TheStartSaysWhatItDidWithAnInterruptedSaveAndWhatToDo) {
  using Outcome = store::JournalRepair::Outcome;
  using Doubt = store::JournalRepair::Doubt;
  // `keptAs` is built from `journal` in the same declaration, so `journal` must stay first. The
  // same ending is added to the second journal's name in the loop below.
  const std::string journal = "Journal-0123456789abcdef.jnl", keptAs = journal + ".ecarte-20261213-184500";
  // The expected messages are put together from the pieces that follow. This opening is for a
  // journal of which nothing could be relied on.
  const std::string unreadable =
      "JOURNAL REFUSÉ\rLe journal d'enregistrement " + journal +
      " n'a pas été repris : il ne peut pas être lu, il ne correspond plus à sa "
      "somme de contrôle, ou il nomme un fichier hors du dossier des données. Rien "
      "n'en a été appliqué.";
  const std::string maybeWritten =
      "JOURNAL REFUSÉ\rLe journal d'enregistrement " + journal +
      " n'a pas été repris : une partie ne correspond plus à sa somme de contrôle, "
      "alors qu'elle a pu être écrite en entier avant l'arrêt. Rien n'en a été "
      "appliqué.";
  // Starts with "\r" because it follows a finished line. It is used only where the journal was
  // really set aside; the rows whose setting aside failed give the cause instead.
  const std::string kept = "\rIl est gardé sous le nom " + keptAs +
                           " pour être examiné : ne l'effacez pas (la sauvegarde ne le copie pas).";
  // Ends in the middle of a sentence, on "puis ", so what is added next must start with a verb in
  // small letters, as `lastSaves` does.
  const std::string backupFirst =
      "\rFaites d'abord une sauvegarde sur une autre clé que celle de votre dernière sauvegarde (menu "
      "[Outils], Sauvegardes), qui garde ainsi vos données d'avant l'arrêt ; puis ";
  // The advice when the journal does not give its words: with no save to name, the user is sent to
  // the last ones made before the stop.
  const std::string lastSaves =
      "vérifiez les derniers enregistrements faits avant l'arrêt, et corrigez ou tapez à nouveau ce qui n'y est "
      "pas en entier.";
  // A save that is not a deletion, worded in the masculine: its messages end with "tapez-le à
  // nouveau".
  const std::string calving = "le vêlage du 18/03/2024 de Marguerite (FR 5342004501)";
  // A deletion is worded apart: there is nothing to type again, so its messages say "faites-la à
  // nouveau", in the feminine. Most outcomes below have a row for each of the two wordings.
  const std::string deletion =
      "la suppression de l'animal Marguerite (FR 5342004501), fenêtre « Identification », le 20/03/2024 à 10:32";
  // Ends with a space and is completed by each row: "en entier" when the writes were taken back,
  // "avant que rien n'en soit écrit" when there were none.
  const std::string taken =
      "ENREGISTREMENT ANNULÉ\rUn enregistrement interrompu (arrêt de l'ordinateur ou du "
      "logiciel) a été annulé ";
  // Added when the data is right but the disk did not confirm that the journal is gone. The
  // journal could then be found again at the next start, so the user is told to check before
  // making the save a second time.
  const std::string saidAgain =
      "\rLe disque n'a pas confirmé l'effacement de son journal " + journal +
      " : erreur de lecture ou d'écriture sur le disque.\rSi l'ordinateur s'arrête avant de l'avoir écrit, le "
      "prochain démarrage pourra redire cet enregistrement annulé : vérifiez alors s'il n'y est pas déjà avant de "
      "le refaire.";
  // An error on the journal itself, not on a data file. With `TakenBack` or `Cancelled` it does
  // not change the outcome: the save is still said to be taken back, and a warning is added.
  const store::WriteResult unsureRemoval = store::WriteResult::failure(journal, EIO);
  // The rows are filled by position, so a row may stop early and take the defaults of the last
  // three fields. The "mark unsure" row writes out `Doubt::Unreadable` and an empty list only to
  // reach `markUnsure`.
  struct Case {
    const char* name;
    Outcome outcome;
    // What this means depends on the outcome. With `TakenBack` or `Cancelled` it is an unconfirmed
    // step on the journal; with `Refused`, the reason why the journal could not be set aside; with
    // `Failed`, the data file that could not be put back. Empty means that the step went through.
    store::WriteResult failure;
    // The words the journal gives for its save. Empty, the message leaves out the name and its
    // brackets.
    std::string what;
    // The number of files changes the grammar: two give "ces fichiers ; vérifiez-les", one gives
    // "ce fichier ; vérifiez-le", and none ends the sentence with no list.
    std::vector<std::string> files;
    std::string text;  // empty: nothing said
    // Matters for a refused journal, where it chooses the reason given. The refused rows that stop
    // before this field are therefore the unreadable ones.
    Doubt doubt = Doubt::Unreadable;
    std::vector<std::string> others = {};
    bool markUnsure = false;  // TakenBack: `failure` is its done mark's
  };
  // To read a row, take "maybe written, named": the refusal and its reason, the save in brackets,
  // the two files, the name under which the journal is kept, the backup, then the check of that
  // very save. When setting aside fails (`EROFS`), the kept name and the backup both give way to
  // the cause to mend and a new start. With several journals the whole message turns to the
  // plural.
  const Case cases[] = {
      {"none", Outcome::None, {}, "", {}, ""},
      // A deletion taken back is to be made again, not typed.
      {"deletion taken back",
       Outcome::TakenBack,
       {},
       deletion,
       {},
       taken + "en entier : " + deletion + ".\rLa suppression n'a pas été faite : faites-la à nouveau."},
      {"exit taken back",
       Outcome::TakenBack,
       {},
       "la sortie de FR 1234567890, fenêtre « Sortie », le 20/03/2024 à 10:32",
       {},
       taken +
           "en entier : la sortie de FR 1234567890, fenêtre « Sortie », le 20/03/2024 à 10:32.\rIl n'a pas été "
           "fait : tapez-le à nouveau."},
      {"taken back unnamed",
       Outcome::TakenBack,
       {},
       "",
       {},
       taken + "en entier.\rIl n'a pas été fait : tapez-le à nouveau."},
      // Taken back whole, its journal's removal not confirmed: still said taken back, never « n'a pas
      // pu être annulé ».
      {"taken back, removal unsure",
       Outcome::TakenBack,
       unsureRemoval,
       calving,
       {},
       taken + "en entier : " + calving + ".\rIl n'a pas été fait : tapez-le à nouveau." + saidAgain},
      {"deletion taken back, removal unsure",
       Outcome::TakenBack,
       unsureRemoval,
       deletion,
       {},
       taken + "en entier : " + deletion + ".\rLa suppression n'a pas été faite : faites-la à nouveau." +
           saidAgain},
      // Taken back whole, its done mark not confirmed: said as what failed.
      {"taken back, mark unsure",
       Outcome::TakenBack,
       unsureRemoval,
       calving,
       {},
       taken + "en entier : " + calving +
           ".\rIl n'a pas été fait : tapez-le à nouveau.\rLe disque n'a pas confirmé "
           "la marque de fin de son journal " +
           journal +
           " : erreur de lecture ou d'écriture sur le disque.\rSi l'ordinateur s'arrête avant de l'avoir écrit, le "
           "prochain démarrage pourra redire cet enregistrement annulé : vérifiez alors s'il n'y est pas déjà avant "
           "de le refaire.",
       Doubt::Unreadable,
       {},
       true},
      // Stopped before it wrote anything: named when its journal gives its words.
      {"cancelled unnamed",
       Outcome::Cancelled,
       {},
       "",
       {},
       taken + "avant que rien n'en soit écrit.\rIl n'a pas été fait : tapez-le à nouveau."},
      {"cancelled named, removal unsure",
       Outcome::Cancelled,
       unsureRemoval,
       calving,
       {},
       taken + "avant que rien n'en soit écrit : " + calving +
           ".\rIl n'a pas été fait : tapez-le à nouveau." + saidAgain},
      // A piece that may have been synced does not match its sums: its save may have written.
      {"maybe written, named",
       Outcome::Refused,
       {},
       calving,
       {"Identite/Identites.fic", "Repro/Repro.fic"},
       maybeWritten + "\rL'enregistrement qu'il gardait (" + calving +
           ") a peut-être été écrit en partie dans ces fichiers ; vérifiez-les :\rIdentite/Identites.fic\r"
           "Repro/Repro.fic" +
           kept + backupFirst + "vérifiez " + calving +
           " : corrigez-le ou tapez-le à nouveau s'il n'y est pas en entier.",
       Doubt::MaybeWritten},
      {"maybe written, a deletion",
       Outcome::Refused,
       {},
       deletion,
       {"Identite/Identites.fic"},
       maybeWritten + "\rL'enregistrement qu'il gardait (" + deletion +
           ") a peut-être été écrit en partie dans ce fichier ; vérifiez-le :\rIdentite/Identites.fic" +
           kept + backupFirst + "vérifiez " + deletion +
           " : faites-la à nouveau si elle n'est pas faite en entier.",
       Doubt::MaybeWritten},
      {"maybe written, unnamed",
       Outcome::Refused,
       {},
       "",
       {},
       maybeWritten + "\rL'enregistrement qu'il gardait a peut-être été écrit en partie." + kept +
           backupFirst + lastSaves,
       Doubt::MaybeWritten},
      // Two journals that may both have written, whose order nothing proves.
      {"several",
       Outcome::Refused,
       {},
       "",
       {"Identite/Identites.fic"},
       "JOURNAL REFUSÉ\rLes journaux d'enregistrement " + journal +
           " et Journal-fedcba9876543210.jnl n'ont pas été repris : ils ont été laissés par des enregistrements "
           "interrompus, et rien ne dit lequel a été fait le dernier ni donc dans quel ordre les annuler. Rien "
           "n'en a été appliqué.\rLes enregistrements qu'ils gardaient ont peut-être été écrits en partie dans ce "
           "fichier ; vérifiez-le :\rIdentite/Identites.fic\rIls sont gardés sous les noms " +
           keptAs +
           " et Journal-fedcba9876543210.jnl.ecarte-20261213-184500 pour être examinés : ne les effacez pas (la "
           "sauvegarde ne les copie pas)." +
           backupFirst + lastSaves,
       Doubt::Several,
       {"Journal-fedcba9876543210.jnl"}},
      {"several not set aside",
       Outcome::Refused,
       store::WriteResult::failure(journal, EROFS),
       "",
       {},
       "JOURNAL REFUSÉ\rLes journaux d'enregistrement " + journal +
           " et Journal-fedcba9876543210.jnl n'ont pas été repris : ils ont été laissés par des enregistrements "
           "interrompus, et rien ne dit lequel a été fait le dernier ni donc dans quel ordre les annuler. Rien "
           "n'en a été appliqué.\rLes enregistrements qu'ils gardaient ont peut-être été écrits en partie.\rIls "
           "n'ont pas pu être mis de côté (le disque est en lecture seule).\rRéglez cette cause, puis relancez le "
           "logiciel, qui les mettra de côté ; ensuite, " +
           lastSaves,
       Doubt::Several,
       {"Journal-fedcba9876543210.jnl"}},
      {"unreadable",
       Outcome::Refused,
       {},
       "",
       {"Identite/Identites.fic", "Identite/Sorties.fic"},
       unreadable +
           "\rL'enregistrement qu'il gardait a pu rester à moitié fait dans ces fichiers ; vérifiez-les :"
           "\rIdentite/Identites.fic\rIdentite/Sorties.fic" +
           kept + backupFirst + lastSaves},
      {"unreadable, named by a summed piece",
       Outcome::Refused,
       {},
       calving,
       {"Repro/Repro.fic"},
       unreadable + "\rL'enregistrement qu'il gardait (" + calving +
           ") a pu rester à moitié fait dans ce fichier ; vérifiez-le :\rRepro/Repro.fic" + kept +
           backupFirst + "vérifiez " + calving +
           " : corrigez-le ou tapez-le à nouveau s'il n'y est pas en entier."},
      {"unreadable, not set aside",
       Outcome::Refused,
       store::WriteResult::failure(journal, EROFS),
       "",
       {},
       unreadable +
           "\rL'enregistrement qu'il gardait a pu rester à moitié fait.\rIl n'a pas pu être mis de "
           "côté (le disque est en lecture seule).\rRéglez cette cause, puis relancez le logiciel, qui le "
           "mettra de côté ; ensuite, " +
           lastSaves},
      // The disk could not read it: never read as fewer bytes.
      {"not read",
       Outcome::Refused,
       {},
       "",
       {},
       "JOURNAL REFUSÉ\rLe journal d'enregistrement " + journal +
           " n'a pas été repris : le disque n'a pas pu le lire (erreur de lecture ou d'écriture sur le disque). Rien "
           "n'en a été appliqué.\rL'enregistrement qu'il gardait a peut-être été écrit en partie." +
           kept + backupFirst + lastSaves,
       Doubt::NotRead},
      // The put-back failed: the cause to mend, the start to make again, then the save typed again.
      {"put-back failed",
       Outcome::Failed,
       store::WriteResult::failure("Identite/Identites.fic", ENOSPC),
       "la sortie de FR 1234567890",
       {},
       "ENREGISTREMENT INTERROMPU\rL'enregistrement interrompu (la sortie de FR 1234567890) n'a pas pu être "
       "annulé : le fichier Identite/Identites.fic n'a pas été écrit : il n'y a plus de place sur le disque.\rIl "
       "le sera au prochain démarrage.\rRéglez cette cause, puis relancez le logiciel ; une fois l'enregistrement "
       "annulé, tapez-le à nouveau."},
      {"put-back of a deletion failed",
       Outcome::Failed,
       store::WriteResult::failure("Identite/Identites.fic", EIO),
       deletion,
       {},
       "ENREGISTREMENT INTERROMPU\rL'enregistrement interrompu (" + deletion +
           ") n'a pas pu être annulé : le fichier Identite/Identites.fic n'a pas été écrit : erreur de lecture ou "
           "d'écriture sur le disque.\rIl le sera au prochain démarrage.\rRéglez cette cause, puis relancez le "
           "logiciel ; une fois l'enregistrement annulé, faites la suppression à nouveau."},
      {"put-back failed, unnamed",
       Outcome::Failed,
       store::WriteResult::failure("Identite/Identites.fic", ENOSPC),
       "",
       {},
       "ENREGISTREMENT INTERROMPU\rL'enregistrement interrompu n'a pas pu être annulé : le fichier "
       "Identite/Identites.fic n'a pas été écrit : il n'y a plus de place sur le disque.\rIl le sera au "
       "prochain démarrage.\rRéglez cette cause, puis relancez le logiciel ; une fois l'enregistrement annulé, " +
           lastSaves},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Counted again at each turn, since the boxes of the earlier cases are still there.
    const std::size_t before = rt().messageBoxes().size();
    store::JournalRepair repair;
    repair.outcome = c.outcome;
    repair.doubt = c.doubt;
    // Both names are filled in for each case, even where the journal was not set aside. The
    // message must therefore go by `failure` before it says that the journal is kept under
    // `keptAs`.
    repair.journal = journal;
    repair.keptAs = keptAs;
    repair.failure = c.failure;
    repair.markUnconfirmed = c.markUnsure;
    // The read error has a field of its own because `failure` already tells, for a refused
    // journal, whether setting it aside worked. Here the reading failed and the setting aside
    // succeeded, so the message gives both the read error and the kept name.
    if (c.doubt == Doubt::NotRead) repair.unread = store::WriteResult::failure(journal, EIO);
    repair.what = c.what;
    repair.files = c.files;
    // The two lists go together by index: the name added to `otherKeptAs` is that of the journal
    // added to `otherJournals` in the same turn.
    for (const std::string& other : c.others) {
      repair.otherJournals.push_back(other);
      repair.otherKeptAs.push_back(other + ".ecarte-20261213-184500");
    }
    ui::JournalRepaired(repair);
    if (c.text.empty()) {
      // The case is left here because no box was added: `back()` would give the one of an earlier
      // case, if there is one.
      EXPECT_EQ(rt().messageBoxes().size(), before);
      continue;
    }
    // A wrong count ends the whole test, later cases included, since the box read next would not
    // be this case's.
    ASSERT_EQ(rt().messageBoxes().size(), before + 1);
    const forms::MessageBoxRequest& box = rt().messageBoxes().back();
    EXPECT_EQ(box.text, c.text);
    // The critical icon is for what still has to be dealt with: a journal refused or a put-back
    // that failed. A save taken back or cancelled leaves the data as it was before, so it gets the
    // milder one.
    EXPECT_EQ(box.icon, c.outcome == Outcome::Refused || c.outcome == Outcome::Failed
                            ? forms::mb::Critical
                            : forms::mb::Exclamation);
    // A save taken back is never said not taken back.
    if (c.outcome != Outcome::Failed) {
      // The full text is already compared above; this guards the rule itself should the expected
      // texts be changed. It covers the refused journals as well.
      EXPECT_EQ(box.text.find("n'a pas pu être annulé"), std::string::npos);
    }
  }
}

// These tests write real files, set with `put` and read with `get`. They need a suite name of
// their own because GoogleTest does not allow `TEST` and `TEST_F` to share one.
class SaveFailureOfACommit : public TempRoot {};

// A save whose put-back failed says that the next start takes back what it wrote.
TEST_F(SaveFailureOfACommit, AFailedPutBackSaysTheNextStartTakesItBack) {
  // Four bytes, the size given to `SlotFile` below, so the file holds one slot at the start.
  put("Identite/A.fic", "aaaa");
  // The fault has to be set before the commit writes, for its count to start with the journal. It
  // lasts once reached: the write of slot 2 fails, and so does the attempt to put slot 1 back.
  store::injectFault(store::Fault::Cut, 3,
                     ENOSPC);  // the journal, its count and the first slot written, then nothing
  store::Commit c(store::SaveWords("un essai"));
  ASSERT_TRUE(c.write(store::SlotFile("Identite/A.fic", 4), 1, "bbbb"));
  // Fails for want of space. The commit then tries to undo slot 1, fails again, and leaves that to
  // the journal.
  const store::WriteResult w = c.write(store::SlotFile("Identite/A.fic", 4), 2, "cccc");
  // Makes sure that the case is the one meant: had the put-back worked, the message would have no
  // last sentence.
  ASSERT_TRUE(c.putBackFailed());
  // The fault belongs to the store and not to this commit, so it is lifted as soon as it has
  // served.
  store::clearFault();
  // The commit is passed along with the result because `w` tells only which write failed; whether
  // the put-back failed is known by the commit. The caller's words come before the sentence about
  // the next start.
  EXPECT_FALSE(ui::Saved(c, w, "L'animal n'est pas enregistré."));
  EXPECT_EQ(rt().messageBoxes().back().text,
            "ENREGISTREMENT IMPOSSIBLE\rLe fichier Identite/A.fic n'a pas été enregistré : il n'y a plus de "
            "place sur le disque.\rL'animal n'est pas enregistré.\rCe qui a été écrit de cet enregistrement "
            "sera annulé au prochain démarrage.");
}

// A save whose journal another copy of the program took back while it was made is said not made.
TEST_F(SaveFailureOfACommit, ASaveWhoseJournalWasTakenBackElsewhereIsNotSaidMade) {
  put("Identite/A.fic", "aaaa");
  store::Commit c(store::SaveWords("un essai"));
  // After this write the commit is still open: slot 1 holds "bbbb" and the journal is on the disk,
  // which is what another copy starting up would find.
  ASSERT_TRUE(c.write(store::SlotFile("Identite/A.fic", 4), 1, "bbbb"));
  // Plays the other copy of the program. It takes the journal for that of an interrupted save,
  // puts "aaaa" back and reports `TakenBack`, while `c` knows nothing of it.
  ASSERT_EQ(store::repairJournal().outcome, store::JournalRepair::Outcome::TakenBack);
  // The write itself went well, so it is only here that the loss of the journal shows: `finish`
  // must return a failure, otherwise the window would announce a save that is no longer in the
  // file.
  const store::WriteResult w = c.finish();
  EXPECT_FALSE(ui::Saved(c, w));
  // The journal's name is not known beforehand, so the expected text takes it from the result; the
  // check after it makes sure that it is a journal's name and not that of A.fic.
  EXPECT_EQ(
      rt().messageBoxes().back().text,
      "ENREGISTREMENT IMPOSSIBLE\rLe fichier " + w.file() +
          " n'a pas été enregistré : il a été repris ou effacé par ailleurs pendant l'enregistrement (une "
          "autre copie du logiciel ouverte sur le même dossier ?).");
  EXPECT_TRUE(store::isJournalName(w.file()));
  // The refused finish must not write "bbbb" a second time: what the other copy put back stays.
  EXPECT_EQ(get("Identite/A.fic"), "aaaa");
}

// A save made whole: two files written, then the second failing, the save refused while a commit
// is open, or every write going through.
TEST_F(SaveFailureOfACommit, ASaveMadeWholeIsFinishedOrTakenBackAndSaid) {
  const store::SlotFile a("Identite/A.fic", 4), b("Identite/B.fic", 4);
  // The writes as a window would pass them: the first failure is returned at once, so B.fic is not
  // touched when A.fic could not be written. The commit is received by reference and is neither
  // finished nor undone here; that is left to `SavedWhole`.
  const auto twoFiles = [&](store::Commit& c) {
    if (auto w = c.write(a, 1, "bbbb"); !w) return w;
    return c.write(b, 1, "cccc");
  };
  // What B.fic must hold is not in the table because it follows from `saved`: the two files change
  // together or not at all.
  struct Case {
    const char* name;
    bool secondFails;    // the disk full at B.fic's write
    bool insideAnother;  // a commit is open already: refused before any write
    bool saved;
    const char* a;  // A.fic after
  };
  const Case cases[] = {
      {"through", false, false, true, "bbbb"},
      {"second write failing", true, false, false, "aaaa"},
      {"inside another save", false, true, false, "aaaa"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both files are set again for each case, since the first one leaves "bbbb" and "cccc" behind.
    put("Identite/A.fic", "aaaa");
    put("Identite/B.fic", "zzzz");
    const std::size_t boxes = rt().messageBoxes().size();
    // An optional, so that the other commit exists in one case only and can be closed at a chosen
    // moment, before the folder is looked at.
    std::optional<store::Commit> open;
    if (c.insideAnother) open.emplace(store::SaveWords("un essai"));
    // The writes: the journal, A.fic, the journal again, B.fic.
    if (c.secondFails) store::injectFault(store::Fault::Write, 4, ENOSPC);
    // Opens the commit, runs the writes, then finishes or takes back, and shows the box itself.
    // With the second write failing, A.fic has already become "bbbb" and must be back to "aaaa" on
    // return.
    EXPECT_EQ(ui::SavedWhole(store::SaveWords("un essai"), twoFiles, "Rien n'est enregistré."), c.saved);
    // Lifted before the files are read and before the next turn writes them again.
    store::clearFault();
    open.reset();
    EXPECT_EQ(get("Identite/A.fic"), c.a);
    EXPECT_EQ(get("Identite/B.fic"), c.saved ? "cccc" : "zzzz");
    // Holds for the three cases: neither a finished save, nor one taken back, nor one refused may
    // leave a journal for the next start to find.
    EXPECT_TRUE(store::journalsLeft().empty());
    // One box for a refused save and none for a good one: `SavedWhole` has already spoken, so its
    // caller has nothing more to show.
    ASSERT_EQ(rt().messageBoxes().size(), boxes + (c.saved ? 0 : 1));
    if (!c.saved) {
      // Only the end is compared, because the reason before it differs between a full disk and a
      // commit already open. The caller's words must close the message in both.
      EXPECT_TRUE(rt().messageBoxes().back().text.ends_with("\rRien n'est enregistré."));
    }
  }
}

}  // namespace
