/*
 * Gives three windows the functions with which they create and drive their web pages, so that they
 * handle plain QWidget pointers while the engine's own type stays in here. The process settings
 * come first, before the application object exists; the factories are registered afterwards,
 * before any of these windows asks for a page.
 */
#include "gui/app/WebPageView.h"

#include "gui/online/HelpWindow.h"
#include "gui/online/TfInformacja.h"
#include "gui/slicing/TfPodglad.h"

#include <QCoreApplication>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <cstdio>
#include <unistd.h>

namespace tavelin {

void WebPageView::prepareProcess() {
    // Qt takes this attribute into account only if it is set before the application object is
    // constructed.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // The test is for presence, not value: a variable the user has set, even to "0", is kept and
    // no line is printed.
    if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX")) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        std::fputs("tavelin: running as root, where Chromium's sandbox cannot start; the "
                   "information window's page view runs without it\n",
                   stderr);
    }
}

void WebPageView::install() {
    TfInformacja::setPageViewFactory([](QWidget* parent, const QUrl& address) {
        auto* view = new QWebEngineView(parent);
        view->setAccessibleName(QStringLiteral("Informacja"));
        view->load(address);
        return view;
    });
    HelpWindow::setPageViewFactory([](QWidget* parent, const QUrl& address) {
        auto* view = new QWebEngineView(parent);
        view->load(address);
        return view;
    });
    TfPodglad::setPageView([](QWidget* parent) { return new QWebEngineView(parent); },
                           [](QWidget* view, const QUrl& address, bool reload) {
                               // The cast holds because the widget comes from the creating
                               // function registered just above.
                               auto* web = static_cast<QWebEngineView*>(view);
                               if (reload && web->url() == address) {
                                   // The slices were written again under the same names.
                                   web->page()->triggerAction(QWebEnginePage::ReloadAndBypassCache);
                               } else {
                                   web->load(address);
                               }
                           },
                           [](QWidget* view, bool shown) {
                               auto* web = static_cast<QWebEngineView*>(view);
                               // The setting governs loading, not what the page already shows, so
                               // the page is loaded again for either value.
                               web->settings()->setAttribute(QWebEngineSettings::AutoLoadImages,
                                                             shown);
                               web->page()->triggerAction(QWebEnginePage::ReloadAndBypassCache);
                           });
}

} // namespace tavelin
