#pragma once

#include <deque>
#include <map>
#include <string>
#include <string_view>

#include "tree/cvor.h"

// A tree written as text for another process of the same program, which
// holds the same `operatori` but constants of its own: operators by their
// index in `operatori`, the variable as x, each constant by its exact text,
// in prefix order separated by blanks.
std::string ZapisiStablo(const Cvor* korijen);

// The constant kinds of trees read from other processes: created as their
// texts first come and kept, unmoved, as long as the table lives.
class PrimljeneKonstante {
 public:
  VrstaCvora* vrsta(std::string_view tekst);

 private:
  std::deque<VrstaCvora> vrste;
  std::map<std::string, VrstaCvora*, std::less<>> poTekstu;
};

// Reads back what ZapisiStablo wrote; nullptr when the text is not a whole
// tree of at most MAKS_DUBINA levels over `operatori`.
Cvor* ProcitajStablo(std::string_view zapis, PrimljeneKonstante& primljene);
