#include "shell/shell.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QTranslator>
#include <QUrl>
#include <algorithm>
#include <iostream>

#include "base/mapped_blocks.h"
#include "shell/control_view.h"
#include "shell/form_window.h"
#include "shell/press_watch.h"
#include "shell/print_job.h"
#include "shell/qt_bridge.h"
#include "shell/whole_text_box.h"

namespace shell {

using forms::rt;

QString useDesktopSizedOffscreenScreen() {
  if (qgetenv("QT_QPA_PLATFORM") != "offscreen") return {};
  QString screen = QDir::temp().filePath(
      QString("telmaro-screen-%1.json").arg(QString::number(QCoreApplication::applicationPid())));
  QFile file(screen);
  if (file.open(QIODevice::WriteOnly))
    file.write(R"({"screens": [{"name": "desktop", "x": 0, "y": 0, "width": 1920, "height": 1200,
                  "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
  file.close();
  qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + screen).toLocal8Bit());
  return screen;
}

bool speakFrench() {
  QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
  bool loaded = false;
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  for (const char* catalogue : {"qtbase_fr", "qt_fr"}) {
    auto* t = new QTranslator(QCoreApplication::instance());
    if (t->load(QString::fromLatin1(catalogue), folder)) {
      QCoreApplication::installTranslator(t);
      loaded = true;
    } else {
      delete t;
    }
  }
  return loaded;
}

Shell::Shell(std::string mainForm) : mainForm_(std::move(mainForm)), memoryRest_(new QTimer) {
  onProgramEnded = [] { QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); }); };
#if defined(__GLIBC__)
  // A window's blocks of megabytes (other than a register's blocks of slots, in mappings of their
  // own: base/mapped_blocks.h) are taken from the program's heap, not mapped apart: mapped apart,
  // a block went back to the system the moment its window closed, and the window opened again
  // paid for every page of it afresh. Nor is the heap's top given back as soon as it is free: all
  // of it goes back once the program rests.
  mallopt(M_MMAP_THRESHOLD, LargestHeapBlock);
  mallopt(M_TRIM_THRESHOLD, HeapTopKept);
#endif
  if (qobject_cast<QApplication*>(QCoreApplication::instance()))
    pressWatch_ = std::make_unique<PressWatch>(*this);
  stake_ = new QTimer;
  stake_->setSingleShot(true);
  stake_->setInterval(StakeMs);
  QObject::connect(stake_, &QTimer::timeout, stake_, [this] { stakeSettled(); });
  memoryRest_->setSingleShot(true);
  memoryRest_->setInterval(MemoryRestMs);
  QObject::connect(memoryRest_, &QTimer::timeout, memoryRest_, [this] {
    memoryFreed_ = false;
    giveMemoryBack();
  });
}

// The memory the closed windows freed goes back to the system: the heap's free pages, by its
// allocator, and the blocks of megabytes kept for the windows opened next.
void Shell::giveMemoryBack() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
  base::giveBackKeptBlocks();
}

Shell::~Shell() {
  pressWatch_.reset();
  delete stake_;
  delete memoryRest_;
  for (auto& [t, q] : timers_) delete q;
  for (auto& [name, w] : windows_) delete w.data();
  for (const QPointer<FormWindow>& w : leaving_) delete w.data();
  if (&rt().frontend() == this) rt().setFrontend(nullptr);
}

void Shell::input(const std::function<void()>& action) {
  if (depth_ > 0 || syncing_) return;
  ++depth_;
  try {
    action();
  } catch (const std::exception& e) {
    std::cerr << "telmaro: " << e.what() << '\n';
  }
  --depth_;
  sync();
}

FormWindow* Shell::windowOf(const std::string& formName) const {
  auto it = windows_.find(formName);
  return it == windows_.end() ? nullptr : it->second.data();
}

