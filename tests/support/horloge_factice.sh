# Sourced by the scripts that fake the clock: horloge_factice REGLAGE COMMAND...
# runs COMMAND with libfaketime preloaded and FAKETIME=REGLAGE (an offset such
# as "-1200", or "@2027-02-25 09:00:00 x10") and answers its status.
#
# libfaketime keeps its state in shared memory, made by the first process
# that loads it and removed when that process, or any process forked from
# it, exits: a shell that loads it first loses it at its first subshell, and
# every later process then fails. Nor is the faketime wrapper used: it names
# its memory after its process number and refuses to start when a killed
# wrapper left memory of that number behind. Here a keeper process that
# never forks loads the library first and holds the memory; the command is
# given its name, so no process of the command ever removes it; the keeper
# is stopped and the memory removed after the command.
LIBFAKETIME=$(ls /usr/lib/*/faketime/libfaketime.so.1 2>/dev/null | head -n1 || true)
if [[ -z "$LIBFAKETIME" ]]; then
  echo "ÉCHEC : libfaketime.so.1 absent (paquet faketime, scripts/dependances.txt)"
  exit 1
fi

horloge_factice() {
  local reglage=$1
  shift
  local gardien="" essai attente
  for essai in 1 2 3; do
    env -u FAKETIME_SHARED LD_PRELOAD="$LIBFAKETIME" FAKETIME="$reglage" sleep 3000 </dev/null >/dev/null 2>&1 &
    gardien=$!
    for attente in $(seq 1 200); do
      [[ -e /dev/shm/faketime_shm_$gardien ]] && kill -0 "$gardien" 2>/dev/null && break
      kill -0 "$gardien" 2>/dev/null || break
      sleep 0.01
    done
    [[ -e /dev/shm/faketime_shm_$gardien ]] && kill -0 "$gardien" 2>/dev/null && break
    kill "$gardien" 2>/dev/null || true
    wait "$gardien" 2>/dev/null || true
    gardien=""
  done
  if [[ -z "$gardien" ]]; then
    echo "ÉCHEC : libfaketime n'a pas créé sa mémoire partagée"
    return 1
  fi
  local statut=0
  env LD_PRELOAD="$LIBFAKETIME" FAKETIME="$reglage" \
    FAKETIME_SHARED="/faketime_sem_$gardien /faketime_shm_$gardien" "$@" || statut=$?
  kill "$gardien" 2>/dev/null || true
  wait "$gardien" 2>/dev/null || true
  rm -f "/dev/shm/faketime_shm_$gardien" "/dev/shm/sem.faketime_sem_$gardien"
  return $statut
}
