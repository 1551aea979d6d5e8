/*
 * Composes the Hungarian messages about failed connections, logins and folder listings from a site
 * address and the details the caller passes in. Each function only builds and returns a string: no
 * state is shared, and the order of calls does not matter. Texts where the port may be at fault
 * end with the hint from port_hint(). "A(z)" stands for both forms of the Hungarian article, since
 * the right one depends on the sound that the inserted name or number begins with.
 */
#include "upload/connection_texts.h"

#include "upload/listing_limits.h"

namespace {

// Any protocol other than kSftp gets the FTPS sentence. The hint is a whole sentence, so callers
// put it last.
std::string port_hint(const SiteAddress& address) {
  return address.protocol == Protocol::kSftp
             ? "SFTP-hez általában a 22-es port kell, ha a tárhely mást nem ad meg."
             : "FTPS-hez általában a 21-es port kell, ha a tárhely mást nem ad meg.";
}

}  // namespace

std::string unknown_host_text(const SiteAddress& address) {
  return "A(z) " + address.host + " nevű gép nem található. Ellenőrizd, hogy nincs-e elírva a "
         "címben, és hogy működik-e az internetkapcsolat.";
}

std::string refused_text(const SiteAddress& address) {
  return "A(z) " + address.host + " gép a(z) " + std::to_string(address.port) +
         ". porton nem fogad kapcsolatot (elutasította). Ellenőrizd a címben a gép nevét és a "
         "portot; " + port_hint(address);
}

std::string timed_out_text(const SiteAddress& address, int seconds) {
  return "A(z) " + address.host_and_port() + " szerver " + std::to_string(seconds) +
         " másodperc alatt sem válaszolt. Ellenőrizd az internetkapcsolatot, a címet és a portot; "
         "lehet, hogy tűzfal zárja el az utat. " + port_hint(address);
}

// `cause` lands inside parentheses in mid-sentence, so it should be a fragment without a closing
// full stop.
std::string unreachable_text(const SiteAddress& address, const std::string& cause) {
  return "A(z) " + address.host_and_port() + " szerver nem érhető el (" + cause +
         "). Ellenőrizd az internetkapcsolatot és a címet.";
}

std::string login_refused_text(const SiteAddress& address, bool password_given,
                               const std::string& tried, LoginMethods methods) {
  std::string text = "A(z) " + address.host_and_port() + " szerver nem engedett be '" +
                     address.user + "' felhasználóként (" + tried + "). ";
  // The order of the tests matters: key only comes first, then neither method, and what remains
  // takes a password. A server that takes both therefore gets the password advice, and
  // `password_given` counts only there, choosing between checking the password and supplying one.
  if (!methods.password && methods.key) {
    return text + "Ez a szerver csak SSH-kulccsal enged be: a nyilvános kulcsodnak (például "
                  "~/.ssh/id_ed25519.pub) a szerveren kell lennie ennél a felhasználónál. Kérdezd "
                  "meg a tárhely üzemeltetőjét, hogyan teheted fel, vagy ellenőrizd a "
                  "felhasználónevet.";
  }
  if (!methods.password) {
    return text + "Kérdezd meg a tárhely üzemeltetőjét, hogyan lehet belépni.";
  }
  if (password_given) return text + "Ellenőrizd a felhasználónevet és a jelszót.";
  return text + "Add meg a jelszót, vagy ellenőrizd a felhasználónevet.";
}

std::string connection_lost_text(const SiteAddress& address, const std::string& detail) {
  return "Megszakadt a kapcsolat a(z) " + address.host_and_port() + " szerverrel (" + detail +
         "). Ellenőrizd az internetkapcsolatot, majd próbáld újra.";
}

std::string cancelled_connect_text() {
  return "A kapcsolódás megszakítva: egy kép sem lett feltöltve.";
}

// A fragment with no full stop, so that it fits the parentheses of connection_lost_text().
std::string stalled_detail(int seconds) {
  return std::to_string(seconds) + " másodpercig nem jött semmi a szervertől";
}

std::string listing_too_large_text(const SiteAddress& address, const std::string& folder) {
  return "A(z) " + address.host_and_port() + " szerver a(z) " + folder + " mappa listája helyett "
         "több mint " + std::to_string(kMaxListingEntries) + " bejegyzést vagy " +
         std::to_string(kMaxListingBytes >> 20) + " MiB-nál több nevet küldött, többet, mint "
         "bármely valódi borítómappa. A szerver hibásan működik; kérdezd meg a tárhely "
         "üzemeltetőjét.";
}
