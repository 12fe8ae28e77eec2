#!/usr/bin/env bash
# Fails when a program or library holds an instruction whose result the architecture leaves
# open: the reciprocal and inverse square root estimates (SSE rcp/rsqrt, their VEX and
# AVX-512 forms, 3DNow!'s pfrcp/pfrsqrt), whose bits differ between processor makers, so a
# frame or a file drawn with one would differ by machine. Names each function that holds one.
# Usage: check-exact-instructions.sh FILE... (programs, objects or static libraries)
set -euo pipefail
[ $# -gt 0 ] || { echo "usage: $0 FILE..." >&2; exit 2; }
command -v objdump >/dev/null || { echo "objdump (binutils) is missing" >&2; exit 2; }

# One file's findings, a line each: "FILE[: MEMBER]: FUNCTION: MNEMONIC".
scan() {
  local file=$1
  [ -f "$file" ] || { echo "$file: missing (build it first)"; return 0; }
  objdump -d --no-show-raw-insn -C "$file" | awk -v file="$file" '
    BEGIN { estimate = "^(v?(rcp|rsqrt)(14|28)?(ss|ps|sd|pd|sh|ph)|pfrcp(it[12])?|pfrsq(rt|it1))$" }
    /^In archive / { next }
    /:[ \t]+file format / { member = $1; sub(/:$/, "", member); if (member == file) member = ""; next }
    /^[0-9a-f]+ <.*>:$/ { fn = substr($0, index($0, "<") + 1); sub(/>:$/, "", fn); next }
    {
      if (split($0, part, "\t") < 2) next
      n = split(part[2], word, " ")
      # Skip the prefixes objdump prints before a mnemonic.
      for (i = 1; i < n && word[i] ~ /^(\{.*\}|rex(\.[a-zA-Z]+)?|data16|data32|addr32|lock|notrack|bnd|rep|repz|repnz|ds|cs)$/; i++) {}
      if (word[i] ~ estimate) print file (member == "" ? "" : ": " member) ": " fn ": " word[i]
    }' | sort -u
}
export -f scan

found=$(printf '%s\0' "$@" | xargs -0 -n 1 -P "$(nproc)" bash -c 'scan "$0"')
if [ -n "$found" ]; then
  echo "instructions whose result differs between processors (use exact division and sqrt):"
  echo "$found"
  exit 1
fi
echo "exact instructions only: $# files disassembled"
