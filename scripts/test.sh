#!/usr/bin/env bash
# Builds Quorvex with its tests and runs every test once.
#
#   scripts/test.sh          the build in build-test/ and every suite once
#   scripts/test.sh --full   that, then the threaded suites under
#                            ThreadSanitizer (build-tsan/) and every suite
#                            under AddressSanitizer and
#                            UndefinedBehaviorSanitizer (build-asan/)
#
# At the end it prints the time each phase took and the tests passed and
# failed. Window tests run on virtual X servers of their own (Xvfb), several
# at once; the rest run in parallel beside them.
set -uo pipefail
cd "$(dirname "$0")/.."
root=$PWD

full=0
case "${1:-}" in
  "") ;;
  --full) full=1 ;;
  -h|--help)
    sed -n '2,11p' "$0" | sed 's/^# \{0,1\}//'
    exit 0 ;;
  *)
    echo "scripts/test.sh: unknown option '$1' (use --full, or nothing)" >&2
    exit 2 ;;
esac

# The compiler cache (where ccache is installed) serves any clone: paths
# inside the clone count as relative ones.
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1

jobs="$(nproc)"
# Window tests mostly wait for the program (a run's sound in real time, a
# window coming up): more of them at once than there are cores keeps the
# cores busy.
displays=$((jobs * 2))

phase_names=()
phase_secs=()
phase_notes=()
passed_total=0
failed_total=0
status=0

# phase NAME COMMAND...: runs the command as one timed phase.
phase() {
  local name=$1
  shift
  echo "== $name"
  local start=$SECONDS
  "$@"
  local rc=$?
  phase_names+=("$name")
  phase_secs+=($((SECONDS - start)))
  if [ $rc -ne 0 ]; then
    phase_notes+=("failed")
    status=1
  else
    phase_notes+=("")
  fi
  return $rc
}

summary() {
  echo
  echo "== Summary"
  local k
  for k in "${!phase_names[@]}"; do
    printf '  %-44s %5d s %s\n' "${phase_names[$k]}" "${phase_secs[$k]}" "${phase_notes[$k]}"
  done
  printf '  %-44s %5d s\n' "total" "$SECONDS"
  echo "$passed_total passed, $failed_total failed"
}

# What the test command needs that a machine may lack, in one line each.
need() {
  local missing=0 tool
  for tool in cmake ctest Xvfb xvfb-run xauth xdotool import compare sox ffprobe; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "scripts/test.sh: '$tool' is missing; scripts/deps.sh installs it (apt-get, as root or through sudo)" >&2
      missing=1
    fi
  done
  return $missing
}

# The virtual X servers the window tests share out: one per test running at
# once, each with its own display number, ended when this script ends.
xvfb_pids=()
xvfb_dir=""
start_displays() {
  xvfb_dir=$(mktemp -d /tmp/quorvex-test-displays.XXXXXX)
  local spec="" n d=90 pid waited
  for ((n = 0; n < displays; n++)); do
    # the next display number no server holds; another test command may be
    # starting servers at the same moment, so a server that finds its
    # number taken ends, and the next number is tried
    while :; do
      while [ -e "/tmp/.X$d-lock" ] || [ -e "/tmp/.X11-unix/X$d" ]; do d=$((d + 1)); done
      # -noreset: a test starting just as the previous one's connection
      # closes would otherwise meet a server in the middle of its reset
      Xvfb ":$d" -screen 0 1600x1200x24 -noreset -nolisten tcp >"$xvfb_dir/xvfb-$d.log" 2>&1 &
      pid=$!
      waited=0
      # up once its lock file names it and its socket exists
      until [ "$(tr -d ' ' 2>/dev/null <"/tmp/.X$d-lock")" = "$pid" ] && [ -e "/tmp/.X11-unix/X$d" ]; do
        if ! kill -0 "$pid" 2>/dev/null || [ $waited -gt 600 ]; then
          kill "$pid" 2>/dev/null
          pid=""
          break
        fi
        sleep 0.1
        waited=$((waited + 1))
      done
      [ -n "$pid" ] && break
      if [ $waited -gt 600 ]; then
        echo "scripts/test.sh: Xvfb :$d did not start: $(cat "$xvfb_dir/xvfb-$d.log")" >&2
        return 1
      fi
      d=$((d + 1))
    done
    xvfb_pids+=("$pid")
    spec+="${spec:+,}{\"id\": \"$d\", \"slots\": 1}"
    d=$((d + 1))
  done
  cat >"$xvfb_dir/resources.json" <<EOF
{"version": {"major": 1, "minor": 0},
 "local": [{"displays": [$spec]}]}
EOF
}
stop_displays() {
  local p
  for p in "${xvfb_pids[@]}"; do kill "$p" 2>/dev/null; done
  for p in "${xvfb_pids[@]}"; do wait "$p" 2>/dev/null; done
  xvfb_pids=()
  [ -n "$xvfb_dir" ] && rm -rf "$xvfb_dir"
}
# No test may read or write the user's own settings: each window test
# process and each program a test starts takes a folder of its own under
# this one (tests/gui_test_main.cpp, tests/ProgramDriver.h); anything else
# lands here and goes with it.
XDG_CONFIG_HOME=$(mktemp -d /tmp/quorvex-test-config.XXXXXX)
export XDG_CONFIG_HOME
cleanup() {
  stop_displays
  rm -rf "$XDG_CONFIG_HOME"
}
trap cleanup EXIT

