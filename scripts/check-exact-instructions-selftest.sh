#!/usr/bin/env bash
# The estimate check itself: a scratch object whose functions each hold one reciprocal or
# inverse square root estimate fails, naming every function and its instruction, in the
# object and inside a static library; the same code with exact division and sqrt passes.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cc=${CC:-cc}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# One function per instruction form: legacy SSE, VEX, AVX-512 (EVEX) and 3DNow!.
estimates=(rsqrtss rsqrtps rcpss rcpps vrsqrtss vrsqrtps vrcpss vrcpps
  vrsqrt14ss vrsqrt14ps vrsqrt14pd vrcp14ss vrcp14ps vrcp14pd vrsqrt28ss vrsqrt28ps vrcp28sd vrcp28pd
  pfrcp pfrsqrt)
operands() {
  case $1 in
    pf*) echo "%mm1, %mm0" ;;
    v*14p? | v*28p?) echo "%zmm1, %zmm0" ;;
    v*s?) echo "%xmm1, %xmm2, %xmm0" ;;
    v*) echo "%ymm1, %ymm0" ;;
    *) echo "%xmm1, %xmm0" ;;
  esac
}
{
  for insn in "${estimates[@]}"; do
    printf 'void uses_%s(void) { __asm__ volatile("%s %s"); }\n' "$insn" "$insn" "$(operands "$insn")"
  done
  # Exact forms and look-alike names must not be reported.
  printf 'float exact_inverse_sqrt(float x) { float r; __asm__("sqrtss %%1, %%0" : "=x"(r) : "x"(x)); return 1.0f / r; }\n'
  printf 'void rcpss_in_the_name_only(void) { __asm__ volatile("divss %%xmm1, %%xmm0"); }\n'
} > "$scratch/estimates.c"
"$cc" -O1 -c "$scratch/estimates.c" -o "$scratch/estimates.o"
ar rcs "$scratch/libestimates.a" "$scratch/estimates.o"

if bash "$here/check-exact-instructions.sh" "$scratch/estimates.o" "$scratch/libestimates.a" > "$scratch/report.txt"; then
  echo "planted estimates passed the check"; cat "$scratch/report.txt"; exit 1
fi
for insn in "${estimates[@]}"; do
  for where in "$scratch/estimates.o: uses_$insn: $insn" "$scratch/libestimates.a: estimates.o: uses_$insn: $insn"; do
    grep -qxF "$where" "$scratch/report.txt" || { echo "not reported: $where"; cat "$scratch/report.txt"; exit 1; }
  done
done
if grep -q 'exact_inverse_sqrt\|rcpss_in_the_name_only' "$scratch/report.txt"; then
  echo "exact code reported:"; cat "$scratch/report.txt"; exit 1
fi

sed -i '/uses_/d' "$scratch/estimates.c"
"$cc" -O1 -c "$scratch/estimates.c" -o "$scratch/exact.o"
bash "$here/check-exact-instructions.sh" "$scratch/exact.o" > "$scratch/ok.txt" || { echo "exact code refused"; cat "$scratch/ok.txt"; exit 1; }
echo "estimate check: names each planted estimate"
