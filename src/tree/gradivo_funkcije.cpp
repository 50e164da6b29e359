#include "tree/gradivo_funkcije.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <set>
#include <string>
#include <utility>

#include "tree/cvor.h"
#include "tree/konstante_funkcije.h"
#include "tree/prijenos.h"

namespace {

// Deepest nesting the reader follows; a deeper text offers nothing.
constexpr int NAJDUBLJE_CITANJE = 200;
// Most subexpressions offered, the inner ones first: a derivative is built
// of few, and a long f would otherwise hand every search thousands.
constexpr std::size_t NAJVISE_GRADIVA = 100;

// The constant kinds of the offered trees: kept, unmoved, as long as the
// program runs, as the kind tables are, and apart from `konstante` so that
// the searches' own draws of constants stay as they were.
PrimljeneKonstante& konstanteGradiva() {
  static PrimljeneKonstante k;
  return k;
}

// What the reader made of a part of the text: a tree, or none where the part
// needs what the search does not have; a number also as its value.
struct Dio {
  Cvor* stablo = nullptr;
  bool broj = false;
  double vrijednost = 0;
};

void pusti(Dio& d) {
  if (d.stablo) Pusti(d.stablo);
  d.stablo = nullptr;
}

VrstaCvora* operator_(std::string_view naziv, int operanada) {
  for (VrstaCvora& v : operatori)
    if (v.naziv == naziv && v.brojOperanada == operanada) return &v;
  return nullptr;
}

bool imaX(const Cvor* n) {
  if (n->vrsta == &konstante[0]) return true;
  for (const Cvor* d : n->djeca)
    if (imaX(d)) return true;
  return false;
}

class Citac {
 public:
  Citac(std::string_view t, Gradivo& g) : t(t), gradivo(g) {}

  // The whole text as one expression; false where it is not one the reader knows.
  bool procitaj() {
    Dio d = izraz(0);
    razmak();
    const bool cijeli = !greska && p == t.size();
    pusti(d);
    return cijeli;
  }

 private:
  void razmak() {
    while (p < t.size() && std::isspace(static_cast<unsigned char>(t[p]))) ++p;
  }
  bool znak(char c) {
    razmak();
    if (p < t.size() && t[p] == c) {
      ++p;
      return true;
    }
    return false;
  }

  Dio konstanta(double v) {
    Dio d;
    d.broj = true;
    d.vrijednost = v;
    if (!std::isfinite(v)) return d;
    d.stablo = new Cvor;
    d.stablo->vrsta = konstanteGradiva().vrsta(TekstKonstante(v));
    return d;
  }

  // A node of kind `naziv` over the parts (let go of in any case); none when
  // the kind is not enabled or a part is none. One that holds x, and is no
  // deeper than a tree may be, is offered.
  Dio cvor(std::string_view naziv, Dio a, Dio b = {}, int operanada = 2) {
    VrstaCvora* v = operator_(naziv, operanada);
    Dio d;
    if (v && a.stablo && (operanada == 1 || b.stablo)) {
      d.stablo = new Cvor;
      d.stablo->vrsta = v;
      d.stablo->djeca.push_back(std::exchange(a.stablo, nullptr));
      if (operanada == 2) d.stablo->djeca.push_back(std::exchange(b.stablo, nullptr));
      OblikStabla(d.stablo);
      if (d.stablo->visina > MAKS_DUBINA) pusti(d);
    }
    pusti(a);
    pusti(b);
    if (d.stablo && imaX(d.stablo)) {
      ponudi(new Cvor(d.stablo));
      if (operanada == 1) ponudiDrugu(d.stablo);
    }
    return d;
  }

  // The chain rule's outer factor of a sine or a cosine is the other at the
  // same argument: cos(x+x^2) for sin(x+x^2), which f does not hold.
  void ponudiDrugu(const Cvor* poziv) {
    const std::string_view naziv = poziv->vrsta->naziv;
    VrstaCvora* druga = naziv == "sin"   ? operator_("cos", 1)
                        : naziv == "cos" ? operator_("sin", 1)
                                         : nullptr;
    if (!druga) return;
    Cvor* c = new Cvor;
    c->vrsta = druga;
    c->djeca.push_back(new Cvor(poziv->djeca[0]));
    OblikStabla(c);
    ponudi(c);
  }

  // Offers `n`, a tree of its own whose shape is known, once; or lets go of it.
  void ponudi(Cvor* n) {
    if (gradivo.stabla.size() >= NAJVISE_GRADIVA || !ponudeni.insert(n->ToStr()).second) {
      Pusti(n);
      return;
    }
    gradivo.stabla.push_back(n);
  }

