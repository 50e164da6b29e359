/*
 * Walks the arguments once from left to right, splits each into a name and an optional value, and
 * stores checked values in the options. The first bad argument ends the walk with a message that
 * main prints. A repeated option overwrites its earlier value, so the last one wins, while help
 * and version only set flags and the walk goes on.
 */
#include "nagibar/opcije.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string_view>

#ifndef NAGIBAR_VERZIJA
#error "NAGIBAR_VERZIJA comes from the project's version in CMakeLists.txt"
#endif

namespace {

constexpr std::string_view SAVJET = " (upute: nagibar --help)";

// A whole decimal number from `najmanje` to `najvise`, without sign or blanks.
template <typename T>
std::optional<T> broj(std::string_view tekst, T najmanje, T najvise) {
  if (tekst.empty() || tekst.front() < '0' || tekst.front() > '9') return std::nullopt;
  unsigned long long v = 0;
  auto [kraj, ec] = std::from_chars(tekst.data(), tekst.data() + tekst.size(), v);
  // from_chars stops at the first non-digit without an error, so 12x is refused only because kraj
  // falls short of the end.
  if (ec != std::errc() || kraj != tekst.data() + tekst.size()) return std::nullopt;
  // Compared in the wide type before narrowing: 4294967297 is refused for an int instead of
  // wrapping to 1.
  if (v < static_cast<unsigned long long>(najmanje) ||
      v > static_cast<unsigned long long>(najvise))
    return std::nullopt;
  return static_cast<T>(v);
}

std::string greska(std::string poruka) { return "nagibar: " + poruka + std::string(SAVJET); }

}  // namespace

RasclanjeneOpcije RasclaniOpcije(int argc, const char* const* argv, int jezgri) {
  RasclanjeneOpcije r;
  // The default when -j is absent: 16 cores give 8 searches, and 0 gives 1.
  r.opcije.brojPretraga = std::clamp(jezgri, 1, ZADANO_NAJVISE_PRETRAGA);
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    std::string_view ime = a;
    std::optional<std::string_view> vrijednost;
    if (a.rfind("--", 0) == 0 && a.find('=') != std::string_view::npos) {
      ime = a.substr(0, a.find('='));
      // With --sjeme= the value is present but empty, so broj refuses it and the next argument is
      // not taken in its place.
      vrijednost = a.substr(a.find('=') + 1);
    } else if (a.rfind("-j", 0) == 0 && a.size() > 2) {
      ime = "-j";
      vrijednost = a.substr(2);
    }
    if (ime == "--help" || ime == "--version") {
      if (vrijednost) return {r.opcije, greska("opcija " + std::string(ime) + " ne prima vrijednost")};
      (ime == "--help" ? r.opcije.pomoc : r.opcije.verzija) = true;
      continue;
    }
    // Checked before a value is fetched, so an unknown name is reported as such and not as lacking
    // a value.
    if (ime != "-j" && ime != "--sjeme" && ime != "--vrijeme") {
      std::string sto = a.rfind("-", 0) == 0 ? "nepoznata opcija '" : "nepoznat argument '";
      return {r.opcije, greska(sto + std::string(a) + "'")};
    }
    if (!vrijednost) {
      if (i + 1 >= argc) return {r.opcije, greska("opciji " + std::string(ime) + " nedostaje vrijednost")};
      // The next argument is taken whatever it looks like: in -j --help the value is --help, which
      // then fails as a number.
      vrijednost = argv[++i];
    }
    if (ime == "-j") {
      std::optional<int> n = broj<int>(*vrijednost, 1, MAKS_PRETRAGA);
      if (!n)
        return {r.opcije, greska("-j treba cijeli broj od 1 do " + std::to_string(MAKS_PRETRAGA) +
                                 ", a zadano je '" + std::string(*vrijednost) + "'")};
      r.opcije.brojPretraga = *n;
    } else if (ime == "--vrijeme") {
      std::optional<int> s = broj<int>(*vrijednost, NAJMANJE_VRIJEME, NAJVISE_VRIJEME);
      if (!s)
        return {r.opcije, greska("--vrijeme treba cijeli broj sekundi od " + std::to_string(NAJMANJE_VRIJEME) +
                                 " do " + std::to_string(NAJVISE_VRIJEME) + ", a zadano je '" +
                                 std::string(*vrijednost) + "'")};
      r.opcije.vrijeme = *s;
    } else {
      std::optional<unsigned int> s =
          broj<unsigned int>(*vrijednost, 0, std::numeric_limits<unsigned int>::max());
      if (!s)
        return {r.opcije, greska("--sjeme treba cijeli broj od 0 do " +
                                 std::to_string(std::numeric_limits<unsigned int>::max()) +
                                 ", a zadano je '" + std::string(*vrijednost) + "'")};
      // A seed of 0 is stored too and differs from an unset one, which the clock replaces.
      r.opcije.sjeme = *s;
    }
  }
  return r;
}

std::string TekstPomoci() {
  // The limits come from the constants the parser checks, but the eight runs, S/8 and S/32 are
  // written out and must follow BROJ_POKRETANJA (8) and DIJELOVA_STAGNACIJE (4): 8 x 4 = 32.
  return "Uporaba: nagibar [-j N] [--sjeme S] [--vrijeme S]\n"
         "Trazi formulu derivacije funkcije iz datoteke ulaz, s operatorima iz datoteke\n"
         "operatori; obje se citaju iz tekuceg direktorija.\n"
         "\n"
         "  -j N        broj istodobnih pretraga, od 1 do " +
         std::to_string(MAKS_PRETRAGA) +
         " (zadano: jedna po jezgri, najvise " + std::to_string(ZADANO_NAJVISE_PRETRAGA) +
         ")\n"
         "  --sjeme S   sjeme generatora, od 0 do " +
         std::to_string(std::numeric_limits<unsigned int>::max()) +
         " (zadano: iz sata); isto sjeme\n"
         "              i isti -j ponavljaju pretragu\n"
         "  --vrijeme S cijela pretraga u najvise oko S sekundi, od " +
         std::to_string(NAJMANJE_VRIJEME) + " do " + std::to_string(NAJVISE_VRIJEME) +
         ": svako od\n"
         "              osam pokretanja traje najvise S/8, a bez poboljsanja S/32 sekundi\n"
         "              (zadano: 40 i 10, do oko 320 ukupno)\n"
         "  --help      ovaj tekst\n"
         "  --version   inacica programa\n";
}

std::string TekstVerzije() { return std::string("nagibar ") + NAGIBAR_VERZIJA + "\n"; }
