#include "utilities/sauve.h"

#include <unistd.h>

#include <cctype>
#include <vector>

#include "base/codepage.h"
#include "store/commit.h"
#include "store/data_tree.h"
#include "store/files.h"
#include "store/folder_lock.h"
#include "ui/save_failure.h"
#include "ui/shared_window.h"

namespace utilities {

namespace fs = std::filesystem;

namespace {

constexpr const char* kTitle = "Sauvegardes";
constexpr const char* kBackupFolder = "RERUDERURA";

bool isDriveLetter(const std::string& item) {
  return item.size() >= 2 && std::isalpha(static_cast<unsigned char>(item[0])) && item[1] == ':';
}

// The folder the chosen drive item stands for.
fs::path driveRootOf(const std::string& item) {
  if (isDriveLetter(item) && forms::rt().driveRoot(item) == fs::path(item)) return {};  // no such drive here
  return forms::rt().driveRoot(item);
}

bool writable(const fs::path& folder) {
  std::error_code ec;
  return !folder.empty() && fs::is_directory(folder, ec) && ::access(folder.c_str(), W_OK) == 0;
}

// Whether `inner` is `outer` or lies inside it.
bool within(const fs::path& inner, const fs::path& outer) {
  std::error_code ec;
  const fs::path a = fs::weakly_canonical(inner, ec);
  const fs::path b = fs::weakly_canonical(outer, ec);
  auto i = a.begin();
  for (auto o = b.begin(); o != b.end(); ++o, ++i) {
    if (o->empty()) continue;  // a trailing separator
    if (i == a.end() || *i != *o) return false;
  }
  return true;
}

std::string reasonOf(const std::error_code& ec) { return store::reasonText(ec.value()); }

std::error_code errorOf(int error) {
  return error == 0 ? std::error_code() : std::error_code(error, std::generic_category());
}

// The first sync the key did not confirm is kept: a later one that succeeds proves nothing of it.
void keepFirst(std::error_code& unconfirmed, int error) {
  if (error != 0 && !unconfirmed) unconfirmed = errorOf(error);
}

// A file copied beside its earlier copy and put in its place only when whole: a key that fills up
// keeps its last good copy.
std::error_code copyOne(const fs::path& from, const fs::path& to, std::error_code& unconfirmed) {
  int notConfirmed = 0;
  const int error = store::copyFileWhole(from, to, notConfirmed);
  keepFirst(unconfirmed, notConfirmed);
  return errorOf(error);
}

// Makes `folder` and the missing folders above it, each synced in its parent once made, so that a
// key pulled out does not lose a folder said copied.
std::error_code makeFolders(const fs::path& folder, std::error_code& unconfirmed) {
  std::error_code ec;
  std::vector<fs::path> missing;
  for (fs::path f = folder; !f.empty() && !fs::exists(f, ec); f = f.parent_path()) {
    missing.push_back(f);
    if (f == f.parent_path()) break;
  }
  fs::create_directories(folder, ec);
  if (ec) return ec;
  for (auto f = missing.rbegin(); f != missing.rend(); ++f)
    keepFirst(unconfirmed, store::syncFolder(f->parent_path()));
  return {};
}

// A save's journal, of any form: "Journal-<nonce>.jnl" at the top, the earlier versions'
// "Journal.jnl", "Identite/MvtLots.jnl" and "Identite/NvAnimal.jnl".
bool isLiveJournal(const std::string& name) { return name.size() > 4 && name.ends_with(".jnl"); }

// One set aside by a start that refused it ("Journal-<nonce>.jnl.ecarte-20261213-184500").
bool isSetAsideJournal(const std::string& name) {
  return store::isJournalSetAside(name) || name.find(".jnl.ecarte-") != std::string::npos;
}

// The journal copies an earlier backup left in `folder` of the key go: restored with the data
// of a later backup, one would put its old bytes back over that data. Its removal is synced.
std::error_code dropJournalCopies(const fs::path& folder, std::error_code& unconfirmed) {
  std::error_code first, ec;
  bool removed = false;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code step;
    if (!isLiveJournal(it->path().filename().string()) || it->is_directory(step)) continue;
    if (fs::remove(it->path(), step)) removed = true;
    if (step && !first) first = step;
  }
  if (removed) keepFirst(unconfirmed, store::syncFolder(folder));
  return first;
}

}  // namespace

