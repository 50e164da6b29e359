# Shared by the end-to-end scripts, sourced after their usage line: the
# program's path, a temporary directory removed on exit, the background
# program's pid (killed on exit if still running), `fail`,
# `pricekaj_novu_sekundu`, `pokreni`, `cekaj_kraj`, `cekaj_prekid`,
# `cekaj_tekst`, `pokreni_do_kraja`, `zapisi_zagnuplot`, `procitaj_formulu`,
# `provjeri_obicne_redke`, `provjeri_frontu`, `provjeri_zagnuplot`,
# `provjeri_dotjerano` and `provjeri_derivaciju`.
program=$(realpath "$1")
dir=$(mktemp -d)
pid=""

cleanup() {
  if [ -n "$pid" ]; then kill -KILL "$pid" 2>/dev/null || true; fi
  rm -rf "$dir"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# The generator is seeded with the time in seconds: a run started in the
# same second as the one before would repeat it. Waits (3 s at most) for the
# next second.
sekunda=""
pricekaj_novu_sekundu() {
  for _ in $(seq 30); do
    [ "$(date +%s)" != "$sekunda" ] && break
    sleep 0.1
  done
  sekunda=$(date +%s)
}

# Starts the program in working directory $1 with the options in OPCIJE
# (default -j 1: one search, as the tests of a single trajectory need), with
# the address-space limit $2 in KB, if given, output to $1.out and $1.err,
# and records the start time in `t0`. SIGINT gets its default disposition back: a script's
# background jobs start with it ignored.
pokreni() {
  (cd "$1" && { [ -z "${2:-}" ] || ulimit -v "$2"; } &&
    exec env --default-signal=INT "$program" ${OPCIJE:--j 1} </dev/null >"$1.out" 2>"$1.err") &
  pid=$!
  t0=$(date +%s%N)
}

# Waits up to $3 tenths of a second until file $1 holds text $2 at least $4
# times (default once). The limit only guards against a hang: far above what
# the sanitizer build takes on a machine that runs every test at once.
cekaj_tekst() {
  local n
  for n in $(seq "$3"); do
    [ "$(grep -o -- "$2" "$1" 2>/dev/null | wc -l)" -ge "${4:-1}" ] && return 0
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

# Waits up to $1 seconds for the program to end: sets `status`, or returns 1
# while it still runs. Polls every 10 ms for the first second, so that a
# prompt end is timed closely, then every 100 ms.
cekaj_kraj() {
  local n
  for ((n = 0; n < 90 + 10 * $1; n++)); do
    kill -0 "$pid" 2>/dev/null || break
    if ((n < 100)); then sleep 0.01; else sleep 0.1; fi
  done
  if kill -0 "$pid" 2>/dev/null; then
    return 1
  fi
  status=0
  wait "$pid" || status=$?
  pid=""
}

# A whole search: eight runs of at most 40 s each, with a margin for a slow
# machine.
NAJDULJE_SEKUNDI=400

# Waits for the program started in directory $1 to end after a SIGINT: the
# search stops within 10 s (the result's sentence is written, or the program
# ends without one), and the program ends within a whole search after that,
# the tuning and simplifying of a long result taking seconds on a slow
# build. Sets `status`; fails naming $2 when either takes longer.
cekaj_prekid() {
  local n
  for ((n = 0; n < 100; n++)); do
    kill -0 "$pid" 2>/dev/null || break
    grep -q "Gotovo!" "$1.out" 2>/dev/null && break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null && ! grep -q "Gotovo!" "$1.out" 2>/dev/null; then
    fail "$2: the search did not stop within 10 s of SIGINT"
  fi
  cekaj_kraj "$NAJDULJE_SEKUNDI" || fail "$2: the program did not end within $NAJDULJE_SEKUNDI s of its result"
}

# Runs the program in directory $1 to its end, failing when it runs longer
# than a whole search, with its output in $1.out and $1.err. Sets `status`.
pokreni_do_kraja() {
  pokreni "$1"
  cekaj_kraj "$NAJDULJE_SEKUNDI" || fail "the program is still running after $NAJDULJE_SEKUNDI s"
}

# Writes a ZaGnuplot into directory $1 in the program's format, one entry
# per further argument (a formula in gnuplot form), the fitness falling.
zapisi_zagnuplot() {
  local w=$1 i k=$(($# - 1))
  shift
  for ((i = 1; i <= k; i++)); do
    printf 'plot "uzorak", %s\n' "${!i}"
    printf 'pause -1 " medurezultat %d/%d dobrota = %lf " \n\n' "$i" "$k" "$((1001 - i)).5"
  done >"$w/ZaGnuplot"
}

# The result behind "Gotovo! ..." in the output $1, written into a file as
# plain lines: a line end, the formula and a line end, then the rows
# "Sazeto: ", "Dotjerano: " (a formula and " (Kazna: D, Srednje: S)") and "Tocna
# derivacija: ", each ended by a line end (any may be left out), then the
# front: its heading and rows "Cvorova: ", each ended by a line end (left
# out when it has none), and nothing more. Sets `formula`, `sazeto`,
# `dotjerano`, `dotjerano_kazna`, `derivacija` (empty when left out) and
# `fronta_redaka`.
procitaj_formulu() {
  local raw ostatak fronta
  raw=$(cat "$1"; echo x)
  raw=${raw%x}
  ostatak=${raw#*Gotovo! Najbolja nadena funkcija:}
  [ "$ostatak" != "$raw" ] || fail "$1: no 'Gotovo! Najbolja nadena funkcija:'"
  [[ "$ostatak" != *"Gotovo!"* ]] || fail "$1: the result is printed twice"
  fronta_redaka=0
  if [[ "$ostatak" == *$'\nFronta (najmanja Kazna za broj cvorova):\n'* ]]; then
    fronta=${ostatak#*$'\nFronta (najmanja Kazna za broj cvorova):\n'}
    ostatak=${ostatak%%Fronta (najmanja Kazna za broj cvorova):$'\n'*}
    local fre=$'^(Cvorova: +[0-9]+  Kazna: [0-9.e+-]+ +Srednje: [0-9.e+-]+ +[^\e\n]+\n)+$'
    [[ "$fronta" =~ $fre ]] || fail "$1: the front is not rows and their line ends: $(printf '%q' "$fronta")"
    fronta_redaka=$(printf '%s' "$fronta" | grep -c '^Cvorova: ')
  fi
  local re=$'^\n([^\e\n ]+)\n(Sazeto: ([^\e\n]+)\n)?(Dotjerano: ([^\e\n ]+) \\(Kazna: ([0-9.e+-]+), Srednje: ([0-9.e+-]+)\\)\n)?(Tocna derivacija: ([^\e\n]+)\n)?$'
  [[ "$ostatak" =~ $re ]] || fail "$1: the result is not one formula, its rows and their line ends: $(printf '%q' "$ostatak")"
  formula=${BASH_REMATCH[1]}
  sazeto=${BASH_REMATCH[3]}
  dotjerano=${BASH_REMATCH[5]}
  dotjerano_kazna=${BASH_REMATCH[6]}
  dotjerano_srednje=${BASH_REMATCH[7]}
  derivacija=${BASH_REMATCH[9]}
}

# The output $1 as plain lines: no escape byte; the line $2 first, when given;
# the title's three lines; runs 1 to 8, each its start line followed by the
# lines of its improvements; then the sentence of the result, the formula and
# the rows below it, each a label and its text ("Sazeto: " and "Tocna
# derivacija: " among them), and the front's heading and rows. The improvements are the entries of ZaGnuplot
# in directory $3, with their fitness, in order.
provjeri_obicne_redke() {
  ! grep -q $'\e' "$1" || fail "$1: an escape byte in the output"
  { grep -o 'dobrota = [0-9.]*' "$3/ZaGnuplot" || true; } | cut -d' ' -f3 >"$dir/dobrote"
  awk -v prvi="$2" -v naslov="Nagibar funkcija|^Sjeme: [0-9]+$|Trazi formulu derivacije zadane funkcije|genetskim programiranjem nad stablima izraza" '
    function los(s) { print "line " FNR ": " s ": " $0; bad = 1; exit }
    FILENAME != ARGV[2] { d[++nd] = $1; next }
    FNR == 1 && prvi != "" { if ($0 != prvi) los("not \"" prvi "\""); pomak = 1; next }
    FNR - pomak <= 4 { split(naslov, t, "|"); if (FNR - pomak == 2 ? $0 !~ t[2] : $0 != t[FNR - pomak]) los("not the title"); next }
    kraj == 1 { if ($0 !~ /^[^ ]+$/) los("not a formula"); kraj++; next }
    fronta { if ($0 !~ /^Cvorova: +[0-9]+  Kazna: [0-9.e+-]+ +Srednje: [0-9.e+-]+ +[^ ]/) los("not a row of the front"); next }
    kraj && $0 == "Fronta (najmanja Kazna za broj cvorova):" { fronta = 1; next }
    kraj { if ($0 !~ /^[A-Z][a-z ]*: [^ ]/) los("not a row below the result"); if ($0 ~ /^Sazeto: /) ns++; if ($0 ~ /^Tocna derivacija: /) nt++; next }
    $0 == "Gotovo! Najbolja nadena funkcija:" { kraj = 1; next }
    $0 == "Pokretanje: " run + 1 " / 8  Trazim... (za prijevremeni prekid pritisnite Ctrl+C)" { run++; next }
    match($0, /^Pokretanje: [1-8] \/ 8  Kazna: [0-9]+\.[0-9][0-9][0-9][0-9][0-9]  Prosjecno odstupanje: [0-9]+\.[0-9][0-9][0-9][0-9][0-9]  Prosjecno relativno odstupanje: [0-9]+\.[0-9][0-9][0-9][0-9][0-9]%  Trajanje izvodenja: [0-9]+\.[0-9]s \/ 40$/) {
      if ($2 != run) los("an improvement outside its run")
      if (++np > nd || $6 - d[np] > 1e-5 || d[np] - $6 > 1e-5) los("not the fitness of entry " np " of ZaGnuplot")
      next
    }
    { los("not a line of the plain output") }
    END { if (!bad && (run != 8 || np != nd || ns != 1 || nt != 1)) { print run " runs, " np " of " nd " improvements, " ns " Sazeto and " nt " Tocna derivacija rows"; bad = 1 }; exit bad }
  ' "$dir/dobrote" "$1" || fail "$1: not the title, the runs with their improvements and the result, as plain lines"
}

# Fronta in $1, beside the output $2 read by procitaj_formulu: one line for
# each row shown (`fronta_redaka`), the node count, the Kazna, the score by
# interval means (Srednje) and the formula separated by tabs, then the field
# "jednako" on a row equal to the exact derivative and the field
# "preporucena" on the recommended one; the counts rising and Srednje
# falling, and exactly one recommended row when there are rows.
provjeri_frontu() {
  local f="$1/Fronta"
  [ -f "$f" ] || fail "$f was not written"
  [ "$(wc -l <"$f")" -eq "$fronta_redaka" ] ||
    fail "$f has $(wc -l <"$f") lines, the screen $fronta_redaka rows of the front"
  [ ! -s "$f" ] || [ "$(tail -c 1 "$f" | od -An -tx1 | tr -d ' ')" = 0a ] || fail "$f does not end with a line end"
  awk -F'\t' '
    function los(s) { print "line " NR ": " s ": " $0; bad = 1; exit }
    NF < 4 || NF > 6 || $1 !~ /^[1-9][0-9]*$/ || $2 !~ /^[0-9.e+-]+$/ || $3 !~ /^[0-9.e+-]+$/ || $4 == "" { los("not a row") }
    { i = 5; if ($i == "jednako") i++; if ($i == "preporucena") { p++; i++ } }
    i != NF + 1 { los("not the fields jednako and preporucena after the formula") }
    NR > 1 && !($1 + 0 > n && $3 + 0 < d) { los("not smaller in Srednje and larger than the row before") }
    { n = $1 + 0; d = $3 + 0 }
    END { if (!bad && NR > 0 && p != 1) { print p " recommended rows"; bad = 1 }; exit bad }' "$f" ||
    fail "$f is not the front's rows"
}

# ZaGnuplot in $1: for each of k entries a plot line, a pause line with the
# caption i/k and the fitness, an empty line; each kept improvement beats the
# one before by more than one per cent. Sets `k`, `zadnja` (the last
# formula in evaluator form, powers written ^) and `zadnja_dobrota`.
provjeri_zagnuplot() {
  local f="$1/ZaGnuplot" lines i n d prije=""
  [ -f "$f" ] || fail "$f was not written"
  mapfile -t lines <"$f"
  n=${#lines[@]}
  [ $((n % 3)) -eq 0 ] || fail "$f has $n lines, not a multiple of 3"
  k=$((n / 3))
  zadnja=""
  zadnja_dobrota=""
  [ "$k" -eq 0 ] && { [ ! -s "$f" ] || fail "$f: no entry, but not empty"; return 0; }
  [ "$(tail -c 2 "$f" | od -An -tx1 | tr -d ' ')" = "0a0a" ] || fail "$f does not end with an empty line"
  for ((i = 0; i < k; i++)); do
    [[ "${lines[3 * i]}" =~ ^plot\ \"uzorak\",\ [^\ ]+$ ]] ||
      fail "$f line $((3 * i + 1)) is not a plot line: ${lines[3 * i]}"
    [[ "${lines[3 * i + 1]}" =~ ^pause\ -1\ \"\ medurezultat\ $((i + 1))/$k\ dobrota\ =\ ([0-9]+\.[0-9]{6})\ \"\ $ ]] ||
      fail "$f line $((3 * i + 2)) is not the pause for $((i + 1))/$k: ${lines[3 * i + 1]}"
    d=${BASH_REMATCH[1]}
    [ -z "${lines[3 * i + 2]}" ] || fail "$f line $((3 * i + 3)) is not empty"
    if [ -n "$prije" ]; then
      awk -v a="$prije" -v b="$d" 'BEGIN { exit !(b <= 0.99 * a + 1e-6) }' ||
        fail "$f: entry $((i + 1)) (dobrota $d) does not improve on the one before ($prije)"
    fi
    prije=$d
  done
  # In the evaluator's form: ^ for **, and a whole fitted constant without
  # the point its gnuplot form has (2.0 for 2; no other constant ends so).
  zadnja=$(sed -E 's/^plot "uzorak", //; s/\*\*/^/g; s/([0-9])\.0\)/\1)/g' <<<"${lines[3 * (k - 1)]}")
  zadnja_dobrota=$d
}

# The derivative row $2 of a result whose best form shown is $1 (the tuned
# one, else the simplified one), for an f whose exact derivative is written
# $3: that text, then " (jednako)" exactly when that form is the same text,
# otherwise the largest deviation.
provjeri_derivaciju() {
  if [ "$1" = "$3" ]; then
    [ "$2" = "$3 (jednako)" ] || fail "the result '$1' is the derivative, but its row says '$2'"
  else
    [[ "$2" =~ ^"$3"\ \(najvece\ odstupanje:\ ([0-9.e+-]+|inf)\)$ ]] ||
      fail "the result '$1' is not the derivative '$3', but its row says '$2'"
  fi
}

# The row "Dotjerano", when procitaj_formulu found one: both its figures
# are numbers, none negative. Whether tuning gained is decided by the score
# by interval means of the search's tree, which the output does not show:
# the unit tests check it.
provjeri_dotjerano() {
  [ -z "$dotjerano" ] && return 0
  awk -v d="$dotjerano_kazna" -v s="$dotjerano_srednje" 'BEGIN { exit !(d + 0 >= 0 && s + 0 >= 0) }' ||
    fail "the tuned formula '$dotjerano' has a negative figure (Kazna $dotjerano_kazna, Srednje $dotjerano_srednje)"
}
