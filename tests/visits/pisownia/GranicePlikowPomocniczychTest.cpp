// What a helper file chosen from disk may be, and how a stop is heard while it is read: an ICD-10 text list is
// taken only when nearly all its lines are entries; a dictionary whose element carries more attributes than any
// dictionary has is refused at once, before the XML reader compares them with each other; a stop pressed while the
// chosen file's copy is checked, or just after, leaves the data folder's list as it was.
#include "common/PlikiTestu.h"
#include "data/slowniki/ICD9List.h"
#include "visits/PlikiPomocnicze.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>

#include <cstdio>
#include <functional>

namespace granice {

using mir::RodzajPlikuPomocniczego;

const QByteArray kPoprzedni10 = "A00 Cholera\n";
const QByteArray kPoprzedni9 = "<?xml version=\"1.0\"?>\n<komunikat><pozycja_slownika kod=\"01\" nazwa=\"Stary\">"
                               "<pozycja_slownika kod=\"01.0\" nazwa=\"x\"/></pozycja_slownika></komunikat>\n";

QString Cel(const QTemporaryDir& tmp, RodzajPlikuPomocniczego rodzaj)
{
    return tmp.filePath(rodzaj == RodzajPlikuPomocniczego::ICD9 ? QStringLiteral("dane/icd9_2021_09.xml")
                                                                : QStringLiteral("dane/icd10_2022_02.txt"));
}

QByteArray Poprzedni(RodzajPlikuPomocniczego rodzaj)
{
    return rodzaj == RodzajPlikuPomocniczego::ICD9 ? kPoprzedni9 : kPoprzedni10;
}

/// An ICD-10 text list of `wierszy` lines, `dobrych` of them entries and the rest lines no code starts.
QByteArray ListaICD10(int wierszy, int dobrych)
{
    QByteArray t;
    for (int i = 0; i < wierszy; ++i)
        t += i < dobrych ? "J" + QByteArray::number(10 + i % 90) + "." + QByteArray::number(i % 10) + " Rozpoznanie "
                               + QByteArray::number(i) + "\n"
                         : "uwaga " + QByteArray::number(i) + " bez kodu\n";
    return t;
}

/// A dictionary in the centre's XML form: `grup` groups of ten entries each; the first entry carries `atrybutow`
/// attributes in all (kod, nazwa and the rest of other names).
QByteArray SlownikXML(int grup, int atrybutow = 2)
{
    QByteArray t = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<komunikat>\n";
    for (int g = 0; g < grup; ++g) {
        t += "<pozycja_slownika kod=\"J" + QByteArray::number(10 + g % 90) + "\" nazwa=\"Grupa " + QByteArray::number(g)
             + "\"";
        if (g == 0)
            for (int a = 2; a < atrybutow; ++a)
                t += " a" + QByteArray::number(a) + "=\"" + QByteArray::number(a % 10) + "\"";
        t += ">\n";
        for (int i = 0; i < 10; ++i)
            t += "  <pozycja_slownika kod=\"J" + QByteArray::number(10 + g % 90) + "." + QByteArray::number(i)
                 + "\" nazwa=\"Pozycja " + QByteArray::number(g) + "." + QByteArray::number(i) + "\"/>\n";
        t += "</pozycja_slownika>\n";
    }
    return t + "</komunikat>\n";
}

// Nearly all lines of a text list must be entries (nine in ten): a file of other text with some codes in it is
// not the list.
TEST(GranicePlikowPomocniczych, ICD10TekstTylkoZPrawieSamymiPozycjami)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const struct {
        int dobrych;  // of 100 lines
        bool wczytany;
    } przypadki[] = {{100, true}, {90, true}, {89, false}, {80, false}, {65, false}, {50, false}, {0, false}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.dobrych);
        const QString zrodlo = tmp.filePath(QStringLiteral("wybor/icd10.txt"));
        wspolne::Zapisz(zrodlo, ListaICD10(100, p.dobrych));
        const QString cel = Cel(tmp, RodzajPlikuPomocniczego::ICD10);
        wspolne::Zapisz(cel, kPoprzedni10);
        QString blad;
        EXPECT_EQ(mir::SprawdzPlikPomocniczy(RodzajPlikuPomocniczego::ICD10, zrodlo, &blad), p.wczytany) << blad.toStdString();
        EXPECT_EQ(mir::WstawPlikPomocniczy(RodzajPlikuPomocniczego::ICD10, zrodlo, cel, &blad), p.wczytany);
        EXPECT_EQ(wspolne::Czytaj(cel), p.wczytany ? wspolne::Czytaj(zrodlo) : kPoprzedni10);
        if (!p.wczytany) {
            EXPECT_TRUE(blad.startsWith(QStringLiteral("Plik nie jest bazą kodów ICD-10"))) << blad.toStdString();
        }
    }
}

