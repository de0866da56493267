// The questionnaire markup: snippets and the items they give, as one table; the inserts read from their
// folder only; the form field description; and generated garbage that must never crash the parser.
#include "common/ZapisKomunikatow.h"
#include "common/PlikiTestu.h"
#include "print/SignField.h"
#include "signing/Ankieta.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRandomGenerator>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A no-break space stands between the text of a required question and its star. The expected texts
// use this constant because a plain space would not compare equal.
const QString NB = QString(QChar(0x00A0));

// An item written compactly: tag|direction|text|value|parent|formatting|points of each option. Formatting is
// "" for none, else "B22C" style: bold flag, size, alignment letter. Options are "text" plus markers:
// "#3" points 3, "+T" a text input, "+S" preselected.
struct Oczekiwane {
    QString znacznik, kierunek, tekst, wartosc, rodzic, format;
    QStringList opcje;
};

// Writes the formatting of an item in the short form of the table. The alignment is an index into
// "LCR", so bold, size 22 and alignment 1 give "B22C". Without formatting the result is empty and
// the other three fields are not looked at.
QString Format(const AnkietaItem& i)
{
    if (!i.Formatowanie)
        return QString();
    return QString(i.Pogrubienie ? QLatin1Char('B') : QLatin1Char('N')) + QString::number(i.RozmiarCzcionki)
           + QLatin1String("LCR").mid(i.Wyrownanie, 1);
}

// The markers come in a fixed order, points, then text input, then preselection, and the table
// must keep to it: an option with 1 point and both marks reads "Inne:#1+T+S".
QString Opcja(const AnkietaItemPart& p)
{
    QString s = p.Tekst;
    if (p.MaPunkty)
        s += QStringLiteral("#") + QString::number(p.Punkty);
    if (p.PoleTekstowe)
        s += QStringLiteral("+T");
    if (p.Zaznaczona)
        s += QStringLiteral("+S");
    return s;
}

struct Przypadek {
    // Describes the row and is printed with each failure through SCOPED_TRACE.
    const char* nazwa;
    QString znaczniki;
    std::vector<Oczekiwane> pozycje;
};

// Compares the parsed items with a row one by one. It returns nothing because ASSERT needs a void
// function.
void Porownaj(const Przypadek& p, const Ankieta& a)
{
    SCOPED_TRACE(p.nazwa);
    // The loop below indexes the parsed items by the length of the row, so a different count has
    // to stop the comparison here.
    ASSERT_EQ(a.Pytania.size(), qsizetype(p.pozycje.size()));
    for (size_t i = 0; i < p.pozycje.size(); ++i) {
        SCOPED_TRACE(i);
        const AnkietaItem& it = a.Pytania[qsizetype(i)];
        const Oczekiwane& o = p.pozycje[i];
        EXPECT_EQ(it.Znacznik, o.znacznik);
        EXPECT_EQ(it.KierunekOdpowiedzi, o.kierunek);
        EXPECT_EQ(it.Tekst, o.tekst);
        EXPECT_EQ(it.Wartosc, o.wartosc);
        EXPECT_EQ(it.Rodzic, o.rodzic);
        EXPECT_EQ(Format(it), o.format);
        QStringList opcje;
        for (const AnkietaItemPart& c : it.Odpowiedzi) {
            opcje << Opcja(c);
            // The heights must still be 0 after the parsing; the parser does not measure anything.
            EXPECT_EQ(c.Wysokosc, 0);
        }
        EXPECT_EQ(opcje, o.opcje);
        EXPECT_EQ(it.WysokoscTekstu, 0);
        // The points are valid exactly when the question is scored.
        for (const AnkietaItemPart& c : it.Odpowiedzi)
            EXPECT_EQ(c.MaPunkty, it.Punktowane);
    }
}

