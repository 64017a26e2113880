#pragma once
// What every settings file and reference list holds after installation: written by the first
// start and by the resets of the Initialisation menu.
#include <string>
#include <string_view>
#include <vector>

#include "store/files.h"
#include "store/records.h"

namespace app {

// One reference list and its installation content (records 1..n, nothing after the last).
struct InstalledList {
  std::string path;  // relative to the data root, "Propos/Animaux/Races.fic"
  std::vector<store::ReferenceListRecord> items;
};

// The 23 lists that receive content (Propos/Sanitaire/Batiments.fic receives none), in the order
// the first start writes them.
const std::vector<InstalledList>& installedLists();
// The list of that path; throws std::out_of_range for a path that has no installation content.
const InstalledList& installedList(std::string_view path);

// One value-line settings file and its installation values.
struct InstalledSettings {
  std::string path;
  std::vector<double> values;
};

// Affichages.fic, then the five column-settings files, in the order the first start writes them.
const std::vector<InstalledSettings>& installedDisplaySettings();
// The herd reference values (PropLait.fic) and the meat reference values (PropViande.fic).
const InstalledSettings& installedHerdReferenceValues();
const InstalledSettings& installedMeatReferenceValues();

// Writes one of them (numbers on one value line); false when it could not be written.
store::WriteResult writeInstalledSettings(const InstalledSettings& s);
store::WriteResult writeInstalledSettings(store::Commit& commit, const InstalledSettings& s);

// The lists, and the settings files, installed directly inside `folder` ("Propos/Animaux"), each
// in the order the first start writes them.
std::vector<const InstalledList*> installedListsIn(std::string_view folder);
std::vector<const InstalledSettings*> installedSettingsIn(std::string_view folder);

}  // namespace app
