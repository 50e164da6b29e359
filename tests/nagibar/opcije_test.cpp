/*
 * Checks how a command line becomes options, and the version and help texts. A helper puts the
 * program name in front of each argument list and passes the core count in, so results don't
 * depend on the machine. Accepted input is judged by the option fields, refused input by the text
 * in greska, which stays empty on success. Limits are tested from both sides: the last accepted
 * value in one test, the first refused one in the fault table.
 */
#include "nagibar/opcije.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

RasclanjeneOpcije rasclani(std::vector<const char*> argumenti, int jezgri = 4) {
  // The vector is the helper's own copy, so the callers' tables stay unchanged. An empty list
  // gives a count of 1. No null pointer follows the last argument, so the parser has to go by the
  // count.
  argumenti.insert(argumenti.begin(), "nagibar");
  return RasclaniOpcije(static_cast<int>(argumenti.size()), argumenti.data(), jezgri);
}

// The searches: one per core up to eight without -j, what -j says otherwise.
TEST(RasclaniOpcije, SearchesComeFromTheCoresOrFromJ) {
  struct Slucaj {
    std::vector<const char*> argumenti;
    int jezgri;
    int pretraga;
  } slucajevi[] = {
      {{}, 1, 1},
      {{}, 4, 4},
      {{}, 15, 8},
      {{"-j", "1"}, 15, 1},
      {{"-j3"}, 1, 3},
      {{"-j", "64"}, 2, 64},
  };
  for (const Slucaj& s : slucajevi) {
    RasclanjeneOpcije r = rasclani(s.argumenti, s.jezgri);
    EXPECT_EQ(r.greska, "");
    EXPECT_EQ(r.opcije.brojPretraga, s.pretraga);
  }
}

TEST(RasclaniOpcije, TheSeedTakesEveryUnsignedValueInBothForms) {
  // The seed is optional, which keeps an absent seed apart from a given 0.
  EXPECT_FALSE(rasclani({}).opcije.sjeme.has_value());
  EXPECT_EQ(rasclani({"--sjeme", "0"}).opcije.sjeme, 0u);
  EXPECT_EQ(rasclani({"--sjeme=4294967295"}).opcije.sjeme, 4294967295u);
  // The separate form uses up two arguments: 17 goes to the seed and parsing resumes at -j.
  RasclanjeneOpcije r = rasclani({"--sjeme", "17", "-j", "2"});
  EXPECT_EQ(r.opcije.sjeme, 17u);
  EXPECT_EQ(r.opcije.brojPretraga, 2);
  EXPECT_TRUE(rasclani({"--help"}).opcije.pomoc);
  EXPECT_TRUE(rasclani({"--version"}).opcije.verzija);
}

TEST(RasclaniOpcije, TheBudgetTakesTenSecondsToADayInBothForms) {
  EXPECT_FALSE(rasclani({}).opcije.vrijeme.has_value());
  EXPECT_EQ(rasclani({"--vrijeme", "10"}).opcije.vrijeme, 10);
  EXPECT_EQ(rasclani({"--vrijeme=86400"}).opcije.vrijeme, 86400);
  RasclanjeneOpcije r = rasclani({"-j", "2", "--vrijeme", "30", "--sjeme", "5"});
  EXPECT_EQ(r.greska, "");
  EXPECT_EQ(r.opcije.vrijeme, 30);
  EXPECT_EQ(r.opcije.brojPretraga, 2);
  EXPECT_EQ(r.opcije.sjeme, 5u);
}

// Every fault of the command line: one line naming it, and nothing to run.
TEST(RasclaniOpcije, EveryFaultIsOneLineThatNamesIt) {
  struct Slucaj {
    std::vector<const char*> argumenti;
    // Only a part of the message, so a row may give just its distinctive end.
    const char* ocekivano;
  } slucajevi[] = {
      {{"-x"}, "nepoznata opcija '-x'"},
      {{"--jobs=3"}, "nepoznata opcija '--jobs=3'"},
      {{"ulaz"}, "nepoznat argument 'ulaz'"},
      {{"-j"}, "opciji -j nedostaje vrijednost"},
      {{"--sjeme"}, "opciji --sjeme nedostaje vrijednost"},
      {{"-j", "0"}, "-j treba cijeli broj od 1 do 64, a zadano je '0'"},
      {{"-j", "65"}, "-j treba cijeli broj od 1 do 64, a zadano je '65'"},
      {{"-j", "-1"}, "-j treba cijeli broj od 1 do 64, a zadano je '-1'"},
      {{"-j", "2x"}, "-j treba cijeli broj od 1 do 64, a zadano je '2x'"},
      {{"-j", ""}, "-j treba cijeli broj od 1 do 64, a zadano je ''"},
      {{"-j", "99999999999999999999"}, "a zadano je '99999999999999999999'"},
      {{"--sjeme", "4294967296"}, "--sjeme treba cijeli broj od 0 do 4294967295"},
      {{"--sjeme", "+5"}, "--sjeme treba cijeli broj"},
      {{"--sjeme= 5"}, "--sjeme treba cijeli broj"},
      {{"--vrijeme"}, "opciji --vrijeme nedostaje vrijednost"},
      {{"--vrijeme", "9"}, "--vrijeme treba cijeli broj sekundi od 10 do 86400, a zadano je '9'"},
      {{"--vrijeme=86401"}, "--vrijeme treba cijeli broj sekundi od 10 do 86400, a zadano je '86401'"},
      {{"--vrijeme", "0"}, "a zadano je '0'"},
      {{"--vrijeme", "-30"}, "a zadano je '-30'"},
      {{"--vrijeme", "30.5"}, "a zadano je '30.5'"},
      {{"--vrijeme", "30s"}, "a zadano je '30s'"},
      {{"--vrijeme", ""}, "a zadano je ''"},
      {{"--vrijeme", "99999999999999999999"}, "a zadano je '99999999999999999999'"},
      {{"--vrijeme=", "30"}, "--vrijeme treba cijeli broj sekundi"},
      {{"--help=1"}, "opcija --help ne prima vrijednost"},
  };
  for (const Slucaj& s : slucajevi) {
    // An option takes the next argument even if it starts with a dash: -j -1 is a bad value, not
    // an unknown option. An empty value after = still counts as given, so "--vrijeme=" followed by
    // 30 gets the range message.
    RasclanjeneOpcije r = rasclani(s.argumenti);
    SCOPED_TRACE(s.ocekivano);
    // rfind from position 0 can match only at the start, so this tests the prefix.
    EXPECT_EQ(r.greska.rfind("nagibar: ", 0), 0u) << r.greska;
    EXPECT_NE(r.greska.find(s.ocekivano), std::string::npos) << r.greska;
    EXPECT_EQ(r.greska.find('\n'), std::string::npos) << r.greska;
  }
}

TEST(RasclaniOpcije, TheVersionLineCarriesTheProjectsVersion) {
  // The version text carries its own line end, unlike greska.
  EXPECT_EQ(TekstVerzije(), std::string("nagibar ") + NAGIBAR_VERZIJA_TESTA + "\n");
  EXPECT_NE(TekstPomoci().find("-j N"), std::string::npos);
  EXPECT_NE(TekstPomoci().find("--sjeme S"), std::string::npos);
  EXPECT_NE(TekstPomoci().find("--vrijeme S"), std::string::npos);
}

}  // namespace
