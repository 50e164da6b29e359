#!/usr/bin/env bash
# Feeds the shared readers and checks of the end-to-end tests (zajednicko.sh)
# written outputs and files that a correct program can print but a random
# search gives only now and then: an infinite or exponent deviation, a tuned
# row with both figures, a result without its optional rows, a
# ZaGnuplot without an entry. Each is read as it should be; outputs that a
# correct program cannot print are still refused. The program is not run.
#
# Usage: result_parsing_test.sh <path-to-nagibar> <examples-dir>
set -euo pipefail

source "$(dirname "$0")/zajednicko.sh"

# Runs the command that follows in a subshell, `fail` exiting only from that:
# true when it passed.
prolazi() { ("$@") >/dev/null 2>&1; }

# The result block $1 (the lines after the sentence) as the output of a run.
izlaz() {
  printf 'Nagibar funkcija\nGotovo! Najbolja nadena funkcija:\n%s' "$1" >"$dir/izlaz"
}

# 1. Result blocks: the block | formula | sazeto | dotjerano | its Kazna |
# its Srednje | derivacija ("\n" between the lines, as printf %b reads them).
slucajevi=(
  '(x)+(x)\nSazeto: 2*x\nTocna derivacija: 2*x (jednako)\n|(x)+(x)|2*x||||2*x (jednako)'
  '(x)*(x)\nSazeto: x^2\nDotjerano: 2*x (Kazna: 1.5e-05, Srednje: 3.2e-27)\nTocna derivacija: 2*x (najvece odstupanje: inf)\n|(x)*(x)|x^2|2*x|1.5e-05|3.2e-27|2*x (najvece odstupanje: inf)'
  '(x)+(-0.500000)\nSazeto: -0.5+x\nDotjerano: -0.49+x (Kazna: 0, Srednje: 0)\nTocna derivacija: 1 (najvece odstupanje: 1.5)\n|(x)+(-0.500000)|-0.5+x|-0.49+x|0|0|1 (najvece odstupanje: 1.5)'
  '(x)/((x)-(x))\n|(x)/((x)-(x))|||||'
)
for slucaj in "${slucajevi[@]}"; do
  IFS='|' read -r blok f s d dk ds t <<<"$slucaj"
  izlaz "$(printf '%b' "$blok")"$'\n'
  procitaj_formulu "$dir/izlaz"
  [ "$formula|$sazeto|$dotjerano|$dotjerano_kazna|$dotjerano_srednje|$derivacija" = "$f|$s|$d|$dk|$ds|$t" ] ||
    fail "read '$formula|$sazeto|$dotjerano|$dotjerano_kazna|$dotjerano_srednje|$derivacija' from: $blok"
done
# The front after the rows: read, its rows counted.
izlaz $'(x)+(x)\nSazeto: 2*x\nTocna derivacija: 2*x (jednako)\nFronta (najmanja Kazna za broj cvorova):\nCvorova:    1  Kazna: 33.25         Srednje: 33.3333       x (najvece odstupanje: 1)\nCvorova:    3  Kazna: 0             Srednje: 0             2*x (jednako)  <- preporucena\n'
procitaj_formulu "$dir/izlaz"
[ "$formula|$sazeto|$derivacija|$fronta_redaka" = "(x)+(x)|2*x|2*x (jednako)|2" ] ||
  fail "read '$formula|$sazeto|$derivacija|$fronta_redaka' from a result with its front"
izlaz $'(x)+(x)\nSazeto: 2*x\nFronta (najmanja Kazna za broj cvorova):\nKazna: 0 2*x\n'
! prolazi procitaj_formulu "$dir/izlaz" || fail "a front row without its node count was read"
izlaz $'(x)+(x)\nSazeto: 2*x\nFronta (najmanja Kazna za broj cvorova):\nCvorova:    3  Kazna: 0             2*x\n'
! prolazi procitaj_formulu "$dir/izlaz" || fail "a front row without its score by interval means was read"
izlaz $'(x)*(x)\nSazeto: x^2\nDotjerano: 2*x (Kazna: 1.5e-05)\n'
! prolazi procitaj_formulu "$dir/izlaz" || fail "a tuned row without its score by interval means was read"
izlaz $'x x\nSazeto: 2*x\n'
! prolazi procitaj_formulu "$dir/izlaz" || fail "a formula with a blank was read"
izlaz $'(x)+(x)\nTocna derivacija: 2*x (jednako)\nSazeto: 2*x\n'
! prolazi procitaj_formulu "$dir/izlaz" || fail "rows out of order were read"
echo "ok: ${#slucajevi[@]} result blocks and one with its front read, 5 malformed ones refused"

# 2. The derivative row: whatever %.2g prints for the largest deviation.
for odstupanje in 0.42 1e+02 3.2e-05 inf 7; do
  prolazi provjeri_derivaciju "1.99*x" "2*x (najvece odstupanje: $odstupanje)" "2*x" ||
    fail "the deviation $odstupanje was refused"
done
prolazi provjeri_derivaciju "2*x" "2*x (jednako)" "2*x" || fail "an equal result was refused"
! prolazi provjeri_derivaciju "2*x" "2*x (najvece odstupanje: 0)" "2*x" ||
  fail "an equal result with a deviation was accepted"
! prolazi provjeri_derivaciju "1.99*x" "2*x (jednako)" "2*x" ||
  fail "an unequal result said to be equal was accepted"
! prolazi provjeri_derivaciju "1.99*x" "2*x (najvece odstupanje: )" "2*x" ||
  fail "an empty deviation was accepted"
echo "ok: the derivative row"

# 3. The tuned row's figures: numbers, none negative.
dotjerano="2*x"
for par in "99.0002 3e-27" "0 0" "1.5e-05 1.2e+02"; do
  read -r dotjerano_kazna dotjerano_srednje <<<"$par"
  prolazi provjeri_dotjerano || fail "figures $par refused"
done
for par in "-1 0" "0 -2e-05"; do
  read -r dotjerano_kazna dotjerano_srednje <<<"$par"
  ! prolazi provjeri_dotjerano || fail "figures $par accepted"
done
echo "ok: the tuned row's figures"

# 4. ZaGnuplot: none kept (empty), and entries each 1 % better at the six
# decimals written.
w="$dir/zg"
mkdir "$w"
: >"$w/ZaGnuplot"
provjeri_zagnuplot "$w"
[ "$k" -eq 0 ] && [ -z "$zadnja" ] || fail "an empty ZaGnuplot read as $k entries"
zapisi_zagnuplot "$w" '(x)+(x)' 'x'
sed -i 's/dobrota = [0-9.]*/dobrota = 100.000000/; 5s/dobrota = [0-9.]*/dobrota = 99.000000/' "$w/ZaGnuplot"
provjeri_zagnuplot "$w"
[ "$k" -eq 2 ] && [ "$zadnja" = x ] && [ "$zadnja_dobrota" = 99.000000 ] ||
  fail "ZaGnuplot read as $k entries, the last '$zadnja' ($zadnja_dobrota)"
sed -i '5s/dobrota = [0-9.]*/dobrota = 99.000100/' "$w/ZaGnuplot"
! prolazi provjeri_zagnuplot "$w" || fail "an entry less than 1 % better was accepted"
echo "ok: ZaGnuplot with no entry and with entries"
