#pragma once
// The reservation editors over a real database with the neighbours faked: patients put in by plain SQL,
// messages and questions recorded, the questions answered from a list.
#include <QtCore/QList>
#include <QtCore/QStringList>

#include "common/FakeUslugi.h"
#include "data/widgets/PytaniaIKomunikaty.h"
#include "patients/BazaPacjentow.h"
#include "shell/UruchomienieModulu.h"
#include "shell/Ustawienia.h"
#include "shell/ui/Okna.h"

namespace edytory_test {

class Komunikaty : public mir::PytaniaIKomunikaty {
public:
    QStringList pokazane;
    QStringList pytania;     // "caption|question"
    QList<bool> odpowiedzi;  // answers in order; No when none is left
    void Pokaz(const QString& tekst) override { pokazane << tekst; }
    bool ZapytajTak(const QString& tytul, const QString& pytanie) override
    {
        pytania << tytul + QLatin1Char('|') + pytanie;
        return odpowiedzi.isEmpty() ? false : odpowiedzi.takeFirst();
    }
};

class BazaEdytorow : public pacjenci_test::BazaPacjentow {
protected:
    void SetUp() override
    {
        BazaPacjentow::SetUp();
        poprzednieWartosci = WartosciUruchomienia;
        poprzedniaUsluga = Ust.NazwaUslugiDom;
        poprzedniFolder = Ust.gEwusFolder;
    }

    void TearDown() override
    {
        Okna::ZniszczWszystkie();
        WartosciUruchomienia = poprzednieWartosci;
        Ust.NazwaUslugiDom = poprzedniaUsluga;
        Ust.gEwusFolder = poprzedniFolder;
        BazaPacjentow::TearDown();
    }

    int Osoba(const QString& nazwisko, const QString& imie, const QString& pesel = {}, const QString& telefon = {},
              const QString& email = {})
    {
        return Pacjent({{QStringLiteral("NAZWISKO"), nazwisko},
                        {QStringLiteral("IMIE"), imie},
                        {QStringLiteral("PESEL"), pesel},
                        {QStringLiteral("TELEFON"), telefon},
                        {QStringLiteral("EMAIL"), email}});
    }

    FakeUslugi uslugi;
    Komunikaty komunikaty;
    WartosciProgramu poprzednieWartosci;
    QString poprzedniaUsluga, poprzedniFolder;
};

}  // namespace edytory_test
