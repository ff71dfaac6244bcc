/*
 * Builds the side panel and translates between its controls and a PageSettings value. The owner
 * pushes values in with setPageSettings and setPageFileName and reads them with settings(); edits
 * by the user leave through edited() and eNazwaChange(). setting_ is raised while the program
 * fills the controls, so that filling is not reported as an edit. shown_ keeps the last settings
 * pushed in, including what no control can express, such as an unset quality. The second tab
 * follows the visibility of the area and line groups, watched by an event filter.
 */
#include "gui/slicing/PagePanel.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "gui/slicing/AreaPanel.h"
#include "gui/slicing/ColorButton.h"
#include "gui/slicing/FileDialog.h"
#include "gui/slicing/FormatList.h"
#include "gui/slicing/LinePanel.h"
#include "slicing/WinColor.h"

namespace tavelin {

namespace {

QCheckBox* tickedBox(const QString& caption, const char* name, QWidget* parent) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QString::fromUtf8(name));
    box->setChecked(true);
    return box;
}

} // namespace

PagePanel::PagePanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PagePanel"));
    // Two tabs: the page's options, and the selected area's or line's. The page groups
    // leave no room below them at the window's starting size.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    tcDokument = new QTabWidget(this);
    tcDokument->setObjectName(QStringLiteral("tcDokument"));
    outer->addWidget(tcDokument);
    // Created without a parent: addTab below hands both pages to the tab widget, which then owns
    // them.
    tsStrona = new QWidget;
    tsStrona->setObjectName(QStringLiteral("tsStrona"));
    tsZaznaczenie = new QWidget;
    tsZaznaczenie->setObjectName(QStringLiteral("tsZaznaczenie"));
    tcDokument->addTab(tsStrona, tr("Strona"));
    tcDokument->addTab(tsZaznaczenie, tr("Zaznaczenie"));
    auto* column = new QVBoxLayout(tsStrona);

    auto* plik = new QGroupBox(tr(" Plik "), this);
    auto* plikLayout = new QVBoxLayout(plik);
    auto* lNazwa = new QLabel(tr("Nazwa pliku:"), plik);
    plikLayout->addWidget(lNazwa);
    auto* nameRow = new QHBoxLayout;
    eNazwa = new QLineEdit(plik);
    eNazwa->setObjectName(QStringLiteral("eNazwa"));
    lNazwa->setBuddy(eNazwa);
    btnNazwa = new QToolButton(plik);
    btnNazwa->setObjectName(QStringLiteral("btnNazwa"));
    btnNazwa->setText(QStringLiteral("..."));
    nameRow->addWidget(eNazwa);
    nameRow->addWidget(btnNazwa);
    plikLayout->addLayout(nameRow);
    auto* lTytul = new QLabel(tr("Tytuł strony:"), plik);
    plikLayout->addWidget(lTytul);
    eTytul = new QLineEdit(plik);
    eTytul->setObjectName(QStringLiteral("eTytul"));
    eTytul->setToolTip(tr("Tytuł, który przeglądarka pokazuje na karcie strony."));
    lTytul->setBuddy(eTytul);
    plikLayout->addWidget(eTytul);
    btnGeneruj = new QToolButton(plik);
    btnGeneruj->setObjectName(QStringLiteral("btnGeneruj"));
    btnGeneruj->setText(tr("Generuj stronę"));
    btnGeneruj->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    btnGeneruj->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    btnPodglad = new QToolButton(plik);
    btnPodglad->setObjectName(QStringLiteral("btnPodglad"));
    // The texts given to the three tool buttons last until an action is attached, whose text, icon
    // and state then take over.
    btnPodglad->setText(tr("Podgląd strony"));
    auto* generateRow = new QHBoxLayout;
    generateRow->addWidget(btnGeneruj);
    generateRow->addWidget(btnPodglad);
    plikLayout->addLayout(generateRow);
    btnWiadomosc = new QToolButton(plik);
    btnWiadomosc->setObjectName(QStringLiteral("btnWiadomosc"));
    btnWiadomosc->setText(tr("Zapisz jako wiadomość e-mail…"));
    btnWiadomosc->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    btnWiadomosc->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    btnWiadomosc->hide();
    plikLayout->addWidget(btnWiadomosc);
    pbGeneruj = new QProgressBar(plik);
    pbGeneruj->setObjectName(QStringLiteral("pbGeneruj"));
    // Shows slices done and slices in all, such as "3 / 12".
    pbGeneruj->setFormat(QStringLiteral("%v / %m"));
    pbGeneruj->hide();
    plikLayout->addWidget(pbGeneruj);
    lWagaStrony = new QLabel(plik);
    lWagaStrony->setObjectName(QStringLiteral("lWagaStrony"));
    lWagaStrony->setWordWrap(true);
    lWagaStrony->hide();
    plikLayout->addWidget(lWagaStrony);
    column->addWidget(plik);

    auto* ustawienia = new QGroupBox(tr(" Ustawienia "), this);
    auto* ustLayout = new QVBoxLayout(ustawienia);
    auto* lFormatPlikow = new QLabel(tr("Format plików:"), ustawienia);
    ustLayout->addWidget(lFormatPlikow);
    cbFormat = new QComboBox(ustawienia);
    cbFormat->setObjectName(QStringLiteral("cbFormat"));
    lFormatPlikow->setBuddy(cbFormat);
    cbFormat->addItems(FormatList::items());
    ustLayout->addWidget(cbFormat);
    gbDIV = new QRadioButton(tr("Tryb <DIV>"), ustawienia);
    gbDIV->setObjectName(QStringLiteral("gbDIV"));
    gbTABLE = new QRadioButton(tr("Tryb <TABLE>"), ustawienia);
    gbTABLE->setObjectName(QStringLiteral("gbTABLE"));
    gbGRID = new QRadioButton(tr("Tryb <GRID>"), ustawienia);
    gbGRID->setObjectName(QStringLiteral("gbGRID"));
    gbEMAIL = new QRadioButton(tr("Tryb e-mail"), ustawienia);
    gbEMAIL->setObjectName(QStringLiteral("gbEMAIL"));
    // Keeps the four modes exclusive, which settings() relies on when it tests them one after
    // another.
    auto* layoutGroup = new QButtonGroup(this);
    layoutGroup->addButton(gbDIV);
    layoutGroup->addButton(gbTABLE);
    layoutGroup->addButton(gbGRID);
    layoutGroup->addButton(gbEMAIL);
    gbDIV->setChecked(true);
    ustLayout->addWidget(gbDIV);
    ustLayout->addWidget(gbTABLE);
    ustLayout->addWidget(gbGRID);
    ustLayout->addWidget(gbEMAIL);
    cbSzerokosc = tickedBox(tr("Zapisz szerokość komórek"), "cbSzerokosc", ustawienia);
    cbWyrownanie = tickedBox(tr("Wyrównuj komórki do góry"), "cbWyrownanie", ustawienia);
    cbWymiary = tickedBox(tr("Zapisuj wymiary rysunków"), "cbWymiary", ustawienia);
    ustLayout->addWidget(cbSzerokosc);
    ustLayout->addWidget(cbWyrownanie);
    ustLayout->addWidget(cbWymiary);
    cbPlynna = tickedBox(tr("Dopasuj do ekranu"), "cbPlynna", ustawienia);
    // The helper ticks each box it makes; this option and the next start off.
    cbPlynna->setChecked(false);
    cbPodwojna = tickedBox(tr("Rysunek w podwójnej rozdzielczości"), "cbPodwojna", ustawienia);
    cbPodwojna->setChecked(false);
    ustLayout->addWidget(cbPlynna);
    ustLayout->addWidget(cbPodwojna);
    auto* lAdresObrazkow = new QLabel(tr("Adres obrazków:"), ustawienia);
    ustLayout->addWidget(lAdresObrazkow);
    eAdresObrazkow = new QLineEdit(ustawienia);
    eAdresObrazkow->setObjectName(QStringLiteral("eAdresObrazkow"));
    eAdresObrazkow->setPlaceholderText(QStringLiteral("https://"));
    lAdresObrazkow->setBuddy(eAdresObrazkow);
    ustLayout->addWidget(eAdresObrazkow);
    auto* qualityLayout = new QGridLayout;
    // Must follow the filling of cbFormat, since showQuality reads the list's current format to
    // find the default quality.
    addQualityControls(qualityLayout, ustawienia);
    ustLayout->addLayout(qualityLayout);
    column->addWidget(ustawienia);

    auto* kolory = new QGroupBox(tr(" Kolory "), this);
    auto* kolLayout = new QVBoxLayout(kolory);
    kolLayout->addWidget(new QLabel(tr("Kolor tła:"), kolory));
    clKolorTla = new ColorButton(WinColor::Black, kolory);
    clKolorTla->setObjectName(QStringLiteral("clKolorTla"));
    clKolorTla->setCaption(tr("Kolor tła"));
    kolLayout->addWidget(clKolorTla);
    column->addWidget(kolory);

    column->addStretch(1);

    auto* selection = new QVBoxLayout(tsZaznaczenie);
    gbObszar = new AreaPanel(tsZaznaczenie);
    selection->addWidget(gbObszar);
    gbLinia = new LinePanel(tsZaznaczenie);
    selection->addWidget(gbLinia);
    selection->addStretch(1);
    // The groups are shown and hidden by calls made on them directly, so the panel learns of a
    // selection only by watching their events.
    for (QWidget* group : {static_cast<QWidget*>(gbObszar), static_cast<QWidget*>(gbLinia)}) {
        group->installEventFilter(this);
    }
    // The hiding done in the line group's own constructor came before the filter was installed, so
    // the starting state is read here by hand.
    followSelection();

    connect(eNazwa, &QLineEdit::textChanged, this, &PagePanel::eNazwaChange);
    connect(btnNazwa, &QToolButton::clicked, this, &PagePanel::browsePageFile);
    // Uses clicked, not toggled: setPageSettings checks these buttons too, and that must not count
    // as an edit by the user.
    connect(gbDIV, &QRadioButton::clicked, this, [this] { gbTABLEClick(true); });
    connect(gbTABLE, &QRadioButton::clicked, this, [this] { gbTABLEClick(true); });
    connect(gbGRID, &QRadioButton::clicked, this, [this] { gbTABLEClick(true); });
    connect(gbEMAIL, &QRadioButton::clicked, this, [this] { gbTABLEClick(true); });
    // This signal also fires when the program changes the index, so it needs the guard. The
    // quality is refreshed first: if none is set, the box must change to the new format's default,
    // as from 100 for JPEG to 90 for WebP.
    connect(cbFormat, &QComboBox::currentIndexChanged, this, [this](int format) {
        if (!setting_) {
            showQuality();
            emit pageFormatChanged(format);
            edited();
        }
    });
    // The address is one edit when the user leaves the field, not one per key.
    connect(eAdresObrazkow, &QLineEdit::editingFinished, this, [this] {
        // editingFinished also comes when the field is left untouched. The flag is lowered at
        // once, or leaving the field again would report the same address twice.
        if (eAdresObrazkow->isModified()) {
            eAdresObrazkow->setModified(false);
            edited();
        }
    });
    // The title is the document's as it is typed, so a page written or a project saved
    // while the field still has the keys has it too; typing it is one step.
    connect(eTytul, &QLineEdit::textChanged, this,
            [this] { edited(QStringLiteral("page title")); });
    for (QCheckBox* box : {cbSzerokosc, cbWyrownanie, cbWymiary, cbPlynna, cbPodwojna}) {
        connect(box, &QCheckBox::clicked, this, [this] { edited(); });
    }
    connect(clKolorTla, &ColorButton::colorPicked, this, [this] { edited(); });
    // Brings the enabled states in line with the starting mode without reporting an edit.
    gbTABLEClick(false);
}

