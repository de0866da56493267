// The patient form on the offscreen platform over a real database: a new patient read back by the sqlcipher
// tool, an unchanged edit that leaves the row as it was, loading, card numbers, duplicate PESELs, the
// questions, the other identifier, closing, and the keyboard.
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>

#include <sqlcipher/sqlite3.h>

#include "common/FakeUslugi.h"
#include "common/ModalneOkno.h"
#include "common/SqlcipherCli.h"
#include "data/uslugi/Uslugi.h"
#include "data/stanowiska/Stanowiska.h"
#include "patients/BazaPacjentow.h"
#include "patients/ui/TFormOsoba.h"
#include "shell/Globalne.h"
#include "shell/Ustawienia.h"

using pacjenci_test::BazaPacjentow;

namespace {

// Drives TFormOsoba over a real SQLCipher database and compares the kartoteka rows with what was
// typed. Nowy and Edytuj open ADOQPacjenci and hand it to Przygotuj; a test then fills the
// controls and calls ZapiszDane, or runs the form modally with Pokaz. Messages and questions are
// collected by two callbacks instead of being shown, and questions are answered from the
// odpowiedzi queue. The result code, TrybNowy and the identifiers left in the form tell a finished
// save from a refused one. One form serves a whole test, so loops clear the collected texts
// themselves.
const QString kPesel = QStringLiteral("44051401359");      // 14-05-1944, male
// A PESEL opens with year, month and day, and its tenth digit gives the sex, odd for a man: 4
// here, 5 in kPesel. The last digit is a check digit, so tests get an invalid number by changing
// it or by keeping ten characters.
const QString kPeselK = QStringLiteral("81030512347");     // 05-03-1981, female
const QString kLista = QStringLiteral("select * from kartoteka where archiwum=0 order by nazwisko, imie");
const QString kBladZapisu = QStringLiteral("Wystąpił błąd w zapisie danych.");

class FormOsobaTest : public BazaPacjentow {
protected:
    void SetUp() override
    {
        BazaPacjentow::SetUp();
        // A failed ASSERT in the base SetUp leaves that function alone, not this one. Without the
        // return, the code below would go on with a database that may not be open.
        if (HasFatalFailure())
            return;
        // These two towns are what the form's town list is filled from, hence the count of 2 in
        // the tests.
        uslugi.wizyty.formSlownikWybor.slowniki.insert(QStringLiteral("PAC_MSC"),
                                                       {QStringLiteral("Kraków"), QStringLiteral("Wieliczka")});
        // The faked card form reports that it accepted the patient, which the card button test
        // needs to get as far as ShowModal.
        uslugi.pacjenci.formKartaStalego.wynikUstawPacjenta = true;
        // Both settings are globals shared by the whole test program, so their old values are kept
        // here and put back in TearDown.
        poprzedniaMiejscowosc = DomyslnaMiejscowosc;
        DomyslnaMiejscowosc = QStringLiteral("Kraków");
        poprzedniOddzial = Ust.OddzialNFZ;
        Ust.OddzialNFZ = QStringLiteral("06");
        form = std::make_unique<TFormOsoba>();
        form->Komunikat = [this](const QString& t) { komunikaty << t; };
        // Stores title and text as one string joined by "|", then takes the next queued answer.
        // With an empty queue it says Yes, so a test that queues nothing is not held up by a
        // question.
        form->Pytanie = [this](const QString& tytul, const QString& t) {
            pytania << tytul + QLatin1Char('|') + t;
            return odpowiedzi.isEmpty() ? QMessageBox::Yes : odpowiedzi.takeFirst();
        };
    }

    void TearDown() override
    {
        // The form was handed ADOQPacjenci, so it goes first and the query is closed after it.
        form.reset();
        dm->ADOQPacjenci.Close();
        DomyslnaMiejscowosc = poprzedniaMiejscowosc;
        Ust.OddzialNFZ = poprzedniOddzial;
        // Reset for each test, though one alone turns it on: a failed ASSERT there would otherwise
        // leave English labels for the tests that follow.
        WersjaIrlandzka = false;
        BazaPacjentow::TearDown();
    }

    // Opens the list of active patients and prepares the form for adding. Called again in the same
    // test, it starts the next patient on the same form.
    void Nowy()
    {
        dm->ADOQPacjenci.SetSQL(kLista);
        dm->ADOQPacjenci.Open();
        form->Przygotuj(true, dm->ADOQPacjenci);
    }

    // Opens a query holding the one card with this ID, so the row being edited is the current one.
    void Edytuj(int id)
    {
        dm->ADOQPacjenci.SetSQL(QStringLiteral("select * from kartoteka where IDKARTY=?"));
        dm->ADOQPacjenci.SetParams({id});
        dm->ADOQPacjenci.Open();
        form->Przygotuj(false, dm->ADOQPacjenci);
    }

    int Liczba() { return S(QStringLiteral("select count(*) from kartoteka")).toInt(); }
    // The name goes into the SQL as text, so an expression works too: quote(EMAIL) returns the
    // word NULL for a null and '' for an empty string, which a plain read would blur. Only the ID
    // is bound as a parameter.
    QVariant Kolumna(int id, const char* k)
    {
        return S(QStringLiteral("select %1 from kartoteka where IDKARTY=?").arg(QLatin1String(k)), {id});
    }

