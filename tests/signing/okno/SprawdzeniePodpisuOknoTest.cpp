// The signature check of a returned copy as the status window runs it: beside the window's thread under the wait
// window, whose "Przerwij" ends it at once and files nothing, and its verdict on a signed copy PoDoFo cannot load
// shown and filed as "nie można sprawdzić podpisu", never as unsigned.
#include "common/PrzerwijPrace.h"
#include "common/SerwerSignOnTab.h"
#include "common/ZapisKomunikatow.h"
#include "signing/PdfWrogie.h"
#include "signing/UnitSignOnTabApi.h"
#include "signing/okno/ProgramPodpisu.h"
#include "signing/ui/UnitSignOnTab.h"
#include "data/net/PrzebiegSieci.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtGui/QPageSize>
#include <QtGui/QPainter>
#include <QtGui/QPdfWriter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressDialog>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <iostream>
#include <memory>
#include <mutex>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

using wspolne::OdpowiedzTestowa;

wspolne::CertyfikatyPodpisu& C() { return wspolne::CertyfikatyPodpisu::Wspolne(); }

struct Dolaczenie {
    QString opis;
    QByteArray tresc;
};

class SprawdzeniePodpisuOkno : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(C().ok) << "openssl could not make the test certificates";
        ASSERT_TRUE(wspolne::KluczOpenssl::Wspolny().ok) << "openssl could not make the signing certificate";
        ASSERT_TRUE(serwer.Uruchom(C().cert.cert, C().cert.klucz));
        mir::UstawieniaSieci siec;
        siec.plikCA = C().cert.ca;
        klient.UstawSiec(siec);
        klient.UstawSerwer(serwer.Adres(), serwer.clientId, serwer.clientSecret);
        okno = std::make_unique<TFormSignOnTab>(klient, &komunikaty);
        StanSignOnTab& s = okno->Stan();
        s.CzytajUrzadzenie = [] { return std::make_pair(QStringLiteral("Tablet w gabinecie"), QStringLiteral("u-1")); };
        s.DodajDoDokumentacji = [this](const QString& opis, const QString& plik, int, int) {
            QFile f(plik);
            dolaczone.push_back({opis, f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray()});
            return 41;
        };
        pdf = katalog.filePath(QStringLiteral("dokument.pdf"));
        QPdfWriter pisarz(pdf);
        pisarz.setPageSize(QPageSize(QPageSize::A4));
        QPainter p(&pisarz);
        p.drawText(QPointF(100, 100), QStringLiteral("Ankieta pacjenta"));
        p.end();
        okno->Stan().IdPacjenta = 12;
        okno->Stan().TytulDokumentacji = QStringLiteral("Ankieta Covid");
        okno->Przygotuj(pdf, QStringLiteral("12_ankieta_covid"), pdf, QRect(50, 700, 300, 760), 1, {});
        okno->FormActivate();
        ASSERT_TRUE(okno->JestAktywneZadanie()) << komunikaty.pokazane.join(u'|').toStdString();
    }

    /// The next status is "signed" with `dokument`.
    void Podpisany(const QByteArray& dokument)
    {
        OdpowiedzTestowa o;
        o.tresc = R"({"status":"signed","documents":[{"content":")" + dokument.toBase64() + R"(","signatures":[]}]})";
        o.naglowki = {QByteArray("Content-Type: application/json")};
        serwer.Skrypt("GET", QStringLiteral("/api/v1/sign-requests/") + serwer.idNowegoZadania, o);
    }

    QTemporaryDir katalog;
    QString pdf;
    wspolne::SerwerSignOnTab serwer;
    wspolne::ZapisKomunikatow komunikaty;
    TFormSignTab klient{&komunikaty};
    std::unique_ptr<TFormSignOnTab> okno;
    QList<Dolaczenie> dolaczone;
};

// A copy signed for real that PoDoFo cannot load (127 incremental updates before its signature) is told as such in
// the status window, and filed with that mark: never as a copy without a signature.
TEST_F(SprawdzeniePodpisuOkno, ACopyPoDoFoCannotLoadIsMarkedUncheckedNotUnsigned)
{
    const QByteArray dokument = wspolne::PodpisanyPoAktualizacjach(127);
    ASSERT_FALSE(dokument.isEmpty());
    Podpisany(dokument);
    okno->ButtonSprawdzStatus->click();
    EXPECT_EQ(okno->LabelStatus->text(), QStringLiteral("nie można sprawdzić podpisu"));
    EXPECT_TRUE(komunikaty.pokazane.isEmpty()) << komunikaty.pokazane.join(u'|').toStdString();
    okno->open();
    okno->ButtonPobierz->click();
    ASSERT_EQ(dolaczone.size(), 1);
    EXPECT_EQ(dolaczone[0].opis, QStringLiteral("Ankieta Covid [NIE MOŻNA SPRAWDZIĆ PODPISU]"));
    EXPECT_TRUE(dolaczone[0].tresc == dokument);
    EXPECT_EQ(komunikaty.pokazane,
              QStringList{QStringLiteral("Dokument wrócił z usługi SignOnTab z adnotacją: NIE MOŻNA SPRAWDZIĆ PODPISU.\r\n"
                                         "Zapisano go w dokumentacji pacjenta z tą adnotacją.")});
}

