/*
 * Ties the slicing panel, the toolbar colours, the grid drawn over the picture, the page weight
 * and the preview window to one document. The constructor makes the connections: edits in the
 * panel go to the document, and the document's signals bring the panel, the view and the weight
 * texts up to date. After a change of the grid RedrawGrid refreshes them together. fillAreaPanel
 * stores the selected rectangle in area_, which showWeight then relies on and documentClosed
 * empties. A preview is asked for through previewWanted_, which the handler of the finished page
 * takes back.
 */
#include "gui/slicing/SlicingWorkspace.h"

#include <QFileInfo>
#include <QVBoxLayout>

#include <string>

#include "gui/document/Document.h"
#include "gui/document/PictureView.h"
#include "gui/document/WindowServices.h"
#include "gui/slicing/AreaPanel.h"
#include "gui/slicing/CutTool.h"
#include "slicing/EmailPage.h"
#include "gui/slicing/FormatList.h"
#include "gui/slicing/LinePanel.h"
#include "gui/slicing/OverlayColors.h"
#include "gui/slicing/PageCommand.h"
#include "gui/slicing/PagePanel.h"
#include "gui/slicing/PageWeightWatcher.h"
#include "gui/slicing/ProjectCommands.h"
#include "slicing/SampleMap.h"
#include "gui/slicing/TfPodglad.h"

namespace tavelin {

// Builds the parts in the order they need each other: the panel first, then the page command that
// refers to it, then the project commands that refer to both. The workspace is a child of page, so
// it goes when the side panel's page does.
SlicingWorkspace::SlicingWorkspace(Document& document, WindowServices& window, QWidget* page,
                                   QMenu* lineMenu, QAction* lineAction, QMenu* selectionMenu,
                                   QAction* selectionAction)
    : QObject(page), document_(document), window_(window) {
    panel_ = new PagePanel(page);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel_);
    panel_->setGenerateAction(window.action(QStringLiteral("acGenerujStrone")));
    panel_->setPreviewAction(window.action(QStringLiteral("acPodgladStrony")));
    panel_->setMessageAction(window.action(QStringLiteral("acZapiszWiadomosc")));
    // A picture whose name is not an absolute path has no folder to offer, so the panel gets an
    // empty string instead of one that depends on the working folder.
    panel_->pictureFolder = [this] {
        const QFileInfo picture(document_.PictureFileName());
        return picture.isAbsolute() ? picture.absolutePath() : QString();
    };

    colors_ = new OverlayColors(lineMenu, lineAction, selectionMenu, selectionAction, this);
    // The cut tool and the project commands get no parent here; the destructor deletes them.
    cutTool_ = new CutTool(document, window);
    pageCommand_ = new PageCommand(document, window, *panel_, this);
    projectCommands_ = new ProjectCommands(document, window, *panel_, *pageCommand_);
    // The preview shows the page once it is written, and follows every later writing.
    connect(pageCommand_, &PageCommand::finished, this, [this](const QString& error) {
        // The wish is taken and cleared before the error is looked at. If a failed run left it
        // set, the next plain "Generuj stronę" would open the preview unasked.
        const bool wanted = previewWanted_;
        previewWanted_ = false;
        if (!error.isEmpty() || (!wanted && !(preview_ && preview_->isVisible()))) {
            return;
        }
        // The preview is made at its first use and kept. Closing it only hides it, so the pointer
        // stays good and a later run finds the same window, with isVisible telling whether it
        // should follow.
        if (!preview_) {
            preview_ = new TfPodglad(panel_->window());
        }
        const TTabela& grid = document_.grid();
        // The cut lines count from 1, so the page runs from the first line to line CountX: with
        // the outer lines at 100 and 740 it is 640 wide. Without a grid the whole picture is the
        // page.
        int width =
            grid.HasGrid() ? grid.CutsX[grid.CountX] - grid.CutsX[1] : document_.WorkBitmap.width();
        // With double density two picture pixels make one page pixel, rounded up: 1281 becomes
        // 641.
        if (document_.pageSettings().doubleDensity) {
            width = (width + 1) / 2;
        }
        preview_->showPage(document_.PageFileName(), width,
                           document_.pageSettings().layout == PageSettings::Layout::Email);
    });
    weight_ = new PageWeightWatcher(document, window, this);
    connect(weight_, &PageWeightWatcher::changed, this, &SlicingWorkspace::showWeight);

