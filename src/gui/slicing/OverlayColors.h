#pragma once

#include <QIcon>
#include <QList>
#include <QObject>

#include <cstdint>

class QAction;
class QMenu;

namespace tavelin {

class ColorPalette;

// The two overlay colours of the toolbar, "Kolor linii" (clLinia) and "Kolor zaznaczenia"
// (clLiniaSel), each a palette in its drop-down, and their 16 × 16 icons (DynamiczneIkony:
// 0 the line colour, 1 the selection colour). Colours in the 00BBGGRR layout.
class OverlayColors : public QObject {
    Q_OBJECT

public:
    // Fills the two drop-down menus and shows the icons on the two toolbar actions.
    OverlayColors(QMenu* lineMenu, QAction* lineAction, QMenu* selectionMenu,
                  QAction* selectionAction, QObject* parent = nullptr);

    std::uint32_t line() const;
    std::uint32_t selection() const;
    // Sets both colours and runs clLiniaChange once.
    void setColors(std::uint32_t line, std::uint32_t selection);

    ColorPalette* clLinia;
    ColorPalette* clLiniaSel;
    QList<QIcon> DynamiczneIkony;

signals:
    // The icons were rebuilt; the crop frame and the picture follow the new colours.
    void changed();
    // The user picked a colour in one of the palettes (not setColors).
    void picked();

private:
    void clLiniaChange();
    // The toolbar buttons of the action say the colour they show: "Kolor linii: Czarny".
    static void nameColor(QAction* action, std::uint32_t color);

    QAction* lineAction_;
    QAction* selectionAction_;
    bool setting_ = false;
};

} // namespace tavelin
