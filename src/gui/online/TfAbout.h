#pragma once

#include <QColor>
#include <QDialog>

#include <functional>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QTableWidget;
class QTabWidget;

namespace tavelin {

// The about window: the program's picture with version and maker, the components this
// build uses with their licences, and the licence agreement "licencja.txt" from the
// program folder (the page is left out when the file is missing).
class TfAbout : public QDialog {
    Q_OBJECT

public:
    // background: the colour of the main window's side panel.
    TfAbout(const QString& programFolder, const QColor& background, QWidget* parent = nullptr);

    // Opens an address with the system's web browser; tests replace it.
    static void setAddressOpener(std::function<void(const QString&)> opener);

    QTabWidget* JvZakladki = nullptr;
    QWidget* tsOProgramie = nullptr;
    QWidget* TabSheet1 = nullptr;
    QWidget* tbLicencja = nullptr;
    QLabel* Image = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* lAutor = nullptr;
    QLabel* lAutorN = nullptr;
    QFrame* Bevel1 = nullptr;
    QLabel* Label5 = nullptr;
    QTableWidget* Lista = nullptr;
    QPlainTextEdit* mLicencja = nullptr;

    void ListaDblClick();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate(const QString& programFolder, const QColor& background);
    void FormShow();
    bool FormKeyPress(QKeyEvent* event);
    // Shares the list's width out among its columns: each at least as wide as its widest
    // word, the rest where the texts are longest; the texts wrap, the rows follow.
    void fitColumns();
};

} // namespace tavelin
