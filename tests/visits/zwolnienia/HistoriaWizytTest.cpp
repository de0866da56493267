// The visit history beside a visit (visit window and dictionary dialog), the patient edited from the visit
// window with its header and PESEL warning, and the result of "Zamknij".
#include "OknoWizytyTestowe.h"

#include "common/TenTestPod.h"
#include "common/UruchomProgram.h"
#include "visits/HistoriaWizyt.h"
#include "visits/ui/TFormSlownikWybor.h"

#include <QtGui/QTextBlock>
#include <QtGui/QTextDocument>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTextEdit>

namespace {

using namespace zw;

// The text must match the pattern in full. A string without the time part gives an invalid
// QDateTime and no error, so the literals passed here spell out hours, minutes and seconds.
QDateTime T(const char* tekst)
{
    return QDateTime::fromString(QString::fromLatin1(tekst), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

/// "B:" or "N:" and the text, one entry per line.
QStringList Linie(const QList<uslugi::LiniaHistorii>& l)
{
    // A Tekst holding a line feed stays one entry here. A pane breaks the same text into
    // paragraphs, so the overload below gives two entries for "Recepta\nRp. 1" where this one
    // gives one.
    QStringList w;
    for (const auto& x : l)
        w << (x.Pogrubiona ? QStringLiteral("B:") : QStringLiteral("N:")) + x.Tekst;
    return w;
}

/// The same for a pane: one entry per paragraph, by the weight its text is drawn with.
QStringList Linie(const QTextEdit* e)
{
    QStringList w;
    for (QTextBlock b = e->document()->begin(); b.isValid(); b = b.next()) {
        // An empty paragraph has no fragment to read a weight from, so the block's own character
        // format decides. Otherwise the first fragment speaks for the whole paragraph, and a
        // change of weight later in the line goes unnoticed.
        const bool pogrubiona = b.begin().atEnd() ? b.charFormat().fontWeight() >= QFont::Bold
                                                   : b.begin().fragment().charFormat().fontWeight() >= QFont::Bold;
        w << (pogrubiona ? QStringLiteral("B:") : QStringLiteral("N:")) + b.text();
    }
    return w;
}

// Runs two visits, one with the fields filled and one nearly empty, through LinieHistorii with and
// without the dictionary flag. The whole list is compared, so a line that is extra, lacking or out
// of order fails as well as a wrong text.
TEST(HistoriaWizyt, LinieJednejWizyty)
{
    WizytaHistorii pelna;
    pelna.Data = T("2026-03-01 10:30:00");
    pelna.Nazwa = QStringLiteral("Porada");
    pelna.Opis = QStringLiteral("  Kaszel od tygodnia \r\n");
    pelna.Zalecenia = QStringLiteral("Syrop");
    pelna.NotatkiPriv = QStringLiteral("prywatne");
    pelna.Rozpoznanie = QStringLiteral("J45");
    pelna.RozpoznaniaUser = QStringLiteral("astma");
    // Blank prescriptions lie between and after filled ones. The expected lines skip them without
    // numbering the rest, so "Rp. 3" directly follows "Rp. 1" under the same "Recepta" heading.
    pelna.Recepty = QStringList{QStringLiteral("Rp. 1"), QString(), QStringLiteral("Rp. 3"), QString()};
    WizytaHistorii pusta;
    pusta.Data = T("2026-03-09 10:30:00");
    pusta.Nazwa = QStringLiteral("Kontrola");
    pusta.Recepty = QStringList{QString(), QString(), QString(), QString()};
    // The current time is passed in, which keeps the day counts fixed: from 1 March 10:30 to 10
    // March 10:30 is 9 days, and from 9 March it is 1.
    const QDateTime teraz = T("2026-03-10 10:30:00");
    const QStringList kody{QStringLiteral("J00"), QStringLiteral("I10")};

    // In the visit window the visit's own J45 comes first and the passed codes follow, giving
    // "J45, J00, I10". The dictionary ignores those codes and uses the singular label. An empty
    // description still yields an "N:" line, while other empty fields yield none. The member w is
    // a reference, so both visits must outlive the table.
    const struct {
        const char* opis;
        const WizytaHistorii& w;
        QStringList kody;
        bool slownik;
        QStringList linie;
    } przypadki[] = {
        {"pełna, okno wizyty", pelna, kody, false,
         {"B:01-03-2026 Porada", "B:9 dni temu", "N:Kaszel od tygodnia", "N:Syrop", "N:prywatne",
          "N:Rozpoznania: J45, J00, I10", "N:Rozpoznania kliniczne: astma", "N:Recepta\nRp. 1", "N:Recepta\nRp. 3",
          "N:==="}},
        {"pełna, słownik", pelna, kody, true,
         {"B:01-03-2026 Porada", "B:9 dni temu", "N:Kaszel od tygodnia", "N:Syrop", "N:prywatne",
          "N:Rozpoznanie: J45", "N:Rozpoznanie kliniczne: astma", "N:Recepta\nRp. 1", "N:Recepta\nRp. 3", "N:==="}},
        {"pusta z kodami, okno wizyty", pusta, kody, false,
         {"B:09-03-2026 Kontrola", "B:1 dni temu", "N:", "N:Rozpoznania: J00, I10", "N:==="}},
        {"pusta z kodami, słownik", pusta, kody, true, {"B:09-03-2026 Kontrola", "B:1 dni temu", "N:", "N:==="}},
        {"pusta bez kodów", pusta, {}, false, {"B:09-03-2026 Kontrola", "B:1 dni temu", "N:", "N:==="}},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(Linie(LinieHistorii(p.w, p.kody, p.slownik, teraz)), p.linie) << p.opis;

    // A stored form text becomes its labelled lines, not the raw name/value text.
    WizytaHistorii formularz = pusta;
    mir::RaportForm f;
    mir::DodajPoleRaportu(f, QStringLiteral("FORM_TYPE"), QStringLiteral("FORM_OPIS2"));
    mir::DodajPoleRaportu(f, QStringLiteral("MemoOpisBadPod"), QStringLiteral("ból głowy"));
    formularz.Opis = mir::ZamienRaportNaTekst(f);
    // Index 2 is the description, after the heading and the day count. value() returns a default
    // entry if the list is shorter, so a lost line shows up as a failed expectation and not as an
    // out-of-range access.
    const QString opis = LinieHistorii(formularz, {}, false, teraz).value(2).Tekst;
    EXPECT_TRUE(opis.contains(QStringLiteral("ból głowy"))) << opis.toStdString();
    EXPECT_FALSE(opis.contains(QStringLiteral("FORM_TYPE"))) << opis.toStdString();
}

// Checks DniMiedzy against an independent calculation by Python's dateutil. It needs python3 with
// that package on the machine; without them the program returns an error code and the test fails
// rather than being skipped.
TEST(HistoriaWizyt, DniSprawdzoneZDateutil)
{
    // The pairs sit on the edges of day counting: both ends of one day, two seconds across
    // midnight, one second short of 24 hours, the weekends when European clocks change, a leap
    // day, a year's end, a reversed pair and a ten-year span.
    const char* pary[][2] = {
        {"2026-03-10 00:00:00", "2026-03-10 23:59:59"}, {"2026-03-09 23:59:59", "2026-03-10 00:00:01"},
        {"2026-03-09 08:00:00", "2026-03-10 08:00:00"}, {"2026-03-09 08:00:01", "2026-03-10 08:00:00"},
        {"2026-03-28 12:00:00", "2026-03-30 11:59:59"}, {"2026-10-24 12:00:00", "2026-10-26 12:00:00"},
        {"2024-02-28 06:00:00", "2024-03-01 06:00:00"}, {"2025-12-31 23:00:00", "2026-01-01 01:00:00"},
        {"2026-03-12 00:00:00", "2026-03-10 00:00:00"}, {"2016-05-01 10:00:00", "2026-05-01 09:59:00"},
    };
    // The rule yields the start and then one moment per day up to and including the end, hence the
    // minus one. From 08:00:00 to 08:00:00 the next day there are two moments, so 1 day; starting
    // at 08:00:01 leaves one moment, so 0. Sorting makes a reversed pair count the same.
    QStringList argumenty{QStringLiteral("-c"),
                          QStringLiteral("import sys\n"
                                         "from dateutil import parser, rrule\n"
                                         "a = sys.argv[1:]\n"
                                         "for x, y in zip(a[0::2], a[1::2]):\n"
                                         "    p, k = sorted([parser.parse(x), parser.parse(y)])\n"
                                         "    print(rrule.rrule(rrule.DAILY, dtstart=p, until=k).count() - 1)\n")};
    QStringList nasze;
    // One loop fills both the script's arguments and our own results, so the printed lines and the
    // expected list stay in the same order.
    for (const auto& p : pary) {
        argumenty << QString::fromLatin1(p[0]) << QString::fromLatin1(p[1]);
        nasze << QString::number(DniMiedzy(T(p[0]), T(p[1])));
    }
    const wspolne::WynikProgramu w = wspolne::Uruchom(QStringLiteral("python3"), argumenty);
    ASSERT_EQ(w.kod, 0) << w.bledy.toStdString();
    EXPECT_EQ(QString::fromUtf8(w.wyjscie).split(QLatin1Char('\n'), Qt::SkipEmptyParts), nasze);
    // The first four results are also pinned as literals, so agreement between two equally wrong
    // calculations would not pass. Two seconds across midnight count 0, a full 24 hours count 1,
    // and one second less counts 0.
    EXPECT_EQ(nasze.mid(0, 4), (QStringList{"0", "0", "1", "0"}));
}

// Takes the dialog's history panel through collapsed, filled and collapsed again, without a
// database or a visit window.
TEST(HistoriaWizyt, PanelSlownika)
{
    TFormSlownikWybor s;
    // Minimum and maximum are read together because equal values mean a fixed width: 10 when
    // collapsed and 230 when open.
    auto szerokosc = [&s] {
        return std::make_pair(s.PanelHistoria->minimumWidth(), s.PanelHistoria->maximumWidth());
    };
    EXPECT_EQ(szerokosc(), std::make_pair(10, 10));
    // The dialog itself is not shown in this test, so isVisible() would be false in either state.
    // isVisibleTo() tells whether the pane would appear if the dialog were shown.
    EXPECT_FALSE(s.RichEdit1->isVisibleTo(&s));
    // The second entry carries markup and a line feed. It must reach the pane as literal
    // characters and become two paragraphs, both in normal weight.
    QList<uslugi::LiniaHistorii> linie{{true, QStringLiteral("01-03-2026 Porada")},
                                       {false, QStringLiteral("<img src=x> Recepta\nRp. 1")}};
    // Text from an earlier patient must be replaced, not added to; the exact list compared below
    // would reveal a leftover paragraph.
    s.RichEdit1->setPlainText(QStringLiteral("poprzednia"));
    s.PokazHistorieWizyt(linie);
    EXPECT_EQ(szerokosc(), std::make_pair(230, 230));
    EXPECT_TRUE(s.RichEdit1->isVisibleTo(&s));
    EXPECT_EQ(Linie(s.RichEdit1), (QStringList{"B:01-03-2026 Porada", "N:<img src=x> Recepta", "N:Rp. 1"}));
    // Inserting text moves an editing cursor to the end. Position 0 means the pane is left at its
    // beginning, where the newest visit stands.
    EXPECT_EQ(s.RichEdit1->textCursor().position(), 0);
    s.ZwinPanelHistorii();
    EXPECT_EQ(szerokosc(), std::make_pair(10, 10));
    EXPECT_FALSE(s.RichEdit1->isVisibleTo(&s));
}

class HistoriaOkna : public OknoWizytyTestowe {
protected:
    // Writes straight to the table, past the window. It has to run before Edytuj or Nowa, because
    // the history is read while the window is being prepared.
    void Rozpoznanie(int wizyta, const char* kod)
    {
        E(QStringLiteral("insert into procedury (IDPAC_PROC, ID_PROC_WIZYTA, typ_proc, kod_procedury, nazwa_proc,"
                         " ZMStatus) values (1, ?, 1000, ?, 'rozpoznanie', 0)"),
          {wizyta, QString::fromLatin1(kod)});
    }
    // Picks the visit headings out of the bold lines. The dash after two digits matters: "B:10 dni
    // temu" also starts with two digits, but "B:01-03-2026 Porada" is the one wanted.
    QStringList Naglowki(const QTextEdit* e) const
    {
        return Linie(e).filter(QRegularExpression(QStringLiteral("^B:\\d\\d-")));
    }
};

TEST_F(HistoriaOkna, PanelOknaIPanelSlownika)
{
    const int pierwsza = Wizyta(QStringLiteral("2026-03-01"));
    Wizyta(QStringLiteral("2026-03-05"), Lekarz, QStringLiteral("Kontrola"));
    // The visit's own diagnosis is emptied, so the codes in the "Rozpoznania" line can come from
    // nowhere but the two rows added next. I10 is stored first, yet the expected line names J00
    // first.
    E("update wizyty set OPIS = 'Kaszel', ZALECENIA = 'Syrop', rozpoznanie = '' where IDWIZYTY = ?", {pierwsza});
    Rozpoznanie(pierwsza, "I10");
    Rozpoznanie(pierwsza, "J00");
    const int trzecia = Wizyta(QStringLiteral("2026-03-10"));
    // Replaces the window's clock before it is opened. From 1 March at midnight to 11 March at
    // noon is 10 full days, the count expected below.
    okno->Teraz = [] { return T("2026-03-11 12:00:00"); };

    // An edited visit shows all but itself, newest first; the codes only in the visit window's pane.
    Edytuj(trzecia);
    EXPECT_EQ(Naglowki(okno->RichEdit1), (QStringList{"B:05-03-2026 Kontrola", "B:01-03-2026 Porada"}));
    const QStringList okna = Linie(okno->RichEdit1);
    EXPECT_TRUE(okna.contains(QStringLiteral("N:Rozpoznania: J00, I10"))) << okna.join('|').toStdString();
    EXPECT_TRUE(okna.contains(QStringLiteral("B:10 dni temu")));
    EXPECT_TRUE(okna.contains(QStringLiteral("N:Kaszel")));
    // The dictionary dialog is a fake that keeps the lines handed to it, so its history can be
    // compared without any widget.
    const QStringList slownika = Linie(uslugi.wizyty.formSlownikWybor.historia);
    // The stem "Rozpozna" matches both the singular and the plural label. With the visit's own
    // diagnosis empty and the codes left out, no such line may remain.
    EXPECT_EQ(slownika.filter(QStringLiteral("Rozpozna")), QStringList());
    EXPECT_EQ(slownika.filter(QRegularExpression(QStringLiteral("^B:\\d\\d-"))),
              (QStringList{"B:05-03-2026 Kontrola", "B:01-03-2026 Porada"}));
    EXPECT_EQ(okno->RichEdit1->textCursor().position(), 0);

    // A new visit shows every visit.
    Nowa();
    // An unsaved visit has no stored row to leave out, so the visit of 10 March, hidden while it
    // was being edited, is counted too.
    EXPECT_EQ(Naglowki(okno->RichEdit1).size(), 3);

    // The only visit: both panes empty.
    E("delete from wizyty where IDWIZYTY <> ?", {trzecia});
    // Both panes still hold the headings of the previous showing, so this also checks that an
    // empty history clears them.
    Edytuj(trzecia);
    EXPECT_EQ(okno->RichEdit1->toPlainText(), QString());
    EXPECT_TRUE(uslugi.wizyty.formSlownikWybor.historia.isEmpty());
}

// The fixture gives Lekarz and LekarzDrugi the same TYP and Inny another. With "T" the history
// keeps visits from stations of the same type, including the second doctor's, and drops
// "Kosmetyka"; with "N" it shows all three earlier visits.
TEST_F(HistoriaOkna, WizytyGrupyStanowiska)
{
    const int swoja = Wizyta(QStringLiteral("2026-03-01"), Lekarz);
    Wizyta(QStringLiteral("2026-03-02"), LekarzDrugi, QStringLiteral("Z drugiego"));
    Wizyta(QStringLiteral("2026-03-03"), Inny, QStringLiteral("Kosmetyka"));
    const int ta = Wizyta(QStringLiteral("2026-03-10"), Lekarz);
    Q_UNUSED(swoja);
    const struct {
        const char* wartosc;
        QStringList naglowki;
    } przypadki[] = {
        {"N", {"B:03-03-2026 Kosmetyka", "B:02-03-2026 Z drugiego", "B:01-03-2026 Porada"}},
        {"T", {"B:02-03-2026 Z drugiego", "B:01-03-2026 Porada"}},
    };
    for (const auto& p : przypadki) {
        // Set before Edytuj, since the choice of visits is made while the window is prepared and a
        // later change would leave the pane as it was.
        TylkoWizytyGrupy = QString::fromLatin1(p.wartosc);
        Edytuj(ta);
        EXPECT_EQ(Naglowki(okno->RichEdit1), p.naglowki) << p.wartosc;
    }
}

// The day counts come from the real clock: run in a child under faketime a little before and a little after
// midnight (MIR_HISTORIA_TERAZ). CTest also has an entry per moment.
TEST_F(HistoriaOkna, ZegarOPolnocy)
{
    // The parent process does no checking of its own: it starts this same test again under a
    // shifted clock and returns. The child passes this block and runs the body below.
    if (!wspolne::JestemDzieckiemTestu()) {
        // Empty means both moments are run. When the variable names one of them, just that child
        // is started.
        const QByteArray jeden = qgetenv("MIR_HISTORIA_TERAZ");
        for (const char* chwila : {"2026-03-10 23:58:00", "2026-03-11 00:02:00"})
            if (jeden.isEmpty() || jeden == chwila) {
                SCOPED_TRACE(chwila);
                // The moment is handed over twice, to faketime as the clock and in the environment
                // as text, so the child can compare the two. The fixed zone keeps midnight in the
                // same place on any machine.
                wspolne::UruchomTenTestPod({QStringLiteral("env"), QStringLiteral("TZ=Europe/Warsaw"),
                                            QStringLiteral("faketime"), QString::fromLatin1(chwila)},
                                           {QStringLiteral("MIR_HISTORIA_TERAZ=") + QString::fromLatin1(chwila)});
            }
        return;
    }
    const QByteArray teraz = qgetenv("MIR_HISTORIA_TERAZ");
    const QDateTime zegar = QDateTime::currentDateTime();
    // Two minutes allow for the child's start and the building of the window. Without a shifted
    // clock the difference would be far larger, and the day counts below would no longer be tested
    // near midnight.
    ASSERT_LT(std::abs(zegar.secsTo(T(teraz.constData()))), 120) << "faketime is not in force";
    // Visits a few minutes before now, yesterday before now's time, and yesterday just after it.
    Wizyta(zegar.addSecs(-300).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")), Lekarz, QStringLiteral("Chwila"));
    Wizyta(zegar.addDays(-1).addSecs(-60).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")), Lekarz,
           QStringLiteral("Wczoraj"));
    Wizyta(zegar.addDays(-1).addSecs(600).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")), Lekarz,
           QStringLiteral("Prawie doba"));
    Nowa();
    const QStringList l = Linie(okno->RichEdit1).filter(QStringLiteral(" dni temu"));
    // Newest first the visits are "Chwila", "Prawie doba" and "Wczoraj", which gives 0, 0 and 1.
    EXPECT_EQ(l, (QStringList{"B:0 dni temu", "B:0 dni temu", "B:1 dni temu"})) << zegar.toString().toStdString();
}

TEST_F(HistoriaOkna, EdycjaPacjentaNaglowekIOstrzezeniePesel)
{
    const int ta = Wizyta(QStringLiteral("2026-03-10"));
    Edytuj(ta);
    ASSERT_NE(okno->Button1, nullptr);
    EXPECT_EQ(okno->Button1->text(), QStringLiteral("Edytuj"));
    auto& osoba = uslugi.pacjenci.formOsoba;
    QString nowyPesel;
    QString noweNazwisko = QStringLiteral("Nowak");
    // Stands in for the user in the patient form: when the form is shown, the row is edited and
    // posted through the window's own query. The two strings are captured by reference, so values
    // assigned later are used at the next click.
    osoba.przyPokaz = [&] {
        mir::TADOQuery& p = dm.ADOQPacjenci;
        p.Edit();
        p.FieldByName(QStringLiteral("pesel")).SetAsString(nowyPesel);
        p.FieldByName(QStringLiteral("NAZWISKO")).SetAsString(noweNazwisko);
        p.Post();
    };
    const QString ostrzezenie =
        QStringLiteral("Uwaga! Zmieniono numer PESEL. Zmiana powoduje zmianę hasła do szyfrowania załączników!");
    Ust.TeleWizytaCheckBoxPDFProtected = true;
    // The rows build on one another, as the PESEL written by one is the old number for the next.
    // The third row warns and raises the flag; the fourth changes the number again with the flag
    // still up and gets no second warning. The last appends a letter to the number before it,
    // which counts as a change.
    const struct {
        const char* opis;
        bool ustawienie, emailPrzygotowany;
        const char* pesel;
        bool ostrzega;
    } przypadki[] = {
        {"bez zmiany", true, true, "80010112345", false},
        {"zmiana przed przygotowaniem e-maila", true, false, "80010112345", false},
        {"zmiana po przygotowaniu e-maila", true, true, "80010154321", true},
        {"druga zmiana bez nowego e-maila", true, false, "80010111111", false},
        {"ustawienie wyłączone", false, true, "80010122222", false},
        {"tylko wielkość liter", true, true, "80010122222a", true},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        Ust.TeleWizytaCheckBoxPDFProtected = p.ustawienie;
        // An e-mail prepared in this showing clears the flag; the flag set means it is already to be redone.
        if (p.emailPrzygotowany)
            okno->EmailDoPrzygotowania = false;
        // The flag's earlier value is kept because a warning may raise it but an edit without one
        // must not lower it.
        const bool przed = okno->EmailDoPrzygotowania;
        nowyPesel = QString::fromLatin1(p.pesel);
        komunikaty.pokazane.clear();
        okno->Button1->click();
        EXPECT_EQ(komunikaty.pokazane, p.ostrzega ? QStringList{ostrzezenie} : QStringList());
        EXPECT_EQ(okno->EmailDoPrzygotowania, przed || p.ostrzega);
    }
    EXPECT_TRUE(uslugi.wywolania.contains(QStringLiteral("TFormOsoba::Przygotuj(false,*)")));
    EXPECT_TRUE(uslugi.wywolania.contains(QStringLiteral("TFormOsoba::Pokaz(%1)").arg(ta)));

    // The header is rebuilt from the row as it now stands, every value escaped.
    noweNazwisko = QStringLiteral("<b>Nowak</b> & syn");
    okno->Button1->click();
    EXPECT_TRUE(okno->NaglowekPacjenta.contains(QStringLiteral("&lt;b&gt;Nowak&lt;/b&gt; &amp; syn Anna (")))
        << okno->NaglowekPacjenta.toStdString();
    EXPECT_FALSE(okno->NaglowekPacjenta.contains(QStringLiteral("<b>Nowak")));
    EXPECT_TRUE(okno->NaglowekPacjenta.contains(QStringLiteral("PESEL: 80010122222a")));
    EXPECT_TRUE(okno->NaglowekPacjenta.contains(QStringLiteral("anna@example.com")));
    EXPECT_TRUE(okno->HTMLabelDanePacjenta->text().contains(QStringLiteral("&lt;b&gt;Nowak")));
    // The bare-years form of the age.
    const int lata = QDate(1980, 1, 1).daysTo(QDate::currentDate()) / 366;
    EXPECT_TRUE(okno->NaglowekPacjenta.contains(QRegularExpression(QStringLiteral("syn Anna \\((%1|%2)\\)")
                                                                       .arg(lata)
                                                                       .arg(lata + 1))))
        << okno->NaglowekPacjenta.toStdString();
}

TEST_F(HistoriaOkna, ZamknijPoZapisie)
{
    const int ta = Wizyta(QStringLiteral("2026-03-10"));
    // Any question about unsaved changes is answered No, so closing drops the later edit instead
    // of storing it.
    okno->Pytanie = [](const QString&, const QString&) { return int(QMessageBox::No); };
    const struct {
        const char* opis;
        bool zapis;
        int wynik;
    } przypadki[] = {{"bez zapisu", false, QDialog::Rejected}, {"po zapisie", true, QDialog::Accepted}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        Edytuj(ta);
        okno->MemoZalecenia->setPlainText(QStringLiteral("zapisane"));
        if (p.zapis) {
            ASSERT_TRUE(okno->ZapiszDane());
        }
        // A later edit that is not saved on closing.
        okno->MemoZalecenia->setPlainText(QStringLiteral("porzucone"));
        // The value is neither Rejected nor Accepted, so the result read afterwards must have been
        // set by this click and cannot be left from the previous pass.
        okno->setResult(-1);
        okno->ButtonZamknij->click();
        EXPECT_EQ(okno->result(), p.wynik);
    }
    // The text in the database comes from the explicit save of the second pass; the text typed
    // after it was discarded on closing.
    EXPECT_EQ(W(QStringLiteral("select ZALECENIA from wizyty where IDWIZYTY = ?"), {ta}).toString(),
              QStringLiteral("zapisane"));
}

}  // namespace