    FakeUslugi uslugi;
    std::unique_ptr<TFormOsoba> form;
    QStringList komunikaty, pytania;
    QList<QMessageBox::StandardButton> odpowiedzi;  // in order; then Yes
    QString poprzedniaMiejscowosc, poprzedniOddzial;
};

// ---- a new patient and an unchanged edit

TEST_F(FormOsobaTest, NewPatientIsStoredAsTypedOrTrimmedAndReadBackBySqlcipher)
{
    Nowy();
    EXPECT_EQ(form->EditAdres->currentText(), QStringLiteral("Kraków"));
    EXPECT_EQ(form->AdvEditOddzialNFZ->currentText(), QStringLiteral("06 - Małopolski"));
    EXPECT_EQ(form->EditAdres->count(), 2);
    form->Wypelnij({QStringLiteral("  Nowak "), QStringLiteral("Jan"), std::nullopt, QStringLiteral(" 600 100 200 "),
                    std::nullopt});
    // A valid number fills in the birth date and sex by itself: 440514 becomes 14-05-1944 and the
    // odd tenth digit gives M.
    form->EditPesel->setText(kPesel);
    EXPECT_EQ(form->AdvEditDataUrodzenia->text(), QStringLiteral("14-05-1944"));
    EXPECT_EQ(form->ComboBoxPlec->currentText(), QStringLiteral("M"));
    form->EditUlica->setText(QStringLiteral(" Długa "));
    form->EditKodPocztowy->setText(QStringLiteral(" 30-001"));
    form->AdvEditKredyt->setText(QStringLiteral("150"));
    form->MemoOpis->setPlainText(QStringLiteral("pierwsza\ndruga\n"));
    form->EditLeki->setPlainText(QStringLiteral("penicylina"));
    form->CheckBoxArchiwum->setChecked(true);
    form->ZapiszDane(form->ButtonZapisz);

    EXPECT_TRUE(komunikaty.isEmpty()) << komunikaty.join('\n').toStdString();
    EXPECT_EQ(form->result(), TFormOsoba::mrOk);
    const uslugi::WynikFormOsoba w = form->Wynik();
    // -1 means that no existing patient was found with this number.
    EXPECT_EQ(w.IdIstniejacejOsoby, -1);
    EXPECT_GT(w.IdOsoby, 0);
    // The result carries the name as typed, blanks included: "  Nowak ", a separating blank,
    // "Jan". The row itself gets the trimmed "Nowak".
    EXPECT_EQ(w.ZapisaneNazwiskoImie, QStringLiteral("  Nowak  Jan"));
    EXPECT_EQ(w.Telefon, QStringLiteral(" 600 100 200 "));
    EXPECT_FALSE(form->TrybNowy);

    // The form's connection is closed first, so the separate program reads the finished database
    // file.
    db().Close();
    // Reading through the command-line tool keeps the program's own data layer out of the check.
    // quote() makes blanks and nulls visible, and hex() keeps the line breaks of the notes from
    // splitting the output row.
    const wspolne::WynikProgramu r = wspolne::SqlcipherZKluczem(
        plik, Klucz(),
        "select IDKARTY, NAZWISKO, IMIE, PESEL, dataUrodzenia, plec, ADRES, ulica, quote(kodpocztowy), quote(TELEFON),"
        " KodKasyChorych, PREFIXKARTY, NRKARTY, KARTA, kredyt, Archiwum, inny_dokument_typ, quote(EMAIL),"
        " hex(NOTATKI) from kartoteka;\n");
    ASSERT_EQ(r.kod, 0) << r.bledy.toStdString();
    // The stored notes are a header and five named sections, each ended by a "#@#" line, with CRLF
    // line ends. Empty sections are written too, and the memo's "\n" has become "\r\n".
    const QString hex = QString::fromLatin1(
        QByteArray("FORM_TYPE\r\nFORM_OPIS\r\n#@#\r\nOPIS\r\npierwsza\r\ndruga\r\n#@#\r\nUWAGI\r\n\r\n#@#\r\n"
                   "CHOROBY\r\n\r\n#@#\r\nROZ\r\n\r\n#@#\r\nLEKI\r\npenicylina\r\n#@#\r\n")
            .toHex()
            .toUpper());
    // The postal code and phone keep their blanks, while surname and street are trimmed. Of "06 -
    // Małopolski" just the code is stored. The card was left blank, so it takes the surname's
    // first letter and, in an empty table, number 1: N-1.
    EXPECT_EQ(QString::fromUtf8(r.wyjscie).trimmed(),
              QStringLiteral("%1|Nowak|Jan|44051401359|14-05-1944|M|Kraków|Długa|' 30-001'|' 600 100 200 '|06|N|1|N-1|150|1|0|NULL|")
                      .arg(w.IdOsoby)
                  + hex);
}

// A row already in the form's shape goes through load and save unchanged, byte for byte.
TEST_F(FormOsobaTest, UnchangedEditLeavesTheRowAsItWas)
{
    // The row covers cases where a careless save would change something: blanks around the postal
    // code, CRLF inside the work data, seconds in DATAWPR, and card W-17, which must not be
    // reported as a duplicate of itself.
    const int id = Pacjent({{"NAZWISKO", "Kowalska"},
                            {"IMIE", "Anna"},
                            {"PESEL", kPeselK},
                            {"dataUrodzenia", "05-03-1981"},
                            {"plec", "K"},
                            {"ADRES", "Wieliczka"},
                            {"ulica", "Krótka"},
                            {"ulicanumer", "3a"},
                            {"kodpocztowy", " 32-020 "},
                            {"panstwo", "Polska"},
                            {"TELEFON", "+48 600"},
                            {"EMAIL", "a@b.pl"},
                            {"GRUPA", "ZOZ 1"},
                            {"ubez_rodzaj", "emeryt"},
                            {"KodKasyChorych", "06"},
                            {"PREFIXKARTY", "W"},
                            {"NRKARTY", 17},
                            {"KARTA", "W-17"},
                            {"LekarzProwadzacy", "Poradnia"},
                            {"kredyt", 0},
                            {"Archiwum", 0},
                            {"PRACA_DANE", "Huta\r\nWydział 2"},
                            {"PRACA_DZIAL", "Walcownia A"},
                            {"PRACA_STANOWISKO", "Operator"},
                            {"dokument", "ABC 123"},
                            {"inny_dokument_typ", 5},
                            {"inny_dokument_panstwo", "Niemcy"},
                            {"inny_dokument_numer", "P123"},
                            {"operator", "dr Lis"},
                            {"DATAWPR", "2020-02-03 10:11:12"},
                            {"NOTATKI", TekstSekcji({QStringLiteral("linia 1\r\nlinia 2"), QStringLiteral("u"),
                                                     QStringLiteral("odra"), QStringLiteral("J00"), QString()})}});
    const QStringList przed = Wiersz(id);
    Edytuj(id);
    EXPECT_EQ(form->LabelWprOperator->text(), QStringLiteral("dr Lis"));
    // The label shows the time to the minute, yet the row must keep 10:11:12, so the label cannot
    // be the source for saving.
    EXPECT_EQ(form->LabelWprData->text(), QStringLiteral("2020-02-03  10:11"));
    EXPECT_EQ(form->LabelOpis->text(), QStringLiteral("  Ostatnia wizyta: {brak wizyt}"));
    // A stored kind other than 0 ticks the box on loading.
    EXPECT_TRUE(form->CheckBoxInnyIdentyfikator->isChecked());
    form->ZapiszDane(form->ButtonZapisz);
    EXPECT_TRUE(komunikaty.isEmpty()) << komunikaty.join('\n').toStdString();
    EXPECT_EQ(form->result(), TFormOsoba::mrOk);
    // Compares the row read before the form was opened with the row after the save, so a change to
    // a column the form does not show would be caught too.
    EXPECT_EQ(Wiersz(id), przed);
}

// ---- loading

TEST_F(FormOsobaTest, LoadingShowsStoredValuesTheFormsWay)
{
    // One loading case: the columns to store, a function that reads the control of interest, and
    // the text it should give.
    struct Przypadek {
        const char* opis;
        std::vector<std::pair<QString, QVariant>> kolumny;
        std::function<QString(TFormOsoba&)> kontrolka;
        QString widok;
    };
    // A known two-digit code is shown with its region's name. "7" and "99" match no entry and
    // appear as stored, so opening a card does not alter a code it cannot name.
    const auto nfz = [](TFormOsoba& f) { return f.AdvEditOddzialNFZ->currentText(); };
    const QString stara = QStringLiteral("Stara notatka\r\ndruga linia");
    const Przypadek przypadki[] = {
        {"plain notes", {{"NOTATKI", stara}}, [](TFormOsoba& f) { return f.MemoOpis->toPlainText(); },
         QStringLiteral("Stara notatka\ndruga linia")},
        {"plain notes: other tabs", {{"NOTATKI", stara}},
         [](TFormOsoba& f) {
             // Notes without section headers go wholly into the description. A tab whose memo has
             // text is marked " (...)", so here only the first one is.
             QStringList t;
             for (int i = 0; i < 4; ++i)
                 t << f.PageControl->tabText(i);
             return t.join('|') + QLatin1Char('|') + f.EditRozpoznania->toPlainText();
         },
         QStringLiteral("Opis (...)|Rozpoznania|Przebyte choroby|Uczulenia na leki|")},
        {"NFZ 07", {{"KodKasyChorych", "07"}}, nfz, QStringLiteral("07 - Mazowiecki")},
        {"NFZ 7", {{"KodKasyChorych", "7"}}, nfz, QStringLiteral("7")},
        {"NFZ 99", {{"KodKasyChorych", "99"}}, nfz, QStringLiteral("99")},
        {"card 0", {{"PREFIXKARTY", "A"}, {"NRKARTY", 0}}, [](TFormOsoba& f) { return f.AdvEditNumer->text(); }, QString()},
        {"card 5", {{"PREFIXKARTY", "A"}, {"NRKARTY", 5}}, [](TFormOsoba& f) { return f.AdvEditNumer->text(); },
         QStringLiteral("5")},
        {"four blanks", {{"PRACA_DZIAL", "Dział    Kadr"}}, [](TFormOsoba& f) { return f.EditPracaDzial->text(); },
         QStringLiteral("Dział  Kadr")},
        {"PESEL over stored date and sex",
         {{"PESEL", kPesel}, {"dataUrodzenia", "01-01-2000"}, {"plec", "K"}},
         [](TFormOsoba& f) {
             // A valid PESEL wins over the stored values: 01-01-2000 and K give way to 14-05-1944
             // and M.
             return f.AdvEditDataUrodzenia->text() + QLatin1Char('|') + f.ComboBoxPlec->currentText() + QLatin1Char('|')
                 + (f.LabelBladPesel->isHidden() ? QStringLiteral("ok") : QStringLiteral("blad"));
         },
         QStringLiteral("14-05-1944|M|ok")},
        {"invalid PESEL keeps stored date",
         {{"PESEL", "44051401358"}, {"dataUrodzenia", "01-01-2000"}, {"plec", "K"}},
         [](TFormOsoba& f) {
             // 44051401358 differs from kPesel in the check digit, 8 for 9. The number then says
             // nothing reliable, so the stored date and sex stay and the error label appears.
             return f.AdvEditDataUrodzenia->text() + QLatin1Char('|') + f.ComboBoxPlec->currentText() + QLatin1Char('|')
                 + (f.LabelBladPesel->isHidden() ? QStringLiteral("ok") : QStringLiteral("blad"));
         },
         QStringLiteral("01-01-2000|K|blad")},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        // The table is const, so a copy gets the surname that each test patient is given.
        auto kolumny = p.kolumny;
        kolumny.insert(kolumny.begin(), {QStringLiteral("NAZWISKO"), QStringLiteral("Test")});
        const int id = Pacjent(kolumny);
        Edytuj(id);
        EXPECT_EQ(p.kontrolka(*form), p.widok);
    }
}

// Notes stored as plain text (as imports leave them) are shown as the description and stay as stored when the
// card is saved without touching them; edited, they are stored as the card's sections.
TEST_F(FormOsobaTest, PlainNotesStayAsStoredUntilTheUserEditsThem)
{
    // The text ends in a line break and has no section headers, two things that a save through the
    // memo could easily change.
    const int id = Pacjent({{"NAZWISKO", "Test"}, {"PESEL", kPesel}, {"NOTATKI", "Stara notatka\r\ndruga linia\r\n"}});
    Edytuj(id);
    form->EditTel->setText(QStringLiteral("600 100 200"));
    form->ZapiszDane(form->ButtonZapisz);
    ASSERT_TRUE(komunikaty.isEmpty()) << komunikaty.join('\n').toStdString();
    // Another field was edited and the save went through, but the notes were not touched, so they
    // keep their plain form to the last line break.
    EXPECT_EQ(Kolumna(id, "NOTATKI").toString(), QStringLiteral("Stara notatka\r\ndruga linia\r\n"));
    EXPECT_EQ(Kolumna(id, "TELEFON").toString(), QStringLiteral("600 100 200"));

    Edytuj(id);
    // Editing any one memo is enough to bring in the sectioned form. The old text must then move
    // into the OPIS section and not be lost.
    form->EditLeki->setPlainText(QStringLiteral("penicylina"));
    form->ZapiszDane(form->ButtonZapisz);
    ASSERT_TRUE(komunikaty.isEmpty()) << komunikaty.join('\n').toStdString();
    const QString n = Kolumna(id, "NOTATKI").toString();
    EXPECT_TRUE(n.startsWith(QStringLiteral("FORM_TYPE\r\nFORM_OPIS\r\n#@#\r\nOPIS\r\nStara notatka")))
        << n.toStdString();
    EXPECT_TRUE(SekcjeZTekstu(n).Opis.startsWith(QStringLiteral("Stara notatka"))) << n.toStdString();
    EXPECT_EQ(SekcjeZTekstu(n).Leki.trimmed(), QStringLiteral("penicylina"));
}

TEST_F(FormOsobaTest, NewPatientTwiceKeepsTheTownListAndWithoutADefaultStoresNoReminder)
{
    Nowy();
    // Ends the first showing without a save, so the second Nowy meets a form whose town list is
    // already filled.
    form->done(TFormOsoba::mrCancel);
    uslugi.wywolania.clear();
    // Cleared before the next Nowy, since preparing the form is when the default town is put into
    // the field.
    DomyslnaMiejscowosc.clear();
    Nowy();
    // The town list is read from the dictionary once per form; the two entries counted below are
    // still those of the first opening.
    EXPECT_TRUE(uslugi.Wywolania(QStringLiteral("TFormSlownikWybor::")).isEmpty());
    EXPECT_EQ(form->EditAdres->count(), 2);
    EXPECT_EQ(form->EditAdres->currentText(), QString());
    EXPECT_EQ(form->EditAdres->lineEdit()->placeholderText(),
              QStringLiteral("[Wypełnij pole domyślna miejscowość w ustawieniach programu]"));
    form->LENazwisko->setText(QStringLiteral("Nowak"));
    form->EditPesel->setText(kPesel);
    form->ZapiszDane(form->ButtonZapisz);
    ASSERT_EQ(Liczba(), 1);
    // The reminder is placeholder text, not content, so the field counts as empty and NULL is
    // stored. Set as ordinary text, it would end up as the patient's town.
    EXPECT_TRUE(S(QStringLiteral("select ADRES from kartoteka")).isNull());
}

// ---- card numbers

TEST_F(FormOsobaTest, CardNumbers)
{
    // The highest numbers before the table runs are K-7 and ł-2, and the bare number 30 is taken.
    Pacjent({{"NAZWISKO", "Kos"}, {"PREFIXKARTY", "K"}, {"NRKARTY", 7}});
    Pacjent({{"NAZWISKO", "Łąka"}, {"PREFIXKARTY", "ł"}, {"NRKARTY", 2}});
    Pacjent({{"NAZWISKO", "Bez"}, {"NRKARTY", 30}});
    struct Przypadek {
        const char* nazwisko;
        const char* prefiks;
        const char* numer;
        bool zapisany;
        const char* karta;
        QString komunikat;
    };
    // With no prefix and no number, the prefix comes from the surname and the number is the
    // highest one plus 1: "kowal" becomes "Kowal" and gets K-8, while "łoś" keeps its small letter
    // and gets ł-3. A typed prefix alone means number 0, so the first A-0 is stored and the second
    // refused. A number alone is a card without a prefix: 12 is free, 30 is not. The rows depend
    // on this order.
    const Przypadek przypadki[] = {
        {"kowal", "", "", true, "K-8", {}},
        {"łoś", "", "", true, "ł-3", {}},
        {"Adam", "A", "", true, "A-0", {}},
        {"Adamska", "A", "", false, nullptr, QStringLiteral("Osoba o takim numerze karty: A-0 jest już w bazie!")},
        {"Dwunasty", "", "12", true, "12", {}},
        {"Trzydziesty", "", "30", false, nullptr, QStringLiteral("Osoba o takim numerze karty: 30 jest już w bazie!")},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwisko);
        komunikaty.clear();
        const int przed = Liczba();
        Nowy();
        form->LENazwisko->setText(QString::fromUtf8(p.nazwisko));
        form->EditPesel->setText(kPeselK.left(10));  // no duplicate check, no questions
        form->AdvEditPrefiks->setText(QString::fromUtf8(p.prefiks));
        form->AdvEditNumer->setText(QString::fromUtf8(p.numer));
        form->ZapiszDane(form->ButtonZapisz);
        EXPECT_EQ(Liczba(), przed + (p.zapisany ? 1 : 0));
        if (p.zapisany) {
            EXPECT_TRUE(komunikaty.isEmpty()) << komunikaty.join('\n').toStdString();
            EXPECT_EQ(Kolumna(form->IdOsoby, "KARTA").toString(), QString::fromUtf8(p.karta));
            EXPECT_EQ(form->result(), TFormOsoba::mrOk);
        } else {
            EXPECT_EQ(komunikaty, QStringList{p.komunikat});
            // The "Adam" row ended with mrOk on this same form, so 0 also shows that the result
            // does not carry over to the next patient.
            EXPECT_EQ(form->result(), 0);
            EXPECT_TRUE(form->TrybNowy);
        }
    }
}