// A choice question takes the following lines as its options until a line that is empty or blank.
// That line becomes an item of its own, and the last line end of the text opens no further item.
// So the first row, a question, four options and an empty line, gives two items.
TEST(Ankieta, ZnacznikiNaPozycje)
{
    // In a scoring mark the digit is the lowest number of points; D counts up from the first
    // option and U counts down to the last. Four options under [P0D] get 0, 1, 2, 3, five under
    // [P1U] get 5, 4, 3, 2, 1, and two under [P0U] get 1, 0.
    const std::vector<Przypadek> przypadki = {
        {"przykład: wymagane pytanie jednokrotnego wyboru punktowane od 0",
         QStringLiteral("[Q-G-RADIO-R][P0D] np. Pytanie dotyczące apetytu. \r\n Mam apetyt nie gorszy niż dawniej.\r\n"
                        " Mam trochę gorszy apetyt.\r\n Apetyt mam wyraźnie gorszy.\r\n Nie mam w ogóle apetytu.\r\n\r\n"),
         {{"[Q-G-RADIO-R]", "V", "np. Pytanie dotyczące apetytu." + NB + "*", "", "", "",
           {"Mam apetyt nie gorszy niż dawniej.#0", "Mam trochę gorszy apetyt.#1", "Apetyt mam wyraźnie gorszy.#2",
            "Nie mam w ogóle apetytu.#3"}},
          {"", "", "", "", "", "", {}}}},
        {"pięć opcji pod [P1U] i [H]; dwie puste linie to dwie pozycje",
         QStringLiteral("[Q-G-RADIO][H] Jak często? [P1U]\nA\nB\nC\nD\nE\n\n\nKoniec"),
         {{"[Q-G-RADIO]", "H", "Jak często?", "", "", "", {"A#5", "B#4", "C#3", "D#2", "E#1"}},
          {"", "", "", "", "", "", {}},
          {"", "", "", "", "", "", {}},
          {"", "", "Koniec", "", "", "", {}}}},
        {"kilka znaczników punktacji: decyduje ostatni z kolejności, wszystkie usunięte",
         QStringLiteral("[Q-G-RADIO] [P0U]Pyt[P1D] [P0U]\nx\ny"),
         {{"[Q-G-RADIO]", "V", "Pyt", "", "", "", {"x#1", "y#0"}}}},
        {"[P1D] i opcje z [TEXT] i [S] (znacznik w środku ucina początek); linia z białymi znakami kończy opcje",
         QStringLiteral("[Q-G-RADIO-R][P1D]Wybierz\n  [TEXT] [S]  Inne:  \n[S]Tak\nNie[S]\n   \t\nPo"),
         {{"[Q-G-RADIO-R]", "V", "Wybierz" + NB + "*", "", "", "", {"Inne:#1+T+S", "Tak#2+S", "[S]#3+S"}},
          {"", "", "   \t", "", "", "", {}},
          {"", "", "Po", "", "", "", {}}}},
        {"[Q-G-CHECK] zostawia [H] i [P0D] w tekście, bez kierunku i punktów",
         QStringLiteral("[Q-G-CHECK] [H] Objawy [P0D]\nból\n[TEXT]inne"),
         {{"[Q-G-CHECK]", "", "[H] Objawy [P0D]", "", "", "", {"ból", "inne+T"}}}},
        {"pytanie bez opcji na końcu tekstu",
         QStringLiteral("[Q-G-RADIO-R] Samo"),
         {{"[Q-G-RADIO-R]", "V", "Samo" + NB + "*", "", "", "", {}}}},
        {"pytanie po opcjach bez pustej linii staje się opcją, ze znacznikiem",
         QStringLiteral("[Q-G-CHECK] A\n1\n[Q-TEXT] B"),
         {{"[Q-G-CHECK]", "", "A", "", "", "", {"1", "[Q-TEXT] B"}}}},
        {"pole tekstowe wymagane z wartością: odstęp zostaje",
         QStringLiteral("[Q-TEXT-R] [Jan] Imię"),
         {{"[Q-TEXT-R]", "", " Imię" + NB + "*", "Jan", "", "", {}}}},
        {"pole tekstowe: wartość, potem rodzic",
         QStringLiteral("[Q-TEXT][wartość]{pole_1} Opis"),
         {{"[Q-TEXT]", "", " Opis", "wartość", "pole_1", "", {}}}},
        {"pole wyboru wymagane: znak wymagania przed wartością",
         QStringLiteral("[Q-CHECK-R] Zgadzam się"),
         {{"[Q-CHECK-R]", "", "Zgadzam się" + NB + "*", "", "", "", {}}}},
        {"wartość z ']' przed '[' jest pusta",
         QStringLiteral("[Q-CHECK] a]b[c"),
         {{"[Q-CHECK]", "", "b[c", "", "", "", {}}}},
        {"słowa przed znacznikiem znikają",
         QStringLiteral("Pytanie: [Q-TEXT] Nazwisko  "),
         {{"[Q-TEXT]", "", "Nazwisko", "", "", "", {}}}},
        {"nieznany znacznik i inna wielkość liter: linia zwykła w całości, także jako prefiks",
         QStringLiteral("[Q-RADIO] a\n[q-check] b\n[Q-Text] c"),
         {{"", "", "[Q-RADIO] a", "", "", "", {}},
          {"", "", "[q-check] b", "", "", "", {}},
          {"", "", " c", "", "", "N12L", {}}}},
        {"']' przed '[Q-': brak znacznika, prefiks formatowania działa",
         QStringLiteral("[B-22-C][Q-TEXT] x\n[N-10-R] Tekst niepodgrubiony, czcionka 10, wyrównanie do prawej"),
         {{"", "", "[Q-TEXT] x", "", "", "B22C", {}},
          {"", "", " Tekst niepodgrubiony, czcionka 10, wyrównanie do prawej", "", "", "N10R", {}}}},
        {"prefiks: rozmiary poza zakresem, litery, dokładnie osiem znaków",
         QStringLiteral("[B-05-L]a\n[B-99-X]b\n[N-xy-C]c\n[N-  -R]d\n[B-22-C]\n[B-22-C] \n [B-22-C] e"),
         {{"", "", "a", "", "", "B6L", {}},
          {"", "", "b", "", "", "B40L", {}},
          {"", "", "c", "", "", "N12C", {}},
          {"", "", "d", "", "", "N12R", {}},
          {"", "", "[B-22-C]", "", "", "", {}},
          {"", "", " ", "", "", "B22C", {}},
          {"", "", " [B-22-C] e", "", "", "", {}}}},
        {"[DOTYCZY] i linie zwykłe bez przycinania; CR i LF jako końce linii",
         QStringLiteral("[DOTYCZY]\r  wcięta  \rdalej\n"),
         {{"", "", "[DOTYCZY]", "", "", "", {}},
          {"", "", "  wcięta  ", "", "", "", {}},
          {"", "", "dalej", "", "", "", {}}}},
        {"twarda spacja w opcji nie jest przycinana jak odstęp",
         QStringLiteral("[Q-G-RADIO] P\n a") + NB + "b" + NB + " ",
         {{"[Q-G-RADIO]", "V", "P", "", "", "", {"a" + NB + "b" + NB}}}},
    };
    for (const Przypadek& p : przypadki) {
        // A new object for each row, so nothing parsed earlier can leak in; replacing old content
        // has a test of its own below.
        Ankieta a;
        wspolne::ZapisKomunikatow komunikaty;
        // The insert folder is left empty because no row asks for an insert, which is also why no
        // message may appear.
        a.Wczytaj(QStringLiteral("nazwa"), p.znaczniki, QString(), &komunikaty);
        EXPECT_EQ(a.Nazwa, QStringLiteral("nazwa"));
        Porownaj(p, a);
        EXPECT_TRUE(komunikaty.pokazane.isEmpty()) << p.nazwa;
    }
}