// ShowToParent and HideToParent come even while the group's tab is at the back; a plain Show event
// would wait until the group is really on screen. The filter only listens and lets every event
// pass on.
bool PagePanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ShowToParent) {
        // A selection appears: its options come to the front.
        followSelection();
        // Comes after followSelection, which has just enabled the tab. Filling a group that is
        // already shown sends no such event, so it does not pull the user away from the page tab.
        tcDokument->setCurrentWidget(tsZaznaczenie);
    } else if (event->type() == QEvent::HideToParent) {
        followSelection();
    }
    return QWidget::eventFilter(watched, event);
}

void PagePanel::followSelection() {
    // isHidden tells whether a group was hidden explicitly. isVisible would be false for both
    // groups whenever the page tab is in front, and the selection tab would be disabled although
    // something is selected.
    const bool selected = !gbObszar->isHidden() || !gbLinia->isHidden();
    const int index = tcDokument->indexOf(tsZaznaczenie);
    tcDokument->setTabEnabled(index, selected);
    tcDokument->setTabToolTip(index, selected ? QString()
                                              : tr("Zaznacz obszar lub linię "
                                                   "narzędziem cięcia."));
    // A disabled tab must not stay in front, so the page's options return when the selection is
    // gone.
    if (!selected) {
        tcDokument->setCurrentWidget(tsStrona);
    }
}

