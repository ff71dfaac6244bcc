#include "slicing/PageGenerator.h"

#include "i18n/Translate.h"
#include "slicing/DivPage.h"
#include "slicing/EmailPage.h"
#include "slicing/GridPage.h"
#include "slicing/PageText.h"
#include "slicing/SliceEncoder.h"
#include "slicing/SliceFormats.h"
#include "slicing/TablePage.h"
#include "util/AtomicFile.h"
#include "util/ParallelJobs.h"
#include "util/TavelinError.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace tavelin {

namespace {

constexpr auto Decimal = &PageText::Decimal;

} // namespace

const char* PageGenerator::FormatExtension(int formatIndex) {
    return SliceFormats::ByIndex(formatIndex).extension;
}

PictureFormat PageGenerator::FormatOf(int formatIndex) {
    return SliceFormats::ByIndex(formatIndex).picture;
}

int PageGenerator::SliceQuality(int areaQuality, int pageQuality, PictureFormat format) {
    if (areaQuality > 0) {
        return std::min(areaQuality, 100);
    }
    if (pageQuality > 0) {
        return std::min(pageQuality, 100);
    }
    return SliceFormats::Of(format).defaultQuality;
}

bool PageGenerator::IsSafeFileName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") {
        return false;
    }
    for (unsigned char ch : name) {
        if (ch < 0x20 || ch == 0x7F ||
            std::string_view("\\/:*?\"<>|").find(static_cast<char>(ch)) != std::string_view::npos) {
            return false;
        }
    }
    return true;
}

bool PageGenerator::IsSafeLink(const std::string& link) {
    if (link.empty()) {
        return false;
    }
    // Browsers drop tabs and line breaks inside an address and trim others at its ends,
    // so "java\tscript:" would still run: no control character is accepted at all.
    for (unsigned char ch : link) {
        if (ch < 0x20 || ch == 0x7F) {
            return false;
        }
    }
    // Leading spaces are trimmed by browsers as well; the scheme is what follows them.
    const std::size_t start = link.find_first_not_of(' ');
    if (start == std::string::npos) {
        return false;
    }
    // A relative path has no colon before its first "/", "?" or "#"; anything with one
    // there names a scheme (or looks like one) and must be one of the three.
    const std::size_t colon = link.find(':', start);
    const std::size_t end = link.find_first_of("/?#", start);
    if (colon == std::string::npos || (end != std::string::npos && end < colon)) {
        return true;
    }
    std::string scheme = link.substr(start, colon - start);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    return scheme == "http" || scheme == "https" || scheme == "mailto";
}

namespace {

// An area of format "Automatyczny" learns its extension only when its slice is encoded:
// no area of a fixed format may have a name it could end up with, or which of the two
// files the folder keeps would depend on timing.
void RefuseChosenNameClashes(const std::vector<PageArea>& areas) {
    std::map<std::string, const PageArea*> fixed;
    for (const PageArea& a : areas) {
        if (!a.automatic) {
            fixed.emplace(a.file, &a);
        }
    }
    for (const PageArea& a : areas) {
        if (!a.automatic) {
            continue;
        }
        for (const SliceFormat& format : SliceFormatTable) {
            if (!format.chosenByAuto) {
                continue;
            }
            const auto it = fixed.find(a.file + format.extension);
            if (it != fixed.end()) {
                throw TavelinError(Format(
                    Tr("Obszary %1 i %2 mogą zapisać ten sam plik „%3”: format "
                       "pierwszego wybiera program. Nadaj im różne "
                       "nazwy plików."),
                    PageGenerator::AreaName(a), PageGenerator::AreaName(*it->second), it->first));
            }
        }
    }
}

} // namespace

bool PageGenerator::IsImageBase(const std::string& base) {
    // Every character is written into the page as it is: nothing that an attribute or an
    // address would read otherwise, and no query or fragment, which would swallow the
    // file name.
    for (unsigned char ch : base) {
        if (ch <= 0x20 || ch == 0x7F ||
            std::string_view("\"'<>\\`?#").find(static_cast<char>(ch)) != std::string_view::npos) {
            return false;
        }
    }
    std::string lower = base;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    std::size_t host = 0;
    if (lower.starts_with("https://")) {
        host = 8;
    } else if (lower.starts_with("http://")) {
        host = 7;
    } else {
        return false;
    }
    return host < base.size() && base[host] != '/';
}

std::string PageGenerator::AreaName(const PageArea& area) {
    const std::string& given = area.options ? area.options->FileName : std::string();
    if (!given.empty() && IsSafeFileName(given)) {
        return Format(Tr("„%1”"), given);
    }
    return Format(Tr("%1 × %2 px od punktu %3 : %4"), Decimal(area.right - area.left),
                  Decimal(area.bottom - area.top), Decimal(area.left), Decimal(area.top));
}

