/*
 * Keeps the line and selection colours in two palettes and mirrors them on the toolbar as icons
 * and accessible names. A pick by the user goes out as picked() and then refreshes the toolbar;
 * setColors raises setting_ so that its two changes cause one refresh and no picked(). Each
 * refresh ends with changed().
 */
#include "gui/slicing/OverlayColors.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

#include "gui/slicing/ColorPalette.h"
#include "slicing/WinColor.h"

namespace tavelin {

OverlayColors::OverlayColors(QMenu* lineMenu, QAction* lineAction, QMenu* selectionMenu,
                             QAction* selectionAction, QObject* parent)
    : QObject(parent), lineAction_(lineAction), selectionAction_(selectionAction) {
    clLinia = new ColorPalette(lineMenu, WinColor::Black, this);
    clLiniaSel = new ColorPalette(selectionMenu, WinColor::Yellow, this);
    for (ColorPalette* palette : {clLinia, clLiniaSel}) {
        connect(palette, &ColorPalette::colorChanged, this, [this] {
            if (!setting_) {
                // The document takes the pick first, as an edit of the project.
                emit picked();
                clLiniaChange();
            }
        });
    }
    // Gives the actions their first icons; nothing can be connected to changed() yet.
    clLiniaChange();
}

std::uint32_t OverlayColors::line() const {
    return clLinia->color();
}
std::uint32_t OverlayColors::selection() const {
    return clLiniaSel->color();
}

void OverlayColors::setColors(std::uint32_t line, std::uint32_t selection) {
    // Without the flag, loading two colours would look like two edits by the user, the first
    // announced with the second colour still old.
    setting_ = true;
    clLinia->setColor(line);
    clLiniaSel->setColor(selection);
    setting_ = false;
    clLiniaChange();
}

void OverlayColors::clLiniaChange() {
    DynamiczneIkony = {ColorPalette::swatch(line()), ColorPalette::swatch(selection())};
    // Either action may be null; its icon is still built, so the indexes in DynamiczneIkony hold.
    if (lineAction_) {
        lineAction_->setIcon(DynamiczneIkony[0]);
        nameColor(lineAction_, line());
    }
    if (selectionAction_) {
        selectionAction_->setIcon(DynamiczneIkony[1]);
        nameColor(selectionAction_, selection());
    }
    emit changed();
}

// The name goes on the buttons, not the action, whose text stays free of the colour and can be
// reused at the next change.
void OverlayColors::nameColor(QAction* action, std::uint32_t color) {
    const QString name = action->text() + QStringLiteral(": ") + ColorPalette::colorName(color);
    for (QObject* object : action->associatedObjects()) {
        if (auto* button = qobject_cast<QToolButton*>(object)) {
            button->setAccessibleName(name);
        }
    }
}

} // namespace tavelin
