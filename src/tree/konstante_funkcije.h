#pragma once

#include <string>
#include <string_view>
#include <vector>

// A finite constant as the shortest text in digits and a point that reads
// back to its every bit, as the constants of a tree are written.
std::string TekstKonstante(double c);

// The constants of f's text that are not whole, each with the companions a
// derivative's terms mostly hold of it: c, -c (exp(-0.3*x^2) has -0.3 where
// f's text has a minus before 0.3), c-1 (the exponent of x^c's derivative)
// and 2c; those that are whole left out, as whole constants are drawn anyway.
// Each is written as the shortest text in digits and a point that reads back
// to its every bit, as the constants of a tree are, so that a formula that
// holds it scores as its printed text does. In the order f holds them, once each.
std::vector<std::string> KonstanteFunkcije(std::string_view tekstFunkcije);

// A factor that a derivative's coefficients mostly hold of f's constants:
// the magnitude of one of f's constants that are not whole, or the product
// of two of them (0.6*pi is 0.3*(2*pi) for 0.3*x*sin(2*pi*x)). `tekst`
// writes it in the constants' shortest exact digits, `vrijednost` is what
// the evaluator computes of that text.
struct CinilacFunkcije {
  std::string tekst;
  double vrijednost;
};

// Those factors of f's text: each constant once, then each pair (a square
// too) once, in the order f holds them; none for an f without such constants.
std::vector<CinilacFunkcije> CinioceFunkcije(std::string_view tekstFunkcije);
