// Files the program must not take for its database, the roads that create one, the encryption of a plain
// database of ours, and the password change of a large file.
#include "Srodowisko.h"

#include "common/BazaZSzablonu.h"
#include "data/db/RozpoznaniePlikuBazy.h"

#include <QtCore/QCryptographicHash>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressDialog>

namespace start {
namespace {

const QByteArray kNaglowekJawny("SQLite format 3\0", 16);

QByteArray Skrot(const QString& plik)
{
    QFile f(plik);
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                                       : QByteArray();
}

QByteArray Poczatek(const QString& plik)
{
    QFile f(plik);
    return f.open(QIODevice::ReadOnly) ? f.read(16) : QByteArray();
}

void ZapiszBajty(const QString& plik, const QByteArray& bajty)
{
    QFile f(plik);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bajty);
}

/// A plain SQLite file made by the sqlite3 tool.
void JawnyPlik(const QString& plik, const QString& sql)
{
    wspolne::OpcjeProgramu o;
    o.wejscie = sql.toUtf8();
    const wspolne::WynikProgramu w = wspolne::Uruchom(QStringLiteral("/usr/bin/sqlite3"), {QStringLiteral("-batch"), plik}, o);
    ASSERT_EQ(w.kod, 0) << w.bledy.constData();
}

/// The sqlcipher tool with the program's extension: PRAGMA integrity_check of an encrypted file.
QString SprawdzenieNarzedziem(const QString& plik, const QString& haslo)
{
    const wspolne::WynikProgramu w = wspolne::SqlcipherZKluczem(
        plik, haslo.toUtf8(), wspolne::ZaladujRozszerzenie() + "PRAGMA integrity_check;\n", true);
    return QString::fromUtf8(w.wyjscie).trimmed();
}

class PlikiBazy : public SrodowiskoStartu {
protected:
    QString PlikWFolderze() const { return folderNaBaze + QStringLiteral("/mirovel.db"); }

    /// Makes the file in the data folder and chooses it through "Zmień bazę danych ...".
    void Wybierz(const std::function<void(const QString&)>& zrob)
    {
        zrob(PlikWFolderze());
        starter->WybierzPlikBazy = [this](const QString&) { return PlikWFolderze(); };
        starter->Zmiebazdanych1Click();
        ASSERT_EQ(PlikBazy, PlikWFolderze());
    }

