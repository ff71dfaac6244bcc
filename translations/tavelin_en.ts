<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="pl_PL">
<context>
    <name>tavelin::ActionTable</name>
    <message>
        <source>Otwórz</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Wczytaj ponownie</source>
        <translation>Reload</translation>
    </message>
    <message>
        <source>Zapisz</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Zapisz jako</source>
        <translation>Save As</translation>
    </message>
    <message>
        <source>Otwórz projekt</source>
        <translation>Open Project</translation>
    </message>
    <message>
        <source>Zapisz projekt</source>
        <translation>Save Project</translation>
    </message>
    <message>
        <source>Zapisz projekt jako</source>
        <translation>Save Project As</translation>
    </message>
    <message>
        <source>Wyczyść listę</source>
        <translation>Clear List</translation>
    </message>
    <message>
        <source>Koniec</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>Cofnij</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>Ponów</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>Kopiuj obrazek do schowka</source>
        <translation>Copy Picture to Clipboard</translation>
    </message>
    <message>
        <source>Wklej obrazek ze schowka</source>
        <translation>Paste Picture from Clipboard</translation>
    </message>
    <message>
        <source>Wklej zrzut ekranu</source>
        <translation>Paste Screenshot</translation>
    </message>
    <message>
        <source>Zmiana wielkości</source>
        <translation>Resize</translation>
    </message>
    <message>
        <source>Powiększ</source>
        <translation>Zoom In</translation>
    </message>
    <message>
        <source>Pomniejsz</source>
        <translation>Zoom Out</translation>
    </message>
    <message>
        <source>Usuń wszystkie cięcia</source>
        <translation>Remove All Cut Lines</translation>
    </message>
    <message>
        <source>Podziel na równe części…</source>
        <translation>Divide into Equal Parts…</translation>
    </message>
    <message>
        <source>Usuń linie</source>
        <translation>Remove Lines</translation>
    </message>
    <message>
        <source>Przywróć linie</source>
        <translation>Restore Lines</translation>
    </message>
    <message>
        <source>Generuj stronę</source>
        <translation>Generate Page</translation>
    </message>
    <message>
        <source>Podgląd strony</source>
        <translation>Page Preview</translation>
    </message>
    <message>
        <source>Cięcie grafiki</source>
        <translation>Slicing</translation>
    </message>
    <message>
        <source>Kadrowanie</source>
        <translation>Cropping</translation>
    </message>
    <message>
        <source>Przeglądarka</source>
        <translation>Browser</translation>
    </message>
    <message>
        <source>Pełny ekran</source>
        <translation>Full Screen</translation>
    </message>
    <message>
        <source>Następne zdjęcie</source>
        <translation>Next Picture</translation>
    </message>
    <message>
        <source>Poprzednie zdjęcie</source>
        <translation>Previous Picture</translation>
    </message>
    <message>
        <source>Pokaz 3D</source>
        <translation>3D Show</translation>
    </message>
    <message>
        <source>Pomoc</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Strona domowa Tavelin</source>
        <translation>Tavelin Home Page</translation>
    </message>
    <message>
        <source>O programie</source>
        <translation>About Tavelin</translation>
    </message>
    <message>
        <source>Dostosuj kolory</source>
        <translation>Adjust Colors</translation>
    </message>
    <message>
        <source>Rozmycie</source>
        <translation>Blur</translation>
    </message>
    <message>
        <source>Jasność</source>
        <translation>Brightness</translation>
    </message>
    <message>
        <source>Kontrast</source>
        <translation>Contrast</translation>
    </message>
    <message>
        <source>Negatyw</source>
        <translation>Negative</translation>
    </message>
    <message>
        <source>Szum</source>
        <translation>Noise</translation>
    </message>
    <message>
        <source>Saturacja</source>
        <translation>Saturation</translation>
    </message>
    <message>
        <source>Plik</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Edycja</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Narzędzia</source>
        <translation>Tools</translation>
    </message>
    <message>
        <source>Operacje</source>
        <translation>Operations</translation>
    </message>
    <message>
        <source>Efekty</source>
        <translation>Effects</translation>
    </message>
    <message>
        <source>Widok</source>
        <translation>View</translation>
    </message>
    <message>
        <source>Ostatnio otwarte</source>
        <translation>Recent Files</translation>
    </message>
    <message>
        <source>Pasek Menu</source>
        <translation>Menu Bar</translation>
    </message>
    <message>
        <source>Kolor linii</source>
        <translation>Line Color</translation>
    </message>
    <message>
        <source>Kolor zaznaczenia</source>
        <translation>Selection Color</translation>
    </message>
    <message>
        <source>Język</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>Jak w systemie</source>
        <translation>As the System Says</translation>
    </message>
    <message>
        <source>Język okna zmieni się po ponownym uruchomieniu programu.</source>
        <translation>The window will change its language when you start the program again.</translation>
    </message>
    <message>
        <source>Wczytaj linie pomocnicze</source>
        <translation>Import Guides</translation>
    </message>
    <message>
        <source>Zapisz jako wiadomość e-mail…</source>
        <translation>Save as E-mail Message…</translation>
    </message>
