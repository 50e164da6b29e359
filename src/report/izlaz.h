#pragma once

class Jedinka;

// Shows j's formula on rows 17 and 18 and writes "ZaGnuplot" and "uzorak".
void Izlaz(const Jedinka* j);
