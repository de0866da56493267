/*
 * Prepares a filled search database, one station and recorded messages, so that derived tests can
 * drive the office window without real dialogs. SetUp() opens the data module on the database
 * file, publishes it through the global pointer and only then creates the windows. A test calls
 * Otworz() to bring the window to a known patient and day. Questions go to the recorder, which
 * answers them from a field the test sets.
 */
#pragma once
// The office window over the search fixture's database, with one station and the visit window at hand;
// messages recorded.
#include "patients/BazaWyszukiwania.h"

#include "common/FakeUslugi.h"
#include "common/ModalneOkno.h"
#include "common/ZapisKomunikatow.h"
#include "data/db/MirovelBazaModule.h"
#include "data/stanowiska/Stanowiska.h"
#include "patients/ui/TFormWizyty.h"
#include "shell/Globalne.h"
#include "shell/UruchomienieModulu.h"
#include "shell/Ustawienia.h"
#include "shell/ui/Okna.h"
#include "visits/ui/TFormDaneWizyty.h"

#include <QtCore/QFile>

#include <functional>
#include <QtGui/QAction>
#include <QtGui/QImage>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

namespace okno_wizyt_test {

using namespace wyszukiwanie_test;

/// The recorder answering every question with `tak`, keeping the questions; `przyPytaniu` runs while one is open.
struct Komunikaty : wspolne::ZapisKomunikatow {
    // Answers "no" unless a test says otherwise.
    bool tak = false;
    QStringList pytania;
    std::function<void()> przyPytaniu;
    bool ZapytajTak(const QString&, const QString& pytanie) override
    {
        pytania << pytanie;
        // An empty std::function throws when called. The hook may also change `tak`, since the
        // answer is read after it.
        if (przyPytaniu)
            przyPytaniu();
        return tak;
    }
};

class OknoWizytWizyta : public BazaWyszukiwania {
protected:
    void SetUp() override
    {
        BazaWyszukiwania::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        // The rows are written before the data module opens the same file.
        Wypelnij();
        QString blad;
        ASSERT_TRUE(dm.ADOBazaMirovel.Open(Plik(), Klucz(), false, &blad)) << blad.toStdString();
        MirDM = &dm;
        Ust = Ustawienia();
        WartosciUruchomienia = WartosciProgramu();
        PlikSekcji = m_katalog.filePath(QStringLiteral("mirovel_sekcje.ini"));
        ListaWszystkichStanowisk.Wyczysc();
        ListaStanowisk.Wyczysc();
        MirStanowisko st;
        st.IDST = 1;
        st.NAZWA = QStringLiteral("Gabinet 1");
        st.prawa = QString(25, QLatin1Char('1'));
        ListaWszystkichStanowisk.Dodaj(st);
        ListaStanowisk.Dodaj(st);
        // Owned by the window registry and destroyed with it in TearDown(), so the pointer is only
        // borrowed.
        wizyta = &Okno<TFormDaneWizyty>();
        wizyta->Komunikaty = &komunikaty;
        okno = std::make_unique<TFormWizyty>();
        okno->Komunikaty = &komunikaty;
    }
    void TearDown() override
    {
        okno.reset();
        Okna::ZniszczWszystkie();
        dm.ADOQueryWizyty.Close();
        dm.ADOQPacjenci.Close();
        // Cleared because `dm` is a member and goes away with the fixture.
        MirDM = nullptr;
        ListaWszystkichStanowisk.Wyczysc();
        ListaStanowisk.Wyczysc();
        Ust = Ustawienia();
    }
    void Otworz()
    {
        UstawieniaFormWizyty u;
        u.IdStanowiska = 1;
        // One day serves as both ends of the range.
        u.DataOd = u.DataDo = QDate(2026, 3, 10);
        okno->Ustaw(u);
        okno->UstawPrawaStanowiska();
        // Called directly, so the activation step does not depend on the window being shown.
        okno->FormActivate();
        ASSERT_TRUE(dm.ADOQPacjenci.Locate(QStringLiteral("NAZWISKO"), QStringLiteral("Nowak")));
        dm.ADOQueryWizyty.Close();
        dm.ADOQueryWizyty.Open();
    }

    TMirDM dm;
    FakeUslugi uslugi;
    Komunikaty komunikaty;
    std::unique_ptr<TFormWizyty> okno;
    TFormDaneWizyty* wizyta = nullptr;
};

}  // namespace okno_wizyt_test
