// One search of a chosen kind, its eight runs in this process in real time,
// on the problem in the working directory (its "operatori" and "ulaz"): the
// measuring tool for choosing the kinds of the searches.
//
// Usage: nagibar_bench_vrsta SEED [srednje] [linearni] [dubina=D] [cvorova=N] [cijele=C]
//   srednje   scores by interval means (otherwise the described fitness)
//   nazivnik  with linearni, a quotient at the root fitted over its denominator
//   dubina=D  trees at most D deep (default 12)
//   cvorova=N trees of at most N nodes (default no bound)
//   cijele=C  whole constants from -C to C (default those of [-100, 100))
//   konstante with cijele, f's own constants that are not whole too
//   clana=D   each term of a sum at most D deep, dubina bounding the tree
//   novih=D   under a node bound, random trees drawn at most D deep
//   pokretanja=N  N runs instead of eight
//   trajanje=MS, stagnacija=MS  a run's limits in milliseconds, in place of
//             the program's default (about 40 s, and 10 s without an
//             improvement)
//   ukupno=MS no run starts after MS milliseconds
//
// Prints one line: the best's score by interval means and whether it is at
// or below the rounding level, the lowest such score of the search's front
// (its members rescored where the search scores otherwise), the seconds of
// the eight runs, the best's described Kazna and node count, and its formula.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "evolution/evolucija.h"
#include "evolution/fronta.h"
#include "evolution/jedinka.h"
#include "input/ulaz.h"
#include "nagibar/program.h"
#include "ocjena/dobrota_stabla.h"
#include "ocjena/koeficijenti.h"
#include "platform/generator.h"
#include "platform/konzola.h"
#include "stanje/stanje.h"
#include "tree/konstante_funkcije.h"
#include "tree/vrsta_cvora.h"

namespace {

class TihaKonzola final : public Konzola {
 public:
  void pisi(std::string_view) override {}
};

bool opcija(const char* arg, const char* ime, int& v) {
  const std::size_t n = std::strlen(ime);
  if (std::strncmp(arg, ime, n) != 0 || arg[n] != '=') return false;
  v = std::atoi(arg + n + 1);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(
        stderr,
        "usage: %s SEED [srednje] [linearni] [dubina=D] [cvorova=N] [cijele=C] [konstante] "
        "[clana=D] [novih=D] [pokretanja=N] [trajanje=MS] [stagnacija=MS] [ukupno=MS]\n",
        argv[0]);
    return 2;
  }
  const unsigned sjeme = static_cast<unsigned>(std::strtoul(argv[1], nullptr, 10));
  int pokretanja = BROJ_POKRETANJA, trajanje = 0, stagnacija = 0, ukupno = 0;
  // "linearni" and "nazivnik" count only with "srednje", as in the program.
  VrstaPretrage vrsta;
  bool saKonstantama = false;
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "srednje") == 0)
      vrsta.poSrednjima = true;
    else if (std::strcmp(argv[i], "linearni") == 0)
      vrsta.linearni = true;
    else if (std::strcmp(argv[i], "nazivnik") == 0)
      vrsta.nazivnik = true;
    else if (std::strcmp(argv[i], "konstante") == 0)
      saKonstantama = true;
    else if (!opcija(argv[i], "dubina", vrsta.dubina) &&
             !opcija(argv[i], "cvorova", vrsta.najviseCvorova) &&
             !opcija(argv[i], "cijele", vrsta.cijeleKonstante) &&
             !opcija(argv[i], "novih", vrsta.dubinaNovih) &&
             !opcija(argv[i], "clana", vrsta.dubinaClana) &&
             !opcija(argv[i], "pokretanja", pokretanja) && !opcija(argv[i], "trajanje", trajanje) &&
             !opcija(argv[i], "stagnacija", stagnacija) && !opcija(argv[i], "ukupno", ukupno)) {
      std::fprintf(stderr, "unknown argument %s\n", argv[i]);
      return 2;
    }
  }
  TihaKonzola tiha;
  postaviKonzolu(&tiha);
  napuniTabliceVrsta();
  std::string poruka;
  if (!ProcitajUlaz(poruka)) {
    std::fprintf(stderr, "%s", poruka.c_str());
    return 1;
  }
  if (saKonstantama) vrsta.konstanteFunkcije = KonstanteFunkcije(TekstFunkcije);
  // The limits are in minutes.
  if (trajanje > 0) rokovi.trajanje = trajanje / 60000.0;
  if (stagnacija > 0) rokovi.stagnacija = stagnacija / 60000.0;
  posijaj(sjeme);
  Fronta fronta;
  aktivnaFronta = &fronta;
  const auto t0 = std::chrono::steady_clock::now();
  Jedinka* najbolja = new Jedinka(vrsta);
  auto proslo = [&] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  };
  for (pokretanje = 0; pokretanje < pokretanja && (ukupno == 0 || proslo() * 1000 < ukupno);
       ++pokretanje)
    Evolucija(najbolja, vrsta);
  const double sekundi = proslo();
  aktivnaFronta = nullptr;
  if (vrsta.linearno()) {
    // The formula that was scored: its coefficients written in.
    Jedinka* formula = new Jedinka(LinearnoStablo(najbolja->korijen, vrsta), najbolja->dobrota);
    delete najbolja;
    najbolja = formula;
  }
  const double srednja =
      vrsta.poSrednjima ? najbolja->dobrota : DobrotaSrednjihStabla(najbolja->korijen);
  const double kazna = vrsta.poSrednjima ? DobrotaStabla(najbolja->korijen) : najbolja->dobrota;
  double frontaSrednja = srednja;
  for (const Fronta::Clan& c : fronta.nedominirani()) {
    const double d = vrsta.poSrednjima ? c.dobrota : DobrotaSrednjihStabla(c.stablo);
    if (d < frontaSrednja) frontaSrednja = d;
  }
  OblikStabla(najbolja->korijen);
  std::printf("srednja=%.3g nasla=%d fronta=%.3g frontaNasla=%d sekundi=%.1f kazna=%.3g cvorova=%u %s\n",
              srednja, srednja <= PragSrednjih, frontaSrednja, frontaSrednja <= PragSrednjih,
              sekundi, kazna, static_cast<unsigned>(najbolja->korijen->velicina),
              najbolja->ToStr().c_str());
  delete najbolja;
  postaviKonzolu(nullptr);
  return 0;
}
