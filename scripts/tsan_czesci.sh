#!/bin/sh
# ThreadSanitizer over the parts read beside: their own sources and tests instrumented, the rest the ordinary build's.
set -e
R=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$R/build/tsan-czesci" && cd "$R/build/tsan-czesci"
F="-DMIR_BUILD_DIR=\"$R/build\" -DMIR_TESTS_DIR=\"$R/tests\" -DQT_CORE_LIB -DQT_GUI_LIB -DQT_WIDGETS_LIB -DQT_NO_DEBUG -DQT_TESTLIB_LIB -DSQLITE_HAS_CODEC -DSQLITE_TEMP_STORE=2 -I$R/tests -I$R/src -isystem /usr/include/x86_64-linux-gnu/qt6/QtCore -isystem /usr/include/x86_64-linux-gnu/qt6 -isystem /usr/lib/x86_64-linux-gnu/qt6/mkspecs/linux-g++ -isystem /usr/include/x86_64-linux-gnu/qt6/QtGui -isystem /usr/include/x86_64-linux-gnu/qt6/QtWidgets -isystem /usr/include/x86_64-linux-gnu/qt6/QtTest -isystem /usr/include/x86_64-linux-gnu/qt6/QtNetwork -isystem /usr/include/x86_64-linux-gnu/qt6/QtPrintSupport -fPIC -pthread -DGTEST_HAS_PTHREAD=1 -std=c++17 -fsanitize=thread -O1 -g"
for s in src/data/db/OdczytCzesciami.cpp src/data/db/OdczytObok.cpp tests/data/db/OdczytCzesciamiTest.cpp; do
  o=$(basename $s .cpp).o
  c++ $F -c $R/$s -o $o &
done
wait
c++ -fsanitize=thread -pthread -o tsan_odczyt OdczytCzesciami.o OdczytObok.o OdczytCzesciamiTest.o \
  ../tests/libmir_test_common.a -Wl,-rpath,$R/build ../libmir_all.so \
  /usr/lib/x86_64-linux-gnu/libsqlcipher.so /usr/lib/x86_64-linux-gnu/libgmock.a /usr/lib/x86_64-linux-gnu/libgtest.a \
  /usr/lib/x86_64-linux-gnu/libQt6PrintSupport.so.6 /usr/lib/x86_64-linux-gnu/libQt6Widgets.so.6 /usr/lib/x86_64-linux-gnu/libQt6Gui.so.6 \
  /usr/lib/x86_64-linux-gnu/libQt6Test.so.6 /usr/lib/x86_64-linux-gnu/libQt6Network.so.6 /usr/lib/x86_64-linux-gnu/libQt6Core.so.6
QT_QPA_PLATFORM=offscreen TSAN_OPTIONS="halt_on_error=0" ./tsan_odczyt --gtest_filter='OdczytCzesciamiTest.*' > tsan.txt 2>&1 || true
echo "ThreadSanitizer warnings: $(grep -c 'WARNING: ThreadSanitizer' tsan.txt)"; grep -E '^\[  (PASSED|FAILED)' tsan.txt
