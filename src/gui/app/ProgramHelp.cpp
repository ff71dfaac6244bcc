#include "gui/app/ProgramHelp.h"

#include "config/ProgramVersion.h"

namespace tavelin {

std::string ProgramHelp::Usage() {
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
