#pragma once
// Failed assertions show a QString as its text in quotes, not as the bytes of the object.
#include <QtCore/QString>

#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