</context>
<context>
    <name>tavelin::AreaPanel</name>
    <message>
        <source> Obszar </source>
        <translation> Area </translation>
    </message>
    <message>
        <source>Nazwa pliku:</source>
        <translation>File name:</translation>
    </message>
    <message>
        <source>Format pliku:</source>
        <translation>File format:</translation>
    </message>
    <message>
        <source>Kolor</source>
        <translation>Color</translation>
    </message>
    <message>
        <source>Nie generuj rysunku</source>
        <translation>No picture file</translation>
    </message>
    <message>
        <source>Szerokość:</source>
        <translation>Width:</translation>
    </message>
    <message>
        <source>Wysokość:</source>
        <translation>Height:</translation>
    </message>
    <message>
        <source>Odnośnik</source>
        <translation>Link</translation>
    </message>
    <message>
        <source>Tekst alternatywny</source>
        <translation>Alternative text</translation>
    </message>
    <message>
        <source>Tytuł</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>Jakość JPEG/WebP:</source>
        <translation>JPEG/WebP quality:</translation>
    </message>
    <message>
        <source>jak strona</source>
        <translation>as the page</translation>
    </message>
    <message>
        <source>Obszar ma jeden kolor: z „Nie generuj rysunku” będzie kolorowym polem bez pliku.</source>
        <translation>The area has a single color: with “No picture file” it becomes a colored cell without a file.</translation>
    </message>
    <message>
        <source>Kolor:</source>
        <translation>Color:</translation>
    </message>
    <message>
        <source>jak strona (%1)</source>
        <translation>as the page (%1)</translation>
    </message>
</context>
<context>
    <name>tavelin::ColorButton</name>
    <message>
        <source>Brak</source>
        <translation>None</translation>
    </message>
</context>
<context>
    <name>tavelin::ColorPalette</name>
    <message>
        <source>Czarny</source>
        <translation>Black</translation>
    </message>
    <message>
        <source>Bordowy</source>
        <translation>Maroon</translation>
    </message>
    <message>
        <source>Zielony</source>
        <translation>Green</translation>
    </message>
    <message>
        <source>Oliwkowy</source>
        <translation>Olive</translation>
    </message>
    <message>
        <source>Granatowy</source>
        <translation>Navy</translation>
    </message>
    <message>
        <source>Purpurowy</source>
        <translation>Purple</translation>
    </message>
    <message>
        <source>Morski</source>
        <translation>Teal</translation>
    </message>
    <message>
        <source>Szary</source>
        <translation>Gray</translation>
    </message>
    <message>
        <source>Srebrny</source>
        <translation>Silver</translation>
    </message>
    <message>
        <source>Czerwony</source>
        <translation>Red</translation>
    </message>
    <message>
        <source>Limonkowy</source>
        <translation>Lime</translation>
    </message>
    <message>
        <source>Żółty</source>
        <translation>Yellow</translation>
    </message>
    <message>
        <source>Niebieski</source>
        <translation>Blue</translation>
    </message>
    <message>
        <source>Fuksja</source>
        <translation>Fuchsia</translation>
    </message>
    <message>
        <source>Błękitny</source>
        <translation>Aqua</translation>
    </message>
    <message>
        <source>Biały</source>
        <translation>White</translation>
    </message>
    <message>
        <source>&amp;Inny...</source>
        <translation>&amp;Other...</translation>
    </message>
    <message>
        <source>Brak</source>
        <translation>None</translation>
    </message>
</context>
<context>
    <name>tavelin::CommandIcons</name>
    <message>
        <source>Otwórz obraz, aby zacząć (Ctrl+O)</source>
        <translation>Open a picture to begin (Ctrl+O)</translation>
    </message>
