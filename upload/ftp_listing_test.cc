/*
 * Runs one mixed listing through parse_ftp_listing and compares the entries as a single text. The
 * sample holds Unix and DOS lines, both kinds of line end, and lines that must vanish. Because the
 * whole text is compared, a wrong order, kind, size or name and a surplus entry all fail the test.
 */
#include "upload/ftp_listing.h"

#include <gtest/gtest.h>

namespace {

// The brackets make blanks at either end of a name visible in a failure message.
std::string describe(const std::vector<RemoteEntry>& entries) {
  std::string text;
  for (const RemoteEntry& entry : entries) {
    text += (entry.regular ? "file " : "other ") + std::to_string(entry.size) + " [" + entry.name +
            "]\n";
  }
  return text;
}

TEST(FtpListingTest, ReadsUnixAndDosLines) {
  const char listing[] =
      "total 12\r\n"
      "drwxr-xr-x    2 0        0            4096 Dec 16 01:13 .\r\n"
      "drwxr-xr-x    3 0        0            4096 Dec 16 01:13 ..\r\n"
      "-rw-r--r--    1 1001     1001        48213 Mar  3 14:02 Az ajto - Szabo Magda.jpg\r\n"
      "-rw-------    1 anna     www-data        7 Jan  1  2021 .Abigel.png.k3j2l1m9.pelkor-part\r\n"
      "-rw-r--r--   1 anna  staff  123 Feb 29 2024  ket szokoz elol.png\n"
      "-rw-r--r--    1 owner    group         5 Jul  4 09:00 vegen szokoz.jpg \n"
      "lrwxrwxrwx    1 0        0              10 Dec 16 01:13 link.jpg -> masik.jpg\n"
      "drwxr-xr-x    2 0        0            4096 Dec 16 01:13 Mappa.jpg\n"
      "-rw-r--r-- 1 ftp ftp 99 Dec 16 01:13 noowner.gif\n"
      "-rw-r--r-- 1 ftp 99 Dec 16 01:13 csoport nelkul.gif\n"
      "03-03-24  02:02PM                48213 Windows kep.jpg\n"
      "03-03-24  02:02PM       <DIR>          Windows mappa\n"
      "értelmetlen sor\n";
  EXPECT_EQ(describe(parse_ftp_listing(listing)),
            "file 48213 [Az ajto - Szabo Magda.jpg]\n"
            "file 7 [.Abigel.png.k3j2l1m9.pelkor-part]\n"
            "file 123 [ ket szokoz elol.png]\n"
            "file 5 [vegen szokoz.jpg ]\n"
            "other 10 [link.jpg]\n"
            "other 4096 [Mappa.jpg]\n"
            "file 99 [noowner.gif]\n"
            "file 99 [csoport nelkul.gif]\n"
            "file 48213 [Windows kep.jpg]\n"
            "other 0 [Windows mappa]\n");
}

}  // namespace
