// Jobs as an IPP printer receives them: CUPS' own test printer (ippeveprinter) is started on this machine
// with several trays, the program's libcups hand-over sends a prescription and the tray test window's A4
// sample to it, and CUPS' ipptool reads back what the printer holds of each job. The printer announces
// itself over DNS-SD, so the test runs a private message bus and mDNS daemon of its own for it. A job stopped while
// its document goes is cancelled at that printer; a printer that never answers does not hold a stop back.
#include "../WydrukTestPomoc.h"

#include "common/LimitCzasu.h"
#include "common/ZapisKomunikatow.h"
#include "print/WyjscieWydruku.h"
#include "print/ZadaniaDruku.h"
#include "print/ui/TestowaniePodajnikowUnit.h"
#include "shell/Podajniki.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtNetwork/QTcpServer>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cstdio>

namespace {

// The preview as a user who presses its "Drukuj".
class PodgladDrukujacy : public mir::druk::OknoPodgladu {
public:
    void PrzygotujPrzyciskPdf(bool) override {}
    void UstawDokument(const mir::druk::DokumentDoDruku& d, const mir::druk::UkladStron& u, const QString& t,
                       const QString&) override
    {
        d_ = d;
        u_ = u;
        t_ = t;
    }
    void PokazModalnie() override { wydrukowano = mir::druk::DrukujNaDrukarceProgramu(d_, u_, 1, u_.LiczbaStron, t_, &blad); }
    bool WybranoDrukarke() const override { return false; }
    bool CzyWydrukowano() const override { return true; }
    bool CzyDolaczycPDF() const override { return false; }
    void UstawieniaDrukarki() override {}

