#pragma once

#include <vector>

namespace tavelin {

// Which picture pixels a block of view pixels shows under nearest-neighbour scaling:
// view column i of the block shows picture column columns[i], view row j picture row
// rows[j]. Both lists are ascending (not strictly: a zoomed-in view repeats entries).
struct SampleMap {
    std::vector<int> columns;
    std::vector<int> rows;

    // The view block viewLeft..viewLeft+viewWidth-1 × viewTop..viewTop+viewHeight-1 of a
    // picture of pictureWidth × pictureHeight stretched to scaledWidth × scaledHeight.
    // Each view pixel shows the picture pixel under its centre. The block is clipped to
    // the scaled picture.
    static SampleMap forView(int viewLeft, int viewTop, int viewWidth, int viewHeight,
                             int pictureWidth, int pictureHeight, int scaledWidth,
                             int scaledHeight);
    // The rectangle left..right-1 × top..bottom-1 of the picture at its natural size.
    static SampleMap forPicture(int left, int top, int right, int bottom);

    int width() const { return static_cast<int>(columns.size()); }
    int height() const { return static_cast<int>(rows.size()); }
};

} // namespace tavelin
