# The frame of a test script: a scratch folder removed on exit ($tmp), and
# the failures, each said by echec MESSAGE and counted in $echecs (the
# script ends with status 1 when any was counted).
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
echecs=0
echec() {
  echo "ÉCHEC : $*"
  echecs=$((echecs + 1))
}
