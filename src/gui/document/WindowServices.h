#pragma once

#include <QPalette>
#include <QPoint>
#include <QRect>
#include <QString>

#include <functional>

class QAction;
class QWidget;

namespace tavelin {

class PictureView;

// What the window's subsystems may ask of the window itself, beside the document: the
// parent and colours of their dialogs, busy work, the status bar, the tool in use, the
// view with its zoom and the pointer over it, and the commands' enabling. The main window
// implements it; a subsystem holds a Document& and a WindowServices&, never the window.
class WindowServices {
public:
    enum TToolMode { ToolNone, ToolCut, ToolCrop, ToolBrowser };

    // The view's zoom step (0 = 100 %) and its ratios: view pixels per picture pixel and
    // picture pixels per view pixel.
    struct ViewScaling {
        int ViewScale = 0;
        double ScaleX = 1.0;
        double ScaleY = 1.0;
        double InvScaleX = 1.0;
        double InvScaleY = 1.0;
    };

    virtual QWidget* dialogParent() = 0;
    // The side panel's colours, which the program's dialogs take.
    virtual QPalette panelPalette() const = 0;
    // Runs work on a worker thread while the window keeps painting and shows that it is
    // busy; commands wait for it. Exceptions of the work are rethrown here.
    virtual void runBusy(const std::function<void()>& work) = 0;
    virtual bool isBusy() const = 0;
    // Shows the picture's size, the tool and the file names in the status bar.
    virtual void OdswiezStatus() = 0;
    // Recomputes every command's enabled state.
    virtual void acUsunCieciaUpdate() = 0;
    virtual QAction* action(const QString& name) const = 0;
    virtual TToolMode ToolMode() const = 0;

    virtual PictureView& view() = 0;
    virtual const ViewScaling& viewScaling() const = 0;
    // Sets the zoom step; the view takes it when the picture changes next (a crop or a
    // resize sets the step for the picture it makes).
    virtual void setViewScale(int step) = 0;
    // Whether the view shows the black, centred, fitted layout of the browser tool.
    virtual bool isFittedLayout() const = 0;
    // The last pointer position over the view, in picture pixels.
    virtual QPoint pointer() const = 0;
    virtual void setPointer(QPoint position) = 0;

    // Opens a picture file as the document. False when the file does not exist or the
    // user kept the previous document; decoding errors are thrown.
    virtual bool OtworzPlik(QString name, bool resetView, bool loadProject) = 0;
    // Asks about a changed picture, then about unsaved project changes, and closes the
    // document; false when the user chose to keep it.
    virtual bool CloseDocument() = 0;
    // Asks for a name and writes that rectangle (picture pixels) of the picture.
    virtual void SaveRegionFile(const QRect& rectangle) = 0;
    // Set when SaveRegionFile asked for a name; the crop tool reads and clears it (a press
    // on its rectangle right after the dialog does not move it).
    virtual bool& regionSavedMark() = 0;

protected:
    ~WindowServices() = default;
};

} // namespace tavelin
