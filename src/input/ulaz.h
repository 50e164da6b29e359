#pragma once

#include <cstddef>
#include <string>

// Results of parsiraj.
enum : int {
  PARSIRAJ_USPJEH = 0,          // uzorak and Amplituda are set
  PARSIRAJ_NEISPRAVNA = 1,      // the text of f(x) cannot be parsed
  PARSIRAJ_NEIZRACUNLJIVA = 2,  // f has no finite value at a sampled abscissa
  PARSIRAJ_INTERVAL = 3,        // the interval cannot give its samples (ProvjeriInterval)
};

// Each input file must be shorter than its limit, far above any real input
// (all nine operator names take 27 bytes, a function of a few hundred
// kilobytes is absurd, and nesting beyond 2000 levels is refused anyway);
// reading stops at the limit, so that a file that never ends (a link to
// /dev/zero) costs no more.
inline constexpr std::size_t NAJVECA_DATOTEKA_OPERATORI = 64 * 1024;
inline constexpr std::size_t NAJVECA_DATOTEKA_ULAZ = 1024 * 1024;

// Reads "operatori" and "ulaz" and builds the derivative sample; on any fault
// prints one sentence at the cursor, with at most one more line that says
// what to fix (the text of f with a caret under the fault takes two), and
// ends the program with status 1.
void Ulaz();

// What Ulaz does, without ending the program: false on a fault, with what
// Ulaz would print in `poruka`. Sets TekstFunkcije on success: the whole text
// after the two bounds of "ulaz", without the white space around it.
bool ProcitajUlaz(std::string& poruka);

// Samples f over [DonjaGranica, GornjaGranica] and builds uzorak and
// Amplituda. On PARSIRAJ_NEIZRACUNLJIVA the abscissa goes to *xGreske, on
// PARSIRAJ_NEISPRAVNA the position of the first fault in `tekst` to
// *pozicijaGreske.
int parsiraj(std::string tekst, double* xGreske = nullptr, int* pozicijaGreske = nullptr);

// Checks the interval before sampling: it must give 101 samples of f whose
// abscissae and midpoints strictly increase inside it. The message to print,
// with a hint when the step is too fine for the size of the bounds, or empty
// when fine.
std::string ProvjeriInterval(double donja, double gornja);
