#pragma once

#include <cstdio>

// A result file is written beside its final name and renamed when complete,
// so that a file from an earlier run is replaced whole and never left
// half-written. When it cannot be, one line says so and the program goes on.

// Opens `privremeno` for writing; nullptr when it cannot be created.
std::FILE* OtvoriPrivremenu(const char* privremeno);
// Closes `f` and gives it the name `ime`, or removes it and says so.
void ZatvoriPrivremenu(std::FILE* f, const char* privremeno, const char* ime);
// Says in one line that the result file `ime` could not be written.
void JaviGreskuDatoteke(const char* ime);
