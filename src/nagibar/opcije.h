#pragma once

#include <optional>
#include <string>

// Most searches that -j accepts.
inline constexpr int MAKS_PRETRAGA = 64;
// Searches run without -j: one per core the process may use, at most this many.
inline constexpr int ZADANO_NAJVISE_PRETRAGA = 8;
// The seconds --vrijeme accepts for the whole search: from about a second a
// run up to a day.
inline constexpr int NAJMANJE_VRIJEME = 10;
inline constexpr int NAJVISE_VRIJEME = 86400;

// What the command line asks for. The two input files stay the only
// configuration of the search itself.
struct Opcije {
  // Searches at once; 1 is the search in the program's own process.
  int brojPretraga = 1;
  // The seed of search 0; without it the clock gives one.
  std::optional<unsigned int> sjeme;
  // Seconds of wall time for the whole search; without it each run has the
  // described limits.
  std::optional<int> vrijeme;
  bool pomoc = false;
  bool verzija = false;
};

struct RasclanjeneOpcije {
  Opcije opcije;
  // One line saying what is wrong; empty when the command line is fine.
  std::string greska;
};

// Reads -j N (also -jN), --sjeme S (also --sjeme=S), --vrijeme S (also
// --vrijeme=S), --help and --version.
// `jezgri` is the number of cores the process may use, which sets the
// searches when -j is not given.
RasclanjeneOpcije RasclaniOpcije(int argc, const char* const* argv, int jezgri);

// The usage text of --help.
std::string TekstPomoci();

// The line --version prints.
std::string TekstVerzije();
