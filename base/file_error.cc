/*
 * Turns an errno value into the Hungarian sentence that ends a failure message. The variant for
 * reading settles ENOENT itself and passes the other numbers to the general one, whose switch
 * falls back to the system's own words.
 */
#include "base/file_error.h"

#include <cerrno>
#include <cstring>

std::string file_read_error_cause(int error) {
  return error == ENOENT ? "a fájl nem létezik." : file_error_cause(error);
}

std::string file_error_cause(int error) {
  switch (error) {
    case ENOENT: return "a fájl útvonalán szereplő mappa nem létezik.";
    case ENOTDIR: return "az útvonal egyik része nem mappa, hanem fájl.";
    case EISDIR: return "ez a név egy mappa, nem fájl.";
    case EEXIST: return "már létezik ilyen nevű fájl.";
    case EACCES: case EPERM: return "nincs hozzá jogosultság.";
    case EROFS: return "a fájlrendszer csak olvasható.";
    case ENOSPC: return "megtelt a lemez.";
    case EDQUOT: return "elfogyott a lemezkvóta.";
    case EFBIG: return "a fájl túl nagy.";
    case ENAMETOOLONG: return "a fájl neve túl hosszú.";
    case ELOOP: return "túl sok szimbolikus link követi egymást (hurok).";
    case ETXTBSY: return "a fájlt egy futó program használja.";
    case EMFILE: case ENFILE: return "túl sok megnyitott fájl.";
    case EIO: return "adatátviteli hiba a lemezen.";
    // The std::string comes first because two character pointers cannot be added; strerror's text,
    // which a later call may overwrite, is copied at once.
    default: return std::string("rendszerhiba: ") + std::strerror(error) + ".";
  }
}
