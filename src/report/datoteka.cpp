/*
 * Completes a result file by renaming its temporary, or deletes that and reports the failure.
 */
#include "report/datoteka.h"

#include "platform/konzola.h"

std::FILE* OtvoriPrivremenu(const char* privremeno) { return std::fopen(privremeno, "w"); }

void ZatvoriPrivremenu(std::FILE* f, const char* privremeno, const char* ime) {
  bool ok = std::ferror(f) == 0;
  // Closing flushes the buffer, so a write error may show only here.
  ok = std::fclose(f) == 0 && ok;
  if (ok && std::rename(privremeno, ime) == 0) return;
  std::remove(privremeno);
  JaviGreskuDatoteke(ime);
}

void JaviGreskuDatoteke(const char* ime) { ispisi("Datoteku %s nije moguce zapisati!\n", ime); }
