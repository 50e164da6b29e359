#!/usr/bin/env bash
# Renders the result files of a nagibar run with gnuplot's cairo terminals,
# which every gnuplot has (gnuplot-nox too): DIR/ZaGnuplot.pdf with one page
# per kept improvement, oldest first, each titled with its caption and showing
# the sample and the formula's curve; DIR/ZaGnuplot.png with the latest alone.
# When DIR holds the file Fronta with rows, the PDF has one more page, the
# last: both figures of each row, Kazna and the score by interval means
# (Srednje), on a log axis labelled in powers of ten against the node
# count from 0, the recommended row ringed and a row equal to the exact
# derivative marked (a figure of 0, an exact fit, is drawn at 1e-30, the
# bottom of any other).
#
# ZaGnuplot is a gnuplot script, and a script can run shell commands, so it
# is read as data and never run: only lines of the exact shapes nagibar
# writes are taken, and a formula only when it is built from nagibar's own
# tokens. Neither ZaGnuplot nor uzorak is changed. Points where a formula
# has no real value (a division by zero, a logarithm of a negative number)
# are left out of its curve.
#
# Usage: scripts/plot.sh [DIR]   (DIR defaults to the current directory;
# installed, it is nagibar-plot)
set -euo pipefail
# Bytes, not characters: the files are plain ASCII when well formed.
export LC_ALL=C
dir=${1:-.}
# The name it was called by: plot.sh, or nagibar-plot when installed.
me=${0##*/}

fail() {
  echo "$me: $*" >&2
  exit 1
}

[ -d "$dir" ] || fail "$dir is not a directory"
[ -f "$dir/ZaGnuplot" ] && [ -f "$dir/uzorak" ] ||
  fail "$dir holds no result files (ZaGnuplot and uzorak): run nagibar there first"
command -v gnuplot >/dev/null || fail "gnuplot is not installed (Debian's gnuplot-nox is enough)"

# The numbers nagibar writes: "%lf" (six decimals) in uzorak and the
# captions; in a formula also a fitted constant's shortest exact decimals
# ("0.00365803232874331", "0", "-0", "25000000000"), and, as a reader of
# numbers should, an exponent ("1e-05", "2.5e+10").
number='-?[0-9]+\.[0-9]{6}'
constant='-?[0-9]+(\.[0-9]+)?([eE][-+]?[0-9]+)?'

# True when $1 is a formula as nagibar writes it for gnuplot: the variable or
# a constant; (A)op(B) with op one of + - * / **; or sin, cos, log, exp of
# one formula in its parentheses. grep cuts it into tokens (which must give
# back the whole text), then they are checked in turn, with the open
# parentheses on a stack: b for a bare one, f for a function's.
formula_ok() {
  local tokens t i=0 open="" operand=1
  mapfile -t tokens < <(grep -oE "x|$constant|(sin|cos|log|exp)?\(|\)|\*\*|[-+*/]" <<<"$1")
  t=${tokens[*]}
  [ "${t// /}" = "$1" ] || return 1
  while ((i < ${#tokens[@]})); do
    t=${tokens[i]}
    if ((operand)); then
      case $t in
        "(") open+=b ;;
        *"(") open+=f ;;
        ")" | [-+*/] | "**") return 1 ;;
        *) operand=0 ;;
      esac
    else
      # After an operand: a closing parenthesis, which may be followed by an
      # operator and the opening parenthesis of its second operand.
      [ "$t" = ")" ] && [ -n "$open" ] || return 1
      case ${tokens[i + 1]:-} in
        [-+*/] | "**")
          [ "${open: -1}" = b ] && [ "${tokens[i + 2]:-}" = "(" ] || return 1
          i=$((i + 2))
          operand=1
          ;;
        *) open=${open%?} ;;
      esac
    fi
    i=$((i + 1))
  done
  [ -z "$open" ] && ((!operand))
}

# The formula $1 (already checked) with each whole constant written as a
# decimal: gnuplot computes in integers between integers, so (2)/(3) would
# be 0 and (2)**(-1) would be 0.
as_reals() {
  sed -E 's/(^|[^0-9.eE+-])(-?[0-9]+)([^0-9.eE]|$)/\1\2.0\3/g; s/(^|[^0-9.eE+-])(-?[0-9]+)([^0-9.eE]|$)/\1\2.0\3/g' <<<"$1"
}

