/*
 * Turns the guides and slices stored in a Photoshop or GIMP file into a cutting grid. ReadFile and
 * ReadBytes tell the two formats apart by content and hand the bytes to the matching parser,
 * giving a PictureDesign; Apply then lays that design into a grid whose picture size must already
 * be set. Apply first fixes all cut lines, slice edges before guides, and only then looks up each
 * slice's lines to claim its cells. A slice or link that cannot be used becomes a note in the
 * result instead of an error.
 */
#include "slicing/DesignImport.h"

#include <algorithm>
#include <fstream>
#include <set>

#include "i18n/Translate.h"
#include "picture/BigEndianReader.h"
#include "picture/PsdDesign.h"
#include "picture/XcfGuides.h"
#include "slicing/PageGenerator.h"
#include "slicing/PageText.h"
#include "util/TextCase.h"

namespace tavelin {

namespace {

// The image resources of a Photoshop file sit after its header and colour mode data;
// the GIMP header's properties within its first bytes. Neither needs the layers.
constexpr std::uint32_t MaxResources = 256u << 20;
constexpr std::size_t XcfHeaderBytes = 16u << 20;

// Returns fewer than count bytes when the stream ends early, so callers compare the size to detect
// a cut file. The whole count is allocated before reading, so a length taken from a file has to be
// bounded first.
std::string Bytes(std::ifstream& in, std::size_t count) {
    std::string bytes(count, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(count));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

// Most significant byte first: 00 00 01 02 gives 258. There is no bounds check, so the caller must
// make sure that four bytes exist from at onwards.
std::uint32_t U32(const std::string& bytes, std::size_t at) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data()) + at;
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
           static_cast<std::uint32_t>(p[2]) << 8 | static_cast<std::uint32_t>(p[3]);
}

const std::uint8_t* Data(const std::string& bytes) {
    return reinterpret_cast<const std::uint8_t*>(bytes.data());
}

std::string SliceName(const DesignSlice& slice) {
    return slice.name.empty() ? Format(Tr("nr %1"), slice.id) : Format(Tr("„%1”"), slice.name);
}

// A name that keeps inside the page's folder: the characters no file system takes become
// "_", and a name of dots only gets a word.
std::string SafeName(const std::string& name) {
    // The loop takes unsigned bytes, so the bytes of a UTF-8 letter count as 0x80 and above, not
    // as negative control characters, and pass unchanged. "a/b" becomes "a_b".
    std::string safe;
    for (unsigned char ch : name) {
        const bool bad =
            ch < 0x20 || ch == 0x7F ||
            std::string_view("\\/:*?\"<>|").find(static_cast<char>(ch)) != std::string_view::npos;
        safe += bad ? '_' : static_cast<char>(ch);
    }
    if (!PageGenerator::IsSafeFileName(safe)) {
        safe = "plasterek";
    }
    return safe;
}

// The line an edge of a slice or a guide falls on: inside the picture as it is, at or
// past the borders the frame. The frame's last line is the picture's last pixel column
// (row), so an edge just before it is the frame too.
int Snap(int edge, int size) {
    // With size 100, -5 gives 0, 98 stays 98, and 99, 100 or 140 all give 99.
    return edge <= 0 ? 0 : edge >= size - 1 ? size - 1 : edge;
}

} // namespace

std::string DesignImportResult::Summary() const {
    std::string text =
        areas > 0 ? Format(Tr("Linie cięcia wzięte z rysunku: %1, obszary z plasterków: %2."),
                           lines, areas)
                  : Format(Tr("Linie cięcia wzięte z rysunku: %1."), lines);
    for (const std::string& note : notes) {
        text += " " + note;
    }
    return text;
}

std::optional<PictureDesign> DesignImport::ReadBytes(const std::uint8_t* data, std::size_t size) {
    if (PsdDesign::IsPsd(data, size)) {
        return PsdDesign::Read(data, size);
    }
    if (XcfGuides::IsXcf(data, size)) {
        return XcfGuides::Read(data, size);
    }
    return std::nullopt;
}

