// Helper files chosen from disk when they cannot be downloaded: a good file goes into the data folder and the
// list reads from it; a damaged file, a file of another kind or a cancelled choice leave the data folder's
// previous file byte for byte, and the list keeps what it read before.
#include "Pakiety.h"

#include "common/PlikiTestu.h"
#include "common/ZapisKomunikatow.h"
#include "data/slowniki/ICD10.h"
#include "data/slowniki/ICD9List.h"
#include "data/slowniki/Slowniki.h"
#include "visits/PlikiPomocnicze.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

namespace {

using mir::RodzajPlikuPomocniczego;

const QByteArray kICD10 = "\xef\xbb\xbfJ02 Ostre zapalenie gard\xc5\x82""a\nJ02.9 Ostre zapalenie gard\xc5\x82""a, nieokre\xc5\x9blone\n"
                          "J06.9 Ostre zaka\xc5\xbc""enie g\xc3\xb3rnych dr\xc3\xb3g oddechowych\n";
const QByteArray kICD9 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<komunikat>\n"
                         "  <pozycja_slownika kod=\"89\" nazwa=\"Wywiad, badanie, konsultacja\">\n"
                         "    <pozycja_slownika kod=\"89.00\" nazwa=\"Porada lekarska\"/>\n"
                         "  </pozycja_slownika>\n</komunikat>\n";
const QByteArray kPoprzedni10 = "A00 Cholera\n";
const QByteArray kPoprzedni9 = "<?xml version=\"1.0\"?>\n<komunikat><pozycja_slownika kod=\"01\" nazwa=\"Stary\">"
                               "<pozycja_slownika kod=\"01.0\" nazwa=\"x\"/></pozycja_slownika></komunikat>\n";

/// The codes the program reads from the data folder's file of that kind.
QStringList Kody(RodzajPlikuPomocniczego rodzaj, const QString& plik)
{
    QStringList kody;
    if (rodzaj == RodzajPlikuPomocniczego::ICD10) {
        SL_SlownikList lista;
        WczytajICD10(plik, lista);
        for (int i = 0; i < lista.Ilosc(); ++i)
            kody << lista.Pozycja(i).kod;
    } else {
        ICD9List lista;
        WczytajICD9(plik, lista);
        for (int i = 0; i < lista.Ilosc(); ++i)
            kody << lista.Pozycja(i).kod;
    }
    return kody;
}

TEST(PlikiPomocnicze, WyborZDyskuTylkoDobregoPliku)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString pakiet = tmp.filePath(QStringLiteral("pl-dict.oxt"));
    pisownia::ZbudujPakiet(pakiet, QStringLiteral("dobry"));
    const auto plik = [&](const char* nazwa, const QByteArray& dane) {
        const QString p = tmp.filePath(QLatin1String("wybor/") + QLatin1String(nazwa));
        wspolne::Zapisz(p, dane);
        return p;
    };
    struct Przypadek {
        const char* opis;
        RodzajPlikuPomocniczego rodzaj;
        QString wybrany;  // "" cancels
        bool wczytany;
        QStringList kody;  // what the list then reads from the data folder
    };
    const QStringList dobre10{"J02", "J02.9", "J06.9"};
    const QStringList stare10{"A00"};
    const QStringList dobre9{"89"};
    const QStringList stare9{"01"};
    const Przypadek przypadki[] = {
        {"ICD-10: a good file", RodzajPlikuPomocniczego::ICD10, plik("icd10.txt", kICD10), true, dobre10},
        {"ICD-10: cut inside a letter (not UTF-8)", RodzajPlikuPomocniczego::ICD10,
         plik("uciety.txt", kICD10.left(kICD10.indexOf("\xc5\x82") + 1)), false, stare10},
        {"ICD-10: binary", RodzajPlikuPomocniczego::ICD10, plik("obraz.txt", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)),
         false, stare10},
        {"ICD-10: the ICD-9 file instead", RodzajPlikuPomocniczego::ICD10, plik("icd9.xml", kICD9), false, stare10},
        {"ICD-10: an empty file", RodzajPlikuPomocniczego::ICD10, plik("pusty.txt", QByteArray()), false, stare10},
        {"ICD-10: cancelled", RodzajPlikuPomocniczego::ICD10, QString(), false, stare10},
        {"ICD-9: a good file", RodzajPlikuPomocniczego::ICD9, plik("icd9.xml", kICD9), true, dobre9},
        {"ICD-9: cut short", RodzajPlikuPomocniczego::ICD9, plik("uciety.xml", kICD9.left(kICD9.size() / 2)), false, stare9},
        {"ICD-9: the ICD-10 file instead", RodzajPlikuPomocniczego::ICD9, plik("icd10.txt", kICD10), false, stare9},
        {"ICD-9: XML of another kind", RodzajPlikuPomocniczego::ICD9,
         plik("inny.xml", "<?xml version=\"1.0\"?><komunikat><inny kod=\"1\"/></komunikat>"), false, stare9},
        {"ICD-9: cancelled", RodzajPlikuPomocniczego::ICD9, QString(), false, stare9},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        const bool icd10 = p.rodzaj == RodzajPlikuPomocniczego::ICD10;
        const QString cel = tmp.filePath(icd10 ? QStringLiteral("dane/icd10_2022_02.txt") : QStringLiteral("dane/icd9_2021_09.xml"));
        const QByteArray poprzedni = icd10 ? kPoprzedni10 : kPoprzedni9;
        wspolne::Zapisz(cel, poprzedni);
        mir::PlikPomocniczy pp;
        pp.Rodzaj = p.rodzaj;
        pp.Plik = cel;
        pp.Nazwa = icd10 ? QStringLiteral("Baza kodów ICD-10") : QStringLiteral("Baza kodów ICD-9");
        wspolne::ZapisKomunikatow k;
        SlownikRozpoznan.PrzeladujSlownik = false;
        ListaICD9.Wyczysc();
        ListaICD9.Dodaj({QStringLiteral("01"), QStringLiteral("Stary"), QStringLiteral("T")});
        int wybory = 0;
        const bool wynik = mir::WczytajPlikPomocniczyZDysku(pp, [&] { ++wybory; return p.wybrany; }, k);
        EXPECT_EQ(wybory, 1);
        EXPECT_EQ(wynik, p.wczytany);
        EXPECT_EQ(Kody(p.rodzaj, cel), p.kody);
        if (p.wczytany) {
            EXPECT_EQ(wspolne::Czytaj(cel), wspolne::Czytaj(p.wybrany));
            EXPECT_EQ(k.pokazane, QStringList{QStringLiteral("Plik [") + pp.Nazwa + QStringLiteral("] został wczytany.")});
            // The list is read afresh at its next use.
            EXPECT_TRUE(icd10 ? SlownikRozpoznan.PrzeladujSlownik : ListaICD9.Ilosc() == 0);
        } else {
            EXPECT_EQ(wspolne::Czytaj(cel), poprzedni);
            EXPECT_FALSE(SlownikRozpoznan.PrzeladujSlownik);
            EXPECT_EQ(ListaICD9.Ilosc(), 1);
            // A refusal says why; a cancelled choice says nothing.
            EXPECT_EQ(k.pokazane.size(), p.wybrany.isEmpty() ? 0 : 1);
            if (!p.wybrany.isEmpty()) {
                EXPECT_TRUE(k.pokazane.value(0).startsWith(QStringLiteral("Plik nie został wczytany.")));
                EXPECT_TRUE(k.pokazane.value(0).contains(QDir::toNativeSeparators(p.wybrany)));
            }
        }
    }
    ListaICD9.Wyczysc();
    SlownikRozpoznan.PrzeladujSlownik = true;

    // The spelling package: loaded by Hunspell before it is taken; a text file is not one.
    QString blad;
    EXPECT_TRUE(mir::SprawdzPlikPomocniczy(RodzajPlikuPomocniczego::Pisownia, pakiet, &blad)) << blad.toStdString();
    const QString celPakietu = tmp.filePath(QStringLiteral("dane/pl-dict.oxt"));
    EXPECT_FALSE(mir::WstawPlikPomocniczy(RodzajPlikuPomocniczego::Pisownia, plik("slowa.oxt", kICD10), celPakietu, &blad));
    EXPECT_FALSE(QFileInfo::exists(celPakietu));
    EXPECT_TRUE(mir::WstawPlikPomocniczy(RodzajPlikuPomocniczego::Pisownia, pakiet, celPakietu, &blad)) << blad.toStdString();
    EXPECT_EQ(wspolne::Czytaj(celPakietu), wspolne::Czytaj(pakiet));
}

}  // namespace
