# Sourced by the benchmarks: `last_cores N` prints the last N of the cores
# this process may run on (as a taskset list, `12,13,14`), so that the
# pinned timings run on any machine; with fewer than N cores it prints all
# of them and says so on stderr. The last cores are the ones a shared
# machine's other work reaches last.
last_cores() {
  local want=$1 list ids=() part
  list=$(awk '/^Cpus_allowed_list:/ { print $2 }' /proc/self/status)
  IFS=, read -r -a parts <<< "$list"
  for part in "${parts[@]}"; do
    if [[ $part == *-* ]]; then
      ids+=($(seq "${part%-*}" "${part#*-}"))
    else
      ids+=("$part")
    fi
  done
  if [ "${#ids[@]}" -lt "$want" ]; then
    echo "only ${#ids[@]} cores available, fewer than the $want asked for: using all of them" >&2
    want=${#ids[@]}
  fi
  local chosen=("${ids[@]: -$want}")
  (IFS=,; echo "${chosen[*]}")
}
