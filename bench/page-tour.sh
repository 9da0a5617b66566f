#!/usr/bin/env bash
# The page tour's frame times: bench/page_tour.txt played in a 480 x 800 window on a private
# Xvfb (llvmpipe, LP_NUM_THREADS=4 unless set), three runs each in its own process; prints the
# frame-time median, p99 and maximum with the page at the maximum and the load average.
#   bench/page-tour.sh [BUILD_DIR] [tz_render_bench options: --runs N, --longest N, --gles...]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="$here/build"
if [[ $# -gt 0 && "$1" != --* ]]; then
  build="$1"
  shift
fi
ninja -C "$build" -j4 tz_render_bench >&2
LP_NUM_THREADS="${LP_NUM_THREADS:-4}" exec "$build/bench/tz_render_bench" --tour "$@"