// The next number cannot be read: both messages, nothing stored, the form stays open.
TEST_F(FormOsobaTest, FailedNextCardNumberStoresNothing)
{
    Nowy();
    form->LENazwisko->setText(QStringLiteral("Nowak"));
    form->EditPesel->setText(kPesel);
    // SQLite calls the authorizer while it prepares a statement, and SQLITE_DENY makes the
    // preparation fail. Only reads of kartoteka.NRKARTY are denied, so the query for the next
    // number breaks while others still work. Names are compared without regard to case, as SQL may
    // spell them either way.
    sqlite3_set_authorizer(
        db().Handle(),
        [](void*, int akcja, const char* tabela, const char* kolumna, const char*, const char*) -> int {
            const bool nrkarty = akcja == SQLITE_READ && tabela && kolumna
                && QByteArray(tabela).compare("kartoteka", Qt::CaseInsensitive) == 0
                && QByteArray(kolumna).compare("nrkarty", Qt::CaseInsensitive) == 0;
            return nrkarty ? SQLITE_DENY : SQLITE_OK;
        },
        nullptr);
    form->ZapiszDane(form->ButtonZapisz);
    // Taken off at once, so the checks below and the teardown use the connection normally.
    sqlite3_set_authorizer(db().Handle(), nullptr, nullptr);
    // The first message tells what failed and the second what the user can do; the order is fixed
    // by the list.
    EXPECT_EQ(komunikaty, (QStringList{QStringLiteral("Nie można wyliczyć numeru karty!"),
                                       QStringLiteral("Nie można pobrać z bazy danych kolejnego numeru karty! Spróbuj ponownie.")}));
    EXPECT_EQ(Liczba(), 0);
    EXPECT_EQ(form->result(), 0);
    EXPECT_TRUE(form->TrybNowy);
}

