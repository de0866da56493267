// The checker on a real text control (offscreen): the marks it paints, the pop-up it builds and what its
// items do. The control's change runs the check, as the visit window's change handler does.
#include "common/ZapisKomunikatow.h"
#include "Pakiety.h"

#include "common/PlikiTestu.h"

#include "data/widgets/PytaniaIKomunikaty.h"
#include "shell/ui/Okna.h"
#include "visits/ui/TFormSpellForm.h"

#include <QtCore/QTemporaryDir>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QTextBlock>
#include <QtGui/QTextLayout>
#include <QtGui/QKeyEvent>
#include <QtTest/QSignalSpy>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QTextEdit>

#include <gtest/gtest.h>

namespace {

using Komunikaty = wspolne::ZapisKomunikatow;

class OknoPisowni : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    TFormSpellForm form;
    QTextEdit edycja;
    Komunikaty komunikaty;
    bool wlaczone = true;
    QString lista;

    /// The system dictionary of the test.
    virtual QString Systemowy() const { return pisownia::kSystemowy; }
    /// Loads the dictionary before the test types anything.
    virtual bool Wczytany() const { return true; }

    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        lista = tmp.filePath(QStringLiteral("ignoredList_3.txt"));
        form.SlownikSystemowy = Systemowy();
        form.Komunikaty = &komunikaty;
        if (Wczytany()) {
            form.PlikSlownika = tmp.filePath(QStringLiteral("pl-dict.oxt"));
            form.WczytajSlownik();
            CzekajNaSlownik();
        }
        edycja.setAcceptRichText(false);
        edycja.resize(500, 300);
        edycja.show();
        QObject::connect(&edycja, &QTextEdit::textChanged, [this] {
            if (!form.Sprawdzanie)
                Sprawdz();
        });
    }

    // Types the text key by key (QTest's key clicks know ASCII only).
    void Pisz(const QString& tekst)
    {
        for (const QChar c : tekst) {
            QKeyEvent wcisniety(QEvent::KeyPress, c == u'\n' ? Qt::Key_Return : 0, Qt::NoModifier,
                                c == u'\n' ? QString() : QString(c));
            QCoreApplication::sendEvent(&edycja, &wcisniety);
        }
    }

    void CzekajNaSlownik()
    {
        QSignalSpy wczytany(&form, &TFormSpellForm::SlownikWczytany);
        if (form.WczytywanieSlownika()) {
            ASSERT_TRUE(wczytany.wait(30000));
        }
        EXPECT_FALSE(form.WczytywanieSlownika());
    }

    void Sprawdz() { form.Sprawdz(wlaczone, tmp.filePath(QStringLiteral("pl-dict.oxt")), lista, &edycja); }

    // Every mark of the document: "word@position:b" (misspelt) or ":i" (ignored); other formats fail.
    QStringList Znaki(QTextDocument* dokument = nullptr)
    {
        QStringList wynik;
        for (QTextBlock b = (dokument ? dokument : edycja.document())->begin(); b.isValid(); b = b.next()) {
            for (const QTextLayout::FormatRange& r : b.layout()->formats()) {
                const QColor kolor = r.format.foreground().color();
                QString rodzaj = QStringLiteral("?");
                if (kolor == QColor(255, 0, 0))
                    rodzaj = QStringLiteral("b");
                else if (kolor == QColor(11, 11, 11))
                    rodzaj = QStringLiteral("i");
                EXPECT_EQ(r.format.underlineStyle(), QTextCharFormat::DotLine);
                wynik << b.text().mid(r.start, r.length) + QLatin1Char('@') + QString::number(b.position() + r.start) +
                             QLatin1Char(':') + rodzaj;
            }
        }
        return wynik;
    }

    // The pop-up after a right click on the character at `pozycja`: "caption" or "caption (off)", "-".
    // Without `zZaznaczeniem` the caret is put there first, as a left click before would.
    QStringList Menu(int pozycja, bool zZaznaczeniem = false)
    {
        QTextCursor c(edycja.document());
        c.setPosition(pozycja);
        if (!zZaznaczeniem)
            edycja.setTextCursor(c);
        const QRect r = edycja.cursorRect(c);
        form.PokazMenu(&edycja, r.left() + 1, r.center().y());
        EXPECT_FALSE(form.Sprawdzanie);
        QStringList wynik;
        for (QAction* a : form.PopupMenu1->actions())
            wynik << (a->isSeparator() ? QStringLiteral("-") : a->text() + (a->isEnabled() ? "" : " (off)"));
        form.PopupMenu1->hide();
        return wynik;
    }

    QAction* Pozycja(const QString& napis)
    {
        for (QAction* a : form.PopupMenu1->actions()) {
            if (a->text() == napis)
                return a;
        }
        ADD_FAILURE() << napis.toStdString();
        return nullptr;
    }

    static QStringList Edycyjne(bool wycinanie, bool wklejanie)
    {
        const auto z = [](const char* n, bool w) { return QString::fromUtf8(n) + (w ? "" : " (off)"); };
        return {z("Wytnij", wycinanie), z("Kopiuj", wycinanie), z("Wklej", wklejanie), z("Zaznacz wszystko", true)};
    }
};

