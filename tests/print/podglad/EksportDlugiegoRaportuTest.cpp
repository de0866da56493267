// A report of some 1,300 pages saved to PDF from the preview: the work goes beside the window's thread under the
// wait window, its progress by page, the window's thread turning all the while; every page is in the file
// (read back by poppler). "Przerwij" ends it with no file left beside and the older file of that name as it was.
// The same report printed from the preview likewise, to a PDF-file printer and to a queue of a private print
// scheduler (cupsd), a stopped print told as stopped and reaching no printer; and a form's job handed to a printer
// that takes its time, under the wait window too.
#include "../WydrukTestPomoc.h"

#include "common/LimitCzasu.h"
#include "common/UruchomProgram.h"
#include "common/WolnyPort.h"
#include "common/PlikiTestu.h"
#include "common/ZapisKomunikatow.h"
#include "print/EksportPDF.h"
#include "print/DrukarkaProgramu.h"
#include "print/TFormCreateWydruk.h"
#include "print/TabelaRaportu.h"
#include "print/WyjscieWydruku.h"
#include "print/ZadaniaDruku.h"
#include "print/ui/TfrmPreview.h"
#include "shell/Podajniki.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtNetwork/QTcpServer>
#include <QtPrintSupport/QPrinter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QProgressDialog>
#include <QtWidgets/QPushButton>

#include <cups/cups.h>

#include <unistd.h>

#include <cstdio>
#include <functional>
#include <limits>
#include <set>

namespace eksport_dlugiego {

using mir::druk::KrawedzKomorki;
using mir::druk::Miejsce;

class EksportDlugiegoRaportu : public pomoc::FormaNaFolderach {
protected:
    void SetUp() override
    {
        pomoc::FormaNaFolderach::SetUp();
        okno = std::make_unique<TfrmPreview>();
        okno->Komunikaty = &komunikaty;
        mir::UstawOtwieraczPulpitu([this](const QUrl& u) {
            otwarte << u.toLocalFile();
            return true;
        });
        QPrinter& d = mir::druk::DrukarkaProgramu();
        staryFormat = d.outputFormat();
        staryPlik = d.outputFileName();
    }
    void TearDown() override
    {
        QPrinter& d = mir::druk::DrukarkaProgramu();
        d.setOutputFileName(staryPlik);
        d.setOutputFormat(staryFormat);
        mir::druk::UstawWysylke(nullptr);
        okno.reset();
        mir::UstawOtwieraczPulpitu(nullptr);
        pomoc::FormaNaFolderach::TearDown();
    }

    /// A visits report: a title, `wierszy` rows of three columns in a report table, a total. Shown in the preview.
    int Pokaz(int wierszy)
    {
        forma->WyczyscDokument();
        const Miejsce cialo(&forma->RichViewEdit1);
        TFormCreateWydruk::DodajTekst(cialo, QStringLiteral("Zestawienie wizyt"), 1, 0);
        auto* t = TFormCreateWydruk::DodajTabeleRaportu(
            cialo, wierszy, {60, 220, 90},
            mir::druk::WygladKomorek{KrawedzKomorki{1.0, Qt::black, QTextFrameFormat::BorderStyle_Solid}, 2});
        for (int w = 0; w < wierszy; ++w) {
            TFormCreateWydruk::DodajTekst(Miejsce(t, w, 0), QString::number(w + 1), 10, 3);
            TFormCreateWydruk::DodajTekst(Miejsce(t, w, 1), QStringLiteral("Kowalski Jan, porada lekarska %1").arg(w), 10, 3);
            TFormCreateWydruk::DodajTekst(Miejsce(t, w, 2), QStringLiteral("120,00"), 10, 3);
        }
        TFormCreateWydruk::DodajTekst(cialo, QStringLiteral("Razem wizyt: %1").arg(wierszy), 0, 0);
        TFormCreateWydruk::Formatuj(forma->RichViewEdit1, forma->SzerokoscTekstu());
        const int stron = forma->Paginuj();
        okno->UstawDokument(mir::druk::DokumentFormy(*forma), forma->UkladWydruku, QStringLiteral("Zestawienie wizyt"),
                            forma->PlikPDFZewnetrzny);
        return stron;
    }

    /// Eksportuj to `cel`, watched as Obserwuj does.
    void Eksportuj(const QString& cel, const std::function<void(QProgressDialog&)>& przyOknie = {})
    {
        Obserwuj([&] { okno->Eksportuj(cel); }, przyOknie);
    }