  Dio izraz(int dubina) {
    Dio a = clan(dubina);
    for (;;) {
      if (znak('+'))
        a = cvor("+", a, clan(dubina));
      else if (znak('-'))
        a = cvor("-", a, clan(dubina));
      else
        return a;
    }
  }

  Dio clan(int dubina) {
    Dio a = predznak(dubina);
    for (;;) {
      if (znak('*'))
        a = cvor("*", a, predznak(dubina));
      else if (znak('/'))
        a = cvor("/", a, predznak(dubina));
      else
        return a;
    }
  }

  // A unary minus binds less tightly than ^: -x^2 is -(x^2).
  Dio predznak(int dubina) {
    if (!znak('-')) return potencija(dubina);
    if (dubina > NAJDUBLJE_CITANJE) return neznano();
    Dio u = predznak(dubina + 1);
    if (u.broj) {
      pusti(u);
      return konstanta(-u.vrijednost);
    }
    if (operator_("-", 2)) return cvor("-", konstanta(0), u);
    return cvor("*", konstanta(-1), u);
  }

  Dio potencija(int dubina) {
    Dio a = osnova(dubina);
    if (!znak('^')) return a;
    return cvor("^", a, predznak(dubina + 1));
  }

  Dio osnova(int dubina) {
    razmak();
    if (dubina > NAJDUBLJE_CITANJE || p >= t.size()) return neznano();
    const char c = t[p];
    if (c == '(') {
      ++p;
      Dio d = izraz(dubina + 1);
      if (!znak(')')) greska = true;
      return d;
    }
    if (std::isdigit(static_cast<unsigned char>(c)) || c == '.') {
      const std::string ostatak(t.substr(p));
      char* kraj = nullptr;
      const double v = std::strtod(ostatak.c_str(), &kraj);
      if (kraj == ostatak.c_str()) return neznano();
      p += static_cast<std::size_t>(kraj - ostatak.c_str());
      return konstanta(v);
    }
    std::size_t kraj = p;
    while (kraj < t.size() && (std::isalnum(static_cast<unsigned char>(t[kraj])) || t[kraj] == '_'))
      ++kraj;
    if (kraj == p) return neznano();
    const std::string_view ime = t.substr(p, kraj - p);
    p = kraj;
    if (ime == "x") {
      Dio d;
      d.stablo = new Cvor;
      d.stablo->vrsta = &konstante[0];
      return d;
    }
    if (ime == "pi") return konstanta(std::numbers::pi);
    return poziv(ime, dubina);
  }

  // A call: its arguments are read, and offer what they hold, even where the
  // function is not one the search has.
  Dio poziv(std::string_view ime, int dubina) {
    if (!znak('(')) return neznano();
    Dio argumenti[MAKS_OPERANADA];
    std::size_t broj = 0;
    do {
      Dio a = izraz(dubina + 1);
      if (broj < MAKS_OPERANADA)
        argumenti[broj] = a;
      else
        pusti(a);
      ++broj;
    } while (!greska && znak(','));
    if (!znak(')')) greska = true;
    const std::string_view naziv = ime == "log" ? "ln" : ime == "pow" ? "^" : ime;
    const bool poznat =
        ime == "sin" || ime == "cos" || ime == "log" || ime == "exp" || ime == "pow";
    if (poznat && broj == 1 && ime != "pow") return cvor(naziv, argumenti[0], {}, 1);
    if (poznat && broj == 2 && ime == "pow") return cvor(naziv, argumenti[0], argumenti[1]);
    for (std::size_t i = 0; i < MAKS_OPERANADA; ++i) pusti(argumenti[i]);
    return {};
  }

  Dio neznano() {
    greska = true;
    return {};
  }

  std::string_view t;
  std::size_t p = 0;
  bool greska = false;
  Gradivo& gradivo;
  std::set<std::string> ponudeni;  // the texts of those offered
};

}  // namespace

Gradivo::Gradivo(const Gradivo& g) {
  for (const Cvor* c : g.stabla) stabla.push_back(new Cvor(c));
}

Gradivo& Gradivo::operator=(const Gradivo& g) {
  if (this == &g) return *this;
  Gradivo kopija(g);
  std::swap(stabla, kopija.stabla);
  return *this;
}

Gradivo::~Gradivo() {
  for (Cvor* c : stabla) Pusti(c);
}

Gradivo GradivoFunkcije(std::string_view tekstFunkcije) {
  Gradivo g;
  Citac citac(tekstFunkcije, g);
  if (!citac.procitaj()) g = Gradivo();
  return g;
}
