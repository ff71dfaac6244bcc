/*
 * Turns an error number into a translated message through one switch; errors that mean the same to
 * the user share their words. The number is a parameter and errno itself is not read, so callers
 * must pick it up before another call changes it.
 */
#include "util/SystemErrorText.h"

#include "i18n/Translate.h"

#include <cerrno>
#include <cstring>

namespace tavelin {

std::string SystemErrorText(int errorNumber) {
    switch (errorNumber) {
    case ENOENT:
        return Tr("nie ma takiego pliku ani folderu");
    case EACCES:
    case EPERM:
        return Tr("brak uprawnień");
    case ENOSPC:
        return Tr("brak miejsca na dysku");
    case EDQUOT:
        return Tr("przekroczony przydział miejsca na dysku");
    case EROFS:
        return Tr("system plików tylko do odczytu");
    case ENOTDIR:
        return Tr("część ścieżki nie jest folderem");
    case EISDIR:
        return Tr("to jest folder");
    case ENAMETOOLONG:
        return Tr("za długa nazwa pliku");
    case EEXIST:
        return Tr("plik już istnieje");
    case ELOOP:
        return Tr("za dużo dowiązań symbolicznych");
    case EIO:
        return Tr("błąd wejścia-wyjścia");
    case EMFILE:
    case ENFILE:
        return Tr("za dużo otwartych plików");
    case ENOMEM:
        return Tr("brak pamięci");
    case EFBIG:
        return Tr("za duży plik");
    case EBUSY:
    case ETXTBSY:
        return Tr("plik jest zajęty");
    case EXDEV:
        return Tr("nie można przenieść pliku na inny dysk");
    default:
        // A number not listed above, such as EINVAL, keeps both its value and the C library's
        // text, so the message still identifies the error.
        return Format(Tr("błąd systemu %1 (%2)"), errorNumber, std::strerror(errorNumber));
    }
}

} // namespace tavelin
