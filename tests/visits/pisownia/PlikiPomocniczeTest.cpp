// Helper files chosen from disk when they cannot be downloaded: a good file goes into the data folder and the
// list reads from it; a damaged file, a file of another kind or a cancelled choice leave the data folder's
// previous file byte for byte, and the list keeps what it read before.
#include "Pakiety.h"

#include "common/PlikiTestu.h"
#include "common/ZapisKomunikatow.h"
#include "data/net/SiecTestowa.h"
#include "data/slowniki/ICD10.h"
#include "data/slowniki/ICD9List.h"
#include "data/slowniki/Slowniki.h"
#include "visits/PlikiPomocnicze.h"
#include "visits/SlownikWybor.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

namespace {

using mir::RodzajPlikuPomocniczego;

// Starts with a UTF-8 byte order mark, so the expected first code J02 shows that the mark is not
// read as part of it. The literals are split after \x82 and \xbc because a hex escape takes every
// hex digit that follows: the a of "gardła" and the e of "zakażenie" would otherwise join the
// escape.
const QByteArray kICD10 = "\xef\xbb\xbfJ02 Ostre zapalenie gard\xc5\x82""a\nJ02.9 Ostre zapalenie gard\xc5\x82""a, nieokre\xc5\x9blone\n"
                          "J06.9 Ostre zaka\xc5\xbc""enie g\xc3\xb3rnych dr\xc3\xb3g oddechowych\n";
// Entry 89.00 is nested in 89, and the codes expected from this file are just {"89"}: going
// through an ICD9List by Pozycja(i) gives the outer entries, not the nested ones.
const QByteArray kICD9 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<komunikat>\n"
                         "  <pozycja_slownika kod=\"89\" nazwa=\"Wywiad, badanie, konsultacja\">\n"
                         "    <pozycja_slownika kod=\"89.00\" nazwa=\"Porada lekarska\"/>\n"
                         "  </pozycja_slownika>\n</komunikat>\n";
// The code A00 does not occur in kICD10, so the codes read back tell at once whether the old or
// the new list lies in the data folder.
const QByteArray kPoprzedni10 = "A00 Cholera\n";
// Plays the same part for ICD-9: code 01 here against 89 in kICD9. It has the nested form of a
// real list, so it can be read back through Kody().
const QByteArray kPoprzedni9 = "<?xml version=\"1.0\"?>\n<komunikat><pozycja_slownika kod=\"01\" nazwa=\"Stary\">"
                               "<pozycja_slownika kod=\"01.0\" nazwa=\"x\"/></pozycja_slownika></komunikat>\n";

/// The codes the program reads from the data folder's file of that kind.
QStringList Kody(RodzajPlikuPomocniczego rodzaj, const QString& plik)
{
    QStringList kody;
    if (rodzaj == RodzajPlikuPomocniczego::ICD10) {
        // A local list, so reading the file back does not disturb the global SlownikRozpoznan and
        // ListaICD9, whose state the tests check separately.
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

// A helper file downloaded at the start goes in only as one chosen from disk does: whatever answered with a 200 (a
// server's page, an empty body) is told as a failed download with its reason, naming the address, and leaves the
// data folder's list byte for byte; the published lists go in, the e-health centre's XML made into the text list.
TEST(PlikiPomocnicze, PobranyPlikWchodziTylkoGdyJestTymPlikiem)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString serwowane = tmp.filePath(QStringLiteral("serwer"));
    // The page begins with a document type declaration, which is why the rows below expect the
    // reason from KomunikatDeklaracjiSlownika for it, and not a complaint about missing entries.
    wspolne::Zapisz(serwowane + QStringLiteral("/strona.html"),
                    "<!DOCTYPE html>\n<html lang=\"pl\"><head><meta charset=\"utf-8\"><title>Gabinet</title></head>"
                    "<body><h1>Strona chwilowo niedost\xc4\x99pna</h1></body></html>\n");
    wspolne::Zapisz(serwowane + QStringLiteral("/pusty.txt"), QByteArray());
    wspolne::Zapisz(serwowane + QStringLiteral("/icd10.txt"), kICD10);
    wspolne::Zapisz(serwowane + QStringLiteral("/icd9.xml"), kICD9);
    // The ICD-10 list in XML, with J02.9 nested in J02. Both codes are expected afterwards, since
    // for ICD-10 the nested entries become lines of their own in the text list.
    wspolne::Zapisz(serwowane + QStringLiteral("/icd10.xml"),
                    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<komunikat>\n  <pozycja_slownika kod=\"J02\" "
                    "nazwa=\"Ostre zapalenie gard\xc5\x82""a\">\n    <pozycja_slownika kod=\"J02.9\" nazwa=\"Ostre "
                    "zapalenie gard\xc5\x82""a, nieokre\xc5\x9blone\"/>\n  </pozycja_slownika>\n</komunikat>\n");
    testsiec::SerwerPythona http;
    ASSERT_TRUE(http.Uruchom(QStringLiteral("http_serwer.py"), {QStringLiteral("--katalog"), serwowane}))
        << http.blad().toStdString();
    // Besides being an expected text, this string is compared with p.powod further down to tell
    // which message ends without the address.
    const QString pusty = QStringLiteral("Serwer przysłał pusty plik; nie został on zapisany.");
    // In the rows that are refused kody stays empty and is not looked at; there the check is that
    // the file's bytes are the previous ones.
    const struct {
        const char* opis;
        RodzajPlikuPomocniczego rodzaj;
        const char* sciezka;
        QString powod;  // empty: the file goes in
        QStringList kody;
    } przypadki[] = {
        {"a server's page for ICD-10", RodzajPlikuPomocniczego::ICD10, "strona.html",
         KomunikatDeklaracjiSlownika(QStringLiteral("ICD-10")), {}},
        {"an empty body for ICD-10", RodzajPlikuPomocniczego::ICD10, "pusty.txt", pusty, {}},
        {"a server's page for ICD-9", RodzajPlikuPomocniczego::ICD9, "strona.html",
         KomunikatDeklaracjiSlownika(QStringLiteral("ICD-9")), {}},
        {"an empty body for ICD-9", RodzajPlikuPomocniczego::ICD9, "pusty.txt", pusty, {}},
        {"the ICD-10 list", RodzajPlikuPomocniczego::ICD10, "icd10.txt", {}, {"J02", "J02.9", "J06.9"}},
        {"the ICD-10 list in XML", RodzajPlikuPomocniczego::ICD10, "icd10.xml", {}, {"J02", "J02.9"}},
        {"the ICD-9 list", RodzajPlikuPomocniczego::ICD9, "icd9.xml", {}, {"89"}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        mir::PlikPomocniczy pp;
        pp.Rodzaj = p.rodzaj;
        const bool icd9 = p.rodzaj == RodzajPlikuPomocniczego::ICD9;
        // The target is a .txt for ICD-10 even when the served file is XML, and an .xml for ICD-9.
        // Both lie in the same folder "dane", which matters for the folder check at the end of the
        // loop.
        pp.Plik = tmp.filePath(icd9 ? QStringLiteral("dane/icd9_2021_09.xml") : QStringLiteral("dane/icd10_2022_02.txt"));
        pp.Nazwa = icd9 ? QStringLiteral("Baza kodów ICD-9") : QStringLiteral("Baza kodów ICD-10");
        pp.Pytanie = QStringLiteral("Pobrać plik?");
        const QByteArray poprzedni = icd9 ? kPoprzedni9 : kPoprzedni10;
        // Written anew in each round, so a refused row has a previous list to keep and an accepted
        // one has something to replace.
        wspolne::Zapisz(pp.Plik, poprzedni);
        const QString adres = QStringLiteral("http://127.0.0.1:%1/pliki/%2").arg(http.port()).arg(QLatin1String(p.sciezka));
        // A new recorder for each row, so pytania and pokazane hold the messages of this download
        // alone and can be compared as whole lists.
        wspolne::ZapisKomunikatow k(true);
        const int wynik = mir::PobierzPlikPomocniczy(pp, adres, &k);
        EXPECT_EQ(k.pytania, QStringList{QStringLiteral("Uwaga|Pobrać plik?")});
        if (p.powod.isEmpty()) {
            EXPECT_EQ(wynik, 1);
            EXPECT_EQ(k.pokazane, QStringList{QStringLiteral("Plik [") + pp.Nazwa + QStringLiteral("] został pobrany.")});
            EXPECT_EQ(Kody(p.rodzaj, pp.Plik), p.kody);
        } else {
            EXPECT_EQ(wynik, 0);
            // The reason for a page is a text that the address completes, while the reason for an
            // empty body is a finished sentence. So the row "strona.html" expects powod followed
            // by adres, and the row "pusty.txt" expects powod alone.
            EXPECT_EQ(k.pokazane, QStringList{QStringLiteral("Wystąpił błąd podczas pobierania pliku z serwera: [") +
                                              pp.Nazwa + QStringLiteral("]\r\n\r\n") + p.powod +
                                              (p.powod == pusty ? QString() : adres)});
            EXPECT_EQ(wspolne::Czytaj(pp.Plik), poprzedni);
        }
        // Hidden files are listed too, so a partly downloaded or temporary file left beside the
        // target would fail the comparison, whether the row was accepted or refused.
        EXPECT_EQ(QDir(tmp.filePath(QStringLiteral("dane"))).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QFileInfo(pp.Plik).fileName()});
        // The next row may be of the other kind and use the other file name; without this the
        // folder would then hold two files and the check above would fail.
        QFile::remove(pp.Plik);
    }
}

TEST(PlikiPomocnicze, WyborZDyskuTylkoDobregoPliku)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString pakiet = tmp.filePath(QStringLiteral("pl-dict.oxt"));
    pisownia::ZbudujPakiet(pakiet, QStringLiteral("dobry"));
    // Writes the file and returns its path, so the files exist as soon as the table below is
    // built. The names icd10.txt and icd9.xml are each written twice, with the same bytes, so the
    // second write changes nothing for the earlier row.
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
    // The cut row ends in the middle of the first "ł": its two bytes start at offset 27 (3 of the
    // mark, 24 of text), and left(28) keeps the first of them alone. The binary row gives its
    // length, 16, because the data has zero bytes and a plain C string would end at the first one,
    // after 8 bytes.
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
        // Lowered first, because a successful ICD-10 load is recognised by this flag having been
        // raised.
        SlownikRozpoznan.PrzeladujSlownik = false;
        // ICD-9 has no such flag in this test: a successful load is seen by the global list being
        // emptied. One known entry is put in, so that a count of 0 means emptied and 1 means left
        // alone.
        ListaICD9.Wyczysc();
        ListaICD9.Dodaj({QStringLiteral("01"), QStringLiteral("Stary"), QStringLiteral("T")});
        int wybory = 0;
        // The lambda takes the place of the file dialog. An empty path means the user cancelled,
        // and the counter proves that the choice was asked for exactly once in either case.
        const bool wynik = mir::WczytajPlikPomocniczyZDysku(pp, [&] { ++wybory; return p.wybrany; }, k);
        EXPECT_EQ(wybory, 1);
        EXPECT_EQ(wynik, p.wczytany);
        EXPECT_EQ(Kody(p.rodzaj, cel), p.kody);
        if (p.wczytany) {
            // An accepted file is stored as it is, byte for byte; for the ICD-10 text this
            // includes its byte order mark.
            EXPECT_EQ(wspolne::Czytaj(cel), wspolne::Czytaj(p.wybrany));
            EXPECT_EQ(k.pokazane, QStringList{QStringLiteral("Plik [") + pp.Nazwa + QStringLiteral("] został wczytany.")});
            // The list is read afresh at its next use.
            EXPECT_TRUE(icd10 ? SlownikRozpoznan.PrzeladujSlownik : ListaICD9.Ilosc() == 0);
        } else {
            EXPECT_EQ(wspolne::Czytaj(cel), poprzedni);
            // Checked for the ICD-9 rows as well: a refused or cancelled choice of one kind must
            // not make the other kind's list be read again.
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
    // Both lists are global and outlive the test. The made-up entry 01 is removed and the flag
    // raised, so that whatever uses them next does not work from this test's data.
    ListaICD9.Wyczysc();
    SlownikRozpoznan.PrzeladujSlownik = true;

    // The spelling package: loaded by Hunspell before it is taken; a text file is not one.
    QString blad;
    // Checking alone puts nothing into the data folder; the insertion is tested separately below.
    EXPECT_TRUE(mir::SprawdzPlikPomocniczy(RodzajPlikuPomocniczego::Pisownia, pakiet, &blad)) << blad.toStdString();
    const QString celPakietu = tmp.filePath(QStringLiteral("dane/pl-dict.oxt"));
    // The extension is that of a package but the content is the ICD-10 text, so the content
    // decides. The target does not exist yet, and the next check shows that the refusal did not
    // create it.
    EXPECT_FALSE(mir::WstawPlikPomocniczy(RodzajPlikuPomocniczego::Pisownia, plik("slowa.oxt", kICD10), celPakietu, &blad));
    EXPECT_FALSE(QFileInfo::exists(celPakietu));
    EXPECT_TRUE(mir::WstawPlikPomocniczy(RodzajPlikuPomocniczego::Pisownia, pakiet, celPakietu, &blad)) << blad.toStdString();
    EXPECT_EQ(wspolne::Czytaj(celPakietu), wspolne::Czytaj(pakiet));
}

// The ICD-10 list in the XML form the e-health centre publishes (the ICD-9 file's form, entries nested in their
// chapters and groups): every level goes into the data folder's text list, a line each, the names' Polish letters
// and entities as the markup means them, and the visit window's dictionary then finds a diagnosis by a word of its
// name. A damaged or foreign XML is refused with the reason and leaves the previous list.
TEST(PlikiPomocnicze, ICD10WPostaciXMLCentrumEZdrowia)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    // One name has &#x142; for "ł" and a line break followed by ten spaces inside the attribute.
    // An XML parser turns the break into a space, which makes eleven, and the text list is
    // expected to have just one. Another name has &amp;, expected as a plain &.
    const QByteArray xml =
        "\xef\xbb\xbf<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<komunikat data=\"2022-02-01\">\n"
        "  <pozycja_slownika kod=\"J00-J99\" nazwa=\"Choroby uk\xc5\x82""adu oddechowego\">\n"
        "    <pozycja_slownika kod=\"J00-J06\" nazwa=\"Ostre zaka\xc5\xbc""enia g\xc3\xb3rnych dr\xc3\xb3g oddechowych\">\n"
        "      <pozycja_slownika kod=\"J02\" nazwa=\"Ostre zapalenie gard\xc5\x82""a\">\n"
        "        <pozycja_slownika kod=\"J02.9\" nazwa=\"Ostre zapalenie gard&#x142;a,\n          nieokre\xc5\x9blone\"/>\n"
        "      </pozycja_slownika>\n"
        "      <pozycja_slownika kod=\"J06.9\" nazwa=\"Ostre zaka\xc5\xbc""enie g\xc3\xb3rnych dr\xc3\xb3g oddechowych, "
        "nieokre\xc5\x9blone\"/>\n"
        "    </pozycja_slownika>\n"
        "  </pozycja_slownika>\n"
        "  <pozycja_slownika kod=\"Z00-Z99\" nazwa=\"Czynniki wp\xc5\x82ywaj\xc4\x85""ce na stan zdrowia &amp; kontakt ze "
        "s\xc5\x82u\xc5\xbc""b\xc4\x85 zdrowia\">\n"
        "    <pozycja_slownika kod=\"Z00.0\" nazwa=\"Og\xc3\xb3lne badanie lekarskie\"/>\n"
        "  </pozycja_slownika>\n"
        "</komunikat>\n";
    const QString cel = tmp.filePath(QStringLiteral("dane/icd10_2022_02.txt"));
    // Goes through the same steps as a user's choice, with the same target each time, so the calls
    // below build on what the earlier ones left in the data folder.
    const auto wczytaj = [&](const char* nazwa, const QByteArray& dane, wspolne::ZapisKomunikatow& k) {
        const QString wybrany = tmp.filePath(QLatin1String("wybor/") + QLatin1String(nazwa));
        wspolne::Zapisz(wybrany, dane);
        mir::PlikPomocniczy pp;
        pp.Rodzaj = RodzajPlikuPomocniczego::ICD10;
        pp.Plik = cel;
        pp.Nazwa = QStringLiteral("Baza kodów ICD-10");
        return mir::WczytajPlikPomocniczyZDysku(pp, [&] { return wybrany; }, k);
    };
    wspolne::Zapisz(cel, kPoprzedni10);
    wspolne::ZapisKomunikatow k;
    SlownikRozpoznan.PrzeladujSlownik = false;
    // Stops the test on failure, since the dictionary search and the refusals below all start from
    // this list being in place.
    ASSERT_TRUE(wczytaj("icd10.xml", xml, k)) << k.pokazane.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(k.pokazane, QStringList{QStringLiteral("Plik [Baza kodów ICD-10] został wczytany.")});
    EXPECT_TRUE(SlownikRozpoznan.PrzeladujSlownik);
    // The order is that of the opening tags, a parent before its children: J00-J99, J00-J06, J02,
    // J02.9, J06.9, then the Z chapter. The nesting itself is not kept in the text.
    EXPECT_EQ(QString::fromUtf8(wspolne::Czytaj(cel)),
              QStringLiteral("J00-J99 Choroby układu oddechowego\n"
                             "J00-J06 Ostre zakażenia górnych dróg oddechowych\n"
                             "J02 Ostre zapalenie gardła\n"
                             "J02.9 Ostre zapalenie gardła, nieokreślone\n"
                             "J06.9 Ostre zakażenie górnych dróg oddechowych, nieokreślone\n"
                             "Z00-Z99 Czynniki wpływające na stan zdrowia & kontakt ze służbą zdrowia\n"
                             "Z00.0 Ogólne badanie lekarskie\n"));

    // The dictionary of the visit window reads the data folder's list and finds a diagnosis by a word of its name.
    mir::SlownikWybor slownik;
    // Reads the file only while the flag is up and then lowers it, so repeated requests from the
    // dictionary do not read it again. The flag is up here because the load above raised it. The 5
    // is the kind given to UstawSlownik below.
    slownik.UstawLadowanie([&](int rodzaj, const QString&, int) {
        if (rodzaj == 5 && SlownikRozpoznan.PrzeladujSlownik) {
            SlownikRozpoznan.Wyczysc();
            WczytajICD10(cel, SlownikRozpoznan);
            SlownikRozpoznan.PrzeladujSlownik = false;
        }
    });
    slownik.UstawSlownik(QStringLiteral("ICD-10"), 5, true, QString(), 0, false);
    slownik.SzukajWZawartosci = true;
    // In capitals, while the names have "gardła", so the match must ignore case for the Polish "Ł"
    // too. Of the seven entries just J02 and J02.9 contain the word, and in both it comes after
    // the beginning of the name.
    slownik.TekstSzukania = QStringLiteral("GARDŁA");
    slownik.Szukaj();
    QStringList znalezione;
    for (const mir::WierszSlownika& w : slownik.Wiersze)
        znalezione << w.podpis + QLatin1Char(' ') + w.teksty.join(QLatin1Char('|'));
    EXPECT_EQ(znalezione, (QStringList{QStringLiteral("J02 Ostre zapalenie gardła"),
                                       QStringLiteral("J02.9 Ostre zapalenie gardła, nieokreślone")}));

    // Refused, each with its reason, the list read before staying as it was.
    const QByteArray wczytany = wspolne::Czytaj(cel);
    // Each powod is only the beginning of the message, as the path follows it. The last row is
    // well-formed and has the right element names, so it can be refused only for what its entries
    // hold.
    const struct {
        const char* opis;
        QByteArray dane;
        QString powod;
    } odrzucone[] = {
        {"cut short", xml.left(xml.size() / 2), QStringLiteral("Plik słownika ICD-10 nie jest poprawnym plikiem XML: ")},
        {"another kind of XML", "<?xml version=\"1.0\"?><slownik><pozycja kod=\"J02\"/></slownik>",
         QStringLiteral("Plik słownika ICD-10 nie ma oczekiwanej budowy: ")},
        {"no entries", "<?xml version=\"1.0\"?><komunikat><inny kod=\"J02\"/></komunikat>",
         QStringLiteral("Plik słownika ICD-10 nie zawiera pozycji słownika: ")},
        {"an entity declared", "<?xml version=\"1.0\"?><!DOCTYPE komunikat [<!ENTITY a \"J02\">]>"
                               "<komunikat><pozycja_slownika kod=\"&a;\" nazwa=\"x\"/></komunikat>",
         KomunikatDeklaracjiSlownika(QStringLiteral("ICD-10"))},
        {"the ICD-9 procedures", kICD9, QStringLiteral("Plik nie jest bazą kodów ICD-10")},
    };
    for (const auto& o : odrzucone) {
        SCOPED_TRACE(o.opis);
        wspolne::ZapisKomunikatow ko;
        // Lowered before each refusal, so that a raised flag afterwards could come only from that
        // refusal.
        SlownikRozpoznan.PrzeladujSlownik = false;
        EXPECT_FALSE(wczytaj("zly.xml", o.dane, ko));
        ASSERT_EQ(ko.pokazane.size(), 1);
        EXPECT_TRUE(ko.pokazane[0].startsWith(QStringLiteral("Plik nie został wczytany.\n\n") + o.powod))
            << ko.pokazane[0].toStdString();
        EXPECT_TRUE(ko.pokazane[0].contains(QDir::toNativeSeparators(tmp.filePath(QStringLiteral("wybor/zly.xml")))));
        EXPECT_EQ(wspolne::Czytaj(cel), wczytany);
        EXPECT_FALSE(SlownikRozpoznan.PrzeladujSlownik);
    }
    // The global dictionary holds entries read from this test's temporary folder, so it is emptied
    // and marked to be read again.
    SlownikRozpoznan.Wyczysc();
    SlownikRozpoznan.PrzeladujSlownik = true;
}

}  // namespace
