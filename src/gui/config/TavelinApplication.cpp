#include "gui/config/TavelinApplication.h"

#include "gui/config/InterfaceLanguage.h"

#include <QMessageBox>

#include <new>
#include <stdexcept>

namespace tavelin {

TavelinApplication::TavelinApplication(int& argc, char** argv) : QApplication(argc, argv) {
    // The application title "Tavelin" (message boxes, task bar) is the application's
    // name; a display name would be appended to every window title on X11.
    setApplicationName("Tavelin");
    // The installed menu entry's id: the desktop shows its name and icon for the window.
    setDesktopFileName(QStringLiteral(TAVELIN_APP_ID));
}

bool TavelinApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        showError(std::current_exception());
        return false;
    }
}

void TavelinApplication::showError(const std::exception_ptr& error) {
    QString text;
    try {
        std::rethrow_exception(error);
    } catch (const std::bad_alloc&) {
        text = tr("Za mało pamięci do wykonania tej operacji.");
    } catch (const std::exception& e) {
        text = QString::fromUtf8(e.what());
    } catch (...) {
        text = tr("Nieznany błąd.");
    }
    QMessageBox box(QMessageBox::Critical, "Tavelin", text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

bool TavelinApplication::runGuarded(const std::function<void()>& command) {
    try {
        command();
        return true;
    } catch (...) {
        showError(std::current_exception());
        return false;
    }
}

void TavelinApplication::installPolishTranslations() {
    InterfaceLanguage::install(Language::Polish);
}

} // namespace tavelin
