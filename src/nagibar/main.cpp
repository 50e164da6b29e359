/*
 * Parses the command line first, so a bad one ends with status 2 before help, version or a search,
 * whose own status otherwise becomes the program's.
 */
#include <unistd.h>

#include <string>

#include "nagibar/opcije.h"
#include "nagibar/program.h"
#include "platform/procesi.h"

namespace {

void pisi(int fd, const std::string& tekst) { pisiSve(fd, tekst); }

}  // namespace

int main(int argc, char** argv) {
  RasclanjeneOpcije r = RasclaniOpcije(argc, argv, brojJezgri());
  if (!r.greska.empty()) {
    pisi(STDERR_FILENO, r.greska + "\n");
    return 2;
  }
  if (r.opcije.pomoc) return pisi(STDOUT_FILENO, TekstPomoci()), 0;
  if (r.opcije.verzija) return pisi(STDOUT_FILENO, TekstVerzije()), 0;
  return Pokreni(r.opcije);
}
