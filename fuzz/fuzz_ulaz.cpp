// Feeds arbitrary "operatori" and "ulaz" files to the reading of the input,
// the parsing and sampling of f(x), and scores a few random candidates
// against the sample. The data are split at the first NUL byte: before it
// "operatori", after it "ulaz"; without a NUL there is no "ulaz" file.

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "evolution/jedinka.h"
#include "evolution/krizanje.h"
#include "input/ulaz.h"
#include "platform/generator.h"
#include "platform/konzola.h"
#include "stanje/stanje.h"
#include "tree/odabir.h"
#include "tree/vrsta_cvora.h"

namespace {

class NijemaKonzola final : public Konzola {
 public:
  void pisi(std::string_view) override {}
};

// Seeded from the input, so that a crash reproduces from its file alone.
class SijaniGenerator final : public Generator {
 public:
  int sljedeci() override {
    stanje = stanje * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<int>((stanje >> 33) & 0x7fffffff);
  }
  unsigned long long stanje = 1;
};

NijemaKonzola konzola;
SijaniGenerator generator;
std::string direktorij;
// The private directory is entered only while an input is read: libFuzzer
// resolves its own paths (corpus, artifacts) in the directory it started in.
int privatni = -1;
int pocetni = -1;

void ukloniDirektorij() {
  std::error_code ec;
  std::filesystem::remove_all(direktorij, ec);
}

void zapisi(const char* ime, const uint8_t* podaci, size_t n) {
  std::FILE* f = std::fopen(ime, "wb");
  if (!f) std::abort();
  if (n > 0 && std::fwrite(podaci, 1, n, f) != n) std::abort();
  if (std::fclose(f) != 0) std::abort();
}

// The program-wide state as it stands after Init, before the input is read.
void ocisti() {
  sviOperatori.clear();
  operatori.clear();
  konstante.clear();
  napuniTabliceVrsta();
  uzorak.clear();
  Amplituda = 0;
  GornjaGranica = DonjaGranica = 0;
  TekstFunkcije.clear();
}

void provjeri(bool uvjet, const char* sto) {
  if (uvjet) return;
  std::fprintf(stderr, "fuzz_ulaz: %s\n", sto);
  std::abort();
}

int dubina(const Cvor* n) {
  int d = 0;
  for (const Cvor* c : n->djeca) d = std::max(d, 1 + dubina(c));
  return d;
}

void provjeriJedinku(const Jedinka* j) {
  provjeri(dubina(j->korijen) <= MAKS_DUBINA, "a tree deeper than 12");
  provjeri(j->dobrota >= 0 && j->dobrota <= 1e4 * static_cast<double>(uzorak.size()),
           "fitness outside [0, 1e4 per point]");
  provjeri(!j->ToStr().empty() && !j->ToGnu().empty(), "an empty rendering");
}

// One input, read in the private directory.
void jedanUlaz(const uint8_t* podaci, size_t n) {
  const uint8_t* nul = static_cast<const uint8_t*>(std::memchr(podaci, 0, n));
  size_t nOperatori = nul ? static_cast<size_t>(nul - podaci) : n;
  zapisi("operatori", podaci, nOperatori);
  if (nul)
    zapisi("ulaz", nul + 1, n - nOperatori - 1);
  else
    std::remove("ulaz");

  ocisti();
  generator.stanje = 1;
  for (size_t i = 0; i < n; ++i)
    generator.stanje = (generator.stanje ^ podaci[i]) * 1099511628211ULL;

  std::string poruka;
  if (!ProcitajUlaz(poruka)) {
    // One sentence, and at most two more lines that say what to fix.
    provjeri(!poruka.empty() && poruka.back() == '\n' &&
                 std::count(poruka.begin(), poruka.end(), '\n') <= 3,
             "a fault not reported as a sentence and its hint");
    provjeri(TekstFunkcije.empty(), "a failed reading kept the text of f");
    provjeri(uzorak.empty(), "a failed reading left a sample");
    return;
  }
  provjeri(poruka.empty(), "a message on success");
  provjeri(!TekstFunkcije.empty(), "no text of f kept");
  provjeri(!operatori.empty(), "no operator enabled");
  provjeri(DonjaGranica < GornjaGranica, "an empty interval accepted");
  provjeri(uzorak.size() == 100, "a sample of other than 100 points");
  provjeri(Amplituda >= 1e-6, "Amplituda below 1e-6 or not a number");
  for (size_t i = 0; i < uzorak.size(); ++i) {
    provjeri(std::isfinite(uzorak[i].x) && uzorak[i].greska == 0, "a sample point not finite");
    provjeri(!std::isnan(uzorak[i].y), "a quotient that is not a number");
    if (i > 0) provjeri(uzorak[i - 1].x < uzorak[i].x, "abscissae out of order");
  }
  provjeri(DonjaGranica < uzorak.front().x && uzorak.back().x < GornjaGranica,
           "a sample point outside the interval");

  Jedinka* a = new Jedinka();
  Jedinka* b = new Jedinka();
  provjeriJedinku(a);
  provjeriJedinku(b);
  Jedinka* dijete = Krizaj(a, b);
  provjeriJedinku(dijete);
  dijete->Mutiraj();
  provjeriJedinku(dijete);
  Jedinka kopija(dijete);
  provjeri(kopija.ToStr() == dijete->ToStr() && kopija.dobrota == dijete->dobrota,
           "a copy that differs");
  delete a;
  delete b;
  delete dijete;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::string predlozak = (std::filesystem::temp_directory_path() / "nagibar-fuzz-XXXXXX").string();
  if (!mkdtemp(predlozak.data())) std::abort();
  direktorij = predlozak;
  privatni = open(direktorij.c_str(), O_RDONLY | O_DIRECTORY);
  pocetni = open(".", O_RDONLY | O_DIRECTORY);
  if (privatni < 0 || pocetni < 0) std::abort();
  std::atexit(ukloniDirektorij);
  postaviKonzolu(&konzola);
  postaviGenerator(&generator);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* podaci, size_t n) {
  if (fchdir(privatni) != 0) std::abort();
  jedanUlaz(podaci, n);
  if (fchdir(pocetni) != 0) std::abort();
  return 0;
}