std::optional<PictureDesign> DesignImport::ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::string head = Bytes(in, 26);
    // The kind is tested before the length, so a short file of another kind goes on to the next
    // test, and only a Photoshop file cut inside its 26 header bytes is an error.
    if (PsdDesign::IsPsd(Data(head), head.size())) {
        if (head.size() < 26) {
            throw TavelinError(Tr("Plik Photoshopa jest ucięty w nagłówku."));
        }
        // The header, no colour mode data, then the resources as they are.
        const std::string modeLength = Bytes(in, 4);
        if (modeLength.size() < 4) {
            throw TavelinError(Tr("Plik Photoshopa jest ucięty w nagłówku."));
        }
        // Skips the colour mode data unread. A length pointing past the end of the file shows up
        // in the next read, which then returns fewer than four bytes.
        in.seekg(U32(modeLength, 0), std::ios::cur);
        const std::string length = Bytes(in, 4);
        if (!in || length.size() < 4 || U32(length, 0) > MaxResources) {
            throw TavelinError(Tr("Plik Photoshopa ma uszkodzony opis zasobów."));
        }
        // Builds a shortened document in memory: with the colour mode length set to zero, the
        // resource length stands at byte 30 and the resources begin at 34, which keeps the offsets
        // consistent for the parser.
        std::string bytes = head + std::string(4, '\0') + length + Bytes(in, U32(length, 0));
        return PsdDesign::Read(Data(bytes), bytes.size());
    }
    if (XcfGuides::IsXcf(Data(head), head.size())) {
        // Reading goes on after the bytes already in head, so the total stays within
        // XcfHeaderBytes; a smaller file simply gives what it has.
        head += Bytes(in, XcfHeaderBytes - head.size());
        return XcfGuides::Read(Data(head), head.size());
    }
    return std::nullopt;
}

