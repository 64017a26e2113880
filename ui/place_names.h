#pragma once
// How a message names a file or a folder of the data folder, from its path there (as a failed
// write gives it, store::WriteResult::file()): a folder as a folder, with its whole path, so that
// the person can find it; a file by its path in the data folder.
//   ""                          le dossier de données /home/paul/TELMARO
//   "Agendas", "Propos/Animaux" le dossier Agendas (/home/paul/TELMARO/Agendas)
//   "Identite/Identites.fic"    le fichier Identite/Identites.fic
// A folder is the data folder or one of its tree (store::isKeptFolder); anything else is a file,
// a folder standing where a file of the program goes included.
#include <string>
#include <string_view>

namespace ui {

bool NamesFolder(std::string_view relative);
// The whole path of `relative` on the disk, as the person finds it ("/home/paul/TELMARO/Agendas").
std::string WholePath(std::string_view relative);
std::string PlaceName(std::string_view relative);
// The same at the start of a sentence: "Le dossier de données …", "Le fichier …".
std::string PlaceNameFirst(std::string_view relative);

}  // namespace ui
