#pragma once
// A place of the data folder as a message names it to the person: the data folder itself, or a
// folder of its tree, with its whole path on the disk, so that the person can find it; a file by
// its path in the data folder. The whole path is written only into the sentences below, made
// here: nothing gives it out by itself, so no window holds the data folder's path as a text it
// could hand to a writer of its own (a save writes through store::Commit).
//   Place()                          le dossier de données /home/paul/TELMARO
//   Place("Agendas")                 le dossier Agendas (/home/paul/TELMARO/Agendas)
//   Place("Identite/Identites.fic")  le fichier Identite/Identites.fic
// A folder is the data folder or one of its tree (store::isKeptFolder); anything else is a file,
// a folder standing where a file of the program goes included.
#include <string>
#include <string_view>

namespace store {

class Place {
 public:
  Place() = default;  // the data folder
  // `relative` to the data folder, "/" or "\" separators (a failed write's WriteResult::file()).
  explicit Place(std::string_view relative);

  bool isDataFolder() const { return relative_.empty(); }
  bool isFolder() const;

  // ---- a failed or unconfirmed write of it -------------------------------------------------
  // Le dossier Agendas (/home/paul/TELMARO/Agendas) n'a pas été enregistré : <reason>.
  std::string notSaved(std::string_view reason) const;
  // le dossier Agendas (/home/paul/TELMARO/Agendas) n'a pas été écrit : <reason>.
  std::string notWritten(std::string_view reason) const;
  // Le fichier Identite/Identites.fic n'a pas pu être lu : <reason>.
  std::string notRead(std::string_view reason) const;
  // Le fichier Agendas/20240305.rtf est enregistré, mais le disque n'a pas confirmé l'avoir écrit
  // dans son dossier : <reason>.
  std::string writtenUnconfirmed(std::string_view reason) const;
  // The removal of a save's journal here the disk did not confirm: a folder is said with « dans »:
  //   l'effacement de son journal dans le dossier de données /home/paul/TELMARO : <reason>.
  //   l'effacement de son journal Journal-0123456789abcdef.jnl : <reason>.
  std::string journalRemovalUnconfirmed(std::string_view reason) const;
  // The done mark of a save's journal here the disk did not confirm, said the same way:
  //   la marque de fin de son journal Journal-0123456789abcdef.jnl : <reason>.
  std::string journalMarkUnconfirmed(std::string_view reason) const;

  // ---- the start -----------------------------------------------------------------------------
  // What stands where the program needs this place, and what the person does about it:
  //   Un fichier occupe la place du dossier Agendas : déplacez ou renommez le fichier
  //   /home/paul/TELMARO/Agendas
  std::string takenByAFile() const;
  //   Un dossier occupe la place du fichier Init.fic : déplacez ou renommez le dossier
  //   /home/paul/TELMARO/Init.fic
  std::string takenByAFolder() const;
  // The first start's set-up that failed on this place:
  //   Le dossier de données /home/paul/TELMARO n'a pas pu être préparé : le dossier Agendas
  //   (/home/paul/TELMARO/Agendas) n'a pas été enregistré : <reason>.
  // (the data folder itself: « … n'a pas pu être préparé : il n'a pas été enregistré : … »).
  std::string setUpFailed(std::string_view reason) const;
  // The sentences of the data folder itself (Place()):
  //   Le fichier Init.fic demande de préparer le dossier de données /home/paul/TELMARO comme au
  //   premier démarrage
  std::string setUpAsked() const;
  //   Le logiciel est déjà ouvert sur ce dossier de données :\r/home/paul/TELMARO
  std::string alreadyOpen() const;
  //   Le dossier de données ne peut pas être verrouillé :\r/home/paul/TELMARO
  std::string notLockable() const;

  // ---- a document of the data folder (Place("Aide_générale.pdf")) ----------------------------
  //   Le manuel d'utilisation est introuvable :\r/home/paul/TELMARO/Aide_générale.pdf
  std::string manualMissing() const;
  //   Le manuel d'utilisation n'a pas pu être ouvert :\r/home/paul/TELMARO/Aide_générale.pdf
  std::string manualNotOpened() const;

 private:
  std::string named() const;       // « le dossier Agendas (/home/…/Agendas) », « le fichier X »
  std::string namedFirst() const;  // the same at the start of a sentence
  std::string whole() const;       // the whole path on the disk, as the person finds it
  std::string relative_;           // as shown: "Propos/Animaux"
};

}  // namespace store
