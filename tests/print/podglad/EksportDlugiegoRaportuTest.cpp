// A report of some 1,300 pages saved to PDF from the preview: the work goes beside the window's thread under the
// wait window, its progress by page, the window's thread turning all the while; every page is in the file
// (read back by poppler). "Przerwij" ends it with no file left beside and the older file of that name as it was.
#include "../WydrukTestPomoc.h"

#include "common/LimitCzasu.h"
#include "common/PlikiTestu.h"
#include "common/ZapisKomunikatow.h"
#include "print/EksportPDF.h"
#include "print/TFormCreateWydruk.h"
#include "print/TabelaRaportu.h"
#include "print/ui/TfrmPreview.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtWidgets/QApplication>
#include <QtWidgets/QProgressDialog>
#include <QtWidgets/QPushButton>

#include <cstdio>
#include <functional>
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
    }
    void TearDown() override
    {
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

    /// Eksportuj to `cel`, the window's thread watched every 20 ms meanwhile: `przyOknie` is called at each turn
    /// while the wait window is up.
    void Eksportuj(const QString& cel, const std::function<void(QProgressDialog&)>& przyOknie = {})
    {
        QElapsedTimer zegar;
        zegar.start();
        qint64 ostatnia = 0;
        najdluzszaPrzerwa = 0;
        postepy.clear();
        QTimer tury;
        QObject::connect(&tury, &QTimer::timeout, [&] {
            const qint64 t = zegar.elapsed();
            najdluzszaPrzerwa = std::max(najdluzszaPrzerwa, t - ostatnia);
            ostatnia = t;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* o = qobject_cast<QProgressDialog*>(w); o && o->isVisible()
                                                                  && o->objectName() == QLatin1String("OknoPracy")) {
                    postepy.insert(o->value());
                    if (przyOknie)
                        przyOknie(*o);
                }
        });
        tury.start(20);
        okno->Eksportuj(cel);
        // A window's thread frozen till the end shows no turn while it lasted.
        najdluzszaPrzerwa = std::max(najdluzszaPrzerwa, zegar.elapsed() - ostatnia);
        czasMs = zegar.elapsed();
    }

    std::unique_ptr<TfrmPreview> okno;
    wspolne::ZapisKomunikatow komunikaty;
    QStringList otwarte;
    qint64 najdluzszaPrzerwa = 0;
    qint64 czasMs = 0;
    std::set<int> postepy;  // the wait window's progress values seen
};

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
    Eksportuj(cel, [&](QProgressDialog& o) {
        if (odKlikniecia.isValid() || o.value() < 5)
            return;
        for (QPushButton* p : o.findChildren<QPushButton*>())
            if (p->text() == QStringLiteral("Przerwij")) {
                odKlikniecia.start();
                p->click();
            }
    });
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

}  // namespace eksport_dlugiego