    /// `dzialanie`, the window's thread watched every 20 ms meanwhile: `przyOknie` is called at each turn while
    /// the wait window is up.
    void Obserwuj(const std::function<void()>& dzialanie, const std::function<void(QProgressDialog&)>& przyOknie = {})
    {
        QElapsedTimer zegar;
        zegar.start();
        qint64 ostatnia = 0;
        najdluzszaPrzerwa = 0;
        tur = 0;
        postepy.clear();
        QTimer tury;
        QObject::connect(&tury, &QTimer::timeout, [&] {
            const qint64 t = zegar.elapsed();
            najdluzszaPrzerwa = std::max(najdluzszaPrzerwa, t - ostatnia);
            ostatnia = t;
            ++tur;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* o = qobject_cast<QProgressDialog*>(w); o && o->isVisible()
                                                                  && o->objectName() == QLatin1String("OknoPracy")) {
                    postepy.insert(o->value());
                    if (przyOknie)
                        przyOknie(*o);
                }
        });
        tury.start(20);
        dzialanie();
        // A window's thread frozen till the end shows no turn while it lasted.
        najdluzszaPrzerwa = std::max(najdluzszaPrzerwa, zegar.elapsed() - ostatnia);
        czasMs = zegar.elapsed();
    }

    std::unique_ptr<TfrmPreview> okno;
    wspolne::ZapisKomunikatow komunikaty;
    QStringList otwarte;
    qint64 najdluzszaPrzerwa = 0;
    qint64 czasMs = 0;
    int tur = 0;  // the watching timer's turns
    std::set<int> postepy;  // the wait window's progress values seen
    QPrinter::OutputFormat staryFormat = QPrinter::NativeFormat;
    QString staryPlik;
};

/// Presses the wait window's "Przerwij" once it shows progress of at least `od` %, starting `klikniecie`.
std::function<void(QProgressDialog&)> PrzerwijPo(int od, QElapsedTimer& klikniecie)
{
    return [od, &klikniecie](QProgressDialog& o) {
        if (klikniecie.isValid() || o.value() < od)
            return;
        for (QPushButton* p : o.findChildren<QPushButton*>())
            if (p->text() == QStringLiteral("Przerwij")) {
                klikniecie.start();
                p->click();
            }
    };
}

TEST_F(EksportDlugiegoRaportu, BokiemOknaZPostepemIPrzerwij)
{
    const wspolne::LimitCzasu limit(std::chrono::seconds(900), "EksportDlugiegoRaportu.BokiemOknaZPostepemIPrzerwij");
    QElapsedTimer budowa;
    budowa.start();
    const int stron = Pokaz(46000);
    std::printf("the report: %d pages, built and cut in %lld ms\n", stron, qlonglong(budowa.elapsed()));
    ASSERT_GE(stron, 1300);

    const QString folder = dane.filePath(QStringLiteral("eksport"));
    QDir().mkpath(folder);
    const QString cel = folder + QStringLiteral("/raport.pdf");
    const QByteArray stary = "%PDF-1.4 stary raport\n";

    // "Przerwij" while the pages are put out: the export ends, nothing is told, the older file stays byte for byte
    // and no file is left beside it.
    wspolne::Zapisz(cel, stary);
    QElapsedTimer odKlikniecia;
    Eksportuj(cel, PrzerwijPo(5, odKlikniecia));
    ASSERT_TRUE(odKlikniecia.isValid()) << "no wait window with \"Przerwij\" while the pages were put out";
    const qint64 poKliknieciu = odKlikniecia.elapsed();
    std::printf("\"Przerwij\" at %lld%% of the pages: the export ended %lld ms after it\n",
                qlonglong(*postepy.rbegin()), qlonglong(poKliknieciu));
    EXPECT_LT(poKliknieciu, 5000);
    EXPECT_TRUE(komunikaty.pokazane.isEmpty()) << komunikaty.pokazane.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(otwarte.isEmpty());
    EXPECT_EQ(wspolne::Czytaj(cel), stary);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{QStringLiteral("raport.pdf")});

    // The whole export: the window's thread turned while the pages went out, the wait window telling how far.
    Eksportuj(cel);
    std::printf("%d pages to PDF: %lld ms, the longest gap between the window's turns %lld ms, %zu progress values "
                "shown\n", stron, qlonglong(czasMs), qlonglong(najdluzszaPrzerwa), postepy.size());
    EXPECT_TRUE(komunikaty.pokazane.isEmpty()) << komunikaty.pokazane.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(otwarte, QStringList{cel});
    ASSERT_NE(wspolne::Czytaj(cel), stary);
    const QString info = QString::fromUtf8(wspolne::UruchomProgram(QStringLiteral("pdfinfo"), {cel}));
    EXPECT_EQ(QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info).captured(1).toInt(), stron) << info.toStdString();
    const QString ostatnia = QString::fromUtf8(wspolne::UruchomProgram(
        QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(stron), QStringLiteral("-l"),
                                      QString::number(stron), cel, QStringLiteral("-")}));
    EXPECT_TRUE(ostatnia.contains(QStringLiteral("Razem wizyt: 46000"))) << ostatnia.toStdString();
    // Progress by page: more than the start and the end of it.
    int posrednie = 0;
    for (int p : postepy)
        posrednie += p > 0 && p < 100;
    EXPECT_GE(posrednie, 2);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{QStringLiteral("raport.pdf")});
}

