#pragma once

class Jedinka;

// Shows j's formula on rows 17 and 18, below it the formula simplified and
// the exact derivative of f, and writes "ZaGnuplot" and "uzorak".
void Izlaz(const Jedinka* j);
