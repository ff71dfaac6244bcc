/*
 * Builds the command line's help and version texts as plain strings, with no window or application
 * object needed. Usage() picks one of two complete texts held here, and Version() puts the
 * program's name before the version text. The two usage texts describe the same switches, so a
 * switch added or changed in one has to be changed in the other too.
 */
#include "gui/app/ProgramHelp.h"

#include "config/ProgramVersion.h"

namespace tavelin {

namespace {

// The Polish text below, in English: it is printed before there is an application to
// load the window's translation into, and the manual page in man1 is made from it.
std::string EnglishUsage() {
    // The adjacent literals join into one string, so a line of output ends only at a written \n;
    // the descriptions are padded with spaces to one column, which a new switch has to keep.
    return "Usage: tavelin [FILE]\n"
           "       tavelin /3d [FOLDER]\n"
           "       tavelin /none\n"
           "       tavelin --help | --version\n"
           "\n"
           "The Tavelin window: cuts a picture into slices along cut lines and writes the\n"
           "HTML page that puts them together. With no parameters it opens the window with\n"
           "no picture.\n"
           "\n"
           "  FILE                     a picture or a .cbc project to open; all the\n"
           "                           parameters together, joined by spaces, are the file\n"
           "                           name\n"
           "  /3d [FOLDER]             only a slide show of the folder's pictures, without\n"
           "                           the main window (default: the current folder)\n"
           "  /none, -none             ends the program at once, showing and writing\n"
           "                           nothing\n"
           "  --help                   this text\n"
           "  --version                the program's version\n"
           "\n"
           "Switches are recognized only as the first parameter. Pages without the window\n"
           "are written by the tavelin-slice command.\n";
}

} // namespace

// English has to be asked for by name; any other Language value gets the Polish text.
std::string ProgramHelp::Usage(Language language) {
    if (language == Language::English) {
        return EnglishUsage();
    }
    // "Użycie: " is eight characters wide, though nine bytes long, so the usage lines below it are
    // indented by eight spaces, against seven in the English text.
    return "Użycie: tavelin [PLIK]\n"
           "        tavelin /3d [FOLDER]\n"
           "        tavelin /none\n"
           "        tavelin --help | --version\n"
           "\n"
           "Okno programu Tavelin: tnie rysunek liniami na fragmenty i zapisuje stronę HTML,\n"
           "która go składa. Bez parametrów otwiera okno bez rysunku.\n"
           "\n"
           "  PLIK                     rysunek albo projekt .cbc do otwarcia; wszystkie\n"
           "                           parametry razem, połączone spacjami, są nazwą pliku\n"
           "  /3d [FOLDER]             tylko pokaz slajdów rysunków folderu, bez okna\n"
           "                           głównego (domyślnie: folderu bieżącego)\n"
           "  /none, -none             kończy program od razu, niczego nie pokazując\n"
           "                           ani nie zapisując\n"
           "  --help                   ten tekst\n"
           "  --version                numer wersji programu\n"
           "\n"
           "Przełączniki są rozpoznawane tylko jako pierwszy parametr. Strony bez okna\n"
           "zapisuje polecenie tavelin-slice.\n";
}

std::string ProgramHelp::Version() {
    return "tavelin " + ProgramVersion::FullText() + "\n";
}

} // namespace tavelin
