// A signed document PoDoFo cannot load (more incremental updates than it follows, sections that name each other,
// a field nested deeper than it reads, end markers added after the end) is "nie można sprawdzić podpisu", never
// "bez podpisu": pdfsig, a reader we did not write, finds the signature in each. The last number of updates
// PoDoFo follows, and sections that name each other but still list every object, give documents it reads, signed.
#include "common/PlikiTestu.h"
#include "common/UruchomProgram.h"
#include "signing/PdfWrogie.h"
#include "signing/PodpisPdf.h"

#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using mir::StanPodpisuPdf;

/// A signed document whose sections name each other as /Prev: with `zWersja`, its first one and its update (every
/// object still listed), else its two updates (the first section, with the catalog, then listed by none). Each
/// update is long enough that the first section's trailer lies more than a kilobyte before the end.
QByteArray ZPetlaPrev(bool zPierwsza)
{
    wspolne::PisarzPdf p;
    wspolne::ObiektyPodpisu(p, {}, {"(wersja 0)"});
    QByteArray d = std::move(p).Koniec();
    if (zPierwsza)
        d.replace("/Root 1 0 R >>", "/Root 1 0 R /Prev 0000000000 >>");
    const qsizetype pierwsza = wspolne::DopiszAktualizacje(d, 1, -1, 1000);
    const qsizetype druga = zPierwsza ? pierwsza : wspolne::DopiszAktualizacje(d, 2, -1, 1000);
    // The section before the last names the last one, written in place.
    const qsizetype gdzie = d.indexOf("/Prev ", zPierwsza ? 0 : pierwsza) + 6;
    d.replace(gdzie, 10, QByteArray::number(druga).rightJustified(10, '0'));
    return wspolne::Podpisz(wspolne::Szablon(std::move(d)));
}

/// A signed document whose field holds an array nested `glebokosc` deep.
QByteArray ZGlebokaTablica(int glebokosc)
{
    wspolne::PisarzPdf p;
    wspolne::ObiektyPodpisu(p, " /Gleboko " + QByteArray(glebokosc, '[') + QByteArray(glebokosc, ']'));
    return wspolne::Podpisz(wspolne::Szablon(std::move(p).Koniec()));
}

TEST(NieczytelnyPodpis, ASignedDocumentPoDoFoCannotLoadCannotBeChecked)
{
    ASSERT_TRUE(wspolne::KluczOpenssl::Wspolny().ok) << "openssl could not make the test certificate";
    QByteArray znacznikiKonca;
    for (int i = 0; i < 200; ++i)
        znacznikiKonca += "%%EOF\n";
    struct Przypadek {
        const char* opis;
        QByteArray plik;
        StanPodpisuPdf stan;
    };
    const QList<Przypadek> przypadki = {
        {"126 incremental updates", wspolne::PodpisanyPoAktualizacjach(126), StanPodpisuPdf::Podpisany},
        {"127 incremental updates", wspolne::PodpisanyPoAktualizacjach(127), StanPodpisuPdf::NieMoznaSprawdzic},
        {"the first section and its update name each other, every object listed", ZPetlaPrev(true),
         StanPodpisuPdf::Podpisany},
        {"two updates name each other", ZPetlaPrev(false), StanPodpisuPdf::NieMoznaSprawdzic},
        {"an array 100,000 deep in the field", ZGlebokaTablica(100000), StanPodpisuPdf::NieMoznaSprawdzic},
        {"200 end markers added", wspolne::PodpisanyPoAktualizacjach(0) + znacznikiKonca,
         StanPodpisuPdf::NieMoznaSprawdzic},
    };
    QTemporaryDir katalog;
    ASSERT_TRUE(katalog.isValid());
    int i = 0;
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        ASSERT_FALSE(p.plik.isEmpty());
        const QString plik = katalog.filePath(QStringLiteral("%1.pdf").arg(i++));
        wspolne::Zapisz(plik, p.plik);
        const wspolne::LimitCzasu limit(std::chrono::milliseconds(60000), p.opis);
        EXPECT_EQ(mir::SprawdzPodpisPdf(plik), p.stan);
        const wspolne::WynikProgramu s = wspolne::Uruchom(QStringLiteral("pdfsig"), {plik});
        EXPECT_TRUE(s.wyjscie.contains("Signature #1")) << s.wyjscie.toStdString() << s.bledy.toStdString();
    }
}

}  // namespace
