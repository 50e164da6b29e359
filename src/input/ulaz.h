#pragma once

#include <string>

// Results of parsiraj.
enum : int {
  PARSIRAJ_USPJEH = 0,       // uzorak and Amplituda are set
  PARSIRAJ_NEISPRAVNA = 1,   // the text of f(x) cannot be parsed
  PARSIRAJ_NEIZRACUNLJIVA = 2,  // f has no finite value at a sampled abscissa
  PARSIRAJ_INTERVAL = 3,     // the sampling would not end within a sane count
};

// Most samples of f an interval may yield.
inline constexpr int MAKS_UZORAKA = 10000;

// Reads "operatori" and "ulaz" and builds the derivative sample; on any fault
// prints one sentence at the cursor and ends the program with status 1.
void Ulaz();

// What Ulaz does, without ending the program: false on a fault, with the
// sentence Ulaz would print in `poruka`.
bool ProcitajUlaz(std::string& poruka);

// Samples f over [DonjaGranica, GornjaGranica] and builds uzorak and
// Amplituda. On PARSIRAJ_NEIZRACUNLJIVA the abscissa goes to *xGreske.
int parsiraj(std::string tekst, double* xGreske = nullptr);

// Checks the interval before sampling; the message to print, or null when fine.
const char* ProvjeriInterval(double donja, double gornja);
