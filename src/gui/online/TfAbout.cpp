/*
 * Builds the about dialog with three tabs: the picture with version and author, a table of linked
 * components, and the licence text. The constructor leaves the building to FormCreate, and
 * FormShow finishes what depends on label widths whenever the window appears. From then on
 * eventFilter sees the children's events first: it closes the window on Escape, refits the columns
 * when the list's viewport changes size and turns a double click on a row into a call of the
 * address opener. That opener is shared by the whole process and can be replaced through
 * setAddressOpener.
 */
#include "gui/online/TfAbout.h"

#include "gui/config/ProgramFolders.h"
#include "gui/online/TavelinArt.h"
#include "config/ProgramVersion.h"
#include "picture/CodecVersions.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QString>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextLayout>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

namespace tavelin {

namespace {

// One row of the component table; the four texts become its columns in this order. version may
// stay null, and then the name is shown alone.
struct Component {
    const char* name;
    const char* author;
    const char* licence;
    const char* address;
    std::string (*version)() = nullptr; // the running library's, after its name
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
    {"libavif", "Alliance for Open Media", "BSD-2-Clause",
     "https://github.com/AOMediaCodec/libavif", &CodecVersions::Avif},
    {"dav1d", "VideoLAN", "BSD-2-Clause", "https://code.videolan.org/videolan/dav1d",
     &CodecVersions::Dav1d},
    {"libheif", "struktur AG", "LGPL-3.0", "https://github.com/strukturag/libheif",
     &CodecVersions::Heif},
    {"libjxl", "The JPEG XL Project Authors", "BSD-3-Clause", "https://github.com/libjxl/libjxl",
     &CodecVersions::JpegXl},
    {"Little CMS", "M. Maria", "MIT", "https://www.littlecms.com/", &CodecVersions::LittleCms},
    {"libdeflate", "E. Biggers", "MIT", "https://github.com/ebiggers/libdeflate",
     &CodecVersions::Deflate},
};

// Keeps the one opener in a local static and returns it by reference, so setAddressOpener can
// overwrite what ListaDblClick later calls.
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

// Builds the pages in tab order and installs the event filters last. The pages are made without a
// parent and join the window's object tree only through addTab, so a page added after the closing
// loop would miss the Escape handling.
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
    // The picture comes first: siblings made later are stacked above it, and the labels below lie
    // on its area.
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
    // The x of 0 is provisional; FormShow moves the name behind lAutor, whose width depends on the
    // translation.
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
    Lista->setWordWrap(true);
    // Without a sideways scroll bar, fitColumns has to make the four columns fit the viewport.
    Lista->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Lista->horizontalHeader()->setHighlightSections(false);
    int row = 0;
    for (const Component& c : components) {
        const char* cells[] = {c.name, c.author, c.licence, c.address};
        for (int column = 0; column < 4; ++column) {
            // tr gives back the source text when it has no translation, so names, licences and
            // addresses can take the same path as the marked author texts.
            QString text = tr(cells[column]);
            if (column == 0 && c.version) {
                text += QLatin1Char(' ') + QString::fromStdString(c.version());
            }
            auto* item = new QTableWidgetItem(text);
            item->setToolTip(item->text());
            Lista->setItem(row, column, item);
        }
        ++row;
    }
    // Every text is read whole without scrolling sideways: the columns share the list's
    // width and their texts wrap (fitColumns).
    Lista->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Resizes and double clicks arrive at the viewport, not at the table itself. Lista has to be
    // set before the filter goes in, because eventFilter reads it.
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