/// Watches a check under way from the window's thread: the check's wait window and every turn of the event loop
/// while it is up. PoDoFo's part of the check (the hook, on whatever thread it runs) is held at its start until
/// Pusc(): the turns counted meanwhile are turns the window made while the check had not ended. Once it has turned
/// `tur` times so, "Przerwij" is pressed (wspolne::PrzerwijPrace), the check still held.
class Obserwator {
public:
    explicit Obserwator(int tur) : tur_(tur)
    {
        zegar_.start();
        mir::UstawHakSprawdzeniaPodpisu([stan = stan_, zegar = zegar_](const QString&) {
            std::unique_lock<std::mutex> l(stan->m);
            stan->start = zegar.elapsed();
            stan->cv.wait(l, [&] { return stan->puszczony; });
            stan->koniec = true;
            stan->cv.notify_all();
        });
        QObject::connect(&tury_, &QTimer::timeout, [this] { Tura(); });
        tury_.start(20);
    }
    ~Obserwator()
    {
        Pusc();
        mir::UstawHakSprawdzeniaPodpisu({});
    }

    qint64 Teraz() const { return zegar_.elapsed(); }
    /// Lets the held check go on.
    void Pusc()
    {
        const std::lock_guard<std::mutex> l(stan_->m);
        stan_->puszczony = true;
        stan_->cv.notify_all();
    }
    /// PoDoFo's part of the check has started and is held.
    bool Trzymany() const
    {
        const std::lock_guard<std::mutex> l(stan_->m);
        return stan_->start >= 0 && !stan_->puszczony;
    }
    /// Waits until the held part, let go, has left the hook (it then ends by itself, stopped).
    bool Opuscil(int ms) const
    {
        std::unique_lock<std::mutex> l(stan_->m);
        return stan_->cv.wait_for(l, std::chrono::milliseconds(ms), [&] { return stan_->koniec; });
    }

    qint64 okno_ = -1;               // when the check's wait window was first seen
    qint64 przerwano_ = -1;          // when "Przerwij" was pressed
    QList<qint64> turyPoOknie;       // the turns of the event loop while that window was up and the check held
    qint64 najdluzszaPrzerwa = 0;    // the longest gap between turns, from the first one on (a measure)
    qint64 koniecNajdluzszej = -1;   // when it ended

private:
    void Tura()
    {
        const qint64 t = zegar_.elapsed();
        if (ostatnia_ >= 0 && t - ostatnia_ > najdluzszaPrzerwa) {
            najdluzszaPrzerwa = t - ostatnia_;
            koniecNajdluzszej = t;
        }
        ostatnia_ = t;
        if (przerwano_ >= 0)
            return;
        bool widoczne = false;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QProgressDialog*>(w))
                widoczne = widoczne || (d->isVisible() && d->labelText().startsWith(QStringLiteral("Trwa sprawdzanie podpisu")));
        if (!widoczne)
            return;
        if (okno_ < 0)
            okno_ = t;
        if (!Trzymany())
            return;
        turyPoOknie << t;
        if (turyPoOknie.size() >= tur_) {
            przerwano_ = t;
            wspolne::PrzerwijPrace();
        }
    }

    struct Stan {
        mutable std::mutex m;
        std::condition_variable cv;
        qint64 start = -1;
        bool puszczony = false;
        bool koniec = false;
    };
    const std::shared_ptr<Stan> stan_ = std::make_shared<Stan>();
    int tur_;
    QElapsedTimer zegar_;
    QTimer tury_;
    qint64 ostatnia_ = -1;
};