TEST(Ankieta, KazdeWczytanieZastepujeTresc)
{
    // The test works on the program's shared object on purpose of reuse: it is loaded three times
    // in a row.
    Ankieta& a = gAnkieta;
    a.WysokoscWiersza = 14.5;
    a.Wczytaj(QStringLiteral("pierwsza"), QStringLiteral("a\nb\nc"), QString());
    a.Wczytaj(QStringLiteral("druga"), QStringLiteral("[Q-TEXT] x"), QString());
    // One item and not four: the three lines of the first text are gone.
    ASSERT_EQ(a.Pytania.size(), 1);
    EXPECT_EQ(a.Nazwa, QStringLiteral("druga"));
    EXPECT_EQ(a.WysokoscWiersza, 14.5);  // the layout's own value
    // An empty text gives no items at all, not a single empty one.
    a.Wczytaj(QStringLiteral("pusta"), QString(), QString());
    EXPECT_TRUE(a.Pytania.isEmpty());
}

TEST(Ankieta, KlasyZnacznikow)
{
    struct {
        const char* znacznik;
        // The columns stand in the order of the five functions called below. A required tag keeps
        // the class of its plain form and differs in the last column alone.
        bool jednokrotny, grupa, tekst, wybor, wymagane;
    } const tabela[] = {
        {"[Q-G-RADIO]", true, false, false, false, false},  {"[Q-G-RADIO-R]", true, false, false, false, true},
        {"[Q-G-CHECK]", false, true, false, false, false},  {"[Q-TEXT]", false, false, true, false, false},
        {"[Q-TEXT-R]", false, false, true, false, true},    {"[Q-CHECK]", false, false, false, true, false},
        {"[Q-CHECK-R]", false, false, false, true, true},   {"[Q-FILE]", false, false, false, false, false},
        {"[q-check]", false, false, false, false, false},   {"", false, false, false, false, false},
    };
    // The comparison is exact, letter case included, so "[q-check]" belongs to no class. Neither
    // does "[Q-FILE]", whose line is replaced by the lines of the insert.
    for (const auto& t : tabela) {
        const QString z = QString::fromUtf8(t.znacznik);
        EXPECT_EQ(JestGrupaJednokrotnegoWyboru(z), t.jednokrotny) << t.znacznik;
        EXPECT_EQ(JestGrupaWyboru(z), t.grupa) << t.znacznik;
        EXPECT_EQ(JestPolemTekstowym(z), t.tekst) << t.znacznik;
        EXPECT_EQ(JestPolemWyboru(z), t.wybor) << t.znacznik;
        EXPECT_EQ(JestWymagane(z), t.wymagane) << t.znacznik;
    }
}

