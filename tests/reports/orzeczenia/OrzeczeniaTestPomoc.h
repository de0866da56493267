#pragma once
// The person, the fixed texts and the fixture that the rulings' and referrals' tests share.
#include "reports/RaportyTestPomoc.h"

#include "reports/OrzeczeniaMedycynyPracy.h"

#include "data/stanowiska/Stanowiska.h"

#include <QtCore/QDate>

#include <gtest/gtest.h>

namespace orzeczenia_test {

using mir::raporty::DaneMedycynyPracy;
using raporty_test::Roznica;

inline QString L(const char* linia)
{
    return QString::fromUtf8(linia);
}

inline QString Razy(const char* co, int ile)
{
    return QString::fromUtf8(co).repeated(ile);
}

/// The person every document is printed for, with a PESEL.
inline DaneMedycynyPracy Osoba()
{
    DaneMedycynyPracy d;
    d.ImieNazwisko = QStringLiteral("Łucja Żółkiewska");
    d.Adres = QStringLiteral("00-950 Warszawa, Długa 5");
    d.Migawka.Teksty[QStringLiteral("AdvEditPESEL")] = QStringLiteral("75113012345");
    return d;
}

/// A memo as the instruction page prints it: an empty line in `stylPustej`, then every line justified.
inline QStringList StronaPouczenia(const QString& memo, int stylPustej)
{
    QStringList d{wspolne::kNowaStrona, QStringLiteral("¶1 %1\"\"").arg(stylPustej)};
    for (const QString& l : TFormCreateWydruk::PodzielNaLinie(memo))
        d << QStringLiteral("¶7 0\"%1\"").arg(l);
    return d;
}

/// A document form with the fixed texts and "Gniezno" as the program's locality.
class Orzeczenia : public raporty_test::FormaRaportu {
protected:
    void SetUp() override
    {
        FormaRaportu::SetUp();
        mir::raporty::UstawTekstyPouczen(*forma);
        staraMiejscowosc = DomyslnaMiejscowosc;
        DomyslnaMiejscowosc = QStringLiteral("Gniezno");
    }
    void TearDown() override
    {
        DomyslnaMiejscowosc = staraMiejscowosc;
        FormaRaportu::TearDown();
    }
    static QString Dzis() { return QStringLiteral("Gniezno, dnia %1 r.").arg(QDate::currentDate().toString("dd-MM-yyyy")); }
    QString staraMiejscowosc;
};

}  // namespace orzeczenia_test