// A signed copy of a hundred megabytes with 300,000 objects takes PoDoFo seconds: the status window's check runs
// beside its thread under the wait window, the event loop turning all the while, and "Przerwij" ends it at once.
// A stopped check files nothing: the window shows no verdict and offers no copy to save, and a save whose check is
// stopped writes nothing.
TEST_F(SprawdzeniePodpisuOkno, ALargeCopyIsCheckedBesideTheWindowAndPrzerwijEndsIt)
{
    const wspolne::LimitCzasu limit(std::chrono::milliseconds(240000), "ALargeCopyIsCheckedBesideTheWindowAndPrzerwijEndsIt");
    QElapsedTimer zegar;
    zegar.start();
    const QByteArray dokument = wspolne::DuzyPodpisany(TFormSignTab::kNajwiekszyDokument, 300000);
    ASSERT_FALSE(dokument.isEmpty());
    std::cout << "[ miara    ] the signed document of " << dokument.size() << " bytes made in " << zegar.restart()
              << " ms\n";
    Podpisany(dokument);
    {
        Obserwator o(6);
        okno->ButtonSprawdzStatus->click();
        const qint64 koniec = o.Teraz();
        std::cout << "[ miara    ] the check's window seen at " << o.okno_ << " ms, \"Przerwij\" at " << o.przerwano_
                  << " ms, the status back at " << koniec << " ms; the longest gap between the window's turns "
                  << o.najdluzszaPrzerwa << " ms, ended at " << o.koniecNajdluzszej << " ms\n";
        ASSERT_GE(o.okno_, 0) << "no wait window while the check ran";
        // The window turned while the check was under way, and "Przerwij" was answered while it still was.
        ASSERT_GE(o.przerwano_, 0) << "the window did not turn while the check was under way";
        EXPECT_TRUE(o.Trzymany()) << "the stop waited for the check to end";
        o.Pusc();
        EXPECT_TRUE(o.Opuscil(60000));
    }
    EXPECT_EQ(okno->LabelStatus->text(), QStringLiteral("w trakcie"));
    EXPECT_FALSE(okno->ButtonPobierz->isVisibleTo(okno.get()));
    EXPECT_FALSE(okno->Stan().PodpisanyWidoczny);
    EXPECT_TRUE(klient.PodpisanyPdf.isEmpty());
    EXPECT_TRUE(komunikaty.pokazane.isEmpty()) << komunikaty.pokazane.join(u'|').toStdString();
    EXPECT_FALSE(okno->Stan().PobierzPodpisany(true));
    EXPECT_TRUE(dolaczone.isEmpty());

    // The save of bytes not checked yet checks them where it writes them: stopped, it writes nothing.
    klient.PodpisanyPdf = dokument;
    const QString cel = katalog.filePath(QStringLiteral("zapis.pdf"));
    komunikaty.pokazane.clear();
    {
        Obserwator o(6);
        EXPECT_FALSE(klient.ZapiszPodpisanyPlik(cel));
        ASSERT_GE(o.przerwano_, 0) << "no wait window while the check ran";
        EXPECT_TRUE(o.Trzymany()) << "the stop waited for the check to end";
        o.Pusc();
        EXPECT_TRUE(o.Opuscil(60000));
    }
    EXPECT_FALSE(QFile::exists(cel));
    EXPECT_TRUE(komunikaty.pokazane.isEmpty()) << komunikaty.pokazane.join(u'|').toStdString();
    std::cout << "[ miara    ] the rest in " << zegar.elapsed() << " ms\n";
}

// The weight of the calling thread among the machine's work (its nice value).
int WagaWatku()
{
    errno = 0;
    const int n = getpriority(PRIO_PROCESS, id_t(syscall(SYS_gettid)));
    return errno == 0 ? n : -100;
}

// On a busy machine the window's thread waited for a core while a hundred megabytes came in and were checked
// beside it (gaps of 0.2 s with a few ms of its own work): the work beside it gives way to it whenever both want
// one, the status's transfer and the check of its copy alike.
TEST_F(SprawdzeniePodpisuOkno, TheWorkBesideTheWindowGivesWayToItsThread)
{
    const int okna = WagaWatku();
    ASSERT_NE(okna, -100);
    struct Przypadek {
        const char* opis;
        std::function<void(std::atomic<int>&)> praca;  // runs the work, which stores its thread's weight
    };
    const Przypadek przypadki[] = {
        {"the check of the returned copy",
         [this](std::atomic<int>& waga) {
             mir::UstawHakSprawdzeniaPodpisu([&waga](const QString&) { waga = WagaWatku(); });
             serwer.PodpiszNastepnyStatus({});
             okno->ButtonSprawdzStatus->click();
             mir::UstawHakSprawdzeniaPodpisu({});
         }},
        {"a transfer",
         [](std::atomic<int>& waga) {
             mir::siec::Przerwanie p;
             mir::siec::WykonajWTle([&waga] { waga = WagaWatku(); }, p);
         }},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        std::atomic<int> waga{-100};
        p.praca(waga);
        ASSERT_NE(waga.load(), -100) << "the work did not run";
        EXPECT_GT(waga.load(), okna);
        EXPECT_EQ(WagaWatku(), okna) << "the window's own thread lost its weight";
    }
    EXPECT_TRUE(komunikaty.pokazane.isEmpty()) << komunikaty.pokazane.join(u'|').toStdString();
}

// "Przerwij" pressed while the status is fetched is the user's own stop: told as that, never as an error.
TEST_F(SprawdzeniePodpisuOkno, PrzerwijWhileTheStatusIsFetchedIsToldAsStoppedNotAsAnError)
{
    OdpowiedzTestowa o;
    o.tresc = R"({"status":"signed","documents":[]})";
    o.naglowki = {QByteArray("Content-Type: application/json")};
    o.opoznienieMs = 120000;
    serwer.Skrypt("GET", QStringLiteral("/api/v1/sign-requests/") + serwer.idNowegoZadania, o);
    bool nacisniety = false;
    QTimer tury;
    QObject::connect(&tury, &QTimer::timeout, [&] {
        if (!nacisniety)
            nacisniety = wspolne::NacisnijPrzerwij();
    });
    tury.start(20);
    okno->ButtonSprawdzStatus->click();
    ASSERT_TRUE(nacisniety) << "no wait window while the status was fetched";
    EXPECT_EQ(komunikaty.pokazane, QStringList{QStringLiteral("Połączenie przerwano na żądanie użytkownika.")});
    EXPECT_FALSE(okno->Stan().PodpisanyWidoczny);
}

}  // namespace