// No dictionary has an element of more than a handful of attributes. One of 128,000 (1.3 MB) held the reader for a
// minute, a stop unheard: it is refused at once, in the ICD-10 file and the ICD-9 one alike, with the reason; one
// of as many as the program takes is read.
TEST(GranicePlikowPomocniczych, ElementOWieluAtrybutachOdrzuconyOdRazu)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const struct {
        const char* opis;
        RodzajPlikuPomocniczego rodzaj;
        int atrybutow;
        bool wczytany;
    } przypadki[] = {
        {"ICD-10, as many as are taken", RodzajPlikuPomocniczego::ICD10, 64, true},
        {"ICD-10, one more", RodzajPlikuPomocniczego::ICD10, 65, false},
        {"ICD-10, 128,000", RodzajPlikuPomocniczego::ICD10, 128000, false},
        {"ICD-9, as many as are taken", RodzajPlikuPomocniczego::ICD9, 64, true},
        {"ICD-9, one more", RodzajPlikuPomocniczego::ICD9, 65, false},
        {"ICD-9, 128,000", RodzajPlikuPomocniczego::ICD9, 128000, false},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        const QString zrodlo = tmp.filePath(QStringLiteral("wybor/slownik.xml"));
        wspolne::Zapisz(zrodlo, SlownikXML(3, p.atrybutow));
        const QString cel = Cel(tmp, p.rodzaj);
        wspolne::Zapisz(cel, Poprzedni(p.rodzaj));
        QString blad;
        QElapsedTimer zegar;
        zegar.start();
        const bool wczytany = mir::WstawPlikPomocniczy(p.rodzaj, zrodlo, cel, &blad);
        const qint64 ms = zegar.elapsed();
        std::printf("%s: %lld ms\n", p.opis, qlonglong(ms));
        EXPECT_EQ(wczytany, p.wczytany) << blad.toStdString();
        if (p.wczytany) {
            EXPECT_NE(wspolne::Czytaj(cel), Poprzedni(p.rodzaj));
            continue;
        }
        EXPECT_EQ(wspolne::Czytaj(cel), Poprzedni(p.rodzaj));
        const QString slownik = p.rodzaj == RodzajPlikuPomocniczego::ICD9 ? QStringLiteral("ICD-9") : QStringLiteral("ICD-10");
        EXPECT_EQ(blad, QStringLiteral("Plik słownika %1 zawiera element o więcej niż 64 atrybutach, jakiego słownik nie "
                                       "ma; słownik nie został wczytany: ").arg(slownik)
                            + QDir::toNativeSeparators(zrodlo));
        // Read attribute by attribute, the largest took the reader a minute; refused, a blink even on a loaded machine.
        EXPECT_LT(ms, 10000);
    }
}