void PagePanel::showTab(bool page) {
    // A request for the selection tab is ignored while nothing is selected; the page tab can be
    // shown at any time.
    if (page || tcDokument->isTabEnabled(tcDokument->indexOf(tsZaznaczenie))) {
        tcDokument->setCurrentWidget(page ? tsStrona : tsZaznaczenie);
    }
}

void PagePanel::setGenerateAction(QAction* action) {
    btnGeneruj->setDefaultAction(action);
}

void PagePanel::setPreviewAction(QAction* action) {
    btnPodglad->setDefaultAction(action);
}

void PagePanel::setMessageAction(QAction* action) {
    btnWiadomosc->setDefaultAction(action);
}

void PagePanel::addQualityControls(QGridLayout* layout, QWidget* group) {
    layout->setContentsMargins(0, 0, 0, 0);
    seJakosc = new QSpinBox(group);
    seJakosc->setObjectName(QStringLiteral("seJakosc"));
    seJakosc->setRange(1, 100);
    seJakosc->setKeyboardTracking(false); // a typed number is one edit, not one per digit
    seJakosc->setToolTip(tr("Jakość plików JPEG i WebP, o ile obszar nie ma "
                            "własnej; bez zmian: JPEG 100, WebP 90."));
    sePodobienstwo = new QDoubleSpinBox(group);
    sePodobienstwo->setObjectName(QStringLiteral("sePodobienstwo"));
    // Three decimals are needed before a value is set: with the default of two, 0.985 would be
    // rounded and the step of 0.005 could not be shown.
    sePodobienstwo->setDecimals(3);
    sePodobienstwo->setRange(0.9, 1.0);
    sePodobienstwo->setSingleStep(0.005);
    sePodobienstwo->setKeyboardTracking(false);
    sePodobienstwo->setToolTip(
        tr("Format „Automatyczny” wybiera najmniejszy plik, którego podobieństwo (SSIM) do "
           "obszaru jest co najmniej takie."));
    auto* lJakosc = new QLabel(tr("Jakość JPEG/WebP:"), group);
    lJakosc->setBuddy(seJakosc);
    auto* lPodobienstwo = new QLabel(tr("Docelowe podobieństwo:"), group);
    lPodobienstwo->setBuddy(sePodobienstwo);
    layout->addWidget(lJakosc, 0, 0);
    layout->addWidget(seJakosc, 0, 1);
    layout->addWidget(lPodobienstwo, 1, 0);
    layout->addWidget(sePodobienstwo, 1, 1);
    // Filled before the signals are connected, so the starting values are not taken for edits.
    showQuality();
    setTargetEnabled(false);

    connect(seJakosc, &QSpinBox::valueChanged, this, [this](int quality) {
        if (!setting_) {
            // Only a change by the user reaches shown_. With the quality unset and a default of
            // 90, the box shows 90 while settings() still returns the unset value, so a later
            // change of format can show another default.
            shown_.quality = quality;
            edited(QStringLiteral("page quality"));
        }
    });
    // Works like the quality: the value goes to shown_ before edited(), so a listener that calls
    // settings() already gets the new target.
    connect(sePodobienstwo, &QDoubleSpinBox::valueChanged, this, [this](double target) {
        if (!setting_) {
            shown_.targetSsim = target;
            edited(QStringLiteral("page target"));
        }
    });
}

