#!/usr/bin/env bash
# Runs scripts/plot.sh with real gnuplot: on the files of a real run of
# examples/kvadrat and of examples/polinom with eight searches, and on small
# pairs written here with fitted constants of every printed form and with
# formulas that have no real value at some points or at none. Checks the PDF's pages (one
# per improvement, oldest first, titled with its caption), that the PNG is
# an image of 800x600 with the sample's points and the latest curve (none
# for a formula without a real value), and that neither input file changes. Then directories
# without results and malformed files, some of them trying to make gnuplot
# run a command: one line, a status other than 0, nothing written or run.
#
# Usage: plot_test.sh <path-to-nagibar> <examples-dir>
set -euo pipefail

source "$(dirname "$0")/zajednicko.sh"
primjeri=$(realpath "$2")
plot=$(realpath "$(dirname "$0")/../../scripts/plot.sh")

command -v gnuplot >/dev/null || fail "gnuplot is not installed (scripts/setup.sh installs it)"
command -v pdfinfo >/dev/null && command -v pdftotext >/dev/null ||
  fail "pdfinfo and pdftotext are not installed (scripts/setup.sh installs poppler-utils)"

# Pixels of the colours plot.sh draws the curve and the sample with (#9400d3
# and #009e73), in the PNG $1: sets `krivulja` and `tocke`. gnuplot decodes the whole image (a
# truncated or broken one fails) and gives its extent in pixel centres:
# sets `velicina`.
procitaj_png() {
  local tablica=$1.txt
  gnuplot -e "set table '$tablica'; plot '$1' binary filetype=png with rgbimage;
    print sprintf('%dx%d', GPVAL_DATA_X_MAX + 0.5, GPVAL_DATA_Y_MAX + 0.5)" >"$1.size" 2>&1 ||
    fail "$1 cannot be read as an image: $(cat "$1.size")"
  velicina=$(cat "$1.size")
  read -r krivulja tocke < <(awk 'NF == 7 && $3 == 148 && $4 == 0 && $5 == 211 { k++ }
    NF == 7 && $3 == 0 && $4 == 158 && $5 == 115 { t++ } END { print k + 0, t + 0 }' "$tablica")
}

# The key alone shows a short piece of the curve; a curve across the plot
# has more pixels of its colour than this.
KRIVULJA_PIKSELA=100

# Plots $1 (through the default directory, the current one, when $2 is
# "here"), which holds k entries ($k): status 0, a PDF of k pages whose page
# i is titled with caption i, a PNG of 800x600 with the sample's points,
# and both input files unchanged. The latest formula's curve is in the PNG
# when $3 is "drawn", and left out when it is "none" (no real value).
plot_ok() {
  local w=$1 i caption
  cp "$w/ZaGnuplot" "$w.ZaGnuplot"
  cp "$w/uzorak" "$w.uzorak"
  if [ "$2" = here ]; then
    (cd "$w" && "$plot") >"$w.plot" 2>&1 || fail "$w: plot.sh failed: $(cat "$w.plot")"
  else
    "$plot" "$w" >"$w.plot" 2>&1 || fail "$w: plot.sh failed: $(cat "$w.plot")"
  fi
  cmp -s "$w/ZaGnuplot" "$w.ZaGnuplot" || fail "$w: plot.sh changed ZaGnuplot"
  cmp -s "$w/uzorak" "$w.uzorak" || fail "$w: plot.sh changed uzorak"

  # One page more, the last, for a front with rows.
  local stranica=$k
  [ ! -s "$w/Fronta" ] || stranica=$((k + 1))
  [ "$(pdfinfo "$w/ZaGnuplot.pdf" | awk '/^Pages:/ { print $2 }')" = "$stranica" ] ||
    fail "$w: the PDF does not have $stranica pages: $(pdfinfo "$w/ZaGnuplot.pdf" 2>&1 | grep Pages)"
  if [ "$stranica" -gt "$k" ]; then
    pdftotext -f "$stranica" -l "$stranica" "$w/ZaGnuplot.pdf" - >"$w.fronta"
    grep -qxF "Fronta: najmanja Kazna za broj cvorova" "$w.fronta" ||
      fail "$w: the last page of the PDF is not the front's"
    grep -qxF "broj cvorova" "$w.fronta" || fail "$w: the front's page has no axis of node counts"
    grep -qxF Kazna "$w.fronta" && grep -qxF Srednje "$w.fronta" ||
      fail "$w: the front's page does not draw both figures"
    if grep -q $'\tpreporucena$' "$w/Fronta"; then
      grep -qxF preporucena "$w.fronta" || fail "$w: the front's page does not mark the recommended row"
    fi
    if grep -q $'\tjednako\(\t\|$\)' "$w/Fronta"; then
      grep -qxF jednako "$w.fronta" || fail "$w: the front's page does not mark the row equal to the derivative"
    fi
    # The log axis in powers of ten, not in decimals.
    ! grep -q '^0\.0000' "$w.fronta" || fail "$w: the front's log axis is labelled in decimals"
  fi
  for ((i = 1; i <= k; i++)); do
    caption=$(sed -n "$((3 * i - 1))p" "$w/ZaGnuplot" | sed 's/^pause -1 " //; s/ " $//')
    pdftotext -f "$i" -l "$i" "$w/ZaGnuplot.pdf" - | grep -qxF "$caption" ||
      fail "$w: page $i of the PDF is not titled '$caption'"
  done

  procitaj_png "$w/ZaGnuplot.png"
  [ "$velicina" = 800x600 ] || fail "$w: the PNG is $velicina, not 800x600"
  [ "$tocke" -gt 0 ] || fail "$w: the PNG shows no point of the sample"
  if [ "$3" = drawn ]; then
    [ "$krivulja" -ge "$KRIVULJA_PIKSELA" ] || fail "$w: the PNG shows no curve ($krivulja pixels of its colour)"
  else
    [ "$krivulja" -lt "$KRIVULJA_PIKSELA" ] ||
      fail "$w: the PNG shows a curve of a formula with no real value ($krivulja pixels of its colour)"
  fi
}

# 1. A real run of examples/kvadrat, to its end; again when its first random
# individual was already exact and nothing was kept.
for pokusaj in 1 2 3; do
  pricekaj_novu_sekundu
  w="$dir/kvadrat$pokusaj"
  mkdir "$w"
  cp "$primjeri/kvadrat/operatori" "$primjeri/kvadrat/ulaz" "$w/"
  pokreni_do_kraja "$w"
  [ "$status" -eq 0 ] || fail "the run of kvadrat ended with status $status"
  [ -s "$w/Fronta" ] || fail "the run of kvadrat wrote no front"
  provjeri_zagnuplot "$w"
  [ "$k" -gt 0 ] && break
  echo "note: the first random individual was exact, nothing to plot; trying again"
done
[ "$k" -gt 0 ] || fail "three runs of kvadrat kept no improvement"
plot_ok "$w" here drawn
echo "real run: $k improvements, $k pages, the front's and the PNG"

# 1b. A real run of examples/polinom with eight searches, six of which fit
# coefficients and write them as their shortest exact decimals.
pricekaj_novu_sekundu
w="$dir/polinom8"
mkdir "$w"
cp "$primjeri/polinom/operatori" "$primjeri/polinom/ulaz" "$w/"
OPCIJE="-j 8" pokreni_do_kraja "$w"
[ "$status" -eq 0 ] || fail "the run of polinom with -j 8 ended with status $status"
provjeri_zagnuplot "$w"
[ "$k" -gt 0 ] || fail "the run of polinom with -j 8 kept no improvement"
plot_ok "$w" here drawn
echo "real run with -j 8: $k improvements, $k pages, the front's and the PNG"

# 2. A pair written here: the formulas have no real value at some points (a
# division by zero at x = 0, logarithms and powers of negative numbers) or,
# the latest, at none; every one still gets its page.
w="$dir/pisani"
mkdir "$w"
for ((i = 0; i <= 10; i++)); do printf '%d.%d00000 %d.%d00000\n' $((i / 10)) $((i % 10)) $((i / 5)) $((2 * i % 10)); done >"$w/uzorak"
formule=(
  '(x)/((x)-(0.500000))'
  '(log((x)-(0.500000)))*((-2.000000)**(x))'
  '(sin((x)**(-1.000000)))+(cos(x))'
  '((x)*(2.000000))-(log(x))'
  'log((-1.000000)-(exp(x)))'
)
zapisi_zagnuplot "$w" "${formule[@]}"
k=${#formule[@]}
plot_ok "$w" argument none
echo "written pair: $k pages and the PNG"
# With a front beside them, an exact fit among its rows.
printf '1\t153.25\t153.5\tx\n5\t0.5\t0.25\t2*x+sin(x)\tpreporucena\n9\t1.5e-06\t0\t2*x+sin(x)^2\tjednako\n11\t1e-06\t0\t2*x+sin(x)^2+0*x\n' >"$w/Fronta"
plot_ok "$w" argument none
echo "written pair with a front: $k pages, the front's and the PNG"
rm "$w/Fronta"

# Fitted constants in every form the program prints them: the shortest
# exact decimals, whole numbers (gnuplot must not divide them as integers:
# log of 1/2 has a value, log of 0 has none, so the latest curve is drawn
# only where they are read as reals), 0 and -0, one too large for an
# integer, and exponents; a Fronta with figures in %.17g's forms.
w="$dir/prilagodeni"
mkdir "$w"
cp "$dir/pisani/uzorak" "$w/"
formule=(
  '((0.00365803232874331)*(x))+((-1.9999999999986773)*((x)**(3.000000)))'
  '((0)*(sin(x)))+((-0)-((12)*(x)))'
  '((10000000000000000905969664)*(x))-(1e-05)'
  '((2.5e+10)*((x)**(2)))+((-3.5E-3)*(x))'
  '(log((1)/(2)))*(x)'
)
zapisi_zagnuplot "$w" "${formule[@]}"
k=${#formule[@]}
printf '1\t0\t-0\tx\n3\t2.5e+10\t1e-05\t2*x\tjednako\tpreporucena\n5\t1.2345678901234567e-300\t0.00365803232874331\t2*x+sin(x)\n' >"$w/Fronta"
plot_ok "$w" argument drawn
echo "fitted constants of every printed form: $k pages, the front's and the PNG"
w="$dir/pisani"

# 3. No result files, or malformed ones: one line naming the fault, a status
# other than 0, no PDF or PNG, and none of the commands tried run (each
# would leave a file). The files are the pair above with one change.
dobar=$w
# The contents of the result files in $1, those that exist.
sadrzaj() { (cd "$1" && cat ZaGnuplot uzorak 2>/dev/null || true) | cksum; }
# Writes into $2 the files of case $1.
pripremi() {
  local w=$2 f=$2/ZaGnuplot
  case $1 in
    "no files") return ;;
    "no uzorak") cp "$dobar/ZaGnuplot" "$w/" && return ;;
    "no ZaGnuplot") cp "$dobar/uzorak" "$w/" && return ;;
  esac
  cp "$dobar/ZaGnuplot" "$dobar/uzorak" "$w/"
  case $1 in
    "no improvement") : >"$f" ;;
    "a call of system") sed -i '1s/, .*/, system("touch pokrenuto")/' "$f" ;;
    "a command after the formula") sed -i '7s/$/; system("touch pokrenuto")/' "$f" ;;
    "backquotes") sed -i '13s/exp(x)/`touch pokrenuto`/' "$f" ;;
    "a shell line") sed -i '3s/^$/!touch pokrenuto/' "$f" ;;
    "an unbalanced formula") sed -i '7s/)$//' "$f" ;;
    "a caption out of order") sed -i '5s|2/5|3/5|' "$f" ;;
    "a lost line") sed -i '14d' "$f" ;;
    "a word in uzorak") sed -i '6s/ .*/ `touch pokrenuto`/' "$w/uzorak" ;;
    "abscissas that do not increase") tac "$dobar/uzorak" >"$w/uzorak" ;;
    "a command in Fronta") printf '3\t1e-3\t1e-3\t2*x\n5\t1e-4\t1e-4`touch pokrenuto`\t2*x+1\n' >"$w/Fronta" ;;
    "a Fronta without Srednje") printf '3\t1e-3\t2*x\n' >"$w/Fronta" ;;
    "a number with two points") sed -i '1s/0\.500000/0.5.1/' "$f" ;;
    "an exponent without digits") sed -i '1s/0\.500000/1e/' "$f" ;;
    "a hexadecimal constant") sed -i '1s/0\.500000/0x1p-1/' "$f" ;;
    "a word after the formula") printf '3\t1e-3\t1e-3\t2*x\tsystem\n' >"$w/Fronta" ;;
  esac
}
slucajevi=(
  "no files" "holds no result files"
  "no uzorak" "holds no result files"
  "no ZaGnuplot" "holds no result files"
  "no improvement" "ZaGnuplot holds no improvement"
  "a call of system" "ZaGnuplot is malformed: line 1 is not a plot"
  "a command after the formula" "ZaGnuplot is malformed: line 7 is not a plot"
  "backquotes" "ZaGnuplot is malformed: line 13 is not a plot"
  "a shell line" "ZaGnuplot is malformed: line 3 is not empty"
  "an unbalanced formula" "ZaGnuplot is malformed: line 7 is not a plot"
  "a caption out of order" "ZaGnuplot is malformed: line 5 is not the pause of improvement 2/5"
  "a lost line" "ZaGnuplot is malformed: 14 lines"
  "a word in uzorak" "uzorak is malformed: line 6"
  "abscissas that do not increase" "uzorak is malformed: its abscissas do not increase"
  "a command in Fronta" "Fronta is malformed: line 2"
  "a Fronta without Srednje" "Fronta is malformed: line 1"
  "a word after the formula" "Fronta is malformed: line 1"
  "a number with two points" "ZaGnuplot is malformed: line 1 is not a plot"
  "an exponent without digits" "ZaGnuplot is malformed: line 1 is not a plot"
  "a hexadecimal constant" "ZaGnuplot is malformed: line 1 is not a plot"
)
for ((i = 0; i < ${#slucajevi[@]}; i += 2)); do
  ime=${slucajevi[i]}
  w="$dir/los$((i / 2))"
  mkdir "$w"
  pripremi "$ime" "$w"
  prije=$(sadrzaj "$w")
  status=0
  (cd "$w" && "$plot") >"$w.plot" 2>&1 || status=$?
  [ "$status" -ne 0 ] || fail "$ime: plot.sh ended with status 0"
  [ "$(wc -l <"$w.plot")" -eq 1 ] || fail "$ime: plot.sh did not say it in one line: $(cat "$w.plot")"
  grep -q "^plot.sh: .*${slucajevi[i + 1]}" "$w.plot" || fail "$ime: not the message expected: $(cat "$w.plot")"
  [ "$(sadrzaj "$w")" = "$prije" ] || fail "$ime: the files changed"
  for f in ZaGnuplot.pdf ZaGnuplot.png pokrenuto; do
    [ ! -e "$w/$f" ] || fail "$ime: $f was written"
  done
done
echo "$((${#slucajevi[@]} / 2)) cases of missing or malformed files refused"

echo "ok: plot.sh plots real and written results and refuses missing or malformed ones"