// A typed number that another station stores between the check and the post: the unique index refuses it.
TEST_F(FormOsobaTest, TypedCardTakenMeanwhileFailsThePostAndKeepsTheForm)
{
    Nowy();
    form->LENazwisko->setText(QStringLiteral("Nowak"));
    form->EditPesel->setText(kPesel);
    form->AdvEditPrefiks->setText(QStringLiteral("X"));
    form->AdvEditNumer->setText(QStringLiteral("5"));
    // The other station stores X-5 right after the form's card check found it free.
    TMirDM drugi;
    QString blad;
    ASSERT_TRUE(drugi.ADOBazaMirovel.Open(plik, Klucz(), false, &blad)) << blad.toStdString();
    // SQLITE_TRACE_PROFILE calls back when a statement finishes, which puts the rival insert right
    // after the card check has found X-5 free. The callback has to be a plain function, so the
    // second connection reaches it through the context pointer.
    sqlite3_trace_v2(
        db().Handle(), SQLITE_TRACE_PROFILE,
        [](unsigned, void* ctx, void* p, void*) -> int {
            const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(p));
            if (sql && QByteArray(sql).contains("NRKARTY = ?"))
                static_cast<TMirDM*>(ctx)->ADOBazaMirovel.Exec(
                    QStringLiteral("insert into kartoteka (NAZWISKO, PREFIXKARTY, NRKARTY) values ('Inny','X',5)"));
            return 0;
        },
        &drugi);
    form->ZapiszDane(form->ButtonZapisz);
    // The trace holds the address of the local drugi, so it must be removed before the test ends.
    sqlite3_trace_v2(db().Handle(), 0, nullptr, nullptr);
    ASSERT_EQ(komunikaty.size(), 1);
    EXPECT_TRUE(komunikaty.at(0).startsWith(kBladZapisu)) << komunikaty.at(0).toStdString();
    EXPECT_EQ(S(QStringLiteral("select count(*) from kartoteka where NAZWISKO='Nowak'")).toInt(), 0);
    EXPECT_EQ(form->result(), 0);
    EXPECT_TRUE(form->TrybNowy);
    // After the refused post the query is back in Browse, not stuck in an insert, so the user can
    // change the number and save again.
    EXPECT_EQ(dm->ADOQPacjenci.State(), mir::TDataSetState::Browse);
    EXPECT_EQ(form->LENazwisko->text(), QStringLiteral("Nowak"));
}