FormWindow& Shell::windowFor(forms::Form& f) {
  auto it = windows_.find(f.name());
  if (it != windows_.end() && it->second && it->second->form() == &f) return *it->second;
  if (it != windows_.end() && it->second) {
    it->second->retire();
    it->second->deleteLater();
    leaving_.push_back(it->second);
  }
  // Other windows are owned by the main window, so they stay above it.
  QWidget* owner = nullptr;
  if (f.name() != mainForm_)
    if (FormWindow* main = windowOf(mainForm_); main && main->form()) owner = main;
  auto* w = new FormWindow(*this, f, owner);
  windows_[f.name()] = w;
  return *w;
}

void Shell::sync() {
  if (syncing_) return;
  syncing_ = true;
  std::erase_if(leaving_, [](const QPointer<FormWindow>& w) { return w.isNull(); });
  // Windows of forms that are gone.
  for (auto it = windows_.begin(); it != windows_.end();) {
    FormWindow* w = it->second.data();
    if (!w) {
      it = windows_.erase(it);
      continue;
    }
    if (w->form() && rt().find(it->first) != w->form()) w->retire();
    if (!w->form()) {
      w->hide();
      w->deleteLater();
      leaving_.push_back(w);
      it = windows_.erase(it);
      continue;
    }
    ++it;
  }
  const std::vector<forms::Form*> shown = rt().shownForms();
  // The main window first, so the others can be owned by it.
  std::vector<forms::Form*> order = shown;
  std::stable_partition(order.begin(), order.end(),
                        [this](forms::Form* f) { return f->name() == mainForm_; });
  for (forms::Form* f : order) {
    FormWindow& w = windowFor(*f);
    if (w.isVisible())
      w.sync();
    else
      w.open();
    hadWindows_ = true;
  }
  for (auto& [name, w] : windows_) {
    if (!w || !w->form()) continue;
    if (std::find(shown.begin(), shown.end(), w->form()) == shown.end()) {
      if (w->isVisible()) w->hide();
    }
  }
  syncFocus();
  syncTimers();
  syncing_ = false;
  // Every form unloaded without an End: the program is over all the same.
  if (hadWindows_ && !endReported_ && rt().loadedForms().empty()) {
    endReported_ = true;
    if (onProgramEnded) onProgramEnded();
  }
}

void Shell::syncFocus() {
  forms::Form* active = rt().activeForm();
  FormWindow* w = active ? windowOf(active->name()) : nullptr;
  if (!w || w->form() != active || !w->isVisible()) {
    lastActive_ = active;
    return;
  }
  if (active != lastActive_) {
    lastActive_ = active;
    lastFocus_ = nullptr;
    pressesOutside_.clear();  // presses before the program asked are no answer to it
    pressedFrame_ = nullptr;
    pressedSinceAsked_ = false;
    askedForWindow();
    w->activateForRuntime();
  }
  forms::Control* ac = active->activeControl();
  if (ac != lastFocus_) {
    lastFocus_ = ac;
    if (ControlView* v = w->viewOf(ac); v && v->focusWidget())
      v->focusWidget()->setFocus(Qt::OtherFocusReason);
  }
}

void Shell::syncTimers() {
  const std::vector<forms::Timer*> running = runTimers ? rt().runningTimers() : std::vector<forms::Timer*>{};
  for (auto it = timers_.begin(); it != timers_.end();) {
    if (std::find(running.begin(), running.end(), it->first) == running.end()) {
      it->second->stop();
      it->second->deleteLater();
      it = timers_.erase(it);
    } else {
      ++it;
    }
  }
  for (forms::Timer* t : running) {
    QTimer*& q = timers_[t];
    if (!q) {
      q = new QTimer();
      QObject::connect(q, &QTimer::timeout, q, [this, t] {
        if (depth_ > 0) return;
        const auto now = rt().runningTimers();
        if (std::find(now.begin(), now.end(), t) == now.end()) return;
        input([t] { rt().tick(*t); });
      });
    }
    if (q->interval() != t->interval) q->setInterval(t->interval);
    if (!q->isActive()) q->start();
  }
}

