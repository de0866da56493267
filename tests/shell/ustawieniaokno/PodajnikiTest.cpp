// The printer-tray layer over CUPS: the trays read from real PPD files by libcups' own parser, a CUPS queue
// faked at the point where CUPS hands over the queue's PPD (no print server is needed), and the
// selection object's contract.
#include "common/WolnyPort.h"
#include "common/ZapisKomunikatow.h"
#include "data/widgets/PytaniaIKomunikaty.h"
#include "shell/Podajniki.h"

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>

#include <gtest/gtest.h>

#include <cstdio>
#include <cups/cups.h>

namespace {

// The path is only put together, never checked: MIR_TESTS_DIR is a string literal that the
// compiler joins to the folder name, and a name with no file behind it still gives a path. Tests
// of a failed read can therefore use it too.
QString Fixture(const char* nazwa)
{
    return QStringLiteral(MIR_TESTS_DIR "/shell/ustawieniaokno/fixtures/") + QString::fromLatin1(nazwa);
}

using Nagrywacz = wspolne::ZapisKomunikatow;

/// A CUPS queue whose PPD is a fixture file handed over as CUPS hands over a fetched PPD: a temporary copy
/// the caller must delete.
class KolejkaTestowa : public mir::SterownikCups {
public:
    QString ppd;        // fixture; empty: a driverless queue
    QStringList zrodla; // its printer's media-source-supported
    bool saRozmiary = true;
    // Keeps its value after the call, so a test can look whether the file at that path is gone.
    QString kopia;      // the temporary copy last handed over
    QTemporaryDir tmp;

protected:
    // Three answers are possible. Any name but "test" gives an empty path with *istnieje false;
    // "test" with no fixture set gives an empty path with *istnieje true, which is the driverless
    // case; "test" with a fixture gives the path of a fresh copy with *tymczasowy true, which
    // makes the caller responsible for deleting it.
    QString PlikPPD(const QString& drukarka, bool* tymczasowy, bool* istnieje) override
    {
        *istnieje = drukarka == QLatin1String("test");
        *tymczasowy = false;
        if (!*istnieje || ppd.isEmpty())
            return QString();
        kopia = tmp.filePath(QStringLiteral("cups-ppd"));
        // QFile::copy refuses to overwrite, so a copy left from an earlier call would make the
        // next one fail.
        QFile::remove(kopia);
        // EXPECT, not ASSERT: a fatal assertion needs a function returning void, and this one
        // returns a QString.
        EXPECT_TRUE(QFile::copy(ppd, kopia));
        *tymczasowy = true;
        return kopia;
    }
    // Answers the same for every queue name and always reports a query that worked. A false from
    // Podajniki() in the driverless test therefore comes from the sources or the paper sizes, not
    // from a failed request.
    bool ZrodlaIpp(const QString&, QStringList* z, bool* r, QString*) override
    {
        *z = zrodla;
        *r = saRozmiary;
        return true;
    }
};

}  // namespace

TEST(PodajnikiCups, TraysOfAPpdInTheDriversOrderWithTextKeywordAndNumber)
{
    QList<mir::OpisPodajnika> lista;
    QString blad;
    ASSERT_TRUE(mir::PodajnikiZPPD(Fixture("podajniki.ppd"), lista, &blad)) << blad.toStdString();
    // The last field is the tray's place in the list counted from 1, so "Tray 2", third in the
    // list, has number 3.
    const QList<mir::OpisPodajnika> oczekiwane = {{QStringLiteral("Auto Select"), QStringLiteral("Auto"), 1},
                                                  {QStringLiteral("Tray 1"), QStringLiteral("Tray1"), 2},
                                                  {QStringLiteral("Tray 2"), QStringLiteral("Tray2"), 3},
                                                  {QStringLiteral("Manual Feed"), QStringLiteral("Manual"), 4}};
    EXPECT_EQ(lista, oczekiwane);
}

TEST(PodajnikiCups, TrayTextsOfALatin2PpdComeOutAsUnicode)
{
    QList<mir::OpisPodajnika> lista;
    ASSERT_TRUE(mir::PodajnikiZPPD(Fixture("podajniki_pl.ppd"), lista));
    // Fatal, because the lines below index up to lista[3].
    ASSERT_EQ(lista.size(), 4);
    EXPECT_EQ(lista[1].Nazwa, QStringLiteral("Podajnik górny"));
    EXPECT_EQ(lista[3].Nazwa, QStringLiteral("Podawanie ręczne"));
    // Only the text shown to people carries Polish letters; the keyword of the same tray stays the
    // plain "Manual".
    EXPECT_EQ(lista[3].Slowo, QStringLiteral("Manual"));
}