TavelinError PageGenerator::EmailFormatRefused(const PageArea& area, int formatIndex,
                                               bool pageFormat) {
    const SliceFormat& format = SliceFormats::ByIndex(formatIndex);
    const std::string why = Tr(format.notShownBy);
    if (pageFormat) {
        return TavelinError(Format(Tr("Obszar %1 ma format strony %2, którego %3. W trybie e-mail "
                                      "wybierz JPEG, PNG, PNG z paletą, GIF albo „Automatyczny”."),
                                   AreaName(area), Tr(format.shortName), why));
    }
    return TavelinError(Format(Tr("Obszar %1 ma format %2, którego %3. W trybie e-mail wybierz "
                                  "JPEG, PNG, PNG z paletą, GIF albo „Automatyczny”."),
                               AreaName(area), Tr(format.shortName), why));
}

TavelinError PageGenerator::ImageBaseRefused(const std::string& base) {
    return TavelinError(Format(Tr("Adres obrazków „%1” nie jest pełnym adresem http:// ani "
                                  "https://. Podaj adres folderu z obrazkami, np. "
                                  "https://example.com/obrazki/."),
                               base));
}

std::vector<PageArea> PageGenerator::PlanAreas(const TTabela& grid, const PageSettings& settings,
                                               int pictureWidth, int pictureHeight) {
    if (!grid.HasGrid()) {
        throw TavelinError(Tr("Nie ma linii cięcia: nie ma z czego wygenerować strony."));
    }
    if (settings.layout == PageSettings::Layout::Email && !settings.imageBase.empty() &&
        !IsImageBase(settings.imageBase)) {
        throw ImageBaseRefused(settings.imageBase);
    }
    // Where a line falls in the half-size picture: halves round up, so that the 1x files
    // of neighbouring areas share their edge.
    auto halfAt = [](int offset) { return (offset + 1) / 2; };
    std::vector<PageArea> areas;
    grid.ForEachPageArea([&](const AreaCells& cells) {
        const int c = cells.c0;
        const int r = cells.r0;
        PageArea area;
        area.cells = cells;
        area.left = grid.CutsX[c - 1];
        area.top = grid.CutsY[r - 1];
        area.right = grid.CutsX[area.cells.c1];
        area.bottom = grid.CutsY[area.cells.r1];
        area.defaultName = Decimal(area.cells.c1 - 1) + "-" + Decimal(r - 1);
        area.id = "d_" + Decimal(area.cells.c1) + "_" + Decimal(r);
        area.options = &grid.AreaOptionsOf(c, r);

        const std::string& given = area.options->FileName;
        if (!given.empty() && !IsSafeFileName(given)) {
            throw TavelinError(Format(Tr("Obszar %1 ma nieprawidłową nazwę pliku „%2”. Nazwa nie "
                                         "może wskazywać innego folderu ani zawierać znaków "
                                         "\\ / : * ? \" < > |."),
                                      AreaName(area), given));
        }
        const std::string& link = area.options->Texts->Link;
        if (!area.options->NoImage && !link.empty() && !IsSafeLink(link)) {
            throw TavelinError(Format(Tr("Obszar %1 ma niedozwolony odnośnik „%2”. Dozwolone są "
                                         "adresy http, https, mailto i ścieżki względne."),
                                      AreaName(area), link));
        }
        if (area.right <= area.left || area.bottom <= area.top) {
            throw TavelinError(Format(Tr("Obszar %1 ma zerowy lub ujemny rozmiar (%2 × %3 px). "
                                         "Popraw położenie linii cięcia."),
                                      AreaName(area), Decimal(area.right - area.left),
                                      Decimal(area.bottom - area.top)));
        }
        if (area.left < 0 || area.top < 0 || area.right > pictureWidth ||
            area.bottom > pictureHeight) {
            throw TavelinError(Format(Tr("Obszar %1 wykracza poza rysunek."), AreaName(area)));
        }
        const int format = area.options->Format < 0 ? settings.pageFormat : area.options->Format;
        area.email = settings.layout == PageSettings::Layout::Email;
        if (area.email && !SliceFormats::ByIndex(format).inEmail) {
            throw EmailFormatRefused(area, format, area.options->Format < 0);
        }
        area.automatic = format == AutomaticFormat;
        // "Automatyczny" is never heavier than the page's own format, JPEG for a page that
        // is "Automatyczny" too: that file, at its quality, is one of its candidates. Mail
        // programs show neither WebP nor AVIF: e-mail pages never get them.
        const PictureFormat pageFormat = FormatOf(settings.pageFormat);
        area.format =
            !area.automatic ? FormatOf(format)
            : !area.email && (pageFormat == PictureFormat::WebP || pageFormat == PictureFormat::Avif)
                ? pageFormat
                : PictureFormat::Jpeg;
        area.avifCandidate = area.automatic && settings.avifInAutomatic && !area.email;
        area.quality = SliceQuality(area.options->Quality, settings.quality, area.format);
        const std::string name = given.empty() ? area.defaultName : given;
        area.file = name + FormatExtension(format);
        const bool halfCandidate = settings.fluid && !settings.doubleDensity &&
                                   settings.layout == PageSettings::Layout::Grid &&
                                   area.right - area.left > TelephoneWidth;
        if (settings.doubleDensity) {
            // E-mail is made sharp with one full-size file shown at half size: the clients
            // that ignore srcset would show a blurred half-size file.
            if (!area.email) {
                area.file2x = name + "@2x" + FormatExtension(format);
            }
        } else if (halfCandidate) {
            area.fileHalf = name + "@half" + FormatExtension(format);
        }
        if (settings.doubleDensity || halfCandidate) {
            const int x0 = grid.CutsX[1];
            const int y0 = grid.CutsY[1];
            area.width1x = std::max(1, halfAt(area.right - x0) - halfAt(area.left - x0));
            area.height1x = std::max(1, halfAt(area.bottom - y0) - halfAt(area.top - y0));
        }
        areas.push_back(std::move(area));
        return true;
    });
    RefuseChosenNameClashes(areas);
    // A name given as "x@2x" would be overwritten by the full-size file of an area "x" on
    // a density-2 page, a name "x@half" by the half-size file of a wide area "x" on a fluid
    // one.
    std::map<std::string, const PageArea*> fullSize;
    std::map<std::string, const PageArea*> halfSize;
    for (const PageArea& a : areas) {
        if (!a.file2x.empty()) {
            fullSize.emplace(a.file2x, &a);
        }
        if (!a.fileHalf.empty()) {
            halfSize.emplace(a.fileHalf, &a);
        }
    }
    for (const PageArea& a : areas) {
        const auto clash = fullSize.find(a.file);
        if (clash != fullSize.end()) {
            throw TavelinError(Format(Tr("Plik %1 obszaru %2 byłby zastąpiony rysunkiem w "
                                         "podwójnej rozdzielczości obszaru %3. Zmień nazwę "
                                         "pliku."),
                                      a.file, AreaName(a), AreaName(*clash->second)));
        }
        const auto halfClash = halfSize.find(a.file);
        if (halfClash != halfSize.end()) {
            throw TavelinError(Format(Tr("Plik %1 obszaru %2 byłby zastąpiony rysunkiem w "
                                         "połowie rozmiaru obszaru %3 dla telefonów. Zmień "
                                         "nazwę pliku."),
                                      a.file, AreaName(a), AreaName(*halfClash->second)));
        }
    }
    return areas;
}

