#include "slicing/ProjectFile.h"

#include "i18n/Translate.h"
#include "slicing/FormatChooser.h"
#include "util/AtomicFile.h"
#include "util/TavelinError.h"
#include "util/TextCase.h"
#include "util/TextEncoding.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>
#include <map>

namespace tavelin {

namespace {

// Fixed on every platform; when read back, IniText splits at "\n" and Trim drops the "\r".
constexpr const char* CRLF = "\r\n";
// How far past the counts the numbered keys reach.
constexpr int NumberedMargin = 5;

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// The page a project read from projectPath names: a relative one, or one written with
// "\\", counts from the project's folder.
std::string PageBeside(const std::filesystem::path& projectPath, const std::string& stored) {
    // Full paths are what this program saves; "\" may be a letter of them here.
    if (stored.empty() || stored.front() == '/') {
        // An empty name must stay empty, since joining it to the folder would make the folder
        // itself the page.
        return stored;
    }
    // Written by hand or on Windows: "\" separates folders, and a relative page lies
    // beside the project wherever the program was started from.
    std::string name = stored;
    std::replace(name.begin(), name.end(), '\\', '/');
    const std::filesystem::path page(name);
    // For a project in /praca, "www\index.html" becomes "/praca/www/index.html".
    return page.is_absolute() ? name : (projectPath.parent_path() / page).string();
}

// Sections and keys of an INI text, names folded to lower case; the first of repeated
// keys counts. Read-only and kept in a map rather than IniFile's line lists: a project
// asks for up to 55 000 numbered keys.
class IniText {
public:
    explicit IniText(const std::string& text) {
        std::string section;
        std::size_t start = 0;
        while (start <= text.size()) {
            std::size_t end = text.find('\n', start);
            if (end == std::string::npos) {
                end = text.size();
            }
            const std::string line = Trim(text.substr(start, end - start));
            start = end + 1;
            if (line.empty() || line[0] == ';') {
                continue;
            }
            if (line.front() == '[' && line.back() == ']') {
                section = asciiLower(Trim(line.substr(1, line.size() - 2)));
                continue;
            }
            const auto eq = line.find('=');
            if (eq == std::string::npos) {
                continue;
            }
            values_.emplace(section + "\n" + asciiLower(Trim(line.substr(0, eq))),
                            Trim(line.substr(eq + 1)));
        }
    }

    std::optional<std::string> Text(const char* section, const std::string& key) const {
        const auto it = values_.find(asciiLower(section) + "\n" + asciiLower(key));
        if (it == values_.end()) {
            return std::nullopt;
        }
        return it->second;
    }
    // A decimal integer; a missing key or a value that is not a number gives nullopt.
    std::optional<long long> Number(const char* section, const std::string& key) const {
        const auto text = Text(section, key);
        if (!text || text->empty()) {
            return std::nullopt;
        }
        long long value = 0;
        const char* first = text->data();
        const char* last = first + text->size();
        if (*first == '+') {
            ++first;
        }
        const auto [end, error] = std::from_chars(first, last, value);
        if (error != std::errc() || end != last) {
            return std::nullopt;
        }
        return value;
    }
    int Integer(const char* section, const std::string& key, int fallback) const {
        const auto value = Number(section, key);
        if (!value || *value < INT32_MIN || *value > INT32_MAX) {
            return fallback;
        }
        return static_cast<int>(*value);
    }
    std::optional<std::uint32_t> Color(const char* section, const char* key) const {
        const auto value = Number(section, key);
        if (!value || *value < INT32_MIN || *value > UINT32_MAX) {
            return std::nullopt;
        }
        return static_cast<std::uint32_t>(*value);
    }
    std::optional<bool> Boolean(const char* section, const char* key) const {
        const auto value = Number(section, key);
        if (!value) {
            return std::nullopt;
        }
        return *value != 0;
    }

private:
    std::map<std::string, std::string> values_;
};

// Column first, then row. The underscore keeps cells apart: 1 and 11 give "1_11", 11 and 1 give
// "11_1".
std::string Pair(int i, int j) {
    return std::to_string(i) + "_" + std::to_string(j);
}

// A text value on one line: control characters (line breaks above all, which would
// start keys of their own) become spaces.
std::string OneLine(std::string text) {
    for (char& ch : text) {
        if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F) {
            ch = ' ';
        }
    }
    return text;
}

// A text value as read: on one line, and without the spaces that control characters at
// either end became, which a save and a read would drop anyway.
std::string StoredText(const std::optional<std::string>& value) {
    return Trim(OneLine(value.value_or("")));
}

// A JPEG and WebP quality as stored: 1..100 (above 100 taken as 100), or 0 for "not set",
// as is anything below 1.
int Quality(int value) {
    return value > 100 ? 100 : value >= 1 ? value : 0;
}

// "0.985": a fraction in the fewest digits that read back as the same number.
std::string Fraction(double value) {
    // Without a precision, to_chars writes the shortest text that from_chars turns back into the
    // same double, with a dot in any locale.
    char text[32];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    return error == std::errc() ? std::string(text, end) : std::string("0.985");
}

// Format and Parse both loop up to this limit, so whatever one writes the other looks for. With 4
// lines it is 9, and it never passes MaxLines, which also bounds the counts.
int NumberedLimit(int count) {
    return std::min(count + NumberedMargin, MaxLines);
}

} // namespace