// Builds the message expected for a missing insert. It is compared letter by letter, so it has to
// change together with the program's wording.
QString Brak(const QString& nazwa)
{
    return QStringLiteral("Brak zdefiniowane wstawki o nazwie [") + nazwa
           + QStringLiteral("]. Utwórz wstawkę o takiej nazwie lub usuń ją z definicji szablonu!");
}

TEST(Ankieta, WstawkiTylkoZFolderu)
{
    QTemporaryDir dom;
    ASSERT_TRUE(dom.isValid());
    // The inserts lie one level below the temporary folder, so that "../" and the link have real
    // files outside the insert folder to lead to.
    const QString wstawki = dom.filePath(QStringLiteral("wstawki"));
    // UTF-8 with a BOM, a formatting prefix, a tag that must stay text, CR LF endings.
    wspolne::Zapisz(wstawki + QStringLiteral("/zgoda.ini"),
                    QByteArray("\xEF\xBB\xBF[B-14-C] Zgoda na zabieg\r\n[Q-CHECK] nie pytanie\r\nżółć\r\n"));
    // Files the names below would reach if they were followed.
    wspolne::Zapisz(dom.filePath(QStringLiteral("mirovel.ini")), "[Ustawienia]\nHaslo=tajne\n");
    wspolne::Zapisz(dom.filePath(QStringLiteral("inne/x.ini")), "obce\n");
    // The link lies inside the insert folder but points outside it, so a check of the name alone
    // would let it through.
    ASSERT_TRUE(QFile::link(dom.filePath(QStringLiteral("mirovel.ini")), wstawki + QStringLiteral("/link.ini")));

    Ankieta a;
    wspolne::ZapisKomunikatow komunikaty;
    // The blanks around the name are cut off, so "  zgoda  " finds zgoda.ini.
    a.Wczytaj(QStringLiteral("t"), QStringLiteral("przed\n[Q-FILE]  zgoda  \npo"), wstawki, &komunikaty);
    EXPECT_TRUE(komunikaty.pokazane.isEmpty());
    // The three lines of the insert take the place of the line with the tag: one before, three
    // from the file and one after.
    ASSERT_EQ(a.Pytania.size(), 5);
    EXPECT_EQ(a.Pytania[0].Tekst, QStringLiteral("przed"));
    // The byte-order mark and the eight characters of the prefix are gone, while the space that
    // followed the prefix stays. With the mark left in front, the prefix would not be at the start
    // of the line.
    EXPECT_EQ(a.Pytania[1].Tekst, QStringLiteral(" Zgoda na zabieg"));
    EXPECT_TRUE(a.Pytania[1].Formatowanie);
    EXPECT_EQ(a.Pytania[1].RozmiarCzcionki, 14);
    EXPECT_EQ(a.Pytania[1].Wyrownanie, 1);
    // Lines of an insert are not parsed for questions: the tag stays in the text and the item has
    // none.
    EXPECT_EQ(a.Pytania[2].Znacznik, QString());
    EXPECT_EQ(a.Pytania[2].Tekst, QStringLiteral("[Q-CHECK] nie pytanie"));
    EXPECT_EQ(a.Pytania[3].Tekst, QStringLiteral("żółć"));
    EXPECT_EQ(a.Pytania[4].Tekst, QStringLiteral("po"));

    // The names try a parent folder, an absolute path, a colon, a line break, a link, backslashes,
    // a file that does not exist and two control characters. Each must end in the same message as
    // a missing insert.
    const QStringList zle = {QStringLiteral("../mirovel"), QStringLiteral("/etc/x"), QStringLiteral("a:b"),
                             QStringLiteral("zgo\nda"), QStringLiteral("link"), QStringLiteral("..\\inne\\x"),
                             QStringLiteral("nie_ma"), QStringLiteral("zgo") + QChar(0x01) + QStringLiteral("da"),
                             QStringLiteral("zgo") + QChar(0x7F) + QStringLiteral("da")};
    for (const QString& nazwa : zle) {
        wspolne::ZapisKomunikatow k;
        Ankieta b;
        // The line break splits the line; the file name then is the part before it.
        b.Wczytaj(QStringLiteral("t"), QStringLiteral("[Q-FILE] ") + nazwa, wstawki, &k);
        // For "zgo\nda" the tag's line ends after "zgo", so that is the name in the message, and
        // "da" follows as an ordinary line.
        const QString pierwsza = nazwa.split(QLatin1Char('\n')).first();
        EXPECT_EQ(k.pokazane, QStringList{Brak(pierwsza)}) << nazwa.toStdString();
        // Each word occurs in one of the three files, so finding it would tell which file was
        // read.
        for (const AnkietaItem& it : b.Pytania)
            EXPECT_FALSE(it.Tekst.contains(QStringLiteral("tajne")) || it.Tekst.contains(QStringLiteral("obce"))
                         || it.Tekst.contains(QStringLiteral("Zgoda")))
                << nazwa.toStdString();
    }
    // No folder: every insert is missing.
    wspolne::ZapisKomunikatow k;
    Ankieta c;
    c.Wczytaj(QStringLiteral("t"), QStringLiteral("[Q-FILE] zgoda\nx"), QString(), &k);
    EXPECT_EQ(k.pokazane, QStringList{Brak(QStringLiteral("zgoda"))});
    // A missing insert leaves no item behind, so only the line after it remains.
    ASSERT_EQ(c.Pytania.size(), 1);
    EXPECT_EQ(c.Pytania[0].Tekst, QStringLiteral("x"));
}

