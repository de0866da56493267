#pragma once
// What the laboratory results table keeps between its uses.
#include <QtCore/QStringList>

namespace mir {

/// The test rows the table hides, set at module launch from the stored comma-delimited setting.
QStringList& UkryteWierszeBadanLab();

}  // namespace mir
