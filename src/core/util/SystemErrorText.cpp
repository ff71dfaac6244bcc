/*
 * Turns an errno value into a short Polish phrase through a single switch, with nothing stored
 * between calls.
 */
#include "util/SystemErrorText.h"

#include <cerrno>
#include <cstring>

namespace tavelin {

std::string SystemErrorText(int errorNumber) {
    switch (errorNumber) {
    case ENOENT:
        return "nie ma takiego pliku ani folderu";
    // A refused access and a forbidden operation read the same to the user, so both numbers share
    // one phrase.
    case EACCES:
    case EPERM:
        return "brak uprawnień";
    case ENOSPC:
        return "brak miejsca na dysku";
    case EDQUOT:
        return "przekroczony przydział miejsca na dysku";
    case EROFS:
        return "system plików tylko do odczytu";
    case ENOTDIR:
        return "część ścieżki nie jest folderem";
    case EISDIR:
        return "to jest folder";
    case ENAMETOOLONG:
        return "za długa nazwa pliku";
    case EEXIST:
        return "plik już istnieje";
    case ELOOP:
        return "za dużo dowiązań symbolicznych";
    case EIO:
        return "błąd wejścia-wyjścia";
    case EMFILE:
    case ENFILE:
        return "za dużo otwartych plików";
    case ENOMEM:
        return "brak pamięci";
    case EFBIG:
        return "za duży plik";
    case EBUSY:
    case ETXTBSY:
        return "plik jest zajęty";
    case EXDEV:
        return "nie można przenieść pliku na inny dysk";
    // The number stays in the text, so that an error without a phrase can still be looked up;
    // std::strerror adds the C library's wording in brackets.
    default:
        return "błąd systemu " + std::to_string(errorNumber) + " (" + std::strerror(errorNumber) +
               ")";
    }
}

} // namespace tavelin