TEST(PodajnikiCups, APpdWithoutTraysOrNotAPpdGivesFalseAndAnEmptyList)
{
    for (const char* plik : {"bez_podajnikow.ppd", "nie_ppd.ppd", "brak_pliku.ppd"}) {
        // Starts with one entry, so an empty list afterwards shows that the call cleared it and
        // did not merely leave it alone.
        QList<mir::OpisPodajnika> lista = {{QStringLiteral("stary"), QStringLiteral("x"), 1}};
        QString blad;
        EXPECT_FALSE(mir::PodajnikiZPPD(Fixture(plik), lista, &blad)) << plik;
        EXPECT_TRUE(lista.isEmpty()) << plik;
        EXPECT_FALSE(blad.isEmpty()) << plik;
    }
}

TEST(PodajnikiCups, AQueueWithAPpdListsItsTraysAndTheFetchedCopyIsDeleted)
{
    KolejkaTestowa cups;
    cups.ppd = Fixture("podajniki.ppd");
    QList<mir::OpisPodajnika> lista;
    ASSERT_TRUE(cups.Podajniki(QStringLiteral("test"), lista));
    ASSERT_EQ(lista.size(), 4);
    EXPECT_EQ(lista[2].Nazwa, QStringLiteral("Tray 2"));
    EXPECT_FALSE(QFile::exists(cups.kopia)) << "the temporary PPD must not be left behind";

    // The same object now hands over a PPD that gives no trays. PlikPPD() makes the copy anew at
    // the same path, so the check below covers the deletion on the failing path as well.
    cups.ppd = Fixture("bez_podajnikow.ppd");
    EXPECT_FALSE(cups.Podajniki(QStringLiteral("test"), lista));
    EXPECT_TRUE(lista.isEmpty());
    EXPECT_FALSE(QFile::exists(cups.kopia));

    EXPECT_FALSE(cups.Podajniki(QStringLiteral("inna"), lista));
}

TEST(PodajnikiCups, ADriverlessQueueListsThePrintersMediaSources)
{
    // ppd stays empty, so PlikPPD() reports a queue that exists but has no PPD, and the list has
    // to come from ZrodlaIpp(). Each source name then serves as both text and keyword.
    KolejkaTestowa cups;
    cups.zrodla = QStringList{QStringLiteral("auto"), QStringLiteral("tray-1"), QStringLiteral("manual")};
    QList<mir::OpisPodajnika> lista;
    ASSERT_TRUE(cups.Podajniki(QStringLiteral("test"), lista));
    const QList<mir::OpisPodajnika> oczekiwane = {{QStringLiteral("auto"), QStringLiteral("auto"), 1},
                                                  {QStringLiteral("tray-1"), QStringLiteral("tray-1"), 2},
                                                  {QStringLiteral("manual"), QStringLiteral("manual"), 3}};
    EXPECT_EQ(lista, oczekiwane);

    // The three sources are still set here, so the missing sizes alone cause the false; below, the
    // sizes are back and the empty source list is the cause.
    cups.saRozmiary = false;  // no paper sizes: no trays either
    EXPECT_FALSE(cups.Podajniki(QStringLiteral("test"), lista));
    cups.saRozmiary = true;
    cups.zrodla.clear();
    EXPECT_FALSE(cups.Podajniki(QStringLiteral("test"), lista));
}

TEST(PO_Podajniki, EmptyPrinterFailureAndDriverFault)
{
    mir::SterownikDrukarekWPamieci s;
    s.podajniki[QStringLiteral("HP")] = {{QStringLiteral("Tray 1"), QStringLiteral("Tray1"), 1},
                                         {QStringLiteral("Tray 2"), QStringLiteral("Tray2"), 2}};
    s.podajniki[QStringLiteral("Pusta")] = {};
    Nagrywacz k;
    PO_Podajniki po(&s, &k);
    QList<PodajnikDrukarki> lista = {{QStringLiteral("stary"), 9}};

    EXPECT_FALSE(po.GetListaPodajnikow(QString(), lista));
    EXPECT_TRUE(lista.isEmpty());
    EXPECT_EQ(s.liczbaZapytan, 0) << "an empty printer name asks nobody";

    ASSERT_TRUE(po.GetListaPodajnikow(QStringLiteral("HP"), lista));
    ASSERT_EQ(lista.size(), 2);
    EXPECT_EQ(lista[1].Nazwa, QStringLiteral("Tray 2"));
    EXPECT_EQ(lista[1].Numer, 2);

    // Two cases with one result: a printer that is known but has no trays, and a name the driver
    // does not know.
    EXPECT_FALSE(po.GetListaPodajnikow(QStringLiteral("Pusta"), lista));
    EXPECT_TRUE(lista.isEmpty());
    EXPECT_FALSE(po.GetListaPodajnikow(QStringLiteral("Nieznana"), lista));
    // Must stand before the fault below, since k gathers the messages of the whole test.
    EXPECT_TRUE(k.pokazane.isEmpty()) << "a failed query is not shown";

    // A fault in the driver differs from a failed query: the call returns true with an empty list
    // and shows one message, which ends with the printer's name. A caller cannot take true to mean
    // that there are trays.
    s.rzucaj = true;
    EXPECT_TRUE(po.GetListaPodajnikow(QStringLiteral("HP"), lista));
    EXPECT_TRUE(lista.isEmpty());
    EXPECT_EQ(k.pokazane, QStringList{QStringLiteral("ERROR: Podajniki::GetListaPodajnikowHP")});
}