std::string PageGenerator::BuildPage(const TTabela& grid, const std::vector<PageArea>& areas,
                                     const PageSettings& settings, const std::string& caption) {
    switch (settings.layout) {
    case PageSettings::Layout::Div:
        break;
    case PageSettings::Layout::Table:
        return TablePage::Build(grid, areas, settings, caption);
    case PageSettings::Layout::Grid:
        return GridPage::Build(grid, areas, settings, caption);
    case PageSettings::Layout::Email:
        return EmailPage::Build(grid, areas, settings, caption);
    }
    return DivPage::Build(grid, areas, settings, caption);
}

std::vector<std::size_t> PageGenerator::WrittenAreas(const std::vector<PageArea>& areas) {
    // Areas sharing a file: the one later in output order wins, so only it is written.
    std::map<std::string, std::size_t> lastWriter;
    for (std::size_t i = 0; i < areas.size(); ++i) {
        lastWriter[areas[i].file] = i;
    }
    std::vector<std::size_t> written;
    for (std::size_t i = 0; i < areas.size(); ++i) {
        if (lastWriter[areas[i].file] == i) {
            written.push_back(i);
        }
    }
    return written;
}

PageResult PageGenerator::GeneratePage(const TTabela& grid, const std::filesystem::path& pagePath,
                                       const Bitmap& picture, const PageSettings& settings,
                                       const std::string& caption, const Progress& progress,
                                       int threads) {
    PagePlan plan(grid, settings, picture.width(), picture.height());
    const std::filesystem::path folder = pagePath.parent_path();
    // Slices written for a caller that flushes later are flushed with the folder.
    const AtomicFile::Deferred flushLater = AtomicFile::FlushLater::Active();

    const std::vector<std::size_t>& jobs = plan.written;
    const int total = static_cast<int>(jobs.size());
    std::mutex reportLock;
    int done = 0;
    // The jobs go in output order, so the first failing job is the first failing area.
    RunJobs(jobs.size(), threads, [&](std::size_t k) {
        const AtomicFile::FlushLater scope(flushLater);
        const PageArea& a = plan.areas[jobs[k]];
        plan.outcomes[jobs[k]] = SliceEncoder::Write(picture.view(a.left, a.top, a.right, a.bottom),
                                                     a, settings.targetSsim, folder);
        std::lock_guard lock(reportLock);
        ++done;
        if (progress) {
            progress(done, total);
        }
    });
    return plan.WritePage(grid, pagePath, settings, caption, flushLater);
}

int PageGenerator::FilesOf(const std::vector<PageArea>& areas,
                           const std::vector<std::size_t>& written) {
    int files = 0;
    for (std::size_t i : written) {
        files += areas[i].HalfFile().empty() ? 1 : 2;
    }
    return files;
}

} // namespace tavelin
