#include "document/ActionTable.h"

#include "document/TfGlowny.h"

namespace tavelin {

const std::vector<ActionDefinition>& ActionTable::actions() {
    using W = TfGlowny;
    // clang-format off
    static const std::vector<ActionDefinition> table = {
        {&W::acOtworzPlik, "acOtworzPlik", "Otwórz", "Plik", "Ctrl+O", false, &W::acOtworzPlikExecute},
        {&W::acWczytajPonownie, "acWczytajPonownie", "Wczytaj ponownie", "Plik", "Ctrl+R", false, &W::acWczytajPonownieExecute},
        {&W::acZapisz, "acZapisz", "Zapisz", "Plik", "Ctrl+S", false, &W::acZapiszExecute},
        {&W::acZapiszJako, "acZapiszJako", "Zapisz jako", "Plik", "", false, &W::acZapiszJakoExecute},
        {&W::acOtworzProjekt, "acOtworzProjekt", "Otwórz projekt", "Plik", "Ctrl+Alt+O", false, &W::acOtworzProjektExecute},
        {&W::acZapiszProjekt, "acZapiszProjekt", "Zapisz projekt", "Plik", "Ctrl+Alt+S", false, &W::acZapiszProjektExecute},
        {&W::acZapiszProjektJako, "acZapiszProjektJako", "Zapisz projekt jako", "Plik", "", false, &W::acZapiszProjektJakoExecute},
        {&W::acWyczyscListe, "acWyczyscListe", "Wyczyść listę", "Plik", "", false, &W::acWyczyscListeExecute},
        {&W::acZakoncz, "acZakoncz", "Koniec", "Plik", "Alt+F4", false, &W::acZakonczExecute},
        {&W::acCofnij, "acCofnij", "Cofnij", "Edycja", "Ctrl+Z", false, &W::acCofnijExecute},
        {&W::acPonow, "acPonow", "Ponów", "Edycja", "Ctrl+Y; Ctrl+Shift+Z", false, &W::acPonowExecute},
        {&W::acKopiujDoSchowka, "acKopiujDoSchowka", "Kopiuj obrazek do schowka", "Edycja", "Ctrl+C", false, &W::acKopiujDoSchowkaExecute},
        {&W::acWklejZeSchowka, "acWklejZeSchowka", "Wklej obrazek ze schowka", "Edycja", "Ctrl+V", false, &W::acWklejZeSchowkaExecute},
        {&W::acWklejZrzut, "acWklejZrzut", "Wklej zrzut ekranu", "Edycja", "Ctrl+B", false, &W::acWklejZrzutExecute},
        {&W::acWielkosc, "acWielkosc", "Zmiana wielkości", "Edycja", "Ctrl+T", false, &W::acWielkoscExecute},
        // "+" needs Shift on most main keyboards; Ctrl+= is the same key without it.
        {&W::acPowieksz, "acPowieksz", "Powiększ", "Edycja", "Ctrl++; Ctrl+=", false, &W::acPowiekszExecute},
        {&W::acPomniejsz, "acPomniejsz", "Pomniejsz", "Edycja", "Ctrl+-", false, &W::acPomniejszExecute},
        {&W::acUsunCiecia, "acUsunCiecia", "Usuń wszystkie cięcia", "Edycja", "", false, &W::acUsunCieciaExecute},
        {&W::acPodziel, "acPodziel", "Podziel na równe części…", "Edycja", "", false, &W::acPodzielExecute},
        {&W::acUsunLinie, "acUsunLinie", "Usuń linie", "Edycja", "", false, &W::acUsunLinieExecute},
        {&W::acPrzywrocLinie, "acPrzywrocLinie", "Przywróć linie", "Edycja", "", false, &W::acPrzywrocLinieExecute},
        {&W::acGenerujStrone, "acGenerujStrone", "Generuj stronę", "Edycja", "Ctrl+G", false, &W::acGenerujStroneExecute},
        {&W::acNarzedzieCiecie, "acNarzedzieCiecie", "Cięcie grafiki", "Narzedzia", "Ctrl+F1", true, &W::acNarzedzieCiecieExecute},
        {&W::acNarzedzieKadrowanie, "acNarzedzieKadrowanie", "Kadrowanie", "Narzedzia", "Ctrl+F2", true, &W::acNarzedzieKadrowanieExecute},
        {&W::acNarzedziePrzegladarka, "acNarzedziePrzegladarka", "Przeglądarka", "Narzedzia", "Ctrl+F3", true, &W::acNarzedziePrzegladarkaExecute},
        {&W::acPelnyEkran, "acPelnyEkran", "Pełny ekran", "Widok", "Alt+Return; Alt+Enter", true, &W::acPelnyEkranExecute},
        {&W::acNextPhoto, "acNextPhoto", "Następne zdjęcie", "Widok", "Space", false, &W::acNextPhotoExecute},
        {&W::acPrevPhoto, "acPrevPhoto", "Poprzednie zdjęcie", "Widok", "Backspace", false, &W::acPrevPhotoExecute},
        {&W::acPokazSlajdow, "acPokazSlajdow", "Pokaz 3D", "Widok", "F10", false, &W::acPokazSlajdowExecute},
        {&W::acPomoc, "acPomoc", "Pomoc", "Pomoc", "F1", false, &W::acPomocExecute},
        {&W::acStronaDomowa, "acStronaDomowa", "Strona domowa Tavelin", "Pomoc", "", false, &W::acStronaDomowaExecute},
        {&W::acOProgramie, "acOProgramie", "O programie", "Pomoc", "", false, &W::acOProgramieExecute},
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
