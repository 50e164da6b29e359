// Cases the fuzzing of the input found, and the reading that returns its
// fault instead of ending the program.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "input/ulaz.h"
#include "podrska/podrska.h"
#include "stanje/stanje.h"

namespace {

class ParsirajRubovi : public NagibarTest {};

// Every quotient of 1.75e308*(2x-1) on [0, 1] overflows to +inf, and their
// range inf - inf is NaN: Amplituda must still get its floor, the display
// divides by it.
TEST_F(ParsirajRubovi, QuotientsThatAllOverflowAlikeStillGiveTheAmplitudeFloor) {
  struct Slucaj {
    const char* f;
    double amplituda;
  } slucajevi[] = {
      {"1.75e308*(2*x-1)", 1e-6},                      // every quotient +inf
      {"-1.75e308*(2*x-1)", 1e-6},                     // every quotient -inf
      {"1.75e308*cos(x*314.159265358979)", HUGE_VAL},  // +inf and -inf: an infinite range
  };
  for (const Slucaj& s : slucajevi) {
    DonjaGranica = 0;
    GornjaGranica = 1;
    ASSERT_EQ(parsiraj(s.f), PARSIRAJ_USPJEH) << s.f;
    ASSERT_EQ(uzorak.size(), 100u);
    EXPECT_EQ(Amplituda, s.amplituda) << s.f;
  }
}

class ProcitajUlazTest : public NagibarTest {};

TEST_F(ProcitajUlazTest, ReturnsTheSentenceUlazWouldPrintAndLeavesNoSample) {
  struct Slucaj {
    const char* operatori;  // null: no such file
    const char* ulaz;       // null: no such file
    const char* poruka;
  } slucajevi[] = {
      {nullptr, "0 1 x", "Ne postoji datoteka operatori!\n"},
      {"+", nullptr, "Ne postoji datoteka ulaz!\n"},
      {"", "0 1 x", "Datoteka operatori ne navodi nijedan operator!\n"},
      {"+", "", "Datoteka ulaz nije potpuna!\n"},
      {"+", "0 1", "Datoteka ulaz nije potpuna!\n"},
      {"+", "1 0 x", "Interval u datoteci ulaz nije ispravan!\n"},
      {"+", "0 1 x^^2", "Funkcija u datoteci ulaz nije ispravna!\nx^^2\n  ^\n"},
      {"+", "-2 -1 log(x)", "Funkcija se ne moze izracunati za x = -2.000000!\n"},
  };
  for (const Slucaj& s : slucajevi) {
    PrivremeniDirektorij dir;
    if (s.operatori) dir.zapisi("operatori", s.operatori);
    if (s.ulaz) dir.zapisi("ulaz", s.ulaz);
    operatori.clear();
    std::string poruka;
    EXPECT_FALSE(ProcitajUlaz(poruka));
    EXPECT_EQ(poruka, s.poruka);
    EXPECT_TRUE(uzorak.empty());
    EXPECT_TRUE(konzola.zapis.empty()) << "only Ulaz prints";
  }
}

TEST_F(ProcitajUlazTest, SucceedsWithoutAMessage) {
  PrivremeniDirektorij dir;
  dir.zapisi("operatori", "+ *");
  dir.zapisi("ulaz", "0 1 x^2");
  std::string poruka;
  EXPECT_TRUE(ProcitajUlaz(poruka));
  EXPECT_EQ(poruka, "");
  EXPECT_EQ(operatori.size(), 2u);
  EXPECT_EQ(uzorak.size(), 100u);
}

}  // namespace
