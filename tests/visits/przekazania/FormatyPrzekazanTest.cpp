// The texts handed to and read from the outside programs, checked line by line and, for the encoded request,
// by the system's own base64 and iconv.
#include "data/slowniki/TekstRachunku.h"
#include "visits/BlokLekow.h"
#include "visits/PrzekazaniaProgramom.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>

namespace {

using namespace mir;

// Returns a fresh request on each call, so a test can alter one field without affecting the
// others. Skierowanie is left unset, which makes this the short, 18-line form. The Polish letters
// in the name and address give the encoding test characters outside ASCII.
ZadanieEPrzekazania Podstawowe()
{
    ZadanieEPrzekazania z;
    // The values are matched to the patient's fields by position and are all strings, so a
    // reordered field would shift them without a compile error.
    z.Pacjent = {QStringLiteral("Łucja"), QStringLiteral("Żak"),     QStringLiteral("Kraków"),
                 QStringLiteral("30-001"), QStringLiteral("Długa"),  QStringLiteral(""),
                 QStringLiteral("5a"),     QStringLiteral("K"),       QStringLiteral("80010112345"),
                 QStringLiteral("1980-01-01"), QStringLiteral("600100200"), QString(),
                 QString(),                QString()};
    z.KodOddzialu = QStringLiteral("06");
    z.Profil = QStringLiteral("Gabinet 1");
    z.AutoKopia = 10;
    return z;
}

/// The value of `klucz` ("KEY=") among the lines; absent when no line has the key.
std::optional<QString> Wartosc(const QStringList& linie, const QString& klucz)
{
    // The key is passed with its equals sign, so KOD= cannot match a longer key that merely begins
    // with KOD. The first matching line wins.
    for (const QString& l : linie)
        if (l.startsWith(klucz))
            return l.mid(klucz.size());
    // Keeps a missing line apart from a line with an empty value: "PESEL=" yields an empty string,
    // no such line yields nullopt.
    return std::nullopt;
}

// Fixes the number and order of lines in a request that is not a referral. The receiving side gets
// plain KEY=value lines, so a new, dropped or moved key shows up here first.
TEST(ZadanieEPrzekazania, RecepcjaMaOsiemnascieLiniiWStalymPorzadku)
{
    const QStringList l = LinieZadania(Podstawowe());
    const QStringList klucze{"IMIE=", "NAZ=", "MSC=", "KOD=", "UL=", "PAN=", "ULNRDOMU=", "PLEC=", "PESEL=",
                             "UR=", "TEL=", "NFZ=", "INNYDOK_TYP=", "INNYDOK_PANSTWO=", "INNYDOK_NUMER=",
                             "EWUS=", "PROFIL=", "AUTO="};
    // Asserted, not just expected, because the loop and the checks below index into the list.
    ASSERT_EQ(l.size(), klucze.size());
    for (int i = 0; i < l.size(); ++i)
        EXPECT_TRUE(l[i].startsWith(klucze[i])) << l[i].toStdString();
    EXPECT_EQ(l[1], QStringLiteral("NAZ=Żak"));
    EXPECT_EQ(l[16], QStringLiteral("PROFIL=Gabinet 1"));
    EXPECT_EQ(l[17], QStringLiteral("AUTO=10"));
    EXPECT_TRUE(TekstZadania(Podstawowe()).endsWith(QStringLiteral("AUTO=10\r\n")));
    // Eighteen breaks for eighteen lines: the line end closes every line, the last one included,
    // and is not just a separator.
    EXPECT_EQ(TekstZadania(Podstawowe()).count(QStringLiteral("\r\n")), 18);
}

// Each case applies one change to a fresh base request and checks a single key. An expected
// nullopt means that the line must be absent, while an empty QString means that the key is present
// without a value.
TEST(ZadanieEPrzekazania, PrzypadkiBrzegowe)
{
    struct Przypadek {
        const char* nazwa;
        std::function<void(ZadanieEPrzekazania&)> zmien;
        const char* klucz;
        std::optional<QString> oczekiwana;
    };
    const QList<Przypadek> przypadki{
        {"bez PESEL z dokumentem typu 2",
         [](ZadanieEPrzekazania& z) {
             z.Pacjent.Pesel.clear();
             z.Pacjent.InnyDokumentTyp = QStringLiteral("2");
         },
         "INNYDOK_TYP=", QStringLiteral("2")},
        {"bez PESEL: pusta wartość", [](ZadanieEPrzekazania& z) { z.Pacjent.Pesel.clear(); }, "PESEL=", QString()},
        {"typ pusty", [](ZadanieEPrzekazania& z) { z.Pacjent.InnyDokumentTyp.clear(); }, "INNYDOK_TYP=",
         QStringLiteral("0")},
        {"typ -1", [](ZadanieEPrzekazania& z) { z.Pacjent.InnyDokumentTyp = QStringLiteral("-1"); }, "INNYDOK_TYP=",
         QStringLiteral("0")},
        {"stanowisko nieznane: profil",
         [](ZadanieEPrzekazania& z) {
             // With no profile and no AUTO number both lines still appear, with empty values. The
             // later case with AutoKopia = 0 must write "0", so unset and zero have to stay
             // distinct.
             z.Profil.reset();
             z.AutoKopia.reset();
         },
         "PROFIL=", QString()},
        {"stanowisko nieznane: auto",
         [](ZadanieEPrzekazania& z) {
             z.Profil.reset();
             z.AutoKopia.reset();
         },
         "AUTO=", QString()},
        {"stanowisko z AUTO 0", [](ZadanieEPrzekazania& z) { z.AutoKopia = 0; }, "AUTO=", QStringLiteral("0")},
        {"opis dwóch linii",
         [](ZadanieEPrzekazania& z) {
             // OPIS is written for referrals; the case further down shows that the same field is
             // ignored when this flag is off.
             z.Skierowanie = true;
             // Outer whitespace is trimmed first-hand in the result, and the inner CRLF pair
             // becomes one #$# marker, not two. This keeps a multi-line text on a single KEY=value
             // line.
             z.Opis = QStringLiteral("  Bóle głowy\r\nod tygodnia \n");
         },
         "OPIS=", QStringLiteral("Bóle głowy#$#od tygodnia")},
        {"zalecenia z LF i CR",
         [](ZadanieEPrzekazania& z) {
             z.Skierowanie = true;
             // A lone LF and a lone CR each count as a line break, giving two markers for three
             // letters.
             z.Zalecenia = QStringLiteral("a\nb\rc");
         },
         "ZALECENIA=", QStringLiteral("a#$#b#$#c")},
        {"recepta nie niesie opisu", [](ZadanieEPrzekazania& z) { z.Opis = QStringLiteral("x"); }, "OPIS=",
         std::nullopt},
        {"skierowanie bez rozpoznań", [](ZadanieEPrzekazania& z) { z.Skierowanie = true; }, "ROZPOZNANIE_1=",
         std::nullopt},
        {"skierowanie", [](ZadanieEPrzekazania& z) { z.Skierowanie = true; }, "SKIEROWANIE=", QStringLiteral("Tak")},
    };
    for (const Przypadek& p : przypadki) {
        ZadanieEPrzekazania z = Podstawowe();
        p.zmien(z);
        EXPECT_EQ(Wartosc(LinieZadania(z), QLatin1String(p.klucz)), p.oczekiwana) << p.nazwa;
    }
}

// Checks how the diagnosis rows are reduced to one main and one secondary entry, then where those
// two land in the referral text.
TEST(ZadanieEPrzekazania, TylkoPierwszeRozpoznaniaTejWizyty)
{
    // The leading flag tells whether the row belongs to this visit. J01 is first and marked [G],
    // but its flag is false, so it is passed over. J20 is then the first [G] and I10 the first
    // [W]; J21, E11 and E78 come too late. Spaces around codes and names are trimmed, so " J20 "
    // becomes "J20".
    const QList<WierszRozpoznaniaListy> wiersze{
        {false, QStringLiteral("J01"), QStringLiteral("Dawne"), QStringLiteral("[G] ")},
        {true, QStringLiteral("I10"), QStringLiteral("Nadciśnienie "), QStringLiteral("[W] ")},
        {true, QStringLiteral(" J20 "), QStringLiteral("Zapalenie oskrzeli"), QStringLiteral("[G] ")},
        {true, QStringLiteral("J21"), QStringLiteral("Drugie główne"), QStringLiteral("[G] ")},
        {true, QStringLiteral("E11"), QStringLiteral("Cukrzyca"), QStringLiteral("[W] ")},
        {true, QStringLiteral("E78"), QStringLiteral("Trzecie"), QStringLiteral("[W] ")},
    };
    const auto [g, w] = RozpoznaniaDoZadania(wiersze);
    EXPECT_EQ(g, QStringLiteral("J20 Zapalenie oskrzeli"));
    EXPECT_EQ(w, QStringLiteral("I10 Nadciśnienie"));

    ZadanieEPrzekazania z = Podstawowe();
    z.Skierowanie = true;
    z.Rozpoznanie1 = g;
    z.Rozpoznanie2 = w;
    const QStringList l = LinieZadania(z);
    // The 18 basic lines plus 7 for the referral. The two diagnoses close the list at indexes 23
    // and 24, and the assertion guards those accesses.
    ASSERT_EQ(l.size(), 25);
    EXPECT_EQ(l[23], QStringLiteral("ROZPOZNANIE_1=J20 Zapalenie oskrzeli"));
    EXPECT_EQ(l[24], QStringLiteral("ROZPOZNANIE_2=I10 Nadciśnienie"));

    // A list holding just another visit's row gives two empty texts, with no fallback to the older
    // diagnosis.
    const auto [g2, w2] = RozpoznaniaDoZadania({wiersze[0]});
    EXPECT_TRUE(g2.isEmpty());
    EXPECT_TRUE(w2.isEmpty());
}

// Decodes the argument with the system's tools and compares it with the source text, so an error
// shared by the program's own encoder and decoder could not hide. The machine running it needs sh,
// base64 and iconv.
TEST(ZadanieEPrzekazania, ArgumentWracaPrzezBase64IIconv)
{
    ZadanieEPrzekazania z = Podstawowe();
    z.Skierowanie = true;
    // These letters all exist in CP1250, so the round trip must be lossless.
    z.Opis = QStringLiteral("Zażółć gęślą jaźń\r\nŹdźbło");
    const QString tekst = TekstZadania(z);
    const QStringList argumenty = ArgumentyEPrzekazania(KonwertujNaAnsi(tekst));
    ASSERT_EQ(argumenty.size(), 2);
    EXPECT_EQ(argumenty[0], QStringLiteral("remote"));
    // The encoded text travels as one command-line argument and must not be wrapped into lines.
    EXPECT_FALSE(argumenty[1].contains(QLatin1Char('\n')));

    QProcess sh;
    sh.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("base64 -d | iconv -f CP1250 -t UTF-8")});
    ASSERT_TRUE(sh.waitForStarted());
    sh.write(argumenty[1].toLatin1());
    // Signals end of input to base64; without it the pipeline would keep waiting and
    // waitForFinished would time out.
    sh.closeWriteChannel();
    ASSERT_TRUE(sh.waitForFinished());
    // The shell reports the status of iconv, the last command in the pipe. A failure in base64
    // would show in the text comparison instead.
    EXPECT_EQ(sh.exitCode(), 0) << sh.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(sh.readAllStandardOutput()), tekst);
}

