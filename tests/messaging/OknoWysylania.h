#pragma once
// The fixture of the sending-window and template-editor tests: a copy of the program's database, two
// work stations, the program's settings reset, the one sending window with its messages recorded.
#include <gtest/gtest.h>

#include "common/BazaZSzablonu.h"
#include "common/ZapisKomunikatow.h"
#include "data/db/MirovelBazaModule.h"
#include "data/stanowiska/Stanowiska.h"
#include "messaging/ui/Sendemail.h"
#include "shell/Ustawienia.h"
#include "shell/ui/Okna.h"
#include "shell/ui/UstawieniaProgramu.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QComboBox>

#include <memory>

namespace okno_wysylania {

inline QByteArray Klucz() { return QByteArrayLiteral("klucz-testu-wiadomosci"); }

class BazaWiadomosci : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        QString blad;
        ASSERT_TRUE(wspolne::OtworzKopieWzorca(dm->ADOBazaMirovel, tmp.filePath(QStringLiteral("baza.db")), Klucz(),
                                               &blad))
            << blad.toStdString();
        poprzedni = MirDM;
        MirDM = dm.get();
        Ust = Ustawienia();
        ListaWszystkichStanowisk.Wyczysc();
        MirStanowisko a;
        a.IDST = 7;
        a.NAZWA = QStringLiteral("50%_Gabinet");
        a.NAZWA_LEKARZA = QStringLiteral("dr Anna Żak");
        a.naglowek = QStringLiteral("Gabinet Żak, ul. Polna 1");
        ListaWszystkichStanowisk.Dodaj(a);
        MirStanowisko b;
        b.IDST = 8;
        b.NAZWA = QStringLiteral("Rejestracja");
        ListaWszystkichStanowisk.Dodaj(b);
    }
    void TearDown() override
    {
        ListaWszystkichStanowisk.Wyczysc();
        Ust = Ustawienia();
        MirDM = poprzedni;
    }

    mir::DbConnection& db() { return dm->ADOBazaMirovel; }
    QVariant W(const QString& sql, const QVariantList& p = {}) { return wspolne::Wartosc(db(), sql, p); }

    QTemporaryDir tmp;
    std::unique_ptr<TMirDM> dm = std::make_unique<TMirDM>();
    TMirDM* poprzedni = nullptr;
};

class OknoWysylania : public BazaWiadomosci {
protected:
    void SetUp() override
    {
        BazaWiadomosci::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        Ust.SMTPOd = QStringLiteral("Gabinet");
        Ust.SMTPEmail = QStringLiteral("gabinet@example.pl");
        Ust.SMTPPort = 587;
        Ust.gTeleAddInfoSzyfr = true;
        o = &Okno<TFormSendEmail>();
        o->Komunikaty = &k;
        // The one window outlives each test's database: its template list belongs to the last one.
        o->AdvComboBoxSzablon->clear();
        o->UstawKodZalacznikow(QString(), false);
        o->UstawStanowisko(7);
    }
    void TearDown() override
    {
        o->hide();
        o->Komunikaty = nullptr;
        o->WybierzPliki = nullptr;
        BazaWiadomosci::TearDown();
    }

    /// Shows the window as an opener would (without its modal loop) and lets it activate.
    void Pokaz()
    {
        o->show();
        QCoreApplication::processEvents();
    }

    TFormSendEmail* o = nullptr;
    wspolne::ZapisKomunikatow k;
};

}  // namespace okno_wysylania
