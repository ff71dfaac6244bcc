#pragma once

#include <QCoreApplication>
#include <QString>
#include <QUrl>

#include <functional>

class QObject;

namespace tavelin {

// Opens an address in the desktop's browser through the desktop's opener, and tells when
// no browser starts: the opener is missing, or it gives up at once (as the system's
// Chromium does for root). A browser that runs, however long, is a success.
class SystemBrowser {
    Q_DECLARE_TR_FUNCTIONS(tavelin::SystemBrowser)

public:
    // The opener program, given the address as its one argument.
    static void setOpener(const QString& program);

    // Opens address; calls failed with the reason when no browser starts, unless context
    // is gone by then.
    static void open(const QUrl& address, QObject* context,
                     std::function<void(const QString& reason)> failed);
};

} // namespace tavelin