</context>
<context>
    <name>tavelin::CropRectangle</name>
    <message>
        <source>Kadrowanie</source>
        <translation>Cropping</translation>
    </message>
</context>
<context>
    <name>tavelin::CropWorkspace</name>
    <message>
        <source>Nie można wykonać zrzutu ekranu: system nie udostępnia programom obrazu ekranu.</source>
        <translation>Cannot take a screenshot: the system does not let programs read the screen.</translation>
    </message>
</context>
<context>
    <name>tavelin::DesignGuides</name>
    <message>
        <source>Rysunek nie ma linii pomocniczych ani plasterków (czytane są z plików Photoshopa i GIMP-a w ich pierwotnym rozmiarze).</source>
        <translation>The picture has no guides or slices (they are read from Photoshop and GIMP files at their original size).</translation>
    </message>
</context>
<context>
    <name>tavelin::EvenDivisionDialog</name>
    <message>
        <source>Podziel na równe części</source>
        <translation>Divide into Equal Parts</translation>
    </message>
    <message>
        <source>Kolumny:</source>
        <translation>Columns:</translation>
    </message>
    <message>
        <source>Wiersze:</source>
        <translation>Rows:</translation>
    </message>
</context>
<context>
    <name>tavelin::FileCommands</name>
    <message>
        <source>Zmiany</source>
        <translation>Changes</translation>
    </message>
    <message>
        <source>Obraz został zmieniony. Czy chcesz zapisać zmiany?</source>
        <translation>The picture has changed. Do you want to save the changes?</translation>
    </message>
    <message>
        <source>W projekcie wystąpiły zmiany. Czy chcesz je zachować?</source>
        <translation>The project has changed. Do you want to keep the changes?</translation>
    </message>
</context>
<context>
    <name>tavelin::FileDialog</name>
    <message>
        <source>Zapisz jako</source>
        <translation>Save As</translation>
    </message>
    <message>
        <source>Otwórz</source>
        <translation>Open</translation>
    </message>
</context>
<context>
    <name>tavelin::FormatList</name>
    <message>
        <source>Pliki JPEG</source>
        <translation>JPEG files</translation>
    </message>
    <message>
        <source>Pliki PNG</source>
        <translation>PNG files</translation>
    </message>
    <message>
        <source>Pliki GIF</source>
        <translation>GIF files</translation>
    </message>
    <message>
        <source>Pliki BMP</source>
        <translation>BMP files</translation>
    </message>
    <message>
        <source>Pliki WebP</source>
        <translation>WebP files</translation>
    </message>
    <message>
        <source>Pliki PNG (paleta)</source>
        <translation>PNG files (palette)</translation>
    </message>
    <message>
        <source>Automatyczny</source>
        <translation>Automatic</translation>
    </message>
    <message>
        <source>%1 (nie w e-mailu)</source>
        <translation>%1 (not in e-mail)</translation>
    </message>
    <message>
        <source>W trybie e-mail niedostępny: to format, którego %1.</source>
        <translation>Not available in e-mail mode: a format %1.</translation>
    </message>
    <message>
        <source>Pliki AVIF</source>
        <translation>AVIF files</translation>
    </message>
</context>
<context>
    <name>tavelin::HelpWindow</name>
    <message>
        <source>Przeglądarka nie pokazała pomocy (%1), więc pomoc jest tutaj.</source>
        <translation>The web browser did not show the help (%1), so the help is shown here.</translation>
    </message>
    <message>
        <source>Pomoc</source>
        <translation>Help</translation>
    </message>
</context>
<context>
    <name>tavelin::LinePanel</name>
    <message>
        <source> Linia </source>
        <translation> Line </translation>
    </message>
    <message>
        <source>Pozycja linii</source>
        <translation>Line position</translation>
    </message>
</context>
<context>
    <name>tavelin::MessageHelpers</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>&amp;Tak</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <source>&amp;Nie</source>
        <translation>&amp;No</translation>
    </message>
    <message>
        <source>Anuluj</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>&amp;Ponów</source>
        <translation>&amp;Retry</translation>
    </message>
    <message>
        <source>&amp;Zamknij</source>
        <translation>&amp;Close</translation>
    </message>