DesignImportResult DesignImport::Apply(const PictureDesign& design, TTabela& grid) {
    DesignImportResult result;
    grid.ClearGrid();
    const int width = grid.PictureWidth;
    const int height = grid.PictureHeight;
    // Below 2 pixels the two frame lines, 0 and size - 1, would fall on the same position.
    if (width < 2 || height < 2) {
        return result;
    }
    // The user slices inside the picture, cut to it.
    std::vector<DesignSlice> slices;
    for (const DesignSlice& s : design.slices) {
        if (!s.userMade) {
            continue; // the automatic slices are the cells that no user slice covers
        }
        DesignSlice slice = s;
        slice.left = Snap(slice.left, width);
        slice.right = Snap(slice.right, width);
        slice.top = Snap(slice.top, height);
        slice.bottom = Snap(slice.bottom, height);
        // A slice wholly outside collapses here: in a picture 100 wide, edges 120 and 150 both
        // snap to 99, leaving no width.
        if (slice.right <= slice.left || slice.bottom <= slice.top) {
            result.notes.push_back(
                Format(Tr("Plasterek %1 leży poza rysunkiem: pominięto go."), SliceName(s)));
            continue;
        }
        slices.push_back(std::move(slice));
    }

    // Slice edges first, then guides, as long as an axis has room.
    std::set<int> xs{0, width - 1};
    std::set<int> ys{0, height - 1};
    int dropped = 0;
    // A position already on the axis costs no room, so slices and guides may share a line even
    // when the axis is full. The frame lines are in the sets from the start and therefore cannot
    // be crowded out.
    auto add = [&](std::set<int>& axis, int position) {
        if (axis.contains(position)) {
            return;
        }
        if (static_cast<int>(axis.size()) >= MaxLines) {
            ++dropped;
            return;
        }
        axis.insert(position);
    };
    // Slices come before guides because a slice that loses an edge line is left out altogether
    // below, while a lost guide costs only its line.
    for (const DesignSlice& s : slices) {
        add(xs, s.left);
        add(xs, s.right);
        add(ys, s.top);
        add(ys, s.bottom);
    }
    for (const DesignGuide& g : design.guides) {
        if (g.vertical) {
            add(xs, Snap(g.position, width));
        } else {
            add(ys, Snap(g.position, height));
        }
    }
    if (dropped > 0) {
        result.notes.push_back(
            Format(Tr("Pominięto linie: %1 (siatka mieści najwyżej %2 linii w każdym kierunku)."),
                   dropped, MaxLines));
    }
    grid.CountX = 0;
    // The set yields ascending positions without duplicates, and the lines are numbered from 1. A
    // slice from 20 to 60 in a width of 100 gives 0, 20, 60, 99 and CountX 4.
    for (int x : xs) {
        grid.CutsX[++grid.CountX] = x;
    }
    grid.CountY = 0;
    for (int y : ys) {
        grid.CutsY[++grid.CountY] = y;
    }
    // The two frame lines of each axis are not counted.
    result.lines = grid.CountX - 2 + grid.CountY - 2;

    // Returns the number of the line at a position, or 0, which no line has, when that line found
    // no room on its axis.
    auto lineOf = [](const TTabela::Axis<int>& cuts, int count, int position) {
        for (int i = 1; i <= count; ++i) {
            if (cuts[i] == position) {
                return i;
            }
        }
        return 0;
    };
    TTabela::Cells<bool> taken{};
    std::set<std::string> names;
    // Photoshop draws the slices in the order it keeps them, the last on top: that one
    // keeps its cells.
    for (auto it = slices.rbegin(); it != slices.rend(); ++it) {
        const DesignSlice& s = *it;
        const int left = lineOf(grid.CutsX, grid.CountX, s.left);
        const int right = lineOf(grid.CutsX, grid.CountX, s.right);
        const int top = lineOf(grid.CutsY, grid.CountY, s.top);
        const int bottom = lineOf(grid.CutsY, grid.CountY, s.bottom);
        if (left == 0 || right == 0 || top == 0 || bottom == 0) {
            result.notes.push_back(
                Format(Tr("Plasterek %1 nie zmieścił się w siatce: pominięto go."), SliceName(s)));
            continue;
        }
        const int c0 = left + 1;
        const int r0 = top + 1;
        // All cells are tested before one is marked, so a refused slice claims nothing and cannot
        // block the slices below it.
        bool free = true;
        for (int c = c0; c <= right && free; ++c) {
            for (int r = r0; r <= bottom && free; ++r) {
                free = !taken[c][r];
            }
        }
        if (!free) {
            result.notes.push_back(
                Format(Tr("Plasterek %1 nakłada się na plasterek leżący wyżej: pominięto go."),
                       SliceName(s)));
            continue;
        }
        for (int c = c0; c <= right; ++c) {
            for (int r = r0; r <= bottom; ++r) {
                taken[c][r] = true;
                // 1 joins a cell to its right neighbour and 2 to the one below, left out at the
                // area's last column and row. A 2 × 2 area gets 3 and 2 in its upper row, 1 and 0
                // in its lower.
                grid.SegmentState[c][r] = (c < right ? 1 : 0) + (r < bottom ? 2 : 0);
            }
        }
        TOpis& o = grid.AreaOptions[c0][r0 - 1];
        if (!s.name.empty()) {
            std::string name = SafeName(s.name);
            if (name != s.name) {
                result.notes.push_back(
                    Format(Tr("Nazwa plasterka %1 nie nadaje się na nazwę pliku: "
                              "zmieniono ją na „%2”."),
                           SliceName(s), name));
            }
            // Two slices of one name would write one file; file systems may ignore case.
            const std::string base = name;
            // The number is always added to the base name, and counting goes on until the result
            // is free: after "Logo" and "logo_2", another "logo" becomes "logo_3". As slices are
            // taken from the top down, the uppermost keeps its name.
            for (int n = 2; names.contains(foldCase(name)); ++n) {
                name = base + "_" + PageText::Decimal(n);
            }
            if (name != base) {
                result.notes.push_back(
                    Format(Tr("Nazwa plasterka %1 powtarza się: zmieniono ją na „%2”."),
                           SliceName(s), name));
            }
            names.insert(foldCase(name));
            o.FileName = name;
        }
        if (!s.url.empty()) {
            // A refused link is only left out; the slice still becomes an area.
            if (PageGenerator::IsSafeLink(s.url)) {
                o.Texts->Link = s.url;
            } else {
                result.notes.push_back(
                    Format(Tr("Pominięto odnośnik „%1” plasterka %2: dozwolone są "
                              "adresy http, https, mailto i ścieżki względne."),
                           s.url, SliceName(s)));
            }
        }
        if (!s.altText.empty()) {
            o.Texts->AltText = s.altText;
        }
        if (!s.message.empty()) {
            o.Texts->Title = s.message;
        }
        if (s.noImage) {
            o.NoImage = true;
            if (s.hasColor) {
                // Red goes in the lowest byte, the 00BBGGRR order: red 255, green 128, blue 0
                // gives 0x000080FF. Without a colour in the design, FillColor is left as it was.
                o.FillColor = static_cast<std::uint32_t>(s.red) |
                              static_cast<std::uint32_t>(s.green) << 8 |
                              static_cast<std::uint32_t>(s.blue) << 16;
            }
        }
        // Reached only by slices that passed every check above, so skipped ones are not counted.
        ++result.areas;
    }
    return result;
}

} // namespace tavelin
