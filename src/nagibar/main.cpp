#include "nagibar/program.h"

int main() { return Pokreni(); }