// ---- duplicate PESEL

TEST_F(FormOsobaTest, DuplicatePesel)
{
    const QString kNowyKomunikat = QStringLiteral("Osoba o takim numerze PESEL jest już w bazie danych!");
    const QString kJest = QStringLiteral("Jest już w bazie danych osoba o takim numerze PESEL!");
    const QString kWylaczona = QStringLiteral(
        "Jeżeli chcesz, aby w bazie danych byli pacjenci o takim samym numerze PESEL, to włącz odpowiednią opcję w "
        "module Konfiguracja. Opcji tej należy używać tylko wtedy, gdy chcemy scalić pacjentów.");
    const QString kWlaczona = QStringLiteral(
        "W module Konfiguracja włączona jest opcja, która umożliwia modyfikację danych tak aby w bazie mogło być więcej "
        "pacjentów o tym samym numerze PESEL. Dzięki tej funkcjonalności można scalić pacjentów o tym samym numerze "
        "PESEL");
    // One combination of new or existing patient, whose PESEL is typed, the configuration option,
    // and a full or a shortened number.
    struct Przypadek {
        bool nowy;
        bool innyPacjent;  // the PESEL typed is another patient's (else the edited patient's own)
        bool opcja;
        int dlugosc;
        QStringList komunikaty;
        bool zapisany;
        bool istniejaca;  // IdIstniejacejOsoby is the other patient
        int wynik;
    };
    // Only a full 11-character number is checked for duplicates. The option helps an edited
    // patient alone: the save then goes through with a notice, whereas a new patient is refused
    // with or without it. An edited patient's own number does not count as a duplicate.
    const QList<Przypadek> przypadki = {
        {true, true, false, 11, {kNowyKomunikat}, false, true, TFormOsoba::mrOk},
        {true, true, true, 11, {kNowyKomunikat}, false, true, TFormOsoba::mrOk},
        {true, true, false, 10, {}, true, false, TFormOsoba::mrOk},
        {true, true, true, 10, {}, true, false, TFormOsoba::mrOk},
        {false, true, false, 11, {kJest, kWylaczona}, false, true, 0},
        {false, true, true, 11, {kJest, kWlaczona}, true, false, TFormOsoba::mrOk},
        {false, true, false, 10, {}, true, false, TFormOsoba::mrOk},
        {false, true, true, 10, {}, true, false, TFormOsoba::mrOk},
        {false, false, false, 11, {}, true, false, TFormOsoba::mrOk},
        {false, false, true, 11, {}, true, false, TFormOsoba::mrOk},
        {false, false, false, 10, {}, true, false, TFormOsoba::mrOk},
        {false, false, true, 10, {}, true, false, TFormOsoba::mrOk},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(QStringLiteral("nowy %1 inny %2 opcja %3 dlugosc %4")
                         .arg(p.nowy).arg(p.innyPacjent).arg(p.opcja).arg(p.dlugosc).toStdString());
        // Each row begins with an empty table; patients left from the previous row would otherwise
        // count as duplicates.
        E(QStringLiteral("delete from kartoteka"));
        const QString pesel = kPesel.left(p.dlugosc);
        // When the edited patient types his own number, the other patient is given a different
        // one, cut to the same length.
        const QString innyPesel = p.innyPacjent ? pesel : kPeselK.left(p.dlugosc);
        const int inny = Pacjent({{"NAZWISKO", "Istniejący"}, {"IMIE", "Jan"}, {"PESEL", innyPesel}, {"plec", "M"},
                                  {"dataUrodzenia", "14-05-1944"}});
        // When the number belongs to the other patient, this one starts with a null PESEL, so
        // whether it was saved shows in the column.
        const int edytowany = Pacjent({{"NAZWISKO", "Edytowany"}, {"PESEL", p.innyPacjent ? QVariant() : QVariant(pesel)},
                                       {"plec", "M"}, {"dataUrodzenia", "14-05-1944"}});
        komunikaty.clear();
        pytania.clear();
        form->UstawPeselMozeSiePowtarzac(p.opcja);
        if (p.nowy) {
            Nowy();
            form->LENazwisko->setText(QStringLiteral("Nowy"));
        } else {
            Edytuj(edytowany);
        }
        form->EditPesel->setText(pesel);
        form->ZapiszDane(form->ButtonZapisz);
        EXPECT_EQ(komunikaty, p.komunikaty);
        const int zPeselem = S(QStringLiteral("select count(*) from kartoteka where PESEL=?"), {pesel}).toInt();
        if (p.nowy) {
            // The other patient already has the number, so a stored new patient makes two and a
            // refused one leaves one.
            EXPECT_EQ(zPeselem, p.zapisany ? 2 : 1);
        } else {
            EXPECT_EQ(Kolumna(edytowany, "PESEL").toString() == pesel, p.zapisany);
        }
        // After a refusal this identifies the patient who already has the number, so the caller
        // can go to that card.
        EXPECT_EQ(form->IdIstniejacejOsoby, p.istniejaca ? inny : -1);
        EXPECT_EQ(form->Wynik().IdIstniejacejOsoby, form->IdIstniejacejOsoby);
        // A new patient's duplicate ends with mrOk although nothing was stored, so mrOk alone does
        // not prove a save; IdIstniejacejOsoby has to be looked at too. A refused edit gives 0 and
        // the form stays open.
        EXPECT_EQ(form->result(), p.wynik);
        // Only the new patient's duplicate closes without a save, and so asks first.
        EXPECT_EQ(pytania.size(), p.nowy && !p.zapisany ? 1 : 0);
    }
}

// The look-up by PESEL cannot run: nothing is stored and the save says why, instead of passing the check.
TEST_F(FormOsobaTest, FailedPeselCheckStoresNothing)
{
    Pacjent({{"NAZWISKO", "Istniejący"}, {"PESEL", kPesel}});
    Nowy();
    form->LENazwisko->setText(QStringLiteral("Nowy"));
    form->EditPesel->setText(kPesel);
    form->AdvEditPrefiks->setText(QStringLiteral("Z"));
    form->AdvEditNumer->setText(QStringLiteral("1"));
    // The first statement that reads kartoteka.PESEL is refused as it is prepared.
    static int odmowy = 0;
    odmowy = 0;
    sqlite3_set_authorizer(
        db().Handle(),
        [](void*, int akcja, const char* tabela, const char* kolumna, const char*, const char*) -> int {
            // Just the first read of the column is denied. Later statements may use it, so if the
            // form ignored the failed check, the insert would go through and the count below would
            // show it.
            if (akcja == SQLITE_READ && odmowy == 0 && tabela && kolumna && QByteArray(tabela).compare("kartoteka", Qt::CaseInsensitive) == 0
                && QByteArray(kolumna).compare("pesel", Qt::CaseInsensitive) == 0) {
                ++odmowy;
                return SQLITE_DENY;
            }
            return SQLITE_OK;
        },
        nullptr);
    form->ZapiszDane(form->ButtonZapisz);
    sqlite3_set_authorizer(db().Handle(), nullptr, nullptr);
    // Proves that the look-up was really attempted and refused; with 0 the test would say nothing
    // about a failing check.
    EXPECT_EQ(odmowy, 1);
    ASSERT_EQ(komunikaty.size(), 1);
    EXPECT_TRUE(komunikaty.at(0).startsWith(kBladZapisu)) << komunikaty.at(0).toStdString();
    // Only the patient added at the start is there.
    EXPECT_EQ(Liczba(), 1);
    EXPECT_EQ(form->result(), 0);
    EXPECT_TRUE(form->TrybNowy);
}