std::string ProjectFile::StoredPictureName(const std::filesystem::path& projectPath,
                                           const std::string& picturePath) {
    std::string folder = projectPath.parent_path().string();
    if (folder.empty()) {
        return picturePath; // no folder to be relative to ("/" would cut a leading slash)
    }
    if (folder.back() != '/') {
        folder += '/';
    }
    if (picturePath.size() > folder.size() && picturePath.compare(0, folder.size(), folder) == 0) {
        return picturePath.substr(folder.size());
    }
    return picturePath;
}

std::string ProjectFile::Format(const std::filesystem::path& projectPath, const TTabela& grid,
                                const ProjectSettings& settings, const std::string& titleText,
                                const std::string& programVersion) {
    std::string out;
    bool firstSection = true;
    auto section = [&](const char* name) {
        if (!firstSection) {
            out += CRLF;
        }
        firstSection = false;
        out += std::string("[") + name + "]" + CRLF;
    };
    auto key = [&](const std::string& name, const std::string& value) {
        out += name + "=" + value + CRLF;
    };
    auto color = [](std::uint32_t value) {
        return std::to_string(static_cast<std::int32_t>(value));
    };

    section("Info");
    key("Name", titleText);
    key("Version", programVersion);
    section("File");
    key("Filename", StoredPictureName(projectPath, settings.pictureFile));
    key("Dir", settings.pageFile);
    section("PPX");
    key("Count", std::to_string(grid.CountX));
    for (int i = 1; i <= grid.CountX; ++i) {
        key("X" + std::to_string(i), std::to_string(grid.CutsX[i]));
    }
    section("PPY");
    key("Count", std::to_string(grid.CountY));
    for (int j = 1; j <= grid.CountY; ++j) {
        key("Y" + std::to_string(j), std::to_string(grid.CutsY[j]));
    }

    std::string codes;
    std::string options;
    for (int i = 1; i <= NumberedLimit(grid.CountX); ++i) {
        for (int j = 1; j <= NumberedLimit(grid.CountY); ++j) {
            if (grid.SegmentState[i][j] != 0) {
                codes += "P" + Pair(i, j) + "=" + std::to_string(grid.SegmentState[i][j]) + CRLF;
            }
            const TOpis& o = grid.AreaOptions[i][j];
            if (!o.FileName.empty()) {
                options += "F" + Pair(i, j) + "=" + OneLine(o.FileName) + CRLF;
            }
            if (o.Format != -1) {
                options += "O" + Pair(i, j) + "=" + std::to_string(o.Format) + CRLF;
            }
            if (o.FillColor != clNone) {
                options += "C" + Pair(i, j) + "=" + color(o.FillColor) + CRLF;
            }
            if (o.NoImage) {
                options += "D" + Pair(i, j) + "=1" + CRLF;
            }
            if (o.Quality != 0) {
                options += "Q" + Pair(i, j) + "=" + std::to_string(o.Quality) + CRLF;
            }
            if (!o.Texts->Link.empty()) {
                options += "Link" + Pair(i, j) + "=" + OneLine(o.Texts->Link) + CRLF;
            }
            if (!o.Texts->AltText.empty()) {
                options += "Alt" + Pair(i, j) + "=" + OneLine(o.Texts->AltText) + CRLF;
            }
            if (!o.Texts->Title.empty()) {
                options += "Title" + Pair(i, j) + "=" + OneLine(o.Texts->Title) + CRLF;
            }
        }
    }
    if (!codes.empty()) {
        section("PPZ");
        out += codes;
    }
    if (!options.empty()) {
        section("PPW");
        out += options;
    }
    section("Colors");
    key("Background", color(settings.page.background));
    key("Line", color(settings.lineColor));
    key("SelLine", color(settings.selLineColor));
    section("Options");
    key("Format", std::to_string(settings.page.pageFormat));
    key("CellWidth", settings.page.cellWidth ? "1" : "0");
    key("CellVAlign", settings.page.cellVAlign ? "1" : "0");
    key("ImgWidth", settings.page.imgWidth ? "1" : "0");
    // Written only when set, so that projects that never set them keep their text.
    if (settings.page.quality != 0) {
        key("Jakosc", std::to_string(settings.page.quality));
    }
    if (settings.page.targetSsim != PageSettings{}.targetSsim) {
        key("Podobienstwo", Fraction(settings.page.targetSsim));
    }
    // The screen options only when chosen: other projects keep the bytes they had.
    if (settings.page.fluid) {
        key("Plynna", "1");
    }
    if (settings.page.doubleDensity) {
        key("Podwojna", "1");
    }
    if (!settings.page.imageBase.empty()) {
        key("AdresObrazkow", OneLine(settings.page.imageBase));
    }
    // The page's title only when it has one: the pages of other projects keep the
    // placeholder they had.
    if (const std::string title = StoredText(settings.page.title); !title.empty()) {
        key("Tytul", title);
    }
    // The layout when it is not DIV, the one a project without the key means.
    if (settings.page.layout != PageSettings::Layout::Div) {
        key("Tryb", std::to_string(static_cast<int>(settings.page.layout)));
    }
    return out;
}

