#pragma once

#include <QWidget>

#include <cstdint>
#include <functional>

#include "slicing/PageSettings.h"

class QAction;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QProgressBar;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QToolButton;

namespace tavelin {

class AreaPanel;
class ColorButton;
class LinePanel;

// The side panel's page "Dokument": on the tab "Strona" the page file, the page settings
// and the page colours; on the tab "Zaznaczenie" the selected area's options or the
// selected line's position. The second tab is enabled only while something is selected
// and comes to the front when a selection appears. It reports what the user changes; the
// document keeps the settings and the panel shows them.
class PagePanel : public QWidget {
    Q_OBJECT

public:
    explicit PagePanel(QWidget* parent = nullptr);

    // The button under the page file runs this command ("Generuj stronę").
    void setGenerateAction(QAction* action);
    // The button beside it runs this one ("Podgląd strony").
    void setPreviewAction(QAction* action);
    // The button shown under them in e-mail mode ("Zapisz jako wiadomość e-mail…").
    void setMessageAction(QAction* action);

    PageSettings settings() const;
    // All the page settings at once, the layout too, without telling of an edit.
    void setPageSettings(const PageSettings& settings);
    // Sets eNazwa without reporting; the window sets its page file itself.
    void setPageFileName(const QString& path);

    // Brings the page settings to the front, or the selection's options while something
    // is selected.
    void showTab(bool page);

    // Shows the page's weight (text) with its details as the tooltip.
    void showWeight(const QString& text, const QString& details);
    // Enables "Docelowe podobieństwo:" while some area's format is "Automatyczny".
    void setTargetEnabled(bool enabled);

    // Shows the progress of a generation: done of total slices; total -1 while the count
    // is not known yet, 0 hides the bar.
    void showProgress(int done, int total);

    // Where the page file dialog starts while no page file is chosen.
    std::function<QString()> pictureFolder;

    QTabWidget* tcDokument;
    QWidget* tsStrona;      // " Plik ", " Ustawienia ", " Kolory "
    QWidget* tsZaznaczenie; // " Obszar " or " Linia "

    // " Plik "
    QLineEdit* eNazwa;
    QLineEdit* eTytul;     // "Tytuł strony:", the page's <title>
    QToolButton* btnNazwa; // browse: asks for the page file
    QToolButton* btnGeneruj;
    QToolButton* btnPodglad;
    QToolButton* btnWiadomosc; // e-mail mode only
    QProgressBar* pbGeneruj;
    QLabel* lWagaStrony; // "Waga strony: 123 KB w 10 plikach"
    // " Ustawienia "
    QComboBox* cbFormat;
    QRadioButton* gbDIV;
    QRadioButton* gbTABLE;
    QRadioButton* gbGRID;
    QRadioButton* gbEMAIL;
    QCheckBox* cbSzerokosc;
    QCheckBox* cbWyrownanie;
    QCheckBox* cbWymiary;
    QCheckBox* cbPlynna;            // "Dopasuj do ekranu": GRID and e-mail
    QCheckBox* cbPodwojna;          // "Rysunek w podwójnej rozdzielczości"
    QLineEdit* eAdresObrazkow;      // "Adres obrazków:": e-mail only
    QSpinBox* seJakosc;             // 1..100; unset shows the page format's default
    QDoubleSpinBox* sePodobienstwo; // the target of "Automatyczny"
    // " Kolory "
    ColorButton* clKolorTla;
    // " Obszar "
    AreaPanel* gbObszar;
    // " Linia ", in the place of " Obszar " while a line segment is selected
    LinePanel* gbLinia;

signals:
    // The user typed or browsed a page file (eNazwaChange).
    void pageFileNameChanged(const QString& path);
    // The user changed a setting that the project keeps or the layout. join names a spin
    // box whose run of steps is one undo step; empty for an edit that is a step of its own.
    void settingsEdited(const QString& join);
    // The user changed the page format: a shown area without its own format follows it.
    void pageFormatChanged(int format);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Enables the selection's tab while an area or a line is shown, else shows the page.
    void followSelection();
    void gbTABLEClick(bool fromUser);
    void eNazwaChange();
    void browsePageFile();
    void edited(const QString& join = {});
    // The quality and the target: their rows in layout, their connections.
    void addQualityControls(QGridLayout* layout, QWidget* group);
    void showQuality();

    bool setting_ = false;
    // The settings last shown: what the controls do not show passes through settings().
    PageSettings shown_;
};

} // namespace tavelin