// ---- questions and identifier checks

TEST_F(FormOsobaTest, QuestionsAboutAMissingPesel)
{
    using B = QMessageBox::StandardButton;
    // One path through the two questions: the queued answers, how many questions must appear, and
    // where the user ends up.
    struct Przypadek {
        QList<B> odpowiedzi;
        int pytan;
        bool zapisany;
        const char* fokus;  // where the focus goes; nullptr: it stays on the surname
    };
    // Yes means going back to fill in the field, so the focus moves to it; Cancel stops the save
    // and leaves the focus alone; No goes on without the value. Two times No is the one path that
    // stores a patient with neither date nor sex.
    const Przypadek przypadki[] = {
        {{B::Yes}, 1, false, "AdvEditDataUrodzenia"},
        {{B::Cancel}, 1, false, nullptr},
        {{B::No, B::Yes}, 2, false, "ComboBoxPlec"},
        {{B::No, B::Cancel}, 2, false, nullptr},
        {{B::No, B::No}, 2, true, nullptr},
    };
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    for (const Przypadek& p : przypadki) {
        // The number identifies the row: the count of questions times ten, plus 1 if the last
        // answer was Yes, so {No, Yes} is 21.
        SCOPED_TRACE(p.pytan * 10 + int(p.odpowiedzi.last() == B::Yes));
        Nowy();
        form->LENazwisko->setText(QStringLiteral("Bezpeselowy"));
        // Gives each row the same starting point, so a focus that must not move can be recognised.
        form->LENazwisko->setFocus();
        pytania.clear();
        odpowiedzi = p.odpowiedzi;
        const int przed = Liczba();
        form->ZapiszDane(form->ButtonZapisz);
        // An ASSERT, because the texts are read by index below.
        ASSERT_EQ(pytania.size(), p.pytan);
        EXPECT_TRUE(pytania.at(0).startsWith(QStringLiteral("Uwaga|Jeżeli nie podano numeru PESEL, należy wypełnić pole [Data urodzenia]!")));
        if (p.pytan == 2) {
            EXPECT_TRUE(pytania.at(1).startsWith(QStringLiteral("Uwaga|Jeżeli nie podano numeru PESEL, należy wypełnić pole [Płeć]!")));
        }
        EXPECT_EQ(Liczba(), przed + (p.zapisany ? 1 : 0));
        QWidget* fokus = form->focusWidget();
        const QString nazwa = fokus ? fokus->objectName() : QString();
        // An editable combo box's own edit holds the focus for it.
        const QString oczekiwany = QLatin1String(p.fokus ? p.fokus : "LENazwisko");
        EXPECT_TRUE(nazwa == oczekiwany || (fokus && fokus->parentWidget() && fokus->parentWidget()->objectName() == oczekiwany))
            << nazwa.toStdString();
        if (p.zapisany)
            form->show();
    }
}

TEST_F(FormOsobaTest, OtherIdentifierChecks)
{
    // One set of identifier fields with the message that stops the save, or none when it must be
    // stored.
    struct Przypadek {
        const char* opis;
        bool zaznaczony;
        int rodzaj;  // stored value, 0 none
        const char* panstwo;
        const char* numer;
        QString komunikat;  // empty: stored
    };
    // The checks run in the order kind, country, number. A number of one blank counts as missing.
    // Kind 6 needs no country, so that row is stored without one, and with the box unticked
    // nothing is checked.
    const Przypadek przypadki[] = {
        {"kind missing", true, 0, "Niemcy", "P1", QStringLiteral("Wybierz typ Identyfikatora z listy!")},
        {"country missing", true, 5, "", "P1",
         QStringLiteral("Wybierz z listy Państwo z którego pochodzi wybrany typ Identyfikatora!")},
        {"number missing", true, 5, "Niemcy", " ", QStringLiteral("Wpisz numer Identyfikatora!")},
        {"newborn without a country", true, 6, "", "00001-2024-NW", {}},
        {"passport", true, 5, "Niemcy", "P1", {}},
        {"unticked", false, 5, "Niemcy", "P1", {}},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        komunikaty.clear();
        // The patient starts with a complete other document, 9 / Ukraina / U1. A refused save must
        // leave the 9, and an accepted one must replace all three columns. The ten-character PESEL
        // keeps the duplicate check out.
        const int id = Pacjent({{"NAZWISKO", "Obcy"}, {"PESEL", kPesel.left(10)}, {"inny_dokument_typ", 9},
                                {"inny_dokument_panstwo", "Ukraina"}, {"inny_dokument_numer", "U1"}});
        Edytuj(id);
        ASSERT_TRUE(form->CheckBoxInnyIdentyfikator->isChecked());
        // List positions start at 0 and stored kinds at 1, so kind 5 is position 4, and 0 gives
        // -1, nothing chosen.
        form->ComboBoxInnyIdentyfikatorTyp->setCurrentIndex(p.rodzaj - 1);
        form->CheckBoxInnyIdentyfikator->setChecked(p.zaznaczony);
        // setChecked does not emit clicked, so the handler that shows or hides the fields is
        // called by hand.
        form->CheckBoxInnyIdentyfikatorClick();
        form->AdvEditInnyPanstwo->setEditText(QString::fromUtf8(p.panstwo));
        form->AdvEditInnyNr->setText(QString::fromUtf8(p.numer));
        form->ZapiszDane(form->ButtonZapisz);
        if (!p.komunikat.isEmpty()) {
            EXPECT_EQ(komunikaty, QStringList{p.komunikat});
            EXPECT_EQ(Kolumna(id, "inny_dokument_typ").toInt(), 9);
            continue;
        }
        EXPECT_TRUE(komunikaty.isEmpty()) << komunikaty.join('\n').toStdString();
        // Unticking clears the document: 0 and two NULLs are stored, although the controls still
        // hold 5, Niemcy and P1.
        const int typ = p.zaznaczony ? p.rodzaj : 0;
        EXPECT_EQ(Kolumna(id, "inny_dokument_typ").toInt(), typ);
        // A country left empty is stored as NULL, not as an empty string; the newborn row covers
        // this.
        EXPECT_EQ(Kolumna(id, "quote(inny_dokument_panstwo)").toString(),
                  p.zaznaczony && *p.panstwo ? QStringLiteral("'%1'").arg(QString::fromUtf8(p.panstwo)) : QStringLiteral("NULL"));
        EXPECT_EQ(Kolumna(id, "quote(inny_dokument_numer)").toString(),
                  p.zaznaczony ? QStringLiteral("'%1'").arg(QString::fromUtf8(p.numer)) : QStringLiteral("NULL"));
    }
}

