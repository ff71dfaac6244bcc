/*
 * Picks the interface language, Polish or English, and switches the running application to it.
 * Choosing only computes a value; installing changes Qt's translators, the default QLocale and the
 * core's messages together. The installed language and the list of translators are shared state of
 * this code, and install() starts from uninstall(), so the translators of one language are gone
 * before those of the next arrive.
 */
#include "gui/config/InterfaceLanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <vector>

namespace tavelin {

namespace {

Language installed = Language::Polish;

std::vector<QTranslator*>& translators() {
    static std::vector<QTranslator*> list;
    return list;
}

// A translator whose file does not load is deleted and false is returned, so the list holds only
// translators that are really installed; the texts then stay as written in the sources.
bool installFile(const QString& name, const QString& folder) {
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(name, folder)) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    translators().push_back(translator);
    return true;
}

} // namespace

Language InterfaceLanguage::choose(const QString& setting, const Environment& environment) {
    return LanguageFromEnvironment(
        [&](const char* name) { return environment(name).toStdString(); }, setting.toStdString());
}

Language InterfaceLanguage::choose(const QString& setting) {
    return choose(setting, [](const char* name) { return qgetenv(name); });
}

QString InterfaceLanguage::code(Language language) {
    return language == Language::English ? QStringLiteral("en") : QStringLiteral("pl");
}

void InterfaceLanguage::install(Language language) {
    // Without this, going from Polish to English would leave Qt's Polish dialog texts installed.
    uninstall();
    installed = language;
    SetLanguage(language);
    if (language == Language::English) {
        installFile(QStringLiteral("tavelin_en"), QStringLiteral(":/i18n"));
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        return;
    }
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const char* name : {"qtbase_pl", "qt_pl"})
        installFile(QString::fromLatin1(name), folder);
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
}

void InterfaceLanguage::uninstall() {
    for (QTranslator* translator : translators()) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
    translators().clear();
    installed = Language::Polish;
    SetLanguage(Language::Polish);
}

Language InterfaceLanguage::current() {
    return installed;
}

} // namespace tavelin
