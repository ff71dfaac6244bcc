/*
 * Runs the tavelin-slice command: the argument words become one Options value, which then sends
 * the work down one of three paths. With --guides a new project is written from a layered picture;
 * with --batch the options go to BatchCommand; otherwise the project, its picture and its grid are
 * read and one page is written. Settings are layered in a fixed order, the project's first and the
 * command line's over them, and checks that need the layout in effect come after that. A faulty
 * argument prints the reason and the usage, a later failure the reason alone, both with status 1.
 */
#include "SliceCommand.h"

#include "BatchCommand.h"
#include "PageChoices.h"
#include "config/ProgramVersion.h"
#include "i18n/Translate.h"
#include "slicing/DesignImport.h"
#include "slicing/EmailMessage.h"
#include "slicing/EmailPage.h"
#include "slicing/PageGenerator.h"
#include "slicing/PagePath.h"
#include "slicing/PagePicture.h"
#include "slicing/ProjectFile.h"
#include "util/AtomicFile.h"
#include "util/TavelinError.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>

#include <unistd.h>

namespace tavelin {

namespace {

// In English: the source text of the command line's own words is English.
constexpr const char* Usage = TAVELIN_TR_NOOP(
    "Usage: tavelin-slice PROJECT.cbc [--layout div|table|grid|email] [--page FILE]\n"
    "                     [--picture FILE] [--max-size WIDTHxHEIGHT] [--format FORMAT]\n"
    "                     [--quality N] [--target-ssim X] [--fluid] [--double]\n"
    "                     [--image-base URL] [--title TEXT] [--eml FILE]\n"
    "       tavelin-slice PROJECT.cbc --batch OUTDIR [--threads N] [options] PICTURE...\n"
    "       tavelin-slice --guides PICTURE --project NEW.cbc\n"
    "\n"
    "Writes the web page of a Tavelin project and one picture file per area beside it.\n"
    "\n"
    "  --layout div|table|grid|email\n"
    "                           floating boxes, one table, one CSS grid in an HTML5\n"
    "                           page, or one table for HTML e-mail (every style inline,\n"
    "                           no style block); default: the project's, else div\n"
    "  --fluid                  grid, email: the page scales with the window up to the\n"
    "                           picture's width, with no sideways scrolling\n"
    "  --double                 the picture is drawn for screens of density 2: the page is\n"
    "                           half its size, each area gets NAME (half size) and\n"
    "                           NAME@2x (full size); e-mail: one full-size file NAME\n"
    "  --image-base URL         e-mail: an absolute http:// or https:// address put before\n"
    "                           every slice's file name\n"
    "  The project's own choices of these three count too; the options add to them.\n"
    "  --title TEXT             the page's title (default: the project's, else a\n"
    "                           placeholder)\n"
    "  --eml FILE               e-mail: also the page as a message ready to send (RFC 5322,\n"
    "                           the title as its subject, the slices inside it unless\n"
    "                           --image-base gives their address)\n"
    "  --page FILE              the HTML file to write (default: the page stored in the\n"
    "                           project, when it is an .htm or .html file in the project's\n"
    "                           folder or below)\n"
    "  --picture FILE           the picture to slice (default: the picture the project names)\n"
    "  --max-size WxH           the largest picture accepted (default: 30000x30000)\n"
    "  --format FORMAT          the picture format of every area that has none of its own:\n"
    "                           jpeg, png, png8 (palette PNG), gif, bmp, webp, avif, or\n"
    "                           auto (for each area the smallest of png8, png, jpeg, webp\n"
    "                           and, except in e-mail, avif that keeps the look; default:\n"
    "                           the project's format)\n"
    "  --quality N              JPEG, WebP and AVIF quality 1-100 of every area that has\n"
    "                           none of its own (default: the project's, else JPEG 100,\n"
    "                           WebP 90, AVIF 80)\n"
    "  --target-ssim X          the look auto keeps: the least SSIM of a slice against the\n"
    "                           picture, 0.90-1.0 (default: the project's, else 0.985)\n"
    "  --batch OUTDIR           slices every PICTURE (a folder: its pictures, in name order)\n"
    "                           with the project's grid into OUTDIR/<picture name>/, the\n"
    "                           page named as the project's page file (or --page)\n"
    "  --threads N              threads for --batch (default: one more than the cores,\n"
    "                           as each picture ends waiting for the disk); the files\n"
    "                           written are the same for any N\n"
    "  --guides PICTURE         writes NEW.cbc, the project that opening PICTURE (a\n"
    "                           Photoshop or GIMP file) in the window makes: its guides and\n"
    "                           slices as the grid, each slice's name, link, alternative\n"
    "                           text and title as its area's; prints what was taken and\n"
    "                           what was changed or left out\n"
    "  --help                   this text\n"
    "  --version                the program's version\n"
    "\n"
    "Prints one line: areas, files written, bytes, milliseconds, with auto the lowest\n"
    "SSIM of a slice it chose when below 1, and for e-mail the bytes of the HTML and of the\n"
    "images (a warning on stderr when the HTML is longer than Gmail shows whole). On an error it "
    "prints the reason, writes no\n"
    "page and exits with status 1; a line that cannot be printed also gives status 1,\n"
    "after the page.\n"
    "\n"
    "Baseline JPEG and non-interlaced PNG pictures are sliced while they are decoded and\n"
    "never held whole in memory; other pictures are read whole first.\n"
    "\n"
    "With --batch, pictures of another size than the project's picture are refused and the\n"
    "others go on; the exit status is 1 if any picture failed. Progress goes to stderr, a\n"
    "summary line to stdout.\n");

// Filled by ParseArguments and only read afterwards. An empty path stands for an option that was
// not given, and the checks on which options go together rest on that alone, so an option given an
// empty value counts as absent.
struct Options {
    // The first word that is neither an option nor an option's value.
    std::filesystem::path project;
    std::filesystem::path page;
    std::filesystem::path picture;
    std::filesystem::path eml;
    PageChoices choices;
    PictureLimits limits;
    std::filesystem::path batch;
    // The bare words after the project, in the order given. They have a meaning only with --batch.
    std::vector<std::filesystem::path> pictures;
    // 0 means not given: the parser accepts only 1 or more, so the two cannot be confused.
    int threads = 0;
    bool version = false;
    std::filesystem::path guides;
    std::filesystem::path newProject;
};

// "WIDTHxHEIGHT", both positive.
bool ParseSize(const std::string& text, int& width, int& height) {
    // Splits at the first x: "800x600" gives 800 and 600. In "800x600x2" the height stops at the
    // second x, short of the end, and the text is refused.
    const std::size_t x = text.find('x');
    if (x == std::string::npos) {
        return false;
    }
    const char* end = text.data() + text.size();
    // Both numbers go straight into the caller's variables, which may therefore be changed even
    // when the result is false; the caller must not use them then.
    const auto w = std::from_chars(text.data(), text.data() + x, width);
    const auto h = std::from_chars(text.data() + x + 1, end, height);
    // Each number has to fill its whole side of the x, so "800 x600" fails. A side that is empty
    // or too large for an int fails through ec.
    return w.ec == std::errc() && w.ptr == text.data() + x && h.ec == std::errc() && h.ptr == end &&
           width > 0 && height > 0;
}

// False when the usage or the version is asked for. Throws TavelinError for words it
// does not understand.
bool ParseArguments(const std::vector<std::string>& arguments, Options& options) {
    // The index also moves inside the loop, each time an option takes its value.
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        // Steps i on to the next word and returns it, so that the loop's own increment passes over
        // both. The word is taken whatever it looks like: "--title --fluid" makes the title
        // "--fluid" and leaves the flag off. The name a still refers to the option itself, which
        // is why the message can show it.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= arguments.size()) {
                throw TavelinError(Format(Tr("%1 needs a value"), a));
            }
            return arguments[++i];
        };
        // Help and version end the parsing at once: the words after them are not looked at and no
        // project is needed. A faulty word before them has already thrown.
        if (a == "--help" || a == "-h") {
            return false;
        } else if (a == "--version") {
            options.version = true;
            return false;
        } else if (a == "--layout") {
            // The layout stays unset unless this option is given, which is how PageChoices knows
            // to keep the project's.
            const std::string& layout = value();
            if (layout == "div") {
                options.choices.layout = PageSettings::Layout::Div;
            } else if (layout == "table") {
                options.choices.layout = PageSettings::Layout::Table;
            } else if (layout == "grid") {
                options.choices.layout = PageSettings::Layout::Grid;
            } else if (layout == "email") {
                options.choices.layout = PageSettings::Layout::Email;
            } else {
                throw TavelinError(
                    Format(Tr("--layout takes div, table, grid or email, not %1"), layout));
            }
        } else if (PageOverrides::IsOption(a)) {
            // IsOption is asked first so that value() steps forward only for words that take a
            // value. Parse knows the same three words, so its result is true here and can be
            // dropped; a bad value leaves it by an exception.
            options.choices.overrides.Parse(a, value());
        } else if (a == "--fluid") {
            options.choices.screen.fluid = true;
        } else if (a == "--double") {
            options.choices.screen.doubleDensity = true;
        } else if (a == "--image-base") {
            const std::string& base = value();
            // Checked while parsing, so that a bad address stops the command before any file is
            // read or written.
            if (!PageGenerator::IsImageBase(base)) {
                throw PageGenerator::ImageBaseRefused(base);
            }
            options.choices.screen.imageBase = base;
        } else if (a == "--title") {
            options.choices.title = value();
        } else if (a == "--page") {
            options.page = value();
        } else if (a == "--eml") {
            options.eml = value();
        } else if (a == "--picture") {
            options.picture = value();
        } else if (a == "--max-size") {
            const std::string& size = value();
            // The default limits are overwritten in place. A refused size throws, so half-read
            // numbers never reach the slicing.
            if (!ParseSize(size, options.limits.maxWidth, options.limits.maxHeight)) {
                throw TavelinError(
                    Format(Tr("--max-size takes WIDTHxHEIGHT, such as 40000x40000, not %1"), size));
            }
        } else if (a == "--guides") {
            options.guides = value();
        } else if (a == "--project") {
            options.newProject = value();
        } else if (a == "--batch") {
            options.batch = value();
        } else if (a == "--threads") {
            const std::string& text = value();
            const auto parsed =
                std::from_chars(text.data(), text.data() + text.size(), options.threads);
            // Zero is refused along with negative numbers because it already stands for "not
            // given".
            if (parsed.ec != std::errc() || parsed.ptr != text.data() + text.size() ||
                options.threads < 1) {
                throw TavelinError(Format(Tr("--threads takes a positive number, not %1"), text));
            }
        } else if (a.starts_with("--")) {
            // Only two dashes mark an unknown option. A word such as "-x" goes on to the branches
            // below and is taken for a file name.
            throw TavelinError(Format(Tr("unknown argument %1"), a));
        } else if (options.project.empty()) {
            options.project = a;
        } else {
            options.pictures.push_back(a);
        }
    }
    // Which options go together is checked after the last word, so their order on the command line
    // does not matter. The --guides form returns from here, before the checks below, because it
    // has no existing project and would fail the first of them.
    if (!options.guides.empty() || !options.newProject.empty()) {
        if (options.guides.empty() || options.newProject.empty()) {
            throw TavelinError(Tr("--guides and --project go together"));
        }
        // --max-size is not in this list: WriteDesignProject holds the design's size against those
        // limits.
        if (!options.project.empty() || !options.pictures.empty() || !options.batch.empty() ||
            !options.page.empty() || !options.picture.empty()) {
            throw TavelinError(Tr("--guides takes no other project, page or picture"));
        }
        return true;
    }
    if (options.project.empty()) {
        throw TavelinError(Tr("no project file given"));
    }
    if (options.batch.empty() && !options.pictures.empty()) {
        // Without --batch a second bare word has no use. Given "a.cbc b.png", the message names
        // b.png, the first of the extra words.
        throw TavelinError(Format(Tr("unknown argument %1"), options.pictures.front().string()));
    }
    if (!options.batch.empty() && options.pictures.empty()) {
        throw TavelinError(Tr("--batch needs at least one picture or folder"));
    }
    if (!options.batch.empty() && !options.picture.empty()) {
        throw TavelinError(Tr("--picture and --batch do not go together: list the pictures"));
    }
    if (!options.batch.empty() && !options.eml.empty()) {
        throw TavelinError(Tr("--eml and --batch do not go together"));
    }
    if (options.batch.empty() && options.threads > 0) {
        throw TavelinError(Tr("--threads goes with --batch"));
    }
    // The screen flags can be held against the layout this early only when the command line
    // chooses it: "--layout table --fluid" fails here. With "--fluid" alone the layout is still in
    // the unread project, and PageChoices::ApplyTo makes the same check later.
    if (options.choices.layout) {
        options.choices.screen.Check(*options.choices.layout);
    }
    return true;
}

