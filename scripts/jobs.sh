# Sourced by the build scripts. catbox_jobs prints how many compile jobs to run: CATBOX_JOBS when
# set, else the number of cores capped at 8 (more rarely pays off and starves the linker of memory).
catbox_jobs() {
  if [ -n "${CATBOX_JOBS:-}" ]; then
    echo "$CATBOX_JOBS"
    return
  fi
  local n
  n=$(nproc 2>/dev/null || echo 2)
  if [ "$n" -gt 8 ]; then n=8; fi
  echo "$n"
}
