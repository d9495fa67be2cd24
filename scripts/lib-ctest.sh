# Sourced by scripts/test once its X displays run (DISPLAY_NUMBERS, from
# scripts/lib-displays.sh): runs the ASan build's tests. The tests without
# the gui label (some start the programs) share the first display; then the
# window tests run side by side, each on one display of the others, which
# ctest hands out as resources (tests/ui_support/ctest_display.h), so that no
# two of them share a pointer or the focus.
cd build/asan
DISPLAY=":${DISPLAY_NUMBERS[0]}" ctest --output-on-failure -j "$JOBS" -LE gui 2>&1 | tee ctest.log
[ "${PIPESTATUS[0]}" -eq 0 ] || status=1
write_display_spec displays.json "${DISPLAY_NUMBERS[@]:1}"
# Simulated pointer and focus can be lost on a starved X server: a window
# test that fails gets one more run, and the log keeps both.
DISPLAY=":${DISPLAY_NUMBERS[1]}" ctest --output-on-failure -j "$(( ${#DISPLAY_NUMBERS[@]} - 1 ))" -L gui \
  --resource-spec-file displays.json --repeat until-pass:2 2>&1 | tee ctest-gui.log
[ "${PIPESTATUS[0]}" -eq 0 ] || status=1
cd ../..
