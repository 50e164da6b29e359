#pragma once

#include <string>

#include "evaluator/pozivi.h"
#include "tree/cvor.h"

// Deepest tree written directly. Far below the nesting at which the
// translator refuses a text, so that the two never disagree about a tree.
inline constexpr int NAJVECA_IZRAVNA_DUBINA = 64;

// Writes into `pozivi` the call text that the evaluator's translator makes of
// the tree's evaluator form, straight from the tree: the same text, without
// rendering ToStr() and parsing it back. False, with `pozivi` unspecified,
// when a kind's template is not one of those it knows or the tree is deeper
// than it writes; the caller then takes the translator's road.
bool PoziviStabla(const Cvor* korijen, std::string& pozivi);

// The operation the translator makes of an operator kind's evaluator
// template, such as (O)+(O) or sin(O); false for a template it does not know.
bool OperacijaOblika(const std::string& oblik, int brojOperanada, Operacija& op);

// What a terminal kind's evaluator template is: the variable, a number whose
// digits the call text copies, or such a number after a minus, which the call
// text writes as the negation of the digits.
enum class Terminal : unsigned char { Nepoznat, Varijabla, Broj, NegativanBroj };
Terminal VrstaTerminala(const std::string& oblik);