// An unset quality shows the default of the page format.
void PagePanel::showQuality() {
    // Restores the flag instead of clearing it, because setPageSettings calls this with the flag
    // already raised and lowers it itself.
    const bool was = setting_;
    setting_ = true;
    seJakosc->setValue(shown_.quality > 0 ? shown_.quality
                                          : FormatList::defaultQuality(cbFormat->currentIndex()));
    sePodobienstwo->setValue(shown_.targetSsim);
    setting_ = was;
}

void PagePanel::setTargetEnabled(bool enabled) {
    sePodobienstwo->setEnabled(enabled);
}

void PagePanel::showWeight(const QString& text, const QString& details) {
    lWagaStrony->setText(text);
    lWagaStrony->setToolTip(details);
    // An empty text hides the label, so it takes no room in the group.
    lWagaStrony->setVisible(!text.isEmpty());
}

PageSettings PagePanel::settings() const {
    // Starts from the last settings pushed in, so fields without a control of their own pass
    // through unchanged, as do the quality and target kept there. The controls then overwrite the
    // rest.
    PageSettings s = shown_;
    // DIV is the fallback when none of the other three is checked.
    s.layout = gbTABLE->isChecked()   ? PageSettings::Layout::Table
               : gbGRID->isChecked()  ? PageSettings::Layout::Grid
               : gbEMAIL->isChecked() ? PageSettings::Layout::Email
                                      : PageSettings::Layout::Div;
    // A list without a choice has index -1; that becomes format 0.
    s.pageFormat = std::max(cbFormat->currentIndex(), 0);
    s.cellWidth = cbSzerokosc->isChecked();
    s.cellVAlign = cbWyrownanie->isChecked();
    s.imgWidth = cbWymiary->isChecked();
    s.background = clKolorTla->color();
    s.fluid = cbPlynna->isChecked();
    s.doubleDensity = cbPodwojna->isChecked();
    // Spaces around the address and the title are dropped here, while the fields keep them as
    // typed.
    s.imageBase = eAdresObrazkow->text().trimmed().toStdString();
    s.title = eTytul->text().trimmed().toStdString();
    return s;
}

