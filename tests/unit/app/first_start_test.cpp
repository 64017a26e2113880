// A first start that cannot set its data folder up says which file and why, keeps nothing of the
// set-up and never opens the program on that folder; the farmer may try again. Once set up, no
// later start empties what was saved, and the manual comes back to a folder that lost it. A start
// told to set up a folder that holds a farm asks first, and keeps it unless told otherwise.
#include <gtest/gtest.h>

#include <cerrno>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/first_run.h"

#include "store/commit.h"
#include "store/folder_lock.h"
#include "tests/unit/app/program_fixture.h"
#include "ui/save_failure.h"
#include "ui/shared_window.h"

namespace {

namespace fs = std::filesystem;

class FirstStart : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    forms::rt().setFrontend(&seen_);
    forms::rt().setClock({2024, 3, 20}, base::Time{9, 0, 0});
  }
  bool opened() { return forms::rt().find(app::StartupForm) != nullptr && !forms::rt().ended(); }
  // Every file with its bytes and every folder ("Sanitaire/"), the lock file included: what a
  // start that opens nothing must leave as it found it.
  std::map<std::string, std::string> tree() {
    std::map<std::string, std::string> out;
    for (const auto& f : fs::recursive_directory_iterator(dir_)) {
      const std::string name = fs::relative(f.path(), dir_).generic_string();
      if (f.is_directory())
        out[name + "/"] = "";
      else
        out[name] = get(name);
    }
    return out;
  }
  void emptyFolder() {
    for (const auto& f : fs::directory_iterator(dir_)) fs::remove_all(f.path());
  }
  void restart() {
    forms::rt().end(false);
    store::unlockDataFolder();
    seen_.asked.clear();
    app::startProgram(dir_);
  }
  Recording seen_;
};

TEST_F(FirstStart, ASetUpThatFailsIsSaidAndAskedAgainAndOpensNothing) {
  put("Production", "un fichier à la place du dossier");
  const auto before = tree();
  // Réessayer with the obstacle still there, then Annuler.
  seen_.queue = {forms::mb::Retry, forms::mb::Cancel};
  app::startProgram(dir_);
  ASSERT_EQ(seen_.asked.size(), 2u);
  const std::string production = (dir_ / "Production").string();
  for (const forms::MessageBoxRequest& box : seen_.asked) {
    EXPECT_EQ(box.text, "PREMIER DÉMARRAGE IMPOSSIBLE\rLe dossier de données " + dir_.string() +
                            " n'a pas pu être préparé : le dossier Production (" + production +
                            ") n'a pas été enregistré : un élément du chemin n'est pas un dossier.\rRien "
                            "n'a été gardé de cette préparation.\rUn fichier occupe la place du dossier "
                            "Production : déplacez ou renommez le fichier " +
                            production +
                            ", puis choisissez Réessayer. Annuler ferme le logiciel et laisse le dossier tel "
                            "qu'il était.");
    EXPECT_EQ(box.buttons, forms::mb::RetryCancel);
  }
  EXPECT_FALSE(opened());
  // The flag still asks for the set-up; nothing else was kept: no folder, no manual, no lock file.
  EXPECT_EQ(tree(), before);

  // The obstacle gone, the next start sets the folder up whole and opens.
  fs::remove(dir_ / "Production");
  restart();
  EXPECT_TRUE(seen_.asked.empty());
  EXPECT_TRUE(opened());
  EXPECT_EQ(get("Init.fic"), "1\r\n");
  EXPECT_EQ(get("Production/CourLait.fic"), "0\r\n");
  EXPECT_EQ(get("Propos/Animaux/Races.fic").size(), 24u * 88);
}