// The report printed from the preview's "Drukuj": the pages are painted beside the window's thread, which keeps
// turning; "Przerwij" ends it promptly, told as stopped, with nothing reaching the printer (its file as it was);
// the whole print has every page, every line of the report in its order.
TEST_F(EksportDlugiegoRaportu, DrukBokiemOknaZPostepemIPrzerwij)
{
    const wspolne::LimitCzasu limit(std::chrono::seconds(900), "EksportDlugiegoRaportu.DrukBokiemOknaZPostepemIPrzerwij");
    const int wierszy = 46000;
    const int stron = Pokaz(wierszy);
    ASSERT_GE(stron, 1300);

    const QString folder = dane.filePath(QStringLiteral("druk"));
    QDir().mkpath(folder);
    const QString cel = folder + QStringLiteral("/drukarka.pdf");
    const QByteArray stary = "%PDF-1.4 poprzedni wydruk\n";
    wspolne::Zapisz(cel, stary);
    QPrinter& drukarka = mir::druk::DrukarkaProgramu();
    drukarka.setOutputFormat(QPrinter::PdfFormat);
    drukarka.setOutputFileName(cel);
    okno->PrzygotujPrzyciskPdf(true);

    QElapsedTimer odKlikniecia;
    Obserwuj([&] { okno->Button5->click(); }, PrzerwijPo(5, odKlikniecia));
    ASSERT_TRUE(odKlikniecia.isValid()) << "no wait window with \"Przerwij\" while the pages were printed";
    const qint64 poKliknieciu = odKlikniecia.elapsed();
    std::printf("\"Przerwij\" at %lld%% of the printed pages: the print ended %lld ms after it\n",
                qlonglong(*postepy.rbegin()), qlonglong(poKliknieciu));
    EXPECT_LT(poKliknieciu, 5000);
    EXPECT_EQ(komunikaty.pokazane,
              QStringList{QStringLiteral("Dokument nie został wydrukowany.\r\n\r\nDrukowanie przerwano.")});
    EXPECT_FALSE(okno->Wydrukowano);
    EXPECT_EQ(wspolne::Czytaj(cel), stary);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{QStringLiteral("drukarka.pdf")});
    EXPECT_EQ(drukarka.outputFileName(), cel);
    EXPECT_EQ(drukarka.outputFormat(), QPrinter::PdfFormat);

    komunikaty.pokazane.clear();
    Obserwuj([&] { okno->Button5->click(); });
    std::printf("%d pages printed: %lld ms, the longest gap between the window's turns %lld ms, %d turns, %zu progress "
                "values shown\n", stron, qlonglong(czasMs), qlonglong(najdluzszaPrzerwa), tur, postepy.size());
    EXPECT_TRUE(komunikaty.pokazane.isEmpty()) << komunikaty.pokazane.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(okno->Wydrukowano);
    // Generous for a loaded machine: the whole print on the window's thread is the whole print's time.
    EXPECT_LT(najdluzszaPrzerwa, 1500);
    EXPECT_GE(tur, 20);
    int posrednie = 0;
    for (int p : postepy)
        posrednie += p > 0 && p < 100;
    EXPECT_GE(posrednie, 2);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{QStringLiteral("drukarka.pdf")});

    const QString info = QString::fromUtf8(wspolne::UruchomProgram(QStringLiteral("pdfinfo"), {cel}));
    ASSERT_EQ(QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info).captured(1).toInt(), stron) << info.toStdString();
    // Every line of the report, in its order, and nothing else but the pages' footers.
    const QRegularExpression stopka(QStringLiteral("^Strona \\d+ z \\d+$"));
    QStringList oczekiwane{QStringLiteral("Zestawienie wizyt")};
    for (int w = 0; w < wierszy; ++w)
        oczekiwane << QStringLiteral("%1 Kowalski Jan, porada lekarska %2 120,00").arg(w + 1).arg(w);
    oczekiwane << QStringLiteral("Razem wizyt: %1").arg(wierszy);
    const QStringList strony = pomoc::StronyTekstu(cel);
    ASSERT_EQ(strony.size(), stron);
    QStringList wydrukowane;
    for (const QString& strona : strony)
        for (const QString& linia : strona.split(QLatin1Char('\n'))) {
            const QString l = linia.simplified();
            if (!l.isEmpty() && !stopka.match(l).hasMatch())
                wydrukowane << l;
        }
    ASSERT_EQ(wydrukowane.size(), oczekiwane.size());
    for (int i = 0; i < oczekiwane.size(); ++i)
        ASSERT_EQ(wydrukowane[i], oczekiwane[i]) << "line " << i;
}