void ProjectFile::Save(const std::filesystem::path& projectPath, const TTabela& grid,
                       const ProjectSettings& settings, const std::string& titleText,
                       const std::string& programVersion) {
    // Format finishes before writeAll is called, so an exception while the text is built leaves
    // the project file untouched.
    AtomicFile::writeAll(projectPath,
                         Format(projectPath, grid, settings, titleText, programVersion));
}

ProjectFile ProjectFile::Read(const std::filesystem::path& projectPath) {
    std::ifstream in(projectPath, std::ios::binary);
    if (!in) {
        throw TavelinError(
            tavelin::Format(Tr("Nie można odczytać pliku projektu %1."), projectPath.string()));
    }
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    if (in.bad()) {
        throw TavelinError(
            tavelin::Format(Tr("Nie można odczytać pliku projektu %1."), projectPath.string()));
    }
    try {
        ProjectFile project = Parse(bytes);
        project.pageFile_ = PageBeside(projectPath, project.pageFile_);
        return project;
    } catch (const TavelinError& e) {
        throw TavelinError(tavelin::Format(Tr("Plik projektu %1 jest uszkodzony: %2"),
                                           projectPath.string(), e.what()));
    }
}

ProjectFile ProjectFile::Parse(const std::string& bytes) {
    // A byte-order mark from a text editor is not part of the first section's name.
    const IniText ini(TextEncoding::ToUtf8(TextEncoding::WithoutByteOrderMark(bytes)));
    ProjectFile project;
    project.storedPicture_ = ini.Text("File", "Filename").value_or("");
    project.pageFile_ = ini.Text("File", "Dir").value_or("");

    TTabela& grid = *project.grid_;
    grid.CountX = std::clamp(ini.Integer("PPX", "Count", 0), 0, MaxLines);
    grid.CountY = std::clamp(ini.Integer("PPY", "Count", 0), 0, MaxLines);
    for (int i = 1; i <= grid.CountX; ++i) {
        grid.CutsX[i] = ini.Integer("PPX", "X" + std::to_string(i), 0);
    }
    for (int j = 1; j <= grid.CountY; ++j) {
        grid.CutsY[j] = ini.Integer("PPY", "Y" + std::to_string(j), 0);
    }
    for (int i = 1; i <= NumberedLimit(grid.CountX); ++i) {
        for (int j = 1; j <= NumberedLimit(grid.CountY); ++j) {
            const int code = ini.Integer("PPZ", "P" + Pair(i, j), 0);
            grid.SegmentState[i][j] = code >= 0 && code <= 3 ? code : 0;
            TOpis& o = grid.AreaOptions[i][j];
            o.NoImage = ini.Integer("PPW", "D" + Pair(i, j), 0) != 0;
            o.FileName = StoredText(ini.Text("PPW", "F" + Pair(i, j)));
            o.Format = ini.Integer("PPW", "O" + Pair(i, j), -1);
            o.Quality = Quality(ini.Integer("PPW", "Q" + Pair(i, j), 0));
            const auto link = ini.Text("PPW", "Link" + Pair(i, j));
            const auto altText = ini.Text("PPW", "Alt" + Pair(i, j));
            const auto title = ini.Text("PPW", "Title" + Pair(i, j));
            o.Texts = {};
            if (link || altText || title) {
                // A lone carriage return or a tab is no line break here, but it is saved as
                // a space: read it as one, so the text held is the text saved.
                o.Texts->Link = StoredText(link);
                o.Texts->AltText = StoredText(altText);
                o.Texts->Title = StoredText(title);
            }
            const auto fill = ini.Number("PPW", "C" + Pair(i, j));
            o.FillColor = fill && *fill >= INT32_MIN && *fill <= UINT32_MAX
                              ? static_cast<std::uint32_t>(*fill)
                              : clNone;
        }
    }

    const bool noGrid = grid.CountX == 0 && grid.CountY == 0;
    if (!noGrid && (grid.CountX < 2 || grid.CountY < 2)) {
        throw TavelinError(Tr("liczba linii cięcia nie tworzy siatki."));
    }
    for (int i = 2; i <= grid.CountX; ++i) {
        if (grid.CutsX[i] <= grid.CutsX[i - 1]) {
            throw TavelinError(Tr("położenia linii pionowych nie rosną."));
        }
    }
    for (int j = 2; j <= grid.CountY; ++j) {
        if (grid.CutsY[j] <= grid.CutsY[j - 1]) {
            throw TavelinError(Tr("położenia linii poziomych nie rosną."));
        }
    }

    project.background_ = ini.Color("Colors", "Background");
    project.line_ = ini.Color("Colors", "Line");
    project.selLine_ = ini.Color("Colors", "SelLine");
    const auto format = ini.Number("Options", "Format");
    if (format && *format >= INT32_MIN && *format <= INT32_MAX) {
        project.format_ = static_cast<int>(*format);
    }
    project.cellWidth_ = ini.Boolean("Options", "CellWidth");
    project.cellVAlign_ = ini.Boolean("Options", "CellVAlign");
    project.imgWidth_ = ini.Boolean("Options", "ImgWidth");
    if (const auto quality = ini.Number("Options", "Jakosc")) {
        project.quality_ = Quality(static_cast<int>(std::clamp<long long>(*quality, -1, 1000)));
    }
    if (const auto target = ini.Text("Options", "Podobienstwo")) {
        double value = 0;
        const auto [end, error] =
            std::from_chars(target->data(), target->data() + target->size(), value);
        if (error == std::errc() && end == target->data() + target->size()) {
            project.targetSsim_ = FormatChooser::ClampTarget(value);
        }
    }
    project.fluid_ = ini.Boolean("Options", "Plynna").value_or(false);
    project.doubleDensity_ = ini.Boolean("Options", "Podwojna").value_or(false);
    project.imageBase_ = StoredText(ini.Text("Options", "AdresObrazkow"));
    project.title_ = StoredText(ini.Text("Options", "Tytul"));
    const int layout = ini.Integer("Options", "Tryb", 0);
    if (layout >= static_cast<int>(PageSettings::Layout::Div) &&
        layout <= static_cast<int>(PageSettings::Layout::Email)) {
        project.layout_ = static_cast<PageSettings::Layout>(layout);
    }
    return project;
}

