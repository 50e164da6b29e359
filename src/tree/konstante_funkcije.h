#pragma once

#include <string>
#include <string_view>
#include <vector>

// The constants of f's text that are not whole, each with the companions a
// derivative's terms mostly hold of it: c, -c (exp(-0.3*x^2) has -0.3 where
// f's text has a minus before 0.3), c-1 (the exponent of x^c's derivative)
// and 2c; those that are whole left out, as whole constants are drawn anyway.
// Each is written as the shortest text in digits and a point that reads back
// to its every bit, as the constants of a tree are, so that a formula that
// holds it scores as its printed text does. In the order f holds them, once each.
std::vector<std::string> KonstanteFunkcije(std::string_view tekstFunkcije);