// A form on pre-printed paper goes to its tray as a job of the print system: handed over beside the window's
// thread, and a printer that takes its time is left by "Przerwij", the job cancelled and told as stopped.
TEST_F(EksportDlugiegoRaportu, FormularzDoPodajnikaBokiemOknaIPrzerwij)
{
    auto sterownik = std::make_unique<mir::SterownikDrukarekWPamieci>();
    sterownik->drukarki = {QStringLiteral("Recepty")};
    sterownik->domyslna = QStringLiteral("Recepty");
    sterownik->zPPD = {QStringLiteral("Recepty")};
    sterownik->podajniki[QStringLiteral("Recepty")] = {{QStringLiteral("Podajnik 2"), QStringLiteral("Tray2"), 2}};
    mir::UstawSterownikDrukarek(std::move(sterownik));
    auto wysylka = std::make_unique<mir::druk::WysylkaNagrywana>();
    mir::druk::WysylkaNagrywana* nagrane = wysylka.get();
    mir::druk::UstawWysylke(std::move(wysylka));
    PO_Podajniki p;
    ASSERT_TRUE(p.UstawDrukarkePodajnik(QStringLiteral("Recepty"), QStringLiteral("Podajnik 2")));
    forma->ListaZalecenia = {QStringLiteral("Amoksycylina 500 mg")};
    forma->LiczbaLekowNaRecepcie = 1;
    forma->DanePacjentaRecepty = QStringLiteral("Jan Kowalski");
    forma->PrzygotujStronyRecepty();
    ASSERT_GE(forma->Paginuj(), 1);
    const mir::druk::DokumentDoDruku d = mir::druk::DokumentFormy(*forma);
    ASSERT_TRUE(d.TrybRecepty);

    struct Przypadek {
        const char* nazwa;
        bool zwleka;
        bool wydrukowano;
        QString powod;
        int zadan;
        int anulowanych;
    };
    const Przypadek przypadki[] = {
        {"a printer that takes its time, left by Przerwij", true, false, mir::druk::PrzerwanoDrukowanie(), 0, 1},
        {"a printer that takes the job", false, true, QString(), 1, 1},
    };
    for (const Przypadek& c : przypadki) {
        nagrane->czekajNaPrzerwanie = c.zwleka;
        QString powod;
        bool wynik = !c.wydrukowano;
        QElapsedTimer odKlikniecia;
        Obserwuj([&] { wynik = mir::druk::DrukujNaDrukarceProgramu(d, forma->UkladWydruku, 1, 1, QStringLiteral("Recepta"), &powod); },
                 PrzerwijPo(std::numeric_limits<int>::min(), odKlikniecia));
        EXPECT_EQ(wynik, c.wydrukowano) << c.nazwa;
        EXPECT_EQ(powod.toStdString(), c.powod.toStdString()) << c.nazwa;
        EXPECT_EQ(nagrane->zadania.size(), c.zadan) << c.nazwa;
        EXPECT_EQ(nagrane->anulowane, c.anulowanych) << c.nazwa;
        if (c.zwleka) {
            ASSERT_TRUE(odKlikniecia.isValid()) << c.nazwa;
            std::printf("the job of a printer that takes its time: \"Przerwij\" answered in %lld ms, the longest gap "
                        "between the window's turns %lld ms\n", qlonglong(odKlikniecia.elapsed()), qlonglong(najdluzszaPrzerwa));
            EXPECT_LT(odKlikniecia.elapsed(), 5000) << c.nazwa;
            EXPECT_LT(najdluzszaPrzerwa, 1500) << c.nazwa;
        }
    }
    ASSERT_EQ(nagrane->zadania.size(), 1);
    EXPECT_EQ(nagrane->zadania.first().Opcja("InputSlot"), QByteArray("Tray2"));
    forma->TrybRecepty = false;
    p.Przywroc();
    mir::UstawSterownikDrukarek(nullptr);
}