// The page a project names, used only when it is an HTML file in the project's folder or
// below: a project from elsewhere must not choose which file is replaced.
std::filesystem::path StoredPage(const std::filesystem::path& project, const std::string& page) {
    // A project with no page gets its own message, before the path is judged.
    if (page.empty()) {
        throw SliceCommand::NoPage();
    }
    switch (PagePath::Of(project, page)) {
    case PagePath::Check::Usable:
        // Returned just as the project stores it.
        return page;
    case PagePath::Check::NotHtml:
        throw SliceCommand::StoredPageNotHtml(page);
    case PagePath::Check::Outside:
        // Leaves the switch for the throw below, so the function either returns a usable page or
        // throws.
        break;
    }
    throw TavelinError(Format(Tr("Plik strony %1 zapisany w projekcie leży poza folderem "
                                 "projektu; nic nie zapisano. Jeśli ma tam powstać, podaj go "
                                 "opcją --page."),
                              page));
}

// The project the window makes when it opens a layered picture with no project beside it.
int WriteDesignProject(const Options& options, std::ostream& out, std::ostream& err) {
    // Every check comes before the Save near the end, so a picture that is refused leaves no new
    // project behind.
    try {
        if (!std::filesystem::is_regular_file(options.guides)) {
            throw TavelinError(
                Format(Tr("Nie znaleziono pliku rysunku %1."), options.guides.string()));
        }
        // An empty optional means a file of another kind, while a design that is present but empty
        // means a layered picture with nothing to take. The two get different messages.
        const std::optional<PictureDesign> design = DesignImport::ReadFile(options.guides);
        if (!design) {
            throw TavelinError(
                Format(Tr("Plik %1 nie jest plikiem Photoshopa ani GIMP-a; nic nie zapisano."),
                       options.guides.string()));
        }
        if (design->empty()) {
            throw TavelinError(
                Format(Tr("Rysunek %1 nie ma linii pomocniczych ani plasterków; nic nie zapisano."),
                       options.guides.string()));
        }
        // Each side needs at least 2 pixels and at most the limit for it: a design of 1 x 500 is
        // refused, and so is one 30001 wide under the default of 30000.
        if (design->width < 2 || design->height < 2 || design->width > options.limits.maxWidth ||
            design->height > options.limits.maxHeight) {
            throw TavelinError(
                Format(Tr("Rysunek %1 ma rozmiar %2 × %3 px, którego nie da się pociąć; nic nie "
                          "zapisano."),
                       options.guides.string(), std::to_string(design->width),
                       std::to_string(design->height)));
        }
        auto grid = std::make_unique<TTabela>();
        // The grid gets the picture's size before the design is applied to it, in the same order
        // as when a stored grid is read.
        grid->PictureWidth = design->width;
        grid->PictureHeight = design->height;
        const DesignImportResult result = DesignImport::Apply(*design, *grid);
        ProjectSettings settings;
        // Both this path and the project's are made absolute and freed of "." and ".." parts, so
        // that a relative name can be worked out between them wherever the command was started.
        settings.pictureFile =
            std::filesystem::absolute(options.guides).lexically_normal().string();
        // The picture's name is kept relative to the project's folder, as the window does.
        ProjectFile::Save(std::filesystem::absolute(options.newProject).lexically_normal(), *grid,
                          settings, ProgramVersion::TitleText(), ProgramVersion::Text());
        // Printed only once the project is saved, since a failing Save goes to the handler below.
        out << result.Summary() << "\n";
        return 0;
    } catch (const std::exception& e) {
        // No usage here: the words were understood, and it is the file or the disk that failed.
        // Catching std::exception also takes in the errors that std::filesystem throws.
        err << "tavelin-slice: " << e.what() << "\n";
        return 1;
    }
}

} // namespace

