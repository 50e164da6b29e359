#include "nagibar/pretrage.h"

#include <sys/wait.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "algebra/sazimanje.h"
#include "evolution/evolucija.h"
#include "evolution/fronta.h"
#include "evolution/jedinka.h"
#include "evolution/populacija.h"
#include "evolution/prikaz.h"
#include "nagibar/program.h"
#include "ocjena/dobrota_stabla.h"
#include "ocjena/koeficijenti.h"
#include "platform/generator.h"
#include "platform/konzola.h"
#include "platform/prekid.h"
#include "platform/procesi.h"
#include "platform/sat.h"
#include "report/dotjerivanje.h"
#include "report/fronta_izlaz.h"
#include "report/ispis.h"
#include "report/izlaz.h"
#include "report/jednakost.h"
#include "report/provjera.h"
#include "stanje/stanje.h"
#include "tree/gradivo_funkcije.h"
#include "tree/konstante_funkcije.h"
#include "tree/prijenos.h"
#include "tree/vrsta_cvora.h"

namespace {

// Seconds between redraws of the progress rows.
constexpr double PERIOD_ISPISA_S = 1.0;
// Seconds the searches get to end after an interrupt before they are killed.
constexpr double ROK_PREKIDA_S = 5.0;
// Seconds a described search spends at its end scoring its front by interval means.
constexpr double ROK_FRONTE_S = 1.0;
// The snaps of a candidate's constants the stop may try, each an evaluation
// of its text: all at once, then one by one.
constexpr long POKUSAJA_ZAOKRUZIVANJA = 100;

// The messages of a search to the program, one line each, numbers in %a so
// that every bit comes over:
//   P run t0                  the run under way and its start (a timed redraw)
//   B run t0 dobrota srednja tree
//                             an improvement of the search's best: its
//                             described fitness, and its score by interval
//                             means ("-" from a described search, which
//                             leaves it to the program)
//   F srednja tree            a member of the search's front, before its end,
//                             with its score by interval means
//   K dobrota tree            the search ended; its best, described fitness
std::string hex(double v) { return formatiraj("%a", v); }

// A console that shows nothing: a search in a child never draws.
class TihaKonzola final : public Konzola {
 public:
  void pisi(std::string_view) override {}
};

// Hands a search's progress to the program through the pipe.
class PrikazUCijev final : public Prikaz {
 public:
  PrikazUCijev(int fd, const VrstaPretrage& vrsta) : fd(fd), vrsta(vrsta) {}
  void poboljsanje(const Jedinka* j) override {
    // Improvements are rare: the described fitness of one found by interval
    // means is worth computing here, so that it competes with the others.
    Cvor* s = formula(j);
    const std::string dobrote =
        vrsta.poSrednjima ? hex(DobrotaStabla(s)) + " " + hex(j->dobrota) : hex(j->dobrota) + " -";
    posalji("B " + std::to_string(pokretanje) + " " + hex(PocetnoVrijeme) + " " + dobrote + " " +
            ZapisiStablo(s));
    Pusti(s);
  }
  void osvjezi(const Jedinka*) override {
    posalji("P " + std::to_string(pokretanje) + " " + hex(PocetnoVrijeme));
  }
  // A described search scores its front's members by interval means here,
  // every size, smallest first, for as long as ROK_FRONTE_S allows: a front
  // of large trees would take long, and its small members matter most. The
  // interrupt that ended the runs does not cut it.
  void kraj(const Jedinka* j, const Fronta& fronta) {
    Fronta poSrednjimaFronta;
    if (!vrsta.poSrednjima) {
      const double rok = sat() + ROK_FRONTE_S * TIKOVA_U_SEKUNDI;
      PonudiPoSrednjima(fronta, poSrednjimaFronta, [rok](const Fronta::Clan&) { return sat() > rok; });
    }
    for (const Fronta::Clan& c : (vrsta.poSrednjima ? fronta : poSrednjimaFronta).nedominirani())
      posalji("F " + hex(c.dobrota) + " " + ZapisiStablo(c.stablo));
    Cvor* s = formula(j);
    const double dobrota = vrsta.poSrednjima ? DobrotaStabla(s) : j->dobrota;
    posalji("K " + hex(dobrota) + " " + ZapisiStablo(s));
    Pusti(s);
  }