/// The system's print scheduler (cupsd) of a folder of its own at a free port, with one raw queue "Testowa" whose
/// jobs it keeps in its spool folder: the program's printer as a real one. Jobs are held, so the spool keeps each
/// document as it came.
class Harmonogram {
public:
    bool Uruchom()
    {
        port_ = wspolne::WolnyPort();
        if (!dir_.isValid() || port_ == 0 || QStandardPaths::findExecutable(QStringLiteral("cupsd"), {"/usr/sbin", "/usr/bin"}).isEmpty()
            || QStandardPaths::findExecutable(QStringLiteral("lpadmin")).isEmpty())
            return false;
        const QString d = dir_.path();
        for (const char* f : {"spool/tmp", "cache", "log", "run", "state", "ppd", "ssl"})
            QDir().mkpath(d + QLatin1Char('/') + QLatin1String(f));
        // The scheduler's own user writes into these.
        wspolne::UruchomProgram(QStringLiteral("chmod"), {QStringLiteral("-R"), QStringLiteral("a+rwx"), d});
        wspolne::Zapisz(d + QStringLiteral("/cupsd.conf"),
                        "Listen 127.0.0.1:" + QByteArray::number(port_) + "\nLogLevel warn\nBrowsing No\n"
                        "DefaultAuthType None\n<Location />\nOrder allow,deny\nAllow all\n</Location>\n"
                        "<Location /admin>\nOrder allow,deny\nAllow all\n</Location>\n"
                        "<Policy default>\n<Limit All>\nOrder deny,allow\n</Limit>\n</Policy>\n");
        const QByteArray k = d.toUtf8();
        wspolne::Zapisz(d + QStringLiteral("/cups-files.conf"),
                        "ServerRoot " + k + "\nRequestRoot " + k + "/spool\nCacheDir " + k + "/cache\nStateDir " + k
                            + "/state\nTempDir " + k + "/spool/tmp\nErrorLog " + k + "/log/error_log\nAccessLog " + k
                            + "/log/access_log\nPageLog " + k + "/log/page_log\nServerBin /usr/lib/cups\n"
                              "DataDir /usr/share/cups\nUser lp\nGroup lp\n");
        p_.setProcessChannelMode(QProcess::MergedChannels);
        p_.start(QStringLiteral("cupsd"), {QStringLiteral("-f"), QStringLiteral("-c"), d + QStringLiteral("/cupsd.conf"),
                                           QStringLiteral("-s"), d + QStringLiteral("/cups-files.conf")});
        if (!p_.waitForStarted())
            return false;
        serwer_ = QByteArray("127.0.0.1:") + QByteArray::number(port_);
        // For the threads to come, and for this one, whose print-system library has already chosen its server.
        qputenv("CUPS_SERVER", serwer_);
        cupsSetServer(serwer_.constData());
        for (int proba = 0; proba < 100; ++proba) {
            if (p_.state() != QProcess::Running)
                return false;
            const wspolne::WynikProgramu w = wspolne::Uruchom(
                QStringLiteral("lpadmin"), {QStringLiteral("-p"), QStringLiteral("Testowa"), QStringLiteral("-E"), QStringLiteral("-v"),
                                            QStringLiteral("file:///dev/null"), QStringLiteral("-m"), QStringLiteral("raw"),
                                            QStringLiteral("-o"), QStringLiteral("job-hold-until-default=indefinite")});
            if (w.kod == 0)
                return true;
            QThread::msleep(50);
        }
        return false;
    }
    ~Harmonogram()
    {
        qunsetenv("CUPS_SERVER");
        cupsSetServer(nullptr);
        if (p_.state() != QProcess::NotRunning) {
            p_.terminate();
            if (!p_.waitForFinished(5000))
                p_.kill();
            p_.waitForFinished(3000);
        }
    }
    /// The documents of the jobs the scheduler took, in their order.
    QStringList Dokumenty() const
    {
        QStringList d;
        for (const QString& n : QDir(dir_.filePath(QStringLiteral("spool"))).entryList({QStringLiteral("d*")}, QDir::Files, QDir::Name))
            d << dir_.filePath(QStringLiteral("spool/") + n);
        return d;
    }
    QString Bledy() { return QString::fromUtf8(p_.readAll()) + wspolne::Czytaj(dir_.filePath(QStringLiteral("log/error_log"))); }

private:
    QTemporaryDir dir_;
    QProcess p_;
    int port_ = 0;
    QByteArray serwer_;
};