void Shell::windowActivated(FormWindow& w) {
  if (depth_ > 0 || syncing_ || !w.form()) return;
  forms::Form* f = w.form();
  if (rt().activeForm() == f || !f->visible()) return;
  lastActive_ = f;             // the user chose it: no need to raise it again
  pressedSinceAsked_ = false;  // the press that chose it is no answer to what comes after
  input([f] { rt().activate(*f); });
}

void Shell::desktopActivated(FormWindow& w) {
  forms::Form* f = w.form();
  if (!f) return;
  if (rt().activeForm() == f) {
    // The window asked for came: after a press on another window's frame meanwhile, late.
    if (FormWindow* chosen = pressedFrame_; chosen && chosen != &w && !pressesOutside_.empty())
      QTimer::singleShot(0, chosen, [this, chosen] {
        if (pressedFrame_ == chosen) choseWhileArriving(*chosen);
      });
    else
      pressedFrame_ = nullptr;
    return;
  }
  forms::Form* asked = rt().activeForm();
  FormWindow* askedWindow = asked ? windowOf(asked->name()) : nullptr;
  const bool askedShown = askedWindow && askedWindow->form() == asked && askedWindow->isVisible();
  // Without the X server's presses, any press of the person's since the program asked: the person
  // is at the keyboard and the mouse, and may have pressed a title bar or Alt+Tab unheard. With
  // them, once the window asked for is no longer at stake, nothing is listened to and the
  // activation is the person's.
  const bool pressed = !pressesOutside_.empty() || (!rawPressesWatched_ && pressedSinceAsked_) ||
                       (rawPressesWatched_ && !atStake_);
  if (pressed || !askedShown) {
    pressesOutside_.clear();
    pressedFrame_ = nullptr;
    windowActivated(w);
  } else {
    QTimer::singleShot(0, &w, [this] { keepActiveWindow(); });
  }
}

void Shell::askedForWindow() {
  atStake_ = true;
  if (pressWatch_) pressWatch_->listen(true);
  stake_->start();
}

void Shell::stakeSettled() {
  atStake_ = false;
  if (pressWatch_) pressWatch_->listen(false);
  pressesOutside_.clear();
  pressedFrame_ = nullptr;
}

void Shell::pressedOutside(std::uint32_t time, FormWindow* on) {
  if (pressesOutside_.size() >= 16) pressesOutside_.erase(pressesOutside_.begin());
  pressesOutside_.push_back(time);
  // The window asked for is on its way while the desktop still has another window of the program
  // active (its activation has not come).
  const forms::Form* asked = rt().activeForm();
  auto* active = dynamic_cast<FormWindow*>(QApplication::activeWindow());
  const bool arriving = asked && (!active || active->form() != asked);
  pressedFrame_ = arriving && on && on->form() && on->form() != asked ? on : nullptr;
  // On the frame of the window the desktop has active: no activation will come to tell of it.
  if (pressedFrame_ && on == active)
    QTimer::singleShot(0, on, [this, on] {
      if (pressedFrame_ == on) choseWhileArriving(*on);
    });
}

void Shell::choseWhileArriving(FormWindow& w) {
  pressedFrame_ = nullptr;
  pressesOutside_.clear();
  forms::Form* f = w.form();
  if (depth_ > 0 || syncing_ || !f || !f->visible() || !w.isVisible() || rt().activeForm() == f) return;
  // The shell asks the desktop for it again once the run time made it the active window.
  lastActive_ = rt().activeForm();
  pressedSinceAsked_ = false;
  input([f] { rt().activate(*f); });
}

