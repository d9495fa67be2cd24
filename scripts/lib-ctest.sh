# Sourced inside the Xvfb session of scripts/test: runs the ASan build's tests.
cd build/asan && ctest --output-on-failure -j "$(nproc)" 2>&1 | tee ctest.log
rc=${PIPESTATUS[0]}
cd ../..
