// The external tools list: its store (an INI-format QSettings file in a temporary folder stands in for the
// per-user settings), the configurator's commands and the entry editor.
#include "shell/KomunikatyStartu.h"
#include "shell/Narzedzia.h"
#include "shell/ui/Koniguratornarzedzi.h"
#include "shell/ui/Konfiguratortoolsedit.h"

#include "KopiaTestowa.h"

#include <QtCore/QSettings>
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeWidget>

using mir::Narzedzie;

namespace {

class Narzedzia : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    QString plik;

    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        plik = tmp.filePath(QStringLiteral("Korlin.conf"));
    }

    std::function<std::unique_ptr<QSettings>()> Fabryka() const
    {
        const QString p = plik;
        return [p] { return std::make_unique<QSettings>(p, QSettings::IniFormat); };
    }

    void Ustaw(const QMap<QString, QVariant>& wartosci)
    {
        QSettings s(plik, QSettings::IniFormat);
        for (auto it = wartosci.cbegin(); it != wartosci.cend(); ++it)
            s.setValue(QStringLiteral("Tools/") + it.key(), it.value());
    }

    QVariant Wartosc(const QString& klucz) const
    {
        QSettings s(plik, QSettings::IniFormat);
        return s.value(QStringLiteral("Tools/") + klucz);
    }

    QList<Narzedzie> Czytaj() const
    {
        QSettings s(plik, QSettings::IniFormat);
        return mir::CzytajNarzedzia(s);
    }
};

QStringList Nazwy(const QTreeWidget* l)
{
    QStringList n;
    for (int i = 0; i < l->topLevelItemCount(); ++i)
        n << l->topLevelItem(i)->text(0);
    return n;
}

}  // namespace

// Reading: the count rules how many entries there are, a missing value reads as empty, a count that is
// not a whole number gives an empty list.
TEST_F(Narzedzia, CzytanieWedlugLiczby)
{
    EXPECT_TRUE(Czytaj().isEmpty());

    Ustaw({{"Liczba", 3}, {"TN_1", "Karta"}, {"TP_1", "/a/karta.pdf"}, {"TN_2", "Drugi"}, {"TN_3", "Strona"},
           {"TP_3", "https://x.pl/s.html"}, {"TN_4", "Ponad liczbę"}, {"TP_4", "/a/4"}});
    const QList<Narzedzie> oczekiwane{
        {"Karta", "/a/karta.pdf"}, {"Drugi", ""}, {"Strona", "https://x.pl/s.html"}};
    EXPECT_EQ(Czytaj(), oczekiwane);

    for (const QVariant& zla : {QVariant(QStringLiteral("trzy")), QVariant(QStringLiteral("3a")), QVariant(QString())}) {
        Ustaw({{"Liczba", zla}});
        EXPECT_TRUE(Czytaj().isEmpty()) << zla.toString().toStdString();
    }
    Ustaw({{"Liczba", 2000000000}});
    EXPECT_EQ(Czytaj().size(), mir::MaksNarzedzi);
}

// Writing a shorter list leaves the values of the entries above the new count in place.
TEST_F(Narzedzia, ZapisKrotszejListy)
{
    {
        QSettings s(plik, QSettings::IniFormat);
        ASSERT_TRUE(mir::ZapiszNarzedzia(s, {{"A", "/a"}, {"B", "/b"}, {"C", "/c"}}));
        ASSERT_TRUE(mir::ZapiszNarzedzia(s, {{"Z", "/z"}}));
    }
    EXPECT_EQ(Wartosc(QStringLiteral("Liczba")).toInt(), 1);
    EXPECT_EQ(Wartosc(QStringLiteral("TN_1")).toString(), QStringLiteral("Z"));
    EXPECT_EQ(Wartosc(QStringLiteral("TN_3")).toString(), QStringLiteral("C"));
    EXPECT_EQ(Czytaj(), (QList<Narzedzie>{{"Z", "/z"}}));
}

