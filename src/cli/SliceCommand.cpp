#include "SliceCommand.h"

#include "config/ProgramVersion.h"
#include "picture/PictureReader.h"
#include "slicing/PageGenerator.h"
#include "slicing/ProjectFile.h"
#include "util/TavelinError.h"

#include <chrono>
#include <filesystem>
#include <memory>

namespace tavelin {

namespace {

constexpr const char* Usage =
    "Usage: tavelin-slice PROJECT.cbc [--layout div|table|grid] [--page FILE] [--picture FILE]\n"
    "\n"
    "Writes the web page of a Tavelin project and one picture file per area beside it.\n"
    "\n"
    "  --layout div|table|grid  floating boxes (the default), one table, or one CSS grid\n"
    "                           in an HTML5 page\n"
    "  --page FILE              the HTML file to write (default: the page stored in the\n"
    "                           project)\n"
    "  --picture FILE           the picture to slice (default: the picture the project names)\n"
    "  --help                   this text\n"
    "\n"
    "Prints one line: areas, files written, bytes, milliseconds. On an error it prints the\n"
    "reason, writes no page and exits with status 1.\n";

struct Options {
    std::filesystem::path project;
    std::filesystem::path page;
    std::filesystem::path picture;
    PageSettings::Layout layout = PageSettings::Layout::Div;
};

// Throws TavelinError for words it does not understand.
bool ParseArguments(const std::vector<std::string>& arguments, Options& options) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        auto value = [&]() -> const std::string& {
            if (i + 1 >= arguments.size()) {
                throw TavelinError(a + " needs a value");
            }
            return arguments[++i];
        };
        if (a == "--help" || a == "-h") {
            return false;
        } else if (a == "--layout") {
            const std::string& layout = value();
            if (layout == "div") {
                options.layout = PageSettings::Layout::Div;
            } else if (layout == "table") {
                options.layout = PageSettings::Layout::Table;
            } else if (layout == "grid") {
                options.layout = PageSettings::Layout::Grid;
            } else {
                throw TavelinError("--layout takes div, table or grid, not " + layout);
            }
        } else if (a == "--page") {
            options.page = value();
        } else if (a == "--picture") {
            options.picture = value();
        } else if (a.starts_with("--") || !options.project.empty()) {
            throw TavelinError("unknown argument " + a);
        } else {
            options.project = a;
        }
    }
    if (options.project.empty()) {
        throw TavelinError("no project file given");
    }
    return true;
}

} // namespace

int SliceCommand::run(const std::vector<std::string>& arguments, std::ostream& out,
                      std::ostream& err) {
    const auto started = std::chrono::steady_clock::now();
    Options options;
    try {
        if (!ParseArguments(arguments, options)) {
            out << Usage;
            return 0;
        }
    } catch (const TavelinError& e) {
        err << "tavelin-slice: " << e.what() << "\n\n" << Usage;
        return 1;
    }

    try {
        if (!std::filesystem::is_regular_file(options.project)) {
            throw TavelinError("Nie znaleziono pliku projektu " + options.project.string() + ".");
        }
        const ProjectFile project = ProjectFile::Read(options.project);
        std::filesystem::path picturePath =
            options.picture.empty() ? project.PicturePath(options.project) : options.picture;
        if (picturePath.empty() || !std::filesystem::is_regular_file(picturePath)) {
            throw TavelinError("Nie znaleziono powiązanego pliku rysunku.");
        }
        const Bitmap picture = PictureReader::readFile(picturePath);
        project.CheckFits(picture.width(), picture.height());

        auto grid = std::make_unique<TTabela>();
        grid->PictureWidth = picture.width();
        grid->PictureHeight = picture.height();
        project.ApplyGrid(*grid);

        ProjectSettings settings;
        project.ApplySettings(settings);
        settings.page.layout = options.layout;
        const std::filesystem::path page =
            options.page.empty() ? std::filesystem::path(settings.pageFile) : options.page;
        if (page.empty()) {
            throw TavelinError("Projekt nie wskazuje pliku strony: podaj go opcją --page.");
        }
        const PageResult result = PageGenerator::GeneratePage(*grid, page, picture, settings.page,
                                                              ProgramVersion::TitleText());
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now() - started)
                            .count();
        out << result.areas << " areas, " << result.files << " files, " << result.bytes
            << " bytes, " << ms << " ms\n";
        return 0;
    } catch (const std::exception& e) {
        err << "tavelin-slice: " << e.what() << "\n";
        return 1;
    }
}

} // namespace tavelin