    // An invalid colour leaves the default palettes. The memo needs its own entry, since a text
    // field paints its ground with Base, not Window.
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
    // The tab is added whether or not the file could be read.
    JvZakladki->addTab(tbLicencja, tr("Licencja"));
    // Keys pass the window first, whichever control has the focus.
    for (QWidget* child : findChildren<QWidget*>()) {
        // findChildren goes down the whole tree, so controls inside the pages are covered too. The
        // list's viewport already has this filter; installing it again only moves it to the front
        // and does not make it run twice.
        child->installEventFilter(this);
    }
}

void TfAbout::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

// Runs at each show event with the same result. The name goes 5 pixels after the end of lAutor:
// with x 168 and a width of 40 it lands at 213.
void TfAbout::FormShow() {
    Lista->setHorizontalHeaderLabels({tr("Nazwa"), tr("Autor"), tr("Licencja"), tr("Adres")});
    lAutorN->move(lAutor->x() + lAutor->width() + 5, lAutor->y());
}

// Closes the window on Escape; true tells the caller that the key is used up.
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
    if (watched == Lista->viewport() && event->type() == QEvent::Resize) {
        fitColumns();
    }
    if (watched == Lista->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        // A double click on an empty part clears the selection, so nothing opens.
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // position() is relative to the viewport, as itemAt expects. Without the clearing, a row
        // selected earlier would open on a double click below the last row.
        if (!Lista->itemAt(mouse->position().toPoint())) {
            Lista->clearSelection();
        }
        // The first press of the double click has already selected the row, so the selection tells
        // which address to open.
        ListaDblClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Measures each column's least width (its widest unbreakable piece) and whole width (its longest
// text on one line), then divides the remaining room in proportion to the difference. Every cell
// must hold an item, as FormCreate leaves it.
void TfAbout::fitColumns() {
    // The text margin on both sides and one pixel more; a style margin of 2 gives 2 * 3 + 1 = 7.
    const int margin = 2 * (Lista->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1) + 1;
    QTextOption wrap;
    wrap.setWrapMode(QTextOption::WordWrap);
    // The widest piece a text cannot be broken in, and its whole width.
    auto widths = [&](const QString& text) {
        QTextLayout layout(text, Lista->font());
        layout.setTextOption(wrap);
        qreal widest = 0;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // A width of 1 forces a break at every opportunity. WordWrap does not split a word, so
            // each line holds one piece and its natural width is that piece's width.
            line.setLineWidth(1);
            widest = std::max(widest, line.naturalTextWidth());
        }
        layout.endLayout();
        return std::pair(static_cast<int>(std::ceil(widest)) + margin,
                         Lista->fontMetrics().horizontalAdvance(text) + margin);
    };
    const int count = Lista->columnCount();
    std::vector<int> least(count), whole(count);
    for (int column = 0; column < count; ++column) {
        least[column] = Lista->horizontalHeader()->sectionSizeHint(column);
        whole[column] = least[column];
        for (int row = 0; row < Lista->rowCount(); ++row) {
            const auto [piece, all] = widths(Lista->item(row, column)->text());
            least[column] = std::max(least[column], piece);
            whole[column] = std::max(whole[column], all);
        }
    }
    const int room = Lista->viewport()->width();
    // Negative when even the least widths exceed the viewport; the columns then keep those widths
    // and run past its edge.
    const int spare = room - std::accumulate(least.begin(), least.end(), 0);
    int left = spare;
    const int wanted = std::accumulate(whole.begin(), whole.end(), 0) -
                       std::accumulate(least.begin(), least.end(), 0);
    for (int column = 0; column < count; ++column) {
        int width = least[column];
        // Each column gets a share of spare by how much it lacks. With least widths 50, 60, 40,
        // 100, whole widths 80, 100, 40, 200 and a room of 350, spare is 100 and wanted 170: the
        // shares are 17, 23, 0 and 58, and the 2 pixels left make the last column 160. When spare
        // exceeds wanted, min stops a column at its whole width. The long long keeps the product
        // from overflowing.
        if (spare > 0 && wanted > 0) {
            width += std::min(whole[column] - least[column],
                              static_cast<int>(static_cast<long long>(spare) *
                                               (whole[column] - least[column]) / wanted));
        }
        left -= width - least[column];
        // What rounding leaves over goes to the address.
        Lista->setColumnWidth(column, column == count - 1 ? width + std::max(left, 0) : width);
    }
    // Row heights depend on where the texts wrap, so they follow once all widths are set.
    Lista->resizeRowsToContents();
}

// Works from the selection and does nothing without one. A selected row yields an item for each
// column, so the first is enough to find it.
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
