#pragma once
// Questions and messages of the code under test, recorded instead of shown. Questions are answered from
// `odpowiedzi` (front first) and, once that is empty, with `odpowiedz`.
#include "data/widgets/PytaniaIKomunikaty.h"

#include <QtCore/QList>
#include <gtest/gtest.h>
#include <QtCore/QStringList>

namespace wspolne {

class ZapisKomunikatow : public mir::PytaniaIKomunikaty {
public:
    explicit ZapisKomunikatow(bool odpowiedzDomyslna = false) : odpowiedz(odpowiedzDomyslna) {}

    QStringList pokazane;
    QStringList pytania;  ///< "caption|question"
    QList<bool> odpowiedzi;
    bool odpowiedz;

    void Pokaz(const QString& tekst) override { pokazane << tekst; }
    bool ZapytajTak(const QString& tytul, const QString& pytanie) override
    {
        pytania << tytul + QLatin1Char('|') + pytanie;
        return odpowiedzi.isEmpty() ? odpowiedz : odpowiedzi.takeFirst();
    }

    /// With an empty `fragment` nothing was shown; else exactly one message, which contains it (UTF-8).
    ::testing::AssertionResult JedenZawierajacyAlboZaden(const char* fragment) const
    {
        const QString f = QString::fromUtf8(fragment);
        if (f.isEmpty() ? pokazane.isEmpty() : pokazane.size() == 1 && pokazane[0].contains(f))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "expected " << (f.isEmpty() ? std::string("no message")
                                                                         : "one message with \"" + f.toStdString() + '"')
                                             << ", shown: " << pokazane.join(QStringLiteral("\n---\n")).toStdString();
    }
};

}  // namespace wspolne
