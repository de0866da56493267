// Deleting the patients the imports created, with everything of theirs, and the list printouts of repeated
// PESEL numbers as the office window hands them to the document form (a recording fake).
#include "patients/pesel/BazaPesel.h"

#include "patients/ScalaniePacjentow.h"

#include <QtCore/QFile>

namespace pesel_test {
namespace {

class Zaimportowani : public OknoPesel {
protected:
    void SetUp() override
    {
        OknoPesel::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        zCsv = Osoba(QStringLiteral("Import"), QStringLiteral("Csv"), QStringLiteral("80010112345"), 1);
        zPdf = Osoba(QStringLiteral("Import"), QStringLiteral("Pdf"), QString(), 1);
        wlasny = Osoba(QStringLiteral("Nowak"), QStringLiteral("Anna"), QStringLiteral("86010112340"));
        for (int p : {zCsv, zPdf, wlasny})
            Odniesienia(p);
        // The visit a CSV import writes belongs to no station of the office.
        E(QStringLiteral("insert into wizyty (IDKARTYWIZYTY, DATAWIZYTY, idstanowisko) values (?, '2025-01-01 00:00:00', -99)"),
          {zCsv});
        plikDokumentu = FolderDanych + QStringLiteral("dokumentacja/d.pdf");
        QFile f(plikDokumentu);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4\n");
        f.close();
        Wybierz(wlasny);
    }
    /// Nothing of anyone was deleted (the CSV patient has its imported visit too).
    void ExpectNietkniete()
    {
        EXPECT_EQ(Liczby(zCsv), Po(1).replace(QStringLiteral("wizyty=1"), QStringLiteral("wizyty=2")));
        EXPECT_EQ(Liczby(zPdf), Po(1));
        EXPECT_EQ(Liczby(wlasny), Po(1));
    }
    void Usun() { Pozycja("Usuwszystkichzaimportowanychpacjentw1")->trigger(); }
    int Wszystkie(const char* tabela) { return S(QStringLiteral("select count(*) from ") + QLatin1String(tabela)).toInt(); }

    int zCsv = -1, zPdf = -1, wlasny = -1;
    QString plikDokumentu;
};

TEST_F(Zaimportowani, UsuwaWszystkoIchZostawiajacRezerwacje)
{
    Usun();
    EXPECT_EQ(pytania, QStringList{QStringLiteral("Czy usunąć wszystkich zaimportowanych pacjentów [2] wraz z ich "
                                                  "wizytami?")});
    EXPECT_TRUE(komunikaty.pokazane.isEmpty());
    EXPECT_FALSE(Istnieje(zCsv));
    EXPECT_FALSE(Istnieje(zPdf));
    EXPECT_EQ(Liczby(zCsv), Po(0));
    EXPECT_EQ(Liczby(zPdf), Po(0));
    EXPECT_EQ(Liczby(wlasny), Po(1));
    EXPECT_EQ(Wszystkie("wizyty"), 1);
    EXPECT_EQ(Wszystkie("zdjecia"), 1);
    // Their reservations stay, as reservations without a patient record.
    EXPECT_EQ(S(QStringLiteral("select group_concat(KEYFIELD) from (select KEYFIELD from Schedules where "
                               "ID_PACJENTA = -100 order by KEYFIELD)")),
              QStringLiteral("rez-%1,rez-%2").arg(zCsv).arg(zPdf));
    EXPECT_EQ(Sqlcipher(QStringLiteral("PRAGMA foreign_key_check")), QString());
    EXPECT_EQ(Sieroty(), QStringLiteral("0"));
    EXPECT_TRUE(QFile::exists(plikDokumentu));
    EXPECT_TRUE(Odswiezono());
}

TEST_F(Zaimportowani, BezZaimportowanychNicNiePyta)
{
    E(QStringLiteral("update kartoteka set KARTA_STAN_B = 0"));
    Usun();
    EXPECT_TRUE(pytania.isEmpty());
    EXPECT_TRUE(komunikaty.pokazane.isEmpty());
    ExpectNietkniete();
}

TEST_F(Zaimportowani, OdmowaNieUsuwa)
{
    tak = false;
    Usun();
    EXPECT_EQ(pytania.size(), 1);
    ExpectNietkniete();
    EXPECT_FALSE(Odswiezono());
}

// A statement that fails half-way undoes the ones before it.
TEST_F(Zaimportowani, BladNieUsuwaNiczego)
{
    for (const char* wyzwalacz :
         {"create trigger blokada before delete on kartoteka begin select raise(abort, 'zablokowane'); end",
          "create trigger blokada before update on Schedules begin select raise(abort, 'zablokowane'); end"}) {
        SCOPED_TRACE(wyzwalacz);
        E(QStringLiteral("drop trigger if exists blokada"));
        E(QString::fromLatin1(wyzwalacz));
        komunikaty.pokazane.clear();
        Usun();
        EXPECT_EQ(komunikaty.pokazane, QStringList{QStringLiteral("Nie udało się usunąć zaimportowanych pacjentów.")});
        ExpectNietkniete();
        EXPECT_EQ(Wszystkie("wizyty"), 4);
        EXPECT_EQ(Wszystkie("zdjecia"), 3);
    }
}

// Both list items: no visit and no patient get a copy, header and footer in, the builder with its title,
// then the preview or the PDF file with the list flag, which is cleared afterwards.
TEST_F(Zaimportowani, ListyPowtorzonychPeseli)
{
    const struct {
        const char* pozycja;
        QString wyjscie;
    } przypadki[] = {
        {"ListapowtrzonychnumerwPESEL2", QStringLiteral("TFormCreateWydruk::PodgladWydruku(false,,-1,true,false)")},
        {"ListapowtrzonychnumerwPESEL1", QStringLiteral("TFormCreateWydruk::PodgladWydruku(true,,-1,true,false)")},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.pozycja);
        uslugi.wywolania.clear();
        f().IdWizytyDokumentacji = 44;
        f().ListaZdjec = QStringList{QStringLiteral("stare.jpg")};
        Pozycja(p.pozycja)->trigger();
        EXPECT_EQ(uslugi.Wywolania(QStringLiteral("TFormCreateWydruk::")),
                  (QStringList{QStringLiteral("TFormCreateWydruk::UstawPacjentaDokumentacji(false,-1,)"),
                               QStringLiteral("TFormCreateWydruk::PrzygotujPowtorzonePesel(Lista powtórzonych numerów "
                                              "PESEL)"),
                               p.wyjscie}));
        const uslugi::PolaDokumentu& w = f().wejsciaZestawienia;
        EXPECT_EQ(w.IdWizytyDokumentacji, -1);
        EXPECT_EQ(w.ListaNaglowek, QStringList{QStringLiteral("Gabinet lekarski")});
        EXPECT_EQ(w.ListaStopka, QStringList{QStringLiteral("Stopka użytkownika")});
        EXPECT_TRUE(w.ListaZdjec.isEmpty());
        EXPECT_TRUE(f().bezPacjentaPodgladu);
        EXPECT_FALSE(f().BezPacjenta);
        EXPECT_TRUE(komunikaty.pokazane.isEmpty());
    }
}

}  // namespace
}  // namespace pesel_test
