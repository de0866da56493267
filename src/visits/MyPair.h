#pragma once
// One entry of the visit window's lists and the ordered list of them, emptied and refilled whole.
#include <QtCore/QList>
#include <QtCore/QString>

struct MyPair {
    int Id = 0;     ///< a visit id
    QString Tekst;  ///< the visit date "dd-MM-yyyy", or an ICD-10 code
    int Wartosc = 0;  ///< the visit's station id, or 1
};

using MyPairList = QList<MyPair>;