// What no published dictionary has is refused before any XML reader sees it, in a blink and with the list kept:
// attributes declared for every entry in the file's own document type (Qt's reader and libxml2 add them to each tag
// on top of those it spells, so they passed the bound and held the reader for minutes, a stop unheard), and a
// comment never closed or holding "--" (libxml2 took a minute or more over half a megabyte of hyphens in one,
// closed or not). A long comment that is closed and well-formed is no harm: the file is read.
TEST(GranicePlikowPomocniczych, DeklaracjeTypuIKomentarzBezKoncaOdrzuconeOdRazu)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QByteArray slownik = SlownikXML(3);
    const qsizetype poKorzeniu = slownik.indexOf("<komunikat>") + qsizetype(sizeof("<komunikat>") - 1);
    // 72,000 attributes with defaults: a 1.2 MB file, as many on each of its 33 entries.
    QByteArray atrybuty = "<!DOCTYPE komunikat [\n<!ATTLIST pozycja_slownika";
    for (int a = 0; a < 72000; ++a)
        atrybuty += " a" + QByteArray::number(a) + " CDATA \"v\"";
    atrybuty += ">\n]>\n";
    const QByteArray zDeklaracja = QByteArray(slownik).insert(slownik.indexOf("<komunikat>"), atrybuty);
    const QByteArray myslniki(512 * 1024, '-');
    const QByteArray bezKonca = QByteArray(slownik).insert(poKorzeniu, "<!--" + myslniki);
    const QByteArray zMyslnikami = QByteArray(slownik).insert(poKorzeniu, "<!--" + myslniki + "-->");
    const QByteArray dlugiKomentarz =
        QByteArray(slownik).insert(poKorzeniu, "<!--" + QByteArray(4 * 1024 * 1024, 'x') + "-->");
    ASSERT_GT(zDeklaracja.size(), 1200 * 1000);
    const auto odrzucony = [](RodzajPlikuPomocniczego r, bool deklaracja) {
        const QString s = r == RodzajPlikuPomocniczego::ICD9 ? QStringLiteral("ICD-9") : QStringLiteral("ICD-10");
        return deklaracja ? KomunikatDeklaracjiSlownika(s)
                          : QStringLiteral("Plik słownika %1 nie jest poprawnym plikiem XML: ").arg(s);
    };
    const struct {
        const char* opis;
        QByteArray dane;
        bool wczytany;
        bool deklaracja;  // refused for its document type (else for its markup)
    } pliki[] = {
        {"attributes declared for every entry", zDeklaracja, false, true},
        {"a comment never closed", bezKonca, false, false},
        {"a comment of hyphens", zMyslnikami, false, false},
        {"a long comment, closed", dlugiKomentarz, true, false},
    };
    for (const RodzajPlikuPomocniczego rodzaj : {RodzajPlikuPomocniczego::ICD10, RodzajPlikuPomocniczego::ICD9})
        for (const auto& p : pliki) {
            SCOPED_TRACE(std::string(p.opis) + (rodzaj == RodzajPlikuPomocniczego::ICD9 ? ", ICD-9" : ", ICD-10"));
            const QString zrodlo = tmp.filePath(QStringLiteral("wybor/slownik.xml"));
            wspolne::Zapisz(zrodlo, p.dane);
            const QString cel = Cel(tmp, rodzaj);
            wspolne::Zapisz(cel, Poprzedni(rodzaj));
            QString blad;
            QElapsedTimer zegar;
            zegar.start();
            // As the wait window runs it, with a stop that never comes.
            const bool wczytany = mir::WstawPlikPomocniczy(rodzaj, zrodlo, cel, &blad, [](double) { return true; });
            const qint64 ms = zegar.elapsed();
            std::printf("%s: %lld ms\n", p.opis, qlonglong(ms));
            EXPECT_EQ(wczytany, p.wczytany) << blad.toStdString();
            if (p.wczytany) {
                EXPECT_NE(wspolne::Czytaj(cel), Poprzedni(rodzaj));
                continue;
            }
            EXPECT_EQ(wspolne::Czytaj(cel), Poprzedni(rodzaj));
            EXPECT_EQ(blad, odrzucony(rodzaj, p.deklaracja) + QDir::toNativeSeparators(zrodlo));
            // Refused by a pass over the bytes: milliseconds, well under a second on a loaded machine.
            EXPECT_LT(ms, 1000);
        }
}

