# Sourced inside the Xvfb session of scripts/test: runs the ASan build's tests.
# The window tests run one at a time after the others, so that simulated
# input and focus are not starved by a busy machine.
cd build/asan
ctest --output-on-failure -j "$(nproc)" -LE gui 2>&1 | tee ctest.log
rc=${PIPESTATUS[0]}
# Simulated pointer and focus can be lost on a starved X server: a window
# test that fails gets one more run, and the log keeps both.
ctest --output-on-failure -j 1 -L gui --repeat until-pass:2 2>&1 | tee ctest-gui.log
[ "${PIPESTATUS[0]}" -eq 0 ] || rc=1
cd ../..
