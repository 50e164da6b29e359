#!/usr/bin/env bash
# Checks that the includes of src/ run down through its rooms (the folders of
# src/): prints every #include "..." that runs from a lower room to a higher
# one and every circle of files that crosses rooms, and exits with 1 if there
# is any. Usage: scripts/slojevi.sh [src-folder]
set -euo pipefail
src="${1:-$(dirname "$0")/../src}"
cd "$src"

# The rooms, lowest first, by what each needs of the others:
#   platform    the screen, the clock, the generator, the signal: needs none;
#   stanje      the program-wide state, read by the input, the search and the
#               report, so it sits below them all;
#   evaluator   fparser's layer;
#   tree        the expression trees, built on the platform's generator;
#   algebra     GiNaC's layer: it is handed a tree and gives back text, so it
#               sits above tree, and reads the evaluator's call names;
#   prilagodba  GSL's layer;
#   ocjena      the score of one tree against the state's sample: the
#               node-by-node evaluation and its memo, both measures, the fit
#               of the terms' coefficients; it knows nothing of populations,
#               so it sits below the search, and below the input, which may
#               build the sample with its measures;
#   input       reads f(x) with the evaluator into the state;
#   evolution   the search: individuals, the population, the step, the run,
#               the front, over trees the score rates;
#   report      the screen and the files, of the search's results;
#   nagibar     the program, which joins them all.
sobe="platform stanje evaluator tree algebra prilagodba ocjena input evolution report nagibar"

popis=$(mktemp)
trap 'rm -f "$popis"' EXIT
find . -type f \( -name '*.h' -o -name '*.cpp' \) | sed 's|^\./||' | LC_ALL=C sort >"$popis"

# One line per include: file, line number, included path as written.
while read -r f; do
  grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$f" |
    sed -E "s|^([0-9]+):[^\"]*\"([^\"]+)\".*|$f \\1 \\2|" || true
done <"$popis" |
  awk -v sobe="$sobe" -v popis="$popis" '
function soba(p) { sub(/\/.*/, "", p); return p }
function bez_nastavka(p) { sub(/\.[^.\/]*$/, "", p); return p }
# Tarjan: strongly connected components of the file graph.
function obidi(v,   i, w) {
  indeks[v] = niz; najnizi[v] = niz; ++niz
  stog[++vrh] = v; na_stogu[v] = 1
  for (i = 1; i <= izlaza[v]; ++i) {
    w = izlaz[v, i]
    if (!(w in indeks)) {
      obidi(w)
      if (najnizi[w] < najnizi[v]) najnizi[v] = najnizi[w]
    } else if (na_stogu[w] && indeks[w] < najnizi[v]) najnizi[v] = indeks[w]
  }
  if (najnizi[v] == indeks[v]) {
    ++komponenti
    do {
      w = stog[vrh--]; na_stogu[w] = 0
      komponenta[w] = komponenti; ++velicina[komponenti]
    } while (w != v)
  }
}
function veza(a, b) {
  if ((a, b) in ima) return
  ima[a, b] = 1
  izlaz[a, ++izlaza[a]] = b
}
BEGIN {
  n = split(sobe, s, " ")
  for (i = 1; i <= n; ++i) red[s[i]] = i
  while ((getline f < popis) > 0) {
    datoteke[++broj] = f
    postoji[f] = 1
  }
  print "Rooms, lowest first: " sobe
  for (i = 1; i <= broj; ++i)
    if (!(soba(datoteke[i]) in red)) {
      print "In no room of the order: " datoteke[i]
      ++greske
    }
}
{
  f = $1; redak = $2; uk = $3
  # Paths are written from src/; a bare name is beside the including file.
  if (uk in postoji) cilj = uk
  else {
    d = f; sub(/[^\/]*$/, "", d)
    cilj = (d uk in postoji) ? d uk : ""
  }
  if (cilj == "") {
    print "Not in src/: " f ":" redak " includes \"" uk "\""
    ++greske
    next
  }
  veza(f, cilj)
  a = soba(f); b = soba(cilj)
  if (a == b) next
  veza("[" a "]", "[" b "]")
  sobni["[" a "]"] = 1; sobni["[" b "]"] = 1
  if ((a in red) && (b in red) && red[b] > red[a]) {
    gore[++gornjih] = "  " f ":" redak ": " a " -> " b " (" cilj ")"
  }
}
END {
  # What a file includes, it calls into: a header leads on to its source.
  for (i = 1; i <= broj; ++i) {
    f = datoteke[i]
    if (f ~ /\.h$/ && (bez_nastavka(f) ".cpp") in postoji) veza(f, bez_nastavka(f) ".cpp")
  }
  print "Includes from a lower room to a higher one: " gornjih + 0
  for (i = 1; i <= gornjih; ++i) print gore[i]
  niz = 0; vrh = 0; komponenti = 0
  for (i = 1; i <= broj; ++i) if (!(datoteke[i] in indeks)) obidi(datoteke[i])
  for (i = 1; i <= n; ++i) if (("[" s[i] "]") in sobni && !(("[" s[i] "]") in indeks)) obidi("[" s[i] "]")

  # Rooms that reach each other through their includes.
  sobnih = 0
  for (k = 1; k <= komponenti; ++k) {
    if (velicina[k] < 2) continue
    r = ""
    for (i = 1; i <= n; ++i) if (komponenta["[" s[i] "]"] == k) r = r " " s[i]
    if (r != "") krug_soba[++sobnih] = r
  }
  print "Circles of rooms: " sobnih
  for (i = 1; i <= sobnih; ++i) print " " krug_soba[i]

  # Files that reach each other, in more than one room.
  krugova = 0
  for (k = 1; k <= komponenti; ++k) {
    if (velicina[k] < 2) continue
    delete u_krugu
    soba_kruga = ""; preko = 0
    for (i = 1; i <= broj; ++i) {
      f = datoteke[i]
      if (komponenta[f] != k) continue
      if (soba_kruga == "") soba_kruga = soba(f)
      else if (soba(f) != soba_kruga) preko = 1
      if (!(soba(f) in u_krugu)) u_krugu[soba(f)] = ""
      u_krugu[soba(f)] = u_krugu[soba(f)] " " substr(f, length(soba(f)) + 2)
    }
    if (!preko) continue
    ++krugova
    kruzni[krugova] = "  " velicina[k] " files:"
    for (i = 1; i <= n; ++i)
      if (s[i] in u_krugu) kruzni[krugova] = kruzni[krugova] "\n    " s[i] ":" u_krugu[s[i]]
  }
  print "Circles of files across rooms (includes, and a header to its source): " krugova
  for (i = 1; i <= krugova; ++i) print kruzni[i]
  exit (greske + gornjih + sobnih + krugova > 0) ? 1 : 0
}'