bool leftOutOfBackup(const fs::path& file) {
  const std::string name = file.filename().string();
  return store::isTemporaryFile(file) || isLiveJournal(name) || isSetAsideJournal(name);
}

std::error_code copyTree(const fs::path& from, const fs::path& to, std::error_code& unconfirmed) {
  std::error_code first, ec = makeFolders(to, unconfirmed);
  if (ec) return ec;
  fs::directory_iterator it(from, ec), end;
  if (ec) return ec;
  first = dropJournalCopies(to, unconfirmed);
  for (; it != end; it.increment(ec)) {
    const fs::path target = to / it->path().filename();
    std::error_code step;
    // A write under way or cut, a save's journal: not data.
    if (leftOutOfBackup(it->path()) && !it->is_directory(step)) continue;
    if (it->is_directory(step))
      step = copyTree(it->path(), target, unconfirmed);
    else
      step = copyOne(it->path(), target, unconfirmed);
    if (step && !first) first = step;
  }
  if (ec && !first) first = ec;
  return first;
}

Sauve::Sauve()
    : forms::Form(FormName),
      Label1(add<forms::Label>("Label1")),
      Drive1(add<forms::DriveList>("Drive1")),
      Label3(add<forms::Label>("Label3")),
      Label2(add<forms::Label>("Label2")),
      Label4(add<forms::Label>("Label4")),
      Command1(add<forms::CommandButton>("Command1")) {
  setCaption(kTitle);
  move(0, 0, 4575, 4215);
  Label1.setCaption("Lecteur de sauvegarde");
  Label1.setAlignment(forms::Align::Center);
  Label1.move(120, 120, 4335, 255);
  Drive1.move(120, 480, 4335, 315);
  Drive1.onChange = [this] { Drive1_Change(); };
  Label3.setCaption("Pour graver vos sauvegardes sur cédérom, utilisez votre logiciel de gravure");
  Label3.wordWrap = true;
  Label3.setAlignment(forms::Align::Center);
  Label3.move(120, 960, 4335, 495);
  Label2.setCaption(std::string(14, ' ') + "ATTENTION !!!" + std::string(20, ' ') +
                    "Tous les fichiers du dossier ci-dessous vont être remplacés");
  Label2.wordWrap = true;
  Label2.setAlignment(forms::Align::Center);
  Label2.setFontBold(true);
  Label2.setForeColor(forms::RGB(255, 0, 0));
  Label2.move(120, 1560, 4335, 975);
  Label4.setAlignment(forms::Align::Center);
  Label4.setFontBold(true);
  Label4.setBackColor(forms::RGB(255, 128, 0));
  Label4.move(120, 2640, 4335, 375);
  Command1.setCaption("Lancer la sauvegarde");
  Command1.move(840, 3240, 2895, 615);
  Command1.onClick = [this] { Command1_Click(); };
}

void Sauve::takeDrive() {
  const std::string item = Drive1.drive();
  if (isDriveLetter(item)) {
    BackupDrive = std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(item[0]))));
    Label4.setCaption(BackupDrive + ":\\" + kBackupFolder + "\\");
  } else {
    BackupDrive.clear();
    std::string folder = item;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    if (folder == "/") folder.clear();
    Label4.setCaption(folder + "/" + kBackupFolder + "/");
  }
}

void Sauve::Form_Load() {
  ui::KeepOnTop(*this);
  move(8000, top());
  if (!Drive1.drives.empty()) Drive1.setDrive(Drive1.drives.front());
  takeDrive();
}

void Sauve::Drive1_Change() { takeDrive(); }

