/*
 * Writes an expression tree as prefix tokens and builds a tree back from such text. Reading moves
 * one shared position `p` forward, and each token's operand count says how many subtrees follow,
 * so no brackets are needed. A bad token or a missing operand gives null, which each level passes
 * up after deleting its own node.
 */
#include "tree/prijenos.h"

#include <charconv>
#include <cstdlib>

namespace {

// With + at index 0 of `operatori` and sin at 5, x+sin(2.5) becomes `0 x 5 #2.5`.
void zapisi(const Cvor* n, std::string& izlaz) {
  if (!izlaz.empty()) izlaz += ' ';
  const VrstaCvora* v = n->vrsta;
  if (v->brojOperanada > 0) {
    izlaz += std::to_string(v - operatori.data());
  } else if (v == &konstante[0]) {
    izlaz += 'x';
  } else {
    izlaz += '#';
    izlaz += v->oblik;
  }
  for (const Cvor* d : n->djeca) zapisi(d, izlaz);
}

// The next blank-separated token of `zapis` from `p`.
std::string_view token(std::string_view zapis, std::size_t& p) {
  std::size_t kraj = zapis.find(' ', p);
  if (kraj == std::string_view::npos) kraj = zapis.size();
  std::string_view t = zapis.substr(p, kraj - p);
  p = kraj < zapis.size() ? kraj + 1 : kraj;
  return t;
}

// A number as "%lf" writes it, and nothing else.
bool broj(std::string_view t) {
  // The character set shuts out what strtod would also take: exponents, hex, inf, nan. The longest
  // "%lf" text of a double has 317 characters.
  if (t.empty() || t.size() > 400 || t.find_first_not_of("-0123456789.") != std::string_view::npos)
    return false;
  std::string s(t);
  char* kraj = nullptr;
  std::strtod(s.c_str(), &kraj);
  return kraj == s.c_str() + s.size();
}

VrstaCvora* vrstaTokena(std::string_view t, PrimljeneKonstante& primljene) {
  if (t == "x") return &konstante[0];
  if (t.front() == '#') return broj(t.substr(1)) ? primljene.vrsta(t.substr(1)) : nullptr;
  std::size_t i = 0;
  auto [kraj, ec] = std::from_chars(t.data(), t.data() + t.size(), i);
  // The end check refuses a number with a tail, such as 3a.
  if (ec != std::errc() || kraj != t.data() + t.size() || i >= operatori.size()) return nullptr;
  return &operatori[i];
}

Cvor* procitaj(std::string_view zapis, std::size_t& p, int dubina, PrimljeneKonstante& primljene) {
  if (dubina > MAKS_DUBINA || p >= zapis.size()) return nullptr;
  std::string_view t = token(zapis, p);
  VrstaCvora* v = t.empty() ? nullptr : vrstaTokena(t, primljene);
  if (!v) return nullptr;
  Cvor* n = new Cvor;
  n->vrsta = v;
  for (int k = 0; k < v->brojOperanada; ++k) {
    Cvor* d = procitaj(zapis, p, dubina + 1, primljene);
    if (!d) {
      delete n;
      return nullptr;
    }
    n->djeca.push_back(d);
  }
  return n;
}

}  // namespace

std::string ZapisiStablo(const Cvor* korijen) {
  std::string s;
  zapisi(korijen, s);
  return s;
}

VrstaCvora* PrimljeneKonstante::vrsta(std::string_view tekst) {
  auto it = poTekstu.find(tekst);
  if (it != poTekstu.end()) return it->second;
  // gnuplot divides whole numbers as integers, (2)/(3) being 0: its form
  // of a whole constant gets a point.
  std::string gnu(tekst);
  if (gnu.find('.') == std::string::npos) gnu += ".0";
  // A deque grows at its end without moving its elements, so this pointer stays good for the map
  // and the nodes.
  VrstaCvora* v = &vrste.emplace_back("K", std::string(tekst), std::move(gnu), 0);
  poTekstu.emplace(std::string(tekst), v);
  return v;
}

Cvor* ProcitajStablo(std::string_view zapis, PrimljeneKonstante& primljene) {
  std::size_t p = 0;
  Cvor* n = procitaj(zapis, p, 0, primljene);
  // Text left over is refused: `x x` ends its first tree at p = 2 of 3.
  if (n && p < zapis.size()) {
    delete n;
    return nullptr;
  }
  return n;
}