    bool wydrukowano = false;
    QString blad;

private:
    mir::druk::DokumentDoDruku d_;
    mir::druk::UkladStron u_;
    QString t_;
};

class Proces {
public:
    ~Proces()
    {
        if (p.state() != QProcess::NotRunning) {
            p.terminate();
            if (!p.waitForFinished(3000)) {
                p.kill();
                p.waitForFinished(3000);
            }
        }
    }
    QProcess p;
};

class DrukarkaIpp : public pomoc::FormaNaFolderach {
protected:
    void SetUp() override
    {
        pomoc::FormaNaFolderach::SetUp();
        for (const char* program : {"ippeveprinter", "ipptool", "dbus-daemon", "avahi-daemon"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(program), {"/usr/sbin", "/usr/bin", "/sbin"}).isEmpty())
                GTEST_SKIP() << program << " is not installed (cups-ipp-utils, avahi-daemon)";
        ASSERT_TRUE(tmp.isValid());
        const QString bus = tmp.filePath(QStringLiteral("bus"));
        Zapisz(QStringLiteral("bus.conf"),
               "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
               "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\"><busconfig><type>system</type>"
               "<listen>unix:path="
                   + bus.toUtf8()
                   + "</listen><auth>EXTERNAL</auth><policy context=\"default\"><allow send_destination=\"*\"/>"
                     // A system bus lets nothing be received unless a rule says so: without these the mDNS
                     // daemon never hears its own registration answered and the printer never starts.
                     "<allow receive_sender=\"*\"/><allow receive_type=\"*\"/><allow send_type=\"*\"/>"
                     "<allow own=\"*\"/><allow user=\"*\"/></policy></busconfig>");
        Zapisz(QStringLiteral("avahi.conf"), "[server]\nuse-ipv4=yes\nuse-ipv6=no\nallow-interfaces=lo\n"
                                             "[publish]\npublish-addresses=no\npublish-hinfo=no\npublish-workstation=no\n");
        Zapisz(QStringLiteral("drukarka.conf"),
               "ATTR keyword media-source-supported auto,tray-1,tray-2,manual\n"
               "ATTR keyword media-source-default auto\n"
               "ATTR mimeMediaType document-format-supported application/pdf,application/octet-stream\n"
               "ATTR keyword media-supported iso_a4_210x297mm,iso_a3_297x420mm,custom_100x210mm_100x210mm,custom_min_50x50mm,custom_max_420x600mm\n");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), QStringLiteral("unix:path=") + bus);
        szyna.p.setProcessChannelMode(QProcess::MergedChannels);
        szyna.p.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--config-file=") + tmp.filePath(QStringLiteral("bus.conf")),
                                                       QStringLiteral("--nofork"), QStringLiteral("--print-address")});
        if (!szyna.p.waitForStarted() || !Czekaj([&] { return QFile::exists(bus); }))
            GTEST_SKIP() << "no private message bus: " << szyna.p.readAll().toStdString();
        mdns.p.setProcessEnvironment(env);
        mdns.p.setProcessChannelMode(QProcess::MergedChannels);
        mdns.p.start(QStringLiteral("avahi-daemon"),
                     {QStringLiteral("-f"), tmp.filePath(QStringLiteral("avahi.conf")), QStringLiteral("--no-drop-root"),
                      QStringLiteral("--no-chroot"), QStringLiteral("--no-rlimits"), QStringLiteral("--no-proc-title")});
        if (!mdns.p.waitForStarted() || mdns.p.waitForFinished(1500))
            GTEST_SKIP() << "the mDNS daemon the test printer needs cannot start here (another one running?): "
                         << mdns.p.readAll().toStdString();
        port = 20000 + static_cast<int>(getpid() % 20000);
        adres = QStringLiteral("ipp://127.0.0.1:%1/ipp/print").arg(port);
        drukarka.p.setProcessEnvironment(env);
        drukarka.p.setProcessChannelMode(QProcess::MergedChannels);
        QDir(tmp.path()).mkdir(QStringLiteral("spool"));
        // The printer gives up when the mDNS daemon is not serving yet: it is started again until it stays.
        QByteArray wyjsciePrinter;
        for (int proba = 0; proba < 20; ++proba) {
            drukarka.p.start(QStringLiteral("ippeveprinter"),
                             {QStringLiteral("-p"), QString::number(port), QStringLiteral("-n"), QStringLiteral("localhost"),
                              QStringLiteral("-a"), tmp.filePath(QStringLiteral("drukarka.conf")), QStringLiteral("-k"),
                              // Without a command the printer "prints" for 5 to 15 s, one job at a time.
                              QStringLiteral("-c"), QStringLiteral("/bin/true"), QStringLiteral("-d"),
                              tmp.filePath(QStringLiteral("spool")), QStringLiteral("Testowa")});
            ASSERT_TRUE(drukarka.p.waitForStarted());
            if (!drukarka.p.waitForFinished(1000))
                break;
            wyjsciePrinter = drukarka.p.readAll();
        }
        if (drukarka.p.state() != QProcess::Running)
            GTEST_SKIP() << "the test printer cannot start here: " << wyjsciePrinter.toStdString();
        if (!Czekaj([&] { return Ipp(QStringLiteral("Get-Printer-Attributes"), 0).contains("media-source-supported"); }))
            GTEST_SKIP() << "the test printer does not answer at " << adres.toStdString() << ": "
                         << drukarka.p.readAll().toStdString();
    }

    void TearDown() override
    {
        mir::druk::UstawWysylke(nullptr);
        mir::UstawSterownikDrukarek(nullptr);
        mir::StanDrukarki().Wyczysc();
        pomoc::FormaNaFolderach::TearDown();
    }

    void Zapisz(const QString& nazwa, const QByteArray& tresc)
    {
        QFile f(tmp.filePath(nazwa));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(tresc);
    }

    static bool Czekaj(const std::function<bool()>& warunek) { return Czekaj(40, warunek); }
    static bool Czekaj(int razy, const std::function<bool()>& warunek)
    {
        for (int i = 0; i < razy; ++i) {
            if (warunek())
                return true;
            QThread::msleep(50);
        }
        return false;
    }

    /// What ipptool prints of one request to the printer (job `id` when above 0).
    QByteArray Ipp(const QString& operacja, int id)
    {
        const QString plik = tmp.filePath(QStringLiteral("zapytanie.test"));
        QByteArray test = "{\nNAME \"q\"\nOPERATION " + operacja.toLatin1()
                          + "\nGROUP operation-attributes-tag\nATTR charset attributes-charset utf-8\n"
                            "ATTR naturalLanguage attributes-natural-language en\nATTR uri printer-uri $uri\n";
        if (id > 0)
            test += "ATTR integer job-id " + QByteArray::number(id) + "\nATTR keyword requested-attributes all\n";
        test += "STATUS successful-ok\n}\n";
        QFile f(plik);
        if (!f.open(QIODevice::WriteOnly))
            return QByteArray();
        f.write(test);
        f.close();
        const wspolne::WynikProgramu w = wspolne::Uruchom(QStringLiteral("ipptool"), {QStringLiteral("-tv"), adres, plik});
        return w.wyjscie;
    }

    QTemporaryDir tmp;
    Proces szyna, mdns, drukarka;
    int port = 0;
    QString adres;
};

// The value ipptool shows of `atrybut` in its report of a job.
QString Wartosc(const QByteArray& raport, const char* atrybut)
{
    const QRegularExpression w(QStringLiteral("\\b%1 \\([^)]*\\) = ([^\\n]*)").arg(QString::fromLatin1(atrybut)));
    const auto m = w.match(QString::fromUtf8(raport));
    return m.hasMatch() ? m.captured(1).trimmed() : QString();
}

}  // namespace

