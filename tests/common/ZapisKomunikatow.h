#pragma once
// Questions and messages of the code under test, recorded instead of shown. Questions are answered from
// `odpowiedzi` (front first) and, once that is empty, with `odpowiedz`.
#include "data/widgets/PytaniaIKomunikaty.h"

#include <QtCore/QList>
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
};

}  // namespace wspolne