// The word being typed stays plain until a blank follows it; then exactly its range turns red, dotted.
TEST_F(OknoPisowni, PisanieZnaczySlowoPoSeparatorze)
{
    Pisz(QStringLiteral("Ala ma kott"));
    EXPECT_EQ(Znaki(), QStringList());
    Pisz(QStringLiteral(" i „psa” na łące, 12kott."));
    EXPECT_EQ(Znaki(), (QStringList{"kott@7:b", "kott@31:b"}));
    EXPECT_EQ(form.StanSlownika, 1);
    // A break ends the paragraph's last word; the new last word waits again.
    Pisz(QStringLiteral("\npacjet"));
    EXPECT_EQ(Znaki(), (QStringList{"kott@7:b", "kott@31:b"}));
    Pisz(QStringLiteral("\n"));
    EXPECT_EQ(Znaki(), (QStringList{"kott@7:b", "kott@31:b", "pacjet@37:b"}));
    EXPECT_EQ(edycja.toPlainText(), QStringLiteral("Ala ma kott i „psa” na łące, 12kott.\npacjet\n"));
}

// A word on the list in another letter case is marked ignored; the list is followed when its file changes.
TEST_F(OknoPisowni, SlowoZListyIgnorowanych)
{
    wspolne::Zapisz(lista, "\xEF\xBB\xBF" "KOTT\r\n");
    edycja.setPlainText(QStringLiteral("kott pacjet kott "));
    EXPECT_EQ(Znaki(), (QStringList{"kott@0:i", "pacjet@5:b", "kott@12:i"}));
    wspolne::Zapisz(lista, "\xEF\xBB\xBF" "KOTT\r\nPacjet\r\n");
    Sprawdz();
    EXPECT_EQ(Znaki(), (QStringList{"kott@0:i", "pacjet@5:i", "kott@12:i"}));
}

// While text is selected nothing is re-marked, also not the block being edited; switching off clears all.
TEST_F(OknoPisowni, ZaznaczenieZamrazaWylaczenieCzysci)
{
    edycja.setPlainText(QStringLiteral("kott ma psa "));
    EXPECT_EQ(Znaki(), QStringList{"kott@0:b"});
    QTextCursor zaznaczenie(edycja.document());
    zaznaczenie.setPosition(5);
    zaznaczenie.setPosition(7, QTextCursor::KeepAnchor);
    edycja.setTextCursor(zaznaczenie);
    QTextCursor(edycja.document()).insertText(QStringLiteral("pies "));  // at 0, the selection moves along
    EXPECT_TRUE(edycja.textCursor().hasSelection());
    EXPECT_EQ(Znaki(), QStringList{"pies@0:b"});  // the old range, not re-scanned
    QTextCursor koniec(edycja.document());
    koniec.movePosition(QTextCursor::End);
    edycja.setTextCursor(koniec);
    Sprawdz();
    EXPECT_EQ(Znaki(), QStringList{"kott@5:b"});

    wlaczone = false;
    Sprawdz();
    EXPECT_EQ(Znaki(), QStringList());
    edycja.insertPlainText(QStringLiteral("kott "));
    EXPECT_EQ(Znaki(), QStringList());
    EXPECT_EQ(edycja.toPlainText(), QStringLiteral("pies kott ma psa kott "));
}

