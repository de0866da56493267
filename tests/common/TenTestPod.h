#pragma once
// A test that needs what this process cannot have (an X server, another clock) runs itself again in a child
// process of the same test program, under the program that gives it that; the child's result is its result.
#include <QtCore/QStringList>

namespace wspolne {

/// True inside such a child: the test then does its real work.
bool JestemDzieckiemTestu();

/// Runs the current test again, in a child under `przed` (a program and its arguments, e.g. xvfb-run), with
/// `srodowisko` ("NAME=value") added; fails the test with the child's output when the child fails or skips.
void UruchomTenTestPod(const QStringList& przed, const QStringList& srodowisko);

/// The current test again under an X server of its own (common/pod_xvfb.sh), on Qt's xcb platform.
void UruchomTenTestPodX11();

}  // namespace wspolne
