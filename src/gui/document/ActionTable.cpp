#include "document/ActionTable.h"

#include "document/TfGlowny.h"

namespace tavelin {

const std::vector<ActionDefinition>& ActionTable::actions() {
    using W = TfGlowny;
    // clang-format off
    static const std::vector<ActionDefinition> table = {
        {"acOtworzPlik", "Otwórz", "Plik", "Ctrl+O", false, &W::acOtworzPlikExecute},
        {"acWczytajPonownie", "Wczytaj ponownie", "Plik", "Ctrl+R", false, &W::acWczytajPonownieExecute},
        {"acZapisz", "Zapisz", "Plik", "Ctrl+S", false, &W::acZapiszExecute},
        {"acZapiszJako", "Zapisz jako", "Plik", "", false, &W::acZapiszJakoExecute},
        {"acOtworzProjekt", "Otwórz projekt", "Plik", "Ctrl+Alt+O", false, &W::acOtworzProjektExecute},
        {"acZapiszProjekt", "Zapisz projekt", "Plik", "Ctrl+Alt+S", false, &W::acZapiszProjektExecute},
        {"acZapiszProjektJako", "Zapisz projekt jako", "Plik", "", false, &W::acZapiszProjektJakoExecute},
        {"acWyczyscListe", "Wyczyść listę", "Plik", "", false, &W::acWyczyscListeExecute},
        {"acZakoncz", "Koniec", "Plik", "Alt+F4", false, &W::acZakonczExecute},
        {"acCofnij", "Cofnij", "Edycja", "Ctrl+Z", false, &W::acCofnijExecute},
        {"acPonow", "Ponów", "Edycja", "Ctrl+Y; Ctrl+Shift+Z", false, &W::acPonowExecute},
        {"acKopiujDoSchowka", "Kopiuj obrazek do schowka", "Edycja", "Ctrl+C", false, &W::acKopiujDoSchowkaExecute},
        {"acWklejZeSchowka", "Wklej obrazek ze schowka", "Edycja", "Ctrl+V", false, &W::acWklejZeSchowkaExecute},
        {"acWklejZrzut", "Wklej zrzut ekranu", "Edycja", "Ctrl+B", false, &W::acWklejZrzutExecute},
        {"acWielkosc", "Zmiana wielkości", "Edycja", "Ctrl+T", false, &W::acWielkoscExecute},
        // "+" needs Shift on most main keyboards; Ctrl+= is the same key without it.
        {"acPowieksz", "Powiększ", "Edycja", "Ctrl++; Ctrl+=", false, &W::acPowiekszExecute},
        {"acPomniejsz", "Pomniejsz", "Edycja", "Ctrl+-", false, &W::acPomniejszExecute},
        {"acUsunCiecia", "Usuń wszystkie cięcia", "Edycja", "", false, &W::acUsunCieciaExecute},
        {"acPodziel", "Podziel na równe części…", "Edycja", "", false, &W::acPodzielExecute},
        {"acUsunLinie", "Usuń linie", "Edycja", "", false, &W::acUsunLinieExecute},
        {"acPrzywrocLinie", "Przywróć linie", "Edycja", "", false, &W::acPrzywrocLinieExecute},
        {"acGenerujStrone", "Generuj stronę", "Edycja", "Ctrl+G", false, &W::acGenerujStroneExecute},
        {"acNarzedzieCiecie", "Cięcie grafiki", "Narzedzia", "Ctrl+F1", true, &W::acNarzedzieCiecieExecute},
        {"acNarzedzieKadrowanie", "Kadrowanie", "Narzedzia", "Ctrl+F2", true, &W::acNarzedzieKadrowanieExecute},
        {"acNarzedziePrzegladarka", "Przeglądarka", "Narzedzia", "Ctrl+F3", true, &W::acNarzedziePrzegladarkaExecute},
        {"acPelnyEkran", "Pełny ekran", "Widok", "Alt+Return; Alt+Enter", true, &W::acPelnyEkranExecute},
        {"acNextPhoto", "Następne zdjęcie", "Widok", "Space", false, &W::acNextPhotoExecute},
        {"acPrevPhoto", "Poprzednie zdjęcie", "Widok", "Backspace", false, &W::acPrevPhotoExecute},
        {"acPokazSlajdow", "Pokaz 3D", "Widok", "F10", false, &W::acPokazSlajdowExecute},
        {"acPomoc", "Pomoc", "Pomoc", "F1", false, &W::acPomocExecute},
        {"acStronaDomowa", "Strona domowa Tavelin", "Pomoc", "", false, &W::acStronaDomowaExecute},
        {"acOProgramie", "O programie", "Pomoc", "", false, &W::acOProgramieExecute},
    };
    // clang-format on
    return table;
}

const std::vector<EffectItemDefinition>& ActionTable::effectItems() {
    static const std::vector<EffectItemDefinition> items = {
        {"Dostosuj kolory", "Shift+F1", 0}, {"Rozmycie", "Shift+F2", 1}, {"Jasność", "Shift+F3", 2},
        {"Kontrast", "Shift+F4", 3},        {"Negatyw", "Shift+F5", 4},  {"Szum", "Shift+F6", 5},
        {"Saturacja", "Shift+F7", 6},
    };
    return items;
}

const std::vector<MenuDefinition>& ActionTable::menus() {
    static const std::vector<MenuDefinition> menus = {
        {"Plik",
         "mnPlik",
         {"acOtworzPlik", "@recent", "-", "acZapisz", "acZapiszJako", "-", "acWczytajPonownie", "-",
          "acOtworzProjekt", "acZapiszProjekt", "acZapiszProjektJako", "-", "acZakoncz"}},
        {"Edycja",
         "mnEdycja",
         {"acCofnij", "acPonow", "-", "acKopiujDoSchowka", "acWklejZeSchowka", "-", "acWklejZrzut",
          "-", "acWielkosc", "-", "acUsunLinie", "acUsunCiecia", "acPrzywrocLinie", "acPodziel"}},
        {"Narzędzia",
         "mnNarzedzia",
         {"acNarzedziePrzegladarka", "acNarzedzieCiecie", "acNarzedzieKadrowanie"}},
        {"Operacje", "mnOperacje", {"acGenerujStrone"}},
        {"Efekty", "mnEfekty", {"@effects"}},
        {"Widok",
         "mnWidok",
         {"acPowieksz", "acPomniejsz", "-", "acPelnyEkran", "-", "acNextPhoto", "acPrevPhoto", "-",
          "acPokazSlajdow"}},
        {"Pomoc", "mnPomoc", {"acPomoc", "-", "acStronaDomowa", "-", "acOProgramie"}},
    };
    return menus;
}

const std::vector<const char*>& ActionTable::toolbar() {
    static const std::vector<const char*> items = {"acOtworzPlik",
                                                   "acZapisz",
                                                   "-",
                                                   "acCofnij",
                                                   "acPonow",
                                                   "-",
                                                   "acPowieksz",
                                                   "acPomniejsz",
                                                   "-",
                                                   "acGenerujStrone",
                                                   "acUsunCiecia",
                                                   "-",
                                                   "acUsunLinie",
                                                   "acPrzywrocLinie",
                                                   "-",
                                                   "acNarzedziePrzegladarka",
                                                   "acNarzedzieCiecie",
                                                   "acNarzedzieKadrowanie",
                                                   "-",
                                                   "@kolor1",
                                                   "@kolor2",
                                                   "-",
                                                   "acPokazSlajdow"};
    return items;
}

} // namespace tavelin