TEST_F(OknoPisowni, MenuDlaKazdegoPolozenia)
{
    QGuiApplication::clipboard()->setText(QStringLiteral("schowek"));
    edycja.setPlainText(QStringLiteral("Ala ma kott i psa"));
    const QStringList podpowiedzi = form.Slownik().Podpowiedzi(QStringLiteral("kott"));
    ASSERT_GT(podpowiedzi.size(), 12);

    // A misspelt word: at most twelve suggestions, the word selected, the two list items.
    const QStringList menu = Menu(8);
    EXPECT_EQ(menu, podpowiedzi.mid(0, 12) + QStringList({"-", "Dodaj do listy [Ignoruj]", "-", "Usuń z listy [Ignoruj] (off)"}));
    EXPECT_EQ(edycja.textCursor().selectedText(), QStringLiteral("kott"));
    EXPECT_EQ(form.BiezaceSlowo, QStringLiteral("kott"));

    // A correct word: only editing, the caret back where it was put.
    EXPECT_EQ(Menu(1), Edycyjne(false, true));
    EXPECT_FALSE(edycja.textCursor().hasSelection());
    EXPECT_EQ(edycja.textCursor().position(), 1);
    // Before a separator the word is empty, and empty counts as correct.
    EXPECT_EQ(Menu(3), Edycyjne(false, true));

    // A selection: cut and copy enabled.
    QTextCursor c(edycja.document());
    c.setPosition(0);
    c.setPosition(3, QTextCursor::KeepAnchor);
    edycja.setTextCursor(c);
    EXPECT_EQ(Menu(1, true), Edycyjne(true, true));
    EXPECT_EQ(edycja.textCursor().selectedText(), QStringLiteral("Ala"));

    // The caret at the very end; then an empty clipboard.
    edycja.moveCursor(QTextCursor::End);
    EXPECT_EQ(Menu(int(edycja.toPlainText().size())), Edycyjne(false, true));
    QGuiApplication::clipboard()->clear();
    EXPECT_EQ(Menu(int(edycja.toPlainText().size())), Edycyjne(false, false));

    // Checking off: no suggestions.
    wlaczone = false;
    Sprawdz();
    EXPECT_EQ(Menu(8), Edycyjne(false, false));
}

class OknoPisowniBezSlownika : public OknoPisowni {
protected:
    QString Systemowy() const override { return QStringLiteral("/nonexistent/pl_PL"); }
};

// Without any dictionary nothing is marked and the pop-up only edits.
TEST_F(OknoPisowniBezSlownika, BezSlownika)
{
    edycja.setPlainText(QStringLiteral("Ala ma kott i psa"));
    EXPECT_EQ(form.StanSlownika, 0);
    EXPECT_EQ(Znaki(), QStringList());
    EXPECT_EQ(Menu(8), Edycyjne(false, !QGuiApplication::clipboard()->text().isEmpty()));
}

class OknoPisowniWczytywanie : public OknoPisowni {
protected:
    bool Wczytany() const override { return false; }
};

// The first check does not wait for the dictionary: it starts loading it and marks nothing yet; the
// loaded dictionary checks the control again, with no edit needed.
TEST_F(OknoPisowniWczytywanie, SlownikWczytywanyWTle)
{
    edycja.setPlainText(QStringLiteral("Ala ma kott i psa"));
    EXPECT_TRUE(form.WczytywanieSlownika());
    EXPECT_EQ(form.StanSlownika, -1);
    EXPECT_EQ(Znaki(), QStringList());
    EXPECT_FALSE(form.Sprawdzanie);
    CzekajNaSlownik();
    EXPECT_EQ(form.StanSlownika, 1);
    EXPECT_EQ(Znaki(), QStringList{"kott@7:b"});
}

// A suggestion replaces the word; the check that follows takes its mark away.
TEST_F(OknoPisowni, PodpowiedzZastepujeSlowo)
{
    edycja.setPlainText(QStringLiteral("Ala ma pacjet i psa"));
    EXPECT_EQ(Znaki(), QStringList{"pacjet@7:b"});
    Menu(9);
    ASSERT_FALSE(form.Podpowiedzi.isEmpty());
    const int i = int(form.Podpowiedzi.indexOf(QStringLiteral("pacjent")));
    ASSERT_GE(i, 0);
    ASSERT_LT(i, 12);
    Pozycja(QStringLiteral("pacjent"))->trigger();
    EXPECT_EQ(edycja.toPlainText(), QStringLiteral("Ala ma pacjent i psa"));
    EXPECT_EQ(Znaki(), QStringList());
}