TEST_F(FirstStart, ALaterStartKeepsWhatWasSavedAndDeliversTheManualAgain) {
  const fs::path program = dir_.parent_path() / (dir_.filename().string() + "-programme");
  fs::create_directories(program);
  std::ofstream(program / ui::ManualFile, std::ios::binary) << "%PDF manuel";
  forms::rt().setDeliveredFolder(program);
  app::startProgram(dir_);
  ASSERT_TRUE(opened());
  EXPECT_EQ(get(ui::ManualFile), "%PDF manuel");
  // What the farmer typed on the first day.
  put("ExplAdmin.fic", "\"GAEC des Prés\"" + std::string(18, ',') + "\r\n");
  put("Identite/CourIdentites.fic", "1\r\n");
  fs::remove(store::pathOf(ui::ManualFile));
  const auto typed = get("ExplAdmin.fic");
  restart();
  EXPECT_TRUE(opened());
  EXPECT_EQ(get("ExplAdmin.fic"), typed);
  EXPECT_EQ(get("Identite/CourIdentites.fic"), "1\r\n");
  EXPECT_EQ(get(ui::ManualFile), "%PDF manuel");
  forms::rt().setDeliveredFolder({});
  fs::remove_all(program);
}

// A save a power cut stopped is taken back whole at the next start, which says which one it was,
// in the window it was made in and when, so that the farmer types it again.
TEST_F(FirstStart, ASaveAPowerCutStoppedIsTakenBackAndSaidAtTheNextStart) {
  app::startProgram(dir_);
  ASSERT_TRUE(opened());
  const auto before = get("Identite/CourIdentites.fic");
  {
    store::Commit commit(store::SaveWords("l'enregistrement de l'animal FR 1234567890"));
    store::injectFault(store::Fault::Cut, 3, EIO);  // the journal, its count, the counter: nothing after
    EXPECT_TRUE(commit.writeCounter("Identite/CourIdentites.fic", 1));
    EXPECT_FALSE(commit.finish());
  }
  store::clearFault();
  EXPECT_EQ(get("Identite/CourIdentites.fic"), "1\r\n");
  restart();
  EXPECT_EQ(get("Identite/CourIdentites.fic"), before);
  ASSERT_EQ(seen_.asked.size(), 1u);
  const std::string caption = ui::WindowName(*forms::rt().find(app::StartupForm));
  EXPECT_EQ(
      seen_.asked[0].text,
      "ENREGISTREMENT ANNULÉ\rUn enregistrement interrompu (arrêt de l'ordinateur ou du logiciel) a été "
      "annulé en entier : l'enregistrement de l'animal FR 1234567890, fenêtre « " +
          caption + " », le 20/03/2024 à 09:00.\rIl n'a pas été fait : tapez-le à nouveau.");
}