TEST_F(FormOsobaTest, CountryShowsOnlyForKindsThatNeedOne)
{
    Nowy();
    form->CheckBoxInnyIdentyfikator->setChecked(true);
    // 0 stands for no kind chosen, and the country is shown then too. It is hidden for 6 and 7
    // alone, while the number stays visible throughout.
    for (int rodzaj = 0; rodzaj <= 12; ++rodzaj) {
        form->ComboBoxInnyIdentyfikatorTyp->setCurrentIndex(rodzaj - 1);
        form->CheckBoxInnyIdentyfikatorClick();
        EXPECT_EQ(!form->AdvEditInnyPanstwo->isHidden(), rodzaj != 6 && rodzaj != 7) << rodzaj;
        EXPECT_FALSE(form->AdvEditInnyNr->isHidden());
    }
    form->CheckBoxInnyIdentyfikator->setChecked(false);
    form->CheckBoxInnyIdentyfikatorClick();
    EXPECT_TRUE(form->AdvEditInnyPanstwo->isHidden());
    EXPECT_TRUE(form->AdvEditInnyNr->isHidden());
    EXPECT_TRUE(form->ComboBoxInnyIdentyfikatorTyp->isHidden());
}

// ---- closing

TEST_F(FormOsobaTest, ClosingAsksUnlessSaved)
{
    // One way of closing the form: the action carried out while it is open, the answers, the
    // number of questions and the final result.
    struct Przypadek {
        const char* opis;
        std::function<void(TFormOsoba&)> akcja;
        QList<QMessageBox::StandardButton> odpowiedzi;
        int pytan;
        int wynik;
    };
    using B = QMessageBox::StandardButton;
    // Any answer but Yes keeps the form open. After a save with ZapisBezZamykania the close box no
    // longer asks, but Button1 still does. Both of those rows end with mrCancel although the
    // patient is stored, so a caller cannot judge by the result alone.
    const Przypadek przypadki[] = {
        {"Zamknij, yes", [](TFormOsoba& f) { f.Button1->click(); }, {B::Yes}, 1, TFormOsoba::mrCancel},
        {"Zamknij, no then yes",
         [](TFormOsoba& f) {
             f.Button1->click();
             EXPECT_TRUE(f.isVisible());
             f.Button1->click();
         },
         {B::No, B::Yes}, 2, TFormOsoba::mrCancel},
        {"close box, cancel then yes",
         [](TFormOsoba& f) {
             f.close();
             EXPECT_TRUE(f.isVisible());
             f.close();
         },
         {B::Cancel, B::Yes}, 2, TFormOsoba::mrCancel},
        {"Escape", [](TFormOsoba& f) { QTest::keyClick(f.LENazwisko, Qt::Key_Escape); }, {B::Yes}, 1,
         TFormOsoba::mrCancel},
        {"save", [](TFormOsoba& f) { f.ButtonZapisz->click(); }, {}, 0, TFormOsoba::mrOk},
        {"close box after a save that kept the form open",
         [](TFormOsoba& f) {
             // Switched on just for this save, which then leaves the form open for the close that
             // the row is about.
             f.ZapisBezZamykania = true;
             f.ZapiszDane(nullptr);
             f.ZapisBezZamykania = false;
             EXPECT_TRUE(f.isVisible());
             f.close();
         },
         {}, 0, TFormOsoba::mrCancel},
        {"Zamknij after a save that kept the form open",
         [](TFormOsoba& f) {
             f.ZapisBezZamykania = true;
             f.ZapiszDane(nullptr);
             f.ZapisBezZamykania = false;
             f.Button1->click();
         },
         {B::Yes}, 1, TFormOsoba::mrCancel},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        Nowy();
        form->LENazwisko->setText(QStringLiteral("Zamykany"));
        form->EditPesel->setText(kPeselK);
        pytania.clear();
        odpowiedzi = p.odpowiedzi;
        // Queued before Pokaz, which blocks until the form closes; the action therefore runs
        // inside the modal loop.
        wspolne::PoOtwarciuModalnego([&](QWidget*) { p.akcja(*form); });
        const int wynik = form->Pokaz(-1);
        EXPECT_EQ(wynik, p.wynik);
        EXPECT_EQ(pytania.size(), p.pytan);
        for (const QString& t : pytania)
            EXPECT_EQ(t, QStringLiteral("Uwaga|Czy zamknąć formularz?"));
        // Some rows store the patient. The same PESEL in the next row would then be a duplicate
        // and change the number of questions.
        E(QStringLiteral("delete from kartoteka"));
    }
}

TEST_F(FormOsobaTest, CardButtonSavesANewPatientThenOpensItsCard)
{
    Nowy();
    form->LENazwisko->setText(QStringLiteral("Karciany"));
    form->LEImie->setText(QStringLiteral("Jan"));
    form->EditPesel->setText(kPesel);
    // One click does it all: the new patient is saved, the form closes with mrOk and the card is
    // opened.
    wspolne::PoOtwarciuModalnego([&](QWidget*) { form->ButtonKartaUtworz->click(); });
    EXPECT_EQ(form->Pokaz(-1), TFormOsoba::mrOk);
    const int id = form->IdOsoby;
    EXPECT_EQ(Liczba(), 1);
    // The order matters: the card form gets its mode first, then the patient, then loads the card,
    // and is shown last. The ID passed is the one the save has just produced.
    EXPECT_EQ(uslugi.Wywolania(QStringLiteral("TFormKartaStalego::")),
              (QStringList{QStringLiteral("TFormKartaStalego::UstawZWizyty(false)"),
                           QStringLiteral("TFormKartaStalego::UstawPacjenta(%1,Jan Karciany,false)").arg(id),
                           QStringLiteral("TFormKartaStalego::WczytajKarte(,false)"),
                           QStringLiteral("TFormKartaStalego::ShowModal()")}));

    // The duplicate PESEL of a new patient: the card of the existing patient.
    uslugi.wywolania.clear();
    // The typed surname "Drugi" is dropped: the card opens for the stored patient, under that
    // patient's ID and name, and no second row appears.
    Nowy();
    form->LENazwisko->setText(QStringLiteral("Drugi"));
    form->EditPesel->setText(kPesel);
    wspolne::PoOtwarciuModalnego([&](QWidget*) { form->ButtonKartaUtworz->click(); });
    EXPECT_EQ(form->Pokaz(-1), TFormOsoba::mrOk);
    EXPECT_EQ(Liczba(), 1);
    EXPECT_EQ(uslugi.Wywolania(QStringLiteral("TFormKartaStalego::UstawPacjenta")),
              QStringList{QStringLiteral("TFormKartaStalego::UstawPacjenta(%1,Jan Karciany,false)").arg(id)});

    // An existing patient: the card at once, nothing saved.
    uslugi.wywolania.clear();
    Edytuj(id);
    form->LENazwisko->setText(QStringLiteral("Zmieniony"));
    form->ButtonKartaUtworzClick();
    // The changed surname is passed to the card form but not written to the table, so opening a
    // card does not save pending edits.
    EXPECT_EQ(Kolumna(id, "NAZWISKO").toString(), QStringLiteral("Karciany"));
    EXPECT_EQ(uslugi.Wywolania(QStringLiteral("TFormKartaStalego::UstawPacjenta")),
              QStringList{QStringLiteral("TFormKartaStalego::UstawPacjenta(%1,Jan Zmieniony,false)").arg(id)});
}