    // The document starts with what the panel and the toolbar show.
    document_.setPageSettings(panel_->settings());
    // These starting values are set before the document's signals are connected below, so they do
    // not run the handlers that would write them back into the panel.
    document_.setOverlayColors(colors_->line(), colors_->selection());

    image_ = &window.view();
    // The view keeps a function that holds this object, so the destructor has to take it away
    // again.
    image_->drawOverlay = [this](std::uint8_t* target, std::size_t stride, const SampleMap& map) {
        drawGrid(target, stride, map);
    };
    // The user picks a colour in the toolbar; the document's colours show there.
    connect(colors_, &OverlayColors::changed, this,
            [this] { document_.setOverlayColors(colors_->line(), colors_->selection()); });
    connect(colors_, &OverlayColors::picked, this,
            [this] { document_.editOverlayColors(colors_->line(), colors_->selection()); });
    // The grid is painted with the document's colours, not the toolbar's, so a change that comes
    // from the document must both reach the toolbar and repaint the view.
    connect(&document_, &Document::overlayColorsChanged, this, [this] {
        colors_->setColors(document_.lineColor(), document_.selectionColor());
        image_->update();
    });
    connect(&document_, &Document::gridChanged, this, &SlicingWorkspace::RedrawGrid);
    // A press on an area or a line shows its options, though "Strona" was in front.
    connect(&document_, &Document::selected, this, [this] { panel_->showTab(false); });
    // The area panel shows its own edits already.
    connect(&document_, &Document::areaEdited, this, [this] {
        weight_->areaEdited();
        // A new format for one area can bring in the first "Automatyczny" or take away the last
        // one, so the target field is decided anew.
        enableTarget();
    });
    connect(&document_, &Document::pageSettingsChanged, this, [this] {
        panel_->setPageSettings(document_.pageSettings());
        // The area panel is filled with the page's format and quality beside the area's own
        // record, so it goes stale when the page settings change.
        fillAreaPanel();
        enableTarget();
        window_.acUsunCieciaUpdate(); // "Zapisz jako wiadomość e-mail…" follows the layout
    });
    connect(&document_, &Document::closed, this, &SlicingWorkspace::documentClosed);
    // An undo or redo shows what it changed: the page settings, or the grid with the
    // selection it gave back. A picture's step belongs to neither tab.
    connect(&document_, &Document::restored, this, [this](bool pageSettings, bool picture) {
        // A step of the page settings brings the page's tab to the front, a step of the grid the
        // area's tab; a step that concerns the picture alone leaves the tab as it is.
        if (pageSettings || !picture) {
            panel_->showTab(pageSettings);
        }
    });

    AreaPanel* area = panel_->gbObszar;
    connect(area, &AreaPanel::noImageClicked, this, [this](bool noImage) {
        document_.editSelectedArea(nullptr, [noImage](TOpis& o) { o.NoImage = noImage; });
    });
    connect(area, &AreaPanel::formatChosen, this, [this](int format) {
        document_.editSelectedArea(nullptr, [format](TOpis& o) { o.Format = format; });
    });
    // Stepping one area's quality is one step; typing its name, or its texts, likewise.
    connect(area, &AreaPanel::qualityChosen, this, [this](int quality) {
        document_.editSelectedArea("quality", [quality](TOpis& o) { o.Quality = quality; });
    });
    connect(area, &AreaPanel::nameOrColorEdited, this,
            [this](const QString& name, std::uint32_t color) {
                // The function refers to name and color of this signal, so it is valid only until
                // the slot returns.
                document_.editSelectedArea("area", [&](TOpis& o) {
                    o.FileName = name.toStdString();
                    o.FillColor = color;
                });
            });
    connect(area, &AreaPanel::textsEdited, this,
            [this](const QString& link, const QString& altText, const QString& title) {
                document_.editSelectedArea("texts", [&](TOpis& o) {
                    o.Texts->Link = link.toStdString();
                    o.Texts->AltText = altText.toStdString();
                    o.Texts->Title = title.toStdString();
                });
            });
    connect(panel_->gbLinia, &LinePanel::positionEdited, this,
            &SlicingWorkspace::linePositionEdited);
    connect(panel_, &PagePanel::pageFileNameChanged, this, [this](const QString& path) {
        document_.editPageFileName(path);
        pageCommand_->pageChosen();
    });
    connect(panel_, &PagePanel::settingsEdited, this, [this](const QString& join) {
        // Stepping the page's quality or target with the arrows is one step.
        if (!join.isEmpty()) {
            // This must come before the edit, since it speaks of the next one.
            document_.joinNext(join.toStdString());
        }
        document_.editPageSettings(panel_->settings());
    });
    connect(panel_, &PagePanel::pageFormatChanged, this, [this] { fillAreaPanel(); });
}