</context>
<context>
    <name>tavelin::PageCommand</name>
    <message>
        <source>Pliki HTML|*.htm;*.html|Wszystkie pliki|*.*</source>
        <translation>HTML files|*.htm;*.html|All files|*.*</translation>
    </message>
    <message>
        <source>Nie udało się zapisać strony.</source>
        <translation>The page could not be written.</translation>
    </message>
    <message>
        <source>Wiadomości e-mail|*.eml|Wszystkie pliki|*.*</source>
        <translation>E-mail messages|*.eml|All files|*.*</translation>
    </message>
</context>
<context>
    <name>tavelin::PagePanel</name>
    <message>
        <source>Strona</source>
        <translation>Page</translation>
    </message>
    <message>
        <source>Zaznaczenie</source>
        <translation>Selection</translation>
    </message>
    <message>
        <source> Plik </source>
        <translation> File </translation>
    </message>
    <message>
        <source>Nazwa pliku:</source>
        <translation>File name:</translation>
    </message>
    <message>
        <source>Generuj stronę</source>
        <translation>Generate Page</translation>
    </message>
    <message>
        <source>Podgląd strony</source>
        <translation>Page Preview</translation>
    </message>
    <message>
        <source> Ustawienia </source>
        <translation> Settings </translation>
    </message>
    <message>
        <source>Format plików:</source>
        <translation>File format:</translation>
    </message>
    <message>
        <source>Tryb &lt;DIV&gt;</source>
        <translation>&lt;DIV&gt; mode</translation>
    </message>
    <message>
        <source>Tryb &lt;TABLE&gt;</source>
        <translation>&lt;TABLE&gt; mode</translation>
    </message>
    <message>
        <source>Tryb &lt;GRID&gt;</source>
        <translation>&lt;GRID&gt; mode</translation>
    </message>
    <message>
        <source>Tryb e-mail</source>
        <translation>E-mail mode</translation>
    </message>
    <message>
        <source>Zapisz szerokość komórek</source>
        <translation>Write cell widths</translation>
    </message>
    <message>
        <source>Wyrównuj komórki do góry</source>
        <translation>Align cells to the top</translation>
    </message>
    <message>
        <source>Zapisuj wymiary rysunków</source>
        <translation>Write picture sizes</translation>
    </message>
    <message>
        <source>Dopasuj do ekranu</source>
        <translation>Fit to the screen</translation>
    </message>
    <message>
        <source>Rysunek w podwójnej rozdzielczości</source>
        <translation>Picture at double resolution</translation>
    </message>
    <message>
        <source>Adres obrazków:</source>
        <translation>Picture address:</translation>
    </message>
    <message>
        <source> Kolory </source>
        <translation> Colors </translation>
    </message>
    <message>
        <source>Kolor tła:</source>
        <translation>Background color:</translation>
    </message>
    <message>
        <source>Kolor tła</source>
        <translation>Background color</translation>
    </message>
    <message>
        <source>Zaznacz obszar lub linię narzędziem cięcia.</source>
        <translation>Select an area or a line with the slicing tool.</translation>
    </message>
    <message>
        <source>Jakość plików JPEG i WebP, o ile obszar nie ma własnej; bez zmian: JPEG 100, WebP 90.</source>
        <translation>Quality of JPEG and WebP files unless an area has its own; left unset: JPEG 100, WebP 90.</translation>
    </message>
    <message>
        <source>Jakość JPEG/WebP:</source>
        <translation>JPEG/WebP quality:</translation>
    </message>
    <message>
        <source>Docelowe podobieństwo:</source>
        <translation>Target similarity:</translation>
    </message>
    <message>
        <source>Pliki HTML|*.htm;*.html|Wszystkie pliki|*.*</source>
        <translation>HTML files|*.htm;*.html|All files|*.*</translation>
    </message>
    <message>
        <source>Format „Automatyczny” wybiera najmniejszy plik, którego podobieństwo (SSIM) do obszaru jest co najmniej takie.</source>
        <translation>The “Automatic” format picks the smallest file whose similarity (SSIM) to the area is at least this.</translation>
    </message>
    <message>
        <source>Tytuł strony:</source>
        <translation>Page title:</translation>
    </message>
    <message>
        <source>Tytuł, który przeglądarka pokazuje na karcie strony.</source>
        <translation>The title the browser shows on the page&apos;s tab.</translation>
    </message>
    <message>
        <source>Zapisz jako wiadomość e-mail…</source>
        <translation>Save as E-mail Message…</translation>
    </message>
