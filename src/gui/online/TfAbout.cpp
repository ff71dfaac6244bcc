#include "gui/online/TfAbout.h"

#include "gui/config/ProgramFolders.h"
#include "gui/online/TavelinArt.h"
#include "config/ProgramVersion.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace tavelin {

namespace {

struct Component {
    const char* name;
    const char* author;
    const char* licence;
    const char* address;
};

// What this build links, in the order shown.
constexpr Component components[] = {
    {"Qt 6", "The Qt Company", "LGPL-3.0", "https://www.qt.io/"},
    {"libjpeg-turbo", "libjpeg-turbo, IJG", "IJG, BSD", "https://libjpeg-turbo.org/"},
    {"libpng", "PNG Development Group", "libpng", "http://www.libpng.org/pub/png/libpng.html"},
    {"zlib", "J. Gailly, M. Adler", "zlib", "https://zlib.net/"},
    {"giflib", QT_TRANSLATE_NOOP("tavelin::TfAbout", "E. S. Raymond i inni"), "MIT",
     "https://giflib.sourceforge.net/"},
    {"libimagequant", "K. Lesiński", "GPL-3.0", "https://pngquant.org/lib/"},
    {"LibTIFF", QT_TRANSLATE_NOOP("tavelin::TfAbout", "S. Leffler i inni"), "libtiff (BSD)",
     "http://www.libtiff.org/"},
    {"GraphicsMagick", "GraphicsMagick Group", "MIT", "http://www.graphicsmagick.org/"},
    {"libwebp", "Google Inc.", "BSD-3-Clause", "https://chromium.googlesource.com/webm/libwebp"},
    {"Qt WebEngine (Chromium)", "The Qt Company, The Chromium Authors", "LGPL-3.0, BSD",
     "https://www.qt.io/"},
};

std::function<void(const QString&)>& addressOpener() {
    static std::function<void(const QString&)> opener = [](const QString& address) {
        QDesktopServices::openUrl(QUrl(address));
    };
    return opener;
}

QLabel* placedLabel(QWidget* parent, const char* name, const QString& text, const QRect& bounds) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setGeometry(bounds);
    return l;
}

} // namespace

void TfAbout::setAddressOpener(std::function<void(const QString&)> opener) {
    addressOpener() = std::move(opener);
}

TfAbout::TfAbout(const QString& programFolder, const QColor& background, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
    setObjectName("TfAbout");
    setWindowTitle(tr("O programie"));
    FormCreate(programFolder, background);
}