// The window may already have destroyed its widgets when its children are deleted.
SlicingWorkspace::~SlicingWorkspace() {
    if (image_) {
        // image_ is a QPointer and turns null when the view goes first, so this runs only for a
        // view that could still call the function.
        image_->drawOverlay = nullptr;
    }
    // The project commands hold references to the page command and the cut tool to the document,
    // so both are deleted here, before QObject's destructor deletes the children of this object.
    delete projectCommands_;
    delete cutTool_;
}

// Shows the options of the selected area, or hides the panel when another tool is active, no area
// is selected or the area has no record.
void SlicingWorkspace::fillAreaPanel() {
    const bool cut = window_.ToolMode() == WindowServices::ToolCut;
    // area_ is set before the checks, so selectedArea() follows the selection in the other tools
    // too. The two zeros stand where the colours go; nothing is drawn with this overlay.
    area_ = GridOverlay(document_.grid(), document_.selection(), 0, 0).selectedArea();
    const TOpis* record = document_.selectedAreaOptions();
    if (!cut || !area_ || !record) {
        panel_->gbObszar->hide();
        return;
    }
    const PageSettings& page = document_.pageSettings();
    panel_->gbObszar->fill(*record, page.pageFormat, page.quality, area_->width, area_->height);
    // showWeight skips a hidden area panel, so it comes after fill.
    showWeight();
}

// Writes two texts: the page's weight in every state, then the area's, which is skipped while its
// panel is hidden or no area is stored.
void SlicingWorkspace::showWeight() {
    const PageWeightWatcher::State state = weight_->state();
    // The result is read only in the last branch below, so it must be there in any state other
    // than None, Computing and Failed.
    const PageWeightResult* page = weight_->result();
    if (state == PageWeightWatcher::State::None) {
        panel_->showWeight(QString(), QString());
    } else if (state == PageWeightWatcher::State::Computing) {
        panel_->showWeight(tr("Waga strony: liczę…"), QString());
    } else if (state == PageWeightWatcher::State::Failed) {
        // The reason shows in the panel, where the edit that caused it was made.
        panel_->showWeight(tr("Waga strony: nieznana. %1").arg(weight_->error()), QString());
    } else {
        // Polish, the source, says "w 1 pliku" but "w 2 plikach"; a translation has its
        // own plural forms for each.
        const QString weight = PageWeightWatcher::sizeText(page->bytes);
        // tr replaces %n with the number of files and arg then fills in the size, so three files
        // read "… w 3 plikach".
        QString text = page->files == 1
                           ? tr("Waga strony: %1 w %n pliku", nullptr, 1).arg(weight)
                           : tr("Waga strony: %1 w %n plikach", nullptr, page->files).arg(weight);
        if (document_.pageSettings().layout == PageSettings::Layout::Email) {
            // What mail clients limit: Gmail clips long HTML; the images count apart.
            const std::uint64_t images = page->bytes - page->pageBytes;
            text += tr("\nKod HTML: %1, obrazki razem: %2")
                        .arg(PageWeightWatcher::sizeText(page->pageBytes),
                             PageWeightWatcher::sizeText(images));
            const std::string warning = EmailPage::SizeWarning(page->pageBytes, images);
            if (!warning.empty()) {
                text += QStringLiteral("\n") + QString::fromUtf8(warning);
            }
        }
        panel_->showWeight(text, tr("Razem %1 B: pliki rysunków i strona").arg(page->bytes));
    }

    AreaPanel* panel = panel_->gbObszar;
    // isHidden asks whether the panel itself was hidden. Behind another tab it is not visible but
    // not hidden either, and its text is kept up to date there.
    if (panel->isHidden() || !area_) {
        return;
    }
    const GridSelection& s = document_.selection();
    // An area may span several cells, and its weight is found by its first column and row, not by
    // the cell that was selected.
    const AreaCells cells = document_.grid().PageAreaFrom(s.areaColumn(), s.areaRow());
    const AreaWeight* area = weight_->area(cells.c0, cells.r0);
    const TOpis* record = document_.selectedAreaOptions();
    // The order decides which text wins: a failure shows even for an area without an image, and
    // such an area stays blank while the others are being computed.
    if (state == PageWeightWatcher::State::Failed) {
        panel->showWeight(tr("Waga obszaru: nieznana. %1").arg(weight_->error()), false);
    } else if (record && record->NoImage) {
        panel->showWeight(QString(), false);
    } else if (state == PageWeightWatcher::State::Computing) {
        panel->showWeight(tr("Waga obszaru: liczę…"), false);
    } else if (area) {
        panel->showWeight(tr("Waga obszaru: %1 (%2)")
                              .arg(PageWeightWatcher::sizeText(area->outcome.bytes),
                                   PageWeightWatcher::formatText(area->outcome)),
                          area->outcome.singleColour);
    } else {
        panel->showWeight(QString(), false);
    }
}