// The two list items: each enabled only when it can act; the file is written whole, as Python reads it.
TEST_F(OknoPisowni, DodajIUsunZListy)
{
    wspolne::Zapisz(lista, "\xEF\xBB\xBF" "zenon\r\n");
    edycja.setPlainText(QStringLiteral("Ala ma kott i psa"));
    Menu(8);
    Pozycja(QStringLiteral("Dodaj do listy [Ignoruj]"))->trigger();
    EXPECT_EQ(pisownia::ListaWedlugPythona(lista), QStringLiteral("kott|zenon"));
    EXPECT_EQ(Znaki(), QStringList{"kott@7:i"});
    EXPECT_EQ(edycja.toPlainText(), QStringLiteral("Ala ma kott i psa"));

    EXPECT_EQ(Menu(8).mid(12), (QStringList{"-", "Dodaj do listy [Ignoruj] (off)", "-", "Usuń z listy [Ignoruj]"}));
    Pozycja(QStringLiteral("Usuń z listy [Ignoruj]"))->trigger();
    EXPECT_EQ(pisownia::ListaWedlugPythona(lista), QStringLiteral("zenon"));
    EXPECT_EQ(Znaki(), QStringList{"kott@7:b"});
    EXPECT_TRUE(komunikaty.pokazane.isEmpty());

    // A list that cannot be written says so, with its path.
    lista = tmp.filePath(QStringLiteral("brak/ignoredList_3.txt"));
    Sprawdz();
    Menu(8);
    Pozycja(QStringLiteral("Dodaj do listy [Ignoruj]"))->trigger();
    EXPECT_EQ(komunikaty.pokazane, QStringList{QStringLiteral("Nie można zapisać listy słów ignorowanych:\n") + lista});
}

// The service of the visit window reaches the one checker of the window registry.
TEST_F(OknoPisowni, UslugaJednegoSprawdzacza)
{
    SprawdzaniePisowni usluga;
    EXPECT_FALSE(usluga.Sprawdzanie());
    QTextEdit inna;
    inna.setPlainText(QStringLiteral("kott ma "));
    usluga.Sprawdz(true, QString(), lista, &inna);
    TFormSpellForm* f = Okna::JesliIstnieje<TFormSpellForm>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Kontrolka.widget(), &inna);
    EXPECT_FALSE(usluga.Sprawdzanie());
    QSignalSpy wczytany(f, &TFormSpellForm::SlownikWczytany);
    ASSERT_TRUE(!f->WczytywanieSlownika() || wczytany.wait(30000));
    EXPECT_EQ(inna.document()->begin().layout()->formats().size(), 1);
    Okna::ZniszczWszystkie();
}

}  // namespace

// The visit window's texts are plain memos: they are marked and offered suggestions as rich ones are.
TEST_F(OknoPisowni, ZwyklaNotatkaZnaczonaIPoprawiana)
{
    QPlainTextEdit memo;
    memo.resize(500, 300);
    memo.show();
    memo.setPlainText(QStringLiteral("Ala ma kott i psa "));
    form.Sprawdz(wlaczone, tmp.filePath(QStringLiteral("pl-dict.oxt")), lista, &memo);
    EXPECT_EQ(Znaki(memo.document()), QStringList{QStringLiteral("kott@7:b")});

    QTextCursor c(memo.document());
    c.setPosition(8);
    memo.setTextCursor(c);
    const QRect r = memo.cursorRect(c);
    form.PokazMenu(&memo, r.left() + 1, r.center().y());
    const QList<QAction*> pozycje = form.PopupMenu1->actions();
    ASSERT_FALSE(pozycje.isEmpty());
    ASSERT_FALSE(pozycje.first()->isSeparator()) << "a suggestion comes first";
    const QString podpowiedz = pozycje.first()->text();
    form.PopupMenu1->hide();
    pozycje.first()->trigger();
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("Ala ma ") + podpowiedz + QStringLiteral(" i psa "));

    wlaczone = false;
    form.Sprawdz(wlaczone, tmp.filePath(QStringLiteral("pl-dict.oxt")), lista, &memo);
    memo.setPlainText(QStringLiteral("kott "));
    form.Sprawdz(wlaczone, tmp.filePath(QStringLiteral("pl-dict.oxt")), lista, &memo);
    EXPECT_EQ(Znaki(memo.document()), QStringList()) << "checking off leaves no marks";
}