void TfAbout::FormCreate(const QString& programFolder, const QColor& background) {
    resize(524, 409);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    JvZakladki = new QTabWidget(this);
    JvZakladki->setObjectName("JvZakladki");
    layout->addWidget(JvZakladki);

    // "O programie": the picture, the version and the author line.
    tsOProgramie = new QWidget;
    tsOProgramie->setObjectName("tsOProgramie");
    Image = new QLabel(tsOProgramie);
    Image->setObjectName("Image");
    Image->setPixmap(TavelinArt::splashPicture());
    Image->setAccessibleName(QStringLiteral("Tavelin"));
    Image->setAccessibleDescription(tr("grafika pocięta na strony WWW"));
    Image->setGeometry(0, 0, 519, 364);
    const ProgramVersion::Numbers v = ProgramVersion::GetFileVersionNumbers();
    Label2 = placedLabel(tsOProgramie, "Label2", QString::fromStdString(ProgramVersion::FullText()),
                         QRect(444, 348, 72, 13));
    Label2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label2->setStyleSheet("color: #404040;");
    QFont small = Label2->font();
    small.setPixelSize(11);
    Label2->setFont(small);
    Label1 = placedLabel(tsOProgramie, "Label1", QStringLiteral("v%1.%2").arg(v[0]).arg(v[1]),
                         QRect(8, 300, 148, 61));
    QFont big(QStringLiteral("Arial Black"));
    big.setPixelSize(48);
    big.setBold(true);
    Label1->setFont(big);
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label1->setStyleSheet("color: #c0c0c0;");
    Bevel1 = new QFrame(tsOProgramie);
    Bevel1->setObjectName("Bevel1");
    Bevel1->setFrameShape(QFrame::VLine);
    Bevel1->setFrameShadow(QFrame::Sunken);
    Bevel1->setGeometry(160, 312, 9, 40);
    lAutor = placedLabel(tsOProgramie, "lAutor", tr("Autor: "), QRect(168, 318, 60, 16));
    lAutor->adjustSize();
    lAutorN =
        placedLabel(tsOProgramie, "lAutorN", QStringLiteral("Halverd"), QRect(0, 318, 80, 16));
    QFont bold = lAutorN->font();
    bold.setBold(true);
    lAutorN->setFont(bold);
    lAutorN->adjustSize();
    JvZakladki->addTab(tsOProgramie, tr("O programie"));

    // "Komponenty": what the build uses.
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName("TabSheet1");
    auto* componentsLayout = new QVBoxLayout(TabSheet1);
    Label5 = new QLabel(tr("Dodatkowe komponenty wykorzystane w programie:"));
    Label5->setObjectName("Label5");
    componentsLayout->addWidget(Label5);
    Lista = new QTableWidget(static_cast<int>(std::size(components)), 4, TabSheet1);
    Lista->setObjectName("Lista");
    Lista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Lista->setSelectionBehavior(QAbstractItemView::SelectRows);
    Lista->setSelectionMode(QAbstractItemView::SingleSelection);
    Lista->setShowGrid(true);
    Lista->verticalHeader()->hide();
    Lista->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Lista->verticalHeader()->setDefaultSectionSize(Lista->fontMetrics().height() + 6);
    Lista->setWordWrap(false);
    Lista->horizontalHeader()->setHighlightSections(false);
    int row = 0;
    for (const Component& c : components) {
        const char* cells[] = {c.name, c.author, c.licence, c.address};
        for (int column = 0; column < 4; ++column) {
            auto* item = new QTableWidgetItem(tr(cells[column]));
            item->setToolTip(item->text());
            Lista->setItem(row, column, item);
        }
        ++row;
    }
    // Every column as wide as its longest text, heading included: the list scrolls
    // sideways rather than cut a name or an address off.
    Lista->resizeColumnsToContents();
    Lista->viewport()->installEventFilter(this);
    componentsLayout->addWidget(Lista);
    JvZakladki->addTab(TabSheet1, tr("Komponenty"));

    // "Licencja": the agreement shipped beside the program.
    tbLicencja = new QWidget;
    tbLicencja->setObjectName("tbLicencja");
    auto* licenceLayout = new QVBoxLayout(tbLicencja);
    licenceLayout->setContentsMargins(0, 0, 0, 0);
    mLicencja = new QPlainTextEdit(tbLicencja);
    mLicencja->setObjectName("mLicencja");
    mLicencja->setReadOnly(true);
    mLicencja->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    licenceLayout->addWidget(mLicencja);

    if (background.isValid()) {
        QPalette p = palette();
        p.setColor(QPalette::Window, background);
        setPalette(p);
        QPalette memo = mLicencja->palette();
        memo.setColor(QPalette::Base, background);
        mLicencja->setPalette(memo);
    }
    JvZakladki->setCurrentIndex(0);

    // Without the file the page says so; an empty name is never opened.
    const QString licencePath =
        ProgramFolders::dataFile(programFolder, QStringLiteral("licencja.txt"));
    QFile licence(licencePath);
    if (!licencePath.isEmpty() && licence.open(QIODevice::ReadOnly)) {
        // Plain text in the system's encoding: UTF-8 here.
        mLicencja->setPlainText(QString::fromLocal8Bit(licence.readAll()));
    } else {
        mLicencja->setPlainText(tr("Brak pliku licencji."));
    }
    JvZakladki->addTab(tbLicencja, tr("Licencja"));
    // Keys pass the window first, whichever control has the focus.
    for (QWidget* child : findChildren<QWidget*>()) {
        child->installEventFilter(this);
    }
}

void TfAbout::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

void TfAbout::FormShow() {
    Lista->setHorizontalHeaderLabels({tr("Nazwa"), tr("Autor"), tr("Licencja"), tr("Adres")});
    lAutorN->move(lAutor->x() + lAutor->width() + 5, lAutor->y());
}

bool TfAbout::FormKeyPress(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return true;
    }
    return false;
}

void TfAbout::keyPressEvent(QKeyEvent* event) {
    if (!FormKeyPress(event)) {
        QDialog::keyPressEvent(event);
    }
}

bool TfAbout::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && FormKeyPress(static_cast<QKeyEvent*>(event))) {
        return true;
    }
    if (watched == Lista->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        // A double click on an empty part clears the selection, so nothing opens.
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (!Lista->itemAt(mouse->position().toPoint())) {
            Lista->clearSelection();
        }
        ListaDblClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TfAbout::ListaDblClick() {
    const QList<QTableWidgetItem*> selected = Lista->selectedItems();
    if (selected.isEmpty()) {
        return;
    }
    const QTableWidgetItem* address = Lista->item(selected.first()->row(), 3);
    if (address) {
        try {
            addressOpener()(address->text());
        } catch (...) {
            // An address that cannot be opened is no concern of the about window.
        }
    }
}

} // namespace tavelin