void PagePanel::setPageSettings(const PageSettings& settings) {
    setting_ = true;
    // Replaced before any control is touched, since showQuality reads the quality and the target
    // from it.
    shown_ = settings;
    // An index outside the list is skipped: the list keeps its current choice, and settings()
    // returns that one.
    if (settings.pageFormat >= 0 && settings.pageFormat < cbFormat->count()) {
        cbFormat->setCurrentIndex(settings.pageFormat);
    }
    cbSzerokosc->setChecked(settings.cellWidth);
    cbWyrownanie->setChecked(settings.cellVAlign);
    cbWymiary->setChecked(settings.imgWidth);
    clKolorTla->setColor(settings.background);
    cbPlynna->setChecked(settings.fluid);
    cbPodwojna->setChecked(settings.doubleDensity);
    eAdresObrazkow->setText(QString::fromStdString(settings.imageBase));
    eAdresObrazkow->setModified(false);
    // The title being typed stays as it is, the spaces at its end included.
    if (eTytul->text().trimmed() != QString::fromStdString(settings.title)) {
        // While "Sklep " is typed, settings() gives "Sklep"; if that value is pushed back, the
        // trimmed texts match and the field is left alone. Setting it would eat the space before
        // the next word and move the cursor.
        eTytul->setText(QString::fromStdString(settings.title));
    }
    QRadioButton* layout = settings.layout == PageSettings::Layout::Table   ? gbTABLE
                           : settings.layout == PageSettings::Layout::Grid  ? gbGRID
                           : settings.layout == PageSettings::Layout::Email ? gbEMAIL
                                                                            : gbDIV;
    layout->setChecked(true);
    // setChecked does not emit clicked, so the dependent controls are updated by hand, and without
    // reporting an edit.
    gbTABLEClick(false);
    // Runs after the format was chosen, because an unset quality is shown as that format's
    // default.
    showQuality();
    setting_ = false;
}

