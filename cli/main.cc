#include <cstdio>

int main() {
  std::fputs("pelkor-xml-cli: még nincs kész.\n", stderr);
  return 2;
}
