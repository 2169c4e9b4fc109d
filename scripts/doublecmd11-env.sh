# Sourced: where Double Commander 1.1 lives once scripts/setup-doublecmd11.sh
# has unpacked it. SEEDCRAFT_DOUBLECMD11_CACHE chooses another folder.
: "${SEEDCRAFT_DOUBLECMD11_CACHE:=${HOME:-/root}/.cache/seedcraft/doublecmd-1.1}"
SEEDCRAFT_DOUBLECMD11="$SEEDCRAFT_DOUBLECMD11_CACHE/root/usr/lib/doublecmd/doublecmd"
export SEEDCRAFT_DOUBLECMD11_CACHE SEEDCRAFT_DOUBLECMD11
