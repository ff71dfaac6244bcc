#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

#include "slicing/GridOverlay.h"
#include "slicing/SampleMap.h"

class QAction;
class QKeyEvent;
class QMenu;
class QMouseEvent;
class QWidget;

namespace tavelin {

class CutTool;
class Document;
class OverlayColors;
class PageCommand;
class TfPodglad;
class PagePanel;
class PageWeightWatcher;
class PictureView;
class ProjectCommands;
class WindowServices;

// Slicing in the window: puts the page "Dokument" into the side panel, the overlay
// colours into the toolbar and the grid over the picture view, and holds the cut tool and
// the page and project commands. The panels and the view follow the document's signals.
class SlicingWorkspace : public QObject {
    Q_OBJECT

public:
    // page is the side panel's page "Dokument"; the two menus and actions are the
    // toolbar's line and selection colours.
    SlicingWorkspace(Document& document, WindowServices& window, QWidget* page, QMenu* lineMenu,
                     QAction* lineAction, QMenu* selectionMenu, QAction* selectionAction);
    ~SlicingWorkspace() override;

    // Shows the grid after an edit or a new selection without copying the picture: the
    // area panel for a selected area, the view, the commands' enabling.
    void RedrawGrid();
    // Whether the selected line's position field has the keyboard: the cut tool's keys
    // then belong to the field.
    bool editingLinePosition() const;

    // The rectangle of the selected area (AreaLeft, AreaTop, AreaWidth, AreaHeight) as
    // the last redraw found it.
    std::optional<AreaRect> selectedArea() const { return area_; }

    PagePanel* panel() const { return panel_; }
    OverlayColors* colors() const { return colors_; }
    CutTool& cutTool() const { return *cutTool_; }
    PageCommand& pageCommand() const { return *pageCommand_; }
    ProjectCommands& projectCommands() const { return *projectCommands_; }
    PageWeightWatcher& weight() const { return *weight_; }

    // "Podgląd strony": writes the page as "Generuj stronę" does, then shows it in the
    // preview window, which reloads whenever the page is written again.
    void acPodgladStronyExecute();
    // The preview window once it was opened, else null.
    TfPodglad* preview() const { return preview_; }

private:
    // Draws the grid over a block of the view in the cut tool.
    void drawGrid(std::uint8_t* target, std::size_t stride, const SampleMap& map) const;
    void fillAreaPanel();
    void fillLinePanel();
    // The page's and the selected area's weight, or the busy hint while it is computed.
    void showWeight();
    // "Docelowe podobieństwo:" matters while the page or an area is "Automatyczny".
    void enableTarget();
    // The selected line's position typed or stepped in the panel.
    void linePositionEdited(int position);
    // The document was closed: the page file field empties, the area panel hides.
    void documentClosed();

    Document& document_;
    WindowServices& window_;
    PagePanel* panel_;
    OverlayColors* colors_;
    CutTool* cutTool_;
    PageCommand* pageCommand_;
    ProjectCommands* projectCommands_;
    TfPodglad* preview_ = nullptr;
    bool previewWanted_ = false; // the running generation was started for the preview
    PageWeightWatcher* weight_;
    std::optional<AreaRect> area_;
    QPointer<PictureView> image_;
};

} // namespace tavelin
