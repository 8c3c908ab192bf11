#!/usr/bin/env bash
# Installs what is missing, builds and starts a demonstration program.
#   ./demo.sh [bar|calendar|timeview|treeview|qt-embed|qt-widgets|qxdesign]
# qt-embed and qt-widgets are plain Qt programs built against an installation
# of this build.
# Without a display the demo writes a PNG screenshot of its window instead.
set -euo pipefail
cd "$(dirname "$0")"

source scripts/setup.sh

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER_LAUNCHER=ccache >/dev/null
cmake --build build

declare -A PROGRAMS=(
  [bar]=demos/bar/QXBarDemo
  [calendar]=demos/calendar/QXCalendarDemo
  [timeview]=demos/timeview/QXTimeViewDemo
  [treeview]=demos/treeview/QXTreeViewDemo
  [qt-embed]=examples/qt-embed/build/qt-embed
  [qt-widgets]=examples/qt-widgets/build/qt-widgets
  [qxdesign]=design/host/qxdesign
)

available=()
for name in bar calendar timeview treeview qxdesign; do
  [ -x "build/${PROGRAMS[$name]}" ] && available+=("$name")
done
available+=(qt-embed qt-widgets)  # built on request

which="${1:-}"
if [ -z "$which" ]; then
  if [ ${#available[@]} -eq 0 ]; then
    echo "No demonstration program is built yet."
  else
    echo "Demos: ${available[*]}"
    echo "Run: $0 <demo>"
  fi
  exit 0
fi

if [ -z "${PROGRAMS[$which]+x}" ]; then
  echo "Unknown demo '$which'. Demos: bar calendar timeview treeview qt-embed qt-widgets qxdesign" >&2
  exit 2
fi
if [ "$which" = qt-embed ] || [ "$which" = qt-widgets ]; then
  cmake -DBUILD_DIR="$PWD/build" -DEXAMPLE="$which" -DWORK_DIR="$PWD/build/examples/$which" \
    -DLAUNCHER=ccache -DBUILD_TYPE=RelWithDebInfo -P examples/build_installed.cmake >/dev/null
fi
program="build/${PROGRAMS[$which]}"
if [ ! -x "$program" ]; then
  echo "The $which demo does not exist yet. Built demos: ${available[*]:-none}" >&2
  exit 1
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ "$which" = qxdesign ]; then
  form="$PWD/build/qxdesign-demo.form"
  echo "No display: qxdesign drops a bar and a calendar on a new form and writes $form"
  "$program" --headless --new TForm Form1 --drop TQXBar --drop TQXCalendar --set QXCalendar1.MonthsInWidth=2 \
    --write "$form"
  exit 0
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  shot="$PWD/build/${which}-demo.png"
  echo "No display: writing a screenshot of the $which demo to $shot"
  QT_QPA_PLATFORM=offscreen "$program" --screenshot "$shot"
  exit 0
fi
[ "$which" = qxdesign ] && exec "$program" --new TForm Form1
exec "$program"
