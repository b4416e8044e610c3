#!/usr/bin/env bash
# scripts/run gives VLMAN_PASSWORD and VLMAN_COMPANY to the first-run set-up
# alone: the program it starts never has them in its environment; and it
# refuses an argument it does not take before it sets anything up; it builds
# every program the one it starts may start in turn. Run on a
# copy of the script in a tree whose set-up, build and programs are stubs.
# Usage: run_script_test.sh <path of scripts/run>
set -euo pipefail
root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT
mkdir -p "$root/scripts" "$root/bin" "$root/build/default/programs"
cp "$1" "$root/scripts/run"
stub() { printf '#!/bin/sh\n%s\n' "$2" > "$1"; chmod +x "$1"; }
stub "$root/scripts/setup" 'exit 0'
stub "$root/bin/cmake" "echo \"\$*\" >> '$root/cmake.log'
case \"\$*\" in *'--target help'*) printf '%s: phony\\n' vlmasset vlmservc vlmadmin ;; esac"
for p in vlmservc vlmadmin; do stub "$root/build/default/programs/$p" 'exit 0'; done
stub "$root/scripts/first-run" "env > '$root/first-run.env'"
stub "$root/build/default/programs/vlmasset" "env > '$root/program.env'"

PATH="$root/bin:$PATH" VLMAN_PASSWORD='Se cret1' VLMAN_COMPANY='Acme Support' bash "$root/scripts/run"

fail() { echo "FAIL: $*" >&2; exit 1; }
grep -qx 'VLMAN_PASSWORD=Se cret1' "$root/first-run.env" || fail "the first-run set-up did not get the password"
grep -qx 'VLMAN_COMPANY=Acme Support' "$root/first-run.env" || fail "the first-run set-up did not get the company"
[ -f "$root/program.env" ] || fail "the program was not started"
if grep -q '^VLMAN_PASSWORD=\|^VLMAN_COMPANY=' "$root/program.env"; then
  fail "the program inherited the first-run values"
fi
# What each program may start is built with it.
built() { grep -- '--build' "$root/cmake.log" | tail -1; }
grep -q -- '--target vlmasset vlmfirstrun$' <(built) || fail "vlmasset: built $(built)"
PATH="$root/bin:$PATH" bash "$root/scripts/run" vlmservc < /dev/null
grep -q -- '--target vlmservc notify vlmfirstrun$' <(built) || fail "vlmservc: built $(built)"
PATH="$root/bin:$PATH" bash "$root/scripts/run" vlmadmin < /dev/null
for p in vlmadmin vlmasset vlmservc vlmsystm vlmdespt notify vlmfirstrun; do
  grep -q -- " $p\b" <(built) || fail "vlmadmin: $p not built ($(built))"
done
# An argument it does not take is refused before anything is set up.
rm -f "$root/program.env"
stub "$root/scripts/setup" "touch '$root/set-up'"
for wrong in --bogus "vlmasset extra"; do
  rc=0
  PATH="$root/bin:$PATH" bash "$root/scripts/run" $wrong 2> "$root/err" || rc=$?
  [ "$rc" = 2 ] || fail "scripts/run $wrong exited with $rc"
  grep -q '^usage: scripts/run' "$root/err" || fail "scripts/run $wrong gave no usage"
done
PATH="$root/bin:$PATH" bash "$root/scripts/run" --help | grep -q '^usage: scripts/run' || fail "no usage for --help"
[ ! -e "$root/set-up" ] && [ ! -e "$root/program.env" ] || fail "scripts/run went on after a refused argument"
echo "ok"