// "Przerwij" while the chosen file's copy is checked (the check of the published lists takes seconds) is heard
// during the check, and one pressed just after it still comes before the list is replaced: either way the data
// folder's list stays byte for byte, and no reason is given, as the user asked to stop.
TEST(GranicePlikowPomocniczych, PrzerwijPodczasSprawdzaniaKopiiZostawiaListe)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    // Large enough that the check of each is read in parts.
    const struct {
        const char* opis;
        RodzajPlikuPomocniczego rodzaj;
        const char* nazwa;
        QByteArray dane;
    } pliki[] = {
        {"ICD-10 text", RodzajPlikuPomocniczego::ICD10, "icd10.txt", ListaICD10(20000, 20000)},
        {"ICD-10 XML", RodzajPlikuPomocniczego::ICD10, "icd10.xml", SlownikXML(2000)},
        {"ICD-9", RodzajPlikuPomocniczego::ICD9, "icd9.xml", SlownikXML(2000)},
    };
    // Where the stop comes: at the first step inside the check, or at the last step before the list is written.
    const struct {
        const char* opis;
        std::function<bool(double)> stop;
        bool wTrakcie;  // the stop must be heard inside the check
    } chwile[] = {
        {"during the check", [](double c) { return c > 0.75 && c < 0.95; }, true},
        {"just after the check", [](double c) { return c >= 0.95; }, false},
    };
    for (const auto& p : pliki)
        for (const auto& ch : chwile) {
            SCOPED_TRACE(std::string(p.opis) + ", " + ch.opis);
            const QString zrodlo = tmp.filePath(QLatin1String("wybor/") + QLatin1String(p.nazwa));
            wspolne::Zapisz(zrodlo, p.dane);
            const QString cel = Cel(tmp, p.rodzaj);
            wspolne::Zapisz(cel, Poprzedni(p.rodzaj));
            bool zatrzymano = false;
            double ostatni = -1;
            QString blad;
            const bool wynik = mir::WstawPlikPomocniczy(p.rodzaj, zrodlo, cel, &blad, [&](double c) {
                ostatni = c;
                zatrzymano = zatrzymano || ch.stop(c);
                return !zatrzymano;
            });
            EXPECT_TRUE(zatrzymano) << "no step " << ch.opis;
            EXPECT_FALSE(wynik);
            EXPECT_TRUE(blad.isEmpty()) << blad.toStdString();
            EXPECT_EQ(wspolne::Czytaj(cel), Poprzedni(p.rodzaj));
            if (ch.wTrakcie) {
                EXPECT_LT(ostatni, 0.95) << "the check went on after the stop";
            }
            // Untouched, the same file goes in.
            EXPECT_TRUE(mir::WstawPlikPomocniczy(p.rodzaj, zrodlo, cel, &blad)) << blad.toStdString();
        }
}

// The ICD-9 list of the visits window is read beside the window's thread: the list gets the file's entries, a
// damaged file leaves it empty.
TEST(GranicePlikowPomocniczych, ListaICD9ObokOkna)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString plik = tmp.filePath(QStringLiteral("icd9.xml"));
    wspolne::Zapisz(plik, SlownikXML(3));
    ICD9List lista;
    EXPECT_TRUE(WczytajICD9ObokOkna(plik, lista));
    ASSERT_EQ(lista.Ilosc(), 3);
    EXPECT_EQ(lista.Pozycja(2).kod, QStringLiteral("J12"));
    ICD9List zla;
    wspolne::Zapisz(plik, SlownikXML(3, 128000));
    QString blad;
    EXPECT_FALSE(WczytajICD9ObokOkna(plik, zla, &blad));
    EXPECT_EQ(zla.Ilosc(), 0);
    EXPECT_FALSE(blad.isEmpty());
}

}  // namespace granice
