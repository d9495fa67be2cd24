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
rm -f ctest-gui-again.log
DISPLAY=":${DISPLAY_NUMBERS[1]}" ctest --output-on-failure -j "$(( ${#DISPLAY_NUMBERS[@]} - 1 ))" -L gui \
  --resource-spec-file displays.json 2>&1 | tee ctest-gui.log
if [ "${PIPESTATUS[0]}" -ne 0 ]; then
  # Simulated pointer and focus can be lost on a starved X server: a window
  # test that failed gets one more run, alone, and the logs keep both. A run
  # that failed otherwise (no test failed) fails as it is.
  if grep -qE '[1-9][0-9]* tests? failed out of' ctest-gui.log; then
    # Alone means on a quiet machine too: the fuzz and TSan trees finish
    # building first.
    if [ -n "${BACKGROUND:-}" ]; then
      wait "$BACKGROUND"
      BACKGROUND=""
    fi
    DISPLAY=":${DISPLAY_NUMBERS[1]}" ctest --output-on-failure -j 1 --rerun-failed \
      --resource-spec-file displays.json 2>&1 | tee ctest-gui-again.log
    [ "${PIPESTATUS[0]}" -eq 0 ] && grep -q '100% tests passed' ctest-gui-again.log || status=1
  else
    status=1
  fi
fi
cd ../..
