#pragma once
// The one way a window tells the person that something was not saved.
#include <functional>
#include <string>
#include <string_view>

#include "store/commit.h"
#include "store/files.h"

namespace forms {
class Form;
}

namespace ui {

// Shows, in a critical message box, the file that could not be written (relative to the data
// folder) and the system's reason:
//   ENREGISTREMENT IMPOSSIBLE
//   Le fichier Propos/Animaux/Boucles.fic n'a pas été enregistré : un dossier porte ce nom.
// A folder is named as a folder, with its whole path (store/place.h): « Le dossier Agendas
// (/home/paul/TELMARO/Agendas) n'a pas été enregistré : … ».
// or, for a record file that holds its last record number (WriteResult::full), what the file
// holds, in the words of one table, and what cannot be done (`refused`, "enregistrement" unless the
// window names its action, "changement de lot"):
//   Le carnet est plein (32767 fiches), enregistrement impossible
// followed by `detail` when given (what the save did write before the failure, for instance).
// The box bears `title`. Does nothing for a write that went through. Returns whether the write
// went through, so that a save reads `if (!ui::Saved(store::writeList(...))) return;`.
bool Saved(const store::WriteResult& result, const std::string& detail = {},
           const std::string& title = "TELMARO", const std::string& refused = "enregistrement");

// The same for a save made through a commit (store/commit.h): when its put-back failed too, the
// box adds what the next start does:
//   Ce qui a été écrit de cet enregistrement sera annulé au prochain démarrage.
inline constexpr const char* TakenBackAtNextStart =
    "Ce qui a été écrit de cet enregistrement sera annulé au prochain démarrage.";
bool Saved(const store::Commit& commit, const store::WriteResult& result, const std::string& detail = {},
           const std::string& title = "TELMARO", const std::string& refused = "enregistrement");

// One save made whole: `save` writes through a commit of its own, finished when every write went
// through; a failure (the commit refused, a write, the finish) is said as the line above says it.
// Returns whether the save was made.
// `words` say what the save is (store::SaveWords).
bool SavedWhole(const store::SaveWords& words, const std::function<store::WriteResult(store::Commit&)>& save,
                const std::string& detail = {}, const std::string& title = "TELMARO",
                const std::string& refused = "enregistrement");

// At the start, what was done with the journal an interrupted save left (store::repairJournal),
// said once: nothing when there was none. Every message says what to do. A save taken back whole,
// named by its journal:
//   ENREGISTREMENT ANNULÉ
//   Un enregistrement interrompu (arrêt de l'ordinateur ou du logiciel) a été annulé en entier :
//   le vêlage du 20/03/2024 de Marguerite (FR 5342004501) et son veau FR 5000000009, fenêtre
//   « Entrée d'un animal (Naissance) », le 20/03/2024 à 10:32.
//   Il n'a pas été fait : tapez-le à nouveau.
// A deletion (its words begin with DeletionWords) ends instead:
//   La suppression n'a pas été faite : faites-la à nouveau.
// A save stopped before it wrote anything (no synced piece of its journal guards a write), named
// when its journal gives its words:
//   ENREGISTREMENT ANNULÉ
//   Un enregistrement interrompu (arrêt de l'ordinateur ou du logiciel) a été annulé avant que
//   rien n'en soit écrit.
//   Il n'a pas été fait : tapez-le à nouveau.
// Either, when the disk did not confirm the journal's removal (`failure` set), is still said taken
// back, and adds that the next start may say it again (SaidAgainAfterACut).
// A journal that cannot be read, that no longer matches its checksum, or that names a file
// outside the data folder or one the program does not keep: nothing of it is applied, the files it
// names (as far as it reads) are listed, since its save may have been left half done, and what to
// do ends the message: a backup first, then the save to look at, named when the journal's words
// are given, else the last saves made before the stop (CheckLastSaves):
//   JOURNAL REFUSÉ
//   Le journal d'enregistrement Journal-0123456789abcdef.jnl n'a pas été repris : ... Rien n'en a
//   été appliqué.
//   L'enregistrement qu'il gardait a pu rester à moitié fait dans ces fichiers ; vérifiez-les :
//   Identite/Identites.fic
//   Il est gardé sous le nom Journal-0123456789abcdef.jnl.ecarte-20261213-184500 pour être examiné :
//   ne l'effacez pas (la sauvegarde ne le copie pas).
//   Faites d'abord une sauvegarde sur une autre clé que celle de votre dernière sauvegarde (menu
//   [Outils], Sauvegardes), qui garde ainsi vos données d'avant l'arrêt ; puis vérifiez les derniers
//   enregistrements faits avant l'arrêt, et corrigez ou tapez à nouveau ce qui n'y est pas en entier.
// A journal whose bad piece may have been synced (a bit the disk lost, not a cut) says its save may
// have written: « … une partie ne correspond plus à sa somme de contrôle, alors qu'elle a pu être
// écrite en entier avant l'arrêt. … L'enregistrement qu'il gardait (le vêlage du …) a peut-être
// été écrit en partie dans ces fichiers ; vérifiez-les : … », and « … puis vérifiez le vêlage du … :
// corrigez-le ou tapez-le à nouveau s'il n'y est pas en entier. » Several journals that may have
// written, whose order nothing proves, are all kept aside, said in one message: « Les journaux
// d'enregistrement A et B n'ont pas été repris : … Ils sont gardés sous les noms … ». One that could
// not be set aside asks to mend the cause and start again.
// A journal whose files could not all be put back (it stays for the next start):
//   ENREGISTREMENT INTERROMPU
//   L'enregistrement interrompu (la sortie de …) n'a pas pu être annulé : le fichier
//   Identite/Identites.fic n'a pas été écrit : il n'y a plus de place sur le disque.
//   Il le sera au prochain démarrage.
//   Réglez cette cause, puis relancez le logiciel ; une fois l'enregistrement annulé, tapez-le à
//   nouveau.
inline constexpr std::string_view DeletionWords = "la suppression ";
inline constexpr const char* CheckLastSaves =
    "vérifiez les derniers enregistrements faits avant l'arrêt, et corrigez ou tapez à nouveau ce qui n'y "
    "est pas en entier.";
// The backup replaces the key's copy: made on another key, the last one stays whole, as it was
// before the stop.
inline constexpr const char* BackupFirst =
    "Faites d'abord une sauvegarde sur une autre clé que celle de votre dernière sauvegarde (menu "
    "[Outils], Sauvegardes), qui garde ainsi vos données d'avant l'arrêt ; puis ";
inline constexpr const char* KeepItAside = " : ne l'effacez pas (la sauvegarde ne le copie pas).";
inline constexpr const char* KeepThemAside = " : ne les effacez pas (la sauvegarde ne les copie pas).";
inline constexpr const char* SaidAgainAfterACut =
    "\rSi l'ordinateur s'arrête avant de l'avoir écrit, le prochain démarrage pourra redire cet "
    "enregistrement annulé : vérifiez alors s'il n'y est pas déjà avant de le refaire.";
void JournalRepaired(const store::JournalRepair& repair, const std::string& title = "TELMARO");
// What an unconfirmed save adds: the disk to look at, and a backup.
inline constexpr const char* DiskAndBackup =
    "Vérifiez le disque du dossier de données (branché, en bon état), et faites une sauvegarde (menu "
    "[Outils], Sauvegardes).";
// A save made whose journal's done mark the disk did not confirm (store::tellUnsureSavesThrough):
// the journal stays, and the next save or start writes its mark again first; after a power cut
// before then, the next start may say it taken back:
//   ENREGISTREMENT NON CONFIRMÉ
//   L'enregistrement est fait, mais le disque n'a pas confirmé la marque de fin de son journal
//   Journal-0123456789abcdef.jnl : erreur de lecture ou d'écriture sur le disque.
//   Le journal est gardé : le prochain enregistrement, ou le prochain démarrage, écrit cette marque
//   à nouveau avant toute autre chose.
//   Si l'ordinateur s'arrête avant, le prochain démarrage pourra dire cet enregistrement annulé :
//   vérifiez-le alors, et tapez-le à nouveau seulement s'il n'y est pas.
//   Vérifiez le disque du dossier de données (branché, en bon état), et faites une sauvegarde (menu
//   [Outils], Sauvegardes).
void SaveUnsure(const store::WriteResult& failure, const std::string& title = "TELMARO");
// A file saved alone whose folder the disk did not confirm (store::tellUnsureFilesThrough): the
// file is saved, but a power cut before the disk writes its folder would bring its old bytes back:
//   ENREGISTREMENT NON CONFIRMÉ
//   Le fichier Propos/Paramètres/Affichages.fic est enregistré, mais le disque n'a pas confirmé
//   l'avoir écrit dans son dossier : erreur de lecture ou d'écriture sur le disque.
//   Si l'ordinateur s'arrête avant de l'avoir écrit, ce fichier peut revenir à ce qu'il était avant
//   cet enregistrement : vérifiez-le alors, et refaites cet enregistrement s'il n'y est plus.
//   Vérifiez le disque … (DiskAndBackup).
void FileUnsure(const store::WriteResult& failure, const std::string& title = "TELMARO");
// What a save's journal adds to its words: the active window and the date and time,
// "fenêtre « Entrée d'un animal (Naissance) », le 20/03/2024 à 10:32" (store::describeSavesThrough).
std::string SaveContext();
// A window named as the manual shows it: its title without "Kelvane - TELMARO - ", the farm
// appended to it, the program's version or the clock a register ticks in it, blanks single
// ("Registre Reproduction").
std::string WindowName(const forms::Form& form);

// The message itself (lines joined by "\r"), for a window that words a question around it.
std::string NotSavedText(const store::WriteResult& result, const std::string& detail = {},
                         const std::string& refused = "enregistrement");

// A file of the data folder that is there but could not be read (store::tellUnreadFilesThrough: a
// read error, never fewer records), so that what the window shows is not taken for the farm's
// records and typed again; said once per file in each event that reads it (a read outside any
// event, a row drawn, is not said: the event that loaded the window said it):
//   LECTURE IMPOSSIBLE
//   Le fichier Identite/Identites.fic n'a pas pu être lu : erreur de lecture ou d'écriture sur le
//   disque.
//   Ce que les fenêtres montrent de ce fichier est incomplet, et rien n'y sera enregistré : ne tapez
//   rien à nouveau. Fermez le logiciel, copiez le dossier de données sur une autre clé ou un autre
//   disque, et faites vérifier le disque.
void FileUnread(const store::WriteResult& failure, const std::string& title = "TELMARO");
// Its text.
std::string FileUnreadText(const store::WriteResult& failure);
// A window that finds nothing to show says so (« Rien en fichier … », critical), unless a file
// read in this action could not be read: « LECTURE IMPOSSIBLE » said then that what is shown is
// incomplete, and nothing shown is not nothing there.
void NothingInFile(const std::string& text);

}  // namespace ui
