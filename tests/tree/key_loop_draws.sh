#!/usr/bin/env bash
# Commands say what they changed; the key loop (src/app/Program.cpp) is the one place that
# draws the list screen after a command: its rows, its bar, its plan and its status title;
# the console holds no drawing of the editor's to run later.
# Usage: key_loop_draws.sh [SOURCE_ROOT]
set -u
root=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
cd "$root/src" || { echo "key_loop_draws: no src/ in $root" >&2; exit 2; }
calls=$(grep -rnE '\b(drawListWindow|moveCursorBar|drawListPlan|drawPlanPane)\(|statusTitle, ColourRole::StatusTitle' \
  --include='*.cpp' . | grep -vE '^\./app/Program\.cpp:|^\./editor/ListWindow\.cpp:|^\./editor/PlanPane\.cpp:')
if [ -n "$calls" ]; then
  echo "the list screen is drawn outside the key loop:"
  echo "$calls"
  exit 1
fi
# The console draws nothing of the editor's: it holds no callback into the layers above it.
if grep -n 'std::function' console/Console.h; then
  echo "the console holds a callback"
  exit 1
fi
echo "only the key loop draws the list screen"