// ---- keyboard

TEST_F(FormOsobaTest, EnterAndF9)
{
    Nowy();
    form->show();
    form->activateWindow();
    // Key events and focusWidget depend on an active window; without the wait the focus checks
    // could run too early.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->LENazwisko->setText(QStringLiteral("Klawiszowy"));
    form->EditPesel->setText(kPesel);

    // Enter in an edit moves on.
    form->LENazwisko->setFocus();
    QTest::keyClick(form->LENazwisko, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), form->LEImie);

    // Enter in an empty memo moves on; in a filled one it adds a line.
    form->PageControl->setCurrentWidget(form->TabSheetOpis);
    form->MemoOpis->setFocus();
    // The memo must not keep the line break: it has to stay empty, or it would count as filled the
    // next time.
    QTest::keyClick(form->MemoOpis, Qt::Key_Return);
    EXPECT_TRUE(form->MemoOpis->toPlainText().isEmpty());
    EXPECT_NE(QApplication::focusWidget(), form->MemoOpis);
    form->MemoOpis->setFocus();
    QTest::keyClicks(form->MemoOpis, QStringLiteral("bol"));
    QTest::keyClick(form->MemoOpis, Qt::Key_Return);
    QTest::keyClicks(form->MemoOpis, QStringLiteral("glowy"));
    EXPECT_EQ(form->MemoOpis->toPlainText(), QStringLiteral("bol\nglowy"));
    EXPECT_EQ(QApplication::focusWidget(), form->MemoOpis);
    EXPECT_EQ(form->PageControl->tabText(0), QStringLiteral("Opis (...)"));

    // F9 in the memo saves (and closes).
    QTest::keyClick(form->MemoOpis, Qt::Key_F9);
    EXPECT_EQ(form->result(), TFormOsoba::mrOk);
    EXPECT_FALSE(form->isVisible());
    ASSERT_EQ(Liczba(), 1);
    // The memo's "\n" is stored as "\r\n", and the section's text ends with a line break that was
    // not typed.
    EXPECT_EQ(SekcjeZTekstu(S(QStringLiteral("select NOTATKI from kartoteka")).toString()).Opis,
              QStringLiteral("bol\r\nglowy\r\n"));
}

// Only a small ASCII letter in first place is raised: "kowal" becomes "Kowal", while "łoś" and
// "1a" stay as typed. AdvEditDokToz is checked separately because the rule does not apply to it.
TEST_F(FormOsobaTest, FirstLetterTypedBecomesACapital)
{
    Nowy();
    const std::pair<const char*, const char*> przypadki[] = {{"kowal", "Kowal"}, {"łoś", "łoś"}, {"1a", "1a"}};
    for (QLineEdit* e : {form->LENazwisko, form->LEImie, form->EditUlica, form->EditKodPocztowy, form->EditUlicaNumer,
                         form->EditPanstwo}) {
        for (const auto& [wpisane, widok] : przypadki) {
            e->clear();
            // Typed one character after another (QTest types only ASCII keys).
            for (const QChar c : QString::fromUtf8(wpisane))
                e->insert(c);
            EXPECT_EQ(e->text(), QString::fromUtf8(widok)) << e->objectName().toStdString();
        }
    }
    form->AdvEditDokToz->clear();
    QTest::keyClicks(form->AdvEditDokToz, QStringLiteral("abc"));
    EXPECT_EQ(form->AdvEditDokToz->text(), QStringLiteral("abc"));
}

TEST_F(FormOsobaTest, EnglishVariantRelabelsAndFreesThePesel)
{
    // Set before Nowy, so the form is prepared with the English labels and without the PESEL
    // rules.
    WersjaIrlandzka = true;
    // The apostrophe in the number would break a query in which the value was pasted into the SQL
    // text.
    Pacjent({{"NAZWISKO", "Murphy"}, {"PESEL", "1234567T'AB"}});
    Nowy();
    EXPECT_EQ(form->LabelNazwisko->text(), QStringLiteral("Surname"));
    EXPECT_EQ(form->LabelImie->text(), QStringLiteral("Name"));
    EXPECT_EQ(form->LabelPESEL->text(), QStringLiteral("P.P.S. No."));
    EXPECT_EQ(form->LabelDataUrodzenia->text(), QStringLiteral("D.O.B."));
    form->LENazwisko->setText(QStringLiteral("O'Brien"));
    // This number yields no birth date or sex, so both are typed; left out, they would bring up
    // the questions about missing data.
    form->AdvEditDataUrodzenia->setText(QStringLiteral("01-01-1990"));
    form->ComboBoxPlec->setEditText(QStringLiteral("M"));
    // Under LIKE, "_" matches any one character, so "12_4567T'AB" would match the stored
    // "1234567T'AB" and be refused as a duplicate. The comparison must be exact.
    QTest::keyClicks(form->EditPesel, QStringLiteral("12_4567T'AB"));
    EXPECT_EQ(form->EditPesel->text(), QStringLiteral("12_4567T'AB"));
    form->ZapiszDane(form->ButtonZapisz);
    // "_" is no wildcard: another number, stored.
    EXPECT_TRUE(komunikaty.isEmpty()) << komunikaty.join('\n').toStdString();
    EXPECT_EQ(Liczba(), 2);
    Nowy();
    form->LENazwisko->setText(QStringLiteral("Kelly"));
    form->AdvEditDataUrodzenia->setText(QStringLiteral("01-01-1990"));
    form->ComboBoxPlec->setEditText(QStringLiteral("K"));
    // This is exactly the stored number, so the duplicate check still works in this variant and
    // the count stays at 2.
    form->EditPesel->setText(QStringLiteral("1234567T'AB"));
    form->ZapiszDane(form->ButtonZapisz);
    EXPECT_EQ(komunikaty, QStringList{QStringLiteral("Osoba o takim numerze PESEL jest już w bazie danych!")});
    EXPECT_EQ(Liczba(), 2);
}

}  // namespace