 private:
  // The formula that the individual's fitness is of: with its coefficients
  // written in, in a search that fits them.
  Cvor* formula(const Jedinka* j) const {
    return vrsta.linearno() ? LinearnoStablo(j->korijen, vrsta) : new Cvor(j->korijen);
  }
  // A parent gone is no matter: the child is killed with it.
  void posalji(std::string redak) {
    redak += '\n';
    pisiSve(fd, redak);
  }
  int fd;
  const VrstaPretrage& vrsta;
};

VrstaPretrage& vrstaOvePretrage() {
  static VrstaPretrage v;
  return v;
}

// A search that scores by interval means grows trees of at most this depth
// (bounding each term of a sum to it instead, under sums of up to 3 levels,
// found sums of eight deep terms at the level sooner and the derivative no
// more often) ...
constexpr int DUBINA_KRATKIH = 5;
// ... and draws whole constants from -5 to 5.
constexpr int CIJELE_KRATKIH = 5;

// One search, in the child: the eight runs as a search of its kind makes them.
int pretraga(int fd, unsigned int sjeme, const VrstaPretrage& vrsta) {
  vrstaOvePretrage() = vrsta;
  TihaKonzola tiha;
  postaviKonzolu(&tiha);
  PrikazUCijev prikaz(fd, vrsta);
  postaviPrikaz(&prikaz);
  posijaj(sjeme);
  Fronta fronta;
  aktivnaFronta = &fronta;
  Jedinka* najbolja = new Jedinka(vrsta);
  for (pokretanje = 0; pokretanje < BROJ_POKRETANJA && !prekidZatrazen; ++pokretanje)
    Evolucija(najbolja, vrsta);
  aktivnaFronta = nullptr;
  prikaz.kraj(najbolja, fronta);
  return 0;
}

// The constants of the trees the searches send. Kept until the program ends,
// as the kind tables are: the entries of MeduRezultati point into it.
PrimljeneKonstante primljene;

// What the program knows of one search.
struct StanjePretrage {
  int pokretanje = 0;
  double pocetak = 0;
  bool zavrsila = false;  // sent its end
  bool gotova = false;    // reaped
};

// A field of a message, and the rest behind it.
std::string_view polje(std::string_view& s) {
  std::size_t p = s.find(' ');
  std::string_view t = s.substr(0, p);
  s = p == std::string_view::npos ? std::string_view() : s.substr(p + 1);
  return t;
}

bool broj(std::string_view t, double& v) {
  std::string s(t);
  char* kraj = nullptr;
  v = std::strtod(s.c_str(), &kraj);
  return !s.empty() && kraj == s.c_str() + s.size();
}

bool cijeli(std::string_view t, int& v) {
  double d;
  if (!broj(t, d) || !(d >= 0 && d < BROJ_POKRETANJA) || d != static_cast<int>(d)) return false;
  v = static_cast<int>(d);
  return true;
}

class Pretrage {
 public:
  explicit Pretrage(int broj) : stanja(static_cast<std::size_t>(broj)), ukupno(broj) {}
  ~Pretrage() {
    delete najbolja;
    delete najboljaKraja;
  }

  int pokreni(unsigned int sjeme);

 private:
  void redak(int k, std::string_view poruka);
  void kraj(int k, int status);
  void prikazi();
  // The individual a message carries: fitness and tree; nullptr when malformed.
  Jedinka* jedinka(std::string_view dobrota, std::string_view stablo);