std::filesystem::path ProjectFile::PicturePath(const std::filesystem::path& projectPath) const {
    if (storedPicture_.empty()) {
        return {};
    }
    // Projects from Windows separate folders with "\", but here "\" may also be a letter
    // of a file name, which this program stores as it is: that name is tried first.
    std::string name = storedPicture_;
    std::replace(name.begin(), name.end(), '\\', '/');
    // With an error code, is_regular_file answers false for a path it cannot examine instead of
    // throwing, and the search goes on.
    std::error_code ignored;
    // The cast gives both pointers one type, which the braced list needs: storedPicture_ is const
    // in this method, name is not.
    for (const std::string* candidate : {&storedPicture_, static_cast<const std::string*>(&name)}) {
        // Joining an absolute path replaces the folder altogether, so full paths are tried here as
        // well as names beside the project.
        const std::filesystem::path beside = projectPath.parent_path() / *candidate;
        if (std::filesystem::is_regular_file(beside, ignored)) {
            return beside;
        }
    }
    // Reached with a "\" in the stored name and nothing found beside the project; a relative name
    // is now looked up from the current folder.
    if (name != storedPicture_ && std::filesystem::is_regular_file(storedPicture_, ignored)) {
        return storedPicture_;
    }
    // No file was found under the names tried, so the path returned may not exist; the caller has
    // to deal with that.
    return name;
}