// On the system's print scheduler: the report printed from the preview to a queue of it. "Przerwij" while the
// pages are painted leaves the scheduler without a job; the whole print is one job of every page.
TEST_F(EksportDlugiegoRaportu, DrukNaKolejkeSystemu)
{
    const wspolne::LimitCzasu limit(std::chrono::seconds(900), "EksportDlugiegoRaportu.DrukNaKolejkeSystemu");
    Harmonogram cups;
    if (!cups.Uruchom())
        GTEST_SKIP() << "the print scheduler cannot run here: " << cups.Bledy().toStdString();
    QPrinter& drukarka = mir::druk::DrukarkaProgramu();
    drukarka.setOutputFormat(QPrinter::NativeFormat);
    drukarka.setPrinterName(QStringLiteral("Testowa"));
    if (drukarka.printerName() != QLatin1String("Testowa"))
        GTEST_SKIP() << "Qt's print support does not see the scheduler's queue";
    const int stron = Pokaz(46000);
    ASSERT_GE(stron, 1300);
    okno->PrzygotujPrzyciskPdf(true);

    QElapsedTimer odKlikniecia;
    Obserwuj([&] { okno->Button5->click(); }, PrzerwijPo(5, odKlikniecia));
    ASSERT_TRUE(odKlikniecia.isValid()) << "no wait window with \"Przerwij\" while the pages were printed";
    std::printf("\"Przerwij\" at %lld%% of the pages for the scheduler's queue: the print ended %lld ms after it\n",
                qlonglong(*postepy.rbegin()), qlonglong(odKlikniecia.elapsed()));
    EXPECT_LT(odKlikniecia.elapsed(), 5000);
    EXPECT_EQ(komunikaty.pokazane,
              QStringList{QStringLiteral("Dokument nie został wydrukowany.\r\n\r\nDrukowanie przerwano.")});
    EXPECT_FALSE(okno->Wydrukowano);
    EXPECT_TRUE(cups.Dokumenty().isEmpty()) << cups.Dokumenty().join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(drukarka.outputFormat(), QPrinter::NativeFormat);
    EXPECT_TRUE(drukarka.outputFileName().isEmpty());

    komunikaty.pokazane.clear();
    Obserwuj([&] { okno->Button5->click(); });
    std::printf("%d pages to the scheduler's queue: %lld ms, the longest gap between the window's turns %lld ms, %d turns\n",
                stron, qlonglong(czasMs), qlonglong(najdluzszaPrzerwa), tur);
    EXPECT_TRUE(komunikaty.pokazane.isEmpty()) << komunikaty.pokazane.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(okno->Wydrukowano);
    EXPECT_LT(najdluzszaPrzerwa, 1500);
    const QStringList dokumenty = cups.Dokumenty();
    ASSERT_EQ(dokumenty.size(), 1) << cups.Bledy().toStdString();
    const QString info = QString::fromUtf8(wspolne::UruchomProgram(QStringLiteral("pdfinfo"), {dokumenty.first()}));
    EXPECT_EQ(QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info).captured(1).toInt(), stron) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Title:\\s+Zestawienie wizyt\\n")))) << info.toStdString();
    const QString ostatnia = QString::fromUtf8(wspolne::UruchomProgram(
        QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(stron), QStringLiteral("-l"),
                                      QString::number(stron), dokumenty.first(), QStringLiteral("-")}));
    EXPECT_TRUE(ostatnia.contains(QStringLiteral("Razem wizyt: 46000"))) << ostatnia.toStdString();
}

}  // namespace eksport_dlugiego

namespace eksport_dlugiego {

/// A file system of its own of `kib` KiB (tmpfs) on `folder`, where the test may mount one (as root); taken off at
/// the end.
class MalyDysk {
public:
    MalyDysk(const QString& folder, int kib) : folder_(folder)
    {
        QDir().mkpath(folder);
        zamontowany_ = ::geteuid() == 0
                       && wspolne::Uruchom(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                                                    QStringLiteral("size=%1k").arg(kib), QStringLiteral("tmpfs"), folder})
                                  .kod
                              == 0;
    }
    ~MalyDysk()
    {
        if (zamontowany_)
            wspolne::Uruchom(QStringLiteral("umount"), {QStringLiteral("-l"), folder_});
    }
    bool Zamontowany() const { return zamontowany_; }

private:
    QString folder_;
    bool zamontowany_ = false;
};

