/*
 * Words and shows the messages about saves and reads that went wrong. SavedWhole runs a save
 * inside a commit and hands the outcome to Saved, which stays silent on success and otherwise
 * shows the text of NotSavedText. JournalRepaired reports what became of an interrupted save's
 * journal, while SaveUnsure and FileUnsure report writes the disk did not confirm. FileUnread
 * keeps the one piece of state, the files already reported in the current event. A carriage return
 * separates the lines of each message.
 */
#include "ui/save_failure.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "base/convert.h"
#include "forms/runtime.h"
#include "session/program.h"
#include "store/address_books.h"
#include "store/agenda_records.h"
#include "store/animal_records.h"
#include "store/codec.h"
#include "store/crop_rotation.h"
#include "store/entry_records.h"
#include "store/health_records.h"
#include "store/lot_records.h"
#include "store/milk_records.h"
#include "store/place.h"
#include "store/repro_records.h"
#include "store/reproducer_records.h"

namespace ui {

namespace {

// How a full record file is named to the person: "<what> est plein (32767 <records>), <refused>
// impossible". The moves of lots have always said "est complet" and ":".
struct FullFileWords {
  const char* file;
  const char* what;
  const char* records;
  // These two defaults serve the entries that give three values; an entry with other wording has
  // to give both.
  const char* full = "plein";
  const char* joint = ", ";
};

// Matched by path in FullFileText. A file missing from this table still gets a message, worded
// with its path and "fiches".
constexpr FullFileWords FullFiles[] = {
    {store::AnimalsFile, "Le registre", "animaux"},
    {store::AnimalLotsFile, "Le fichier des lots des animaux", "entrées"},
    {store::WeighingFile, "Le fichier des pesées", "pesées"},
    {store::LotStaysFile, "Le fichier des mouvements de lots", "séjours", "complet", " : "},
    {store::ReproFile, "Le fichier des événements de reproduction", "événements"},
    {store::LactationFile, "Le fichier des lactations", "lactations"},
    {store::MilkControlFile, "Le registre laitier", "contrôles"},
    {store::PerformanceFile, "Le fichier des aptitudes", "aptitudes"},
    {store::AgendaPath, "L'agenda", "rendez-vous"},
    {store::MedicinesFile, "Le catalogue des médicaments", "médicaments"},
    {store::InterventionsFile, "Le registre sanitaire", "interventions"},
    {store::PrescriptionLinesFile, "Le fichier des ordonnances", "lignes"},
    {store::ProvisionalLinesFile, "L'ordonnance en cours", "lignes"},
    {store::BreedingFemalesFile, "Le catalogue", "fiches"},
    {store::BreedingMalesFile, "Le catalogue", "fiches"},
    {store::CropRotationFile, "Le fichier des rotations", "périodes"},
    {store::AdministrationsBook.cards, "Le carnet", "fiches"},
    {store::AnimalBuyersBook.cards, "Le carnet", "fiches"},
    {store::FeedSuppliersBook.cards, "Le carnet", "fiches"},
    {store::AnimalSuppliersBook.cards, "Le carnet", "fiches"},
    {store::OtherSuppliersBook.cards, "Le carnet", "fiches"},
    {store::HealthContactsBook.cards, "Le carnet", "fiches"},
    {store::OtherThirdPartiesBook.cards, "Le carnet", "fiches"},
    {store::BuildingsBook.cards, "Le carnet", "fiches"},
    {store::ParcelsBook.cards, "Le carnet", "fiches"},
};

// With `refused` as "création", the animals file gives "Le registre est plein (32767 animaux),
// création impossible", and the lot stays "Le fichier des mouvements de lots est complet (32767
// séjours) : création impossible".
std::string FullFileText(const store::WriteResult& result, const std::string& refused) {
  // `words` keeps a bare pointer into this string, so it must live until the text is built.
  const std::string unlisted = "Le fichier " + result.file();
  FullFileWords words{"", unlisted.c_str(), "fiches"};
  for (const FullFileWords& w : FullFiles)
    if (store::shownPath(w.file) == result.file()) words = w;
  return std::string(words.what) + " est " + words.full + " (" + std::to_string(store::MaxRecNo16) + " " +
         words.records + ")" + words.joint + refused + " impossible";
}

}  // namespace

// A full file gets its own sentence without the "ENREGISTREMENT IMPOSSIBLE" heading, because the
// limit on record numbers is the cause and not the disk. `refused` matters in that case alone.
std::string NotSavedText(const store::WriteResult& result, const std::string& detail,
                         const std::string& refused) {
  std::string text =
      result.full() ? FullFileText(result, refused)
                    : "ENREGISTREMENT IMPOSSIBLE\r" + store::Place(result.file()).notSaved(result.reason());
  if (!detail.empty()) text += "\r" + detail;
  return text;
}

// The return value tells the caller whether the save stands; the person has already been told when
// it is false.
bool Saved(const store::WriteResult& result, const std::string& detail, const std::string& title,
           const std::string& refused) {
  if (result.ok()) return true;
  forms::MsgBox(NotSavedText(result, detail, refused), forms::mb::Critical, title);
  return false;
}

bool Saved(const store::Commit& commit, const store::WriteResult& result, const std::string& detail,
           const std::string& title, const std::string& refused) {
  // A folder the disk did not flush names no file of the save: the save it was is said.
  std::string more = detail;
  // The added sentence goes before the caller's detail, on its own line. A full file is left out,
  // since its message already names what was refused.
  if (!result.ok() && !result.full() && store::Place(result.file()).isFolder() && !commit.words().empty())
    more = "L'enregistrement (" + commit.words() + ") n'est pas fait." + (more.empty() ? "" : "\r" + more);
  // When the files could not be put back, the message also says that this will be done at the next
  // start. After a success the added text goes unused, as Saved returns before building a message.
  if (!commit.putBackFailed()) return Saved(result, more, title, refused);
  const std::string later = TakenBackAtNextStart;
  return Saved(result, more.empty() ? later : more + "\r" + later, title, refused);
}

// Runs `save` only if the commit could begin, and finishes the commit only if `save` succeeded.
// The first failure is therefore the one reported, be it the refusal, the save or the finish.
bool SavedWhole(const store::SaveWords& words, const std::function<store::WriteResult(store::Commit&)>& save,
                const std::string& detail, const std::string& title, const std::string& refused) {
  store::Commit commit(words);
  store::WriteResult result = commit.refusal();
  if (commit) result = save(commit);
  if (result) result = commit.finish();
  // The commit must still exist here: Saved reads its words and whether putting back failed.
  return Saved(commit, result, detail, title, refused);
}

namespace {

// "A", "A et B", "A, B et C".
std::string InWords(const std::vector<std::string>& names) {
  std::string out;
  for (std::size_t i = 0; i < names.size(); ++i)
    out += (i == 0 ? "" : i + 1 == names.size() ? " et " : ", ") + names[i];
  return out;
}

// What the farmer makes again of a save a message names: a deletion is made again, anything else
// typed again.
bool IsDeletion(const std::string& what) { return what.starts_with(DeletionWords); }

// The save to look at after a refused journal: the one its words name, or, unnamed, the last ones
// made before the stop.
std::string LookAgain(const store::JournalRepair& repair) {
  // With several journals no single save can be pointed at, even when `what` is filled in.
  if (repair.doubt == store::JournalRepair::Doubt::Several || repair.what.empty())
    return std::string(CheckLastSaves);
  if (IsDeletion(repair.what))
    return "vérifiez " + repair.what + " : faites-la à nouveau si elle n'est pas faite en entier.";
  return "vérifiez " + repair.what + " : corrigez-le ou tapez-le à nouveau s'il n'y est pas en entier.";
}

// Builds the message in three parts: why the journal was not applied, which files may be half
// written, and what to do next. The doubt chooses the first part and the opening of the second;
// the recorded failure chooses the third.
std::string RefusedText(const store::JournalRepair& repair) {
  using Doubt = store::JournalRepair::Doubt;
  const bool several = repair.doubt == Doubt::Several;
  // The first journal has its own fields and the others sit in lists; joined here so that InWords
  // can name them all in one sentence.
  std::vector<std::string> journals{repair.journal}, keptAs{repair.keptAs};
  journals.insert(journals.end(), repair.otherJournals.begin(), repair.otherJournals.end());
  keptAs.insert(keptAs.end(), repair.otherKeptAs.begin(), repair.otherKeptAs.end());
  std::string text = "JOURNAL REFUSÉ\r";
  std::string halfDone;
  if (several) {
    text += "Les journaux d'enregistrement " + InWords(journals) +
            " n'ont pas été repris : ils ont été laissés par des enregistrements interrompus, et rien ne "
            "dit lequel a été fait le dernier ni donc dans quel ordre les annuler. Rien n'en a été "
            "appliqué.";
    halfDone = "Les enregistrements qu'ils gardaient ont peut-être été écrits en partie";
  } else if (repair.doubt == Doubt::NotRead) {
    // `unread` says why the journal could not be read. It is separate from `failure`, which
    // further down says why it could not be set aside.
    text += "Le journal d'enregistrement " + repair.journal +
            " n'a pas été repris : le disque n'a pas pu le lire (" + repair.unread.reason() +
            "). Rien n'en a été appliqué.";
    halfDone = "L'enregistrement qu'il gardait" + (repair.what.empty() ? "" : " (" + repair.what + ")") +
               " a peut-être été écrit en partie";
  } else if (repair.doubt == Doubt::MaybeWritten) {
    text += "Le journal d'enregistrement " + repair.journal +
            " n'a pas été repris : une partie ne correspond plus à sa somme de contrôle, alors qu'elle "
            "a pu être écrite en entier avant l'arrêt. Rien n'en a été appliqué.";
    halfDone = "L'enregistrement qu'il gardait" + (repair.what.empty() ? "" : " (" + repair.what + ")") +
               " a peut-être été écrit en partie";
  } else {
    // Takes each doubt not handled above, so a new value of the enumeration would get this wording
    // until it has a branch.
    text += "Le journal d'enregistrement " + repair.journal +
            " n'a pas été repris : il ne peut pas être lu, il ne correspond plus à sa somme de "
            "contrôle, ou il nomme un fichier hors du dossier des données. Rien n'en a été appliqué.";
    halfDone = "L'enregistrement qu'il gardait" + (repair.what.empty() ? "" : " (" + repair.what + ")") +
               " a pu rester à moitié fait";
  }
  // `halfDone` was left without its end, so that it can run on into the list of files or close
  // with a full stop.
  if (!repair.files.empty()) {
    text += "\r" + halfDone + " dans ";
    text += repair.files.size() == 1 ? "ce fichier ; vérifiez-le :" : "ces fichiers ; vérifiez-les :";
    // At most 8 files are listed, to bound the height of the box: 10 files show 8 names and then
    // "...".
    const std::size_t shown = std::min<std::size_t>(repair.files.size(), 8);
    for (std::size_t i = 0; i < shown; ++i) text += "\r" + repair.files[i];
    if (repair.files.size() > shown) text += "\r...";
  } else {
    text += "\r" + halfDone + ".";
  }
  // What to do: a copy of the data as it stands before anything is corrected, the save looked at
  // and made again, and the journal kept for a person to look at.
  if (!repair.failure) {
    // A result tests true when it is good, so this branch means the journal is still in its place.
    // It returns early because there is no kept name to quote; the cause has to be dealt with
    // first.
    text += (several ? "\rIls n'ont pas pu être mis de côté (" : "\rIl n'a pas pu être mis de côté (") +
            repair.failure.reason() + ").\rRéglez cette cause, puis relancez le logiciel, qui " +
            (several ? "les" : "le") + " mettra de côté ; ensuite, " + LookAgain(repair);
    return text;
  }
  if (several)
    text += "\rIls sont gardés sous les noms " + InWords(keptAs) + " pour être examinés" + KeepThemAside;
  else
    text += "\rIl est gardé sous le nom " + repair.keptAs + " pour être examiné" + KeepItAside;
  // The backup comes before the check, so that the data is copied as the stop left it and not
  // after corrections.
  text += std::string("\r") + BackupFirst + LookAgain(repair);
  return text;
}

// The done mark or the removal of a taken-back journal the disk did not confirm: what comes back
// after a power cut puts nothing back over a later save (a mark not confirmed is written again
// before the next save), but the next start may say the save again.
std::string RemovalUnsure(const store::JournalRepair& repair) {
  // The failure covers two different steps, and markUnconfirmed tells which one: writing the done
  // mark or removing the journal.
  const store::WriteResult& failure = repair.failure;
  const store::Place place(failure.file());
  return "\rLe disque n'a pas confirmé " +
         (repair.markUnconfirmed ? place.journalMarkUnconfirmed(failure.reason())
                                 : place.journalRemovalUnconfirmed(failure.reason())) +
         SaidAgainAfterACut;
}

}  // namespace

// Shows at most one box. An outcome other than the four tested here is passed over in silence.
void JournalRepaired(const store::JournalRepair& repair, const std::string& title) {
  using Outcome = store::JournalRepair::Outcome;
  const std::string named = repair.what.empty() ? "" : " (" + repair.what + ")";
  if (repair.outcome == Outcome::Refused) {
    forms::MsgBox(RefusedText(repair), forms::mb::Critical, title);
  } else if (repair.outcome == Outcome::Failed) {
    // The journal stays: the next start (or the next save's commit) takes it back once the cause
    // is gone; the save is typed again after that.
    std::string text =
        "ENREGISTREMENT INTERROMPU\rL'enregistrement interrompu" + named + " n'a pas pu être annulé : " +
        store::Place(repair.failure.file()).notWritten(repair.failure.reason()) +
        "\rIl le sera au prochain démarrage.\rRéglez cette cause, puis relancez le logiciel ; ";
    // Redoing the save is put after the taking back in all three wordings, since what is typed
    // before it could be undone with the interrupted save.
    text += repair.what.empty()       ? "une fois l'enregistrement annulé, " + std::string(CheckLastSaves)
            : IsDeletion(repair.what) ? "une fois l'enregistrement annulé, faites la suppression à nouveau."
                                      : "une fois l'enregistrement annulé, tapez-le à nouveau.";
    forms::MsgBox(text, forms::mb::Critical, title);
  } else if (repair.outcome == Outcome::TakenBack || repair.outcome == Outcome::Cancelled) {
    // Both outcomes leave the data without the interrupted save. They differ in whether something
    // had been written and had to be undone, and the text says which.
    std::string text =
        "ENREGISTREMENT ANNULÉ\rUn enregistrement interrompu (arrêt de l'ordinateur ou du "
        "logiciel) a été annulé ";
    text += repair.outcome == Outcome::TakenBack ? "en entier" : "avant que rien n'en soit écrit";
    text += repair.what.empty() ? "." : " : " + repair.what + ".";
    // A deletion is not typed again: it is made again.
    text += IsDeletion(repair.what) ? "\rLa suppression n'a pas été faite : faites-la à nouveau."
                                    : "\rIl n'a pas été fait : tapez-le à nouveau.";
    // Taken back whole, its journal's removal not confirmed: still a save taken back.
    if (!repair.failure) text += RemovalUnsure(repair);
    forms::MsgBox(text, forms::mb::Exclamation, title);
  }
}

// The save itself is done, so this warns without asking for it to be typed again at once. Typing
// it again is advised only if a later start says it was cancelled and the check finds it missing.
void SaveUnsure(const store::WriteResult& failure, const std::string& title) {
  forms::MsgBox(
      "ENREGISTREMENT NON CONFIRMÉ\rL'enregistrement est fait, mais le disque n'a pas confirmé " +
          store::Place(failure.file()).journalMarkUnconfirmed(failure.reason()) +
          "\rLe journal est gardé : le prochain enregistrement, ou le prochain démarrage, écrit cette "
          "marque à nouveau avant toute autre chose.\rSi l'ordinateur s'arrête avant, le prochain "
          "démarrage pourra dire cet enregistrement annulé : vérifiez-le alors, et tapez-le à nouveau "
          "seulement s'il n'y est pas.\r" +
          DiskAndBackup,
      forms::mb::Exclamation, title);
}

// Unlike SaveUnsure, this speaks of no journal: it is the file itself that may return to its
// earlier content, so the person is told to check that file after a stop.
void FileUnsure(const store::WriteResult& failure, const std::string& title) {
  forms::MsgBox("ENREGISTREMENT NON CONFIRMÉ\r" +
                    store::Place(failure.file()).writtenUnconfirmed(failure.reason()) +
                    "\rSi l'ordinateur s'arrête avant de l'avoir écrit, ce fichier peut revenir à ce qu'il "
                    "était avant cet enregistrement : vérifiez-le alors, et refaites cet enregistrement s'il "
                    "n'y est plus.\r" +
                    DiskAndBackup,
                forms::mb::Exclamation, title);
}

namespace {

// The length is tested before the character is read, so a range running past the end gives false.
bool DigitsAt(std::string_view s, std::size_t at, std::size_t n) {
  for (std::size_t i = at; i < at + n; ++i)
    if (i >= s.size() || s[i] < '0' || s[i] > '9') return false;
  return true;
}

// "dd/mm/yyyy hh:mm:ss" ends `s`.
bool EndsWithClock(std::string_view s) {
  // The date takes 10 characters, the blank 1 and the time 8, which makes 19. The shape alone is
  // tested, not the ranges: "99/99/9999 99:99:99" passes.
  if (s.size() < 19) return false;
  const std::size_t at = s.size() - 19;
  return DigitsAt(s, at, 2) && s[at + 2] == '/' && DigitsAt(s, at + 3, 2) && s[at + 5] == '/' &&
         DigitsAt(s, at + 6, 4) && s[at + 10] == ' ' && DigitsAt(s, at + 11, 2) && s[at + 13] == ':' &&
         DigitsAt(s, at + 14, 2) && s[at + 16] == ':' && DigitsAt(s, at + 17, 2);
}

// Blanks and the characters of `also` go in the same loop, so a mixed ending is removed whole:
// "Agenda - " with "-" becomes "Agenda".
void TrimRight(std::string& s, std::string_view also = "") {
  while (!s.empty() && (s.back() == ' ' || also.find(s.back()) != std::string_view::npos)) s.pop_back();
}

}  // namespace

// Reduces a window's caption to the name a person would use, by cutting the ending first, then the
// version, then the program's prefix, and last the spare blanks. The result may be empty, which
// SaveContext tests for.
std::string WindowName(const forms::Form& form) {
  std::string s = form.caption();
  const std::string& suffix = session::g_CaptionSuffix;
  // Goes first, because the clock is looked for at the very end of the caption.
  if (!suffix.empty() && s.ends_with(suffix)) s.resize(s.size() - suffix.size());
  if (EndsWithClock(s)) {
    // "Agenda - Lundi dd/mm/yyyy hh:mm:ss" loses its clock, then the blank, then the day, and the
    // last trim takes the dash and blanks, leaving "Agenda".
    s.resize(s.size() - 19);
    TrimRight(s);
    for (const char* day : {"Lundi", "Mardi", "Mercredi", "Jeudi", "Vendredi", "Samedi", "Dimanche"})
      if (s.ends_with(day)) s.resize(s.size() - std::string_view(day).size());
    TrimRight(s, "-");
  }
  // The search counts on the double blanks, so it must come before the loop that reduces them to
  // one.
  if (const std::size_t version = s.find("  -  Version "); version != std::string::npos) s.resize(version);
  // The longer prefix stands first because it begins with the shorter one; in the other order half
  // of it would stay in the name. The loop stops at the first match for the same reason.
  for (std::string_view prefix : {"Kelvane - TELMARO - ", "Kelvane - "})
    if (s.starts_with(prefix)) {
      s.erase(0, prefix.size());
      break;
    }
  std::string name;
  // A blank is kept only after a character that is not one, so "  Les   lots " becomes "Les lots "
  // and the trim below removes the last blank.
  for (char c : s)
    if (c != ' ' || (!name.empty() && name.back() != ' ')) name += c;
  TrimRight(name);
  return name;
}

// Gives "fenêtre « Agenda », le ... à ..." when a window is active and has a name left, and starts
// at "le" otherwise.
std::string SaveContext() {
  std::string context;
  if (const forms::Form* f = forms::rt().activeForm(); f && !WindowName(*f).empty())
    context = "fenêtre « " + WindowName(*f) + " », ";
  // Five characters of the time keep the hours and minutes and leave out the seconds.
  return context + "le " + base::formatDate(forms::rt().today()) + " à " +
         base::formatTime(forms::rt().now()).substr(0, 5);
}

// Only builds the words, and FileUnread shows them. Typing again is advised against because
// nothing will be saved to a file that was not read.
std::string FileUnreadText(const store::WriteResult& failure) {
  return "LECTURE IMPOSSIBLE\r" + store::Place(failure.file()).notRead(failure.reason()) +
         "\rCe que les fenêtres montrent de ce fichier est incomplet, et rien n'y sera enregistré : ne "
         "tapez rien à nouveau. Fermez le logiciel, copiez le dossier de données sur une autre clé ou un "
         "autre disque, et faites vérifier le disque.";
}

void FileUnread(const store::WriteResult& failure, const std::string& title) {
  forms::Runtime& rt = forms::rt();
  // A read that fails outside an event shows nothing here.
  if (!rt.inEvent()) return;
  // Said once per file in each event, however many times its handlers read it.
  static std::uint64_t event = 0;
  static std::set<std::string> said;
  // A changed count means another event has begun, so the files reported in the one before may be
  // reported again.
  if (event != rt.eventsEntered()) {
    event = rt.eventsEntered();
    said.clear();
  }
  // The file is noted before the box opens, so reading it again in the same event stays silent,
  // even if the reason has changed.
  if (!said.insert(failure.file()).second) return;
  forms::MsgBox(FileUnreadText(failure), forms::mb::Critical, title);
}

// Shows the caller's text only when a read failed during this action. A file that was read and is
// simply empty brings no message.
void NothingInFile(const std::string& text) {
  if (store::readFailedInThisAction()) forms::MsgBox(text, forms::mb::Critical);
}

}  // namespace ui