</context>
<context>
    <name>tavelin::PageWeightWatcher</name>
    <message>
        <source>Nie udało się obliczyć wagi strony.</source>
        <translation>The page weight could not be computed.</translation>
    </message>
</context>
<context>
    <name>tavelin::PicShow</name>
    <message>
        <source>Pokaz 3D</source>
        <translation>3D Show</translation>
    </message>
</context>
<context>
    <name>tavelin::PictureFileDialog</name>
    <message>
        <source>Plik JPEG|*.jpg;*.jpeg|Plik GIF|*.gif|Plik PNG|*.png|Plik BMP|*.bmp</source>
        <translation>JPEG file|*.jpg;*.jpeg|GIF file|*.gif|PNG file|*.png|BMP file|*.bmp</translation>
    </message>
    <message>
        <source>Otwórz</source>
        <translation>Open Picture</translation>
    </message>
    <message>
        <source>Zapisz jako</source>
        <translation>Save Picture As</translation>
    </message>
    <message>
        <source>GIF Image (*.gif)</source>
        <translation>GIF Image (*.gif)</translation>
    </message>
    <message>
        <source>PSD Image (*.psd)</source>
        <translation>PSD Image (*.psd)</translation>
    </message>
    <message>
        <source>Cursor files (*.cur)</source>
        <translation>Cursor files (*.cur)</translation>
    </message>
    <message>
        <source>PCX Image (*.pcx)</source>
        <translation>PCX Image (*.pcx)</translation>
    </message>
    <message>
        <source>ANI Image (*.ani)</source>
        <translation>ANI Image (*.ani)</translation>
    </message>
    <message>
        <source>Metafiles (*.wmf)</source>
        <translation>Metafiles (*.wmf)</translation>
    </message>
    <message>
        <source>JPEG Image File (*.jpg)</source>
        <translation>JPEG Image File (*.jpg)</translation>
    </message>
    <message>
        <source>JPEG Image File (*.jpeg)</source>
        <translation>JPEG Image File (*.jpeg)</translation>
    </message>
    <message>
        <source>Bitmaps (*.bmp)</source>
        <translation>Bitmaps (*.bmp)</translation>
    </message>
    <message>
        <source>Icons (*.ico)</source>
        <translation>Icons (*.ico)</translation>
    </message>
    <message>
        <source>Enhanced Metafiles (*.emf)</source>
        <translation>Enhanced Metafiles (*.emf)</translation>
    </message>
    <message>
        <source>Plik %1 (%2)</source>
        <translation>%1 file (%2)</translation>
    </message>
    <message>
        <source>Wszystkie (%1)</source>
        <translation>All pictures (%1)</translation>
    </message>
    <message>
        <source>Pliki projektów</source>
        <translation>Project files</translation>
    </message>
</context>
<context>
    <name>tavelin::PictureSizeCheck</name>
    <message>
        <source>Obrazek o wymiarach %1 x %2 jest zbyt duży.</source>
        <translation>A picture of %1 x %2 is too large.</translation>
    </message>
</context>
<context>
    <name>tavelin::ProjectCommands</name>
    <message>
        <source>Nie znaleziono powiązanego pliku rysunku.</source>
        <translation>The project&apos;s picture file was not found.</translation>
    </message>
    <message>
        <source>Pliki projektu|*.cbc|Wszystkie pliki|*.*</source>
        <translation>Project files|*.cbc|All files|*.*</translation>
    </message>
</context>
<context>
    <name>tavelin::SlicingWorkspace</name>
    <message>
        <source>Waga strony: liczę…</source>
        <translation>Page weight: computing…</translation>
    </message>
    <message>
        <source>Waga strony: nieznana. %1</source>
        <translation>Page weight: unknown. %1</translation>
    </message>
    <message numerus="yes">
        <source>Waga strony: %1 w %n pliku</source>
        <translation>
            <numerusform>Page weight: %1 in %n file</numerusform>
            <numerusform>Page weight: %1 in %n files</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Waga strony: %1 w %n plikach</source>
        <translation>
            <numerusform>Page weight: %1 in %n file</numerusform>
            <numerusform>Page weight: %1 in %n files</numerusform>
        </translation>
    </message>
    <message>
        <source>Razem %1 B: pliki rysunków i strona</source>
        <translation>Total %1 B: picture files and the page</translation>
    </message>
    <message>
        <source>Waga obszaru: nieznana. %1</source>
        <translation>Area weight: unknown. %1</translation>
    </message>
    <message>
        <source>Waga obszaru: liczę…</source>
        <translation>Area weight: computing…</translation>
    </message>
    <message>
        <source>Waga obszaru: %1 (%2)</source>
        <translation>Area weight: %1 (%2)</translation>
    </message>
    <message>
        <source>