TEST(Ankieta, PoleAnkiety)
{
    struct {
        const char* rodzaj;
        int pytanie, opcja;
        const char* wartosc;
        bool grupa;
        const char* nazwa;
        bool zaznaczone;
        const char* wartoscPola;
    } const tabela[] = {
        {"radio", 0, 0, "", true, "00itemradio", false, "item_0"},
        {"radio", 12, 3, "Y", true, "123itemradio", false, "item_12"},
        {"checkbox", 1, 0, "Y", false, "10itemcheckbox", true, ""},
        {"checkbox", 1, 0, "T", false, "10itemcheckbox", true, ""},
        {"checkbox", 1, 0, "y", false, "10itemcheckbox", false, ""},
        {"checkbox", 1, 0, "TAK", false, "10itemcheckbox", false, ""},
        {"checkbox", 2, 1, "T", true, "21itemcheckbox", true, "item_2"},
        {"textarea", 4, 0, " tekst ", false, "40itemtextarea", false, " tekst "},
        {"textarea", 4, 0, "tekst", true, "40itemtextarea", false, "item_4"},
    };
    // The name joins the question, the option, "item" and the kind without separators: question
    // 12, option 3 of a radio gives "123itemradio". The value is "item_" with the question number
    // for a group; outside a group a text area keeps its own text and a check box has an empty
    // value.
    for (const auto& t : tabela) {
        SignField pole;
        // Leftovers of a previous use must not survive.
        pole.parentName = QStringLiteral("stary");
        // The field starts out filled with old values, so one that UstawPoleAnkiety forgot to set
        // would show up below.
        pole.points = 7;
        pole.hasPoints = true;
        pole.selected = true;
        pole.value = QStringLiteral("stara");
        // The rectangle is made from two corners that both belong to it, so it is 21 wide and 21
        // high.
        const QRect r(QPoint(10, 20), QPoint(30, 40));
        UstawPoleAnkiety(pole, 2, QString::fromUtf8(t.rodzaj), t.pytanie, t.opcja, true, QStringLiteral("  Etykieta "),
                         QString::fromUtf8(t.wartosc), r, t.grupa);
        SCOPED_TRACE(t.nazwa);
        EXPECT_EQ(pole.name, QString::fromUtf8(t.nazwa));
        EXPECT_EQ(pole.type, QString::fromUtf8(t.rodzaj));
        EXPECT_EQ(pole.page, 2);
        EXPECT_TRUE(pole.required);
        // The title loses its outer blanks, unlike the value of a text area, where " tekst " is
        // kept as it is.
        EXPECT_EQ(pole.title, QStringLiteral("Etykieta"));
        EXPECT_EQ(pole.rect, r);
        EXPECT_EQ(pole.parentName, QString());
        // -1 together with hasPoints at false marks a field without points, since 0 is a valid
        // score.
        EXPECT_EQ(pole.points, -1);
        EXPECT_FALSE(pole.hasPoints);
        // Only a check box with exactly "Y" or "T" is ticked: "y" and "TAK" are not enough, and a
        // radio with "Y" stays unselected.
        EXPECT_EQ(pole.selected, t.zaznaczone);
        EXPECT_EQ(pole.value, QString::fromUtf8(t.wartoscPola));
        EXPECT_EQ(pole.hasTag, t.grupa);
    }
}