# run_ctest BUILD_DIR [CTEST ARGS...]: every test of the build (or those the
# arguments pick), the window tests each on a display of their own; adds to
# the totals.
run_ctest() {
  local dir=$1
  shift
  local log
  log=$(mktemp /tmp/quorvex-ctest.XXXXXX)
  ctest --test-dir "$dir" --output-on-failure -j"$displays" \
    --resource-spec-file "$xvfb_dir/resources.json" "$@" 2>&1 | tee "$log"
  local rc=${PIPESTATUS[0]}
  # "100% tests passed, 0 tests failed out of 853"
  local line total failed
  line=$(grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1)
  if [ -n "$line" ]; then
    failed=$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1/' <<<"$line")
    total=$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\2/' <<<"$line")
    passed_total=$((passed_total + total - failed))
    failed_total=$((failed_total + failed))
  elif [ $rc -ne 0 ]; then
    failed_total=$((failed_total + 1))
  fi
  rm -f "$log"
  return $rc
}

# build DIR [CMAKE OPTIONS...] [-- TARGETS...]: configures and builds.
build() {
  local dir=$1
  shift
  local options=() targets=()
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do options+=("$1"); shift; done
  [ $# -gt 0 ] && shift
  targets=("$@")
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}" >/dev/null &&
    cmake --build "$dir" -j"$jobs" ${targets[@]+--target "${targets[@]}"}
}

phase "dependencies (scripts/deps.sh)" scripts/deps.sh || { summary; exit 1; }
need || { summary; exit 1; }
start_displays || { summary; exit 1; }

if phase "build (build-test)" build build-test; then
  phase "tests" run_ctest build-test
fi

if [ $full -eq 1 ]; then
  # The threaded suites once more under ThreadSanitizer: the worker and its
  # pacing, the sound's hand-over between the worker and the audio thread,
  # the main window's commands and status refresh against a running worker,
  # the session's states and a paused script,
  # frames taken while a worker records, the view's last frame read beside
  # the refresh timer, runs executed again by time travel while the view
  # paints, races, and exports.
  tsan_suites=(pacing_tests worker_smoke_tests sound_tests main_window_tests main_window_state_tests frame_renderer_tests
               view_repaint_tests sort_run_tests sort_race_tests export_tests time_travel_window_tests
               race_window_tests)
  tsan_labels="^($(IFS='|'; echo "${tsan_suites[*]}"))\$"
  # The tests that open the toolkit's native file chooser stay out: it runs
  # threads of the (uninstrumented) GLib whose synchronisation the sanitizer
  # cannot see, and it reports races inside GObject's own copies.
  tsan_skip="FromFilePickedAgainAsksForAFileAgain|ACloseRequestWhileADialogIsOpenEndsItAndTheWindow"
  if phase "build under ThreadSanitizer (build-tsan)" \
      build build-tsan -DQUORVEX_TSAN=ON -DQUORVEX_BENCH=OFF -- "${tsan_suites[@]}"; then
    TSAN_OPTIONS="halt_on_error=1 suppressions=$root/tests/tsan.supp" \
      phase "tests under ThreadSanitizer" run_ctest build-tsan -L "$tsan_labels" -E "$tsan_skip"
  fi

  # Every suite once more under AddressSanitizer and UndefinedBehaviorSanitizer,
  # the real program and its monkey included. Any report from either ends the
  # process. Leaks are checked at every exit; the suppressions name only the
  # system libraries that keep their caches until exit, never our code. The
  # monkey sends fewer commands here than in the plain pass (each one is
  # slower under the sanitizers); QUORVEX_MONKEY_COMMANDS=10000 with either
  # build runs the long version.
  if phase "build under AddressSanitizer (build-asan)" build build-asan -DQUORVEX_ASAN=ON -DQUORVEX_BENCH=OFF; then
    ASAN_OPTIONS="halt_on_error=1:detect_leaks=1" \
    UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1" \
    LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0" \
    QUORVEX_MONKEY_COMMANDS=300 \
      phase "tests under AddressSanitizer" run_ctest build-asan
  fi
fi

summary
exit $status