Kod HTML: %1, obrazki razem: %2</source>
        <translation>
HTML code: %1, images in all: %2</translation>
    </message>
</context>
<context>
    <name>tavelin::StartUp</name>
    <message>
        <source>Uwaga</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Nieokreślone błędy</source>
        <translation>Unspecified errors</translation>
    </message>
    <message>
        <source>Wczytywanie...</source>
        <translation>Loading...</translation>
    </message>
    <message>
        <source>Nie można zapisywać w folderze danych %1. Ustawienia programu nie zostaną zachowane.</source>
        <translation>Cannot write in the data folder %1. The program&apos;s settings will not be kept.</translation>
    </message>
    <message>
        <source>Wystąpiły problemy podczas wczytywania konfiguracji.</source>
        <translation>There were problems reading the settings.</translation>
    </message>
    <message>
        <source>Stosowanie konfiguracji...</source>
        <translation>Applying settings...</translation>
    </message>
    <message>
        <source>Finalizacja...</source>
        <translation>Finishing...</translation>
    </message>
    <message>
        <source>Wystąpiły problemy przy uruchamianiu programu.</source>
        <translation>There were problems starting the program.</translation>
    </message>
</context>
<context>
    <name>tavelin::SystemBrowser</name>
    <message>
        <source>nie można uruchomić programu %1</source>
        <translation>the program %1 cannot be started</translation>
    </message>
    <message>
        <source>przeglądarka się nie uruchomiła</source>
        <translation>the browser did not start</translation>
    </message>
</context>
<context>
    <name>tavelin::TavelinApplication</name>
    <message>
        <source>Za mało pamięci do wykonania tej operacji.</source>
        <translation>Not enough memory for this operation.</translation>
    </message>
    <message>
        <source>Nieznany błąd.</source>
        <translation>Unknown error.</translation>
    </message>
</context>
<context>
    <name>tavelin::TavelinArt</name>
    <message>
        <source>grafika pocięta na strony WWW</source>
        <translation>pictures sliced for web pages</translation>
    </message>
</context>
<context>
    <name>tavelin::TfAbout</name>
    <message>
        <source>E. S. Raymond i inni</source>
        <translation>E. S. Raymond and others</translation>
    </message>
    <message>
        <source>S. Leffler i inni</source>
        <translation>S. Leffler and others</translation>
    </message>
    <message>
        <source>O programie</source>
        <translation>About Tavelin</translation>
    </message>
    <message>
        <source>grafika pocięta na strony WWW</source>
        <translation>pictures sliced for web pages</translation>
    </message>
    <message>
        <source>Autor: </source>
        <translation>Author: </translation>
    </message>
    <message>
        <source>Dodatkowe komponenty wykorzystane w programie:</source>
        <translation>Components used by the program:</translation>
    </message>
    <message>
        <source>Komponenty</source>
        <translation>Components</translation>
    </message>
    <message>
        <source>Brak pliku licencji.</source>
        <translation>The license file is missing.</translation>
    </message>
    <message>
        <source>Licencja</source>
        <translation>License</translation>
    </message>
    <message>
        <source>Nazwa</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Autor</source>
        <translation>Author</translation>
    </message>
    <message>
        <source>Adres</source>
        <translation>Address</translation>
    </message>
</context>
<context>
    <name>tavelin::TfEfekty</name>
    <message>
        <source>Dostosowywanie kolorów</source>
        <translation>Adjust Colors</translation>
    </message>
    <message>
        <source>Czerwony</source>
        <translation>Red</translation>
    </message>
    <message>
        <source>Zielony</source>
        <translation>Green</translation>
    </message>
    <message>
        <source>Niebieski</source>
        <translation>Blue</translation>
    </message>
    <message>
        <source>Rozmycie</source>
        <translation>Blur</translation>
    </message>
    <message>
        <source>Poziom</source>
        <translation>Level</translation>
    </message>
    <message>
        <source>Jasność</source>
        <translation>Brightness</translation>
    </message>
    <message>
        <source>Kontrast</source>
        <translation>Contrast</translation>
    </message>
    <message>
        <source>Negatyw</source>
        <translation>Negative</translation>
    </message>
    <message>
        <source>Szum</source>
        <translation>Noise</translation>
    </message>
    <message>
        <source>Saturacja</source>
        <translation>Saturation</translation>
    </message>
    <message>
        <source>Efekty</source>
        <translation>Effects</translation>
    </message>
    <message>
        <source>Źródło:</source>
        <translation>Source:</translation>
    </message>
    <message>
        <source>Cel:</source>
        <translation>Result:</translation>
    </message>
    <message>
        <source>Źródło</source>
        <translation>Source</translation>
    </message>
    <message>
        <source>Cel</source>
        <translation>Result</translation>
    </message>
    <message>
        <source>Anuluj</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Zastosuj</source>
        <translation>Apply</translation>
    </message>