void ProjectFile::CheckFits(int pictureWidth, int pictureHeight) const {
    if (!grid_->HasGrid()) {
        return;
    }
    if (grid_->CutsX[1] < 0 || grid_->CutsY[1] < 0 || grid_->CutsX[grid_->CountX] >= pictureWidth ||
        grid_->CutsY[grid_->CountY] >= pictureHeight) {
        throw TavelinError(tavelin::Format(
            Tr("Linie cięcia projektu leżą poza rysunkiem (%1 × %2 px). Projekt nie został "
               "wczytany."),
            pictureWidth, pictureHeight));
    }
}

// Makes no check of its own against the picture; that is what CheckFits is for. Members of TTabela
// not copied here stay as ClearGrid leaves them.
void ProjectFile::ApplyGrid(TTabela& grid) const {
    grid.ClearGrid();
    grid.CountX = grid_->CountX;
    grid.CountY = grid_->CountY;
    grid.CutsX = grid_->CutsX;
    grid.CutsY = grid_->CutsY;
    grid.SegmentState = grid_->SegmentState;
    grid.AreaOptions = grid_->AreaOptions;
}

void ProjectFile::ApplySettings(ProjectSettings& settings) const {
    settings.pageFile = pageFile_;
    settings.page.background = background_.value_or(settings.page.background);
    settings.lineColor = line_.value_or(settings.lineColor);
    settings.selLineColor = selLine_.value_or(settings.selLineColor);
    settings.page.pageFormat = format_.value_or(settings.page.pageFormat);
    settings.page.cellWidth = cellWidth_.value_or(settings.page.cellWidth);
    settings.page.cellVAlign = cellVAlign_.value_or(settings.page.cellVAlign);
    settings.page.imgWidth = imgWidth_.value_or(settings.page.imgWidth);
    settings.page.quality = quality_.value_or(settings.page.quality);
    settings.page.targetSsim = targetSsim_.value_or(settings.page.targetSsim);
    settings.page.fluid = fluid_;
    settings.page.doubleDensity = doubleDensity_;
    settings.page.imageBase = imageBase_;
    settings.page.title = title_;
    settings.page.layout = layout_;
}

} // namespace tavelin