# ZaGnuplot: for each of k entries a plot line, a pause line with the
# caption i/k and the fitness, an empty line.
mapfile -t lines <"$dir/ZaGnuplot"
n=${#lines[@]}
[ "$n" -gt 0 ] || fail "$dir/ZaGnuplot holds no improvement to plot"
[ $((n % 3)) -eq 0 ] || fail "$dir/ZaGnuplot is malformed: $n lines, not three per improvement"
k=$((n / 3))
formulas=()
captions=()
for ((i = 0; i < k; i++)); do
  line=$((3 * i + 1))
  [[ "${lines[3 * i]}" =~ ^plot\ \"uzorak\",\ (.+)$ ]] && formula=${BASH_REMATCH[1]} && formula_ok "$formula" ||
    fail "$dir/ZaGnuplot is malformed: line $line is not a plot of uzorak and a formula"
  formulas+=("$(as_reals "$formula")")
  [[ "${lines[3 * i + 1]}" =~ ^pause\ -1\ \"\ (medurezultat\ ([0-9]+)/([0-9]+)\ dobrota\ =\ $number)\ \"\ $ ]] &&
    [ "${BASH_REMATCH[2]}" = $((i + 1)) ] && [ "${BASH_REMATCH[3]}" = "$k" ] ||
    fail "$dir/ZaGnuplot is malformed: line $((line + 1)) is not the pause of improvement $((i + 1))/$k"
  captions+=("${BASH_REMATCH[1]}")
  [ -z "${lines[3 * i + 2]}" ] || fail "$dir/ZaGnuplot is malformed: line $((line + 2)) is not empty"
done

# uzorak: lines "x y" in increasing x; the curves are drawn over its range.
mapfile -t points <"$dir/uzorak"
[ "${#points[@]}" -ge 2 ] || fail "$dir/uzorak is malformed: fewer than two points"
for ((i = 0; i < ${#points[@]}; i++)); do
  [[ "${points[i]}" =~ ^$number\ $number$ ]] || fail "$dir/uzorak is malformed: line $((i + 1)) is not two numbers"
done
xmin=${points[0]%% *}
xmax=${points[-1]%% *}
awk -v a="$xmin" -v b="$xmax" 'BEGIN { exit !(a + 0 < b + 0) }' ||
  fail "$dir/uzorak is malformed: its abscissas do not increase"

# Fronta, when there: lines "nodes<TAB>Kazna<TAB>Srednje<TAB>formula", then
# a field "jednako" on a row equal to the exact derivative and a field
# "preporucena" on the recommended one; only the numbers go to gnuplot.
front=()
preporucena=""
jednaki=()
if [ -f "$dir/Fronta" ]; then
  mapfile -t redovi <"$dir/Fronta"
  tab=$'\t'
  broj='-?[0-9]+(\.[0-9]+)?([eE][-+]?[0-9]+)?'
  for ((i = 0; i < ${#redovi[@]}; i++)); do
    [[ "${redovi[i]}" =~ ^([0-9]+)$tab($broj)$tab($broj)$tab[^$tab]+($tab(jednako))?($tab(preporucena))?$ ]] ||
      fail "$dir/Fronta is malformed: line $((i + 1)) is not a node count, a Kazna, a Srednje and a formula"
    red="${BASH_REMATCH[1]} ${BASH_REMATCH[2]} ${BASH_REMATCH[5]}"
    front+=("$red")
    [ -z "${BASH_REMATCH[9]}" ] || jednaki+=("$red")
    [ -z "${BASH_REMATCH[11]}" ] || preporucena=$red
  done
fi

# The front's page: both figures of every row, the recommended one ringed
# and those equal to the exact derivative marked, on Srednje, the figure the
# rows are chosen by. The log axis in powers of ten, written by gnuplot's
# enhanced text for this page alone (the formulas elsewhere are literal).
front_page() {
  local r y='($3 > 1e-30 ? $3 : 1e-30)'
  printf 'set termoption enhanced\n'
  printf 'set title "Fronta: najmanja Kazna za broj cvorova"\n'
  printf 'set xlabel "broj cvorova"\nset ylabel "Kazna, Srednje"\nset logscale y\nset format y "10^{%%L}"\n'
  printf 'set xrange [0:*]\nset offsets 0, graph 0.05, 0, 0\nset key right top box opaque\n'
  printf "plot '-' using 1:(\$2 > 1e-30 ? \$2 : 1e-30) with linespoints pointtype 7 linecolor rgb \"#9400d3\" title \"Kazna\""
  printf ", '-' using 1:%s with linespoints pointtype 5 linecolor rgb \"#0072b2\" title \"Srednje\"" "$y"
  [ "${#jednaki[@]}" -eq 0 ] || printf ", '-' using 1:%s with points pointtype 3 pointsize 3 linewidth 2 linecolor rgb \"#e69f00\" title \"jednako\"" "$y"
  [ -z "$preporucena" ] || printf ", '-' using 1:%s with points pointtype 6 pointsize 3 linewidth 2 linecolor rgb \"#009e73\" title \"preporucena\"" "$y"
  printf '\n'
  for _ in 1 2; do
    for r in "${front[@]}"; do printf '%s\n' "$r"; done
    printf 'e\n'
  done
  if [ "${#jednaki[@]}" -gt 0 ]; then
    for r in "${jednaki[@]}"; do printf '%s\n' "$r"; done
    printf 'e\n'
  fi
  [ -z "$preporucena" ] || printf '%s\ne\n' "$preporucena"
  printf 'unset logscale y\nset format y "%% h"\nunset ylabel\nset offsets 0, 0, 0, 0\nset key left top box opaque\n'
  printf 'set termoption noenhanced\n'
  printf 'set xrange [%s:%s]\nset xlabel "x"\n' "$xmin" "$xmax"
}

# The commands for one page. gnuplot leaves out the points where the
# formula has no real value, and still draws the page when it has none.
page() {
  local formula=$1 caption=$2 key=formula
  [ "${#formula}" -gt 60 ] || key=$formula
  printf 'set title "%s"\n' "$caption"
  # The curve first, so that the sample's points show on top of it.
  printf "plot %s with lines linewidth 2 linecolor rgb \"#9400d3\" title \"%s\", " "$formula" "$key"
  printf '"uzorak" title "uzorak" with points pointtype 7 pointsize 0.6 linecolor rgb "#009e73"\n'
}

# gnuplot runs in DIR, so that no path goes into its commands, and writes
# beside the final names; these replace the old files only when complete.
cd -- "$dir"
log=$(mktemp)
trap 'rm -f ZaGnuplot.pdf.novi ZaGnuplot.png.novi "$log"' EXIT
rm -f ZaGnuplot.pdf.novi ZaGnuplot.png.novi
status=0
{
  printf 'set termoption noenhanced\n'
  printf 'set xrange [%s:%s]\n' "$xmin" "$xmax"
  printf 'set samples 500\n'
  printf 'set xlabel "x"\n'
  printf 'set key left top box opaque\n'
  printf 'set terminal pdfcairo size 7in,5in\n'
  printf 'set output "ZaGnuplot.pdf.novi"\n'
  for ((i = 0; i < k; i++)); do page "${formulas[i]}" "${captions[i]}"; done
  [ "${#front[@]}" -eq 0 ] || front_page
  printf 'set output\n'
  printf 'set terminal pngcairo size 800,600\n'
  printf 'set output "ZaGnuplot.png.novi"\n'
  page "${formulas[k - 1]}" "${captions[k - 1]}"
  printf 'set output\n'
} | gnuplot >/dev/null 2>"$log" || status=$?
if [ "$status" -ne 0 ] || [ ! -s ZaGnuplot.pdf.novi ] || [ ! -s ZaGnuplot.png.novi ]; then
  fail "gnuplot could not make the plots in $dir: $(grep -v '^[[:space:]^]*$' "$log" | tail -n 1)"
fi
mv -fT ZaGnuplot.pdf.novi ZaGnuplot.pdf 2>/dev/null && mv -fT ZaGnuplot.png.novi ZaGnuplot.png 2>/dev/null ||
  fail "ZaGnuplot.pdf or ZaGnuplot.png cannot be replaced in $dir"
pages="$k pages"
[ "${#front[@]}" -eq 0 ] || pages="$k pages and the front"
echo "$me: $dir/ZaGnuplot.pdf ($pages) and $dir/ZaGnuplot.png (improvement $k/$k)"
