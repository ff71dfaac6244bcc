#include "slicing/SlicingWorkspace.h"

#include <QFileInfo>
#include <QVBoxLayout>

#include <string>

#include "document/HistoryCommands.h"
#include "document/PictureView.h"
#include "document/TfGlowny.h"
#include "slicing/AreaPanel.h"
#include "slicing/AutoColors.h"
#include "slicing/CutTool.h"
#include "slicing/LinePanel.h"
#include "slicing/OverlayColors.h"
#include "slicing/PageCommand.h"
#include "slicing/PagePanel.h"
#include "slicing/ProjectCommands.h"
#include "slicing/SampleMap.h"
#include "util/Random.h"

namespace tavelin {

SlicingWorkspace::SlicingWorkspace(TfGlowny& window) : QObject(&window), window_(window) {
    panel_ = new PagePanel(window.tsDokument);
    auto* layout = new QVBoxLayout(window.tsDokument);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel_);
    panel_->setGenerateAction(window.acGenerujStrone);
    panel_->pictureFolder = [this] {
        const QFileInfo picture(window_.PictureFileName);
        return picture.isAbsolute() ? picture.absolutePath() : QString();
    };

    colors_ = new OverlayColors(window.mnKolor1Menu, window.mnKolor1, window.mnKolor2Menu,
                                window.mnKolor2, this);
    cutTool_ = new CutTool(window, [this] { RedrawGrid(); });
    pageCommand_ = new PageCommand(window, *panel_, this);
    projectCommands_ = new ProjectCommands(window, *panel_, *colors_, *pageCommand_);

    image_ = window.Image;
    window.Image->drawOverlay = [this](std::uint8_t* target, std::size_t stride,
                                       const SampleMap& map) { drawGrid(target, stride, map); };
    connect(colors_, &OverlayColors::changed, this, [this] { window_.RedrawPicture(); });

    AreaPanel* area = panel_->gbObszar;
    connect(area, &AreaPanel::noImageClicked, this, [this](bool noImage) {
        if (TOpis* record = selectedRecord()) {
            window_.MarkModified();
            record->NoImage = noImage;
        }
    });
    connect(area, &AreaPanel::formatChosen, this, [this](int format) {
        if (TOpis* record = selectedRecord()) {
            window_.MarkModified();
            record->Format = format;
        }
    });
    connect(area, &AreaPanel::nameOrColorEdited, this,
            [this](const QString& name, std::uint32_t color) {
                if (TOpis* record = selectedRecord()) {
                    // Typing a name is one step per area.
                    window_.history->joinNext("area", window_.Grid.HitCol, window_.Grid.HitRow);
                    window_.MarkModified();
                    record->FileName = name.toStdString();
                    record->FillColor = color;
                }
            });
    connect(area, &AreaPanel::textsEdited, this,
            [this](const QString& link, const QString& altText, const QString& title) {
                if (TOpis* record = selectedRecord()) {
                    // Typing the texts of an area is one step per area, as its name.
                    window_.history->joinNext("texts", window_.Grid.HitCol, window_.Grid.HitRow);
                    window_.MarkModified();
                    record->Texts->Link = link.toStdString();
                    record->Texts->AltText = altText.toStdString();
                    record->Texts->Title = title.toStdString();
                }
            });
    connect(panel_->gbLinia, &LinePanel::positionEdited, this,
            &SlicingWorkspace::linePositionEdited);
    connect(panel_, &PagePanel::pageFileNameChanged, this, [this](const QString& path) {
        window_.PageFileName = path;
        pageCommand_->pageChosen();
    });
    connect(panel_, &PagePanel::settingsEdited, this, [this] { window_.history->pageEdited(); });
    connect(panel_, &PagePanel::pageFormatChanged, this, [this] { fillAreaPanel(); });
}

// The window may already have destroyed its widgets when its children are deleted.
SlicingWorkspace::~SlicingWorkspace() {
    if (image_) {
        image_->drawOverlay = nullptr;
    }
    delete projectCommands_;
    delete cutTool_;
}

TOpis* SlicingWorkspace::selectedRecord() const {
    TTabela& g = window_.Grid;
    if (g.HitKind != HitArea || g.HitCol < 1 || g.HitCol > MaxLines || g.HitRow < 1 ||
        g.HitRow > MaxLines) {
        return nullptr;
    }
    return &g.AreaOptions[g.HitCol][g.HitRow];
}

void SlicingWorkspace::fillAreaPanel() {
    const bool cut = window_.ToolMode() == TfGlowny::ToolCut;
    area_ = GridOverlay(window_.Grid, 0, 0).selectedArea();
    const TOpis* record = selectedRecord();
    if (!cut || !area_ || !record) {
        panel_->gbObszar->hide();
        return;
    }
    panel_->gbObszar->fill(*record, panel_->settings().pageFormat, area_->width, area_->height);
}

void SlicingWorkspace::fillLinePanel() {
    const TTabela& g = window_.Grid;
    const bool cut = window_.ToolMode() == TfGlowny::ToolCut;
    if (cut && g.HitKind == HitVertical && g.HitCol >= 1 && g.HitCol <= g.CountX) {
        panel_->gbLinia->fill(g.CutsX[g.HitCol], g.PictureWidth);
    } else if (cut && g.HitKind == HitHorizontal && g.HitRow >= 1 && g.HitRow <= g.CountY) {
        panel_->gbLinia->fill(g.CutsY[g.HitRow], g.PictureHeight);
    } else {
        panel_->gbLinia->hide();
    }
}

void SlicingWorkspace::linePositionEdited(int position) {
    TTabela& g = window_.Grid;
    const bool vertical = g.HitKind == HitVertical;
    if (!vertical && g.HitKind != HitHorizontal) {
        return;
    }
    const int line = vertical ? g.HitCol : g.HitRow;
    // Stepping one line's position is one step, as a run of nudges.
    window_.history->joinNext("position", g.HitKind, line);
    // The guard of a drag keeps the line strictly between its neighbours.
    g.MoveLine(vertical ? DragVertical : DragHorizontal, line, position);
    window_.history->joinNext({});
    RedrawGrid();
}

bool SlicingWorkspace::editingLinePosition() const {
    return panel_->gbLinia->isVisible() && panel_->gbLinia->editing();
}

void SlicingWorkspace::RedrawGrid() {
    fillAreaPanel();
    fillLinePanel();
    window_.Image->update();
    window_.acUsunCieciaUpdate();
}

void SlicingWorkspace::drawGrid(std::uint8_t* target, std::size_t stride,
                                const SampleMap& map) const {
    if (window_.ToolMode() != TfGlowny::ToolCut || !window_.Grid.HasGrid()) {
        return;
    }
    GridOverlay(window_.Grid, colors_->line(), colors_->selection())
        .draw(target, stride, map, 0xFF);
}

void SlicingWorkspace::ChooseAutoColors() {
    const AutoColorChoice choice = AutoColors::choose(window_.WorkBitmap, Random::global());
    if (choice.background) {
        panel_->setBackground(*choice.background);
    }
    colors_->setColors(choice.line, choice.selection);
}

void SlicingWorkspace::documentClosed() {
    panel_->setPageFileName(QString());
    pageCommand_->pageChosen();
    panel_->gbObszar->hide();
    panel_->gbLinia->hide();
    area_.reset();
}

} // namespace tavelin