// The report printed where the disk fills before its pages are all written: to the program's PDF-file printer, its
// file's folder on a small disk, and to a queue of the print scheduler, the temporary folder on a small disk. The
// print fails, told with the path and the full disk: the older file stays byte for byte, nothing cut reaches the
// scheduler, and no piece of the pages is left beside.
TEST_F(EksportDlugiegoRaportu, DrukNaPelnyDysk)
{
    const wspolne::LimitCzasu limit(std::chrono::seconds(300), "EksportDlugiegoRaportu.DrukNaPelnyDysk");
    Harmonogram cups;
    const bool jestHarmonogram = cups.Uruchom();
    const int stron = Pokaz(3000);
    ASSERT_GE(stron, 80);
    const QByteArray stary = "%PDF-1.4 poprzedni wydruk\n" + QByteArray(20000, 'x') + "\n%%EOF\n";
    const QByteArray staryTmp = qgetenv("TMPDIR");
    struct Przypadek {
        const char* nazwa;
        bool naKolejke;
    };
    for (const Przypadek& c : {Przypadek{"the PDF-file printer", false}, Przypadek{"a queue of the scheduler", true}}) {
        SCOPED_TRACE(c.nazwa);
        const QString folder = dane.filePath(QStringLiteral("maly-%1").arg(int(c.naKolejke)));
        // The report's PDF is some hundreds of kilobytes.
        MalyDysk dysk(folder, 160);
        if (!dysk.Zamontowany()) {
            std::printf("%s: no small disk of its own can be mounted here, not run\n", c.nazwa);
            continue;
        }
        QPrinter drukarka(QPrinter::HighResolution);
        const QString cel = folder + QStringLiteral("/drukarka.pdf");
        if (c.naKolejke) {
            if (!jestHarmonogram) {
                std::printf("%s: the print scheduler cannot run here, not run\n", c.nazwa);
                continue;
            }
            drukarka.setOutputFormat(QPrinter::NativeFormat);
            drukarka.setPrinterName(QStringLiteral("Testowa"));
            if (drukarka.printerName() != QLatin1String("Testowa")) {
                std::printf("%s: Qt's print support does not see the scheduler's queue, not run\n", c.nazwa);
                continue;
            }
            qputenv("TMPDIR", folder.toUtf8());
        } else {
            wspolne::Zapisz(cel, stary);
            drukarka.setOutputFormat(QPrinter::PdfFormat);
            drukarka.setOutputFileName(cel);
        }
        drukarka.setDocName(QStringLiteral("Zestawienie wizyt"));
        QString powod;
        bool wynik = true;
        Obserwuj([&] { wynik = mir::druk::DrukujZwykly(drukarka, mir::druk::DokumentFormy(*forma), forma->UkladWydruku, 1,
                                                       stron, &powod); });
        if (staryTmp.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", staryTmp);
        EXPECT_FALSE(wynik);
        EXPECT_TRUE(powod.contains(QStringLiteral("Brak miejsca na dysku"))) << powod.toStdString();
        EXPECT_TRUE(powod.contains(c.naKolejke ? folder : cel)) << powod.toStdString();
        if (c.naKolejke) {
            EXPECT_TRUE(cups.Dokumenty().isEmpty()) << cups.Dokumenty().join(QLatin1Char(' ')).toStdString();
            EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
        } else {
            EXPECT_EQ(wspolne::Czytaj(cel), stary);
            EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
                      QStringList{QStringLiteral("drukarka.pdf")});
            EXPECT_EQ(drukarka.outputFileName(), cel);
        }
    }
}

/// A print scheduler that takes the connection and never answers: a listener whose connections the system holds
/// unanswered, named to this thread's libcups and to the threads to come.
class MilczacyHarmonogram {
public:
    bool Uruchom()
    {
        if (!serwer_.listen(QHostAddress::LocalHost))
            return false;
        adres_ = QByteArray("127.0.0.1:") + QByteArray::number(serwer_.serverPort());
        poprzedni_ = qgetenv("CUPS_SERVER");
        qputenv("CUPS_SERVER", adres_);
        cupsSetServer(adres_.constData());
        return true;
    }
    ~MilczacyHarmonogram()
    {
        if (adres_.isEmpty())
            return;
        if (poprzedni_.isEmpty()) {
            qunsetenv("CUPS_SERVER");
            cupsSetServer(nullptr);
        } else {
            qputenv("CUPS_SERVER", poprzedni_);
            cupsSetServer(poprzedni_.constData());
        }
    }

private:
    QTcpServer serwer_;
    QByteArray adres_, poprzedni_;
};

