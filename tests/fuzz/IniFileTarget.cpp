// IniFile with what the program keeps in it: the recent files and the toolbar layout.
// Read, used and written, then read again: the text and what was read come back as
// written (a line break inside a value is written as a space).
#include "FuzzCheck.h"
#include "config/IniFile.h"
#include "config/RecentFiles.h"
#include "config/TavelinSettings.h"

#include <string>

using namespace tavelin;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    IniFile ini("/nie/istnieje/config.ini");
    ini.LoadFromText(text);

    RecentFiles recent;
    recent.Load(ini, TavelinSettings::RecentSection);
    const ToolbarLayout toolbar =
        TavelinSettings::LoadToolbar(ini, "tbMenu", ToolbarLayout{"tbGlownyPanel"});
    recent.Save(ini, TavelinSettings::RecentSection);
    TavelinSettings::SaveToolbar(ini, "tbMenu", toolbar);
    const std::string written = ini.ToText();

    IniFile again("/nie/istnieje/config.ini");
    again.LoadFromText(written);
    FUZZ_CHECK(again.ToText() == written);
    RecentFiles recentAgain;
    recentAgain.Load(again, TavelinSettings::RecentSection);
    FUZZ_CHECK(recentAgain.Items().size() == recent.Items().size());
    for (std::size_t i = 0; i < recent.Items().size(); ++i) {
        FUZZ_CHECK(recentAgain.Items()[i] == asWritten(recent.Items()[i]));
    }
    ToolbarLayout toolbarAsWritten = toolbar;
    toolbarAsWritten.panel = asWritten(toolbar.panel);
    FUZZ_CHECK(TavelinSettings::LoadToolbar(again, "tbMenu", ToolbarLayout{"tbGlownyPanel"}) ==
               toolbarAsWritten);
    return 0;
}
