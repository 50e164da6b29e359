#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/generator.h"
#include "platform/konzola.h"
#include "platform/sat.h"
#include "tree/cvor.h"

// Hands out a scripted list of draws; once it runs out it falls back to a
// fixed linear congruential sequence, so that long runs stay deterministic.
class SkriptiraniGenerator final : public Generator {
 public:
  explicit SkriptiraniGenerator(std::initializer_list<int> draws = {}) : skripta(draws) {}
  int sljedeci() override;
  void dodaj(std::initializer_list<int> draws) { skripta.insert(skripta.end(), draws); }

  std::deque<int> skripta;
  unsigned long long stanje = 12345;
  long brojVucenja = 0;
};

// A clock advanced by hand, and optionally by a fixed amount at every reading.
class LazniSat final : public Sat {
 public:
  double citaj() override {
    ++brojCitanja;
    if (!skripta.empty()) {
      double s = skripta.front();
      skripta.pop_front();
      return s;
    }
    double t = vrijeme;
    vrijeme += korakPoCitanju;
    return t;
  }
  void pomakniSekunde(double s) { vrijeme += s * TIKOVA_U_SEKUNDI; }

  // Readings handed out first, as they stand; then the running time.
  std::deque<double> skripta;
  double vrijeme = 0;
  double korakPoCitanju = 0;
  long brojCitanja = 0;
};

// Records an interrupt, as the SIGINT handler does, at the n-th draw from the
// wrapped generator.
class PrekidNaVucenju final : public Generator {
 public:
  PrekidNaVucenju(Generator& g, long n) : generator(g), ostalo(n) {}
  int sljedeci() override;

  Generator& generator;
  long ostalo;
};

// Records an interrupt at the n-th reading of the wrapped clock.
class PrekidNaCitanju final : public Sat {
 public:
  PrekidNaCitanju(Sat& s, long n) : sat(s), ostalo(n) {}
  double citaj() override;

  Sat& sat;
  long ostalo;
};

// Collects every byte written to the screen; by default it passes for a
// screen of unknown size.
class HvatacKonzole final : public Konzola {
 public:
  void pisi(std::string_view tekst) override { zapis.append(tekst); }
  OpisKonzole opis() const override { return opisKonzole; }
  std::string zapis;
  OpisKonzole opisKonzole;
};

// Writes the screen to standard error, where death tests can match it.
class KonzolaNaStderr final : public Konzola {
 public:
  void pisi(std::string_view tekst) override;
};

// Fills the kept heights and node counts of the tree rooted at n and returns
// how many of its nodes then hold other figures than their subtree has (the
// counts by height too, where they are filled).
int NetocnihOblika(Cvor* n);

// Resets the program-wide state and the interrupt flag, installs the fakes and
// the search's display that shows nothing, and builds the kind tables.
// Operators are enabled by name (e.g. {"+", "sin"}).
class NagibarTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  void omoguci(std::initializer_list<const char*> imena);
  // Tree builders: an enabled-or-not operator by name, the variable, a constant text.
  Cvor* op(const char* ime, std::initializer_list<Cvor*> djeca);
  Cvor* x();
  Cvor* k(const char* tekst);
  // The derivative sample of f over [a, b], as the program builds it.
  void uzorakOd(const char* f, double a, double b);
  // Fills uzorak with (x, f(x)) for the given abscissae.
  template <typename F>
  void postaviUzorak(const std::vector<double>& xs, F f) {
    uzorakPostavi(xs, [&](double x) { return f(x); });
  }

  SkriptiraniGenerator generator;
  LazniSat lazniSat;
  HvatacKonzole konzola;

 private:
  void uzorakPostavi(const std::vector<double>& xs, std::function<double(double)> f);
};

// The fitness of a text recomputed through the evaluator, apart from the
// program's own scoring: the capped sum of squares over uzorak, an error
// costing the cap.
double KaznaPrekoEvaluatora(const std::string& tekst);
// The score by interval means of a text the same way, at uzorakSrednjih's
// points: each quotient against the three-point Gauss-Legendre mean, or
// against its step's own rule where it has one (gustiKoraci).
double SrednjePrekoEvaluatora(const std::string& tekst);

// Runs a test body in a fresh temporary directory that is removed afterwards.
class PrivremeniDirektorij {
 public:
  PrivremeniDirektorij();
  ~PrivremeniDirektorij();
  void zapisi(const std::string& ime, const std::string& sadrzaj) const;
  std::string procitaj(const std::string& ime) const;
  bool postoji(const std::string& ime) const;

  std::string put;
  std::string prijasnji;
};