void Shell::pressedInProgram(QObject* target, std::uint32_t time) {
  std::erase(pressesOutside_, time);
  pressedSinceAsked_ = true;
  auto* widget = qobject_cast<QWidget*>(target);
  auto* w = widget ? dynamic_cast<FormWindow*>(widget->window()) : nullptr;
  if (!w || !w->form() || !w->isVisible() || rt().activeForm() == w->form()) return;
  windowActivated(*w);
}

void Shell::keepActiveWindow() {
  lastActive_ = nullptr;
  if (depth_ == 0 && !syncing_) syncFocus();
}

QWidget* Shell::activeWindowWidget() const {
  if (forms::Form* f = rt().activeForm())
    if (FormWindow* w = windowOf(f->name()); w && w->isVisible()) return w;
  return QApplication::activeWindow();
}

// ---- dialogs of the run time -------------------------------------------------------------

int Shell::messageBox(const forms::MessageBoxRequest& r) {
  namespace mb = forms::mb;
  // The screen shows what the handler did so far while the box waits.
  if (!syncing_) {
    const int saved = depth_;
    depth_ = 0;
    sync();
    depth_ = saved;
  }
  WholeTextBox box(activeWindowWidget());
  box.setWindowTitle(qs(r.title));
  QString text = qs(r.text);
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  switch (r.icon) {
    case mb::Critical: box.setIcon(QMessageBox::Critical); break;
    case mb::Question: box.setIcon(QMessageBox::Question); break;
    case mb::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case mb::Information: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
  }
  box.setWholeText(text);
  std::vector<std::pair<QMessageBox::StandardButton, int>> buttons;
  switch (r.buttons) {
    case mb::OKCancel: buttons = {{QMessageBox::Ok, mb::OK}, {QMessageBox::Cancel, mb::Cancel}}; break;
    case mb::AbortRetryIgnore:
      buttons = {{QMessageBox::Abort, mb::Abort},
                 {QMessageBox::Retry, mb::Retry},
                 {QMessageBox::Ignore, mb::Ignore}};
      break;
    case mb::YesNoCancel:
      buttons = {{QMessageBox::Yes, mb::Yes}, {QMessageBox::No, mb::No}, {QMessageBox::Cancel, mb::Cancel}};
      break;
    case mb::YesNo: buttons = {{QMessageBox::Yes, mb::Yes}, {QMessageBox::No, mb::No}}; break;
    case mb::RetryCancel:
      buttons = {{QMessageBox::Retry, mb::Retry}, {QMessageBox::Cancel, mb::Cancel}};
      break;
    default: buttons = {{QMessageBox::Ok, mb::OK}}; break;
  }
  QMessageBox::StandardButtons set;
  for (const auto& [b, answer] : buttons) set |= b;
  box.setStandardButtons(set);
  const size_t def = size_t(std::clamp(r.defaultButton, 1, int(buttons.size())) - 1);
  box.setDefaultButton(buttons[def].first);
  for (const auto& [b, answer] : buttons)
    if (b == QMessageBox::Cancel) box.setEscapeButton(b);
  if (buttons.size() == 1) box.setEscapeButton(buttons[0].first);
  widenToTitle(box);

  ++depth_;  // the run time is inside a handler: no other input until the answer
  box.exec();
  --depth_;
  QAbstractButton* clicked = box.clickedButton();
  for (const auto& [b, answer] : buttons)
    if (clicked && box.button(b) == clicked) return answer;
  return r.defaultAnswer();
}

QPrinter& Shell::printer() {
  if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
  return *printer_;
}

bool Shell::printerDialog(int& copies) {
  QPrintDialog dlg(&printer(), activeWindowWidget());
  printer().setCopyCount(std::max(1, copies));
  ++depth_;
  const bool ok = dlg.exec() == QDialog::Accepted;
  --depth_;
  if (ok) {
    copies = printer().copyCount();
    printerChosen_ = true;
  }
  return ok;
}

void Shell::printToPdf(const QString& path) {
  printer().setOutputFormat(QPrinter::PdfFormat);
  printer().setOutputFileName(path);
  printerChosen_ = true;
}

