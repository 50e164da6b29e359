#pragma once

#include <string>
#include <vector>

class Cvor;

// A node kind: its name and the two templates in which each capital O stands
// for one operand, in operand order.
class VrstaCvora {
 public:
  VrstaCvora(std::string naziv, std::string oblik, std::string oblikGnu, int brojOperanada)
      : naziv(std::move(naziv)),
        oblik(std::move(oblik)),
        oblikGnu(std::move(oblikGnu)),
        brojOperanada(brojOperanada) {}

  std::string naziv;     // name in "operatori"; "x" for the variable, "K" for a constant
  std::string oblik;     // evaluator form
  std::string oblikGnu;  // gnuplot form
  int brojOperanada;     // 0, 1 or 2
};

// Every built-in operator kind, in fixed order (filled by Init).
extern std::vector<VrstaCvora> sviOperatori;
// The enabled operator kinds, in the order "operatori" names them. Complete
// before the first tree exists: nodes point into it.
extern std::vector<VrstaCvora> operatori;
// The terminal kinds: entry 0 is x, every later one a constant. Its room is
// reserved up front so that entries never move while nodes point at them.
extern std::vector<VrstaCvora> konstante;

// Most terminal kinds the pool may hold.
inline constexpr std::size_t MAKS_KONSTANTI = 1000;

// How a search draws a new constant. With `cijele` above zero, a whole
// number from -cijele to cijele (the same draw, scaled and rounded); zero
// draws it from [-100, 100). With whole numbers and `izFunkcije` not empty,
// instead, as often as all the whole ones together, one of its texts with
// equal chance: f's own constants and their companions (KonstanteFunkcije),
// which a derivative mostly keeps inside its terms. With `gradivo` not
// empty, a random tree's leaf is now and then one of those trees instead
// (grow, GradivoFunkcije).
struct NacinKonstanti {
  int cijele = 0;
  const std::vector<std::string>* izFunkcije = nullptr;
  const std::vector<Cvor*>* gradivo = nullptr;
  // NOLINTNEXTLINE: an int is the whole numbers alone
  NacinKonstanti(int cijele = 0, const std::vector<std::string>* izFunkcije = nullptr,
                 const std::vector<Cvor*>* gradivo = nullptr)
      : cijele(cijele), izFunkcije(izFunkcije), gradivo(gradivo) {}
};

// Fills sviOperatori with the nine built-in kinds and puts x into konstante.
void napuniTabliceVrsta();

// Uniform double in [0, 1); 1 is never returned.
double rnd01();
// An enabled operator kind, each entry with equal chance. operatori must not be empty.
VrstaCvora* rndOp();
// A terminal kind: the variable with probability 0.7, otherwise a constant.
// A new constant is drawn as `nacin` says (NacinKonstanti).
VrstaCvora* rndKonst(NacinKonstanti nacin = {});
