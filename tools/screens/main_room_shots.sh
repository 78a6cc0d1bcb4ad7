#!/usr/bin/env bash
# Screenshots of the main room for a look at it: 10:00, 20:00 and asleep at 23:00, at
# the home view and focused on the nimlet, a baby and an adult, in Japanese and English,
# 667x375 (half the design size), into OUT_DIR as main_<time>_<view>_<age>_<lang>.png.
#
#   DISPLAY=:N tools/screens/main_room_shots.sh [BUILD_DIR] [OUT_DIR]
#
# Needs an X display (Xvfb is fine); each shot runs the game once with a fresh save of
# a nimlet fed and petted an hour before; "asleep" switches the light off first.
set -euo pipefail
build=${1:-build}
out=${2:-docs/screens}
game="$build/src/app/nimlet"
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for time in 1000 2000 asleep; do
  case $time in
    1000) now=2026-12-23T10:00:00+09:00 ;;
    2000) now=2026-12-23T20:00:00+09:00 ;;
    asleep) now=2026-12-23T23:00:00+09:00 ;;
  esac
  # An hour before, in ticks (100 ns since 0001-01-01 UTC).
  before=$(( ($(date -d "$now" +%s) - 3600 + 62135596800) * 10000000 ))
  for age in baby adult; do
    case $age in
      baby) kind=Baby prefs=(--pref MY_NIMLET_AGE=int:0 --pref MY_NIMLET_NO=int:0 --pref MY_LEVEL=int:0 --pref MY_NIMLET_SCALE=float:0.5) ;;
      adult) kind=Butterfly prefs=(--pref MY_NIMLET_AGE=int:5 --pref MY_NIMLET_NO=int:15 --pref MY_LEVEL=int:5 --pref MY_NIMLET_SCALE=float:1.0) ;;
    esac
    for view in home focused; do
      for lang in JP EN; do
        name="main_${time}_${view}_${age}_$(echo "$lang" | tr 'A-Z' 'a-z').png"
        {
          echo "wait 4"
          if [ "$time" = asleep ]; then
            echo "ui OpenMenu"; echo "wait 1"; echo "ui OpenLight"; echo "wait 1"
            echo "tap @Btn_Light"; echo "wait 1"; echo "ui OpenMenu"; echo "wait 5"
          fi
          # A tap on the nimlet brings the camera to it.
          if [ "$view" = focused ]; then echo "tap @$kind"; echo "wait 3"; fi
          echo "shot $out/$name"
          echo "quit"
        } > "$work/script.txt"
        rm -rf "$work/save"
        "$game" --data-dir "$work/save" --scene Main --now "$now" --seed 3 --lang "$lang" --size 667x375 \
          --pref COMPLETE_TUTORIAL_NUMBER=int:6 --pref SLEEP_POINT=int:80 --pref LAST_MEAL_TIME=string:$before \
          --pref LAST_PETTING_TIME=string:$before --pref LAST_BED_TIME=string:$before \
          "${prefs[@]}" --script "$work/script.txt" 2>/dev/null
        echo "$out/$name"
      done
    done
  done
done