void Shell::tell(const QString& text, bool failure) {
  WholeTextBox box(activeWindowWidget());
  box.setWindowTitle(QStringLiteral("Impression"));
  box.setIcon(failure ? QMessageBox::Critical : QMessageBox::Information);
  box.setWholeText(text);
  box.setStandardButtons(QMessageBox::Ok);
  widenToTitle(box);
  ++depth_;
  box.exec();
  --depth_;
}

void Shell::printJob(const forms::PrintJob& job) {
  if (job.pages.empty()) return;
  const bool printerHere = printerChosen_ || !QPrinterInfo::defaultPrinter().isNull();
  if (!printerHere ||
      (printer().outputFormat() == QPrinter::PdfFormat && printer().outputFileName().isEmpty())) {
    // No printer: the job becomes a PDF file in the documents folder, and the person is told
    // where it went.
    QString folder = pdfFolder;
    if (folder.isEmpty()) folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty()) folder = QDir::homePath();
    QDir().mkpath(folder);
    const QString name = QString("telmaro-%1-%2.pdf")
                             .arg(QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss"))
                             .arg(++pdfCount_);
    const QString path = QDir::toNativeSeparators(QDir(folder).filePath(name));
    lastPdf = path;
    if (printJobToPdf(job, path))
      tell(QStringLiteral("Aucune imprimante n'est installée : le document a été enregistré "
                          "au format PDF dans le fichier\n%1")
               .arg(path),
           false);
    else
      tell(QStringLiteral("L'impression a échoué : le fichier PDF\n%1\nn'a pas pu être écrit.").arg(path),
           true);
    return;
  }
  // The print dialog's printing to a file: the person is told the file's whole path (a name given
  // without its folder is written in the program's working folder).
  const bool toPdf = printer().outputFormat() == QPrinter::PdfFormat;
  const QString pdf =
      toPdf ? QDir::toNativeSeparators(QFileInfo(printer().outputFileName()).absoluteFilePath()) : QString();
  if (toPdf) lastPdf = pdf;
  if (!renderPrintJob(job, printer())) {
    if (toPdf)
      tell(QStringLiteral("L'impression a échoué : le fichier PDF\n%1\nn'a pas pu être écrit.").arg(pdf),
           true);
    else
      tell(QStringLiteral("L'impression a échoué : l'imprimante « %1 » n'a pas pu être utilisée.")
               .arg(printer().printerName()),
           true);
  } else if (toPdf) {
    tell(QStringLiteral("Le document a été enregistré au format PDF dans le fichier\n%1").arg(pdf), false);
  }
}

void Shell::popupMenu(forms::Form& form, forms::MenuItem& menu) {
  FormWindow* w = windowOf(form.name());
  auto* qmenu = new QMenu(w);
  auto chosen = std::make_shared<forms::MenuItem*>(nullptr);
  std::function<void(QMenu*, forms::MenuItem&)> fill = [&](QMenu* m, forms::MenuItem& parent) {
    for (const auto& child : parent.children()) {
      forms::MenuItem* item = child.get();
      if (!item->visible()) continue;
      if (item->isSeparator()) {
        m->addSeparator();
      } else if (!item->children().empty()) {
        QMenu* sub = m->addMenu(qs(item->caption()));
        sub->setEnabled(item->enabled());
        fill(sub, *item);
      } else {
        QAction* a = m->addAction(qs(item->caption()));
        a->setEnabled(item->enabled());
        if (item->checked()) {
          a->setCheckable(true);
          a->setChecked(true);
        }
        QObject::connect(a, &QAction::triggered, qmenu, [chosen, item] { *chosen = item; });
      }
    }
  };
  fill(qmenu, menu);
  // The menu hides before its action triggers: the answer is given once both happened.
  QObject::connect(qmenu, &QMenu::aboutToHide, qmenu, [this, qmenu, chosen] {
    QTimer::singleShot(0, qmenu, [this, qmenu, chosen] {
      forms::MenuItem* item = *chosen;
      if (rt().pendingPopup()) {
        if (item)
          input([item] { rt().click(*item); });
        else
          input([] { rt().dismissPopup(); });
      }
      qmenu->deleteLater();
    });
  });
  qmenu->popup(QCursor::pos());
}