// The medicines are the text before a line that is exactly ZALECENIA. Lower case or a leading
// space does not make it the marker, so those replies are kept whole. A marker on the first line
// leaves no medicines, and outer blank space is trimmed.
TEST(OdpowiedzEPrzekazania, LekiDoLiniiZalecenia)
{
    const struct {
        const char* odpowiedz;
        const char* leki;
    } przypadki[] = {
        {"Lek A 1 op.\r\nLek B 2 op.\r\nZALECENIA\r\nPić dużo", "Lek A 1 op.\r\nLek B 2 op."},
        {"  Lek A\r\n\r\n", "Lek A"},
        {"Lek A\r\nzalecenia\r\nLek B", "Lek A\r\nzalecenia\r\nLek B"},
        {"Lek A\r\n ZALECENIA\r\nLek B", "Lek A\r\n ZALECENIA\r\nLek B"},
        {"ZALECENIA\r\nLek B", ""},
        {"", ""},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(LekiZOdpowiedzi(QString::fromUtf8(p.odpowiedz)), QString::fromUtf8(p.leki)) << p.odpowiedz;
}

// Splits a reply line into identifier, file path and access code. Paths may contain spaces, extra
// spaces around the values are dropped, and a line without "Pin:" keeps its identifier but loses
// the path as well as the code.
TEST(OdpowiedzEPrzekazania, SkierowaniePozycjami)
{
    const struct {
        const char* linia;
        const char* id;
        const char* plik;
        const char* kod;
    } przypadki[] = {
        {"ESKI: 0123456789ABC File: /tmp/sk 1.pdf Pin: 4821", "0123456789ABC", "/tmp/sk 1.pdf", "4821"},
        {"  ESKI: X1 File: /a/b.pdf Pin: 4821  ", "X1", "/a/b.pdf", "4821"},
        {"ESKI: X1 File: /a/b.pdf Pin:  4821", "X1", "/a/b.pdf", "4821"},
        {"ESKI: X1 File: /a/b.pdf Pin:48", "X1", "/a/b.pdf", "48"},
        {"ESKI: X1 File: /a/b.pdf", "X1", "", ""},
        {"ESKI: X\x01Y File: /a/b.pdf Pin: 1\x02""234", "XY", "/a/b.pdf", "123"},
        {"ESKI", "", "", ""},
    };
    // The control character case shows the order of steps: after "Pin:" come 1, \x02, 2, 3, 4, and
    // the result is 123. The unprintable character uses up one of four places before it is
    // removed, so the 4 is lost. The literal is split there because the hex escape would otherwise
    // swallow the digits that follow.
    for (const auto& p : przypadki) {
        const WystawioneSkierowanie s = SkierowanieZLinii(QString::fromUtf8(p.linia));
        EXPECT_EQ(s.Identyfikator, QString::fromUtf8(p.id)) << p.linia;
        EXPECT_EQ(s.Plik, QString::fromUtf8(p.plik)) << p.linia;
        EXPECT_EQ(s.KodDostepu, QString::fromUtf8(p.kod)) << p.linia;
    }
    // The blank line between the two entries must not produce an empty referral.
    EXPECT_EQ(SkierowaniaZOdpowiedzi(QStringLiteral("ESKI: A File: /x Pin: 1111\r\n  \r\nESKI: B File: /y Pin: 2222\r\n"))
                  .size(),
              2);
}

// Takes the last part of a path, whichever system wrote it: slash, backslash and a drive colon all
// end the folder part. A result of ".." or a trailing slash gives an empty name, and control
// characters are removed, so a\x07b.pdf becomes ab.pdf.
TEST(OdpowiedzEPrzekazania, NazwaPlikuSkierowania)
{
    const struct {
        const char* sciezka;
        const char* nazwa;
    } przypadki[] = {
        {"/tmp/a/sk.pdf", "sk.pdf"}, {"C:\\Ostrel\\out\\sk.pdf", "sk.pdf"}, {"C:sk.pdf", "sk.pdf"},
        {"/tmp/..", ""},             {"/tmp/a\x07" "b.pdf", "ab.pdf"},      {"/tmp/", ""},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(NazwaPlikuSkierowania(QString::fromUtf8(p.sciezka)), QString::fromUtf8(p.nazwa)) << p.sciezka;
}

// Covers the copy of a referral file into the documents folder: naming, content, permissions and
// the sources that are refused. An empty return value means that nothing was copied.
TEST(OdpowiedzEPrzekazania, KopiaPlikuSkierowania)
{
    QTemporaryDir zrodla, dane;
    // The test does not create this subfolder, so the first copy has to.
    const QString folder = dane.filePath(QStringLiteral("dokumentacja"));
    const QString pdf = zrodla.filePath(QStringLiteral("sk.pdf"));
    {
        // The inner scope closes the file, which flushes its content to disk before it is copied.
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4 skierowanie");
    }
    QString blad;
    EXPECT_EQ(KopiujPlikSkierowania(pdf, folder, &blad), QStringLiteral("sk.pdf")) << blad.toStdString();
    // A name already taken is not overwritten; the second copy of sk.pdf becomes sk_1.pdf.
    EXPECT_EQ(KopiujPlikSkierowania(pdf, folder, &blad), QStringLiteral("sk_1.pdf")) << blad.toStdString();
    QFile kopia(QDir(folder).filePath(QStringLiteral("sk_1.pdf")));
    ASSERT_TRUE(kopia.open(QIODevice::ReadOnly));
    EXPECT_EQ(kopia.readAll(), QByteArray("%PDF-1.4 skierowanie"));
    // Neither group nor others may read the copy, as it holds patient data.
    EXPECT_EQ(QFile(QDir(folder).filePath(QStringLiteral("sk.pdf"))).permissions()
                  & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
              QFileDevice::Permissions());

    const QString link = zrodla.filePath(QStringLiteral("link.pdf"));
    ASSERT_TRUE(QFile::link(pdf, link));
    // A symbolic link is refused even though it points to the same file that was copied above. A
    // missing file, a folder and an empty path end the same way.
    EXPECT_TRUE(KopiujPlikSkierowania(link, folder, &blad).isEmpty());
    EXPECT_TRUE(KopiujPlikSkierowania(zrodla.filePath(QStringLiteral("brak.pdf")), folder, &blad).isEmpty());
    EXPECT_TRUE(KopiujPlikSkierowania(zrodla.path(), folder, &blad).isEmpty());
    EXPECT_TRUE(KopiujPlikSkierowania(QString(), folder, &blad).isEmpty());
    EXPECT_FALSE(QFile::exists(QDir(folder).filePath(QStringLiteral("link.pdf"))));
}

// A program is found by its full path, or by bare name when the flag allows a search in the given
// folder. Anything that is not an existing file gives an empty result.
TEST(ProgramZewnetrzny, TylkoSkonfigurowanaSciezka)
{
    QTemporaryDir d;
    const QString program = d.filePath(QStringLiteral("ostrel.sh"));
    {
        QFile f(program);
        // Opening for writing is enough to create the file; it stays empty, as the lookup does not
        // start it.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(ZnajdzProgram(program, false, QString()), program);
    EXPECT_EQ(ZnajdzProgram(QStringLiteral("ostrel.sh"), true, d.path()), program);
    // The same name and folder as in the line above, but with the flag off the folder is not
    // searched.
    EXPECT_TRUE(ZnajdzProgram(QStringLiteral("ostrel.sh"), false, d.path()).isEmpty());
    EXPECT_TRUE(ZnajdzProgram(d.filePath(QStringLiteral("brak")), true, d.path()).isEmpty());
    EXPECT_TRUE(ZnajdzProgram(d.path(), false, QString()).isEmpty());
    EXPECT_TRUE(ZnajdzProgram(QString(), true, d.path()).isEmpty());
}

// Builds the service list with UslugiWizyty and puts it into a full bill text, so both the choice
// of entries and the KEY#value#KEY format are compared as one string.
TEST(Rachunek, UslugiWizytyIPelnyTekst)
{
    // B stands before A on purpose of the check: the bill must keep the given order and not sort
    // by name.
    const QList<ProceduraRachunku> dwie{{QStringLiteral("B"), 50, 0}, {QStringLiteral("A"), 30, 50}};
    struct Przypadek {
        const char* nazwa;
        QList<ProceduraRachunku> procedury;
        bool tylkoProcedury;
        QString uslugi;
    };
    // The visit itself follows the procedures as the last entry, unless just procedures are
    // wanted. With no procedures it is listed whatever the flag says, so the last two cases expect
    // the same text. The visit's entry has no CENA_GR line.
    const QList<Przypadek> przypadki{
        {"dwie i wizyta", dwie, false,
         QStringLiteral("USLUGA_NUM#3#USLUGA_NUM\r\nUSLUGA_1#B#USLUGA_1\r\nUSLUGA_CENA_1#50#USLUGA_CENA_1\r\n"
                        "USLUGA_CENA_GR1#0#USLUGA_CENA_GR1\r\nUSLUGA_2#A#USLUGA_2\r\nUSLUGA_CENA_2#30#USLUGA_CENA_2\r\n"
                        "USLUGA_CENA_GR2#50#USLUGA_CENA_GR2\r\nUSLUGA_3#Porada  1#USLUGA_3\r\n"
                        "USLUGA_CENA_3#120#USLUGA_CENA_3\r\n")},
        {"tylko procedury", dwie, true,
         QStringLiteral("USLUGA_NUM#2#USLUGA_NUM\r\nUSLUGA_1#B#USLUGA_1\r\nUSLUGA_CENA_1#50#USLUGA_CENA_1\r\n"
                        "USLUGA_CENA_GR1#0#USLUGA_CENA_GR1\r\nUSLUGA_2#A#USLUGA_2\r\nUSLUGA_CENA_2#30#USLUGA_CENA_2\r\n"
                        "USLUGA_CENA_GR2#50#USLUGA_CENA_GR2\r\n")},
        {"bez procedur, tylko procedury", {}, true,
         QStringLiteral("USLUGA_NUM#1#USLUGA_NUM\r\nUSLUGA_1#Porada  1#USLUGA_1\r\nUSLUGA_CENA_1#120#USLUGA_CENA_1\r\n")},
        {"bez procedur", {}, false,
         QStringLiteral("USLUGA_NUM#1#USLUGA_NUM\r\nUSLUGA_1#Porada  1#USLUGA_1\r\nUSLUGA_CENA_1#120#USLUGA_CENA_1\r\n")},
    };
    for (const Przypadek& p : przypadki) {
        DaneRachunku d;
        d.Typ = QStringLiteral("5");
        d.PKWiU = QStringLiteral("85.12");
        d.Nazwa = QStringLiteral("Anna Nowak");
        d.Adres1 = QStringLiteral("Długa 5");
        d.Adres2 = QStringLiteral("30-001 Kraków");
        d.Email = QStringLiteral("a@b.pl");
        d.Rabat = 10;
        // The # in the visit name would clash with the field delimiter, so it is replaced by a
        // space: "Porada #1" comes out as "Porada  1" with two spaces.
        d.Uslugi = UslugiWizyty(p.procedury, p.tylkoProcedury, QStringLiteral("Porada #1"), 120);
        const QString naglowek = QStringLiteral(
            "TYP#5#TYP\r\nPKWIU#85.12#PKWIU\r\nNAB_NAZWA#Anna Nowak#NAB_NAZWA\r\nNAB_ADRES1#Długa 5#NAB_ADRES1\r\n"
            "NAB_ADRES2#30-001 Kraków#NAB_ADRES2\r\nNAB_EMAIL#a@b.pl#NAB_EMAIL\r\nNAB_RABAT#10#NAB_RABAT\r\n");
        EXPECT_EQ(TekstRachunku(d), naglowek + p.uslugi) << p.nazwa;
    }
    // With no address set, the NAB_EMAIL line is left out altogether and not written empty.
    DaneRachunku bezEmaila;
    bezEmaila.Uslugi = UslugiWizyty({}, false, QStringLiteral("W"), 1);
    EXPECT_FALSE(TekstRachunku(bezEmaila).contains(QStringLiteral("NAB_EMAIL")));
}

// Checks how the medicines block is inserted, replaced or removed inside free-text recommendations
// while the text around it survives. Output uses CRLF even where the input had bare LF.
TEST(BlokLekow, PrzebudowaZalecen)
{
    // The block runs from its heading to the line of dashes, both included.
    const QString blok = QStringLiteral("Przepisano leki:\r\nLek A, 1 op.\r\nLek B\r\n--------------------");
    const struct {
        const char* nazwa;
        QString leki;
        QString zalecenia;
        QString wynik;
    } przypadki[] = {
        {"pierwszy blok", QStringLiteral("Lek A, 1 op.\r\nLek B"), QStringLiteral("Odpoczynek"),
         QStringLiteral("Odpoczynek\r\n\r\n") + blok},
        {"usunięcie bloku", QString(), QStringLiteral("Odpoczynek\r\n\r\n") + blok, QStringLiteral("Odpoczynek")},
        {"tekst po bloku zostaje", QStringLiteral("Lek C"),
         QStringLiteral("Odpoczynek\r\n\r\n") + blok + QStringLiteral("\r\nKontrola za tydzień"),
         QStringLiteral("Odpoczynek\r\n\r\nPrzepisano leki:\r\nLek C\r\n--------------------\r\nKontrola za tydzień")},
        {"tekst w bloku zastąpiony", QStringLiteral("Lek C"),
         QStringLiteral("Przepisano leki:\nwpisane ręcznie\n--------------------"),
         QStringLiteral("Przepisano leki:\r\nLek C\r\n--------------------")},
        {"kreski przed nagłówkiem", QStringLiteral("Lek C"),
         QStringLiteral("--------------------\nOdpoczynek\n\n") + blok + QStringLiteral("\nKontrola"),
         QStringLiteral("--------------------\r\nOdpoczynek\r\n\r\nPrzepisano leki:\r\nLek C\r\n--------------------\r\n"
                        "Kontrola")},
        {"blok bez kresek", QStringLiteral("Lek C"), QStringLiteral("Dieta\nPrzepisano leki:\nLek A"),
         QStringLiteral("Dieta\r\n\r\nPrzepisano leki:\r\nLek C\r\n--------------------")},
        {"puste zalecenia", QStringLiteral("Lek C"), QString(),
         QStringLiteral("Przepisano leki:\r\nLek C\r\n--------------------")},
        {"nic", QString(), QString(), QString()},
    };
    // Removing the block also removes the blank line before it. Text typed inside the block is
    // lost on a rebuild, while text after the dashes stays. Dashes above the heading belong to the
    // user's text and do not end the block. A block lacking its dashes is taken to reach the end,
    // so "Lek A" is replaced there too.
    for (const auto& p : przypadki)
        EXPECT_EQ(ZaleceniaZBlokiemLekow(p.leki, p.zalecenia), p.wynik) << p.nazwa;
    // A rebuild of its own result changes nothing.
    const QString raz = ZaleceniaZBlokiemLekow(QStringLiteral("Lek A"), QStringLiteral("Dieta\r\n--------------------"));
    // The input has its own dashes line without a block, so the second pass must pick out the
    // block added by the first and add no further blank lines.
    EXPECT_EQ(ZaleceniaZBlokiemLekow(QStringLiteral("Lek A"), raz), raz);
}

}  // namespace
