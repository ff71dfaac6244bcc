#pragma once

#include <QApplication>

#include <exception>
#include <functional>

namespace tavelin {

// The application object. Commands let file-system and decoding errors pass; the one
// error handler here shows their text in a box titled "Tavelin" and the program goes on.
class TavelinApplication : public QApplication {
    Q_OBJECT

public:
    TavelinApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // Shows the error of a command that failed.
    static void showError(const std::exception_ptr& error);
    // Runs a command, showing any error it throws; returns whether it succeeded.
    static bool runGuarded(const std::function<void()>& command);

    // Standard dialogs and buttons read Polish whatever the system's language.
    static void installPolishTranslations();
};

} // namespace tavelin