// A print server of the test's own: cupsd on a free port of 127.0.0.1, its files in a temporary folder, one
// queue added with lpadmin from fixtures/podajniki.ppd. The test's process then asks that server alone.
class SerwerCups {
public:
    QString blad;  // why the server or its queue is not there

    // Returns true once lpadmin has added the queue. On false, blad holds the reason, and a cupsd
    // already started is left to the destructor. The object must outlive every query to the
    // server.
    bool Uruchom(const QString& kolejka)
    {
        for (const char* program : {"cupsd", "lpadmin", "lpoptions"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(program), {"/usr/sbin", "/usr/bin", "/sbin"}).isEmpty()) {
                blad = QString::fromLatin1(program) + QStringLiteral(" is not installed (cups-daemon, cups-client)");
                return false;
            }
        if (!tmp.isValid())
            return Blad(QStringLiteral("no temporary folder"));
        const int port = wspolne::WolnyPort();
        if (!port)
            return Blad(QStringLiteral("no free port on 127.0.0.1"));
        adres = QStringLiteral("127.0.0.1:%1").arg(port);
        const QDir d(tmp.path());
        for (const char* f : {"cache", "state", "spool", "log"})
            d.mkdir(QString::fromLatin1(f));
        Zapisz(QStringLiteral("cupsd.conf"),
               "Listen " + adres.toUtf8()
                   + "\nLogLevel warn\nBrowsing No\nDefaultAuthType None\nWebInterface No\n"
                     "<Location />\n  Order allow,deny\n  Allow 127.0.0.1\n</Location>\n"
                     "<Location /admin>\n  Order allow,deny\n  Allow 127.0.0.1\n</Location>\n"
                     "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n");
        const QByteArray r = tmp.path().toUtf8();
        // Cache, state, spool and logs all go under the temporary folder, which keeps this server
        // apart from the machine's own. Log() reads the error_log named here.
        Zapisz(QStringLiteral("cups-files.conf"), "ServerRoot " + r + "\nCacheDir " + r + "/cache\nStateDir " + r
                                                     + "/state\nRequestRoot " + r + "/spool\nErrorLog " + r
                                                     + "/log/error_log\nAccessLog " + r + "/log/access_log\nPageLog " + r
                                                     + "/log/page_log\nFileDevice Yes\n");
        cupsd.setProcessChannelMode(QProcess::MergedChannels);
        cupsd.setWorkingDirectory(tmp.path());
        // With -f cupsd stays in the foreground. Otherwise it would detach, and the QProcess would
        // no longer stand for the running server when its state is read or it is stopped.
        cupsd.start(QStringLiteral("cupsd"), {QStringLiteral("-f"), QStringLiteral("-c"), d.filePath(QStringLiteral("cupsd.conf")),
                                              QStringLiteral("-s"), d.filePath(QStringLiteral("cups-files.conf"))});
        if (!cupsd.waitForStarted())
            return Blad(QStringLiteral("cupsd does not start"));
        // Both settings are needed: the variable is inherited by lpadmin and lpoptions, which run
        // as child processes, while cupsSetServer() directs the libcups calls made in this
        // process.
        qputenv("CUPS_SERVER", adres.toUtf8());
        cupsSetServer(adres.toUtf8().constData());
        // The server takes a moment to listen: lpadmin is tried until it connects.
        QByteArray wyjscie;
        // The pauses add up to 50 x 100 ms = 5 s, on top of the time lpadmin itself takes in each
        // try.
        for (int proba = 0; proba < 50; ++proba) {
            if (cupsd.state() != QProcess::Running)
                return Blad(QStringLiteral("cupsd ended: ") + QString::fromUtf8(cupsd.readAll()) + Log());
            QProcess lp;
            lp.setProcessChannelMode(QProcess::MergedChannels);
            // -E has to follow -p: there it enables the queue and lets it accept jobs, whereas
            // before -p it would ask for an encrypted connection.
            lp.start(QStringLiteral("lpadmin"), {QStringLiteral("-p"), kolejka, QStringLiteral("-E"), QStringLiteral("-v"),
                                                 QStringLiteral("file:///dev/null"), QStringLiteral("-P"), Fixture("podajniki.ppd")});
            if (lp.waitForFinished(10000) && lp.exitStatus() == QProcess::NormalExit && lp.exitCode() == 0)
                return true;
            // Overwritten on each try, so the final message quotes the last refusal.
            wyjscie = lp.readAll();
            QThread::msleep(100);
        }
        return Blad(QStringLiteral("lpadmin cannot add the queue: ") + QString::fromUtf8(wyjscie) + Log());
    }

