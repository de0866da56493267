/*
 * Checks three things kept in the GRUPY table: values stored under a KOD, password hashes, and the
 * configuration password in PASS of the row KOD=-100. The database tests call the functions on the
 * fixture's connection db and look at the raw columns with SQL as well, so a wrong write cannot
 * hide behind an equally wrong read. The hash tests need no database: they compare results with
 * md5sum and Python run as separate programs, so both must be installed.
 */
#include <QtCore/QFile>
#include <gtest/gtest.h>

#include "BazaTestowa.h"
#include "data/util/Cp1250.h"
#include "data/stanowiska/WartosciBazy.h"

using namespace stanowiska_test;

namespace {

// MD5 as upper-case hex, computed by the system's md5sum.
QString Md5Sum(const QByteArray& bajty)
{
    // md5sum prints 32 hex digits and then a file name, so only the first 32 characters are kept.
    // Empty output gives an empty string here, which the size check in ZgodnyZMd5sum reports.
    const QByteArray wynik = Uruchom(QStringLiteral("/usr/bin/md5sum"), {}, bajty);
    return QString::fromLatin1(wynik.left(32)).toUpper();
}

// The derived key of PBKDF2-HMAC-SHA256 in base64 without padding, computed by Python's hashlib.
QString Pbkdf2Pythona(const QString& haslo, const QString& solB64, int iteracje, int dlugosc)
{
    // The salt arrives without its base64 padding, while b64decode wants a length divisible by 4,
    // so the script puts the '=' signs back: 22 characters get two, 16 get none. os.fsencode turns
    // the argument back into the bytes it was passed as, so Polish letters reach the hash
    // unchanged.
    const QString skrypt = QStringLiteral(
        "import base64,hashlib,os,sys\n"
        "s=sys.argv[2]; s+='='*(-len(s)%4)\n"
        "k=hashlib.pbkdf2_hmac('sha256',os.fsencode(sys.argv[1]),base64.b64decode(s),int(sys.argv[3]),int(sys.argv[4]))\n"
        "print(base64.b64encode(k).decode().rstrip('='))\n");
    // With -c, Python puts "-c" itself in sys.argv[0], so the password is argv[1], the salt
    // argv[2], then the count and the key length. The order here must match the script.
    return QString::fromLatin1(Uruchom(QStringLiteral("/usr/bin/python3"),
                                       {QStringLiteral("-c"), skrypt, haslo, solB64, QString::number(iteracje),
                                        QString::number(dlugosc)}));
}

// Adds a direct look at the stored password, so that a test can tell what was written from what
// the check returned.
class WartosciBazy : public BazaTestowa {
protected:
    // A null PASS becomes an empty string through toString, so isEmpty() covers both null and
    // empty.
    QString Pass() { return Wartosc(QStringLiteral("select PASS from GRUPY where KOD=-100")).toString(); }
};

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Values under KOD

TEST_F(WartosciBazy, OdczytBrakujacegoIPustego)
{
    EXPECT_EQ(CzytajWartosc(db, 700, QStringLiteral("T")), "T");
    // The rows cover each mix of the two columns: null and empty WARTOSC beside a filled LOGIN,
    // both null, and both filled. In the last one WARTOSC must win over LOGIN.
    ASSERT_TRUE(db.Exec(QStringLiteral("insert into GRUPY (KOD, LOGIN, WARTOSC) values (300, 'T', null), "
                                       "(301, 'T', ''), (302, null, null), (303, 'stary', 'nowy')")));
    EXPECT_EQ(CzytajWartosc(db, 300, QStringLiteral("x")), "T");  // empty WARTOSC falls back to LOGIN
    EXPECT_EQ(CzytajWartosc(db, 301, QStringLiteral("x")), "T");
    EXPECT_EQ(CzytajWartosc(db, 302, QStringLiteral("x")), "x");  // both empty: the default
    EXPECT_EQ(CzytajWartosc(db, 303, QStringLiteral("x")), "nowy");
    // Only the first row of a KOD counts.
    ASSERT_TRUE(db.Exec(QStringLiteral("insert into GRUPY (KOD, WARTOSC) values (303, 'drugi')")));
    EXPECT_EQ(CzytajWartosc(db, 303, QString()), "nowy");
    // A closed connection reads the default and writes nothing.
    db.Close();
    EXPECT_EQ(CzytajWartosc(db, 303, QStringLiteral("d")), "d");
    EXPECT_FALSE(ZapiszWartosc(db, 303, QStringLiteral("x")));
}

// A value of up to 48 characters is written to both LOGIN and WARTOSC, a longer one to WARTOSC
// alone.
TEST_F(WartosciBazy, ZapisLoginuDo48ZnakowIJedenWiersz)
{
    const QString w48(48, QLatin1Char('a'));
    const QString w49(49, QLatin1Char('b'));
    ASSERT_TRUE(ZapiszWartosc(db, 227, w48));
    EXPECT_EQ(Wartosc(QStringLiteral("select count(*) from GRUPY where KOD=227")).toInt(), 1);
    EXPECT_EQ(Wartosc(QStringLiteral("select LOGIN from GRUPY where KOD=227")).toString(), w48);
    EXPECT_EQ(Wartosc(QStringLiteral("select WARTOSC from GRUPY where KOD=227")).toString(), w48);

    ASSERT_TRUE(ZapiszWartosc(db, 227, w49));
    // The second write must update the row. A second row for 227 would never be read, since the
    // first row of a KOD counts, and the old value would stay in force.
    EXPECT_EQ(Wartosc(QStringLiteral("select count(*) from GRUPY where KOD=227")).toInt(), 1);
    // LOGIN still holds the 48 letters of the previous write, because 49 do not go there. Reading
    // is not misled, as WARTOSC comes first.
    EXPECT_EQ(Wartosc(QStringLiteral("select LOGIN from GRUPY where KOD=227")).toString(), w48);
    EXPECT_EQ(Wartosc(QStringLiteral("select WARTOSC from GRUPY where KOD=227")).toString(), w49);
    EXPECT_EQ(CzytajWartosc(db, 227, QString()), w49);

    // A new KOD with a long value leaves LOGIN empty.
    ASSERT_TRUE(ZapiszWartosc(db, 226, w49));
    EXPECT_TRUE(Wartosc(QStringLiteral("select LOGIN from GRUPY where KOD=226")).isNull());

    // Polish text keeps its letters; the empty text is stored as nothing and reads as the default.
    ASSERT_TRUE(ZapiszWartosc(db, 222, QStringLiteral("Łódź Śródmieście")));
    EXPECT_EQ(CzytajWartosc(db, 222, QString()), QStringLiteral("Łódź Śródmieście"));
    ASSERT_TRUE(ZapiszWartosc(db, 222, QString()));
    // This covers LOGIN too: a city name left there by the previous write would be read in place
    // of the empty WARTOSC, and "dom" would not come back.
    EXPECT_EQ(CzytajWartosc(db, 222, QStringLiteral("dom")), "dom");
}

TEST_F(WartosciBazy, ZaDlugaWartoscZglaszaBladINicNieZmienia)
{
    ASSERT_TRUE(ZapiszWartosc(db, 290, QStringLiteral("1=100")));
    const QString w220(220, QLatin1Char('x'));
    // 220 characters is the longest value accepted; the 221 below are refused whole, not cut to
    // fit.
    EXPECT_TRUE(ZapiszWartosc(db, 290, w220));
    EXPECT_EQ(CzytajWartosc(db, 290, QString()), w220);
    EXPECT_FALSE(ZapiszWartosc(db, 290, w220 + QLatin1Char('y')));
    EXPECT_EQ(CzytajWartosc(db, 290, QString()), w220);
    // The same limit for a KOD that has no row yet: the refused write must not leave an empty row
    // behind.
    EXPECT_FALSE(ZapiszWartosc(db, 291, w220 + QLatin1Char('y')));
    EXPECT_EQ(Wartosc(QStringLiteral("select count(*) from GRUPY where KOD=291")).toInt(), 0);
}

TEST_F(WartosciBazy, PlikJestZaszyfrowany)
{
    ASSERT_TRUE(ZapiszWartosc(db, 230, QStringLiteral("login-gabinetu")));
    const QString plik = db.FileName();
    // The connection is closed before the file is read, so the bytes are those left on disk once
    // the database is done with it.
    db.Close();
    QFile f(plik);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bajty = f.readAll();
    // An unencrypted SQLite file begins with this text. The stored value is plain ASCII, so it too
    // would be found as these very bytes in an unencrypted UTF-8 database.
    EXPECT_FALSE(bajty.startsWith("SQLite format 3"));
    EXPECT_FALSE(bajty.contains("login-gabinetu"));
}

// ---------------------------------------------------------------------------------------------------------
// Password hashes

TEST(SkrotHasla, ZgodnyZMd5sum)
{
    // The documented vector: MD5("abc") = 900150983CD24FB0D6963F7D28E17F72, characters 4..23, MD5 again.
    EXPECT_EQ(SkrotHasla(QStringLiteral("abc")), "DA5762F46D2991767F2316B8F1C40AFC");
    // The texts cover ASCII, the empty string and Polish letters. The letters are hashed as CP1250
    // bytes, one byte each; their UTF-8 bytes would give another hash.
    for (const QString& tekst : {QStringLiteral("abc"), QString(), QStringLiteral("Zażółć gęślą jaźń"),
                                 QStringLiteral("hasło_123-X")}) {
        const QString pierwszy = Md5Sum(mir::NaCp1250(tekst));
        ASSERT_EQ(pierwszy.size(), 32) << "md5sum not available";
        // mid counts from 0, so mid(3, 20) takes the 4th to the 23rd character; for "abc" that is
        // 150983CD24FB0D6963F7. The second MD5 runs over this text, so the upper case of the first
        // one matters.
        EXPECT_EQ(SkrotHasla(tekst), Md5Sum(pierwszy.mid(3, 20).toLatin1())) << tekst.toStdString();
    }
}

// The stored text has four parts joined by '$': scheme, iteration count, salt and derived key, the
// last two in base64.
TEST(ZapisHasla, PostacMiesciSieWKolumnieIZgadzaSieZPythonem)
{
    const QString zapis = mir::ZapisHasla(QStringLiteral("Tajne-hasło"));
    // With the default iteration count the text fills the maximum length exactly, so a count with
    // one more digit or a longer salt would go past it.
    EXPECT_EQ(zapis.size(), mir::MaksDlugoscZapisuHasla) << zapis.toStdString();
    const QStringList czesci = zapis.split(QLatin1Char('$'));
    ASSERT_EQ(czesci.size(), 4);
    EXPECT_EQ(czesci[0], "pbkdf2-sha256");
    EXPECT_EQ(czesci[1].toInt(), mir::IteracjePbkdf2);
    // Two stores of one password differ by their salt.
    EXPECT_NE(mir::ZapisHasla(QStringLiteral("Tajne-hasło"), 1000).section(QLatin1Char('$'), 2, 2),
              mir::ZapisHasla(QStringLiteral("Tajne-hasło"), 1000).section(QLatin1Char('$'), 2, 2));

    // The derived key agrees with an independent implementation (a small count keeps the test fast).
    const QString szybki = mir::ZapisHasla(QStringLiteral("Tajne-hasło"), 1000);
    const QStringList s = szybki.split(QLatin1Char('$'));
    ASSERT_EQ(s.size(), 4);
    // 12 is the key length in bytes. It makes 16 base64 characters, which need no padding.
    EXPECT_EQ(Pbkdf2Pythona(QStringLiteral("Tajne-hasło"), s[2], 1000, 12), s[3]);
}

// The comparison has three outcomes: a match, a match whose stored form should be renewed, and no
// match. A damaged stored value must count as no match.
TEST(ZapisHasla, SprawdzanieIOdrzucanie)
{
    using mir::ZgodnoscHasla;
    const QString zapis = mir::ZapisHasla(QStringLiteral("haslo5"), 2000);
    EXPECT_EQ(mir::PorownajHaslo(QStringLiteral("haslo5"), zapis), ZgodnoscHasla::Zgodne);
    const QString legacy = SkrotHasla(QStringLiteral("haslo5"));
    // The parts of a good record are put together again below, so that a row spoils one part and
    // keeps the others right.
    const QStringList czesci = zapis.split(QLatin1Char('$'));
    // This salt is well-formed base64, unlike the '!!!!' of a later row, so it is wrong without
    // being unreadable.
    const QString zlaSol = czesci[0] + "$" + czesci[1] + "$AAAAAAAAAAAA$" + czesci[3];

    struct Przypadek { const char* opis; QString haslo; QString zapis; ZgodnoscHasla wynik; };
    // The iteration count is taken from the stored text, so 2001 in place of 2000 gives a
    // different key. The row with 2000000000 has to be refused without computing it, or the test
    // would run for a very long time. The old hash is compared with its letter case.
    const Przypadek tabela[] = {
        {"wrong password", QStringLiteral("haslo6"), zapis, ZgodnoscHasla::Niezgodne},
        {"case counts", QStringLiteral("HASLO5"), zapis, ZgodnoscHasla::Niezgodne},
        {"empty password", QString(), zapis, ZgodnoscHasla::Niezgodne},
        {"other iterations", QStringLiteral("haslo5"), czesci[0] + "$2001$" + czesci[2] + "$" + czesci[3],
         ZgodnoscHasla::Niezgodne},
        {"other salt", QStringLiteral("haslo5"), zlaSol, ZgodnoscHasla::Niezgodne},
        {"bad base64", QStringLiteral("haslo5"), czesci[0] + "$2000$!!!!$" + czesci[3], ZgodnoscHasla::Niezgodne},
        {"absurd iterations", QStringLiteral("haslo5"), czesci[0] + "$2000000000$" + czesci[2] + "$" + czesci[3],
         ZgodnoscHasla::Niezgodne},
        {"missing part", QStringLiteral("haslo5"), czesci[0] + "$2000$" + czesci[2], ZgodnoscHasla::Niezgodne},
        {"unknown scheme", QStringLiteral("haslo5"), "pbkdf2-sha1$2000$" + czesci[2] + "$" + czesci[3],
         ZgodnoscHasla::Niezgodne},
        {"empty stored value", QStringLiteral("haslo5"), QString(), ZgodnoscHasla::Niezgodne},
        {"plain text stored", QStringLiteral("haslo5"), QStringLiteral("haslo5"), ZgodnoscHasla::Niezgodne},
        {"legacy hash", QStringLiteral("haslo5"), legacy, ZgodnoscHasla::ZgodneDoOdnowienia},
        {"legacy hash, wrong password", QStringLiteral("haslo6"), legacy, ZgodnoscHasla::Niezgodne},
        {"legacy hash in lower case", QStringLiteral("haslo5"), legacy.toLower(), ZgodnoscHasla::Niezgodne},
    };
    for (const auto& p : tabela)
        EXPECT_EQ(mir::PorownajHaslo(p.haslo, p.zapis), p.wynik) << p.opis;
}

// ---------------------------------------------------------------------------------------------------------
// Configuration password

TEST_F(WartosciBazy, BezHaslaTrzebaJeUstawic)
{
    // No password set: nobody gets in, the caller is told to have one set.
    EXPECT_EQ(SprawdzHasloKonfiguracji(db, QString(), QString(), true), WynikHasla::BrakHasla);
    // The arguments are the typed password, the new one and a flag: true asks to be let in, false
    // asks to change the password. With nothing stored, even a typed password gives BrakHasla and
    // not Bledne.
    EXPECT_EQ(SprawdzHasloKonfiguracji(db, QStringLiteral("cokolwiek"), QString(), true), WynikHasla::BrakHasla);
    // An empty new password is no password.
    EXPECT_EQ(SprawdzHasloKonfiguracji(db, QString(), QString(), false), WynikHasla::Blad);
    EXPECT_TRUE(Pass().isEmpty());

    // Setting one with any old password.
    EXPECT_EQ(SprawdzHasloKonfiguracji(db, QStringLiteral("byle"), QStringLiteral("admin1"), false),
              WynikHasla::Poprawne);
    EXPECT_TRUE(Pass().startsWith(QLatin1String("pbkdf2-sha256$")));
    EXPECT_EQ(SprawdzHasloKonfiguracji(db, QStringLiteral("admin1"), QString(), true), WynikHasla::Poprawne);
    // Once a password is set, an empty entry is simply wrong and no longer reported as BrakHasla.
    EXPECT_EQ(SprawdzHasloKonfiguracji(db, QString(), QString(), true), WynikHasla::Bledne);
}

TEST_F(WartosciBazy, ZmianaHaslaWymagaObecnego)
{
    // A password stored with few iterations keeps the test fast; the count is read from the stored value.
    ASSERT_TRUE(db.Exec(QStringLiteral("update GRUPY set PASS=? where KOD=-100"),
                        {mir::ZapisHasla(QStringLiteral("admin1"), 1000)}));
    EXPECT_EQ(SprawdzHasloKonfiguracji(db, QStringLiteral("byle"), QString(), true), WynikHasla::Bledne);
    // A wrong current password blocks the change; the next call, which still succeeds with admin1,
    // shows that PASS was left alone.
    EXPECT_EQ(SprawdzHasloKonfiguracji(db, QStringLiteral("zle"), QStringLiteral("admin2"), false),
              WynikHasla::Bledne);
    EXPECT_EQ(SprawdzHasloKonfiguracji(db, QStringLiteral("admin1"), QStringLiteral("admin2"), false),
              WynikHasla::Poprawne);
    EXPECT_EQ(SprawdzHasloKonfiguracji(db, QStringLiteral("admin1"), QString(), true), WynikHasla::Bledne);
    EXPECT_EQ(SprawdzHasloKonfiguracji(db, QStringLiteral("admin2"), QString(), true), WynikHasla::Poprawne);
}

// An old hash can be replaced only when the right password is typed, because the new form has to
// be computed from the plain text. Entry therefore also writes PASS.
TEST_F(WartosciBazy, StarySkrotOdnawianyPrzyWejsciu)
{
    const QString legacy = SkrotHasla(QStringLiteral("stare1"));
    ASSERT_TRUE(db.Exec(QStringLiteral("update GRUPY set PASS=? where KOD=-100"), {legacy}));

    // A wrong password changes nothing.
    EXPECT_EQ(SprawdzHasloKonfiguracji(db, QStringLiteral("stare2"), QString(), true), WynikHasla::Bledne);
    EXPECT_EQ(Pass(), legacy);

    EXPECT_EQ(SprawdzHasloKonfiguracji(db, QStringLiteral("stare1"), QString(), true), WynikHasla::Poprawne);
    // Kept for the comparison after the second entry. Each store draws a new salt, so storing the
    // same password again would show as a different text.
    const QString nowy = Pass();
    EXPECT_TRUE(nowy.startsWith(QLatin1String("pbkdf2-sha256$"))) << nowy.toStdString();
    EXPECT_EQ(SprawdzHasloKonfiguracji(db, QStringLiteral("stare1"), QString(), true), WynikHasla::Poprawne);
    EXPECT_EQ(Pass(), nowy);  // the current form is not stored again

    // A change from a legacy hash stores the new password in the current form.
    ASSERT_TRUE(db.Exec(QStringLiteral("update GRUPY set PASS=? where KOD=-100"), {legacy}));
    EXPECT_EQ(SprawdzHasloKonfiguracji(db, QStringLiteral("stare1"), QStringLiteral("nowe22"), false),
              WynikHasla::Poprawne);
    // Zgodne, and not ZgodneDoOdnowienia, shows that the new password did not end up in the old
    // form.
    EXPECT_EQ(mir::PorownajHaslo(QStringLiteral("nowe22"), Pass()), mir::ZgodnoscHasla::Zgodne);
}

TEST_F(WartosciBazy, BezWierszaAdministratoraWszystkoOdmowione)
{
    // A missing row is a different case from an empty PASS: it gives Blad, not BrakHasla, and the
    // refused change must not create the row, so the table stays empty.
    ASSERT_TRUE(db.Exec(QStringLiteral("delete from GRUPY where KOD=-100")));
    EXPECT_EQ(SprawdzHasloKonfiguracji(db, QString(), QString(), true), WynikHasla::Blad);
    EXPECT_EQ(SprawdzHasloKonfiguracji(db, QString(), QStringLiteral("nowe11"), false), WynikHasla::Blad);
    EXPECT_EQ(Wartosc(QStringLiteral("select count(*) from GRUPY")).toInt(), 0);
}
