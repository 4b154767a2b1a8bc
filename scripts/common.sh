# Shared by the scripts beside it.
set -euo pipefail

root=$(cd "$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")/.." && pwd)

# Debian's own interpreter: the modules are built for it, whichever python3 comes first on PATH.
python=/usr/bin/python3

die() {
    echo "${0##*/}: $*" >&2
    exit 2
}

# Waits until no other script holds the lock NAME, and keeps it until this script ends.
lock() {
    mkdir -p "$root/build"
    exec 9>"$root/build/.$1.lock"
    flock 9
}

# Runs a command and shows its output, on standard error, only if it fails.
quietly() {
    local output
    output=$("$@" </dev/null 2>&1) || die "$(printf '%s failed:\n%s' "${1##*/}" "$output")"
}
