# What the tests of scripts/run-velora share; sourced, not run, by a test
# called as `TEST.sh CASE WORK`. It sets case, work (made empty), image and
# drive_c (the installation image and the run folder under it), run_velora
# (the script under test) and failures; fail says what went wrong and counts
# it, and passed ends the test: with 1 after a failure, else saying MESSAGE.
case=$1
work=$2
run_velora=$(cd "$(dirname "$0")/.." && pwd)/run-velora
rm -rf "$work"
mkdir -p "$work"
image=$work/build/drive_c
drive_c=$work/run/drive_c
failures=0

fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

# passed MESSAGE
passed() {
  [ "$failures" -eq 0 ] || exit 1
  echo "$1"
}
