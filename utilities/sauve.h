#pragma once
// The backup: copies the five data folders, and the files of the working directory itself, to
// a folder RERUDERURA at the root of the drive chosen in the drive list, after checking that the
// drive can be written to and that the copy would not land inside the data. Each folder receives
// its Sauve.bat, the copy command as it would be typed, all five as one save before the first copy;
// the copy itself is done by the program. One message tells what was copied.
#include <filesystem>
#include <string>

#include "forms/forms.h"

namespace utilities {

class Sauve : public forms::Form {
 public:
  static constexpr const char* FormName = "Sauve";
  Sauve();

  forms::Label& Label1;  // "Lecteur de sauvegarde"
  forms::DriveList& Drive1;
  forms::Label& Label3;
  forms::Label& Label2;            // the warning
  forms::Label& Label4;            // the target
  forms::CommandButton& Command1;  // "Lancer la sauvegarde"

  std::string BackupDrive;  // the drive letter in capitals, for a drive named by its letter

  void Form_Load() override;
  void Drive1_Change();
  void Command1_Click();

 private:
  void takeDrive();
};

// The data folders, in the order they are copied.
inline constexpr const char* BackupFolders[] = {"Agendas", "Identite", "Production", "Propos", "Sanitaire"};

// Whether a file of the data folder stays out of the backup: a temporary file (a write under way
// or cut), a save's journal (live: restored with the data it was copied with, or with a later
// backup's, it would put old bytes back over them) or one a start set aside for a person to look
// at ("Journal-<nonce>.jnl.ecarte-20261213-184500"), which stays in the data folder.
bool leftOutOfBackup(const std::filesystem::path& file);

// Copies `from` with its subfolders (empty ones too) into `to`, replacing the files there, but for
// those left out of the backup; the journal copies an earlier backup left in `to` are removed.
// Returns the first error met (the copy goes on past it); none when everything was copied.
// `unconfirmed` receives the first sync of a folder of `to` the disk did not confirm (a copied
// file's new name, or a folder made there), and is never cleared by a later one.
std::error_code copyTree(const std::filesystem::path& from, const std::filesystem::path& to,
                         std::error_code& unconfirmed);

// What the backup's message adds when the key did not confirm a folder copied.
// What the report adds when something is NON COPIÉ: the key holds a mix of this copy and the last
// one, so the farmer knows what to do and keeps a whole copy elsewhere.
inline constexpr const char* NotCopiedAdvice =
    "Ce qui est NON COPIÉ n'est pas sur la clé : la sauvegarde y est incomplète, faite en partie de la "
    "précédente. Réglez la cause donnée (place sur la clé, clé rebranchée ou protégée en écriture), puis "
    "relancez la sauvegarde ; si c'est une erreur de lecture, copiez plutôt le dossier de données sur une "
    "autre clé, faites vérifier le disque, et gardez la clé de la sauvegarde précédente telle quelle.";
inline constexpr const char* UnconfirmedCopies =
    "Ce qui est NON CONFIRMÉ a été copié, mais la clé n'a pas confirmé l'avoir écrit : retirée ou privée "
    "de courant avant de l'écrire, elle peut le perdre. Relancez la sauvegarde, sans retirer la clé avant "
    "son message ; si la clé ne confirme toujours pas, sauvegardez sur une autre clé.";

}  // namespace utilities