  std::vector<StanjePretrage> stanja;
  int ukupno;
  Jedinka* najbolja = nullptr;       // the best of all improvements
  int nasla = -1;                    // the search that found it
  Jedinka* najboljaKraja = nullptr;  // the best that a search ended with
  int aktivnih = 0;
  bool prekinuto = false;
  // A search found a candidate whose score by interval means is at the
  // rounding level: the derivative, so every search is stopped.
  bool cilj = false;
  bool zaustavljene = false;
  Fronta fronta;  // the fronts of all searches, merged
};

Jedinka* Pretrage::jedinka(std::string_view dobrota, std::string_view stablo) {
  double d;
  if (!broj(dobrota, d)) return nullptr;
  Cvor* c = ProcitajStablo(stablo, primljene);
  return c ? new Jedinka(c, d) : nullptr;
}

void Pretrage::redak(int k, std::string_view poruka) {
  StanjePretrage& s = stanja[static_cast<std::size_t>(k)];
  std::string_view vrsta = polje(poruka);
  if (vrsta == "F") {
    std::string_view d = polje(poruka);
    Jedinka* j = jedinka(d, poruka);
    if (j) fronta.ponudi(j->korijen, j->dobrota);
    delete j;
    return;
  }
  if (vrsta == "K") {
    std::string_view d = polje(poruka);
    Jedinka* j = jedinka(d, poruka);
    if (!j) return;
    s.zavrsila = true;
    if (!najboljaKraja || cmpJedPtr()(j, najboljaKraja)) std::swap(j, najboljaKraja);
    delete j;
    return;
  }
  int run;
  double t0;
  if ((vrsta != "P" && vrsta != "B") || !cijeli(polje(poruka), run) || !broj(polje(poruka), t0))
    return;
  s.pokretanje = run;
  s.pocetak = t0;
  if (vrsta == "P") return;
  std::string_view d = polje(poruka);
  std::string_view sr = polje(poruka);
  double srednja = 0;
  if (sr != "-" && !broj(sr, srednja)) return;
  Jedinka* j = jedinka(d, poruka);
  if (!j) return;
  // A described search's improvement is scored by interval means here: rare,
  // and the search's steps do not wait for it.
  if (sr == "-") srednja = DobrotaSrednjihStabla(j->korijen);
  fronta.ponudi(j->korijen, srednja);
  cilj = cilj || JeDerivacija(j->korijen, srednja);
  // The rule by which a single search keeps its improvements, applied to
  // the best of all searches, by their described fitness.
  if (najbolja && !(j->dobrota / najbolja->dobrota < OMJER_POBOLJSANJA)) {
    delete j;
    return;
  }
  delete najbolja;
  najbolja = j;
  nasla = k;
  MeduRezultati.push_back(new Jedinka(najbolja));
  pokretanje = s.pokretanje;
  PocetnoVrijeme = s.pocetak;
  IspisiPoboljsanjePretrage(najbolja, k + 1);
  IspisiPretrage(aktivnih, ukupno);
}

void Pretrage::kraj(int k, int status) {
  StanjePretrage& s = stanja[static_cast<std::size_t>(k)];
  s.gotova = true;
  --aktivnih;
  if (!s.zavrsila) {
    std::string zasto = WIFSIGNALED(status) ? formatiraj("signalom %d", WTERMSIG(status))
                                            : formatiraj("sa statusom %d", WEXITSTATUS(status));
    IspisiObavijest(formatiraj("Pretraga %d je neocekivano zavrsila (%s); ostale se nastavljaju.",
                               k + 1, zasto.c_str()));
  }
  IspisiPretrage(aktivnih, ukupno);
}

void Pretrage::prikazi() {
  if (najbolja) {
    const StanjePretrage& s = stanja[static_cast<std::size_t>(nasla)];
    pokretanje = s.pokretanje;
    PocetnoVrijeme = s.pocetak;
    Ispisi(najbolja);
  }
  IspisiPretrage(aktivnih, ukupno);
}

int Pretrage::pokreni(unsigned int sjeme) {
  int signal = 0;
  {
    Procesi procesi;
    const bool kvocijent = FunkcijaJeKvocijent(TekstFunkcije);
    for (int k = 0; k < ukupno; ++k) {
      const unsigned int s = SjemePretrage(sjeme, k);
      const VrstaPretrage v = VrstaPretrageBroj(k, ukupno, kvocijent);
      if (procesi.pokreni([s, v](int fd) { return pretraga(fd, s, v); }) < 0) {
        IspisiObavijest(formatiraj("Pretragu %d nije moguce pokrenuti!", k + 1));
        stanja.resize(static_cast<std::size_t>(k));
        ukupno = k;
        break;
      }
    }
    aktivnih = ukupno;
    if (uRedcima())
      ispisi("Pretrage: %d  Trazim... (za prijevremeni prekid pritisnite Ctrl+C)\n", ukupno);
    prikazi();
    double vrijemeIspisa = sat();
    double rok = 0;
    auto naRedak = [this](int k, std::string_view r) { redak(k, r); };
    auto naKraj = [this](int k, int status) { kraj(k, status); };
    while (procesi.aktivnih() > 0) {
      if (procesi.zavrsniSignal()) {
        signal = procesi.zavrsniSignal();
        break;  // the children are killed with the set of them
      }
      if (prekidZatrazen && !prekinuto) {
        prekinuto = true;
        procesi.posalji(SIGINT);
        rok = sat() + ROK_PREKIDA_S * TIKOVA_U_SEKUNDI;
      }
      if (cilj && !zaustavljene) {
        zaustavljene = true;
        procesi.posalji(SIGINT);
      }
      if (prekinuto && sat() > rok) procesi.posalji(SIGKILL);
      const double doIspisa = vrijemeIspisa + PERIOD_ISPISA_S * TIKOVA_U_SEKUNDI - sat();
      const int ms = std::max(1, std::min(100, static_cast<int>(doIspisa / TIKOVA_U_SEKUNDI * 1000)));
      procesi.cekaj(ms, naRedak, naKraj);
      if (sat() - vrijemeIspisa >= PERIOD_ISPISA_S * TIKOVA_U_SEKUNDI) {
        if (!uRedcima()) prikazi();
        vrijemeIspisa = sat();
      }
    }
  }
  if (signal) {
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    return 1;
  }
  bool zavrsilaIjedna = false;
  for (const StanjePretrage& s : stanja) zavrsilaIjedna = zavrsilaIjedna || s.zavrsila;
  const int status = (prekinuto || prekidZatrazen || !zavrsilaIjedna) ? 1 : 0;
  // Cleared so that only a further interrupt cuts the tuning of the result.
  prekidZatrazen = 0;
  Jedinka* svjeza = (najbolja || najboljaKraja) ? nullptr : new Jedinka();
  Izlaz(najbolja ? najbolja : najboljaKraja ? najboljaKraja : svjeza);
  delete svjeza;
  IzlazFronte(fronta);
  return status;
}

}  // namespace

