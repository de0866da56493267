// Stations of several system users on one database file, sharing its folder by the rights of a group (the
// folder set-group-id, the file readable and writable by the group): each user's station runs as a process of
// that user (the test, as root, forks and changes its user; as anyone else it is skipped).
#include "DbTestPomoc.h"

#include "common/ProcesDziecka.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFileInfo>

#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace mirtest;

namespace {

// Users and group numbers no account of the machine has.
constexpr uid_t kUzytkownikA = 64101;
constexpr uid_t kUzytkownikB = 64102;
constexpr gid_t kGrupa = 64100;

class UzytkownicySystemu : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    QString folder, plik;

    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "test zmienia użytkownika procesu potomnego: wymaga uruchomienia jako root";
        ASSERT_TRUE(tmp.isValid());
        ASSERT_EQ(::chmod(QFile::encodeName(tmp.path()).constData(), 0711), 0);
        folder = tmp.filePath(QStringLiteral("dane"));
        plik = QDir(folder).filePath(QStringLiteral("mirovel.db"));
        ASSERT_TRUE(QDir().mkpath(folder));
        {
            mir::DbConnection c;
            ASSERT_TRUE(c.Open(plik, kKlucz, true));
            ASSERT_TRUE(c.Exec(QString::fromUtf8(kSchemat)));
        }
        // As an office sets it up: the folder and the file belong to the first user and the common group.
        const QByteArray f = QFile::encodeName(folder), p = QFile::encodeName(plik);
        ASSERT_EQ(::chown(f.constData(), kUzytkownikA, kGrupa), 0);
        ASSERT_EQ(::chmod(f.constData(), 02770), 0);
        ASSERT_EQ(::chown(p.constData(), kUzytkownikA, kGrupa), 0);
        ASSERT_EQ(::chmod(p.constData(), 0660), 0);
    }

    static wspolne::WarunkiDziecka Jako(uid_t uzytkownik)
    {
        wspolne::WarunkiDziecka w;
        w.uzytkownik = uzytkownik;
        w.grupa = kGrupa;
        w.umaska = 077;  // the strictest a user may have: the program's files still take the database's rights
        return w;
    }

    bool Zapisz(mir::DbConnection& c, const QString& kto, QString* blad)
    {
        return c.Exec(QStringLiteral("INSERT INTO kartoteka (NAZWISKO) VALUES (?)"), {kto}, blad);
    }
};

// Both users' stations open the file and save while the other's is open: the first user's station (which
// makes the mark) stays open across the second's open and save, and saves again after it.
TEST_F(UzytkownicySystemu, DwieStacjeRoznychUzytkownikowPracujaRazem)
{
    int gotowe[2], dalej[2];
    ASSERT_EQ(::pipe(gotowe), 0);
    ASSERT_EQ(::pipe(dalej), 0);
    wspolne::WynikDziecka a;
    std::thread stacjaA([&] {
        a = wspolne::WDziecku(Jako(kUzytkownikA), [&](QString* blad) {
            mir::DbConnection c;
            bool ok = c.Open(plik, kKlucz, false, blad) && Zapisz(c, QStringLiteral("A1"), blad);
            const char z = ok ? '1' : '0';
            [[maybe_unused]] const ssize_t n = ::write(gotowe[1], &z, 1);
            char d = 0;
            [[maybe_unused]] const ssize_t m = ::read(dalej[0], &d, 1);
            return ok && Zapisz(c, QStringLiteral("A2"), blad);
        });
    });
    char z = 0;
    ASSERT_EQ(::read(gotowe[0], &z, 1), 1);
    EXPECT_EQ(z, '1');
    QElapsedTimer t;
    t.start();
    const wspolne::WynikDziecka b = wspolne::WDziecku(Jako(kUzytkownikB), [&](QString* blad) {
        mir::DbConnection c;
        return c.Open(plik, kKlucz, false, blad) && Zapisz(c, QStringLiteral("B1"), blad);
    });
    const qint64 czasB = t.elapsed();
    [[maybe_unused]] const ssize_t n = ::write(dalej[1], "1", 1);
    stacjaA.join();
    for (int fd : {gotowe[0], gotowe[1], dalej[0], dalej[1]})
        ::close(fd);
    EXPECT_TRUE(a.zakonczone && a.ok) << a.blad.toStdString();
    EXPECT_TRUE(b.zakonczone && b.ok) << b.blad.toStdString();
    EXPECT_LT(czasB, 5000) << "the second user's station waited for the mark";
    // The sqlcipher tool (not our code) finds every save.
    const WynikProgramu w = Sqlcipher(plik, kKlucz, QStringLiteral("SELECT group_concat(NAZWISKO) FROM (SELECT NAZWISKO FROM kartoteka ORDER BY IDKARTY);"));
    EXPECT_EQ(w.wyjscie.trimmed(), QStringLiteral("A1,B1,A2"));
    // Nothing the stations made beside the database keeps the other user out.
    EXPECT_FALSE(QFileInfo::exists(mir::ZnacznikBazy::PlikZnacznika(plik)));
}

// A mark whose rights keep this user out (left by an older build, or set by hand) is told as such at once,
// naming the file and its rights, and never as a restore under way.
TEST_F(UzytkownicySystemu, ZnacznikBezPrawTakOpisany)
{
    const QString znacznik = mir::ZnacznikBazy::PlikZnacznika(plik);
    {
        QFile f(znacznik);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ASSERT_EQ(::chown(QFile::encodeName(znacznik).constData(), kUzytkownikA, kGrupa), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(znacznik).constData(), 0600), 0);
    QElapsedTimer t;
    t.start();
    const wspolne::WynikDziecka b = wspolne::WDziecku(Jako(kUzytkownikB), [&](QString* blad) {
        mir::DbConnection c;
        return c.Open(plik, kKlucz, false, blad);
    });
    ASSERT_TRUE(b.zakonczone);
    EXPECT_FALSE(b.ok);
    EXPECT_LT(t.elapsed(), 5000);
    EXPECT_TRUE(b.blad.contains(QStringLiteral("Brak uprawnień do pliku znacznika"))) << b.blad.toStdString();
    EXPECT_TRUE(b.blad.contains(znacznik)) << b.blad.toStdString();
    EXPECT_TRUE(b.blad.contains(QStringLiteral("rw-------"))) << b.blad.toStdString();
    EXPECT_FALSE(b.blad.contains(QStringLiteral("odtwarzana"))) << b.blad.toStdString();
}

}  // namespace
