/*
 * Turns a path relative to the data folder into the French words a message shows, the folder test
 * choosing the wording.
 */
#include "ui/place_names.h"

#include <filesystem>

#include "store/commit.h"
#include "store/files.h"

namespace ui {

bool NamesFolder(std::string_view relative) {
  const std::string shown = store::shownPath(relative);
  return shown.empty() || store::isKeptFolder(shown);
}

std::string WholePath(std::string_view relative) {
  std::error_code ec;
  std::filesystem::path p = std::filesystem::absolute(store::pathOf(relative), ec);
  if (ec) p = store::pathOf(relative);
  p = p.lexically_normal();
  // A path ending in a separator has an empty last part, so its parent is the same folder without
  // the separator; a root stays whole.
  if (!p.has_filename() && p.has_parent_path() && p != p.root_path()) p = p.parent_path();
  return p.string();
}

std::string PlaceName(std::string_view relative) {
  const std::string shown = store::shownPath(relative);
  if (shown.empty()) return "le dossier de données " + WholePath(shown);
  if (NamesFolder(shown)) return "le dossier " + shown + " (" + WholePath(shown) + ")";
  return "le fichier " + shown;
}

std::string PlaceNameFirst(std::string_view relative) {
  std::string name = PlaceName(relative);
  name[0] = 'L';
  return name;
}

}  // namespace ui