TEST_F(DrukarkaIpp, PrescriptionAndTrayTestJobsCarryTrayPaperOrientationAndName)
{
    auto sterownik = std::make_unique<mir::SterownikDrukarekWPamieci>();
    sterownik->drukarki = {QStringLiteral("Testowa")};
    sterownik->domyslna = QStringLiteral("Testowa");
    // A driverless queue: its trays are the printer's media sources.
    sterownik->podajniki[QStringLiteral("Testowa")] = {{QStringLiteral("tray-1"), QStringLiteral("tray-1"), 1},
                                                      {QStringLiteral("tray-2"), QStringLiteral("tray-2"), 2},
                                                      {QStringLiteral("manual"), QStringLiteral("manual"), 3}};
    mir::SterownikDrukarekWPamieci* s = sterownik.get();
    mir::UstawSterownikDrukarek(std::move(sterownik));
    auto cups = std::make_unique<mir::druk::WysylkaCups>();
    cups->Adresy[QStringLiteral("Testowa")] = adres;
    mir::druk::UstawWysylke(std::move(cups));

    // Whatever the printing says goes into the record: a message box would wait for a click no one gives.
    wspolne::ZapisKomunikatow k;
    forma->Komunikaty = &k;

    // The prescription, printed at once, on layout 1's tray, landscape.
    forma->UstawTytulZadaniaWydruku(QStringLiteral("Wydruk z programu MIROVEL"));
    forma->ListaZalecenia = {QStringLiteral("Amoksycylina 500 mg")};
    forma->LiczbaLekowNaRecepcie = 1;
    forma->DanePacjentaRecepty = QStringLiteral("Jan Kowalski");
    {
        PO_Podajniki p;
        ASSERT_TRUE(p.UstawDrukarkePodajnik(QStringLiteral("Testowa"), QStringLiteral("tray-2")));
        p.SetOrientation(QStringLiteral("Testowa"), false);
        p.SetPapierRozmiar(QStringLiteral("Testowa"), QStringLiteral("REC"), 100, 210, true);
        forma->PrzygotujStronyRecepty();
        forma->DrukujOpisBadania();
        forma->TrybRecepty = false;
        p.Przywroc();
        p.SetPapierRozmiar(p.DrukarkaProgramu(), QStringLiteral("A4"), 100, 210, true);
        p.SetOrientation(p.DrukarkaProgramu(), true);
    }
    EXPECT_TRUE(k.pokazane.isEmpty()) << k.pokazane.join(QLatin1Char('\n')).toStdString();
    const QByteArray recepta = Ipp(QStringLiteral("Get-Job-Attributes"), 1);
    EXPECT_EQ(Wartosc(recepta, "media-source"), QStringLiteral("tray-2")) << recepta.toStdString();
    EXPECT_EQ(Wartosc(recepta, "orientation-requested"), QStringLiteral("landscape")) << recepta.toStdString();
    EXPECT_EQ(Wartosc(recepta, "job-name"), QStringLiteral("Wydruk z programu MIROVEL"));
    const QString media = Wartosc(recepta, "media") + Wartosc(recepta, "media-col");
    EXPECT_TRUE(media.contains(QStringLiteral("100x210mm")) || media.contains(QStringLiteral("x-dimension=10000")))
        << recepta.toStdString();

    // The printer takes the next job only once this one is done.
    EXPECT_TRUE(Czekaj(100, [&] { return Wartosc(Ipp(QStringLiteral("Get-Job-Attributes"), 1), "job-state") == QLatin1String("completed"); }));

    // The tray test window's A4 sample, through its preview's print button.
    PodgladDrukujacy podglad;
    forma->ZrodloPodgladu = [&podglad]() -> mir::druk::OknoPodgladu* { return &podglad; };
    TFormPodajnikiTest okno;
    okno.Forma = forma.get();
    okno.Sterownik = s;
    okno.Komunikaty = &k;
    okno.AdvComboBoxReceptaDrukarka1->setCurrentText(QStringLiteral("Testowa"));
    okno.AdvComboBoxReceptaDrukarkaPodajnik1->setCurrentText(QStringLiteral("manual"));
    okno.Button2->click();
    EXPECT_TRUE(podglad.wydrukowano) << podglad.blad.toStdString();
    EXPECT_TRUE(k.pokazane.isEmpty()) << k.pokazane.join(QLatin1Char('\n')).toStdString();
    const QByteArray a4 = Ipp(QStringLiteral("Get-Job-Attributes"), 2);
    EXPECT_EQ(Wartosc(a4, "media-source"), QStringLiteral("manual")) << a4.toStdString();
    EXPECT_EQ(Wartosc(a4, "orientation-requested"), QStringLiteral("portrait")) << a4.toStdString();
    const QString mediaA4 = Wartosc(a4, "media") + Wartosc(a4, "media-col");
    EXPECT_TRUE(mediaA4.contains(QStringLiteral("iso_a4_210x297mm")) || mediaA4.contains(QStringLiteral("x-dimension=21000")))
        << a4.toStdString();
    EXPECT_EQ(Wartosc(a4, "job-name"), QStringLiteral("Wydruk z programu MIROVEL"));
}

