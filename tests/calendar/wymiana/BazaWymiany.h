/*
 * Gives the exchange tests a fresh encrypted database for each test, a list of two stations and
 * helpers that insert patients and reservations by direct SQL. SetUp opens the copy inside the
 * fixture's own data module and points the global MirDM at it, so code that goes through the
 * global and code handed db() work on one connection. TearDown clears the pointer before the
 * module is destroyed. Python and the sqlcipher tool run as separate processes and give a second
 * opinion on files and rows.
 */
#pragma once
// The schedule exchange over a fixture database: two stations, reservations and patients put in by plain SQL,
// today fixed; outside tools (python3, xmllint, the sqlcipher shell) to check what we write.
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include "common/BazaZSzablonu.h"
#include "common/SqlcipherCli.h"
#include "common/UruchomProgram.h"
#include "data/util/DataCzas.h"
#include "data/db/MirovelBazaModule.h"
#include "data/stanowiska/Stanowiska.h"

namespace wymiana_test {

inline const QByteArray kKlucz = QByteArrayLiteral("klucz-wymiany");
// The expected dates and day numbers in the tests are counted from this day; moving it shifts the
// end of every exchange period.
inline const QDate kDzis(2024, 3, 11);  // a Monday

/// Runs python3 with `skrypt`, the arguments after it; a failing run fails the test.
inline QByteArray Python(const QString& skrypt, const QStringList& argumenty = {}, const QByteArray& wejscie = {})
{
    wspolne::OpcjeProgramu o;
    o.wejscie = wejscie;
    o.limitMs = 60000;
    // The arguments follow the script text, so the script finds the first of them in sys.argv[1];
    // wejscie reaches it on standard input.
    const wspolne::WynikProgramu w =
        wspolne::Uruchom(QStringLiteral("python3"), QStringList{QStringLiteral("-c"), skrypt} + argumenty, o);
    EXPECT_EQ(w.kod, 0) << w.bledy.toStdString();
    return w.wyjscie;
}

/// Seals `xml` into `plik` with Python's cryptography package (PBKDF2HMAC, AESGCM) in the exchange layout.
inline void ZapieczetujPythonem(const QString& plik, const QString& haslo, const QByteArray& xml)
{
    // The file is the 6-byte header, 16 bytes of salt, 12 of nonce, then the ciphertext with its
    // tag, which starts at byte 34. The header is also passed as associated data, so a changed
    // header makes decryption fail. The path and the password go as arguments in that order, the
    // XML on standard input.
    Python(QStringLiteral(
               "import os, sys\n"
               "from cryptography.hazmat.primitives.ciphers.aead import AESGCM\n"
               "from cryptography.hazmat.primitives.kdf.pbkdf2 import PBKDF2HMAC\n"
               "from cryptography.hazmat.primitives import hashes\n"
               "sol, nonce = os.urandom(16), os.urandom(12)\n"
               "k = PBKDF2HMAC(algorithm=hashes.SHA256(), length=32, salt=sol, iterations=200000)"
               ".derive(sys.argv[2].encode())\n"
               "open(sys.argv[1], 'wb').write(b'MIRX1\\n' + sol + nonce + "
               "AESGCM(k).encrypt(nonce, sys.stdin.buffer.read(), b'MIRX1\\n'))\n"),
           {plik, haslo}, xml);
}

class BazaWymiany : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(katalog.isValid());
        QString blad;
        ASSERT_TRUE(wspolne::OtworzKopieWzorca(db(), Plik(), kKlucz, &blad)) << blad.toStdString();
        MirDM = &dm;
        // The stations are put only into the list in memory, not into the database; a reservation
        // at any other number, such as 9, belongs to no known station.
        for (int id : {1, 2}) {
            MirStanowisko st;
            st.IDST = id;
            st.NAZWA = QStringLiteral("Gabinet %1").arg(id);
            stanowiska.Dodaj(st);
        }
    }
    void TearDown() override { MirDM = nullptr; }

    mir::DbConnection& db() { return dm.ADOBazaMirovel; }
    QString Plik() const { return katalog.filePath(QStringLiteral("mirovel.db")); }
    QString Sciezka(const QString& nazwa) const { return katalog.filePath(nazwa); }
    QVariant S(const QString& sql, const QVariantList& p = {}) { return wspolne::Wartosc(db(), sql, p); }
    void E(const QString& sql, const QVariantList& p = {}) { wspolne::Wykonaj(db(), sql, p); }

    // An empty PESEL, birth date or address is stored as NULL, as on a card where it was never
    // filled in, while the phone is bound as given.
    int Pacjent(const QString& nazwisko, const QString& imie, const QString& pesel = {}, const QString& urodzony = {},
                const QString& telefon = {}, const QString& adres = {})
    {
        return wspolne::WstawWiersz(db(),
                                    QStringLiteral("insert into KARTOTEKA (NAZWISKO, IMIE, PESEL, DATAURODZENIA, TELEFON, "
                                                   "ADRES, ARCHIWUM, KREDYT) values (?,?,?,?,?,?,0,0)"),
                                    {nazwisko, imie, pesel.isEmpty() ? QVariant() : QVariant(pesel),
                                     urodzony.isEmpty() ? QVariant() : QVariant(urodzony), telefon,
                                     adres.isEmpty() ? QVariant() : QVariant(adres)});
    }

    // Tests fill this by position, as in {1, from, to, 40, subject}, so a new field belongs at the
    // end. The default patient -1 stands for a reservation without a patient's card.
    struct Rez {
        int stanowisko = 1;
        QString od, doo;  // "yyyy-MM-dd HH:mm"
        int pacjent = -1;
        QString temat = QStringLiteral("Wizyta");
        int rezI = 0;
        QVariant rezIId;
        int status = 0;
    };
    int Rezerwacja(const Rez& r)
    {
        // Static, so the numbering of KEYFIELD runs on through all the tests of the process. The
        // times are given to the minute and get their seconds here: 2024-03-15 08:05 is stored as
        // 2024-03-15 08:05:00.
        static int n = 0;
        return wspolne::WstawWiersz(
            db(),
            QStringLiteral("insert into Schedules (KEYFIELD, ID_STANOWISKA, ID_PACJENTA, STARTTIME, ENDTIME, SUBJECT, "
                           "NOTES, status, REZ_I, REZ_I_ID) values (?,?,?,?,?,?,?,?,?,?)"),
            {QStringLiteral("{w-%1}").arg(++n), r.stanowisko, r.pacjent, r.od + QStringLiteral(":00"),
             r.doo + QStringLiteral(":00"), r.temat, QStringLiteral("notatka"), r.status, r.rezI, r.rezIId});
    }

    /// Rows read by the sqlcipher tool (the program's own reading is not trusted to check itself).
    QStringList Cli(const QByteArray& sql)
    {
        const wspolne::WynikProgramu w = wspolne::SqlcipherZKluczem(Plik(), kKlucz, wspolne::ZaladujRozszerzenie() + sql);
        EXPECT_EQ(w.kod, 0) << w.bledy.toStdString();
        // Empty lines are dropped, so a row whose only column is empty does not appear in the
        // list.
        return QString::fromUtf8(w.wyjscie).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    QTemporaryDir katalog;
    TMirDM dm;
    MirStanowiska stanowiska;
};

}  // namespace wymiana_test
