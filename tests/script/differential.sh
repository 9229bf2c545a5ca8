#!/usr/bin/env bash
# Compares two builds of vgx on the same scripts: `vgx list --values`, `vgx check` and
# `vgx write` must give the same output, exit code and written file with both.
#
#   tests/script/differential.sh OLD_VGX NEW_VGX [COUNT] [--faults]
#
# The scripts are the corpus screens (../shared/corpus beside the project) and COUNT random
# scripts (500 by default, the same ones on every run): command lines of every row with damaged
# fields, texts with escapes and bars, plain text with ANSI sequences and command parts, form
# feeds, continuations, lines longer than the line buffer, more mouse regions than the table
# holds, CR LF and LF line ends. With --faults they also hold NUL bytes, Ctrl-Zs, logical lines
# of about 4095 characters and physical lines of exactly a multiple of 4095, where a reader that
# reports NULs and Ctrl-Zs and holds 4095 characters in every line may rightly differ.
# Exits 0 when every output agrees, 1 with the differences otherwise.
set -euo pipefail
[[ $# -ge 2 ]] || { echo "usage: $0 OLD_VGX NEW_VGX [COUNT] [--faults]" >&2; exit 2; }
old=$(realpath "$1")
new=$(realpath "$2")
count=${3:-500}
faults=${4:-}
here=$(cd "$(dirname "$0")" && pwd)
corpus="$here/../../../shared/corpus"
work=$(mktemp -d /tmp/vgx_differential.XXXXXX)
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/in"
[[ -d "$corpus" ]] && cp "$corpus"/* "$work/in/"
python3 - "$work/in" "$count" "$faults" <<'EOF'
import random, sys
out, count, faults = sys.argv[1], int(sys.argv[2]), sys.argv[3] == '--faults'
TEMPLATES = ('H > E e c2# b2# m2#2# g2#2# T++ Y2#2#2#1#1# y2#2#2#2# w2#2#2#2#1#1# v2#2#2#2# '
             'L2#2#2#2# R2#2#2#2# C2#2#2# A2#2#2#2#2# O2#2#2#2#2#2# P2#2#2#+2# B2#2#2#2# F2#2#2# '
             'W1# o2#2#2#2# S2#2# s2#2#2#2#2#2#2#2#2# p2#2#2#+2# =2#4#2# D2#2#2#2#2#2# X2#2# '
             'Q2#2#2#2#2#2#2#2#2#2#2#2#2#2#2#2# @2#2#++ 1A2#2#2#2#2#2#2# 1O2#2#2#2# '
             '1I2#2#2#1#1#1#++ 1M2#2#2#2#2#1#1#4#1#++ 1N2#2#5#5#+5# 1S4#4# 1C2#2#2#2#1# 1P2#2#2#1# '
             '1W1#++ 1K 1T2#2#2#2#1#1# 1E 1t1#++ * # x 1B2#2#2#4#2#2#2#2#2#2#2#2#2#2#2#2#2# '
             'Z2#2#2#2#2#2#2#2#2# V2#2#2#2#2#2# I2#2#2#2#2# i2#2#2#2#2#2# 1U2#2#2#2#2#1#1#++ 1D3#2#++ '
             '1\x1b1#3#++ 1G2#2#2#2#2#2# 1R2#2#2#2#++ 1F2#4#++ a2#2# 0\x1b2#2#4#++').split(' ')
DIGITS = '0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz-'

def split(t):
    n = 2 if t[0].isdigit() else 1
    return t[:n], t[n:]

def command(r):
    letters, spec = split(r.choice(TEMPLATES))
    s = '|' + letters
    i = 0
    while i < len(spec):
        if spec.startswith('++', i):
            s += ''.join(r.choice('abc XYZ\\|\x01\x1b\xb0\xfe01') for _ in range(r.choice([0, 1, 5, 40, 300])))
            i += 2
        elif spec[i] == '+':
            w = int(spec[i + 1])
            s += ''.join(r.choice(DIGITS) for _ in range(w * r.choice([0, 1, 3, 20])))
            i += 3
        else:
            w = int(spec[i])
            s += ''.join(r.choice(DIGITS) for _ in range(w))
            i += 2
    if r.random() < 0.05:  # damage: cut short, a stray character, a space
        cut = r.randrange(len(s) + 1)
        s = s[:cut] + r.choice(['', ' ', 'q', '|', '\\', '\x7f', '\xff']) + s[cut:]
    return s

def line(r):
    k = r.random()
    if k < 0.55:
        return r.choice(['!', '!', '\x01', '\x02', '\f!']) + ''.join(command(r) for _ in range(r.randrange(1, 8)))
    if k < 0.60:
        return '!' + '|1M000000HR9P0000001Go'
    if k < 0.80:
        text = ''.join(r.choice('Hello world  \t\x1b[1;33m') for _ in range(r.randrange(0, 120)))
        if r.random() < 0.3:
            text += r.choice(['\x01', '\x02']) + command(r)
        return text
    if k < 0.85:
        return '!' + command(r) + '\\'
    if k < 0.87:
        long = '!' + ''.join(command(r) for _ in range(r.randrange(300, 700)))
        # A line of exactly n times 4095 characters is read as n lines; before the limit was the
        # same for every line it left one more, empty line.
        return long + ('|c01' if len(long) % 4095 == 0 and not faults else '')
    if k < 0.88:
        return '!' + ' ' * r.randrange(2000, 3900) + '|c01\\'
    if k < 0.90:
        return ''
    return '!' + command(r)

for n in range(count):
    r = random.Random(n)
    lines = [line(r) for _ in range(r.randrange(1, 300))]
    if r.random() < 0.2:
        lines.insert(0, '\f' + r.choice(['', '!|1K|*']))
    if r.random() < 0.2:
        lines = ['!|1M000000HR9P0000001Go'] * 130 + lines
    if faults:
        for _ in range(r.randrange(0, 3)):
            at = r.randrange(len(lines))
            k = r.random()
            if k < 0.4:
                lines[at] = lines[at][:r.randrange(len(lines[at]) + 1)] + '\0' + lines[at]
            elif k < 0.6:
                lines[at] += '\x1a' + command(r)
            else:
                first = r.randrange(1, 4000)
                lines[at:at] = ['!' + 'x' * (first - 1) + '\\', '|c01' + ' ' * (4091 - first + r.randrange(-2, 3))]
    end = '\r\n' if r.random() < 0.7 else '\n'
    data = end.join(lines) + (end if r.random() < 0.9 else '')
    with open(f'{out}/R{n:04d}.VGX', 'wb') as f:
        f.write(data.encode('latin-1'))
EOF

# Runs one verb of one build in a folder of its own; prints what it gave.
run() {
  local vgx=$1 side=$2 file=$3
  shift 3
  local dir="$work/$side"
  rm -rf "$dir" && mkdir -p "$dir" && cp "$file" "$dir/IN.VGX"
  (cd "$dir" && "$vgx" "$@" >stdout 2>stderr; echo "exit $?" >code)
  cat "$dir/stdout" "$dir/stderr" "$dir/code"
  [[ -f "$dir/OUT.VGX" ]] && { echo "--- written"; cat "$dir/OUT.VGX"; }
  return 0
}

differences=0
checked=0
for file in "$work"/in/*; do
  for verb in "list --values IN.VGX" "check IN.VGX" "write IN.VGX OUT.VGX"; do
    # shellcheck disable=SC2086
    if ! cmp -s <(run "$old" old "$file" $verb) <(run "$new" new "$file" $verb); then
      echo "differs: vgx $verb on $(basename "$file")"
      diff <(run "$old" old "$file" $verb | cat -v) <(run "$new" new "$file" $verb | cat -v) | head -10 || true
      differences=$((differences + 1))
    fi
    checked=$((checked + 1))
  done
done
echo "$checked runs on $(ls "$work/in" | wc -l) scripts, $differences differ"
[[ $differences -eq 0 ]]
