#pragma once

#include <vector>

namespace tavelin {

// Which picture pixels a block of view pixels shows under nearest-neighbour scaling:
// view column i of the block shows picture column columns[i], view row j picture row
// rows[j]. Both lists are ascending (not strictly: a zoomed-in view repeats entries).
struct SampleMap {
    // Where the block lies on one axis: its first entry is view pixel `first` of a
    // picture axis of `natural` pixels shown over `scaled` view pixels.
    struct Axis {
        int first = 0;
        int natural = 0;
        int scaled = 0;

        bool reduced() const { return scaled < natural; }
    };
    // Block indices [begin, end) of one axis.
    struct Span {
        int begin = 0;
        int end = 0;
    };

    std::vector<int> columns;
    std::vector<int> rows;
    Axis columnAxis;
    Axis rowAxis;

    // The view block viewLeft..viewLeft+viewWidth-1 × viewTop..viewTop+viewHeight-1 of a
    // picture of pictureWidth × pictureHeight stretched to scaledWidth × scaledHeight.
    // Each view pixel shows the picture pixel under its centre. The block is clipped to
    // the scaled picture.
    static SampleMap forView(int viewLeft, int viewTop, int viewWidth, int viewHeight,
                             int pictureWidth, int pictureHeight, int scaledWidth,
                             int scaledHeight);
    // The rectangle left..right-1 × top..bottom-1 of the picture at its natural size.
    static SampleMap forPicture(int left, int top, int right, int bottom);

    // The block's columns (rows) that show picture columns (rows) first..last-1. At natural
    // size or larger these are the view pixels that sample them. Reduced, every picture
    // pixel goes to the view pixel under its centre, sampled there or not, so that
    // something narrower than a view pixel (a cut line) still shows: the span runs from
    // the view pixel of `first` to the one of last-1.
    Span columnsShowing(int first, int last) const;
    Span rowsShowing(int first, int last) const;

    int width() const { return static_cast<int>(columns.size()); }
    int height() const { return static_cast<int>(rows.size()); }
};

} // namespace tavelin
