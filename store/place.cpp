/*
 * Builds the French sentences that tell the person which file or folder a problem concerns. The
 * constructor stores the path in its shown form; named() then picks the wording for the data
 * folder, a folder of its tree or a file, and whole() supplies the path on the disk. The public
 * methods wrap these pieces around a reason given without its full stop, since the sentence adds
 * one.
 */
#include "store/place.h"

#include <filesystem>
#include <system_error>

#include "store/commit.h"
#include "store/files.h"

namespace store {

Place::Place(std::string_view relative) : relative_(shownPath(relative)) {}

bool Place::isFolder() const { return isDataFolder() || isKeptFolder(relative_); }

// Works on the path's text and the current directory, so it also gives a path for a place that
// does not exist.
std::string Place::whole() const {
  std::error_code ec;
  std::filesystem::path p = std::filesystem::absolute(pathOf(relative_), ec);
  // If the absolute path cannot be formed, the path as pathOf gives it is shown rather than
  // failing while an error is being reported.
  if (ec) p = pathOf(relative_);
  p = p.lexically_normal();
  // A path ending in a separator has no file name, so "/a/b/" becomes "/a/b"; a bare root is left
  // as it is.
  if (!p.has_filename() && p.has_parent_path() && p != p.root_path()) p = p.parent_path();
  return p.string();
}

std::string Place::named() const {
  // The data folder must be tested first, because isFolder() is true for it as well.
  if (isDataFolder()) return "le dossier de données " + whole();
  if (isFolder()) return "le dossier " + relative_ + " (" + whole() + ")";
  return "le fichier " + relative_;
}

std::string Place::namedFirst() const {
  std::string name = named();
  // Replacing one byte is enough because each wording of named() begins with a plain "l".
  name[0] = 'L';
  return name;
}

std::string Place::notSaved(std::string_view reason) const {
  return namedFirst() + " n'a pas été enregistré : " + std::string(reason) + ".";
}

std::string Place::notWritten(std::string_view reason) const {
  return named() + " n'a pas été écrit : " + std::string(reason) + ".";
}

std::string Place::writtenUnconfirmed(std::string_view reason) const {
  return namedFirst() + " est enregistré, mais le disque n'a pas confirmé l'avoir écrit dans son dossier : " +
         std::string(reason) + ".";
}

std::string Place::journalRemovalUnconfirmed(std::string_view reason) const {
  // The brackets around the choice are needed, since + binds tighter than ?:. A file appears here
  // as its bare path, without "le fichier".
  return "l'effacement de son journal " + (isFolder() ? "dans " + named() : relative_) + " : " +
         std::string(reason) + ".";
}

std::string Place::notRead(std::string_view reason) const {
  return namedFirst() + " n'a pas pu être lu : " + std::string(reason) + ".";
}

std::string Place::journalMarkUnconfirmed(std::string_view reason) const {
  return "la marque de fin de son journal " + (isFolder() ? "dans " + named() : relative_) + " : " +
         std::string(reason) + ".";
}

std::string Place::takenByAFile() const {
  return "Un fichier occupe la place du dossier " + relative_ + " : déplacez ou renommez le fichier " +
         whole();
}

std::string Place::takenByAFolder() const {
  return "Un dossier occupe la place du fichier " + relative_ + " : déplacez ou renommez le dossier " +
         whole();
}

std::string Place::setUpFailed(std::string_view reason) const {
  // The sentence opens with the data folder whatever place failed, hence the fresh Place(); when
  // that folder is itself the failed place, "il" avoids giving its path twice.
  return "Le dossier de données " + Place().whole() +
         " n'a pas pu être préparé : " + (isDataFolder() ? std::string("il") : named()) +
         " n'a pas été enregistré : " + std::string(reason) + ".";
}

std::string Place::setUpAsked() const {
  return "Le fichier Init.fic demande de préparer le dossier de données " + whole() +
         " comme au premier démarrage";
}

std::string Place::alreadyOpen() const {
  return "Le logiciel est déjà ouvert sur ce dossier de données :\r" + whole();
}

std::string Place::notLockable() const {
  return "Le dossier de données ne peut pas être verrouillé :\r" + whole();
}

std::string Place::manualMissing() const { return "Le manuel d'utilisation est introuvable :\r" + whole(); }

std::string Place::manualNotOpened() const {
  return "Le manuel d'utilisation n'a pas pu être ouvert :\r" + whole();
}

}  // namespace store
