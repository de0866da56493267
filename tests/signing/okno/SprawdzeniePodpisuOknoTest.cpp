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
#include <iostream>
#include <memory>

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
/// while it is up, and when PoDoFo's part starts (the hook, on whatever thread it runs); once that part has run for
/// `poStarcieMs` with the window up, presses its "Przerwij" (wspolne::PrzerwijPrace) and notes when.
class Obserwator {
public:
    explicit Obserwator(int poStarcieMs) : poStarcieMs_(poStarcieMs)
    {
        zegar_.start();
        mir::UstawHakSprawdzeniaPodpisu([this](const QString&) { start_ = zegar_.elapsed(); });
        QObject::connect(&tury_, &QTimer::timeout, [this] { Tura(); });
        tury_.start(20);
    }
    ~Obserwator() { mir::UstawHakSprawdzeniaPodpisu({}); }

    qint64 Teraz() const { return zegar_.elapsed(); }
    std::atomic<qint64> start_{-1};  // when PoDoFo's part of the check started
    qint64 okno_ = -1;               // when the check's wait window was first seen
    qint64 przerwano_ = -1;          // when "Przerwij" was pressed
    QList<qint64> turyPoOknie;       // the turns of the event loop while that window was up, before "Przerwij"

private:
    void Tura()
    {
        if (przerwano_ >= 0)
            return;
        const qint64 t = zegar_.elapsed();
        bool widoczne = false;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QProgressDialog*>(w))
                widoczne = widoczne || (d->isVisible() && d->labelText().startsWith(QStringLiteral("Trwa sprawdzanie podpisu")));
        if (!widoczne)
            return;
        if (okno_ < 0)
            okno_ = t;
        turyPoOknie << t;
        const qint64 start = start_;
        // Pressed once PoDoFo's part has run a while and the window has turned a few times: on a busy machine the
        // window may first be seen after that part began, and the turns while it is up are what is measured.
        if (start >= 0 && t - start >= poStarcieMs_ && turyPoOknie.size() >= 6) {
            przerwano_ = t;
            wspolne::PrzerwijPrace();
        }
    }

    int poStarcieMs_;
    QElapsedTimer zegar_;
    QTimer tury_;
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
        Obserwator o(300);
        okno->ButtonSprawdzStatus->click();
        const qint64 koniec = o.Teraz();
        std::cout << "[ miara    ] the check's window seen at " << o.okno_ << " ms, PoDoFo's part started at "
                  << o.start_.load() << " ms, \"Przerwij\" at " << o.przerwano_ << " ms, the status back at " << koniec
                  << " ms\n";
        ASSERT_GE(o.okno_, 0) << "no wait window while the check ran";
        ASSERT_GE(o.przerwano_, 0);
        EXPECT_LT(koniec - o.przerwano_, 1000);
        // The window turned while the check went on: a turn at least every few tenths of a second.
        ASSERT_GE(o.turyPoOknie.size(), 5);
        qint64 najdluzsza = 0;
        for (int i = 1; i < o.turyPoOknie.size(); ++i)
            najdluzsza = qMax(najdluzsza, o.turyPoOknie[i] - o.turyPoOknie[i - 1]);
        std::cout << "[ miara    ] " << o.turyPoOknie.size() << " turns while the window was up, the longest gap "
                  << najdluzsza << " ms\n";
        EXPECT_LT(najdluzsza, 400);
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
        Obserwator o(300);
        EXPECT_FALSE(klient.ZapiszPodpisanyPlik(cel));
        const qint64 koniec = o.Teraz();
        ASSERT_GE(o.przerwano_, 0) << "no wait window while the check ran";
        EXPECT_LT(koniec - o.przerwano_, 1000);
    }
    EXPECT_FALSE(QFile::exists(cel));
    EXPECT_TRUE(komunikaty.pokazane.isEmpty()) << komunikaty.pokazane.join(u'|').toStdString();
    std::cout << "[ miara    ] the rest in " << zegar.elapsed() << " ms\n";
}

}  // namespace