// Enables the target field when the page format or the format of at least one area is
// "Automatyczny".
void SlicingWorkspace::enableTarget() {
    const TTabela& g = document_.grid();
    bool automatic = document_.pageSettings().pageFormat == FormatList::Automatic;
    g.ForEachPageArea([&](const AreaCells& cells) {
        // Once one is found, the value stays true for any further area, and the false returned
        // says that no more are needed.
        automatic =
            automatic || g.AreaOptionsOf(cells.c0, cells.r0).Format == FormatList::Automatic;
        return !automatic;
    });
    panel_->setTargetEnabled(automatic);
}

// Shows the position of the selected line against the picture's width or height. Lines count from
// 1 to CountX or CountY; an index outside that range hides the panel instead of reading past the
// lines.
void SlicingWorkspace::fillLinePanel() {
    const TTabela& g = document_.grid();
    const GridSelection& s = document_.selection();
    const bool cut = window_.ToolMode() == WindowServices::ToolCut;
    if (cut && s.HitKind == HitVertical && s.HitCol >= 1 && s.HitCol <= g.CountX) {
        panel_->gbLinia->fill(g.CutsX[s.HitCol], g.PictureWidth);
    } else if (cut && s.HitKind == HitHorizontal && s.HitRow >= 1 && s.HitRow <= g.CountY) {
        panel_->gbLinia->fill(g.CutsY[s.HitRow], g.PictureHeight);
    } else {
        panel_->gbLinia->hide();
    }
}

void SlicingWorkspace::linePositionEdited(int position) {
    document_.moveSelectedLine(position);
}

// The visibility test keeps a field in a hidden panel from holding back the cut tool's keys.
bool SlicingWorkspace::editingLinePosition() const {
    return panel_->gbLinia->isVisible() && panel_->gbLinia->editing();
}

void SlicingWorkspace::RedrawGrid() {
    if (window_.ToolMode() == WindowServices::ToolCut) {
        // The weight is woken only in the cut tool, and before fillAreaPanel, whose showWeight
        // reads the watcher's state.
        weight_->wake();
    }
    fillAreaPanel();
    fillLinePanel();
    enableTarget();
    window_.view().update();
    window_.acUsunCieciaUpdate();
}

// Builds the overlay anew from the document for every block, so no stored copy can lag behind the
// grid, the selection or the colours.
void SlicingWorkspace::drawGrid(std::uint8_t* target, std::size_t stride,
                                const SampleMap& map) const {
    if (window_.ToolMode() != WindowServices::ToolCut || !document_.grid().HasGrid()) {
        return;
    }
    GridOverlay(document_.grid(), document_.selection(), document_.lineColor(),
                document_.selectionColor())
        .draw(target, stride, map, 0xFF);
}

// area_ is emptied along with the hidden panels, so neither showWeight nor selectedArea() goes on
// with a rectangle of the closed document.
void SlicingWorkspace::documentClosed() {
    panel_->setPageFileName(QString());
    pageCommand_->pageChosen();
    panel_->gbObszar->hide();
    panel_->gbLinia->hide();
    area_.reset();
}

void SlicingWorkspace::acPodgladStronyExecute() {
    // Set before the start, so that the handler of finished sees it however soon the page is done.
    // If nothing runs after the call, it is cleared, or the next plain generation would open the
    // preview.
    previewWanted_ = true;
    pageCommand_->acGenerujStroneExecute();
    if (!pageCommand_->isRunning()) {
        previewWanted_ = false; // the page file dialog was cancelled
    }
}

} // namespace tavelin