// A print scheduler that takes the connection and never answers, met by an ordinary print (the default printer
// asked, the whole document handed over) and by a form to its tray (the default printer, the kind of the queue
// asked): the window's thread keeps turning, "Przerwij" is heard within a second, and the print is told as stopped.
TEST_F(EksportDlugiegoRaportu, MilczacyHarmonogramNieWstrzymujeOkna)
{
    const wspolne::LimitCzasu limit(std::chrono::seconds(600), "EksportDlugiegoRaportu.MilczacyHarmonogramNieWstrzymujeOkna");
    // A queue Qt's print support knows, from a scheduler that answers, for the ordinary print's printer.
    auto harmonogram = std::make_unique<Harmonogram>();
    std::unique_ptr<QPrinter> drukarka;
    if (harmonogram->Uruchom()) {
        drukarka = std::make_unique<QPrinter>(QPrinter::HighResolution);
        drukarka->setOutputFormat(QPrinter::NativeFormat);
        drukarka->setPrinterName(QStringLiteral("Testowa"));
        drukarka->setDocName(QStringLiteral("Zestawienie wizyt"));
        if (drukarka->printerName() != QLatin1String("Testowa"))
            drukarka.reset();
    }
    harmonogram.reset();
    const int stron = Pokaz(300);
    ASSERT_GE(stron, 5);
    const mir::druk::DokumentDoDruku zwykly = mir::druk::DokumentFormy(*forma);
    const mir::druk::UkladStron ukladZwyklego = forma->UkladWydruku;

    MilczacyHarmonogram milczacy;
    ASSERT_TRUE(milczacy.Uruchom());
    mir::UstawSterownikDrukarek(nullptr);
    mir::druk::UstawWysylke(nullptr);
    struct Przypadek {
        const char* nazwa;
        bool formularz;
        QString drukarkaStanu;  // empty: the system's default, asked
    };
    const Przypadek przypadki[] = {
        {"an ordinary print to the default printer", false, QString()},
        {"an ordinary print handed to its queue", false, QStringLiteral("Testowa")},
        {"a form to the default printer's tray", true, QString()},
        {"a form to a chosen printer's tray", true, QStringLiteral("Recepty")},
    };
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(c.nazwa);
        if (!c.formularz && !drukarka) {
            std::printf("%s: no queue Qt's print support knows, not run\n", c.nazwa);
            continue;
        }
        mir::StanDrukarki().Wyczysc();
        mir::StanDrukarki().Drukarka = c.drukarkaStanu;
        if (c.formularz) {
            forma->ListaZalecenia = {QStringLiteral("Amoksycylina 500 mg")};
            forma->LiczbaLekowNaRecepcie = 1;
            forma->DanePacjentaRecepty = QStringLiteral("Jan Kowalski");
            forma->PrzygotujStronyRecepty();
            ASSERT_GE(forma->Paginuj(), 1);
        }
        const mir::druk::DokumentDoDruku d = c.formularz ? mir::druk::DokumentFormy(*forma) : zwykly;
        const mir::druk::UkladStron u = c.formularz ? forma->UkladWydruku : ukladZwyklego;
        QString powod;
        bool wynik = true;
        QElapsedTimer odKlikniecia;
        qint64 poKliknieciu = -1;
        Obserwuj(
            [&] {
                wynik = c.formularz ? mir::druk::DrukujUkladStaly(d, u, 1, 1, QStringLiteral("Recepta"), &powod)
                                    : mir::druk::DrukujZwykly(*drukarka, d, u, 1, u.LiczbaStron, &powod);
                if (odKlikniecia.isValid())
                    poKliknieciu = odKlikniecia.elapsed();
            },
            PrzerwijPo(std::numeric_limits<int>::min(), odKlikniecia));
        if (c.formularz)
            forma->TrybRecepty = false;
        std::printf("%s, a scheduler that never answers: the longest gap between the window's turns %lld ms, "
                    "\"Przerwij\" heard in %lld ms\n", c.nazwa, qlonglong(najdluzszaPrzerwa), qlonglong(poKliknieciu));
        EXPECT_FALSE(wynik);
        EXPECT_EQ(powod.toStdString(), mir::druk::PrzerwanoDrukowanie().toStdString());
        ASSERT_TRUE(odKlikniecia.isValid()) << "no wait window with \"Przerwij\"";
        EXPECT_LT(najdluzszaPrzerwa, 500);
        EXPECT_GE(poKliknieciu, 0);
        EXPECT_LT(poKliknieciu, 1000);
    }
    mir::StanDrukarki().Wyczysc();
}

}  // namespace eksport_dlugiego
