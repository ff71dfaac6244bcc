#include "gui/browser/BrowserWorkspace.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QKeyEvent>
#include <QListWidget>
#include <QSignalBlocker>
#include <QTimer>
#include <QWidget>

#include <string>
#include <vector>

#include "browser/FolderPictures.h"
#include "browser/SlideTransition.h"
#include "gui/browser/PicShow.h"
#include "gui/config/TavelinApplication.h"
#include "gui/document/Document.h"
#include "gui/document/FileNames.h"
#include "gui/document/WindowServices.h"

namespace tavelin {

namespace {

// The folder part of a path with its trailing separator, in native form.
QString folderPart(const QString& path) {
    const QString native = QDir::toNativeSeparators(path);
    return native.left(native.lastIndexOf(QDir::separator()) + 1);
}

std::vector<std::string> entryNames(const QListWidget& list) {
    std::vector<std::string> names;
    names.reserve(static_cast<std::size_t>(list.count()));
    for (int row = 0; row < list.count(); ++row)
        names.push_back(QFile::encodeName(list.item(row)->text()).toStdString());
    return names;
}

} // namespace

BrowserWorkspace::BrowserWorkspace(Document& document, WindowServices& window, QListWidget* list)
    : QObject(window.dialogParent()), document_(document), window_(window), list_(list) {
    // Thousands of entries lay out at once when every row has the same height.
    list->setUniformItemSizes(true);
    list->setFrameShape(QFrame::NoFrame);
    // A click or an arrow key opens the entry it selects. Selections made by the program
    // are made quietly; focus alone moves the current row without selecting and opens
    // nothing.
    connect(list, &QListWidget::itemSelectionChanged, this, [this] {
        if (!list_->selectedItems().isEmpty())
            TavelinApplication::runGuarded([this] { ListaRysunkowClick(); });
    });

    picShow_ = new PicShow(window.dialogParent());
    connect(picShow_, &PicShow::started, this, &BrowserWorkspace::PicShowStart);
    connect(picShow_, &PicShow::loadFailed, this, &BrowserWorkspace::pictureFailed);
    connect(picShow_, &PicShow::keyTyped, this, &BrowserWorkspace::showKeyPressed);
    connect(picShow_, &PicShow::closeRequested, this, &BrowserWorkspace::endShow);

    Timer = new QTimer(this);
    Timer->setObjectName("Timer");
    Timer->setInterval(SlideTransition::slideInterval);
    connect(Timer, &QTimer::timeout, this, &BrowserWorkspace::TimerTimer);

    watcher_ = new QFileSystemWatcher(this);
    settle_ = new QTimer(this);
    settle_->setSingleShot(true);
    settle_->setInterval(SettleMs);
    // A burst of changes is read once; a steady stream every SettleMs.
    connect(watcher_, &QFileSystemWatcher::directoryChanged, this, [this] {
        if (!settle_->isActive())
            settle_->start();
    });
    connect(settle_, &QTimer::timeout, this, &BrowserWorkspace::refreshFolder);
}

// The window deletes this before its widgets.
BrowserWorkspace::~BrowserWorkspace() {
    list_->disconnect(this);
    delete picShow_;
}

QString BrowserWorkspace::entryPath(int row) const {
    const QListWidgetItem* item = list_->item(row);
    return item != nullptr ? folder_ + item->text() : QString();
}

int BrowserWorkspace::selectedRow() const {
    const QListWidgetItem* current = list_->currentItem();
    return current != nullptr && current->isSelected() ? list_->row(current) : -1;
}

void BrowserWorkspace::selectEntry(int row) {
    const QSignalBlocker quiet(list_);
    list_->setCurrentRow(row);
}

int BrowserWorkspace::openPictureEntry() const {
    if (!document_.isOpen())
        return -1;
    const QString name = QFileInfo(document_.PictureFileName()).fileName();
    return FolderPictures::find(entryNames(*list_), QFile::encodeName(name).toStdString());
}

void BrowserWorkspace::forgetFolder() {
    folder_.clear();
    watchFolder();
}

void BrowserWorkspace::watchFolder() {
    settle_->stop();
    if (!watcher_->directories().isEmpty())
        watcher_->removePaths(watcher_->directories());
    if (!folder_.isEmpty())
        watcher_->addPath(folder_);
}

void BrowserWorkspace::refreshFolder() {
    if (folder_.isEmpty())
        return;
    // Both lists are in the browser's order: one pass inserts what came and removes what
    // went, and the entries that stay keep their selection and the list its scrolling.
    const std::vector<std::string> names = FolderPictures::list(FileNames::toPath(folder_));
    const QString loaded = loadedRow_ >= 0 && list_->item(loadedRow_) != nullptr
                               ? list_->item(loadedRow_)->text()
                               : QString();
    const bool hadSelection = selectedRow() >= 0;
    {
        const QSignalBlocker quiet(list_);
        for (const FolderPictures::Edit& edit :
             FolderPictures::changes(entryNames(*list_), names)) {
            if (edit.insert)
                list_->insertItem(edit.row,
                                  QFile::decodeName(QByteArray::fromStdString(edit.name)));
            else
                delete list_->takeItem(edit.row);
        }
    }
    if (!loaded.isEmpty()) {
        const auto same = list_->findItems(loaded, Qt::MatchExactly | Qt::MatchCaseSensitive);
        loadedRow_ = same.isEmpty() ? -1 : list_->row(same.first());
    }
    // The selected entry went: the open picture's entry is selected instead.
    if (hadSelection && selectedRow() < 0)
        selectEntry(openPictureEntry());
    window_.acUsunCieciaUpdate(); // the show and the steps need two entries
}

void BrowserWorkspace::ListFolderPictures(const QString& path) {
    const QString folder = folderPart(path);
    if (folder == folder_) {
        // The watcher keeps the list; a folder it cannot watch is read again.
        if (watcher_->directories().isEmpty())
            refreshFolder();
        selectEntry(openPictureEntry());
        return;
    }
    QListWidget* list = list_;
    {
        const QSignalBlocker quiet(list);
        list->clear();
    }
    folder_ = folder;
    watchFolder();
    loadedRow_ = -1; // a show running meanwhile goes on from the new list's selection
    QStringList names;
    for (const std::string& name : FolderPictures::list(FileNames::toPath(folder)))
        names << QFile::decodeName(QByteArray::fromStdString(name));
    {
        const QSignalBlocker quiet(list);
        list->addItems(names);
    }
    selectEntry(openPictureEntry());
}

void BrowserWorkspace::ListaRysunkowClick() {
    if (opening_)
        return;
    opening_ = true;
    struct Release {
        bool& flag;
        ~Release() { flag = false; }
    } release{opening_};
    const QString path = entryPath(selectedRow());
    if (!path.isEmpty() && QFileInfo(path).isFile())
        window_.OtworzPlik(path, true, true);
}

void BrowserWorkspace::acNextPhotoExecute(int tag) {
    const int count = list_->count();
    if (window_.ToolMode() != WindowServices::ToolBrowser || count <= 1)
        return;
    selectEntry(FolderPictures::step(openPictureEntry(), count, tag == 0));
    ListaRysunkowClick();
}

void BrowserWorkspace::acPokazSlajdowExecute() {
    if (showRunning_)
        return;
    window_.action(QStringLiteral("acNarzedziePrzegladarka"))->trigger();
    showRunning_ = true;
    failedLoads_ = 0;
    loadedRow_ = -1;
    picShow_->showOnPrimaryScreen();
    LoadNextSlide();
    Timer->start();
}

void BrowserWorkspace::LoadNextSlide() {
    const int count = list_->count();
    if (count == 0)
        return;
    int row = selectedRow();
    if (row < 0)
        row = openPictureEntry();
    if (row < 0)
        row = 0;
    // Entries that name no file (a sub-folder called "x.jpg", a file gone meanwhile) are
    // passed over; a list of nothing but those loads nothing.
    for (int tried = 0; tried < count; ++tried) {
        const QString path = entryPath(row);
        const int entry = row;
        row = FolderPictures::step(row, count, true);
        if (QFileInfo(path).isFile()) {
            picShow_->loadPicture(path);
            loadedRow_ = entry;
            break;
        }
    }
    selectEntry(row);
}

void BrowserWorkspace::pictureFailed() {
    // A picture that cannot be read is skipped: the one after it is loaded instead, once
    // round the list at most.
    if (!showRunning_ || ++failedLoads_ > list_->count())
        return;
    LoadNextSlide();
}

void BrowserWorkspace::TimerTimer() {
    if (!showRunning_)
        return;
    picShow_->stopTransition();
    picShow_->startTransition();
}

void BrowserWorkspace::PicShowStart() {
    failedLoads_ = 0;
    Timer->start();
    LoadNextSlide();
}

void BrowserWorkspace::showKeyPressed(QKeyEvent* event) {
    // Keys of the window's browser commands run them; any other key that types a
    // character ends the show.
    const QKeySequence pressed(event->keyCombination());
    for (const char* name : {"acNextPhoto", "acPrevPhoto", "acPokazSlajdow"}) {
        QAction* command = window_.action(QString::fromLatin1(name));
        if (command->shortcuts().contains(pressed)) {
            command->trigger();
            return;
        }
    }
    FormKeyPress(event);
}

void BrowserWorkspace::FormKeyPress(QKeyEvent* event) {
    if (showRunning_ && !event->text().isEmpty())
        endShow();
}

void BrowserWorkspace::endShow() {
    if (!showRunning_)
        return;
    Timer->stop();
    picShow_->hideShow();
    showRunning_ = false;
    if (ShowOnlyMode) {
        QCoreApplication::exit(0);
        return;
    }
    // The main window opens the picture that would have come next: the one loaded for
    // the next transition, which the selection has already passed.
    if (loadedRow_ >= 0)
        selectEntry(loadedRow_);
    window_.dialogParent()->raise();
    window_.dialogParent()->activateWindow();
    TavelinApplication::runGuarded([this] { ListaRysunkowClick(); });
}

} // namespace tavelin