bool JeDerivacija(const Cvor* stablo, double srednja) {
  if (!(srednja <= PragSrednjih)) return false;
  // f is differentiated once, at the first candidate that needs it.
  const JednakostBrojevima& brojevi = JednakostOvogUlaza();
  // Where f has no derivative here, the level alone would decide: the check
  // sample, which no search saw, must be at its level too.
  if (!brojevi.poznata()) return SlazeSProvjerom(stablo->ToStr(), srednja);
  if (brojevi.jednako(stablo->ToStr())) return true;
  // A fitted formula at the level is often the derivative with its factors
  // off by what the level lets through (-0.5000000000024876, 18.0000000063882,
  // and terms of 1e-9 that cancel): snapped to simple fractions while it
  // stays at the level, as the result's rows are, it may be the derivative.
  const Predlozak p(stablo);
  Prilagodene t{p.konstante, HUGE_VAL, srednja, {}, {}};
  ZaokruziKonstante(p, t, POKUSAJA_ZAOKRUZIVANJA);
  return t.konstante != p.konstante && brojevi.jednako(t.tekst(p));
}

int BrojKratkihPretraga(int broj) {
  // The fitting searches find the derivative; the described ones keep a
  // quarter, and one at the least, so that -j 1 is the described program.
  return broj - std::max(1, broj / 4);
}

VrstaPretrage VrstaPretrageBroj(int k, int broj, bool fJeKvocijent) {
  VrstaPretrage v;
  const int opisanih = broj - BrojKratkihPretraga(broj);
  if (k < opisanih) return v;
  v.poSrednjima = true;
  v.dubina = DUBINA_KRATKIH;
  // Each fits its terms' coefficients, its constants inside them whole: the
  // exponents and factors in arguments that a derivative's terms mostly have.
  v.cijeleKonstante = CIJELE_KRATKIH;
  // and f's own constants that are not whole, which its derivative mostly
  // keeps inside its terms, as 2*pi in sin(2*pi*x).
  v.konstanteFunkcije = KonstanteFunkcije(TekstFunkcije);
  // and f's own subexpressions as leaves, of which by the chain, product and
  // quotient rules a derivative is mostly built: x*exp(-x^2/2) within the
  // depth of its terms.
  v.gradivo = GradivoFunkcije(TekstFunkcije);
  v.linearni = true;
  // Where f is a quotient, so mostly is its derivative, over a power of the
  // same denominator: a quotient at the root is then fitted over its
  // denominator.
  v.nazivnik = fJeKvocijent;
  return v;
}

const VrstaPretrage& VrstaOvePretrage() { return vrstaOvePretrage(); }

unsigned int SjemePretrage(unsigned int sjeme, int k) {
  if (k == 0) return sjeme;
  // splitmix64's finaliser over the seed and the search's number: nearby
  // seeds and numbers give unrelated sequences.
  std::uint64_t z = (static_cast<std::uint64_t>(sjeme) << 32) + static_cast<std::uint64_t>(k);
  z += 0x9e3779b97f4a7c15ULL;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  z ^= z >> 31;
  return static_cast<unsigned int>(z >> 32);
}

int PokreniPretrage(int broj, unsigned int sjeme) {
  Pretrage p(broj);
  return p.pokreni(sjeme);
}