void Sauve::Command1_Click() {
  const std::string shown = Label4.caption();
  const std::string item = Drive1.drive();
  const fs::path root = driveRootOf(item);
  const fs::path target = root / kBackupFolder;

  // Nothing is written before the target is known to be sound.
  if (!writable(root)) {
    forms::MsgBox("Le lecteur " + shown + " n'est pas accessible en écriture\rSauvegarde impossible",
                  forms::mb::Critical, kTitle);
    return;
  }
  for (const char* folder : BackupFolders) {
    if (within(target, store::pathOf(folder))) {
      forms::MsgBox("Le dossier " + shown + " est dans les données du logiciel\rSauvegarde impossible",
                    forms::mb::Critical, kTitle);
      return;
    }
  }

  // What an earlier backup cut by a power failure left half copied on the key goes first.
  store::removeInterruptedTemporaries(target);

  // The five copy commands are one save, written before any copy: a power cut leaves every folder
  // with its old command or every folder with the new one. When they cannot be written, nothing is
  // copied and the folder whose command failed says why.
  store::WriteResult scripts;
  bool putBackFailed = false;
  {
    store::Commit commit(store::SaveWords("les commandes de sauvegarde vers " + shown));
    scripts = commit.refusal();
    std::vector<std::string> commands;
    for (const char* folder : BackupFolders)
      commands.push_back(std::string(folder) + "/" + store::BackupBatchFile);
    commit.keepAhead(commands);  // the five old commands in one journal write
    for (const char* folder : BackupFolders) {
      if (!scripts) break;
      // The copy command as it is typed where drives have letters: kept byte for byte.
      const std::string command = "xcopy *.* " + shown + folder + "\\/y/s/e\r\n";
      scripts =
          commit.replaceFile(std::string(folder) + "/" + store::BackupBatchFile, base::toCp1252(command));
    }
    if (scripts) scripts = commit.finish();
    putBackFailed = commit.putBackFailed();
  }
  if (!scripts) {
    bool named = false;
    for (const char* folder : BackupFolders)
      named = named || scripts.file().starts_with(std::string(folder) + "/");
    std::string report = "Sauvegarde dans " + shown;
    for (const char* folder : BackupFolders) {
      report += "\r" + std::string(folder) + " : NON COPIÉ";
      if (!named || scripts.file().starts_with(std::string(folder) + "/")) report += " - " + scripts.reason();
    }
    report += "\rFichiers du dossier de travail : NON COPIÉS";
    report += std::string("\r") + NotCopiedAdvice;
    if (putBackFailed) report += std::string("\r") + ui::TakenBackAtNextStart;
    forms::MsgBox(report, forms::mb::Critical, kTitle);
    Unload();
    return;
  }

  // A folder copied whose writing the key did not confirm (a sync that failed) is not said copied.
  std::string report = "Sauvegarde dans " + shown;
  bool allCopied = true, allConfirmed = true;
  for (const char* folder : BackupFolders) {
    std::string line = std::string(folder) + " : ";
    std::error_code unconfirmed;
    if (std::error_code ec = copyTree(store::pathOf(folder), target / folder, unconfirmed)) {
      line += "NON COPIÉ - " + reasonOf(ec);
      allCopied = false;
    } else if (unconfirmed) {
      line += "NON CONFIRMÉ - " + reasonOf(unconfirmed);
      allConfirmed = false;
    } else {
      line += "copié";
    }
    report += "\r" + line;
  }

  // The files of the working directory itself (farm identity, first-run flag...) go to the top.
  std::error_code unconfirmed;
  std::error_code ec, first = makeFolders(target, unconfirmed);
  if (!first) first = dropJournalCopies(target, unconfirmed);
  for (fs::directory_iterator it(store::root(), ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code step;
    // The folder's lock belongs to the running program, not to its data; a save's journal, under
    // way or set aside by a start, is not data either.
    if (!it->is_regular_file(step) || leftOutOfBackup(it->path()) || store::isFolderLockFile(it->path()))
      continue;
    step = copyOne(it->path(), target / it->path().filename(), unconfirmed);
    if (step && !first) first = step;
  }
  if (ec && !first) first = ec;
  if (first) {
    allCopied = false;
    report += "\rFichiers du dossier de travail : NON COPIÉS - " + reasonOf(first);
  } else if (unconfirmed) {
    allConfirmed = false;
    report += "\rFichiers du dossier de travail : NON CONFIRMÉS - " + reasonOf(unconfirmed);
  } else {
    report += "\rFichiers du dossier de travail : copiés";
  }
  if (!allCopied) report += std::string("\r") + NotCopiedAdvice;
  if (!allConfirmed) report += std::string("\r") + UnconfirmedCopies;

  forms::MsgBox(report, allCopied && allConfirmed ? forms::mb::Information : forms::mb::Critical, kTitle);
  Unload();
}

FORMS_REGISTER(Sauve);

}  // namespace utilities