// Each cause of a failed set-up gets its own advice, and whatever the cause the folder is left as
// it was: no folder made, no manual, no lock file once the program is closed.
TEST_F(FirstStart, AFailedSetUpAdvisesAfterItsCauseAndLeavesTheFolderAsItWas) {
  const fs::path program = dir_.parent_path() / (dir_.filename().string() + "-programme");
  fs::create_directories(program);
  std::ofstream(program / ui::ManualFile, std::ios::binary) << "%PDF manuel";
  forms::rt().setDeliveredFolder(program);
  struct Case {
    const char* cause;
    std::function<void()> obstacle;  // in the folder before the start
    std::function<void()> fault;     // the disk's answer during the start
    const char* said;                // the failure, from the file or folder named to the end of the reason
    std::string advice;
  };
  const auto none = [] {};
  const Case cases[] = {
      {"a folder where a file goes", [&] { put("Propos/Animaux/Races.fic/x", "là"); }, none,
       "le fichier Propos/Animaux/Races.fic n'a pas été enregistré : un dossier porte ce nom.",
       "Un dossier occupe la place du fichier Propos/Animaux/Races.fic : déplacez ou renommez le dossier " +
           (dir_ / "Propos/Animaux/Races.fic").string()},
      {"a file where a folder goes", [&] { put("Propos/Agendas", "là"); }, none,
       "le dossier Propos/Agendas (",
       "Un fichier occupe la place du dossier Propos/Agendas : déplacez ou "
       "renommez le fichier " +
           (dir_ / "Propos/Agendas").string()},
      {"a full disk", none, [] { store::injectFault(store::Fault::Write, 3, ENOSPC); },
       " n'a pas été enregistré : il n'y a plus de place sur le disque.",
       "Libérez de la place sur le disque du dossier de données"},
      {"a quota", none, [] { store::injectFault(store::Fault::Write, 1, EDQUOT); },
       " n'a pas été enregistré : le quota d'espace disque est atteint.",
       "Libérez de la place sur le disque du dossier de données"},
      {"a folder not to be written", none, [] { store::injectFault(store::Fault::Open, 2, EACCES); },
       " n'a pas été enregistré : l'accès est refusé.",
       "Donnez à votre compte le droit d'écrire dans le dossier de données et dans ses sous-dossiers"},
      {"a read-only disk", none, [] { store::injectFault(store::Fault::Open, 1, EROFS); },
       " n'a pas été enregistré : le disque est en lecture seule.",
       "Rendez le disque du dossier de données accessible en écriture (une clé ou une carte protégée, un "
       "disque monté en lecture seule)"},
      {"a failing disk", none, [] { store::injectFault(store::Fault::Sync, 1, EIO); },
       " n'a pas été enregistré : erreur de lecture ou d'écriture sur le disque.",
       "Vérifiez le disque du dossier de données (branché, en bon état)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cause);
    forms::rt().end(false);
    store::unlockDataFolder();
    emptyFolder();
    put("Init.fic", "0\r\n");
    c.obstacle();
    const auto before = tree();
    c.fault();
    seen_.queue = {forms::mb::Cancel};
    seen_.asked.clear();
    app::startProgram(dir_);
    store::clearFault();
    ASSERT_EQ(seen_.asked.size(), 1u);
    const std::string& text = seen_.asked[0].text;
    EXPECT_TRUE(text.starts_with("PREMIER DÉMARRAGE IMPOSSIBLE\rLe dossier de données " + dir_.string() +
                                 " n'a pas pu être préparé : "))
        << text;
    EXPECT_NE(text.find(c.said), std::string::npos) << text;
    EXPECT_TRUE(text.ends_with("\rRien n'a été gardé de cette préparation.\r" + c.advice +
                               ", puis choisissez Réessayer. Annuler ferme le logiciel et laisse le dossier "
                               "tel qu'il était."))
        << text;
    EXPECT_FALSE(opened());
    EXPECT_EQ(tree(), before);
  }
  forms::rt().setDeliveredFolder({});
  fs::remove_all(program);
}

// What Init.fic holds, on a new folder and on one that holds a farm. Asked for the set-up, a
// start on a farm asks first: Non (the proposed answer) keeps every byte and marks the set-up
// done, Oui sets the folder up. A flag that asks nothing (missing, empty, a folder in its place)
// touches nothing.
TEST_F(FirstStart, AFarmIsEmptiedOnlyWhenTheFarmerSaysSo) {
  struct Flag {
    const char* name;
    const char* content;  // nullptr: none; "/": a folder in its place
    bool asks;            // the set-up
  };
  const Flag flags[] = {
      {"0", "0\r\n", true}, {"a word", "Bonjour\r\n", true}, {"missing", nullptr, false},
      {"empty", "", false}, {"a folder", "/", false},
  };
  const auto putFlag = [&](const Flag& f) {
    fs::remove_all(dir_ / "Init.fic");
    if (!f.content) return;
    if (std::string(f.content) == "/")
      fs::create_directories(dir_ / "Init.fic" / "x");
    else
      put("Init.fic", f.content);
  };
  const auto farm = [&] {
    ASSERT_TRUE(app::InitialiseDataTree());
    put("ExplAdmin.fic", "\"GAEC des Prés\"" + std::string(18, ',') + "\r\n");
    put("Identite/Identites.fic", std::string(200, 'a'));
    put("Identite/CourIdentites.fic", "1\r\n");
    put("Agendas/Agenda.fic", std::string(100, 'b'));
  };
  struct Answer {
    const char* name;
    std::deque<int> queue;  // empty: the proposed answer
    bool setUp;
  };
  const Answer answers[] = {
      {"proposed", {}, false}, {"Non", {forms::mb::No}, false}, {"Oui", {forms::mb::Yes}, true}};
  for (const Flag& flag : flags) {
    SCOPED_TRACE(flag.name);
    {
      SCOPED_TRACE("a new folder");
      forms::rt().end(false);
      store::unlockDataFolder();
      emptyFolder();
      putFlag(flag);
      const auto before = tree();
      seen_.asked.clear();
      app::startProgram(dir_);
      EXPECT_TRUE(seen_.asked.empty());
      EXPECT_TRUE(opened());
      if (flag.asks) {
        EXPECT_EQ(get("Init.fic"), "1\r\n");
        EXPECT_EQ(get("Identite/CourIdentites.fic"), "0\r\n");
      } else {
        auto now = tree();
        now.erase(store::FolderLockFile);
        EXPECT_EQ(now, before);
      }
    }
    for (const Answer& answer : answers) {
      SCOPED_TRACE(std::string("a farm, ") + answer.name);
      forms::rt().end(false);
      store::unlockDataFolder();
      emptyFolder();
      farm();
      putFlag(flag);
      const auto before = tree();
      seen_.asked.clear();
      seen_.queue = answer.queue;
      app::startProgram(dir_);
      EXPECT_TRUE(opened());
      auto now = tree();
      now.erase(store::FolderLockFile);
      if (!flag.asks) {
        EXPECT_TRUE(seen_.asked.empty());
        EXPECT_EQ(now, before);
        continue;
      }
      ASSERT_EQ(seen_.asked.size(), 1u);
      const forms::MessageBoxRequest& question = seen_.asked[0];
      EXPECT_EQ(
          question.text,
          "DOSSIER DÉJÀ UTILISÉ\rLe fichier Init.fic demande de préparer le dossier de données " +
              dir_.string() +
              " comme au premier démarrage, mais ce dossier contient déjà les enregistrements d'une "
              "exploitation.\rLa préparation les effacerait : le registre des animaux, les lots et leurs "
              "mouvements, la reproduction, le sanitaire, le lait, la viande, l'agenda et ses notes, les "
              "carnets d'adresses, les catalogues et la fiche d'exploitation ; les listes de référence et "
              "les réglages reviendraient à ceux de l'installation.\r \rEffacer ces enregistrements et "
              "préparer le dossier ?\rNon garde tous les fichiers et ouvre l'exploitation.");
      EXPECT_EQ(question.buttons, forms::mb::YesNo);
      EXPECT_EQ(question.icon, forms::mb::Question);
      EXPECT_EQ(question.defaultButton, 2);
      EXPECT_EQ(question.title, "Premier démarrage");
      EXPECT_EQ(get("Init.fic"), "1\r\n");
      if (answer.setUp) {
        EXPECT_FALSE(exists("Identite/Identites.fic"));
        EXPECT_FALSE(exists("Agendas/Agenda.fic"));
        EXPECT_EQ(get("ExplAdmin.fic"), std::string(18, ',') + "\r\n");
      } else {
        auto kept = before;
        kept.erase("Init.fic/x");
        kept.erase("Init.fic/");
        kept["Init.fic"] = "1\r\n";
        EXPECT_EQ(now, kept);
      }
      // Asked once: the next start opens the farm without a word.
      restart();
      EXPECT_TRUE(seen_.asked.empty());
    }
  }
}

// Non, and Init.fic cannot be rewritten: said, the farm opens as it is, the question comes again.
TEST_F(FirstStart, AKeptFarmWhoseFlagCannotBeWrittenIsSaidAndOpens) {
  ASSERT_TRUE(app::InitialiseDataTree());
  put("Identite/Identites.fic", std::string(200, 'a'));
  const auto before = files();
  seen_.queue = {forms::mb::No};
  store::injectFault(store::Fault::Open, 1, ENOSPC);
  app::startProgram(dir_);
  store::clearFault();
  EXPECT_TRUE(opened());
  ASSERT_EQ(seen_.asked.size(), 2u);
  EXPECT_EQ(
      seen_.asked[1].text,
      "ENREGISTREMENT IMPOSSIBLE\rLe fichier Init.fic n'a pas été enregistré : il n'y a plus de place sur le "
      "disque.\rLe logiciel s'ouvre sur le dossier tel qu'il est ; la même question reviendra au prochain "
      "démarrage.");
  auto now = files();
  now.erase(store::FolderLockFile);
  EXPECT_EQ(now, before);
  restart();
  EXPECT_EQ(seen_.asked.size(), 1u);
}

}  // namespace