</context>
<context>
    <name>tavelin::TfGlowny</name>
    <message>
        <source>Otwórz obraz, aby zacząć (Ctrl+O)</source>
        <translation>Open a picture to begin (Ctrl+O)</translation>
    </message>
    <message>
        <source>Panel narzędzi</source>
        <translation>Tool panel</translation>
    </message>
    <message>
        <source>Dokument</source>
        <translation>Document</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Przeglądarka</source>
        <translation>Browser</translation>
    </message>
    <message>
        <source>Położenie wskaźnika</source>
        <translation>Pointer position</translation>
    </message>
    <message>
        <source>Wielkość rysunku</source>
        <translation>Picture size</translation>
    </message>
    <message>
        <source>Narzędzie</source>
        <translation>Tool</translation>
    </message>
    <message>
        <source>Plik rysunku</source>
        <translation>Picture file</translation>
    </message>
</context>
<context>
    <name>tavelin::TfInformacja</name>
    <message>
        <source>Informacja</source>
        <translation>Information</translation>
    </message>
</context>
<context>
    <name>tavelin::TfPodglad</name>
    <message>
        <source>Podgląd strony</source>
        <translation>Page Preview</translation>
    </message>
    <message>
        <source>Telefon</source>
        <translation>Phone</translation>
    </message>
    <message>
        <source>Tablet</source>
        <translation>Tablet</translation>
    </message>
    <message>
        <source>Pełna</source>
        <translation>Full</translation>
    </message>
    <message>
        <source>Otwórz w przeglądarce</source>
        <translation>Open in Browser</translation>
    </message>
    <message>
        <source>Podgląd strony — %1</source>
        <translation>Page Preview — %1</translation>
    </message>
    <message>
        <source>Bez obrazków</source>
        <translation>Images Off</translation>
    </message>
    <message>
        <source>Wiadomość tak, jak ją pokazuje program pocztowy, który blokuje obrazki.</source>
        <translation>The message as a mail program that blocks images shows it.</translation>
    </message>
</context>
<context>
    <name>tavelin::TfWielkosc</name>
    <message>
        <source>Wielkość obrazka</source>
        <translation>Picture Size</translation>
    </message>
    <message>
        <source> Zmiana wymiarów obrazka: </source>
        <translation> New picture size: </translation>
    </message>
    <message>
        <source>Szerokość:</source>
        <translation>Width:</translation>
    </message>
    <message>
        <source>Wysokość:</source>
        <translation>Height:</translation>
    </message>
    <message>
        <source>Zachowuj proporcje</source>
        <translation>Keep proportions</translation>
    </message>
    <message>
        <source>Anuluj</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Zastosuj</source>
        <translation>Apply</translation>
    </message>
</context>
<context>
    <name>tavelin::TfWizytowka</name>
    <message>
        <source>grafika pocięta na strony WWW</source>
        <translation>pictures sliced for web pages</translation>
    </message>
    <message>
        <source>Wczytywanie programu...</source>
        <translation>Loading the program...</translation>
    </message>
</context>
<context>
    <name>tavelin::TfZapiszJPEGJakosc</name>
    <message>
        <source>Zapisywanie w formacie JPEG</source>
        <translation>Saving as JPEG</translation>
    </message>
    <message>
        <source>Określ jakość zapisywania plików w formacie JPEG</source>
        <translation>Quality of the saved JPEG file</translation>
    </message>
    <message>
        <source>&amp;Zapisz</source>
        <translation>&amp;Save</translation>
    </message>
</context>
<context>
    <name>tavelin::UpdateCheck</name>
    <message>
        <source>Informacja</source>
        <translation>Information</translation>
    </message>
</context>
</TS>