    QStringList PlikiFolderu() const { return QDir(folderNaBaze).entryList(QDir::Files | QDir::Hidden); }
};

struct ZlyPlik {
    const char* opis;
    std::function<void(const QString&)> zrob;
    mir::RodzajPlikuBazy rodzaj;
};

const QList<ZlyPlik>& ZlePliki()
{
    static const QList<ZlyPlik> pliki = {
        {"pusty plik", [](const QString& p) { ZapiszBajty(p, QByteArray()); }, mir::RodzajPlikuBazy::Pusty},
        {"baza innego programu", [](const QString& p) { JawnyPlik(p, QStringLiteral("CREATE TABLE faktury (nr TEXT);\n")); },
         mir::RodzajPlikuBazy::JawnyObcy},
        {"jawna baza bez tabel", [](const QString& p) { JawnyPlik(p, QStringLiteral("PRAGMA user_version = 1;\n")); },
         mir::RodzajPlikuBazy::JawnyObcy},
    };
    return pliki;
}

// Neither a launch nor the start changes a file that is not the program's database: each is named with
// what to do, and the module does not run.
TEST_F(PlikiBazy, PlikNieNaszNieJestZmieniany)
{
    for (const ZlyPlik& z : ZlePliki()) {
        SCOPED_TRACE(z.opis);
        QFile::remove(PlikWFolderze());
        Starter();
        Wybierz(z.zrob);
        const QByteArray przed = Skrot(PlikWFolderze());
        const QString tekst = mir::TekstNieuzywalnegoPliku(z.rodzaj, PlikWFolderze());

        // The next start says it at once.
        komunikaty.pokazane.clear();
        Starter();
        EXPECT_EQ(komunikaty.pokazane, QStringList{tekst});

        bledy.clear();
        Ust.BazaHaslo = QStringLiteral("medyk");
        starter->Button3->click();
        EXPECT_EQ(bledy, QStringList{tekst});
        EXPECT_EQ(pacjenci->biuro.pokazano, 0);
        EXPECT_FALSE(MirDM->ADOBazaMirovel.Connected());
        EXPECT_EQ(Skrot(PlikWFolderze()), przed);
        EXPECT_EQ(PlikiFolderu(), QStringList{QStringLiteral("mirovel.db")});
        Ust.BazaHaslo.clear();
    }
}

// An encrypted file without the patient tables (a creation cut short) opens with the key but is not
// upgraded into a half-schema.
TEST_F(PlikiBazy, ZaszyfrowanyBezTabelNieJestAktualizowany)
{
    Starter();
    Wybierz([](const QString& p) {
        mir::DbConnection c;
        ASSERT_TRUE(c.Open(p, QByteArrayLiteral("medyk"), true));
        ASSERT_TRUE(c.Exec(QStringLiteral("CREATE TABLE wersja_bazy (IDWERSJA INTEGER PRIMARY KEY, wersja INTEGER)")));
    });
    ZalogujHaslem(QStringLiteral("medyk"));
    starter->Button3->click();
    odpowiedzi.Sprawdz();
    EXPECT_EQ(bledy, QStringList{mir::TekstPlikuObcego(PlikWFolderze())});
    auto c = Otworz(PlikWFolderze(), QStringLiteral("medyk"));
    EXPECT_EQ(c->Scalar(QStringLiteral("select count(*) from sqlite_master")).toInt(), 1);
}

// "Utwórz nową bazę danych ..." where such a file lies says what it is and what to do; the file stays.
TEST_F(PlikiBazy, TworzenieNaZlymPlikuMowiCoZrobic)
{
    for (const ZlyPlik& z : ZlePliki()) {
        SCOPED_TRACE(z.opis);
        QFile::remove(PlikWFolderze());
        z.zrob(PlikWFolderze());
        const QByteArray przed = Skrot(PlikWFolderze());
        Starter();
        komunikaty.pokazane.clear();
        starter->Utwrzbazdanych1->trigger();
        EXPECT_EQ(komunikaty.pokazane,
                  (QStringList{QStringLiteral("Nie można utworzyć bazy w katalogu: [") + folderNaBaze + QLatin1Char(']'),
                               mir::TekstNieuzywalnegoPliku(z.rodzaj, PlikWFolderze())}));
        EXPECT_EQ(Skrot(PlikWFolderze()), przed);
        EXPECT_TRUE(PlikBazy.isEmpty());
    }
}

// A plain file never opens with an empty password, in the data module or at a launch.
TEST_F(PlikiBazy, JawnyPlikNieOtwieraSieBezHasla)
{
    Starter();
    Wybierz([](const QString& p) { ASSERT_TRUE(QFile::copy(wspolne::SzablonBazy(), p)); });
    const QByteArray przed = Skrot(PlikWFolderze());
    MirDM->HasloBazy.clear();
    QString blad;
    EXPECT_FALSE(MirDM->PolaczBaze(PlikWFolderze(), &blad));
    EXPECT_THROW(mir::PolaczBazeModulu(*MirDM, PlikWFolderze(), QString(), true), mir::DbError);
    EXPECT_FALSE(MirDM->ADOBazaMirovel.Connected());
    EXPECT_FALSE(MirDM->WykonajSQLZdalnaBaza(QStringLiteral("select count(*) from kartoteka"), PlikWFolderze(), true));
    EXPECT_EQ(Skrot(PlikWFolderze()), przed);

    // A launch asks first; "Nie" leaves the file and runs nothing.
    komunikaty.odpowiedzi = {false};
    starter->Button3->click();
    ASSERT_EQ(komunikaty.pytania.size(), 1);
    EXPECT_TRUE(komunikaty.pytania.first().contains(QStringLiteral("Czy chcesz go teraz zaszyfrować hasłem?")));
    EXPECT_EQ(pacjenci->biuro.pokazano, 0);
    EXPECT_EQ(Skrot(PlikWFolderze()), przed);
}

// "Tak": the plain file is replaced by an encrypted one that passes the outside tool's check, and the
// launch goes on with the new password.
TEST_F(PlikiBazy, JawnaNaszaZaszyfrowanaNaZyczenie)
{
    Starter();
    Wybierz([](const QString& p) {
        ASSERT_TRUE(QFile::copy(wspolne::SzablonBazy(), p));
        QFile::setPermissions(p, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        mir::DbConnection c;  // the template's columns name PL_CI, which only our connection knows
        ASSERT_TRUE(c.Open(p, QByteArray(), false));
        ASSERT_TRUE(c.Exec(QStringLiteral("INSERT INTO kartoteka (NAZWISKO, IMIE) VALUES ('Żak', 'Ewa')")));
    });
    komunikaty.odpowiedzi = {true};
    odpowiedzi.Gdy<TPasswordDlg>(QStringLiteral("nowe hasło"), [](TPasswordDlg& d) {
        EXPECT_FALSE(d.LEPass->isEnabled());
        Wpisz(d, "LE1", QStringLiteral("szyfr12"));
        Wpisz(d, "LE2", QStringLiteral("szyfr12"));
        Kliknij(d, "SBHaslo");
    });
    odpowiedzi.Gdy<TFormWyborStanowiska>(QStringLiteral("stanowisko"), [](TFormWyborStanowiska& d) {
        Kliknij(d, "ButtonLoguj");
    });
    starter->Button3->click();
    odpowiedzi.Sprawdz();

    EXPECT_EQ(bledy, QStringList());
    EXPECT_EQ(pacjenci->biuro.pokazano, 1);
    EXPECT_NE(Poczatek(PlikWFolderze()), kNaglowekJawny);
    EXPECT_EQ(mir::RozpoznajPlikBazy(PlikWFolderze()), mir::RodzajPlikuBazy::Zaszyfrowany);
    EXPECT_TRUE(mir::BazaChronionaHaslem(PlikWFolderze(), QStringLiteral("szyfr12")));
    EXPECT_EQ(SprawdzenieNarzedziem(PlikWFolderze(), QStringLiteral("szyfr12")), QStringLiteral("ok"));
    EXPECT_EQ(Otworz(PlikWFolderze(), QStringLiteral("szyfr12"))
                  ->Scalar(QStringLiteral("select NAZWISKO from kartoteka where IMIE='Ewa'")).toString(),
              QStringLiteral("Żak"));
    EXPECT_EQ(PlikiFolderu(), QStringList{QStringLiteral("mirovel.db")});
    EXPECT_FALSE(komunikaty.pokazane.join(QLatin1Char('\n')).contains(QStringLiteral("szyfr12")));
}

// A creation cut short leaves no mirovel.db: the file gets its name only when it is whole and upgraded.
TEST_F(PlikiBazy, TworzeniePodNazwaTymczasowa)
{
    Starter();
    bool bazaWidocznaPodczasAktualizacji = true;
    MirDM->AktualizacjaSchematu = [&](TMirDM& dm) {
        bazaWidocznaPodczasAktualizacji = QFileInfo::exists(PlikWFolderze());
        throw mir::DbError(QStringLiteral("przerwano"));
    };
    EXPECT_FALSE(starter->UtworzBaze());
    EXPECT_FALSE(bazaWidocznaPodczasAktualizacji);
    EXPECT_EQ(komunikaty.pokazane, QStringList{QStringLiteral("Nie można utworzyć bazy danych!")});
    EXPECT_EQ(PlikiFolderu(), QStringList());

    MirDM->AktualizacjaSchematu = AktualizujSchematBazy;
    komunikaty.pokazane.clear();
    ASSERT_TRUE(starter->UtworzBaze());
    EXPECT_EQ(PlikiFolderu(), QStringList{QStringLiteral("mirovel.db")});
}

// Every road that creates a database makes an encrypted file and ends with the same message, which
// names the password and where it is changed (so the login hint, which points at that message, holds).
TEST_F(PlikiBazy, DrogiTworzeniaBazy)
{
    struct Droga {
        const char* opis;
        std::function<QString()> utworz;  // returns the new file
    };
    const QList<Droga> drogi = {
        {"menu Plik",
         [this] {
             Starter().Utwrzbazdanych1->trigger();
             return PlikWFolderze();
         }},
        {"przycisk Konfiguracja i Tak",
         [this] {
             Starter();
             komunikaty.odpowiedzi = {true};
             odpowiedzi.Gdy<TFormLogin>(QStringLiteral("login"), [](TFormLogin& d) { Kliknij(d, "Button1"); });
             starter->Button4->click();
             odpowiedzi.Sprawdz();
             return PlikWFolderze();
         }},
        {"kopia przenośna",
         [this] {
             QDir().mkpath(Sciezka(QStringLiteral("Kopia/Program/baza")));
             QFile::copy(wspolne::SzablonBazy(), Sciezka(QStringLiteral("Kopia/Program/baza/dbtemp")));
             ZapiszBajty(Sciezka(QStringLiteral("Kopia/Program/mirovel.ini")), "[Ustawienia]\n");
             mir::WejscieFolderow we = Wejscie();
             we.PlikProgramu = Sciezka(QStringLiteral("Kopia/Program/mirovel"));
             starter.reset();
             starter = std::make_unique<TFormStarter>(we);
             return Sciezka(QStringLiteral("Kopia/BazaDanych/mirovel.db"));
         }},
    };
    for (const Droga& d : drogi) {
        SCOPED_TRACE(d.opis);
        komunikaty.pokazane.clear();
        const QString plik = d.utworz();
        ASSERT_TRUE(QFileInfo(plik).isFile());
        ASSERT_FALSE(komunikaty.pokazane.isEmpty());
        EXPECT_EQ(komunikaty.pokazane.last(), mir::KomunikatNowejBazy(plik, QStringLiteral("medyk")));
        EXPECT_TRUE(komunikaty.pokazane.last().contains(QStringLiteral("Hasło bazy danych to [medyk]!")));
        EXPECT_TRUE(komunikaty.pokazane.last().contains(starter->Ustawhaso1->text()));
        EXPECT_NE(Poczatek(plik), kNaglowekJawny);
        EXPECT_TRUE(mir::BazaChronionaHaslem(plik, QStringLiteral("medyk")));
        EXPECT_EQ(SprawdzenieNarzedziem(plik, QStringLiteral("medyk")), QStringLiteral("ok"));
        EXPECT_EQ(QDir(QFileInfo(plik).absolutePath()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("mirovel.db")});
        EXPECT_TRUE(Okno<TFormLogin>().Label1->text().contains(QStringLiteral("podane po jej utworzeniu")));
        QFile::remove(plik);
    }
}

// The password change of a large file runs behind a progress window while the program keeps answering;
// the new key is the only one that opens it.
TEST_F(PlikiBazy, ZmianaHaslaDuzejBazyZPostepem)
{
    Starter();
    UzyjGotowejBazy();
    {
        auto c = Otworz(PlikBazy, QStringLiteral("medyk"));
        ASSERT_TRUE(c->Exec(QStringLiteral("CREATE TABLE wypelnienie (dane BLOB)")));
        ASSERT_TRUE(c->Exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i < 12000) "
                                           "INSERT INTO wypelnienie SELECT randomblob(1000) FROM n")));
    }
    odpowiedzi.Gdy<TPasswordDlg>(QStringLiteral("zmiana"), [](TPasswordDlg& d) {
        Wpisz(d, "LEPass", QStringLiteral("medyk"));
        Wpisz(d, "LE1", QStringLiteral("nowe123"));
        Wpisz(d, "LE2", QStringLiteral("nowe123"));
        Kliknij(d, "SBHaslo");
    });
    bool postepWidoczny = false;
    odpowiedzi.Gdy<QProgressDialog>(QStringLiteral("postęp"), [&](QProgressDialog& p) {
        postepWidoczny = p.isVisible() && p.labelText().contains(QStringLiteral("Trwa zmiana hasła"));
    });
    starter->Ustawhaso1Click();
    odpowiedzi.Sprawdz();
    EXPECT_TRUE(postepWidoczny);
    EXPECT_EQ(komunikaty.pokazane, QStringList{QStringLiteral("Hasło zostało zmienione!")});
    EXPECT_TRUE(mir::BazaChronionaHaslem(PlikBazy, QStringLiteral("nowe123")));
    EXPECT_FALSE(mir::BazaChronionaHaslem(PlikBazy, QStringLiteral("medyk")));
    EXPECT_EQ(SprawdzenieNarzedziem(PlikBazy, QStringLiteral("nowe123")), QStringLiteral("ok"));
    EXPECT_EQ(PlikiFolderu(), QStringList{QStringLiteral("mirovel.db")});
}

}  // namespace
}  // namespace start
