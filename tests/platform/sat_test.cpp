/*
 * Sets a fake clock by hand and checks that ProsloVrijeme returns minutes since the given tick
 * count: 90 seconds from 0 give 1.5.
 */
#include "platform/sat.h"

#include <gtest/gtest.h>

#include "podrska/podrska.h"

namespace {

TEST(ProsloVrijeme, IsMinutesAtTheClockRate) {
  LazniSat lazniSat;
  Sat* prije = postaviSat(&lazniSat);
  lazniSat.vrijeme = 90 * TIKOVA_U_SEKUNDI;
  EXPECT_DOUBLE_EQ(ProsloVrijeme(0), 1.5);
  lazniSat.vrijeme = 12.3 * TIKOVA_U_SEKUNDI;
  EXPECT_DOUBLE_EQ(ProsloVrijeme(0.3 * TIKOVA_U_SEKUNDI), 0.2);
  EXPECT_EQ(lazniSat.brojCitanja, 2);
  postaviSat(prije);
}

}  // namespace