void PagePanel::setPageFileName(const QString& path) {
    // textChanged fires for setText as well; the flag keeps a name set by the program from
    // returning as one the user typed.
    setting_ = true;
    eNazwa->setText(path);
    setting_ = false;
}

// The total picks the state: 0 hides the bar, a negative one shows it busy, and a positive one
// counts, so 3 of 12 fills a quarter.
void PagePanel::showProgress(int done, int total) {
    pbGeneruj->setVisible(total != 0);
    if (total < 0) {
        pbGeneruj->setRange(0, 0); // busy, the count not known yet
        return;
    }
    // The upper end is at least 1, because QProgressBar takes the range 0..0 as busy and would go
    // on animating after the end.
    pbGeneruj->setRange(0, std::max(total, 1));
    pbGeneruj->setValue(std::clamp(done, 0, std::max(total, 1)));
}

// Enables the three TABLE options exactly in TABLE mode, "Dopasuj do ekranu" in GRID and
// e-mail mode and the image address in e-mail mode; they keep their values while disabled.
// In e-mail mode the format lists mark the formats mail clients do not all show, and the
// message button shows. A click of the user's marks the project changed.
void PagePanel::gbTABLEClick(bool fromUser) {
    const bool table = gbTABLE->isChecked();
    // The states come from the buttons as they stand now, so this may run after any change of
    // mode, whether clicked or loaded.
    cbSzerokosc->setEnabled(table);
    cbWyrownanie->setEnabled(table);
    cbWymiary->setEnabled(table);
    const bool email = gbEMAIL->isChecked();
    cbPlynna->setEnabled(gbGRID->isChecked() || email);
    eAdresObrazkow->setEnabled(email);
    btnWiadomosc->setVisible(email);
    FormatList::markForEmail(cbFormat, email);
    FormatList::markForEmail(gbObszar->cbFormatPlik, email);
    if (fromUser) {
        edited();
    }
}

void PagePanel::eNazwaChange() {
    if (!setting_) {
        emit pageFileNameChanged(eNazwa->text());
    }
}

void PagePanel::browsePageFile() {
    const QFileInfo current(eNazwa->text());
    // With /www/index.htm in the field the dialog opens in /www with index.htm proposed. An empty
    // field starts in the picture's folder, if the owner has set the pictureFolder callback, and
    // proposes no name.
    const QString path = FileDialog::save(
        window(), tr("Pliki HTML|*.htm;*.html|Wszystkie pliki|*.*"), QStringLiteral("htm"),
        eNazwa->text().isEmpty() ? (pictureFolder ? pictureFolder() : QString())
                                 : current.absolutePath(),
        eNazwa->text().isEmpty() ? QString() : current.fileName());
    if (!path.isEmpty()) {
        // Not guarded by setting_, so a chosen file is reported through pageFileNameChanged just
        // like a typed one.
        eNazwa->setText(path);
    }
}

void PagePanel::edited(const QString& join) {
    // The single way out for edits of the settings: handlers without a guard of their own, such as
    // the title's, rely on this check while setPageSettings fills the controls. The join text goes
    // to the listener unchanged.
    if (!setting_) {
        emit settingsEdited(join);
    }
}

} // namespace tavelin
