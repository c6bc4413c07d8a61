#!/usr/bin/env bash
# A seeded headless minute of the four default designs, run as the player's program runs:
# two processes side by side must print the same bytes, and those bytes must hash to the
# golden value below.
#
# Usage: seeded_run_check.sh PETRI_BINARY
#
# The golden hash is the SHA-256 of everything the run prints to standard output (the
# per-second table, the summary and the closing line), the same figure as
#   build/petri --headless --designs all --seed 1 --frames 3602 | sha256sum
# When a change alters the course of a seeded run on purpose (a rule of the game, the
# order in which contacts are found), run that command on the new build, put its hash
# here, and say in the change's message that the seeded table changed and why. A change
# meant to leave the game as it was must leave this hash alone.
# Last changed when the dish's broadphase became a grid (GridBroadphase): it lists new
# contact pairs in another order than Bullet's tree did, so the solver meets them in another
# order and the run takes another, equally likely course (births, deaths and population stay
# in their usual range).
GOLDEN=1cd5cb55cdddf858a671bfa54df2bc1d10358a63e7060bae34d37ebf5d50f862

set -u
petri=${1:?usage: seeded_run_check.sh PETRI_BINARY}
work=$(mktemp -d "${TMPDIR:-/tmp}/petri-seeded-XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT

run() {
    mkdir -p "$work/data$1"
    "$petri" --headless --designs all --seed 1 --frames 3602 --data-dir "$work/data$1" \
        >"$work/out$1" 2>"$work/err$1"
    echo $? >"$work/rc$1"
}
run 1 & run 2 & wait

status=0
for i in 1 2; do
    if [ "$(cat "$work/rc$i")" != 0 ]; then
        echo "run $i failed with exit code $(cat "$work/rc$i"):"; cat "$work/err$i"; status=1
    fi
done
[ $status = 0 ] || exit 1
grep -q '^t=59 population=' "$work/out1" || { echo "run 1 printed no minute:"; cat "$work/out1"; exit 1; }

if ! cmp -s "$work/out1" "$work/out2"; then
    echo "two processes with the same seed printed different tables:"
    diff "$work/out1" "$work/out2" | head -40
    exit 1
fi

actual=$(sha256sum <"$work/out1" | cut -d' ' -f1)
if [ "$actual" != "$GOLDEN" ]; then
    echo "the seeded run changed: sha256 $actual, golden $GOLDEN"
    echo "(if the change is meant to alter the game's course, refresh GOLDEN in $0)"
    echo "--- its output:"
    cat "$work/out1"
    exit 1
fi
echo "seeded run: two processes agree, sha256 $actual matches the golden hash"