// "Przerwij" while a job's document is going to the printer: the job is cancelled there, never finished with the
// part that went; the hand-over says it was stopped. The printer takes the end of the document's connection for the
// end of the document and prints what it got: a hand-over that closed the connection before it cancelled the job
// raced the printer, which now and then finished the cut job first ("completed").
TEST_F(DrukarkaIpp, AJobStoppedWhileItsDocumentGoesIsCancelledAtThePrinter)
{
    const QString pdf = tmp.filePath(QStringLiteral("duzy.pdf"));
    {
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4\n");
        f.write(QByteArray(4 << 20, ' '));
    }
    mir::druk::WysylkaCups cups;
    cups.Adresy[QStringLiteral("Testowa")] = adres;
    mir::druk::ZadanieDruku z;
    z.Drukarka = QStringLiteral("Testowa");
    z.PlikPdf = pdf;
    z.Tytul = QStringLiteral("Zestawienie wizyt");
    // Stopped once a few pieces of the document have gone: counted as the hand-over asks between them, not as its
    // watch asks beside it, whose pace is the clock's.
    std::atomic<int> pytan{0};
    QThread* watekWysylki = QThread::currentThread();
    z.Przerwano = [&pytan, watekWysylki] { return QThread::currentThread() == watekWysylki && ++pytan > 5; };
    QString blad;
    EXPECT_FALSE(cups.Wyslij(z, &blad));
    EXPECT_EQ(blad.toStdString(), mir::druk::PrzerwanoDrukowanie().toStdString());
    EXPECT_GT(pytan.load(), 5) << "stopped before the document began to go";
    // The job ends cancelled, never printed.
    QString stan;
    EXPECT_TRUE(Czekaj(100, [&] {
        stan = Wartosc(Ipp(QStringLiteral("Get-Job-Attributes"), 1), "job-state");
        return stan == QLatin1String("canceled") || stan == QLatin1String("aborted") || stan == QLatin1String("completed");
    })) << stan.toStdString();
    EXPECT_EQ(stan.toStdString(), "canceled");
}

// A printer that takes the connection and never answers holds the hand-over in its request: "Przerwij" still ends
// it at once, told as stopped.
TEST(DrukarkaBezOdpowiedzi, PrzerwijEndsTheHandOverPromptly)
{
    const wspolne::LimitCzasu limit(std::chrono::seconds(300), "DrukarkaBezOdpowiedzi.PrzerwijEndsTheHandOverPromptly");
    QTcpServer milczaca;  // its connections are never taken up: the system holds them unanswered
    ASSERT_TRUE(milczaca.listen(QHostAddress::LocalHost));
    const QString pdf = QDir::temp().filePath(QStringLiteral("mir-milczaca-%1.pdf").arg(getpid()));
    {
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4\n%%EOF\n");
    }
    mir::druk::WysylkaCups cups;
    cups.Adresy[QStringLiteral("Milczaca")] = QStringLiteral("ipp://127.0.0.1:%1/ipp/print").arg(milczaca.serverPort());
    mir::druk::ZadanieDruku z;
    z.Drukarka = QStringLiteral("Milczaca");
    z.PlikPdf = pdf;
    z.Tytul = QStringLiteral("Recepta");
    QElapsedTimer zegar;
    zegar.start();
    std::atomic<qint64> przerwijPo{-1};
    // "Przerwij" pressed half a second after the hand-over began.
    z.Przerwano = [&] {
        if (zegar.elapsed() < 500)
            return false;
        qint64 brak = -1;
        przerwijPo.compare_exchange_strong(brak, zegar.elapsed());
        return true;
    };
    QString blad;
    EXPECT_FALSE(cups.Wyslij(z, &blad));
    const qint64 koniec = zegar.elapsed();
    QFile::remove(pdf);
    std::printf("a printer that never answers: the hand-over ended %lld ms after \"Przerwij\"\n",
                qlonglong(koniec - przerwijPo));
    EXPECT_EQ(blad.toStdString(), mir::druk::PrzerwanoDrukowanie().toStdString());
    ASSERT_GE(przerwijPo, 0);
    EXPECT_LT(koniec - przerwijPo, 5000);
}