void Shell::beep() { QApplication::beep(); }

namespace {

// Runs `action` as input of the shell that is the front end by then, once no dialog of the run
// time waits for its answer.
void inputWhenFree(const std::function<void()>& action) {
  auto* shell = dynamic_cast<Shell*>(&rt().frontend());
  if (!shell) return;
  if (shell->waiting() || shell->syncing()) {
    QTimer::singleShot(200, qApp, [action] { inputWhenFree(action); });
    return;
  }
  shell->input(action);
}

}  // namespace

// The run time's closed list of programs, each reached through the desktop's opener: a file in
// the viewer for its type, a "mailto:" link in the mail client. No other program is started.
bool Shell::startProgram(forms::Program program, const std::string& argument,
                         const std::function<void()>& failedLater) {
  bool link = false;
  switch (program) {
    case forms::Program::DocumentViewer: link = false; break;
    case forms::Program::MailClient: link = true; break;
  }
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
  // The desktop's opener (found on the PATH) says by its exit status whether anything opened the
  // document; it may run as long as the viewer it started, so its end is awaited in the event
  // loop. It has no parent: a viewer still open when the program ends stays open.
  auto* opener = new QProcess;
  opener->setProgram("xdg-open");
  opener->setArguments({link ? QUrl(qs(argument)).toString(QUrl::FullyEncoded) : qs(argument)});
  opener->setStandardOutputFile(QProcess::nullDevice());
  opener->setStandardErrorFile(QProcess::nullDevice());
  opener->start();
  if (!opener->waitForStarted(5000)) {
    delete opener;
    return false;
  }
  QObject::connect(opener, &QProcess::finished, opener,
                   [opener, failedLater](int code, QProcess::ExitStatus status) {
                     if ((code != 0 || status != QProcess::NormalExit) && failedLater)
                       inputWhenFree(failedLater);
                     opener->deleteLater();
                   });
  return true;
#else
  (void)failedLater;
  return QDesktopServices::openUrl(link ? QUrl(qs(argument)) : QUrl::fromLocalFile(qs(argument)));
#endif
}

// The allocator keeps the memory a closed window freed, for the windows opened next: given back
// at each close, every opening would take its pages fresh from the system again, one fault a page.
// Given back once the program rests, it is not held for the rest of the run.
void Shell::restMemory() {
  if (memoryFreed_) memoryRest_->start();
}

void Shell::formShown(forms::Form&) { restMemory(); }
void Shell::formHidden(forms::Form&) {}

void Shell::formUnloaded(const std::string& name) {
  // The instance is about to be discarded: its window must not touch it any more.
  if (FormWindow* w = windowOf(name)) {
    w->retire();
    w->deleteLater();
    leaving_.push_back(w);
    windows_.erase(name);
  }
  lastActive_ = nullptr;
  lastFocus_ = nullptr;
  memoryFreed_ = true;
  restMemory();
}

void Shell::activated(forms::Form&) {}

// The boxes copy to and paste from the desktop's clipboard.
bool Shell::writeClipboard(const std::string& text) {
  QApplication::clipboard()->setText(qs(text));
  return true;
}

std::optional<std::string> Shell::readClipboard() { return ss(QApplication::clipboard()->text()); }

void Shell::programEnded() {
  for (auto& [name, w] : windows_)
    if (w) w->retire();
  for (auto& [t, q] : timers_) q->stop();
  if (endReported_) return;
  endReported_ = true;
  if (onProgramEnded) onProgramEnded();
}

}  // namespace shell