    // Asks cupsd to end, and kills it if it has not done so within 5 s. The last wait collects the
    // killed process; after a normal end it returns at once.
    ~SerwerCups()
    {
        if (cupsd.state() != QProcess::NotRunning) {
            cupsd.terminate();
            if (!cupsd.waitForFinished(5000))
                cupsd.kill();
            cupsd.waitForFinished(2000);
        }
    }

private:
    // Always returns false, so a failing step can store its reason and leave Uruchom() in one
    // statement.
    bool Blad(const QString& tekst)
    {
        blad = tekst;
        return false;
    }
    QString Log() const
    {
        QFile f(QDir(tmp.path()).filePath(QStringLiteral("log/error_log")));
        return f.open(QIODevice::ReadOnly) ? QStringLiteral("\n") + QString::fromUtf8(f.readAll()) : QString();
    }
    void Zapisz(const QString& nazwa, const QByteArray& tresc) const
    {
        QFile f(QDir(tmp.path()).filePath(nazwa));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(tresc);
    }

    // Declared before cupsd and so destroyed after it: the folder is removed only when the server
    // using it has been stopped.
    QTemporaryDir tmp;
    QString adres;
    QProcess cupsd;
};

// Against a real print server: MIR_TEST_DRUKARKA_CUPS names a queue of the machine's own server whose driver
// names its trays; without it the test sets up a server and a queue of its own. The keywords must be those
// lpoptions lists.
TEST(PodajnikiCups, ARealQueueListsTheTraysLpoptionsShows)
{
    QString drukarka = qEnvironmentVariable("MIR_TEST_DRUKARKA_CUPS");
    // Lives to the end of the test, because the queries below need the server. If a queue was
    // named in the environment, nothing is started and the destructor has nothing to stop.
    SerwerCups serwer;
    if (drukarka.isEmpty()) {
        drukarka = QStringLiteral("Testowa");
        ASSERT_TRUE(serwer.Uruchom(drukarka)) << serwer.blad.toStdString();
    }
    // The using-declaration makes ZrodlaIpp() public here, so the test can call it directly on the
    // real driver.
    struct Cups : mir::SterownikCups {
        using mir::SterownikCups::ZrodlaIpp;
    } cups;
    EXPECT_TRUE(cups.Drukarki().contains(drukarka));
    QList<mir::OpisPodajnika> lista;
    QString blad;
    ASSERT_TRUE(cups.Podajniki(drukarka, lista, &blad)) << blad.toStdString();

    QProcess lp;
    lp.start(QStringLiteral("lpoptions"), {QStringLiteral("-p"), drukarka, QStringLiteral("-l")});
    ASSERT_TRUE(lp.waitForFinished(10000));
    QStringList slowa;
    // lpoptions prints one line per option, with the choices after the colon and a star on the
    // current one. A line such as "InputSlot/Source: *Auto Tray1" gives Auto and Tray1; s is taken
    // by value because remove() changes it.
    for (const QString& linia : QString::fromUtf8(lp.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (linia.startsWith(QLatin1String("InputSlot/")))
            for (QString s : linia.section(QLatin1Char(':'), 1).split(QLatin1Char(' '), Qt::SkipEmptyParts))
                slowa << s.remove(QLatin1Char('*'));
    QStringList nasze;
    for (const mir::OpisPodajnika& p : lista) {
        nasze << p.Slowo;
        std::printf("  %d  %-10s %s\n", p.Numer, qPrintable(p.Slowo), qPrintable(p.Nazwa));
    }
    // Compares the order as well as the words.
    EXPECT_EQ(nasze, slowa);

    // The same printer asked over IPP, as a driverless queue would be, names as many sources.
    QStringList zrodla;
    bool saRozmiary = false;
    ASSERT_TRUE(cups.ZrodlaIpp(drukarka, &zrodla, &saRozmiary, &blad)) << blad.toStdString();
    std::printf("  IPP media-source-supported: %s\n", qPrintable(zrodla.join(QLatin1Char(' '))));
    EXPECT_TRUE(saRozmiary);
    // Only the counts are compared, since IPP spells its sources its own way, such as "tray-1"
    // where a PPD has "Tray1".
    EXPECT_EQ(zrodla.size(), lista.size());
}
