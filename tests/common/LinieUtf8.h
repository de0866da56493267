#pragma once
// Expected lines written in the test's source as UTF-8 literals.
#include <QtCore/QStringList>

#include <initializer_list>

namespace wspolne {

inline QStringList Linie(std::initializer_list<const char*> linie)
{
    QStringList l;
    for (const char* x : linie)
        l << QString::fromUtf8(x);
    return l;
}

}  // namespace wspolne
