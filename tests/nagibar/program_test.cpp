#include "nagibar/program.h"

#include <gtest/gtest.h>

#include "evolution/jedinka.h"
#include "input/ulaz.h"
#include "nagibar/stanje.h"
#include "platform/prekid.h"
#include "podrska/podrska.h"

namespace {

class ProgramTest : public NagibarTest {};

// The interrupt that ends the search does not also cut the tuning of the
// result that its output shows: only a further one does.
TEST_F(ProgramTest, AnInterruptDuringTheSearchStillTunesTheResult) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  PrivremeniDirektorij dir;
  DonjaGranica = 0;
  GornjaGranica = 1;
  ASSERT_EQ(parsiraj("x^3"), PARSIRAJ_USPJEH);
  MeduRezultati.push_back(new Jedinka(op("*", {k("2.900000"), op("*", {x(), x()})})));
  EXPECT_EXIT(
      {
        KonzolaNaStderr stderrKonzola;
        postaviKonzolu(&stderrKonzola);
        prekidZatrazen = 1;
        ProvjeriPrekid();
      },
      ::testing::ExitedWithCode(1),
      "Sazeto: 2\\.9\\*x\\^2\n.*Dotjerano: 3\\.00004\\*x\\^2 \\(Kazna: ");
}

}  // namespace
