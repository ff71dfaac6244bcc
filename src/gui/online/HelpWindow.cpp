/*
 * Shows a help page under a line giving the reason it opened here. The page widget comes from a
 * replaceable factory, which has to be set before showPage needs a new view.
 */
#include "gui/online/HelpWindow.h"

#include <QLabel>
#include <QShortcut>
#include <QVBoxLayout>

namespace tavelin {

namespace {

// A function-local static exists from the first call on, so the factory can be replaced before any
// window is made.
HelpWindow::PageViewFactory& Factory() {
    static HelpWindow::PageViewFactory factory = [](QWidget* parent, const QUrl& address) {
        auto* label = new QLabel(address.toString(), parent);
        label->setAlignment(Qt::AlignTop | Qt::AlignLeft);
        return label;
    };
    return factory;
}

} // namespace

void HelpWindow::setPageViewFactory(PageViewFactory factory) {
    Factory() = std::move(factory);
}

HelpWindow::HelpWindow(QWidget* owner) : QWidget(owner, Qt::Window) {
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(tr("Pomoc"));
    auto* column = new QVBoxLayout(this);
    lblPowod = new QLabel(this);
    lblPowod->setObjectName(QStringLiteral("lblPowod"));
    lblPowod->setWordWrap(true);
    column->addWidget(lblPowod);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
    resize(900, 700);
}

void HelpWindow::showPage(const QUrl& address, const QString& reason) {
    lblPowod->setText(
        tr("Przeglądarka nie pokazała pomocy (%1), więc pomoc jest tutaj.")
            .arg(reason));
    // The same address keeps its view, and only the reason changes. For a new address the old view
    // is deleted first, which also takes it out of the layout; deleting null on the first call
    // does nothing.
    if (view == nullptr || address != address_) {
        delete view;
        view = Factory()(this, address);
        view->setAccessibleName(tr("Pomoc"));
        static_cast<QVBoxLayout*>(layout())->addWidget(view, 1);
    }
    address_ = address;
    show();
    raise();
    activateWindow();
}

} // namespace tavelin