// Returned, not thrown, so that the throw stands where the check is made. BatchCommand uses it
// too, which keeps the wording the same for one picture and for many.
TavelinError SliceCommand::NoPage() {
    return TavelinError(Tr("Projekt nie wskazuje pliku strony: podaj go opcją --page."));
}

// Shared with BatchCommand like NoPage. The name shown is the one stored in the project, so the
// user can see what has to be replaced.
TavelinError SliceCommand::StoredPageNotHtml(const std::string& page) {
    return TavelinError(Format(Tr("Plik strony %1 zapisany w projekcie nie jest plikiem .htm "
                                  "ani .html; nic nie zapisano. Podaj plik strony opcją --page."),
                               page));
}

int SliceCommand::run(const std::vector<std::string>& arguments, std::ostream& out,
                      std::ostream& err) {
    // Taken before the parsing, so the time printed at the end covers the whole run, reading and
    // decoding included.
    const auto started = std::chrono::steady_clock::now();
    Options options;
    try {
        if (!ParseArguments(arguments, options)) {
            // ParseArguments returns false for two requests, and this flag tells them apart.
            if (options.version) {
                out << "tavelin-slice " << ProgramVersion::FullText() << "\n";
            } else {
                out << Tr(Usage);
            }
            return 0;
        }
    } catch (const TavelinError& e) {
        // The usage goes to err here but to out when it was asked for, so a script reading the
        // output gets no help text after a mistake.
        err << "tavelin-slice: " << e.what() << "\n\n" << Tr(Usage);
        return 1;
    }

    // The order of this test and the next is free: ParseArguments has refused the two options
    // together.
    if (!options.guides.empty()) {
        return WriteDesignProject(options, out, err);
    }

    if (!options.batch.empty()) {
        BatchOptions batch;
        batch.project = options.project;
        batch.outFolder = options.batch;
        batch.pictures = options.pictures;
        batch.page = options.page;
        // The choices travel as they were given. BatchCommand reads the project itself and lays
        // them over its settings there.
        batch.choices = options.choices;
        batch.limits = options.limits;
        batch.threads = options.threads;
        // The terminal test looks at standard error because progress is written to err: a
        // redirected log then gets one line per picture in place of a line that is redrawn.
        return BatchCommand::run(batch, out, err, ::isatty(STDERR_FILENO) == 1);
    }

    try {
        if (!std::filesystem::is_regular_file(options.project)) {
            throw TavelinError(
                Format(Tr("Nie znaleziono pliku projektu %1."), options.project.string()));
        }
        const ProjectFile project = ProjectFile::Read(options.project);
        ProjectSettings settings;
        project.ApplySettings(settings);
        // A page named on the command line is used as given, wherever it lies. Only the project's
        // own page has to pass StoredPage. This is settled before the picture is opened, so a
        // refused page costs no decoding.
        const std::filesystem::path page =
            options.page.empty() ? StoredPage(options.project, settings.pageFile) : options.page;

        // A picture given on the command line replaces the project's for this run only. It still
        // has to pass CheckFits below.
        std::filesystem::path picturePath =
            options.picture.empty() ? project.PicturePath(options.project) : options.picture;
        // The empty path is tested first: it means that there is no picture to look for.
        if (picturePath.empty() || !std::filesystem::is_regular_file(picturePath)) {
            throw TavelinError(Tr("Nie znaleziono powiązanego pliku rysunku."));
        }
        // Pictures that decode top to bottom are sliced while they are decoded; the
        // others are read whole.
        PagePicture picture = PagePicture::Open(picturePath, options.limits);
        const int width = picture.width();
        const int height = picture.height();
        // Asked before the grid is filled, so that a picture the project does not fit stops the
        // run while nothing has been written.
        project.CheckFits(width, height);

        auto grid = std::make_unique<TTabela>();
        // The size has to be in place before ApplyGrid works on the grid.
        grid->PictureWidth = width;
        grid->PictureHeight = height;
        project.ApplyGrid(*grid);

        // Comes after ApplySettings: the other way round, the project's values would overwrite
        // those of the command line. It also throws when a screen flag does not suit the resulting
        // layout.
        options.choices.ApplyTo(settings.page);
        // Read only after the choices are applied, since either the project or the command line
        // may have chosen e-mail.
        const bool email = settings.page.layout == PageSettings::Layout::Email;
        // ParseArguments cannot decide this, because the layout may come from the project. It is
        // still early enough that no page or slice has been written.
        if (!options.eml.empty() && !email) {
            throw TavelinError(Tr("--eml goes with --layout email"));
        }
        // New slices are flushed together before the page; a slice that replaces one an
        // existing page may name is flushed on its own first, as the window does with all.
        const AtomicFile::FlushLater later(AtomicFile::Deferred::NewFiles);
        const PageResult result =
            picture.GeneratePage(*grid, page, settings.page, ProgramVersion::TitleText());
        // The message takes the slices just written.
        if (!options.eml.empty()) {
            // Depends on GeneratePage having run: it takes the planned areas from its result, and
            // the folder of the page is where the slices lie. If it throws, the page is already
            // there but the status is 1.
            EmailMessage::Write(options.eml, *grid, result.planned, settings.page,
                                ProgramVersion::TitleText(), page.parent_path());
        }
        // Measured after the message, so that writing it is counted as well.
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now() - started)
                            .count();
        out << result.areas << " areas, " << result.files << " files, " << result.bytes
            << " bytes, " << ms << " ms";
        // A value of 1 says nothing worth printing and is left out. With four decimals 0.98761 is
        // shown as 0.9876, and 0.99996 still appears, as 1.0000.
        if (result.lowestSsim < 1.0) {
            char ssim[16];
            std::snprintf(ssim, sizeof ssim, "%.4f", result.lowestSsim);
            out << ", lowest SSIM " << ssim;
        }
        if (email) {
            // The total includes the HTML, so the images are the difference: 52000 bytes in all
            // with a page of 12000 leave 40000 for the images.
            out << ", HTML " << result.pageBytes << " bytes, images "
                << result.bytes - result.pageBytes << " bytes";
        }
        out << "\n";
        if (email) {
            // Takes the same two sizes as the line above. An empty text means there is nothing to
            // warn of. The warning goes to err, which keeps the output at one line, and the status
            // stays 0 because the page has been written.
            const std::string warning =
                EmailPage::SizeWarning(result.pageBytes, result.bytes - result.pageBytes);
            if (!warning.empty()) {
                err << "tavelin-slice: " << warning << "\n";
            }
        }
        return 0;
    } catch (const std::exception& e) {
        // Takes failures from every step of the single-picture path, from a missing project to a
        // message that could not be written.
        err << "tavelin-slice: " << e.what() << "\n";
        return 1;
    }
}

} // namespace tavelin