// Thousands of lines built from the markup's own pieces, cut at random places: the parser must finish
// without a fault (the sanitizer build stops on any) and keep its own invariants.
TEST(Ankieta, PrzypadkowyTekstBezBledu)
{
    // Beside whole tags the list has torn ones such as "[Q-" and "[N-", single brackets and the
    // three kinds of line end, so that joining them gives both valid and broken markup.
    const QStringList kawalki = {
        "[Q-G-RADIO]", "[Q-G-RADIO-R]", "[Q-G-CHECK]", "[Q-TEXT]", "[Q-TEXT-R]", "[Q-CHECK]", "[Q-CHECK-R]",
        "[Q-FILE]", "[Q-", "[", "]", "{", "}", "[P0D]", "[P1D]", "[P0U]", "[P1U]", "[H]", "[TEXT]", "[S]",
        "[B-22-C]", "[N-", " ", "\t", NB, "*", "ą", "x", "\n", "\r\n", "\r", "\n\n", "[DOTYCZY]", "12"};
    // The fixed seed gives the same texts in each run, so a failure can be repeated.
    QRandomGenerator los(108);
    QTemporaryDir folder;
    // The insert ends in the middle of a formatting prefix, four characters of eight, and without
    // a line end.
    wspolne::Zapisz(folder.filePath(QStringLiteral("a.ini")), "[Q-TEXT] w\n[B-2");
    for (int proba = 0; proba < 200; ++proba) {
        QString tekst;
        // The upper bound is excluded, so a text has from 1 to 399 pieces.
        const int n = int(los.bounded(1, 400));
        for (int i = 0; i < n; ++i)
            tekst += kawalki.at(int(los.bounded(int(kawalki.size()))));
        // The cut may fall anywhere from 0 to the full length, so it can go through the middle of
        // a tag or leave an empty text.
        tekst.truncate(los.bounded(tekst.size() + 1));
        // About one text in four also reads the insert. The line is added after the cut, so it
        // stays whole.
        if (los.bounded(4) == 0)
            tekst += QStringLiteral("\n[Q-FILE] a");
        // Random names after [Q-FILE] cause messages about missing inserts; they are collected
        // here and not checked.
        wspolne::ZapisKomunikatow k;
        Ankieta a;
        a.Wczytaj(QStringLiteral("los"), tekst, folder.path(), &k);
        for (const AnkietaItem& it : a.Pytania) {
            if (it.Formatowanie) {
                // Sizes are brought into the range from 6 to 40, as in the table above, where 05
                // becomes 6 and 99 becomes 40.
                EXPECT_GE(it.RozmiarCzcionki, 6);
                EXPECT_LE(it.RozmiarCzcionki, 40);
            }
            // Options belong to the two kinds of choice groups; an item of another kind that had
            // some would mean lines attached to the wrong item.
            if (!JestGrupaJednokrotnegoWyboru(it.Znacznik) && !JestGrupaWyboru(it.Znacznik)) {
                EXPECT_TRUE(it.Odpowiedzi.isEmpty());
            }
        }
    }
}

}  // namespace