TEST(NazwaZeSciezki, Przypadki)
{
    const struct {
        const char* sciezka;
        const char* nazwa;
    } przypadki[] = {
        {"/home/lekarz/wyniki/wynik.badania.pdf", "wynik.badania"},
        {"C:\\Wyniki\\wynik.badania.pdf", "wynik.badania"},
        {"karta", "karta"},
        {"https://www.example.com/opis.html", "//www.example.com/opis"},
        {"", ""},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(mir::NazwaZeSciezki(QString::fromUtf8(p.sciezka)), QString::fromUtf8(p.nazwa)) << p.sciezka;
}

// A first run: nothing read, and at the end the count 0 is written; a text count is replaced by 0.
TEST_F(Narzedzia, PierwszyStartIZlaLiczba)
{
    Ustaw({{"Liczba", "tekst"}});
    {
        TFormKonfiguratorNarzedzi okno(Fabryka());
        EXPECT_EQ(okno.ListViewTools->topLevelItemCount(), 0);
    }
    EXPECT_EQ(Wartosc(QStringLiteral("Liczba")).toString(), QStringLiteral("0"));
}

// The configurator's commands and the enabling of its buttons; the list is written when the window goes.
TEST_F(Narzedzia, PolecenieKonfiguratora)
{
    Ustaw({{"Liczba", 3}, {"TN_1", "A"}, {"TP_1", "/a"}, {"TN_2", "B"}, {"TP_2", "/b"}, {"TN_3", "C"}, {"TP_3", "/c"}});
    {
        TFormKonfiguratorNarzedzi okno(Fabryka());
        QTreeWidget* lista = okno.findChild<QTreeWidget*>(QStringLiteral("ListViewTools"));
        ASSERT_NE(lista, nullptr);
        auto* edytuj = okno.findChild<QPushButton*>(QStringLiteral("BitBtnEdytuj"));
        auto* usun = okno.findChild<QPushButton*>(QStringLiteral("BitBtnUsun"));
        auto* gora = okno.findChild<QToolButton*>(QStringLiteral("SpeedButtonGora"));
        auto* dol = okno.findChild<QToolButton*>(QStringLiteral("SpeedButtonDol"));
        EXPECT_EQ(Nazwy(lista), (QStringList{"A", "B", "C"}));
        EXPECT_FALSE(edytuj->isEnabled() || usun->isEnabled() || gora->isEnabled() || dol->isEnabled());
        EXPECT_EQ(gora->toolTip(), QStringLiteral("Przesuń w górę"));

        // The first entry: no move up; the last: no move down.
        lista->topLevelItem(0)->setSelected(true);
        EXPECT_TRUE(edytuj->isEnabled() && usun->isEnabled() && dol->isEnabled());
        EXPECT_FALSE(gora->isEnabled());
        QTest::mouseClick(dol, Qt::LeftButton);
        EXPECT_EQ(Nazwy(lista), (QStringList{"B", "A", "C"}));
        QTest::mouseClick(dol, Qt::LeftButton);
        EXPECT_EQ(Nazwy(lista), (QStringList{"B", "C", "A"}));
        EXPECT_FALSE(dol->isEnabled());
        EXPECT_TRUE(lista->topLevelItem(2)->isSelected());
        QTest::mouseClick(gora, Qt::LeftButton);
        EXPECT_EQ(Nazwy(lista), (QStringList{"B", "A", "C"}));
        EXPECT_EQ(lista->topLevelItem(1)->text(1), QStringLiteral("/a"));

        // Edit and add through the editor's contract; a cancelled edit changes nothing.
        bool zapisz = false;
        okno.EdytujWpis = [&](QString& n, QString& s) {
            n += QStringLiteral("2");
            s += QStringLiteral("/2");
            return zapisz;
        };
        QTest::mouseClick(edytuj, Qt::LeftButton);
        EXPECT_EQ(lista->topLevelItem(1)->text(0), QStringLiteral("A"));
        zapisz = true;
        QTest::mouseClick(edytuj, Qt::LeftButton);
        EXPECT_EQ(lista->topLevelItem(1)->text(0), QStringLiteral("A2"));
        EXPECT_EQ(lista->topLevelItem(1)->text(1), QStringLiteral("/a/2"));
        QTest::mouseClick(okno.findChild<QPushButton*>(QStringLiteral("BitBtnDodaj")), Qt::LeftButton);
        EXPECT_EQ(Nazwy(lista), (QStringList{"B", "A2", "C", "2"}));

        // Delete asks first; No keeps the entry.
        QStringList pytania;
        bool tak = false;
        okno.Zapytaj = [&](const QString& p) {
            pytania << p;
            return tak;
        };
        lista->clearSelection();
        lista->topLevelItem(0)->setSelected(true);
        QTest::mouseClick(usun, Qt::LeftButton);
        EXPECT_EQ(Nazwy(lista).size(), 4);
        tak = true;
        QTest::mouseClick(usun, Qt::LeftButton);
        EXPECT_EQ(Nazwy(lista), (QStringList{"A2", "C", "2"}));
        EXPECT_EQ(pytania, QStringList(2, QStringLiteral("Czy chcesz usunąć wybrany element?")));
        // Nothing is written before the window goes.
        EXPECT_EQ(Wartosc(QStringLiteral("Liczba")).toInt(), 3);
    }
    EXPECT_EQ(Czytaj(), (QList<Narzedzie>{{"A2", "/a/2"}, {"C", "/c"}, {"2", "/2"}}));
}

// The editor: the name filled from the path, the two missing-field messages, and Zapisano only after
// "Zapisz" of this showing.
TEST(EdycjaNarzedzia, Kontrakt)
{
    kopiatest::Zapis zapis;
    mir::UstawKomunikatyStartu(&zapis);
    TFormEdycjaNarzedzia e;
    auto* nazwa = e.findChild<QLineEdit*>(QStringLiteral("AdvEditNazwa"));
    auto* sciezka = e.findChild<QLineEdit*>(QStringLiteral("AdvFileNameEditProgram"));
    auto* zapisz = e.findChild<QPushButton*>(QStringLiteral("BitBtn1"));
    ASSERT_TRUE(nazwa && sciezka && zapisz);

    // Shown with an empty name and a path: the name comes at once.
    e.Nazwa.clear();
    e.Sciezka = QStringLiteral("/dok/wynik.badania.pdf");
    e.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(nazwa->text(), QStringLiteral("wynik.badania"));
    EXPECT_FALSE(e.Zapisano);

    nazwa->clear();
    sciezka->clear();
    QTest::mouseClick(zapisz, Qt::LeftButton);
    sciezka->setText(QStringLiteral("x"));
    nazwa->setText(QStringLiteral(" "));
    sciezka->clear();
    QTest::mouseClick(zapisz, Qt::LeftButton);
    EXPECT_EQ(zapis.pokazane, (QStringList{QStringLiteral("Podaj nazwę dla dokumentu!"),
                                            QStringLiteral("Wybierz dokument lub wprowadź link do dokumentu online!")}));
    EXPECT_TRUE(e.isVisible());

    // A name of blanks counts as filled.
    sciezka->setText(QStringLiteral("https://x.pl/a.html"));
    QTest::mouseClick(zapisz, Qt::LeftButton);
    EXPECT_TRUE(e.Zapisano);
    EXPECT_EQ(e.Nazwa, QStringLiteral(" "));
    EXPECT_EQ(e.Sciezka, QStringLiteral("https://x.pl/a.html"));
    EXPECT_FALSE(e.isVisible());

    // Shown again and closed with the close box: no change reported.
    e.show();
    QCoreApplication::processEvents();
    e.close();
    EXPECT_FALSE(e.Zapisano);
    mir::UstawKomunikatyStartu(nullptr);
}
